// A file staged beside its target: the target keeps what it held until the
// staged file is put in place, and what is not put in place is deleted.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "platform/FileSet.h"
#include "platform/SafeFile.h"
#include "platform/StagedFile.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TempDir.h"

namespace {
void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(std::string(path.utf8_str()), std::ios::binary) << bytes;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The user's file mask while it lives.
class FileMask
{
public:
    explicit FileMask(mode_t mask) : m_before(umask(mask)) {}
    ~FileMask() { umask(m_before); }
    FileMask(const FileMask&) = delete;
    FileMask& operator=(const FileMask&) = delete;

private:
    mode_t m_before;
};

// The file system's answer when a hidden file is given permissions, while
// it lives: each call is seen, with the size of the file then and its
// permissions after.
class FileSystemModes
{
public:
    enum Kind
    {
        KEPT,     // as the system's
        REFUSED,  // the call fails (EPERM), as on a memory stick
        NOT_KEPT, // the call succeeds, and the file keeps what it had
    };
    struct Seen
    {
        off_t size;
        mode_t after;
    };

    explicit FileSystemModes(Kind kind)
    {
        const CStagedFile::ModeCall call = [this, kind](int fd, const char* path, mode_t mode) {
            int result = 0;
            if (kind == KEPT)
                result = fd >= 0 ? fchmod(fd, mode) : chmod(path, mode);
            else if (kind == REFUSED)
                result = -1;
            struct stat st;
            if ((fd >= 0 ? fstat(fd, &st) : stat(path, &st)) == 0)
                seen.push_back({st.st_size, st.st_mode & 07777});
            if (result != 0)
                errno = EPERM;
            return result;
        };
        CStagedFile::SetModeCall(&call);
    }
    ~FileSystemModes() { CStagedFile::SetModeCall(nullptr); }
    FileSystemModes(const FileSystemModes&) = delete;
    FileSystemModes& operator=(const FileSystemModes&) = delete;

    std::vector<Seen> seen;
};

// Each writer that stages a file: the bytes "new" written as the file at
// the path, through the staged file, a safe replace and a set; true when
// the file took its name, and why not in reason. during: the hidden file
// while it is written, before its bytes.
struct StagedWriter
{
    const char* name;
    std::function<bool(const wxString& path, wxString& reason, const std::function<void(const wxString&)>& during)>
        write;
};

const StagedWriter StagedWriters[] = {
    {"staged file",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& during) {
         CStagedFile file(path);
         const bool written = file.Create() && (during(file.GetTempPath()), file.Write("new", 3)) && file.Commit();
         reason = file.Error();
         return written;
     }},
    {"safe replace",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>&) {
         errno = 0;
         const bool written = CSafeFile::Replace(path, "new", 3);
         reason = written ? wxString() : CStagedFile::WhyNoHidden(path, errno);
         return written;
     }},
    {"set",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>&) {
         CFileSet set;
         wxString failed;
         const bool written = set.Write(path, "new", 3) && set.Publish(wxArrayString(), failed, reason);
         if (!written)
             reason = set.GetReason();
         return written;
     }},
    {"staged set",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& during) {
         CFileSet set;
         errno = 0;
         const wxString temp = set.Stage(path);
         if (temp.empty())
         {
             reason = CStagedFile::WhyNoHidden(path, errno);
             return false;
         }
         during(temp);
         Put(temp, "new");
         wxString failed;
         return set.Publish(wxArrayString(), failed, reason);
     }},
};

const wxString NotKeptFromOthers =
    wxS("Other users may not read the earlier file of this name, but the file system here would not give the new "
        "file the same permissions, so that they could read it: it is not written.");
} // namespace

// Committed, the staged bytes replace the earlier file, which keeps its
// permissions; discarded (or dropped), they leave it as it was. A hidden
// name already taken gives the next one.
TEST(StagedFileTest, TheTargetHoldsTheEarlierBytesUntilCommit)
{
    TempDir dir;
    dir.Write("plot.plt", "earlier");
    chmod(dir.File("plot.plt").c_str(), 0640);
    dir.Write(".plot.plt~", "someone else's");
    {
        CStagedFile file(dir.WxFile("plot.plt"));
        ASSERT_TRUE(file.Create());
        EXPECT_TRUE(file.HadEarlier());
        EXPECT_EQ(file.GetTempPath(), dir.WxFile(".plot.plt~1"));
        Put(file.GetTempPath(), "new");
        EXPECT_EQ(dir.Read("plot.plt"), "earlier");
        file.Discard();
        EXPECT_FALSE(std::filesystem::exists(dir.File(".plot.plt~1")));
    }
    {
        CStagedFile file(dir.WxFile("plot.plt"));
        ASSERT_TRUE(file.Create());
        Put(file.GetTempPath(), "dropped");
    }
    EXPECT_EQ(dir.Read("plot.plt"), "earlier");
    EXPECT_EQ(HiddenFiles(dir.Path()), std::vector<std::string>{".plot.plt~"});

    CStagedFile file(dir.WxFile("plot.plt"));
    ASSERT_TRUE(file.Create());
    Put(file.GetTempPath(), "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.Read("plot.plt"), "new");
    struct stat st;
    ASSERT_EQ(stat(dir.File("plot.plt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Read(".plot.plt~"), "someone else's");
}

// A folder under the target's name is not replaced, and a target whose
// folder is a plain file cannot be staged: each says why and leaves nothing.
TEST(StagedFileTest, AFolderInTheWayOrNoFolderFailsAndSaysWhy)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("plot.plt"));
    CStagedFile way(dir.WxFile("plot.plt"));
    ASSERT_TRUE(way.Create());
    EXPECT_FALSE(way.HadEarlier());
    EXPECT_FALSE(way.Commit());
    EXPECT_EQ(way.Error(), wxSysErrorMsgStr(EISDIR));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("plot.plt")));
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());

    dir.Write("file", "a file");
    CStagedFile none(dir.WxFile("file/plot.plt"));
    EXPECT_FALSE(none.Create());
    EXPECT_EQ(none.Error(), wxSysErrorMsgStr(ENOTDIR));
    EXPECT_TRUE(none.GetTempPath().empty());
}

// A name that fits where its longer hidden name does not, for a staged file
// and a set (whose earlier file is kept under the next hidden name, one
// character longer still): the reason says so, not that the name itself is
// too long, which is said only of a name too long itself. Nothing is left.
TEST(StagedFileTest, AHiddenNameTooLongIsNotSaidToBeTheNameTooLong)
{
    TempDir dir;
    const long most = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 8);
    const wxString hiddenTooLong =
        wxS("The file's own name fits, but not the longer name of the hidden file beside it (\".<name>~\") that "
            "writing it needs: the file system allows no name that long. A shorter name can be written.");
    const std::string fits(size_t(most) - 1, 'a'), tooLong(size_t(most) + 1, 'b');
    {
        CStagedFile file(dir.WxFile(fits));
        EXPECT_FALSE(file.Create());
        EXPECT_EQ(file.Error(), hiddenTooLong);
        CStagedFile itself(dir.WxFile(tooLong));
        EXPECT_FALSE(itself.Create());
        EXPECT_EQ(itself.Error(), wxSysErrorMsgStr(ENAMETOOLONG));
    }
    {
        CFileSet set;
        EXPECT_FALSE(set.Write(dir.WxFile(fits), "new", 3));
        EXPECT_EQ(set.GetReason(), hiddenTooLong);
    }
    // Its own hidden name fits; the one for the earlier file does not.
    const std::string earlier(size_t(most) - 2, 'c');
    dir.Write(earlier, "earlier");
    CFileSet set;
    ASSERT_TRUE(set.Write(dir.WxFile(earlier), "new", 3));
    wxString failed, reason;
    EXPECT_FALSE(set.Publish(wxArrayString(), failed, reason));
    EXPECT_EQ(failed, dir.WxFile(earlier));
    EXPECT_EQ(reason, hiddenTooLong);
    EXPECT_EQ(dir.Read(earlier), "earlier");
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
}

// Every staged write gives its hidden file the permissions of the file it
// replaces before the first byte, and the owner's reading and writing while
// it is written (so a writer that opens it by name can): a private file's
// new bytes are never open to others, not even for a moment. Once in place,
// the file has the earlier file's permissions alone.
TEST(StagedFileTest, TheHiddenFileHasTheEarlierPermissionsBeforeItsFirstByte)
{
    const FileMask mask(022);
    for (const mode_t earlier : {mode_t(0600), mode_t(0640), mode_t(0444)})
    {
        for (const StagedWriter& writer : StagedWriters)
        {
            SCOPED_TRACE(testing::Message() << writer.name << ", earlier file " << std::oct << earlier);
            TempDir dir;
            dir.Write("secret.txt", "earlier");
            ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), earlier), 0);
            const mode_t writing = earlier | 0600;
            FileSystemModes modes(FileSystemModes::KEPT);
            std::vector<mode_t> during;
            wxString reason;
            EXPECT_TRUE(writer.write(dir.WxFile("secret.txt"), reason, [&](const wxString& temp) {
                during.push_back(ModeOf(temp.utf8_string()));
            })) << reason;
            EXPECT_EQ(dir.Read("secret.txt"), "new");
            EXPECT_EQ(ModeOf(dir.File("secret.txt")), earlier);
            EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
            for (const mode_t mode : during)
                EXPECT_EQ(mode, writing) << std::oct << mode;
            // The first permissions given come before the first byte.
            ASSERT_FALSE(modes.seen.empty());
            EXPECT_EQ(modes.seen[0].size, 0);
            EXPECT_EQ(modes.seen[0].after, writing) << std::oct << modes.seen[0].after;
            for (const FileSystemModes::Seen& seen : modes.seen)
                EXPECT_EQ(seen.after & 077 & ~earlier, 0u) << std::oct << seen.after;
        }
    }
}

// A file system that keeps no permissions (the call fails, or succeeds and
// changes nothing) is written as it is, silently, unless others could then
// read what the earlier file kept from them: then nothing is written, the
// earlier file stays as it was, and the reason says so.
TEST(StagedFileTest, WithoutPermissionsAFileIsWrittenUnlessOthersCouldReadItThen)
{
    const struct Case
    {
        const char* what;
        mode_t mask;
        int earlier; // its permissions; -1: no earlier file
        FileSystemModes::Kind kind;
        bool written;
    } cases[] = {
        {"a private file, permissions refused", 022, 0600, FileSystemModes::REFUSED, false},
        {"a private file, permissions not kept", 022, 0600, FileSystemModes::NOT_KEPT, false},
        {"a file of its group, permissions refused", 022, 0640, FileSystemModes::REFUSED, false},
        {"a file anyone may read", 022, 0644, FileSystemModes::REFUSED, true},
        {"no earlier file", 022, -1, FileSystemModes::REFUSED, true},
        {"every file private there", 077, 0600, FileSystemModes::NOT_KEPT, true},
    };
    for (const Case& c : cases)
    {
        for (const StagedWriter& writer : StagedWriters)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + writer.name);
            const FileMask mask(c.mask);
            TempDir dir;
            if (c.earlier >= 0)
            {
                dir.Write("secret.txt", "earlier");
                ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), mode_t(c.earlier)), 0);
            }
            FileSystemModes modes(c.kind);
            wxString reason;
            const bool written = writer.write(dir.WxFile("secret.txt"), reason, [](const wxString&) {});
            EXPECT_EQ(written, c.written) << reason;
            EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
            if (c.written)
            {
                EXPECT_EQ(dir.Read("secret.txt"), "new");
                continue;
            }
            EXPECT_EQ(dir.Read("secret.txt"), "earlier");
            EXPECT_EQ(ModeOf(dir.File("secret.txt")), mode_t(c.earlier));
            EXPECT_EQ(reason, NotKeptFromOthers);
        }
    }
}

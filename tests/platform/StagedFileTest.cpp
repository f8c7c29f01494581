// A file staged beside its target: the target keeps what it held until the
// staged file is put in place, and what is not put in place is deleted.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "output/SpoolWriter.h"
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

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What the command writes (its errors too), and whether it succeeded.
bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return false;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

// The file's access ACL as getfacl reads it back, with numeric ids: its
// owner's, group's and others' permissions, and where it has more, each
// named user's and group's and the mask (with the rights the mask leaves
// them, "#effective:").
std::string AclOf(const std::string& path)
{
    std::string acl;
    return RunCommand("getfacl -n -p --omit-header -- " + Quoted(path), acl) ? acl : "getfacl failed: " + acl;
}

// The ACL as AclOf reads it, but for its owner's line ("user::"), which a
// file being written has as its owner needs.
std::string AclBeyondOwner(const std::string& acl)
{
    std::string beyond;
    size_t start = 0;
    while (start < acl.size())
    {
        const size_t end = std::min(acl.find('\n', start), acl.size() - 1) + 1;
        if (acl.compare(start, 6, "user::") != 0)
            beyond += acl.substr(start, end - start);
        start = end;
    }
    return beyond;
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
        KEPT, // as the system's
        // A file system with one set of permissions for every file, those
        // the file mask gives (a memory stick's, mounted with the user's
        // mask), whatever a file is made with:
        REFUSED,  // the call fails (EPERM)
        NOT_KEPT, // the call succeeds, and changes nothing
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
            else
            {
                const mode_t mask = umask(0);
                umask(mask);
                fchmod(fd, 0666 & ~mask);
                result = kind == REFUSED ? -1 : 0;
            }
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

namespace {
// Every call that gives a hidden file its group or its permissions, while it
// lives, made as the system's; each is seen, with the permissions the file
// had before it. A user who may not give the file another group
// (groupRefused) is refused that call, as one who is no member of it.
class GroupAndModeCalls
{
public:
    explicit GroupAndModeCalls(bool groupRefused)
    {
        const CStagedFile::ModeCall mode = [this](int fd, const char* path, mode_t mode) {
            Saw(fd, path);
            return fd >= 0 ? fchmod(fd, mode) : chmod(path, mode);
        };
        const CStagedFile::GroupCall group = [this, groupRefused](int fd, const char* path, gid_t group) {
            Saw(fd, path);
            if (!groupRefused)
                return fchown(fd, uid_t(-1), group);
            errno = EPERM;
            return -1;
        };
        CStagedFile::SetModeCall(&mode);
        CStagedFile::SetGroupCall(&group);
    }
    ~GroupAndModeCalls()
    {
        CStagedFile::SetModeCall(nullptr);
        CStagedFile::SetGroupCall(nullptr);
    }
    GroupAndModeCalls(const GroupAndModeCalls&) = delete;
    GroupAndModeCalls& operator=(const GroupAndModeCalls&) = delete;

    // The permissions before each call, in their order.
    std::vector<mode_t> before;

private:
    void Saw(int fd, const char* path)
    {
        struct stat st;
        if ((fd >= 0 ? fstat(fd, &st) : stat(path, &st)) == 0)
            before.push_back(st.st_mode & 07777);
    }
};

gid_t GroupOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_gid : gid_t(-1);
}

// A group other than the one the user's new files get, that a file of the
// user's may be given: any, for the superuser; else one the user is a member
// of too. -1 when there is none.
gid_t OtherGroup(gid_t own)
{
    if (geteuid() == 0)
        return own + 1;
    std::vector<gid_t> groups(size_t(getgroups(0, nullptr) > 0 ? getgroups(0, nullptr) : 0));
    if (!groups.empty())
        groups.resize(size_t(getgroups(int(groups.size()), groups.data())));
    for (const gid_t g : groups)
        if (g != own)
            return g;
    return gid_t(-1);
}
} // namespace

// One rule for every staged write that replaces a file, whatever the
// earlier file: the hidden file is its owner's alone from its first moment
// (before any call gives it a group or permissions; the old 0666 shows with
// no file mask). Once in place it has the earlier file's permissions and
// group, where the user may give it that group; where not, its own group
// may do no more than others could with the earlier file (no set-group-ID
// either). Set-user-ID and set-group-ID of a file of another owner's are not
// given to the user's. The earlier file's ACL goes with its group: where the
// group is not given, neither are the users and groups the ACL names, which
// could read only as far as the earlier group could. (A new file:
// ANewFileHasWhatItsFolderGivesAnyNewFile.)
TEST(StagedFileTest, AHiddenFileIsItsOwnersAloneFromItsFirstMomentThenTakesTheEarlierFilesRights)
{
    const struct Case
    {
        const char* what;
        mode_t mask;
        mode_t earlier; // its permissions
        bool otherGroup; // the earlier file is of another group than the user's new files
        bool groupRefused; // the user may not give a file that group
        mode_t mode; // the file's permissions once in place
        bool inOtherGroup; // and whether it is of the other group then
        bool otherOwner = false; // the earlier file is another user's
        const char* earlierAcl = nullptr; // entries setfacl adds to the earlier file's ACL
    } cases[] = {
        {"private", 022, 0600, false, false, 0600, false},
        {"private, no file mask", 0, 0600, false, false, 0600, false},
        {"the user's group may read it", 022, 0640, false, false, 0640, false},
        {"another group may read it, given", 022, 0640, true, false, 0640, true},
        {"another group may read it, not given", 022, 0640, true, true, 0600, false},
        {"another group may write it, not given", 022, 0660, true, true, 0600, false},
        {"anyone may read it, not given", 022, 0644, true, true, 0644, false},
        {"anyone may read it", 0, 0644, false, false, 0644, false},
        {"set-group-ID, given", 022, 02750, true, false, 02750, true},
        {"set-group-ID, not given", 022, 02750, true, true, 0700, false},
        {"set-user-ID, the user's own", 022, 04755, false, false, 04755, false},
        {"set-user-ID and set-group-ID, another's", 022, 06755, false, false, 0755, false, true},
        {"set-group-ID, another's, group given", 022, 02750, true, false, 0750, true, true},
        {"another group and a named user may read it, given", 022, 0640, true, false, 0640, true, false,
         "u:65534:r"},
        {"another group and a named user may read it, not given", 022, 0640, true, true, 0600, false, false,
         "u:65534:r"},
    };
    for (const Case& c : cases)
    {
        for (const StagedWriter& writer : StagedWriters)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + writer.name);
            const FileMask mask(c.mask);
            TempDir dir;
            dir.Write("own", "");
            const gid_t own = GroupOf(dir.File("own"));
            const gid_t other = OtherGroup(own);
            if (c.otherGroup && other == gid_t(-1))
            {
                std::cout << "[ SKIPPED  ] " << c.what << ": the user has no other group\n";
                continue;
            }
            if (c.otherOwner && geteuid() != 0)
            {
                std::cout << "[ SKIPPED  ] " << c.what << ": only the superuser may give a file to another user\n";
                continue;
            }
            dir.Write("secret.txt", "earlier");
            if (c.otherGroup || c.otherOwner)
            {
                ASSERT_EQ(chown(dir.File("secret.txt").c_str(), c.otherOwner ? 65534 : uid_t(-1),
                                c.otherGroup ? other : gid_t(-1)),
                          0);
            }
            ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), c.earlier), 0);
            std::string why;
            if (c.earlierAcl &&
                !RunCommand("setfacl -m " + std::string(c.earlierAcl) + " -- " + Quoted(dir.File("secret.txt")), why))
            {
                std::cout << "[ SKIPPED  ] " << c.what << ": the file system here keeps no ACLs (" << why << ")\n";
                continue;
            }
            const std::string earlierAcl = AclOf(dir.File("secret.txt"));
            GroupAndModeCalls calls(c.groupRefused);
            wxString reason;
            const bool written = writer.write(dir.WxFile("secret.txt"), reason, [](const wxString&) {});
            EXPECT_TRUE(written) << reason;
            // Its first moment: before the first call on it.
            ASSERT_FALSE(calls.before.empty());
            EXPECT_EQ(calls.before[0], 0600u) << std::oct << calls.before[0];
            EXPECT_EQ(dir.Read("secret.txt"), "new");
            EXPECT_EQ(ModeOf(dir.File("secret.txt")), c.mode) << std::oct << ModeOf(dir.File("secret.txt"));
            EXPECT_EQ(GroupOf(dir.File("secret.txt")), c.inOtherGroup ? other : own);
            const std::string acl = AclOf(dir.File("secret.txt"));
            if (!c.groupRefused)
            {
                EXPECT_EQ(acl, earlierAcl);
            }
            else
            {
                EXPECT_EQ(acl.find("mask::"), std::string::npos) << acl;
            }
            EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
        }
    }
}

// A new file (none of its name before) is made as the system makes any new
// file in its folder, and keeps that: what the folder's default ACL gives
// where it has one (its named user's rights included, and nothing for
// others where it gives them nothing, whatever the file mask), else what
// the file mask leaves. Its hidden file has that from its first moment and
// while it is written. A file that replaces one keeps the earlier file's
// permissions and ACL exactly, in such a folder too (a user the folder names
// gets nothing on a file whose earlier one did not name them, and one the
// earlier file named keeps what it could do), and while it is written, its
// owner's rights aside; so does a new one whose earlier file came under its
// name while it was written.
TEST(StagedFileTest, ANewFileHasWhatItsFolderGivesAnyNewFile)
{
    const char* const othersOut = "u::rw,g::r,o::---";
    const char* const namedUserWrites = "u::rw,g::---,o::---,u:65534:rw,m::rw";
    const struct Case
    {
        const char* what;
        mode_t mask;
        const char* defaultAcl; // the folder's; nullptr: none
        int earlier; // the earlier file's permissions; -1: none
        mode_t folderGives; // the permissions any new file there gets
        bool comes = false; // the earlier file comes under the name while the new one is written
        bool permissionsApply = false; // to the superuser too, while written
        // What setfacl is told to make of the earlier file's own ACL once it
        // has its permissions; nullptr: what the folder gave it.
        const char* earlierAcl = nullptr;
    } cases[] = {
        {"no default ACL", 022, nullptr, -1, 0644},
        {"no default ACL, all private", 077, nullptr, -1, 0600},
        {"no default ACL, no file mask", 0, nullptr, -1, 0666},
        {"no default ACL, new files only their owner may write", 0466, nullptr, -1, 0200, false, true},
        {"a default ACL that keeps others out", 022, othersOut, -1, 0640},
        {"a default ACL that keeps others out, no file mask", 0, othersOut, -1, 0640},
        {"a default ACL that lets a named user write", 022, namedUserWrites, -1, 0660},
        {"a default ACL that lets a named user write, an earlier file", 022, namedUserWrites, 0600, 0660},
        {"a default ACL that keeps others out, an earlier file", 022, othersOut, 0644, 0640},
        {"an earlier file comes while it is written", 022, nullptr, 0600, 0644, true},
        {"an earlier file comes while it is written, a default ACL", 022, namedUserWrites, 0600, 0660, true},
        {"a default ACL that lets a named user write, an earlier file with no ACL", 022, namedUserWrites, 0640, 0660,
         false, false, "--set u::rw,g::r,o::-"},
        {"an earlier file whose ACL lets a named user read", 022, nullptr, 0640, 0644, false, false, "-m u:65534:r"},
        {"an earlier file whose ACL lets a named user read and a named group write", 022, nullptr, 0600, 0644, false,
         false, "-m u:65534:r,g:65534:rw"},
        {"a default ACL that lets a named user write, an earlier file whose ACL lets them read only", 022,
         namedUserWrites, 0600, 0660, false, false, "-m u:65534:r"},
    };
    for (const Case& c : cases)
    {
        for (const StagedWriter& writer : StagedWriters)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + writer.name);
            TempDir dir;
            std::string why;
            const std::string setDefault = "setfacl -d -m " + std::string(c.defaultAcl ? c.defaultAcl : "");
            if (c.defaultAcl && !RunCommand(setDefault + " -- " + Quoted(dir.Path()), why))
            {
                std::cout << "[ SKIPPED  ] " << c.what << ": the file system here keeps no ACLs (" << why << ")\n";
                continue;
            }
            const FileMask mask(c.mask);
            // What the system gives any new file there.
            const std::string system = dir.File("made-by-the-system");
            const int made = open(system.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ASSERT_GE(made, 0) << strerror(errno);
            close(made);
            EXPECT_EQ(ModeOf(system), c.folderGives) << std::oct << ModeOf(system);
            const std::string path = dir.File("secret.txt");
            std::string earlierAcl;
            mode_t earlierMode = 0;
            const auto putEarlier = [&] {
                dir.Write("secret.txt", "earlier");
                ASSERT_EQ(chmod(path.c_str(), mode_t(c.earlier)), 0);
                earlierAcl = AclOf(path);
                earlierMode = ModeOf(path);
            };
            if (c.earlier >= 0 && !c.comes)
                putEarlier();
            if (c.earlierAcl)
            {
                if (!RunCommand("setfacl " + std::string(c.earlierAcl) + " -- " + Quoted(path), why))
                {
                    std::cout << "[ SKIPPED  ] " << c.what << ": the file system here keeps no ACLs (" << why << ")\n";
                    continue;
                }
                earlierAcl = AclOf(path);
                earlierMode = ModeOf(path);
            }
            // The hidden file's permissions and ACL while it is written.
            std::vector<std::pair<mode_t, std::string>> during;
            wxString reason;
            bool written = false;
            {
                std::optional<PermissionsApply> apply;
                if (c.permissionsApply)
                    apply.emplace();
                written = writer.write(wxString::FromUTF8(path), reason, [&](const wxString& temp) {
                    during.emplace_back(ModeOf(temp.utf8_string()), AclOf(temp.utf8_string()));
                    if (c.comes)
                        putEarlier();
                });
            }
            EXPECT_TRUE(written) << reason;
            EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
            // The writers that show no hidden file while written never see
            // the earlier file come: theirs is a new file.
            const bool madeNew = c.earlier < 0 || c.comes;
            const bool replaced = c.earlier >= 0 && (!c.comes || !during.empty());
            for (const auto& [mode, acl] : during)
            {
                if (madeNew)
                {
                    EXPECT_EQ(mode, ModeOf(system)) << std::oct << mode;
                    EXPECT_EQ(acl, AclOf(system));
                }
                else
                {
                    EXPECT_EQ(mode & ~(earlierMode | 0600), 0u) << std::oct << mode;
                    EXPECT_EQ(AclBeyondOwner(acl), AclBeyondOwner(earlierAcl));
                }
            }
            const std::string acl = AclOf(path);
            if (replaced)
            {
                EXPECT_EQ(ModeOf(path), earlierMode) << std::oct << ModeOf(path);
                EXPECT_EQ(acl, earlierAcl);
            }
            else
            {
                EXPECT_EQ(ModeOf(path), ModeOf(system)) << std::oct << ModeOf(path);
                EXPECT_EQ(acl, AclOf(system));
                EXPECT_EQ(GroupOf(path), GroupOf(system));
                if (c.defaultAcl == namedUserWrites)
                {
                    EXPECT_NE(acl.find("\nuser:65534:rw-\n"), std::string::npos) << acl;
                }
            }
            if ((ModeOf(path) & S_IRUSR) == 0)
            {
                ASSERT_EQ(chmod(path.c_str(), ModeOf(path) | S_IRUSR), 0);
            }
            EXPECT_EQ(dir.Read("secret.txt"), "new");
        }
    }
}

namespace {
// The writers that open a staged file's hidden file again by its name, and
// so may find another there: the bytes "new" written as the file at the
// path; before it takes its name, replace is given the hidden file's path.
// True when the file took its name, and why not in reason.
const struct
{
    const char* name;
    std::function<bool(const wxString& path, wxString& reason, const std::function<void(const wxString&)>& replace)>
        write;
} ReopeningWriters[] = {
    {"staged file",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& replace) {
         CStagedFile file(path);
         const bool written = file.Create() && file.Write("new", 3) && (replace(file.GetTempPath()), file.Commit());
         reason = file.Error();
         return written;
     }},
    {"set",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& replace) {
         CFileSet set;
         wxString failed;
         if (!set.Write(path, "new", 3))
             return false;
         replace(CStagedFile::HiddenName(path, 0));
         return set.Publish(wxArrayString(), failed, reason);
     }},
    {"staged set",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& replace) {
         CFileSet set;
         const wxString temp = set.Stage(path);
         if (temp.empty())
             return false;
         Put(temp, "new");
         replace(temp);
         wxString failed;
         return set.Publish(wxArrayString(), failed, reason);
     }},
    {"staged set written by name",
     [](const wxString& path, wxString& reason, const std::function<void(const wxString&)>& replace) {
         CFileSet set;
         const wxString temp = set.Stage(path);
         if (temp.empty())
             return false;
         replace(temp);
         const int fd = CStagedFile::OpenHidden(temp, O_WRONLY | O_TRUNC);
         const int error = fd < 0 ? errno : CStagedFile::WriteAll(fd, "new", 3);
         if (fd >= 0)
             close(fd);
         if (error != 0)
         {
             reason = CStagedFile::WhyNoHidden(path, error);
             return false;
         }
         wxString failed;
         return set.Publish(wxArrayString(), failed, reason);
     }},
};
} // namespace

// A writer that opens the hidden file by its name may find another file
// put there. Its permissions are given through the file itself, never
// through the name: a link there (to another file of the user's), a pipe or
// a socket is not followed nor waited on, another user's file is neither
// emptied nor given permissions, the write fails and says why, the earlier
// file and the one linked to stay as they were, and nothing is left. A
// plain file that a writer made anew there is written, with the earlier
// file's permissions.
TEST(StagedFileTest, AHiddenNameThatAWriterFindsTakenIsNeverFollowed)
{
    const FileMask mask(022);
    const wxString replaced = wxS("Something other than the file being written was put under the name of the hidden "
                                  "file beside it (\".<name>~\") while it was written: it is not written.");
    enum Kind
    {
        LINK,
        PIPE,
        SOCKET,
        OTHER_USERS,
        WRITERS_OWN,
    };
    const struct Case
    {
        const char* what;
        Kind kind;
        int earlier; // its permissions; -1: no earlier file
    } cases[] = {
        {"a link to another file", LINK, 0644},
        {"a link to another file, no earlier file", LINK, -1},
        {"a pipe", PIPE, 0600},
        {"a pipe, no earlier file", PIPE, -1},
        {"a socket", SOCKET, 0600},
        {"another user's plain file", OTHER_USERS, 0600},
        {"another user's plain file, no earlier file", OTHER_USERS, -1},
        {"a writer's own new file", WRITERS_OWN, 0600},
    };
    for (const Case& c : cases)
    {
        if (c.kind == OTHER_USERS && geteuid() != 0)
        {
            std::cout << "[ SKIPPED  ] " << c.what << ": only the superuser may give a file to another user\n";
            continue;
        }
        for (const auto& writer : ReopeningWriters)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + writer.name);
            TempDir dir;
            if (c.earlier >= 0)
            {
                dir.Write("secret.txt", "earlier");
                ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), mode_t(c.earlier)), 0);
            }
            dir.Write("other", "other");
            ASSERT_EQ(chmod(dir.File("other").c_str(), 0600), 0);
            // Another user's file, that anyone may write.
            dir.Write("theirs", "theirs");
            ASSERT_EQ(chmod(dir.File("theirs").c_str(), 0666), 0);
            if (c.kind == OTHER_USERS)
            {
                ASSERT_EQ(chown(dir.File("theirs").c_str(), 65534, 65534), 0);
            }
            const auto replace = [&](const wxString& temp) {
                const std::string hidden = temp.utf8_string();
                ASSERT_EQ(unlink(hidden.c_str()), 0);
                if (c.kind == LINK)
                {
                    ASSERT_EQ(symlink(dir.File("other").c_str(), hidden.c_str()), 0);
                }
                else if (c.kind == PIPE)
                {
                    ASSERT_EQ(mkfifo(hidden.c_str(), 0600), 0);
                }
                else if (c.kind == SOCKET)
                {
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    ASSERT_LT(hidden.size(), sizeof address.sun_path);
                    hidden.copy(address.sun_path, hidden.size());
                    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    ASSERT_GE(s, 0);
                    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
                        << strerror(errno);
                    close(s);
                }
                else if (c.kind == OTHER_USERS)
                {
                    ASSERT_EQ(link(dir.File("theirs").c_str(), hidden.c_str()), 0);
                }
                else
                    Put(temp, "new");
            };
            wxString reason;
            // A write that waited on the pipe would wait for ever: it ends
            // the test program instead.
            alarm(60);
            const bool written = writer.write(dir.WxFile("secret.txt"), reason, replace);
            alarm(0);
            EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
            EXPECT_EQ(dir.Read("other"), "other");
            EXPECT_EQ(ModeOf(dir.File("other")), 0600u) << std::oct << ModeOf(dir.File("other"));
            struct stat st;
            ASSERT_EQ(stat(dir.File("theirs").c_str(), &st), 0);
            EXPECT_EQ(dir.Read("theirs"), "theirs");
            EXPECT_EQ(st.st_mode & 07777, 0666u) << std::oct << (st.st_mode & 07777);
            EXPECT_EQ(st.st_uid, c.kind == OTHER_USERS ? uid_t(65534) : geteuid());
            if (c.kind == WRITERS_OWN)
            {
                EXPECT_TRUE(written) << reason;
                EXPECT_EQ(dir.Read("secret.txt"), "new");
                EXPECT_EQ(ModeOf(dir.File("secret.txt")), mode_t(c.earlier));
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(reason, replaced);
            if (c.earlier < 0)
            {
                EXPECT_NE(lstat(dir.File("secret.txt").c_str(), &st), 0);
                continue;
            }
            ASSERT_EQ(lstat(dir.File("secret.txt").c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(dir.Read("secret.txt"), "earlier");
            EXPECT_EQ(st.st_mode & 07777, mode_t(c.earlier));
        }
    }
}

// The reason a hidden file could not be kept from others goes with that
// failure alone: a later refusal of another kind for the same path (EPERM,
// which says only that the system refused something) is said in the
// system's words.
TEST(StagedFileTest, AnotherRefusalAfterPermissionsNotKeptIsSaidInTheSystemsWords)
{
    const FileMask mask(022);
    TempDir dir;
    dir.Write("secret.txt", "earlier");
    ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), 0600), 0);
    const wxString path = dir.WxFile("secret.txt");
    {
        FileSystemModes modes(FileSystemModes::NOT_KEPT);
        CStagedFile file(path);
        EXPECT_FALSE(file.Create());
        EXPECT_EQ(file.Error(), NotKeptFromOthers);
        errno = 0;
        EXPECT_FALSE(CSafeFile::Replace(path, "new", 3));
        EXPECT_EQ(CStagedFile::WhyNoHidden(path, errno), NotKeptFromOthers);
    }
    EXPECT_EQ(CStagedFile::WhyNoHidden(path, EPERM), wxSysErrorMsgStr(EPERM));
    // A set whose file may not take its name.
    CFileSet::Calls calls;
    calls.rename = [](const char* from, const char* to) {
        if (std::filesystem::path(from).filename().string()[0] == '.' &&
            std::filesystem::path(to).filename() == "secret.txt")
        {
            errno = EPERM;
            return -1;
        }
        return ::rename(from, to);
    };
    CFileSet::SetCalls(&calls);
    CFileSet set;
    wxString failed, reason;
    EXPECT_TRUE(set.Write(path, "new", 3));
    EXPECT_FALSE(set.Publish(wxArrayString(), failed, reason));
    CFileSet::SetCalls(nullptr);
    EXPECT_EQ(reason, wxSysErrorMsgStr(EPERM));
    EXPECT_EQ(dir.Read("secret.txt"), "earlier");
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
}

// A writer's message that quotes the name it was given for the file it
// writes (CStagedFile::WriterPathOf) names the hidden file the user can
// find instead; a longer descriptor number that begins alike is another
// file's, and stays.
TEST(StagedFileTest, AWritersMessageNamesTheHiddenFileNotTheDescriptor)
{
    const wxString hidden = wxS("/home/u/.job.plt~");
    const struct
    {
        const char* text;
        const char* named;
    } cases[] = {
        {"Cannot open /proc/self/fd/1: Permission denied.", "Cannot open /home/u/.job.plt~: Permission denied."},
        {"/proc/self/fd/1 and /proc/self/fd/1", "/home/u/.job.plt~ and /home/u/.job.plt~"},
        {"Cannot open /proc/self/fd/12.", "Cannot open /proc/self/fd/12."},
        {"Cannot write to the device: No space left on device.",
         "Cannot write to the device: No space left on device."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStagedFile::NamedForUser(wxString::FromUTF8(c.text), wxS("/proc/self/fd/1"), hidden),
                  wxString::FromUTF8(c.named))
            << c.text;
}

namespace {
// The descriptors this process has open.
size_t OpenDescriptors()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)entry;
        ++count;
    }
    return count;
}
} // namespace

// The file a staged file, a set or a spool job made is kept open for its
// writers only until the file is put in place or given up: however the
// write ends, no descriptor outlives it.
TEST(StagedFileTest, NoDescriptorOutlivesTheWrite)
{
    TempDir dir;
    dir.Write("earlier.txt", "earlier");
    const wxString path = dir.WxFile("file.txt");
    const struct
    {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a staged file put in place",
         [&] {
             CStagedFile file(path);
             EXPECT_TRUE(file.Create() && !file.GetWriterPath().empty() && file.Write("new", 3) && file.Commit());
         }},
        {"a staged file given up", [&] {
             CStagedFile file(path);
             EXPECT_TRUE(file.Create() && !file.GetWriterPath().empty());
         }},
        {"a set published",
         [&] {
             CFileSet set;
             const wxString temp = set.Stage(path);
             EXPECT_FALSE(set.GetWriterPath(temp).empty());
             EXPECT_TRUE(set.Write(dir.WxFile("second.txt"), "new", 3));
             EXPECT_TRUE(set.Publish(wxArrayString()));
         }},
        {"a set that fails", [&] {
             CFileSet set;
             EXPECT_FALSE(set.Stage(path).empty());
             // A folder in the way of the second file.
             EXPECT_FALSE(set.Stage(dir.WxFile("way")).empty());
             std::filesystem::create_directory(dir.File("way"));
             EXPECT_FALSE(set.Publish(wxArrayString()));
             std::filesystem::remove(dir.File("way"));
         }},
        {"a set given up", [&] {
             CFileSet set;
             EXPECT_FALSE(set.Stage(path).empty());
         }},
        {"a spool job published",
         [&] {
             CSpoolWriter job;
             EXPECT_TRUE(job.Create(wxString::FromUTF8(dir.Path())) && job.Write("new", 3));
             const wxString published = job.Publish(nullptr);
             EXPECT_FALSE(published.empty());
             EXPECT_EQ(std::string(dir.Read(std::string(wxFileName(published).GetFullName().utf8_str()))), "new");
         }},
        {"a spool job given up", [&] {
             CSpoolWriter job;
             EXPECT_TRUE(job.Create(wxString::FromUTF8(dir.Path())));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t before = OpenDescriptors();
        c.write();
        EXPECT_EQ(OpenDescriptors(), before);
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
    }
}

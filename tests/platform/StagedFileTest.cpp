// A file staged beside its target: the target keeps what it held until the
// staged file is put in place, and what is not put in place is deleted.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "platform/FileSet.h"
#include "platform/StagedFile.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TempDir.h"

namespace {
void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(std::string(path.utf8_str()), std::ios::binary) << bytes;
}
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

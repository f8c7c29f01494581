// A file staged beside its target: the target keeps what it held until the
// staged file is put in place, and what is not put in place is deleted.
#include <errno.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/log.h>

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

// The spool writer against a plot thread that ends meanwhile: the thread
// removes the spool folder once it finds it empty, which may fall between
// the writer's making of the folder and its making of the job.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "output/SpoolWriter.h"
#include "platform/UserTempFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

TEST(SpoolWriterTest, AJobWrittenWhileThePlotThreadRemovesTheEmptyFolderIsKept)
{
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().c_str());
    for (int job = 0; job < 2; ++job)
    {
        SCOPED_TRACE(job);
        const wxString folder = CUserTempFolder::SubFolder(wxS("PlotFiles"));
        ASSERT_FALSE(folder.empty());
        // The ending thread's removal, between the two steps of the writer.
        ASSERT_EQ(rmdir(folder.utf8_str()), 0);

        CSpoolWriter writer;
        ASSERT_TRUE(writer.Create(folder));
        struct stat st;
        ASSERT_EQ(lstat(folder.utf8_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const wxString path = writer.Publish(nullptr);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(access(path.utf8_str(), F_OK), 0);
        // Played, and the folder found empty and removed again.
        ASSERT_EQ(unlink(path.utf8_str()), 0);
    }

    // A folder whose parent has gone is not made: the folder is what failed.
    CSpoolWriter writer;
    EXPECT_FALSE(writer.Create(wxString::FromUTF8(runtime.File("gone/PlotFiles"))));
    EXPECT_EQ(writer.GetFailed(), wxString::FromUTF8(runtime.File("gone/PlotFiles")));
    EXPECT_EQ(writer.GetReason(), wxSysErrorMsgStr(ENOENT));
}

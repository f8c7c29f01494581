// The work folder of an automatic marking run: where it is made, what is
// copied into it, and how it goes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "garvel/foundation/Setting.h"
#include "mark/canvas/Nester.h"
#include "tests/mark/canvas/NesterFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScopedEnv.h"

namespace {
// Each test gets a temp folder with "run" and "layrun" folders in it. XDG_RUNTIME_DIR points at
// "run", where the work folders are expected under garmentcad. The AutoMark NesterPath setting
// points at "layrun", where the program and its log are taken from.
class NesterFolderTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because the two folders are made inside dir.
        TempFolderTest::SetUp();
        ::mkdir(dir.File("run").c_str(), 0700);
        ::mkdir(dir.File("layrun").c_str(), 0700);
        // The ScopedEnv is held in the fixture, so the variable stays set for the whole test and
        // not just for SetUp.
        m_env = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", dir.File("run").c_str());
        CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"), dir.WxFile("layrun"));
    }

    std::unique_ptr<ScopedEnv> m_env;
    CNester nester;
};

// lstat reports a link's own mode rather than its target's. A path that is not there gives 0, so
// every mode check on it fails.
mode_t Mode(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}
} // namespace

TEST_F(NesterFolderTest, PreparedFolderIsPrivateAndHoldsCopiesOfTheProgramAndItsLog)
{
    dir.Write("layrun/layrun.EXE", "#!/bin/sh\n");
    ::chmod(dir.File("layrun/layrun.EXE").c_str(), 0750);
    dir.Write("layrun/NesterLog.mdb", "log");
    dir.Write("layrun/Layrun.txt", "not the program");

    wxString folder, markerFile, base, workFile, statusFile, sessionFile, program;
    // Any message box shown while the folder is prepared is recorded here; none may be shown.
    MessageBoxRecorder boxes;
    ASSERT_TRUE(nester.PrepareFolder(folder, markerFile, base, workFile, statusFile, sessionFile, program));
    EXPECT_TRUE(boxes.Shown().empty());
    const std::string made = std::string(folder.utf8_str());
    // rfind with position 0 is a starts-with test: the folder must lie under run/garmentcad and
    // begin with AutoMark-.
    EXPECT_EQ(made.rfind(dir.File("run/garmentcad/AutoMark-"), 0), 0u) << made;
    // The same length as the template: six characters after "AutoMark-" and a closing slash.
    EXPECT_EQ(made.size(), dir.File("run/garmentcad/AutoMark-XXXXXX/").size());
    // Masking with 07777 drops the file type bits, so only the permission and special bits are
    // compared: owner only.
    EXPECT_EQ(Mode(made) & 07777, 0700u);
    EXPECT_EQ(base, wxS("Garment"));
    // Each file is the folder, then the base name, then its extension; this works only because the
    // folder ends with a slash.
    EXPECT_EQ(markerFile, folder + wxS("Garment.dat"));
    EXPECT_EQ(workFile, folder + wxS("Garment.wrk"));
    EXPECT_EQ(statusFile, folder + wxS("Garment.tmp"));
    EXPECT_EQ(sessionFile, folder + wxS("Garment.ses"));
    EXPECT_EQ(program, folder + wxS("layrun.EXE"));
    EXPECT_EQ(Mode(made + "layrun.EXE") & 0777, 0750u);
    // dir.Read takes a path relative to dir, so dir's own path and the slash after it are cut off
    // the front.
    EXPECT_EQ(dir.Read(made.substr(dir.Path().size() + 1) + "NesterLog.mdb"), "log");

    // Two runs, two folders; each goes with its files.
    wxString second;
    ASSERT_TRUE(nester.PrepareFolder(second, markerFile, base, workFile, statusFile, sessionFile, program));
    EXPECT_NE(second, folder);
    nester.RemoveFolder(folder);
    nester.RemoveFolder(second);
    // Each folder is gone with all the files it held.
    EXPECT_FALSE(Exists(made));
    EXPECT_FALSE(Exists(std::string(second.utf8_str())));
}

TEST_F(NesterFolderTest, RemoveFolderGoesOncePastWhatCannotGoAndFollowsNoLink)
{
    const std::string folder = dir.File("work");
    ::mkdir(folder.c_str(), 0700);
    dir.Write("work/Garment.dat", "x");
    dir.Write("work/Garment.ses", "x");
    // A folder inside with a file of its own cannot be removed.
    ::mkdir((folder + "/held").c_str(), 0700);
    dir.Write("work/held/file", "x");
    ::mkdir((folder + "/empty").c_str(), 0700);
    // Given with a closing slash, as PrepareFolder hands it out.
    nester.RemoveFolder(wxString::FromUTF8(folder + "/"));
    EXPECT_FALSE(Exists(folder + "/Garment.dat"));
    EXPECT_FALSE(Exists(folder + "/Garment.ses"));
    // The empty folder goes, but held/file stays, so removal does not reach into a folder's files.
    // The files that could go are gone all the same.
    EXPECT_FALSE(Exists(folder + "/empty"));
    EXPECT_TRUE(Exists(folder + "/held/file"));

    // A link to a folder is not a work folder.
    const std::string link = dir.File("link");
    ASSERT_EQ(::symlink((folder + "/held").c_str(), link.c_str()), 0);
    nester.RemoveFolder(wxString::FromUTF8(link));
    EXPECT_TRUE(Exists(folder + "/held/file"));
    // A path that does not exist must simply return.
    nester.RemoveFolder(dir.WxFile("missing"));
}

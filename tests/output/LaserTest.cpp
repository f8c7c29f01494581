/*
 * Tests the laser job paths. It covers saving and loading polyline job files, and downloading a
 * page to the two laser machines, which write numbered job files and a run log into folders set in
 * Devices.ini. It also covers the hook that makes the next calls of a step fail. The fixture
 * points both machines at subfolders of the test folder before InitDevices and resets every
 * failure count afterwards, so one test's hook does not reach the next.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/AuriLaser.h"
#include "output/Devices.h"
#include "output/Laser6535.h"
#include "output/LaserJobFile.h"
#include "output/PolylineFArray.h"
#include "platform/ProfileFile.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

namespace {
using PolylineHelpers::Points;
using PolylineHelpers::Poly;
using PolylineHelpers::PointsOf;

// A page of a laser job: an outline that is cut and a line that is marked.
CPolylineFArray Page()
{
    // The page mixes a cut outline, a marked line with a negative x, and an empty polyline, so
    // each format must carry the cut flag, signs, fractions and empty lines.
    CPolylineFArray page;
    CPolylineFBase outline = Poly({{0.5f, 0.25f}, {20.125f, 0.25f}, {20.125f, 30}, {0.5f, 0.25f}});
    outline.SetCut(true);
    page.Add(outline);
    page.Add(Poly({{3, 4}, {-1.5f, 7.75f}}));
    page.Add(CPolylineFBase());
    return page;
}

// Compares the count, the cut flags and the points within tol; a tol of 0 requires exactly equal
// floats.
void ExpectSameLines(const CPolylineFArray& got, const CPolylineFArray& expected, double tol)
{
    ASSERT_EQ(got.GetCount(), expected.GetCount());
    for (unsigned i = 0; i < got.GetCount(); ++i)
    {
        EXPECT_EQ(got[i].IsCut(), expected[i].IsCut()) << i;
        PolylineHelpers::ExpectPointsNear(PointsOf(got[i]), PointsOf(expected[i]), tol, "point");
    }
}

class LaserTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535"), wxS("Folder"),
                                   wxString::FromUTF8(dir.File("l6535")));
        CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("AuriLaser"), wxS("Folder"),
                                   wxString::FromUTF8(dir.File("auri")));
        ASSERT_TRUE(InitDevices());
    }
    void TearDown() override
    {
        // A count of 0 for every step of both machines leaves no pending failures.
        for (LaserStep s : {LASER_OPEN, LASER_DOWNLOAD, LASER_RUN})
        {
            CLaser6535::FailNext(s, 0);
            CAuriLaser::FailNext(s, 0);
        }
        TempFolderTest::TearDown();
    }
};
} // namespace

TEST_F(LaserTest, JobFilesReSaveByteIdenticallyAndRefuseTruncation)
{
    const CPolylineFArray page = Page();
    ASSERT_TRUE(SavePolylineFArray(dir.WxFile("1.cmf"), page));
    const std::string saved = dir.Read("1.cmf");
    EXPECT_EQ(saved.substr(0, 4), "PLFA");

    CPolylineFArray loaded;
    ASSERT_TRUE(LoadPolylineFArray(dir.WxFile("1.cmf"), loaded));
    ExpectSameLines(loaded, page, 0);
    ASSERT_TRUE(SavePolylineFArray(dir.WxFile("2.caf"), loaded));
    EXPECT_EQ(dir.Read("2.caf"), saved);

    // Every proper prefix of the file must be refused and leave the array empty.
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        dir.Write("cut.cmf", saved.substr(0, cut));
        EXPECT_FALSE(LoadPolylineFArray(dir.WxFile("cut.cmf"), loaded)) << cut;
        EXPECT_EQ(loaded.GetCount(), 0u);
    }
    // Counts beyond the bytes, a bad tag or version, bytes after the end.
    std::string huge = saved;
    huge[8] = '\xff';
    huge[11] = '\x7f';
    std::string version = saved;
    version[4] = 2;
    // Each bad buffer is parsed from memory, with no file, and each failure also empties the
    // array.
    for (const std::string& bad : {huge, version, std::string("XLFA") + saved.substr(4), saved + "x"})
    {
        EXPECT_FALSE(ReadPolylineFArray(bad.data(), bad.size(), loaded));
        EXPECT_EQ(loaded.GetCount(), 0u);
    }
    EXPECT_FALSE(LoadPolylineFArray(dir.WxFile("missing.cmf"), loaded));
    EXPECT_FALSE(SavePolylineFArray(wxS("/nonexistent-folder/x.cmf"), page));
}

TEST_F(LaserTest, DownloadsLandInTheFolderInEachMachinesFormat)
{
    CPolylineFArray page = Page();
    {
        CLaser6535 laser;
        // Downloading fails before OpenLink.
        EXPECT_FALSE(laser.DownloadData(&page));
        ASSERT_TRUE(laser.OpenLink());
        ASSERT_TRUE(laser.DownloadData(&page));
        ASSERT_TRUE(laser.DownloadData(&page));
        // Run(-1) runs the last downloaded job and Run(0) the first, and with two jobs index 2 is
        // out of range; the log below shows job 2, then job 1.
        EXPECT_TRUE(laser.Run(-1));
        EXPECT_TRUE(laser.Run(0));
        EXPECT_FALSE(laser.Run(2));
        EXPECT_FALSE(laser.DownloadData(nullptr));
        EXPECT_TRUE(laser.CloseLink());
        EXPECT_FALSE(laser.Run());
    }
    const std::string job = dir.Read("l6535/job-000001.l65");
    CPolylineFArray back;
    LASERCONFIG config;
    // Besides the lines, ReadJob gives back the table size stored with the job, which is taken
    // from the 6535 configuration in effect.
    ASSERT_TRUE(CLaser6535::ReadJob(job.data(), job.size(), back, &config));
    ExpectSameLines(back, page, 1e-4);
    EXPECT_FLOAT_EQ(config.m_fTableWidth, GetLaser6535Config()->m_fTableWidth);
    EXPECT_FLOAT_EQ(config.m_fTableLength, GetLaser6535Config()->m_fTableLength);
    // Downloading the same page again writes an identical second numbered file.
    EXPECT_EQ(dir.Read("l6535/job-000002.l65"), job);
    EXPECT_EQ(dir.Read("l6535/runs.log"), "run job-000002.l65\nrun job-000001.l65\n");
    for (size_t cut = 0; cut < job.size(); ++cut)
        EXPECT_FALSE(CLaser6535::ReadJob(job.data(), cut, back)) << cut;

    {
        CAuriLaser laser;
        ASSERT_TRUE(laser.OpenLink());
        ASSERT_TRUE(laser.DownloadData(&page));
        EXPECT_TRUE(laser.Run());
        laser.CloseLink();
    }
    const std::string text = dir.Read("auri/job-000001.aur");
    EXPECT_EQ(text.substr(0, 10), "AURIJOB 1\n");
    // The Auri format is text, with coordinates ten times the page values to three decimals. So
    // 0.5, 0.25 becomes 5.000 2.500 and 3, 4 becomes 30.000 40.000. C marks a cut path and M a
    // marked one, each followed by its point count.
    EXPECT_NE(text.find("PATH C 4\n5.000 2.500\n201.250 2.500\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PATH M 2\n30.000 40.000\n-15.000 77.500\n"), std::string::npos) << text;
    ASSERT_TRUE(CAuriLaser::ReadJob(text.data(), text.size(), back, &config));
    ExpectSameLines(back, page, 1e-4);
    EXPECT_FLOAT_EQ(config.m_fTableWidth, GetAuriLaserConfig()->m_fTableWidth);
    for (size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(CAuriLaser::ReadJob(text.data(), cut, back)) << cut;
    EXPECT_EQ(dir.Read("auri/runs.log"), "run job-000001.aur\n");

    // Points the machines cannot take.
    CPolylineFArray bad;
    // A coordinate of 1e30 is beyond what the machine format takes, so the download fails.
    bad.Add(Poly({{1e30f, 0}}));
    CLaser6535 laser;
    ASSERT_TRUE(laser.OpenLink());
    EXPECT_FALSE(laser.DownloadData(&bad));

    // A job without a line goes to neither machine.
    CPolylineFArray none;
    EXPECT_FALSE(laser.DownloadData(&none));
    CAuriLaser auri;
    ASSERT_TRUE(auri.OpenLink());
    EXPECT_FALSE(auri.DownloadData(&none));
    // Neither refused download left a numbered file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("l6535/job-000003.l65")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("auri/job-000002.aur")));
}

TEST_F(LaserTest, TheTestHookFailsTheNextCallsOfAStep)
{
    CPolylineFArray page = Page();
    // The 6535 download fails twice and then succeeds, and the Auri open fails once.
    CLaser6535::FailNext(LASER_DOWNLOAD, 2);
    CAuriLaser::FailNext(LASER_OPEN, 1);
    CLaser6535 laser;
    ASSERT_TRUE(laser.OpenLink());
    EXPECT_FALSE(laser.DownloadData(&page));
    EXPECT_FALSE(laser.DownloadData(&page));
    EXPECT_TRUE(laser.DownloadData(&page));
    CLaser6535::FailNext(LASER_RUN, 1);
    EXPECT_FALSE(laser.Run());
    EXPECT_TRUE(laser.Run());
    CAuriLaser auri;
    EXPECT_FALSE(auri.OpenLink());
    EXPECT_TRUE(auri.OpenLink());

    // A folder that cannot be made fails the link.
    dir.Write("blocked", "a file, not a folder");
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535"), wxS("Folder"),
                               wxString::FromUTF8(dir.File("blocked/sub")));
    ASSERT_TRUE(InitDevices());
    CLaser6535 blocked;
    EXPECT_FALSE(blocked.OpenLink());
}

TEST_F(LaserTest, AJobRunsAgainAfterTheLinkWasReopened)
{
    // A run that fails is retried on a reopened link: the machine still
    // holds the job it was given.
    CPolylineFArray page = Page();
    {
        CLaser6535 laser;
        ASSERT_TRUE(laser.OpenLink());
        ASSERT_TRUE(laser.DownloadData(&page));
        CLaser6535::FailNext(LASER_RUN, 1);
        // A failed run and a run on a closed link both fail. After reopening, the same object runs
        // the job it kept, so only two runs reach the log.
        EXPECT_FALSE(laser.Run(-1));
        EXPECT_TRUE(laser.CloseLink());
        EXPECT_FALSE(laser.Run(-1));
        ASSERT_TRUE(laser.OpenLink());
        EXPECT_TRUE(laser.Run(-1));
        EXPECT_TRUE(laser.Run(0));
    }
    EXPECT_EQ(dir.Read("l6535/runs.log"), "run job-000001.l65\nrun job-000001.l65\n");
    {
        CAuriLaser laser;
        ASSERT_TRUE(laser.OpenLink());
        ASSERT_TRUE(laser.DownloadData(&page));
        laser.CloseLink();
        ASSERT_TRUE(laser.OpenLink());
        EXPECT_TRUE(laser.Run());
    }
    EXPECT_EQ(dir.Read("auri/runs.log"), "run job-000001.aur\n");
    // A machine that was never given a job has none to run.
    CAuriLaser fresh;
    ASSERT_TRUE(fresh.OpenLink());
    EXPECT_FALSE(fresh.Run());
}

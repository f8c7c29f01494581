// The built Vurovi started and closed as a user does, on a display of its
// own: what the first run leaves behind, and the single-instance lock.
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "garvel/garment/Garment.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/shell/ProgramRun.h"
#include "tests/support/RunPython.h"
#include "tests/support/TempDir.h"

namespace {
// The main window's title; the tests find windows by it, and with a document open the path follows
// it after " - ".
const std::string kTitle = "Pattara Vurovi System";

// The keys of each section of a profile file, in file order.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> Sections(const std::string& text)
{
    // Keys that come before any "[...]" header go under the empty section name; keys that repeat
    // are all kept, in order, so the comparisons below also check the order in the file.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
    std::string section;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A trailing carriage return is dropped so that a file written with CRLF endings gives the
        // same keys and values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The section name is the text between '[' and the first ']'. A line with '=' splits at
        // its first '=', so "B=x=y" gives key "B" and value "x=y". Any other line is ignored.
        if (!line.empty() && line[0] == '[')
            section = line.substr(1, line.find(']') - 1);
        else if (line.find('=') != std::string::npos)
            sections[section].emplace_back(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
        // Steps past the newline. When the last line has no newline, end is text.size(), start
        // goes past the end and the loop stops.
        start = end + 1;
    }
    return sections;
}

// Lists the streams of a compound file: each name with its number of
// ";", through a reader that knows nothing of ours; "BackColor" with its
// bytes, "BodyParts" with whether it begins with the first two names in GBK.
const char* const kListStreams = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.listdir(streams=True, storages=True)):
    data = ole.openstream(entry).read()
    extra = ''
    if entry == ['BackColor']:
        extra = ' ' + data.hex()
    if entry == ['BodyParts']:
        extra = ' ' + str(data.startswith('衣长;胸围;'.encode('gbk')))
    print('/'.join(entry), data.count(b';'), extra.strip())
)";

// A status of -1 from WaitExit means the process has not ended. Any other status is passed back
// through status for the WIFEXITED checks.
bool WaitGone(ProgramRun& run, pid_t pid, int& status)
{
    status = run.WaitExit(pid);
    return status != -1;
}

struct stat Stat(const std::string& path)
{
    // The struct is zeroed and stat's result is not checked, so a file that is missing gives zeros
    // rather than garbage.
    struct stat st{};
    stat(path.c_str(), &st);
    return st;
}
} // namespace

TEST(ProgramTest, FirstRunLeavesTheSettingsAndTheNameListsBehind)
{
    TempDir dir;
    ProgramRun run(dir, VUROVI_PROGRAM);
    XWindows x;
    ASSERT_TRUE(x.Ok());

    const pid_t pid = run.Start();
    ASSERT_GT(pid, 0);
    const unsigned long frame = x.WaitFor(pid, kTitle);
    ASSERT_NE(frame, 0u) << "no main window";
    // No language, catalogue or locale here: still no log box comes up
    // once the program is idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::vector<XWindows::Shown> shown = x.Of(pid);
    ASSERT_EQ(shown.size(), 1u) << shown.back().title;
    EXPECT_EQ(shown[0].title, kTitle);
    x.Close(frame);
    int status = 0;
    ASSERT_TRUE(WaitGone(run, pid, status)) << "still running after its window was closed";
    // A close through the window must end with a normal exit and code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    auto ini = Sections(dir.Read("config/garmentcad/Setting.ini"));
    const std::vector<std::pair<std::string, std::string>> global{
        {"MirrorCorner", "FALSE"},         {"FrameLine", "FALSE"},        {"UseActionList", "FALSE"},
        {"AutoNextLine", "TRUE"},          {"ZidParallelWidth", "0.400000"}, {"ZidSpaceWidth", "1.000000"},
        {"ZidHoleDiameter", "0.300000"},   {"ZidHoleType", "0"},          {"ZidAutoClose", "TRUE"},
        {"ZidSlotColor", "16712690"},      {"ZidNames", ""}};
    // The whole list is compared, so a missing, extra or reordered key in [Global] fails.
    EXPECT_EQ(ini["Global"], global);
    const std::vector<std::pair<std::string, std::string>> execute{{"Vurovi", "Vurovi"}};
    EXPECT_EQ(ini["Execute"], execute);

    // The profile is read by olefile, not by the program's own reader.
    const PythonResult streams = RunPython(dir, kListStreams, dir.File("config/garmentcad/DesignConfig.dat"));
    // Each line is the stream name, its count of ';' and the extra text. print puts a space before
    // the empty extra, so "MatNames 3 " keeps its trailing space.
    EXPECT_EQ(streams.Text(), "BackColor 0 00000000\nBodyParts 18 True\nMatNames 3 \nPieceNames 20 \n");
    // Nothing of the user's beside the program.
    for (const char* file : {"prog/Setting.ini", "prog/DesignConfig.dat"})
        EXPECT_FALSE(wxFileExists(dir.WxFile(file))) << file;
}

TEST(ProgramTest, SecondStartOfTheSameUserSaysSoAndLeavesTheDatabaseAlone)
{
    TempDir dir;
    ProgramRun run(dir, VUROVI_PROGRAM);
    XWindows x;
    ASSERT_TRUE(x.Ok());

    const pid_t first = run.Start();
    const unsigned long frame = x.WaitFor(first, kTitle);
    ASSERT_NE(frame, 0u) << "the first one shows no main window";
    // What the first one will write at its end; until then nobody touches it.
    ::mkdir(dir.File("config/garmentcad").c_str(), 0700);
    dir.Write("config/garmentcad/DesignConfig.dat", "not touched");
    const struct stat before = Stat(dir.File("config/garmentcad/DesignConfig.dat"));

    const pid_t second = run.Start();
    // The second instance must show only a box titled "Information", never a main window.
    const unsigned long box = x.WaitFor(second, "Information");
    ASSERT_NE(box, 0u) << "the second one shows no message";
    for (const XWindows::Shown& s : x.Of(second))
        EXPECT_NE(s.title, kTitle) << "the second one shows a main window";
    x.Close(box);
    int status = 0;
    ASSERT_TRUE(WaitGone(run, second, status)) << "the second one still runs";
    EXPECT_EQ(dir.Read("config/garmentcad/DesignConfig.dat"), "not touched");
    const struct stat after = Stat(dir.File("config/garmentcad/DesignConfig.dat"));
    // If the file were replaced, its inode would change. If it were written in place, its
    // modification time would change. The check compares only the nanosecond part of the time.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // The first one is still there and ends normally.
    EXPECT_EQ(x.WaitFor(first, kTitle, 1), frame);
    x.Close(frame);
    ASSERT_TRUE(WaitGone(run, first, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The first instance writes its profile over the placeholder only when it ends.
    EXPECT_NE(dir.Read("config/garmentcad/DesignConfig.dat"), "not touched");
}

TEST(ProgramTest, WithoutSingleProcessTwoRunTogether)
{
    TempDir dir;
    ProgramRun run(dir, VUROVI_PROGRAM);
    XWindows x;
    ASSERT_TRUE(x.Ok());
    // Written beside the program before the first start, so both instances read
    // SingleProcess=FALSE.
    dir.Write("prog/Setting.ini", "[Global]\nSingleProcess=FALSE\n");

    const pid_t first = run.Start();
    const unsigned long one = x.WaitFor(first, kTitle);
    ASSERT_NE(one, 0u);
    const pid_t second = run.Start();
    const unsigned long two = x.WaitFor(second, kTitle);
    ASSERT_NE(two, 0u) << "the second one shows no main window";
    for (const XWindows::Shown& s : x.Of(second))
        EXPECT_NE(s.title, "Information");

    int status = 0;
    // The second instance is closed first, so the first one's lock, if it had any, would still be
    // held during the check.
    x.Close(two);
    ASSERT_TRUE(WaitGone(run, second, status));
    x.Close(one);
    ASSERT_TRUE(WaitGone(run, first, status));
}

TEST(ProgramTest, TheDocumentNamedOnTheCommandLineIsOpened)
{
    TempDir dir;
    ProgramRun run(dir, VUROVI_PROGRAM);
    XWindows x;
    ASSERT_TRUE(x.Ok());
    // GarmentFiles makes a garment file in the temporary directory. Its path is passed on the
    // command line as UTF-8.
    const std::string path = std::string(GarmentFiles::Make(dir, "shirt.zid").utf8_str());

    const pid_t pid = run.Start({path});
    const unsigned long frame = x.WaitFor(pid, kTitle + " - " + path);
    ASSERT_NE(frame, 0u) << "the document's path is not in the title";
    x.Close(frame);
    int status = 0;
    ASSERT_TRUE(WaitGone(run, pid, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto ini = Sections(dir.Read("config/garmentcad/Setting.ini"));
    ASSERT_FALSE(ini["RecentFiles"].empty());
    // The opened document becomes the first entry of RecentFiles, under the key "DesignFiles".
    EXPECT_EQ(ini["RecentFiles"][0], std::make_pair(std::string("DesignFiles"), path));
    // Saved at the end, and whole.
    CGarment g;
    EXPECT_TRUE(g.Load(wxString::FromUTF8(path)));

    // A file that is not there: the plain window, nothing listed anew.
    const pid_t missing = run.Start({dir.File("gone.zid")});
    const unsigned long plain = x.WaitFor(missing, kTitle);
    ASSERT_NE(plain, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // After half a second there is still one window, so no error box came up.
    EXPECT_EQ(x.Of(missing).size(), 1u);
    // The title is still the plain one, without a path.
    EXPECT_EQ(x.WaitFor(missing, kTitle, 1), plain);
    x.Close(plain);
    ASSERT_TRUE(WaitGone(run, missing, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Still the one entry from the earlier run: a path that does not exist is not added.
    EXPECT_EQ(Sections(dir.Read("config/garmentcad/Setting.ini"))["RecentFiles"].size(), 1u);
}

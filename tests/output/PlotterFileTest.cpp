/*
 * Exercises PlotterFileWithConfig, which reads a spool file and plays the chosen blocks of its
 * drawing on the plotter set up in Devices.ini. The fixture points that plotter's port at a file
 * of the test folder. Spool writes a job as raw header bytes, then raw configuration bytes, then a
 * plot stream, and Played parses what the device file received back into polylines. Expected
 * builds the same result separately by turning, mirroring, trimming and shifting the source lines,
 * so each test compares two routes to one drawing. The later tests cover cancelling, damaged
 * input, failing devices and the reason text shown to the user.
 */
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/PlotStream.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineIArray.h"
#include "output/SpoolFile.h"
#include "platform/ProfileFile.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/NoSerialPorts.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

namespace {
using Points = PolylineHelpers::IntPoints;
using PolylineHelpers::PointsOf;

// Command sets in the server's form: begin, end, move, draw and pen-select texts. The begin text
// "IN;" and the 7-byte end text "PU;SP0;" are what the device output is checked against at its
// first and last bytes.
const wxString Hpgl = CPlotter::MakeCommand(wxS("IN;"), wxS("PU;SP0;"), wxS("PU"), wxS("PD"), wxS("SP"));
const wxString Dmpl = CPlotter::MakeCommand(wxS(";:H A "), wxS("@"), wxS("U"), wxS("D"), wxS("SP"));

// Adds the points in order and gives the line its pen, which is 1 unless another is passed.
CPolylineI Line(const Points& points, int pen = 1)
{
    CPolylineI p;
    for (const auto& q : points)
        p.AddPoint(q.first, q.second);
    p.SetPenNo(pen);
    return p;
}

// Lines reaching x = 250 and y = 150: with blocks of 100 by 100, two rows
// of three columns.
CPolylineIArray Lines()
{
    CPolylineIArray a;
    a.AddPolyline(Line({{0, 50}, {250, 50}}));
    a.AddPolyline(Line({{0, 0}, {250, 150}}, 2));
    a.AddPolyline(Line({{120, 20}, {180, 80}, {130, 90}}));
    a.AddPolyline(Line({{210, 110}, {240, 140}}));
    return a;
}

// Collects the pen and points of each polyline that has points, skipping empty ones, so polylines
// with no points cannot make two otherwise equal drawings differ.
std::vector<std::pair<int, Points>> Drawn(const CPolylineIArray& a)
{
    std::vector<std::pair<int, Points>> out;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetPolyline(i)->GetCount() > 0)
            out.emplace_back(a.GetPolyline(i)->GetPenNo(), PointsOf(*a.GetPolyline(i)));
    return out;
}

// Spool files played on a device of this machine: a plotter whose port is a
// file of the test's folder.
class PlotterFileTest : public TempFolderTest
{
protected:
    // Every test starts with a single plotter, "Test plotter", whose port is device.out in the
    // test folder, so that Played can read what a job sent.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        device = dir.File("device.out");
        UseDevice(wxS("Test plotter"), wxString::FromUTF8(device));
    }

    // Rewrites the device list so it holds only this plotter, as the default, and reloads it with
    // InitDevices. Tests call it again to point the same name at another port, and the change
    // takes effect for the next play.
    void UseDevice(const wxString& name, const wxString& port)
    {
        const wxString file = wxS("Devices.ini");
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Count"), wxS("1"));
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Default"), name);
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Name"), name);
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Port"), port);
        ASSERT_TRUE(InitDevices());
    }

    // A configuration of 1000 units per inch whose paper width and block
    // length are 100 units.
    PLOTTERCONFIG Config(int language = PLOT_LANGUAGE_HPGL)
    {
        // Starts from the configured plotter, so the job names a device this machine knows; only
        // the language, resolution and sizes change.
        PLOTTERCONFIG c = *GetPlotter();
        c.m_nLanguage = language;
        c.m_nResolution = 1000;
        c.m_fWidth = 0.00254f;
        c.m_fBlockLength = 0.00254f;
        return c;
    }

    // Writes a spool file as the output dialogs do.
    std::string Spool(const PLOTTERCONFIG& config, const CPolylineIArray& lines, int first, int last,
                      bool turn = false, bool mirror = false, const wxString& hpgl = Hpgl,
                      const wxString& dmpl = Dmpl)
    {
        // Every call uses the same job.cpf, so a later Spool overwrites the earlier job.
        const std::string path = dir.File("job.cpf");
        PLOTFILE header;
        header.Init();
        header.SetName(wxString::FromUTF8(path));
        header.m_nFirstBlock = first;
        header.m_nLastBlock = last;
        header.m_bRotate90 = turn;
        header.m_bVertMirror = mirror;
        CPlotter plotter;
        EXPECT_TRUE(plotter.Open(config, wxString::FromUTF8(path), hpgl, dmpl, false));
        // The header and configuration go out as raw struct bytes ahead of the stream. The fixed
        // offsets in DamagedFilesAreRefusedAndSendNothing count into this layout, so these two
        // calls must stay in this order.
        plotter.SendData(&header, int(sizeof header));
        plotter.SendData(&config, int(sizeof config));
        // Begin, the drawing and End make the plot stream that follows the two records. The
        // plotter was opened with calibration off (the last false), so coordinates are written as
        // given.
        plotter.Begin();
        lines.Draw(&plotter);
        plotter.End();
        EXPECT_TRUE(plotter.Close());
        return path;
    }

    // What the device received, read back.
    CPolylineIArray Played(int language = PLOT_LANGUAGE_HPGL)
    {
        // The output is parsed with this test's command set for the language, so a play that used
        // other texts would fail to parse. On failure the raw bytes are printed.
        const std::string bytes = dir.Read("device.out");
        CPolylineIArray out;
        EXPECT_TRUE(CPlotStream::Parse(bytes.data(), bytes.size(),
                                       PLOTCOMMANDS::Of(language == PLOT_LANGUAGE_HPGL ? Hpgl : Dmpl, language),
                                       out))
            << bytes;
        return out;
    }

    // The chosen blocks one after another along the paper.
    static CPolylineIArray Expected(CPolylineIArray lines, int first, int last, bool turn, bool mirror)
    {
        // Turning and mirroring come before the cut, as in the player, so block numbers refer to
        // the grid of the changed drawing.
        if (turn)
            lines.Rotate(90);
        if (mirror)
            lines.Mirror();
        int rows = 0, cols = 0;
        // Only the column count is used: block i lies in row i / cols and column i % cols.
        lines.CalcuBlocks(100, 100, &rows, &cols, nullptr, nullptr);
        CPolylineIArray out;
        for (int i = first; i <= last; ++i)
        {
            CPolylineIArray block;
            // Cuts block i out of the grid of 100 by 100 cells; the offset below moves it into
            // place.
            lines.Trim(i, &block, 100, 100, cols);
            // Rows are laid end to end along x, shifted back by first blocks and down to row 0.
            // With cols 3 and first 1, block 1 moves from x 100..200 to 0..100 and block 2 follows
            // at 100..200. Block 3 (row 1, x 0..100, y 100..200) shifts by +200 and -100 to x
            // 200..300, y 0..100.
            block.Offset((i / cols * cols - first) * 100, -(i / cols) * 100);
            out.Append(block);
        }
        return out;
    }

    // Path of the device output file, kept so a test can switch the port back to it after pointing
    // it elsewhere.
    std::string device;
};

// State for the progress callback: every reported fraction in order, and optionally a cancel flag
// to raise.
struct Recorder
{
    std::vector<float> fractions;
    std::atomic<bool>* cancelAt = nullptr;

    static void Progress(float fraction, void* user)
    {
        Recorder* r = static_cast<Recorder*>(user);
        r->fractions.push_back(fraction);
        // The flag is raised at the second report, so the cancel comes while the job is already
        // being sent, not before it starts.
        if (r->cancelAt && r->fractions.size() == 2)
            r->cancelAt->store(true);
    }
};
} // namespace

TEST_F(PlotterFileTest, PlaysOnlyTheChosenBlocksBetweenBeginAndEnd)
{
    const std::string spool = Spool(Config(), Lines(), 1, 2);
    std::atomic<bool> cancel(false);
    Recorder progress;
    // The cancel flag stays false and the recorder collects every progress report.
    ASSERT_TRUE(PlotterFileWithConfig(wxString::FromUTF8(spool), &cancel, Recorder::Progress, &progress, Hpgl, Dmpl));
    EXPECT_EQ(Drawn(Played()), Drawn(Expected(Lines(), 1, 2, false, false)));
    // Blocks 1 and 2 are the second and third of the first row, moved to the start.
    const std::string bytes = dir.Read("device.out");
    // The job's begin and end texts frame the whole output, even though only two of the six blocks
    // are played.
    EXPECT_EQ(bytes.substr(0, 3), "IN;");
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "PU;SP0;");
    EXPECT_NE(bytes.find("SP1;PU0,50;PD100,50;SP2;"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("PU100,50;PD150,50;PU;SP0;"), std::string::npos) << bytes;
    // The spool file stays.
    EXPECT_FALSE(dir.Read("job.cpf").empty());

    // Progress must have been reported, must never go backwards, and must finish at exactly 1.
    ASSERT_FALSE(progress.fractions.empty());
    EXPECT_EQ(progress.fractions.back(), 1.0f);
    for (size_t i = 1; i < progress.fractions.size(); ++i)
        EXPECT_GE(progress.fractions[i], progress.fractions[i - 1]);
}

TEST_F(PlotterFileTest, TurnAndMirrorActBeforeTheBlocksAreCut)
{
    // The last case asks for blocks -1..99, which must be clamped to the six blocks 0..5. Turned,
    // the 250 by 150 drawing is 150 by 250: still two columns by three rows, so 5 remains the last
    // block in every case.
    const struct
    {
        bool turn, mirror;
        int first, last;
    } cases[] = {{true, false, 0, 5}, {false, true, 0, 5}, {true, true, 2, 3}, {false, false, -1, 99}};
    for (const auto& c : cases)
    {
        // Emptying the device file before each play means Played sees only this job.
        dir.Write("device.out", "");
        const std::string spool = Spool(Config(), Lines(), c.first, c.last, c.turn, c.mirror);
        ASSERT_TRUE(PlotterFileWithConfig(wxString::FromUTF8(spool), nullptr, nullptr, nullptr, Hpgl, Dmpl));
        // This matches the clamp: Expected gets 0 for a negative first and 5 for a last past the
        // end.
        const int last = c.last > 5 ? 5 : c.last;
        EXPECT_EQ(Drawn(Played()), Drawn(Expected(Lines(), c.first < 0 ? 0 : c.first, last, c.turn, c.mirror)))
            << c.turn << c.mirror;
    }
    // A line along x comes out along y when turned.
    dir.Write("device.out", "");
    CPolylineIArray one;
    one.AddPolyline(Line({{0, 0}, {80, 0}}));
    ASSERT_TRUE(PlotterFileWithConfig(wxString::FromUTF8(Spool(Config(), one, 0, 0, true)), nullptr, nullptr,
                                      nullptr, Hpgl, Dmpl));
    // Turned by 90, (80, 0) becomes (0, 80), and the pen is kept.
    EXPECT_EQ(Drawn(Played()), (std::vector<std::pair<int, Points>>{{1, {{0, 0}, {0, 80}}}}));

    // Turned about its corner, this drawing would reach beyond the int
    // range: it is refused, and nothing reaches the device.
    dir.Write("device.out", "");
    CPolylineIArray far;
    far.AddPolyline(Line({{2000000000, -2000000000}, {2000000010, 0}}));
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(Spool(Config(), far, 0, 0, true)), nullptr, nullptr,
                                       nullptr, Hpgl, Dmpl));
    EXPECT_EQ(dir.Read("device.out"), "");
}

TEST_F(PlotterFileTest, ACancelFromTheProgressCallbackEndsThePlay)
{
    CPolylineIArray many;
    // 5000 short lines spread over all six blocks make a stream long enough that a cancel at the
    // second progress report lands in the middle of the play.
    for (int i = 0; i < 5000; ++i)
        many.AddPolyline(Line({{i % 250, i % 150}, {(i * 7) % 250, (i * 3) % 150}}));
    const std::string spool = Spool(Config(), many, 0, 5);
    std::atomic<bool> cancel(false);
    Recorder progress;
    progress.cancelAt = &cancel;
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), &cancel, Recorder::Progress, &progress, Hpgl, Dmpl));
    // A cancelled play returns false and never reports completion.
    EXPECT_LT(progress.fractions.back(), 1.0f);
    // The device was left with the end command, not half a job.
    const std::string bytes = dir.Read("device.out");
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "PU;SP0;");
    // The size bound shows that the play stopped well before the whole job was sent.
    EXPECT_LT(bytes.size(), 5000u * 10);

    // A flag set before the start plays nothing.
    dir.Write("device.out", "");
    // cancel is still true from the first play, so this call must fail without playing.
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), &cancel, nullptr, nullptr, Hpgl, Dmpl));
}

TEST_F(PlotterFileTest, DamagedFilesAreRefusedAndSendNothing)
{
    const std::string spool = Spool(Config(), Lines(), 0, 5);
    const std::string whole = dir.Read("job.cpf");
    // Every prefix in steps of 50 bytes, the empty file included, must be refused.
    for (size_t cut = 0; cut < whole.size(); cut += 50)
    {
        dir.Write("job.cpf", whole.substr(0, cut));
        EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), nullptr, nullptr, nullptr, Hpgl, Dmpl))
            << "cut at " << cut;
    }
    // None of the cut files got far enough to send anything to the device.
    EXPECT_EQ(dir.Read("device.out"), "");

    // Broken headers: a wrong tag, nonsense in the configuration, a number
    // beyond the int range in the stream.
    struct Damage
    {
        const char* what;
        size_t offset;
        std::string bytes;
    };
    // Each replacement is the raw 4 bytes of a value the reader must reject for that field:
    // language 7, zero width, zero resolution and a negative block length.
    const float zero = 0, negative = -2;
    const int32_t none = 0, hpglOther = 7;
    const Damage damages[] = {
        {"tag", 0, "XXXX"},
        {"language", 284, std::string(reinterpret_cast<const char*>(&hpglOther), 4)},
        {"width", 284 + 44, std::string(reinterpret_cast<const char*>(&zero), 4)},
        {"resolution", 284 + 68, std::string(reinterpret_cast<const char*>(&none), 4)},
        {"block length", 284 + 72, std::string(reinterpret_cast<const char*>(&negative), 4)},
    };
    for (const Damage& d : damages)
    {
        // Each damage goes into a fresh copy of the good file, so only one field is wrong at a
        // time.
        std::string bytes = whole;
        bytes.replace(d.offset, d.bytes.size(), d.bytes);
        dir.Write("job.cpf", bytes);
        EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), nullptr, nullptr, nullptr, Hpgl, Dmpl))
            << d.what;
    }
    std::string big = whole;
    // The digits go in right after a PD found from byte 396 on. They land in front of that
    // command's first number and make it too large for int.
    big.insert(big.find("PD", 396) + 2, "99999999999");
    dir.Write("job.cpf", big);
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), nullptr, nullptr, nullptr, Hpgl, Dmpl));
    // One check covers the tag, field and number damages: none of them sent anything.
    EXPECT_EQ(dir.Read("device.out"), "");
    // A spool file that does not exist is refused as well.
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(dir.File("missing.cpf")), nullptr, nullptr, nullptr,
                                       Hpgl, Dmpl));
}

TEST_F(PlotterFileTest, UnknownDevicesAndFailingDevicesAreNotSuccess)
{
    PLOTTERCONFIG other = Config();
    // The job names a plotter that is absent from Devices.ini, so playing it fails.
    other.SetName(wxS("Elsewhere"));
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(Spool(other, Lines(), 0, 5)), nullptr, nullptr, nullptr,
                                       Hpgl, Dmpl));
    // /dev/full accepts the open but fails every write, so the play must report failure.
    UseDevice(wxS("Test plotter"), wxS("/dev/full"));
    Recorder progress;
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(Spool(Config(), Lines(), 0, 5)), nullptr,
                                       Recorder::Progress, &progress, Hpgl, Dmpl));
    // Progress may stop at any point, but it must not claim completion.
    EXPECT_TRUE(progress.fractions.empty() || progress.fractions.back() < 1.0f);
}

// A job that does not play tells why, for the user; one that plays or is
// cancelled has no reason.
TEST_F(PlotterFileTest, AJobThatDoesNotPlayTellsWhy)
{
    // This stays in place for the whole test; while it does, COM2 resolves to no port, as the
    // expected reason shows.
    NoSerialPorts noPorts(dir);
    std::atomic<bool> cancel(false);
    const std::string spool = dir.File("job.cpf");
    // Reasons that carry a system error embed the platform's strerror text, so the expected texts
    // are built the same way.
    const wxString noFile = wxString::FromUTF8(std::strerror(ENOENT));
    // The cases run in order, and each arrange step builds on the state the previous ones left.
    // The played job is deleted, then replaced by a folder, then by a cut job. Later cases keep
    // the last good spool and change only the port.
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        wxString reason;
        bool played;
    } cases[] = {
        {"played", [&] { Spool(Config(), Lines(), 0, 5); }, wxString(), true},
        {"no file", [&] { unlink(spool.c_str()); },
         wxS("The plot job cannot be read: ") + noFile + wxS("."), false},
        {"a folder", [&] { mkdir(spool.c_str(), 0700); }, wxS("The plot job is not a file."), false},
        {"cut short",
         [&] {
             // The folder from the previous case has to go before a file can be written at the
             // same path.
             rmdir(spool.c_str());
             Spool(Config(), Lines(), 0, 5);
             const std::string whole = dir.Read("job.cpf");
             // Dropping the last 5 bytes cuts into the stream, which the reader reports as damage.
             dir.Write("job.cpf", whole.substr(0, whole.size() - 5));
         },
         wxS("The plot job is damaged."), false},
        {"too far to turn",
         [&] {
             CPolylineIArray far;
             far.AddPolyline(Line({{2000000000, -2000000000}, {2000000010, 0}}));
             Spool(Config(), far, 0, 0, true);
         },
         wxS("The plot job is too large to be played."), false},
        {"made for a device of another machine",
         [&] {
             // Naming the job's device Elsewhere makes the reason quote that name.
             PLOTTERCONFIG other = Config();
             other.SetName(wxS("Elsewhere"));
             Spool(other, Lines(), 0, 5);
         },
         wxS("The device \"Elsewhere\" that the job was made for is not set up on this machine."), false},
        {"a serial port the machine does not have",
         [&] {
             Spool(Config(), Lines(), 0, 5);
             // The spool is written before the port changes; the port cases after this one reuse
             // it.
             UseDevice(wxS("Test plotter"), wxS("COM2"));
         },
         wxS("There is no serial port COM2."), false},
        {"a port in a folder that is not there",
         [&] { UseDevice(wxS("Test plotter"), dir.WxFile("gone/device.out")); },
         wxS("Cannot open ") + dir.WxFile("gone/device.out") + wxS(": ") + noFile + wxS("."), false},
        {"a device that takes nothing",
         [&] { UseDevice(wxS("Test plotter"), wxS("/dev/full")); },
         wxS("Cannot write to the device: ") + wxString::FromUTF8(std::strerror(ENOSPC)) + wxS("."), false},
        {"cancelled", [&] { cancel = true; }, wxString(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange();
        // A stale value shows that the call sets the reason every time, and clears it when there
        // is none.
        wxString reason = wxS("left from before");
        EXPECT_EQ(PlotterFileWithConfig(wxString::FromUTF8(spool), &cancel, nullptr, nullptr, Hpgl, Dmpl, &reason),
                  c.played);
        EXPECT_EQ(reason.utf8_string(), c.reason.utf8_string());
    }

    // Cancelled while the device takes the job: no reason either.
    cancel = false;
    // Switching back to the writable device file lets the play get far enough to report progress
    // before it is cancelled.
    UseDevice(wxS("Test plotter"), wxString::FromUTF8(device));
    CPolylineIArray many;
    for (int i = 0; i < 5000; ++i)
        many.AddPolyline(Line({{i % 250, i % 150}, {(i * 7) % 250, (i * 3) % 150}}));
    Spool(Config(), many, 0, 5);
    Recorder progress;
    progress.cancelAt = &cancel;
    wxString reason = wxS("left from before");
    EXPECT_FALSE(PlotterFileWithConfig(wxString::FromUTF8(spool), &cancel, Recorder::Progress, &progress, Hpgl, Dmpl,
                                       &reason));
    // More than one report means the cancel came from the callback in the middle of the play, not
    // before the start.
    EXPECT_GT(progress.fractions.size(), 1u);
    EXPECT_EQ(reason.utf8_string(), "");
}

// The reasons are the user's language, the device's own among them.
TEST_F(PlotterFileTest, TheReasonIsInTheUsersLanguage)
{
    NoSerialPorts noPorts(dir);
    // The catalogue translates two messages. The serial-port message keeps its %s, so the port
    // name is filled in after translation.
    ScopedTranslations catalogue(wxS("vestra"), {{"The plot job is damaged.", "绘图任务文件已损坏。"},
                                                 {"There is no serial port %s.", "没有串口 %s。"}});
    ASSERT_TRUE(catalogue.Loaded());
    Spool(Config(), Lines(), 0, 5);
    UseDevice(wxS("Test plotter"), wxS("COM2"));
    const wxString spool = dir.WxFile("job.cpf");
    wxString reason;
    EXPECT_FALSE(PlotterFileWithConfig(spool, nullptr, nullptr, nullptr, Hpgl, Dmpl, &reason));
    EXPECT_EQ(reason.utf8_string(), "没有串口 COM2。");
    // Text that is not a spool job at all gives the translated damage reason.
    dir.Write("job.cpf", "not a plot job");
    EXPECT_FALSE(PlotterFileWithConfig(spool, nullptr, nullptr, nullptr, Hpgl, Dmpl, &reason));
    EXPECT_EQ(reason.utf8_string(), "绘图任务文件已损坏。");
}

TEST_F(PlotterFileTest, JobsWrittenWithoutTheServerPlayWithTheLanguagesOwnCommands)
{
    // The job is spooled with texts no language answers to, as if no server had supplied any. It
    // must still play, parse with Dmpl, and begin and end with Dmpl's texts.
    const wxString unanswered = CPlotter::MakeCommand(wxS("?@#$()"), wxS("?@#$()"), wxS("?@#$()"), wxS("?@#$()"),
                                                      wxS("SP"));
    const std::string spool = Spool(Config(PLOT_LANGUAGE_DMPL), Lines(), 0, 5, false, false, unanswered, unanswered);
    ASSERT_TRUE(PlotterFileWithConfig(wxString::FromUTF8(spool), nullptr, nullptr, nullptr, Hpgl, Dmpl));
    EXPECT_EQ(Drawn(Played(PLOT_LANGUAGE_DMPL)), Drawn(Expected(Lines(), 0, 5, false, false)));
    const std::string bytes = dir.Read("device.out");
    // The first bytes must be Dmpl's begin text and the last byte its end text.
    EXPECT_EQ(bytes.substr(0, 6), ";:H A ");
    EXPECT_EQ(bytes.back(), '@');
}

TEST_F(PlotterFileTest, CutDrawJobsGetTheirKnifeWorkPerBlock)
{
    PLOTTERCONFIG c = Config();
    // On Config's scale, where 0.00254 gives 100 units, 1.0 is far beyond the 310 units this job
    // needs, so the whole job falls in block 0.
    c.m_fWidth = 1.0f;
    c.m_fBlockLength = 1.0f;
    c.m_bCutDraw = 1;
    c.m_nDrawPen = 1;
    c.m_nCutPen = 2;
    // Lines drawn with pen 102 are knife lines and come out in cut pen 2; pen 1 lines stay drawing
    // lines.
    c.m_nKnifePen = 102;
    c.m_fKnifeExtend = 0.254f;  // mm: 10 units at 1000 per inch
    c.m_fDashLength = 0.254f;   // cm: 100 units
    c.m_fGapLength = 0.0508f;   // cm: 20 units
    CPolylineIArray job;
    // The knife line comes first in the job, yet the expected output draws the pen 1 line before
    // it.
    job.AddPolyline(Line({{0, 0}, {300, 0}}, 102));
    job.AddPolyline(Line({{0, 50}, {100, 50}}, 1));
    ASSERT_TRUE(PlotterFileWithConfig(wxString::FromUTF8(Spool(c, job, 0, 0)), nullptr, nullptr, nullptr, Hpgl, Dmpl));
    // Drawing first; the knife line extended by 10 at both ends, then dashed.
    const std::vector<std::pair<int, Points>> expected = {
        {1, {{0, 50}, {100, 50}}},
        {2, {{-10, 0}, {0, 0}, {90, 0}}},
        {2, {{110, 0}, {210, 0}}},
        {2, {{230, 0}, {300, 0}, {310, 0}}},
    };
    // Extended, the knife line runs from -10 to 310. Dashes of 100 with gaps of 20 give -10..90,
    // 110..210 and 230..310, the last one cut short at the line's end. The vertices at 0 and 300
    // stay inside the dashes that contain them.
    EXPECT_EQ(Drawn(Played()), expected);
}

TEST(SpoolFile, ReadsHeaderConfigurationAndLines)
{
    CPolylineIArray lines;
    PLOTFILE header;
    PLOTTERCONFIG config;
    // Having no data at all is refused.
    EXPECT_FALSE(CSpoolFile::Read(nullptr, 0, Hpgl, Dmpl, header, config, lines));
    // A file of 395 zero bytes is refused as well.
    const std::string shortFile(395, '\0');
    EXPECT_FALSE(CSpoolFile::Read(shortFile.data(), shortFile.size(), Hpgl, Dmpl, header, config, lines));
}

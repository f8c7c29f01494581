/*
 * Tests the writing side of CPlotter. PLOTCOMMANDS::Of turns a server's command set into the texts
 * that get written, and a job written through a plotter must parse back to the same lines and
 * pens. Further tests cover calibration factors, error reporting and path limits. The serial and
 * pipe tests point CSerialPort at a fake sys and dev tree, or use a named pipe, and read the far
 * end on a second thread; the bytes must match what the same job wrote to an ordinary file.
 * SetRoots changes shared state, so each test that sets it restores it through a SeamReset.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "output/DigitConfig.h"
#include "output/PlotStream.h"
#include "output/Plotter.h"
#include "output/PolylineIArray.h"
#include "output/SerialPort.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/SeamReset.h"
#include "tests/support/TempDir.h"

namespace {
using Points = PolylineHelpers::IntPoints;
using PolylineHelpers::PointsOf;

// The job covers cases a stream must keep apart: a one-point line, a closed square, a pen of -1000
// and an empty polyline.
CPolylineIArray Job()
{
    CPolylineIArray a;
    const struct
    {
        Points points;
        int pen;
    } lines[] = {
        {{{0, 0}, {1000, 0}, {1000, 500}}, 1},
        {{{-20, 7}, {30, -40}}, 1},
        {{{5, 5}}, 2},
        {{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}, 2},
        {{{7, 8}, {9, 10}}, -1000},
    };
    for (const auto& l : lines)
    {
        CPolylineI p;
        for (const auto& q : l.points)
            p.AddPoint(q.first, q.second);
        p.SetPenNo(l.pen);
        a.AddPolyline(p);
    }
    a.AddPolyline(CPolylineI()); // nothing to draw, left out
    return a;
}

// Pen and points of each non-empty polyline; round trips are compared in this form.
std::vector<std::pair<int, Points>> Drawn(const CPolylineIArray& a)
{
    std::vector<std::pair<int, Points>> out;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetPolyline(i)->GetCount() > 0)
            out.emplace_back(a.GetPolyline(i)->GetPenNo(), PointsOf(*a.GetPolyline(i)));
    return out;
}

// A default-initialised configuration with the test plotter's name, varying only in language.
PLOTTERCONFIG Config(int language)
{
    PLOTTERCONFIG c;
    c.Init();
    c.m_nLanguage = language;
    c.SetName(wxS("Test plotter"));
    return c;
}

// Writes the job with begin and end through a plotter opened on path.
bool WriteJob(const PLOTTERCONFIG& config, const wxString& path, const wxString& hpgl, const wxString& dmpl,
              const CPolylineIArray& job)
{
    CPlotter plotter;
    if (!plotter.Open(config, path, hpgl, dmpl, false))
        return false;
    // Stops at the first failing step, but Close runs either way. The job succeeds only if the
    // steps and Close all went well.
    const bool ok = plotter.Begin() && job.Draw(&plotter) && plotter.End();
    return plotter.Close() && ok;
}

// The server's texts when it answers, in both styles a server may use.
const wxString Hpgl = CPlotter::MakeCommand(wxS("IN;PA;"), wxS("PU0,0;SP0;"), wxS("PU"), wxS("PD"), wxS("SP"));
// The same HPGL commands given as printf-style formats that carry the coordinates, instead of bare
// command letters.
const wxString HpglFormats =
    CPlotter::MakeCommand(wxS("IN;"), wxS("PG;"), wxS("PU%d,%d;"), wxS("PD%d,%d;"), wxS("SP"));
const wxString Dmpl = CPlotter::MakeCommand(wxS(";:H A EC1 "), wxS("@"), wxS("U"), wxS("D"), wxS("SP"));
// Texts that no language answers to, plus empty ones, so every command falls back to the
// language's own.
const wxString NoServer = CPlotter::MakeCommand(wxS("?@#$()"), wxS("?@#$()"), wxS("?@#$()"), wxS(""), wxS(""));
} // namespace

TEST(PlotterCommands, EmptyOrUnansweredTextsBecomeTheLanguagesOwnCommands)
{
    const PLOTCOMMANDS own = PLOTCOMMANDS::Of(NoServer, PLOT_LANGUAGE_HPGL);
    EXPECT_EQ(own.begin, "IN;");
    EXPECT_EQ(own.end, "PU;SP0;");
    EXPECT_EQ(own.moveTo, "PU");
    EXPECT_EQ(own.lineTo, "PD");
    EXPECT_EQ(own.select, "SP");
    const PLOTCOMMANDS dmpl = PLOTCOMMANDS::Of(wxS("not a set"), PLOT_LANGUAGE_DMPL);
    EXPECT_EQ(dmpl.begin, ";:H A ");
    EXPECT_EQ(dmpl.moveTo, "U");
    // DMPL separates commands with a space, where the HPGL streams below use a semicolon.
    EXPECT_EQ(dmpl.terminator, ' ');
    // The server's own texts; a trailing terminator of a move is the plotter's to add.
    const PLOTCOMMANDS server =
        PLOTCOMMANDS::Of(CPlotter::MakeCommand(wxS("IN;"), wxS("PG;"), wxS("PU;"), wxS("PD"), wxS("SP")), 0);
    // A usable server text is kept as given, the end text among them.
    EXPECT_EQ(server.end, "PG;");
    EXPECT_EQ(server.moveTo, "PU");
    // Texts holding the separator characters survive the set.
    const wxString odd = wxS("\x1b.(;12:3");
    EXPECT_EQ(PLOTCOMMANDS::Of(CPlotter::MakeCommand(odd, odd, wxS("PU"), wxS("PD"), wxS("SP")), 0).begin,
              std::string(odd.utf8_str()));
}

TEST(Plotter, StreamsReadBackToTheSameLinesAndPens)
{
    TempDir dir;
    // Each case names the language, the set the server gave, and how the written stream must
    // begin. With no server set, DMPL selects pens with its own P instead of the server's SP.
    const struct
    {
        int language;
        wxString set;
        const char* expectedStart;
    } cases[] = {
        {PLOT_LANGUAGE_HPGL, Hpgl, "IN;PA;SP1;PU0,0;PD1000,0;PD1000,500;PU-20,7;PD30,-40;SP2;PU5,5;"},
        {PLOT_LANGUAGE_HPGL, HpglFormats, "IN;SP1;PU0,0;PD1000,0;PD1000,500;PU-20,7;"},
        {PLOT_LANGUAGE_HPGL, NoServer, "IN;SP1;PU0,0;PD1000,0;"},
        {PLOT_LANGUAGE_DMPL, Dmpl, ";:H A EC1 SP1 U0,0 D1000,0 D1000,500 U-20,7 "},
        {PLOT_LANGUAGE_DMPL, NoServer, ";:H A P1 U0,0 D1000,0 "},
    };
    const CPolylineIArray job = Job();
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string name = "job" + std::to_string(n++) + ".plt";
        const PLOTTERCONFIG config = Config(c.language);
        // The other language gets a garbage set, so the test fails if the plotter takes texts from
        // the wrong set.
        const wxString hpgl = c.language == PLOT_LANGUAGE_HPGL ? c.set : wxString(wxS("garbage"));
        const wxString dmpl = c.language == PLOT_LANGUAGE_DMPL ? c.set : wxString(wxS("garbage"));
        ASSERT_TRUE(WriteJob(config, dir.WxFile(name), hpgl, dmpl, job)) << name;
        const std::string bytes = dir.Read(name);
        EXPECT_EQ(bytes.compare(0, strlen(c.expectedStart), c.expectedStart), 0) << name << ": " << bytes;

        CPolylineIArray back;
        // Parsing uses the set that wrote the stream and must give back every non-empty line with
        // its pen, the one-point line and pen -1000 included.
        ASSERT_TRUE(CPlotStream::Parse(bytes.data(), bytes.size(), PLOTCOMMANDS::Of(c.set, c.language), back))
            << name << ": " << bytes;
        EXPECT_EQ(Drawn(back), Drawn(job)) << name;
        // Cut short anywhere, the stream is not whole.
        for (size_t cut = 0; cut < bytes.size(); cut += 7)
            EXPECT_FALSE(CPlotStream::Parse(bytes.data(), cut, PLOTCOMMANDS::Of(c.set, c.language), back))
                << name << " cut at " << cut;
    }
}

TEST(Plotter, TheFactorsCalibrateOnlyWhenAsked)
{
    TempDir dir;
    PLOTTERCONFIG config = Config(PLOT_LANGUAGE_HPGL);
    config.m_fFactorX = 1.5f;
    config.m_fFactorY = 0.5f;
    for (bool scale : {false, true})
    {
        CPlotter plotter;
        // The last argument turns calibration on; factors 1.5 and 0.5 are set in both passes.
        ASSERT_TRUE(plotter.Open(config, dir.WxFile("f.plt"), NoServer, NoServer, scale));
        plotter.MoveToDPI(100, -101);
        plotter.SendData(wxS("SP3;"));
        const char raw[] = {'\0', 'x'};
        plotter.SendData(raw, 2);
        ASSERT_TRUE(plotter.Close());
        // Scaled, 100 times 1.5 gives 150 and -101 times 0.5 gives -50.5, which is written as -51.
        // Raw text and raw bytes, the NUL included, pass through unchanged, which is why the
        // expected strings have explicit lengths 17 and 16.
        EXPECT_EQ(dir.Read("f.plt"), scale ? std::string("PU150,-51;SP3;\0x", 16) : std::string("PU100,-101;SP3;\0x", 17));
    }
}

TEST(Plotter, FailedOpenWriteOrCloseIsReported)
{
    const PLOTTERCONFIG config = Config(PLOT_LANGUAGE_HPGL);
    CPlotter plotter;
    // A folder that does not exist makes Open fail; after that, Begin and Close fail too instead
    // of acting on no device.
    EXPECT_FALSE(plotter.Open(config, wxS("/nonexistent-folder/x.plt"), Hpgl, Dmpl, false));
    EXPECT_FALSE(plotter.Begin());
    EXPECT_FALSE(plotter.Close());

    // A device that takes nothing: the failure comes at the latest with Close.
    ASSERT_TRUE(plotter.Open(config, wxS("/dev/full"), Hpgl, Dmpl, false));
    // Begin's result is not checked, since the write error may surface at any later step; GetError
    // must then hold text.
    plotter.Begin();
    plotter.MoveToDPI(1, 2);
    EXPECT_FALSE(plotter.End());
    EXPECT_FALSE(plotter.Close());
    EXPECT_FALSE(plotter.GetError().empty());
}

TEST(Plotter, APathThatDoesNotFitAPortRecordIsRefusedAndNoOtherFileIsWritten)
{
    TempDir dir;
    const PLOTTERCONFIG config = Config(PLOT_LANGUAGE_HPGL);
    // Names that make the path end at exactly 255 bytes of UTF-8 and beyond.
    const size_t room = 255 - dir.Path().size() - 1;
    // room is what the name may take so that the path, with the slash between folder and name,
    // ends at exactly 255 bytes.
    ASSERT_GT(room, 20u);
    const std::string fits(room, 'a');
    // room - 1 single bytes plus a three-byte character put the path at 257 bytes, so a cut at 255
    // bytes would split the character.
    const std::string cjk = std::string(room - 1, 'b') + "衬"; // three bytes across the 255th
    const struct
    {
        const char* what;
        wxString path;
        bool opens;
        std::string cut; // the file the path cut at 255 bytes would name
    } cases[] = {
        {"255 bytes", dir.WxFile(fits), true, ""},
        {"256 bytes", dir.WxFile(fits + "x"), false, fits},
        {"a character across the end", dir.WxFile(cjk), false, std::string(room - 1, 'b')},
        {"a NUL inside", dir.WxFile("c.plt") + wxString(wxUniChar(0)) + wxS("d"), false, "c.plt"},
        {"empty", wxString(), false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPlotter plotter;
        // Open, Begin and Close must agree: for a refused path, every step fails.
        EXPECT_EQ(plotter.Open(config, c.path, Hpgl, Dmpl, false), c.opens);
        EXPECT_EQ(plotter.Begin(), c.opens);
        EXPECT_EQ(plotter.Close(), c.opens);
        if (c.opens)
        {
            // Only Hpgl's begin text is written, because the plotter is closed without End.
            EXPECT_EQ(dir.Read(fits), "IN;PA;");
            std::filesystem::remove(dir.File(fits));
        }
        else
        {
            EXPECT_FALSE(plotter.GetError().empty());
        }
        if (!c.cut.empty())
        {
            // A refused path must not leave a file under the name the cut path would give.
            EXPECT_FALSE(std::filesystem::exists(dir.File(c.cut)));
        }
    }
}

namespace {
// A pseudo-terminal: the plotter writes to its device side, the test reads
// the other side.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the master from becoming the process's controlling terminal. The slave's
        // name is kept only if grant and unlock succeed, and Ok reports exactly that.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = ptsname(m_master);
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            close(m_master);
    }
    bool Ok() const { return !m_device.empty(); }
    const std::string& Device() const { return m_device; }
    int Master() const { return m_master; }

    // Reads n bytes in the background.
    void Collect(size_t n)
    {
        // The reader stops after n bytes or at the first failed read. Once Collect has run,
        // Collected must be called before the object dies, because destroying a joinable
        // std::thread terminates the program.
        m_reader = std::thread([this, n] {
            char buf[4096];
            while (m_got.size() < n)
            {
                const ssize_t k = read(m_master, buf, sizeof buf);
                if (k <= 0)
                    break;
                m_got.append(buf, size_t(k));
            }
        });
    }
    std::string Collected()
    {
        // Joining first makes the returned bytes complete and ends the thread's use of the member.
        if (m_reader.joinable())
            m_reader.join();
        return m_got;
    }

private:
    int m_master = -1;
    std::string m_device;
    std::thread m_reader;
    std::string m_got;
};
} // namespace

TEST(Plotter, APseudoTerminalAsSerialPortGetsTheStreamByteForByte)
{
    TempDir dir;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Ok());
    // COM1 is the first serial port: a USB adapter here, since the only
    // built-in port has no UART behind it.
    const std::string sys = dir.File("sys");
    const std::string dev = dir.File("dev");
    // A fake sys tree: ttyS0 has type 0 and so counts as no port, tty0 is not a serial name, and
    // ttyUSB0 leads through the fake dev tree to the pseudo-terminal.
    for (const char* d : {"sys", "sys/ttyS0", "sys/ttyUSB0", "sys/tty0", "dev"})
        mkdir(dir.File(d).c_str(), 0700);
    dir.Write("sys/ttyS0/type", "0\n");
    ASSERT_EQ(symlink(pty.Device().c_str(), (dev + "/ttyUSB0").c_str()), 0);
    CSerialPort::SetRoots(sys, dev);
    // The reset runs on scope exit, so later tests see the real roots again.
    const SeamReset roots([] { CSerialPort::SetRoots("", ""); });

    // Larger than a terminal's buffer, so the plotter has to wait for the line.
    CPolylineIArray job;
    CPolylineI p;
    for (int i = 0; i < 3000; ++i)
        p.AddPoint(i * 13, (i * 7919) % 10007);
    job.AddPolyline(p);
    const PLOTTERCONFIG config = Config(PLOT_LANGUAGE_HPGL);
    // The same job written to an ordinary file gives the bytes the port must receive.
    ASSERT_TRUE(WriteJob(config, dir.WxFile("file.plt"), Hpgl, Dmpl, job));
    const std::string expected = dir.Read("file.plt");
    ASSERT_GT(expected.size(), 20000u);

    // The reader starts before the write, so the terminal is drained while the plotter waits for
    // room.
    pty.Collect(expected.size());
    EXPECT_TRUE(WriteJob(config, wxS("COM1"), Hpgl, Dmpl, job));
    EXPECT_EQ(pty.Collected(), expected);
}

TEST(SerialPort, ComNamesMapToBuiltInThenUsbThenModemPortsInOrder)
{
    TempDir dir;
    for (const char* d : {"sys", "sys/ttyS0", "sys/ttyS1", "sys/ttyS10", "sys/ttyS2", "sys/ttyUSB1", "sys/ttyUSB0",
                          "sys/ttyACM0", "sys/tty5", "sys/ttyUSBx"})
        mkdir(dir.File(d).c_str(), 0700);
    // Type 0 marks ttyS1 as having no port, while ttyS0, ttyS2 and ttyS10 count.
    dir.Write("sys/ttyS0/type", "4\n");
    dir.Write("sys/ttyS1/type", "0\n");
    dir.Write("sys/ttyS2/type", "4\n");
    dir.Write("sys/ttyS10/type", "4\n");
    CSerialPort::SetRoots(dir.File("sys"), "/dev");
    const SeamReset roots([] { CSerialPort::SetRoots("", ""); });
    // Built-in ports come first in numeric order, so ttyS10 follows ttyS2; then come the USB and
    // ACM ports. tty5 and ttyUSBx are not listed.
    EXPECT_EQ(CSerialPort::ListPorts(), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10",
                                                                  "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}));
    // COM numbers count from 1 in that list: COM4 is the fourth entry, and 7 and 0 name no port.
    EXPECT_EQ(CSerialPort::ResolveCom(4), "/dev/ttyUSB0");
    EXPECT_EQ(CSerialPort::ResolveCom(7), "");
    EXPECT_EQ(CSerialPort::ResolveCom(0), "");

    int n = 0;
    // Lower case is accepted. The number must be 1 to 15, with no leading zero and no trailing
    // text.
    EXPECT_TRUE(CSerialPort::IsComName(wxS("com15"), &n));
    EXPECT_EQ(n, 15);
    for (const char* bad : {"COM0", "COM16", "COM", "COM01", "COM1x", "LPT1", "/dev/ttyS0"})
        EXPECT_FALSE(CSerialPort::IsComName(wxString::FromAscii(bad))) << bad;
}

TEST(Plotter, ANamedPipeIsADeviceThatIsWaitedFor)
{
    TempDir dir;
    const std::string fifo = dir.File("plotter.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const PLOTTERCONFIG config = Config(PLOT_LANGUAGE_HPGL);
    const CPolylineIArray job = Job();
    ASSERT_TRUE(WriteJob(config, dir.WxFile("file.plt"), Hpgl, Dmpl, job));
    const std::string expected = dir.Read("file.plt");

    // The reader comes a little later, and reads slowly.
    std::string got;
    std::thread reader([&] {
        // The reader opens 200 ms late and reads 16 bytes at a time with a pause in between, so
        // the plotter has to wait for a reader before it can write.
        usleep(200000);
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buf[16];
        ssize_t n;
        while (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0)
        {
            got.append(buf, size_t(n));
            usleep(1000);
        }
        if (fd >= 0)
            close(fd);
    });
    EXPECT_TRUE(WriteJob(config, wxString::FromUTF8(fifo), Hpgl, Dmpl, job));
    reader.join();
    EXPECT_EQ(got, expected);

    // Nobody reading and the job cancelled: the plotter gives up at once.
    DEVICEPORT port;
    // This time the port is given as a device record, and cancel is already set before the call.
    port.Init();
    port.SetPort(wxString::FromUTF8(fifo));
    std::atomic<bool> cancel(true);
    CPlotter plotter;
    // With no reader, Open would wait; the set flag makes it give up and fail.
    EXPECT_FALSE(plotter.Open(config, port, Hpgl, Dmpl, false, &cancel));
}

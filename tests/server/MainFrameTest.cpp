// The server window: the service, the print queue and its thread, the
// progress shown, closing and minimising.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/MessageBox.h"
#include "tests/server/DisplayKit.h"
#include "tests/server/ServerWindowFixture.h"
#include "tests/support/NoSerialPorts.h"

namespace {
// Every message box text below is compared exactly, character for character.
const char CutPrompt[] = "If the cut machine is prepared, click the 'OK' button to cut work!";
const char LaserPrompt[] = "If the laser cut machine is prepared, click the 'OK' button to cut work!";
const char DownloadQuestion[] =
    "Failed download data !\nPlease check the USB connection and the machine state!\nWill you retry download ?";
const char RunQuestion[] =
    "Failed process the data !\nPlease check the USB connection and the machine state!\nWill you retry work ?";
// A job that cannot be played is reported as this line followed by its reason.
const std::string JobFailure = "Failed to print the job !\n";

// What one message box was called with.
struct Prompt
{
    std::string text;
    wxString caption;
    long style;
    wxWindow* parent;
};

// Answers every message box in the place of the user, as `reply` says (by
// default OK, or Yes to a question), and keeps what was shown.
class Prompts
{
public:
    using Reply = std::function<int(const Prompt&)>;

    // Takes the handler's place for the object's lifetime and keeps the previous handler, which
    // the destructor puts back, so Prompts objects must end in the reverse order of their making.
    explicit Prompts(Reply reply = Reply()) : m_reply(std::move(reply))
    {
        m_previous = SetMessageBoxHandler([this](const wxString& text, const wxString& caption, long style,
                                                 wxWindow* parent) {
            const Prompt prompt{text.utf8_string(), caption, style, parent};
            shown.push_back(prompt);
            if (m_reply)
                return m_reply(prompt);
            // With no reply given: Yes to a question, OK to anything else.
            return (style & wxYES_NO) ? int(wxYES) : int(wxOK);
        });
    }
    ~Prompts() { SetMessageBoxHandler(m_previous); }
    // The handler captures this, so a copy would leave it answering into the original object.
    Prompts(const Prompts&) = delete;
    Prompts& operator=(const Prompts&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Prompt& p : shown)
            texts.push_back(p.text);
        return texts;
    }

    std::vector<Prompt> shown;

private:
    Reply m_reply;
    MessageBoxHandler m_previous;
};

// The sorted names in a folder; empty when the folder does not exist, since the error code
// swallows the failure.
std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a text field of the window.
wxString TextOf(wxWindow* window, int id)
{
    auto* field = dynamic_cast<wxTextCtrl*>(window->FindWindow(id));
    return field ? field->GetValue() : wxString("<none>");
}
} // namespace

TEST_F(ServerWindowTest, StartsServingAndDropsTheJobsOfAnEarlierRunUnplayed)
{
    // Enqueued before the window opens, as if left by an earlier run.
    Enqueue("x.ccf", SpoolFile(50));
    Enqueue("y.cpf", SpoolFile(50));
    Enqueue("z.txt", "not a job");
    Prompts prompts;
    OpenWindow();

    // On opening, the jobs of the earlier run are dropped unplayed, and the file that is not a job
    // stays.
    EXPECT_EQ(Queue(), std::vector<std::string>{"z.txt"});
    PumpFor(300);
    EXPECT_FALSE(window->IsPrinting());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(Exists(dir.File("device.out")));

    // Both channels answer on their ports.
    TcpClient asking, sending;
    ASSERT_TRUE(asking.Connect(window->GetCommandPort()));
    ASSERT_TRUE(sending.Connect(window->GetFilePort()));
    // A reply is a 4-byte little-endian length, here 4, then that many bytes of text.
    EXPECT_EQ(ExchangeRequest(asking, "R2V0SFBHTEJlZ2lu"), std::string("\x04\0\0\0SU47", 8));
    ASSERT_TRUE(PumpUntil([&] { return TextOf(window, CMainFrame::ID_CLIENT_COUNT) == "1"; }));

    // The buttons follow the service, and so does the client count.
    const auto enabled = [&](int id) {
        // Enablement is set by the update-UI handlers, so they are run before every reading.
        window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return window->FindWindow(id)->IsEnabled();
    };
    EXPECT_FALSE(enabled(CMainFrame::ID_START));
    EXPECT_TRUE(enabled(CMainFrame::ID_STOP));
    EXPECT_FALSE(enabled(CMainFrame::ID_CANCEL_PRINT));
    wxCommandEvent click;
    // The handlers are called directly with an empty event; no click is simulated.
    window->OnStop(click);
    EXPECT_FALSE(window->IsServing());
    EXPECT_EQ(TextOf(window, CMainFrame::ID_CLIENT_COUNT), "0");
    EXPECT_TRUE(enabled(CMainFrame::ID_START));
    EXPECT_FALSE(enabled(CMainFrame::ID_STOP));
    EXPECT_TRUE(PumpUntil([&] { return asking.IsClosedByPeer() && sending.IsClosedByPeer(); }));
    // A stopped window reports port 0 on both channels.
    EXPECT_EQ(window->GetCommandPort(), 0);
    EXPECT_EQ(window->GetFilePort(), 0);
    window->OnStart(click);
    EXPECT_TRUE(window->IsServing());
    ASSERT_TRUE(asking.Connect(window->GetCommandPort()));
    // A new connection, since the old one was closed on stopping.
    EXPECT_EQ(ExchangeRequest(asking, "R2V0SFBHTEVuZA=="), std::string("\x0c\0\0\0UFU7U1AwOw==", 16));
}

// The window serves the clients' own ports unless told of others: the
// tests tell it, so that runs side by side do not meet.
TEST(ServerWindow, ServesTheClientsPortsUnlessOthersAreNamed)
{
    const struct
    {
        const char* given; // null: not set
        int command, file;
    } cases[] = {
        {nullptr, 3516, 3517}, {"0,0", 0, 0},     {"4000,4001", 4000, 4001},
        {"", 3516, 3517},      {"4000", 3516, 3517}, {"70000,1", 3516, 3517}, {"-1,5", 3516, 3517},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given ? c.given : "not set");
        // A null value leaves the variable unset; the value holds the command port, then the file
        // port, joined by a comma.
        ScopedEnv env(CMainFrame::PortsVariable, c.given);
        int command = -1, file = -1;
        CMainFrame::ServingPorts(command, file);
        EXPECT_EQ(command, c.command);
        // "0,0" is taken as given; an empty value, a single number, a port above 65535 or a
        // negative one falls back to 3516 and 3517.
        EXPECT_EQ(file, c.file);
    }
}

TEST_F(ServerWindowTest, PlaysASpoolFileSentThroughTheFileChannel)
{
    OpenWindow();
    const std::string spool = SpoolFile(2000);
    // What the device should receive when the spool file is played.
    const std::string expected = Played(spool);
    ASSERT_FALSE(expected.empty());

    TcpClient client;
    ASSERT_TRUE(client.Connect(window->GetFilePort()));
    ASSERT_TRUE(client.Send(FileBytes("0f8fad5b-d9cb-469f-a165-70867728950e.cpf", spool)));
    // Closed right after sending: the transfer is whole and stays queued.
    client.Close();
    // The wait lasts until the device has all it should, and WaitIdle until the run is over,
    // before the content is compared.
    ASSERT_TRUE(PumpUntil([&] { return dir.Read("device.out").size() >= expected.size(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(dir.Read("device.out"), expected);
    // Played once, and the queue is gone with it.
    EXPECT_FALSE(Exists(QueueFolder()));
}

TEST_F(ServerWindowTest, PlaysEachKindOfJobByItsExtension)
{
    OpenWindow();
    const std::string cut = SpoolFile(300, 1);
    const std::string plot = SpoolFile(400, 2);
    const std::string cutPlayed = Played(cut);
    const std::string plotPlayed = Played(plot);
    // The third argument is the file's age: the larger it is, the sooner the job is played, so the
    // order here is c, A, b, x.
    Enqueue("c.ccf", cut, 50);
    // The extension counts whatever its case: A.CMF goes to the Laser6535 like a.cmf.
    Enqueue("A.CMF", LaserJob(), 40);
    Enqueue("b.caf", LaserJob(), 30);
    Enqueue("x.cof", plot, 20);
    Enqueue("x.txt", "notes", 10);

    // The cut waits for the user: nothing reaches the cutter meanwhile.
    std::string atCutPrompt = "<not asked>";
    Prompts prompts([&](const Prompt& p) {
        if (p.text == CutPrompt)
        {
            // Waits at the cut prompt so that anything sent to the cutter before the OK would show
            // in device.out.
            wxMilliSleep(300);
            atCutPrompt = dir.Read("device.out");
        }
        return int(wxOK);
    });
    Announce();
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{CutPrompt, LaserPrompt, LaserPrompt}));
    for (const Prompt& p : prompts.shown)
    {
        EXPECT_EQ(p.caption, "Information");
        EXPECT_EQ(p.style, wxOK | wxICON_INFORMATION);
        EXPECT_EQ(p.parent, window.get());
    }
    EXPECT_EQ(atCutPrompt, "");
    // The cut and the plot job both go to the plotter's device, in queue order; the laser jobs go
    // to their own folders.
    EXPECT_EQ(dir.Read("device.out"), cutPlayed + plotPlayed);
    EXPECT_EQ(Files(dir.File("l6535")), (std::vector<std::string>{"job-000001.l65", "runs.log"}));
    EXPECT_EQ(dir.Read("l6535/runs.log"), "run job-000001.l65\n");
    EXPECT_EQ(Files(dir.File("auri")), (std::vector<std::string>{"job-000001.aur", "runs.log"}));
    EXPECT_EQ(dir.Read("auri/runs.log"), "run job-000001.aur\n");
    // What is not a job stays, and with it the queue folder.
    EXPECT_EQ(Queue(), std::vector<std::string>{"x.txt"});
}

TEST_F(ServerWindowTest, ALaserJobAsksAgainOrEndsWhenItsMachineFails)
{
    OpenWindow();
    const std::string job = LaserJob();
    const struct
    {
        const char* name;
        const char* file;
        const char* folder;
        std::string bytes;
        std::function<void()> arrange;
        // The answer to the questions, in turn; "reopen fails" makes the
        // link that is opened again after the answer fail once.
        std::vector<std::string> answers;
        std::vector<std::string> expected;
        std::vector<std::string> jobFiles;
        std::string runs;
    } cases[] = {
        {"download fails, retried on a link that fails to open, then again",
         "a.cmf",
         "l6535",
         job,
         [] { CLaser6535::FailNext(LASER_DOWNLOAD, 1); },
         {"yes, reopen fails", "yes"},
         {LaserPrompt, DownloadQuestion, DownloadQuestion},
         {"job-000001.l65", "runs.log"},
         "run job-000001.l65\n"},
        {"download fails, given up",
         "a.cmf",
         "l6535",
         job,
         [] { CLaser6535::FailNext(LASER_DOWNLOAD, 1); },
         {"no"},
         {LaserPrompt, DownloadQuestion},
         {},
         ""},
        {"run fails, retried on the reopened link",
         "a.cmf",
         "l6535",
         job,
         [] { CLaser6535::FailNext(LASER_RUN, 1); },
         {"yes"},
         {LaserPrompt, RunQuestion},
         {"job-000001.l65", "runs.log"},
         "run job-000001.l65\n"},
        {"run fails, given up",
         "a.cmf",
         "l6535",
         job,
         [] { CLaser6535::FailNext(LASER_RUN, 1); },
         {"no"},
         {LaserPrompt, RunQuestion},
         {"job-000001.l65"},
         ""},
        {"the Laser6535 cannot be opened",
         "a.cmf",
         "l6535",
         job,
         [] { CLaser6535::FailNext(LASER_OPEN, 1); },
         {},
         {LaserPrompt, "Failed open laser6535 device !"},
         {},
         ""},
        {"the auri-laser cannot be opened",
         "a.caf",
         "auri",
         job,
         [] { CAuriLaser::FailNext(LASER_OPEN, 1); },
         {},
         {LaserPrompt, "Failed open auri-laser device !"},
         {},
         ""},
        {"a job file that is not one", "a.cmf", "l6535", job.substr(0, job.size() - 3), [] {}, {},
         {LaserPrompt, "Failed open data file !"}, {}, ""},
        // The tag, the version 1 and no line, as such a job was found.
        {"a job without a line", "a.caf", "auri", std::string("PLFA\1\0\0\0\0\0\0\0", 12), [] {}, {},
         {LaserPrompt, "Failed open data file !"}, {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts with no laser folders, so the files and logs checked are this case's.
        std::filesystem::remove_all(dir.File("l6535"), ec);
        std::filesystem::remove_all(dir.File("auri"), ec);
        size_t answered = 0;
        Prompts prompts([&](const Prompt& p) {
            // Only yes/no questions are answered from the case's answers; the rest get OK.
            if (!(p.style & wxYES_NO))
                return int(wxOK);
            EXPECT_EQ(p.style, wxYES_NO | wxICON_INFORMATION);
            EXPECT_EQ(p.parent, window.get());
            // More questions than answers get No, which ends the job, so a case cannot ask
            // forever.
            if (answered >= c.answers.size())
                return int(wxNO);
            const std::string answer = c.answers[answered++];
            if (answer == "yes, reopen fails")
                CLaser6535::FailNext(LASER_OPEN, 1);
            return answer == "no" ? int(wxNO) : int(wxYES);
        });
        Enqueue(c.file, c.bytes);
        // Failures are armed after the file is enqueued and before the run begins.
        c.arrange();
        Announce();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(prompts.Texts(), c.expected);
        EXPECT_EQ(Files(dir.File(c.folder)), c.jobFiles);
        EXPECT_EQ(dir.Read(std::string(c.folder) + "/runs.log"), c.runs);
        // Done or not, the job's turn is over.
        EXPECT_FALSE(Exists(QueuePath(c.file)));
    }
}

// A spool job that cannot be played is dropped like one that was, but the
// user is told why, once for each job; the next job follows.
TEST_F(ServerWindowTest, AJobThatCannotBePlayedIsReportedWithItsReason)
{
    const std::string job = SpoolFile(300, 1);
    const std::string played = Played(job);
    const std::string damaged = job.substr(0, job.size() - 40);
    const struct
    {
        const char* what;
        const char* port; // the plotter's; null: the test's file
        std::vector<std::pair<std::string, std::string>> queue;
        std::vector<std::string> expected;
        std::string plotted;
    } cases[] = {
        {"damaged jobs among good ones",
         nullptr,
         {{"a.cpf", "not a plot job"}, {"b.ccf", damaged}, {"c.cpf", job}},
         {JobFailure + "The plot job is damaged.", CutPrompt, JobFailure + "The plot job is damaged."},
         played},
        {"a plotter on a serial port the machine does not have",
         "COM2",
         {{"d.ccf", job}, {"e.cpf", job}},
         {CutPrompt, JobFailure + "There is no serial port COM2.", JobFailure + "There is no serial port COM2."},
         ""},
    };
    // The window sees a machine without serial ports, so a plotter on COM2 cannot be opened.
    NoSerialPorts noPorts(dir);
    OpenWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The plotter port is set per case: the test's file, or a serial port name.
        UsePlotterPort(c.port ? std::string(c.port) : dir.File("device.out"));
        // Emptied per case, so the content read is this case's output only.
        dir.Write("device.out", "");
        int age = 50;
        // Ages 40, 30 and 20: the jobs are played in the order listed.
        for (const auto& file : c.queue)
            Enqueue(file.first, file.second, age -= 10);
        Prompts prompts;
        Announce();
        ASSERT_TRUE(WaitIdle());
        // The cut prompt comes before the job is read: b.ccf is asked for, then found damaged;
        // with COM2 only d.ccf is asked, and both fail to open the port.
        EXPECT_EQ(prompts.Texts(), c.expected);
        for (const Prompt& p : prompts.shown)
        {
            EXPECT_EQ(p.caption, "Information");
            EXPECT_EQ(p.style, wxOK | wxICON_INFORMATION);
            EXPECT_EQ(p.parent, window.get());
        }
        EXPECT_EQ(dir.Read("device.out"), c.plotted);
        // Every job's turn is over, played or not.
        EXPECT_FALSE(Exists(QueueFolder()));
    }
}

// What the program writes on standard error while it lives.
class StandardError
{
public:
    explicit StandardError(const std::string& path) : m_path(path)
    {
        // Flushed first, so output buffered earlier still goes to the old standard error.
        fflush(stderr);
        m_saved = dup(2);
        // O_CLOEXEC keeps the log file from child processes; after dup2, descriptor 2 holds it
        // open alone.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StandardError()
    {
        // Flushed before the old descriptor is put back, so everything written during the lifetime
        // lands in the file.
        fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
    }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

private:
    std::string m_path;
    int m_saved;
};

// A job the file channel cannot store is lost on both machines (its sender
// has let it go): the window says which job, from which peer and why, and
// so does the log.
TEST_F(ServerWindowTest, AJobThatCannotBeStoredIsToldWithItsPeerAndWhy)
{
    OpenWindow();
    // Something that is not a folder stands where the queue should be.
    dir.Write("garmentcad/TmpPlotFiles", "in the way");
    const std::string job = "1b4e28ba-2fa1-11d2-883f-0016d3cca427.ccf";
    Prompts prompts;
    {
        StandardError log(dir.File("stderr.log"));
        TcpClient client;
        ASSERT_TRUE(client.Connect(window->GetFilePort(), "127.0.0.9"));
        ASSERT_TRUE(client.Send(FileBytes(job, SpoolFile(100))));
        ASSERT_TRUE(PumpUntil([&] { return !prompts.shown.empty(); }));
        // Gives the window time to write its log line before standard error is restored.
        PumpFor(50);
    }
    const std::string text = "The job " + job +
                             " from 127.0.0.9 could not be stored and is lost; send it again.\nThe folder " +
                             QueueFolder() + " cannot be made: Not a directory";
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{text});
    EXPECT_EQ(prompts.shown[0].caption, "Information");
    EXPECT_EQ(prompts.shown[0].style, wxOK | wxICON_WARNING);
    EXPECT_EQ(prompts.shown[0].parent, window.get());
    std::string line = text;
    // The log line is the message with its line break turned into a blank, and it appears once.
    line.replace(line.find('\n'), 1, " ");
    const std::string logged = dir.Read("stderr.log");
    EXPECT_EQ(CountOf(logged, " Pattara Server: " + line + "\n"), 1u) << logged;
    EXPECT_FALSE(window->IsPrinting());
    EXPECT_EQ(dir.Read("garmentcad/TmpPlotFiles"), "in the way");
}

TEST_F(ServerWindowTest, CancelDropsTheWaitingJobsAndTheNextArrivalStartsANewRun)
{
    const std::string next = SpoolFile(100, 5);
    const std::string expected = Played(next);
    // A FIFO read at a set pace, so a job can be caught while it plays.
    SlowDevice plotter(dir.File("plotter.fifo"));
    ASSERT_TRUE(plotter.Ok());
    UsePlotterPort(dir.File("plotter.fifo"));
    OpenWindow();

    const std::string job = SpoolFile(20000);
    for (int i = 0; i < 5; ++i)
        Enqueue("job" + std::to_string(i) + ".cpf", job, 50 - i);
    Prompts prompts;
    Announce();
    ASSERT_TRUE(PumpUntil([&] { return !plotter.Received().empty(); }));
    // The job in play still counts, so all five are reported.
    EXPECT_EQ(window->CountQueuedFiles(), 5);

    // Announced again while it plays: the thread that runs takes care of it.
    Announce();
    PumpFor(300);
    EXPECT_TRUE(window->IsPrinting());
    // Each job begun sends IN; once, so one count means the second Announce did not start another
    // run.
    EXPECT_EQ(CountOf(plotter.Received(), "IN;"), 1u);

    wxCommandEvent click;
    // Confirmed with Yes by the default reply; the question has no parent window.
    window->OnCancel(click);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Be sure to cancel print ?");
    EXPECT_EQ(prompts.shown[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(prompts.shown[0].parent, nullptr);
    // The device is sped up so the stopped job drains quickly.
    plotter.SetPace(64 * 1024);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PumpUntil([&] { return plotter.Drained(); }));

    // The job being played stopped short; the four waiting were not played.
    const std::string played = plotter.Received();
    EXPECT_EQ(CountOf(played, "IN;"), 1u);
    // The job in play stopped short, with fewer bytes than its spool file.
    EXPECT_LT(played.size(), job.size());
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(window->CountQueuedFiles(), 0);

    // The next file that arrives is played whole, by a new run.
    Enqueue("next.cpf", next);
    Announce();
    // A new run plays the next job whole after what the cancelled run sent.
    ASSERT_TRUE(PumpUntil([&] { return plotter.Received().size() >= played.size() + expected.size(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(plotter.Received(), played + expected);
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(ServerWindowTest, AJobThatArrivesAfterTheCancelIsPlayed)
{
    const std::string late = SpoolFile(100, 3);
    const std::string expected = Played(late);
    SlowDevice plotter(dir.File("plotter.fifo"));
    ASSERT_TRUE(plotter.Ok());
    UsePlotterPort(dir.File("plotter.fifo"));
    OpenWindow();

    const std::string job = SpoolFile(20000);
    Enqueue("first.cpf", job, 20);
    Enqueue("second.cpf", job, 10);
    // Slow enough that the cancel comes while the first job is in play.
    plotter.SetPace(16);
    Prompts prompts;
    Announce();
    ASSERT_TRUE(PumpUntil([&] { return !plotter.Received().empty(); }));
    wxCommandEvent click;
    window->OnCancel(click);
    // Completed after the cancel was confirmed, while the thread still
    // finishes the job it stopped: played, not dropped with the others.
    Enqueue("late.cpf", late);
    Announce();
    plotter.SetPace(64 * 1024);
    ASSERT_TRUE(PumpUntil([&] { return plotter.Received().find(expected) != std::string::npos; }));
    ASSERT_TRUE(WaitIdle());
    // Two jobs begun: the first, cut short, and the late one; the second was dropped with the
    // cancel.
    EXPECT_EQ(CountOf(plotter.Received(), "IN;"), 2u);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(ServerWindowTest, ShowsProgressAndTheQueuedFiles)
{
    OpenWindow();
    auto* percent = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("percentage", window));
    auto* gauge = dynamic_cast<wxGauge*>(window->FindWindow(CMainFrame::ID_GAUGE));
    auto* files = dynamic_cast<wxTextCtrl*>(window->FindWindow(CMainFrame::ID_FILE_COUNT));
    ASSERT_TRUE(percent && gauge && files);
    EXPECT_EQ(percent->GetLabel(), "");
    EXPECT_EQ(gauge->GetValue(), 0);
    EXPECT_EQ(gauge->GetRange(), 100);

    wxTimer ticker;
    wxTimerEvent tick(ticker);
    // The labels change only on a timer tick, so every reading comes after one.
    window->OnTimer(tick);
    EXPECT_EQ(percent->GetLabel(), "0.00%");
    EXPECT_EQ(files->GetValue(), "0");

    // Jobs waiting (what is not a job does not count).
    Enqueue("a.cpf", SpoolFile(50));
    // The extensions count whatever their case; c.txt does not count.
    Enqueue("b.CCF", SpoolFile(50));
    Enqueue("c.txt", "x");
    CMainFrame::SetProgress(0.7f, window);
    window->OnTimer(tick);
    EXPECT_EQ(percent->GetLabel(), "70.00%");
    EXPECT_EQ(gauge->GetValue(), 70);
    EXPECT_EQ(files->GetValue(), "2");
    CMainFrame::SetProgress(0.125f, window);
    window->OnTimer(tick);
    EXPECT_EQ(percent->GetLabel(), "12.50%");
    // 0.125 shows as 12.50% with two decimals, and the gauge rounds it to 13.
    EXPECT_EQ(gauge->GetValue(), 13);

    // After a run the gauge is back at 0, and so is the next tick.
    Prompts prompts;
    Announce();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(gauge->GetValue(), 0);
    window->OnTimer(tick);
    EXPECT_EQ(percent->GetLabel(), "0.00%");
    EXPECT_EQ(gauge->GetValue(), 0);
    // c.txt is still in the queue, yet the count is 0.
    EXPECT_EQ(files->GetValue(), "0");
}

TEST_F(ServerWindowTest, ClosesOnlyWhenStoppedAndIdle)
{
    SlowDevice plotter(dir.File("plotter.fifo"));
    ASSERT_TRUE(plotter.Ok());
    UsePlotterPort(dir.File("plotter.fifo"));
    // At pace 0 the job stays in play until the pace is raised.
    plotter.SetPace(0);
    OpenWindow();
    const char Serving[] = "Can not close window! Please stop server first!";
    const char Printing[] = "The offline print is running, can not exit program !";

    {
        // Serving: refused, even when the close cannot be vetoed.
        Prompts prompts;
        EXPECT_FALSE(window->Close());
        // Even a close that cannot be vetoed leaves the window open while it serves, and the
        // notice comes again.
        window->Close(true);
        PumpFor(100);
        // The window pointer becomes null once the window is destroyed; here it must still be
        // there.
        ASSERT_TRUE(window);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{Serving, Serving}));
        EXPECT_EQ(prompts.shown[0].style, wxOK | wxICON_INFORMATION);
        EXPECT_EQ(prompts.shown[0].parent, nullptr);
    }
    {
        // Stopped, but printing.
        wxCommandEvent click;
        window->OnStop(click);
        Enqueue("job.cpf", SpoolFile(20000));
        Prompts prompts;
        Announce();
        ASSERT_TRUE(PumpUntil([&] { return window->IsPrinting(); }));
        // Stopped but printing: refused with the printing notice.
        EXPECT_FALSE(window->Close());
        PumpFor(100);
        ASSERT_TRUE(window);
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{Printing});
        // The job is cancelled and drained, so the window is idle for the last close.
        window->OnCancel(click);
        plotter.SetPace(64 * 1024);
        ASSERT_TRUE(WaitIdle());
    }
    // Stopped and idle: the window goes, and the queue folder with it.
    std::filesystem::create_directories(QueueFolder());
    EXPECT_TRUE(window->Close());
    EXPECT_TRUE(PumpUntil([&] { return !window; }));
    EXPECT_FALSE(Exists(QueueFolder()));
}

TEST_F(ServerWindowTest, MinimisedItGoesToTheTrayOnlyWhenThereIsOne)
{
    // No tray: the window stays as it is.
    OpenWindow();
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->GetTrayIcon().IsIconInstalled());
    wxIconizeEvent minimised(window->GetId(), true);
    // The iconize event is handled directly, as the window manager would send it.
    window->GetEventHandler()->ProcessEvent(minimised);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->GetTrayIcon().IsIconInstalled());

    // With a tray: hidden, its icon in the tray; a restore leaves it alone.
    StandInTray tray;
    ASSERT_TRUE(tray.Active());
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
    window->GetEventHandler()->ProcessEvent(minimised);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->GetTrayIcon().IsIconInstalled());
    // After a restore the window stays shown, and the tray icon is not taken away.
    window->Show(true);
    wxIconizeEvent restored(window->GetId(), false);
    window->GetEventHandler()->ProcessEvent(restored);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(ServerWindowTest, StartsInTheTrayWhenThereIsOne)
{
    StandInTray tray;
    ASSERT_TRUE(tray.Active());
    OpenWindow();
    // Not on the screen either.
    XConnection x;
    EXPECT_TRUE(PumpUntil([&] {
        // Hidden, with its icon in the tray, and no window of this process mapped on the X
        // display.
        return !window->IsShown() && window->GetTrayIcon().IsIconInstalled() && x.MappedWindowsOf(getpid()).empty();
    }));
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->GetTrayIcon().IsIconInstalled());
    // Starting in the tray does not keep the window from serving.
    EXPECT_TRUE(window->IsServing());
}

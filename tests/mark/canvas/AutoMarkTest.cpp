// Automatic marking from the canvas's commands: a scripted Layrun that notes
// how it was started and reports what the test prepared, and the built
// Layrun laying a marker end to end.
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>
#include <wx/spinctrl.h>
#include <wx/timer.h>

#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "mark/app/MarkGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/mark/canvas/NesterFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/UnsavableSettings.h"

namespace {
// Where a target's instance goes: the target's name, the lower-left corner
// of its box.
struct Place
{
    const char* name;
    float x, y;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether the process has ended (gone, or a zombie not yet reaped).
bool Ended(int pid)
{
    if (::kill(pid, 0) != 0)
        return true;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::string::size_type close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

// The scripted Layrun: it notes its pid, folder and arguments in "started"
// and copies its work file to "work.wrk" in the log folder, then runs its
// steps: best(session, percent) reports a copy of the session made in its
// own folder, outside(session) reports the session where it is, finish()
// sets the finished flag, until(name) waits for that file in the log folder
// (30 s at most), wait() says so in "waiting" and sleeps.
const char* const FakeHead = R"PY(#!/usr/bin/python3
import fcntl, os, shutil, struct, sys, time
LOG = %s
with open(os.path.join(LOG, 'started'), 'w') as f:
    f.write('\n'.join([str(os.getpid()), os.getcwd()] + sys.argv))
shutil.copy(sys.argv[1].replace('#', ' '), os.path.join(LOG, 'work.wrk'))
STATUS = sys.argv[2].replace('#', ' ')
counter = 0
def record(**fields):
    fd = os.open(STATUS, os.O_RDWR)
    fcntl.lockf(fd, fcntl.LOCK_EX, 1752, 0)
    for offset, data in fields.values():
        os.pwrite(fd, data, offset)
    fcntl.lockf(fd, fcntl.LOCK_UN, 1752, 0)
    os.close(fd)
def outside(path, percent=10):
    global counter
    counter += 1
    record(percent=(12, struct.pack('<b', percent)),
           path=(536, path.encode().ljust(256, b'\0')),
           counter=(792, struct.pack('<i', counter)))
def best(session, percent=10):
    path = os.path.join(os.getcwd(), 'best%d.ses' % (counter + 1))
    shutil.copy(session, path)
    outside(path, percent)
def finish():
    record(finished=(4, struct.pack('<i', 1)))
def until(name):
    for _ in range(1500):
        if os.path.exists(os.path.join(LOG, name)):
            return
        time.sleep(0.02)
def wait():
    open(os.path.join(LOG, 'waiting'), 'w').close()
    time.sleep(60)
)PY";

class AutoMarkTest : public MarkWndTest
{
protected:
    void SetUp() override
    {
        MarkWndTest::SetUp();
        if (IsSkipped())
            return;
        // The private folder of the runs has a blank in its path.
        m_runtime = dir.File("run time");
        ::mkdir(m_runtime.c_str(), 0700);
        m_env = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_runtime.c_str());
        for (const char* sub : {"layrun", "log", "sessions"})
            ::mkdir(dir.File(sub).c_str(), 0700);
    }

    // A marker of the shell, 150 cm wide, both directions, with the pieces
    // as targets of count sets each, nothing placed; the canvas on it.
    CMarkWnd* OpenMarker(const std::vector<std::string>& pieces, int sets, const std::vector<std::string>& mirrored = {})
    {
        const wxString garment = dir.WxFile("garment.zid");
        {
            CGarment g;
            GarmentPieces::Build(g, {"M"}, pieces);
            for (const std::string& name : pieces)
            {
                CPiece* p = g.GetActionList()->GetDM(wxS("M"))->GetPiece(wxString::FromUTF8(name));
                p->SetMaterial(wxString::FromUTF8(Shell));
                for (const std::string& m : mirrored)
                    if (m == name)
                        p->MakeMirrorPiece(true);
            }
            g.SetFile(garment);
            EXPECT_TRUE(g.Save(true, false));
        }
        const wxString project = MakeProject("marker.tmk", [&](CMarkDataManage& p) {
            Plan(p, p.GetMarkData(), garment, {{"M", sets}});
            COneMark* mark = p.GetMarkData()->GetMark(wxString::FromUTF8(Shell));
            mark->SetWidth(1.5f);
            mark->SetDirect(1);
        });
        CMarkWnd* canvas = OpenCanvas(project);
        if (canvas)
            Mark()->SaveUndo();
        return canvas;
    }

    // Every placed instance as "name mirrored flags angle x y", sorted: the
    // layout without the ids the marker gives its instances.
    std::vector<std::string> Laid()
    {
        std::vector<std::string> laid;
        for (int r = 0; r < Mark()->GetMarkInfoCount(); ++r)
        {
            const PIECEMARKINFO& info = *Mark()->GetMarkInfo(r);
            for (size_t i = 0; i < info.methods.GetCount(); ++i)
            {
                const PIECEMARKMETHOD& m = info.methods[i];
                std::ostringstream line;
                line << info.name.utf8_str() << ' ' << info.mirrored << ' ' << m.flags << ' ' << m.angle << ' '
                     << m.x << ' ' << m.y;
                laid.push_back(line.str());
            }
        }
        std::sort(laid.begin(), laid.end());
        return laid;
    }

    int TargetIndex(const char* name, bool mirrored = false)
    {
        CPieceNumArray& targets = Mark()->GetTargetPieces();
        for (size_t k = 0; k < targets.GetCount(); ++k)
            if (targets[k].name == wxString::FromUTF8(name) && targets[k].mirrored == mirrored)
                return int(k);
        ADD_FAILURE() << "no target " << name;
        return 0;
    }

    void Lay(const std::vector<Place>& places)
    {
        CNester nester;
        for (const Place& p : places)
            EXPECT_TRUE(nester.PlacePiece(Mark(), TargetIndex(p.name), p.x, p.y, 0, 0));
        Task()->SetCurMark(Mark());
    }

    // A session of the layout as Layrun writes one, in the sessions folder;
    // the marker is emptied again. The layout it gives the marker.
    std::vector<std::string> Session(const std::string& name, const std::vector<Place>& places)
    {
        Lay(places);
        CNester nester;
        const std::string folder = dir.File("sessions/" + name);
        ::mkdir(folder.c_str(), 0700);
        wxString f = wxString::FromUTF8(folder), base = wxS("Garment");
        CPieceNumArray none;
        EXPECT_TRUE(nester.WriteMarkerFile(Mark(), none, f, base));
        m_sessions[name] = folder + "/Garment.ses";
        Mark()->Clear(false);
        EXPECT_TRUE(nester.LoadSession(Mark(), f + base + wxS(".ses")));
        const std::vector<std::string> layout = Laid();
        EXPECT_EQ(layout.size(), places.size());
        Mark()->Clear(false);
        Task()->SetCurMark(Mark());
        return layout;
    }

    // Gives the named session the efficiency line of another, or a number.
    void SetEfficiency(const std::string& name, const std::string& efficiency)
    {
        std::string text = ReadFile(m_sessions[name]);
        const std::string key = "MARKER_EFFICIENCY ";
        const std::string::size_type at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + key.size(), text.find('\r', at) - at - key.size(), efficiency);
        std::ofstream(m_sessions[name], std::ios::binary) << text;
    }
    std::string Efficiency(const std::string& name)
    {
        const std::string text = ReadFile(m_sessions[name]);
        const std::string key = "MARKER_EFFICIENCY ";
        const std::string::size_type at = text.find(key) + key.size();
        return text.substr(at, text.find('\r', at) - at);
    }

    // The scripted Layrun under that name in the layrun folder, which
    // becomes [AutoMark] NesterPath; step lines in Python.
    void Fake(const std::vector<std::string>& steps, const std::string& name = "Layrun")
    {
        std::string script = FakeHead;
        const std::string log = "'" + dir.File("log") + "'";
        script.replace(script.find("%s"), 2, log);
        for (const std::string& step : steps)
            script += step + "\n";
        const std::string path = dir.File("layrun/" + name);
        std::ofstream(path) << script;
        ::chmod(path.c_str(), 0755);
        CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"), wxString::FromUTF8(dir.File("layrun")));
    }
    std::string Call(const std::string& name, const char* session, int percent = 10)
    {
        return name + "('" + m_sessions[session] + "', " + std::to_string(percent) + ")";
    }

    // What the fake noted: pid, folder, then its arguments; empty when it
    // was not started.
    std::vector<std::string> Started() { return Lines(ReadFile(dir.File("log/started"))); }
    std::string WorkFile() { return ReadFile(dir.File("log/work.wrk")); }

    // The work folders left in the private folder.
    std::vector<std::string> WorkFolders()
    {
        std::vector<std::string> found;
        if (DIR* d = ::opendir((m_runtime + "/garmentcad").c_str()))
        {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name).rfind("AutoMark-", 0) == 0)
                    found.push_back(e->d_name);
            ::closedir(d);
        }
        return found;
    }

    // A run that stopped before Layrun ran: the one message, an error, and
    // the marker, its undo steps and the private folder as they were; the
    // private folder, which the message names, is there to look at.
    void ExpectNotRun(const MessageBoxRecorder& boxes, const wxString& message, const std::string& before,
                      bool couldUndo)
    {
        EXPECT_EQ(boxes.Texts(), std::vector<wxString>{message});
        for (const MessageBoxRecorder::Box& box : boxes.Shown())
            EXPECT_EQ(box.style & wxICON_ERROR, wxICON_ERROR);
        EXPECT_TRUE(wxDirExists(wxString::FromUTF8(m_runtime + "/garmentcad")));
        EXPECT_TRUE(Started().empty());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Mark()->CanUndo(), couldUndo);
        EXPECT_TRUE(WorkFolders().empty());
    }

    // While the progress dialog is up, runs the action on it once ready
    // says so.
    void WhileRunning(std::function<bool()> ready, std::function<void(wxDialog*)> action)
    {
        m_watch.Bind(wxEVT_TIMER, [this, ready, action](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
            {
                wxGenericProgressDialog* d = dynamic_cast<wxGenericProgressDialog*>(w);
                if (d && d->IsShown() && d->GetTitle() == _("Automation marking") && ready())
                {
                    m_watch.Stop();
                    action(d);
                    return;
                }
            }
        });
        m_watch.Start(20);
    }

    // Answers the minutes dialog: its first value and range noted, then
    // Cancel, or OK with the minutes.
    std::unique_ptr<ModalDialogDriver> AnswerMinutes(int minutes)
    {
        return std::make_unique<ModalDialogDriver>([this, minutes](wxDialog* d) {
            m_minutesTitle = d->GetTitle();
            wxSpinCtrl* spin = nullptr;
            for (wxWindow* w : d->GetChildren())
                spin = spin ? spin : dynamic_cast<wxSpinCtrl*>(w);
            if (!spin)
            {
                ADD_FAILURE() << "no minutes field";
                return;
            }
            m_minutesShown = {spin->GetValue(), spin->GetMin(), spin->GetMax()};
            if (minutes > 0)
                spin->SetValue(minutes);
            PressButton(d, minutes > 0 ? wxID_OK : wxID_CANCEL);
        });
    }

    void TearDown() override
    {
        // A write check a failed test left armed.
        CNester::SetWriteCheck(nullptr);
        // A scripted Layrun a failed test left waiting.
        const std::vector<std::string> started = Started();
        if (!started.empty() && !Ended(std::stoi(started[0])))
            ::kill(-std::stoi(started[0]), SIGKILL);
        MarkWndTest::TearDown();
    }

    std::string m_runtime;
    std::unique_ptr<ScopedEnv> m_env;
    std::map<std::string, std::string> m_sessions;
    wxTimer m_watch;
    wxString m_minutesTitle;
    std::vector<int> m_minutesShown;
};

const std::vector<Place> LayoutA = {{"Front", 2, 2}, {"Front", 20, 2}, {"Back", 2, 20}, {"Back", 20, 20}};
const std::vector<Place> LayoutB = {{"Front", 2, 2}, {"Front", 2, 20}, {"Back", 20, 2}, {"Back", 40, 2}};
const std::vector<Place> LayoutC = {{"Front", 50, 2}, {"Front", 2, 20}, {"Back", 20, 2}, {"Back", 40, 2}};

std::string Hashed(std::string path)
{
    for (char& c : path)
        if (c == ' ')
            c = '#';
    return path;
}
} // namespace

TEST_F(AutoMarkTest, QuickMarkRunsLayrunInItsFolderAndKeepsItsBestSession)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::vector<std::string> best = Session("a", LayoutA);
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    Fake({Call("best", "a", 40), "finish()"});

    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);

    const std::vector<std::string> started = Started();
    ASSERT_EQ(started.size(), 5u);
    const std::string folder = started[1] + "/";
    EXPECT_EQ(folder.rfind(m_runtime + "/garmentcad/AutoMark-", 0), 0u) << folder;
    EXPECT_EQ(started[2], folder + "Layrun");
    EXPECT_EQ(started[3], Hashed(folder + "Garment.wrk"));
    EXPECT_EQ(started[4], Hashed(folder + "Garment.tmp"));
    EXPECT_NE(started[3].find("run#time"), std::string::npos);
    const std::string work = WorkFile();
    EXPECT_NE(work.find("        FIX_NEST\r\n        NEST_COMPLETE_QUICK OPTIONALS=0\r\n"), std::string::npos) << work;

    EXPECT_EQ(Laid(), best);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(WorkFolders().empty());
    EXPECT_EQ(Mark()->GetMarked(Mark()->GetTargetPieces()[0].piece), 2);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "4");
    m_canvas->Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Mark()->CanUndo(), couldUndo);
}

TEST_F(AutoMarkTest, WithoutLayrunOrItsCompletionTheUserIsToldAndTheMarkerStays)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    MessageBoxRecorder boxes;
    // No folder set (the program folder has no Layrun), a folder that is
    // not there, one without the program: the message names the folder
    // looked in and the setting.
    const std::string empty = dir.File("empty");
    ::mkdir(empty.c_str(), 0700);
    std::ofstream(empty + "/Layrun.txt") << "not the program";
    for (const std::string& path : {std::string(), dir.File("missing"), empty})
    {
        CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"), wxString::FromUTF8(path));
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        ASSERT_EQ(boxes.Shown().size(), 1u) << path;
        const wxString lookedIn = path.empty() ? CProgramFolder::Get() : wxString::FromUTF8(path);
        EXPECT_EQ(boxes.Shown()[0].text, CNester::NotFoundMessage(lookedIn));
        EXPECT_TRUE(boxes.Shown()[0].text.StartsWith(_("Not found Layrun.exe file!")));
        EXPECT_NE(boxes.Shown()[0].text.Find(wxS("NesterPath")), wxNOT_FOUND);
        EXPECT_NE(boxes.Shown()[0].text.Find(lookedIn), wxNOT_FOUND);
        EXPECT_EQ(boxes.Shown()[0].caption, _("Information"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Mark()->CanUndo(), couldUndo);
        EXPECT_TRUE(WorkFolders().empty());
        boxes.Clear();
    }
    EXPECT_TRUE(Started().empty());

    // Layrun ends without completing and without a better layout.
    Fake({});
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_EQ(Started().size(), 5u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, _("Action failed! Check pieces overlapped!"));
    EXPECT_EQ(boxes.Shown()[0].caption, _("Information"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Mark()->CanUndo(), couldUndo);
    EXPECT_TRUE(WorkFolders().empty());
}

// A file of the run that cannot be written (the private folder full or not
// writable, as far as the write sees) stops the run before Layrun starts:
// the user is told which file and why, apart from "not found" and
// "overlapped", and the marker, its undo steps and the private folder are
// as they were. The work folder goes with the run, so the message names
// the folder it was made in, which is still there.
TEST_F(AutoMarkTest, AFileForLayrunThatCannotBeWrittenIsToldAndTheMarkerStays)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    Lay({{"Front", 60, 2}});
    Mark()->SaveUndo();
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    Fake({"finish()"});
    std::ofstream(dir.File("layrun/NesterLog.mdb")) << "log";
    const wxString made = wxString::FromUTF8(m_runtime + "/garmentcad");
    const wxString full = wxSysErrorMsgStr(ENOSPC);
    // The work folder, named by where it was to be made; then each file of
    // it, by its name.
    std::vector<std::pair<std::string, wxString>> cases{
        {"AutoMark-XXXXXX", wxString::Format(_("Automatic marking did not run: a work folder for Layrun could not be "
                                               "made in \"%s\" (%s). The marker is as it was."),
                                             made, full)}};
    for (const char* name : {"Layrun", "NesterLog.mdb", "Garment.dat", "Garment.ses", "Garment.wrk", "Garment.tmp"})
        cases.emplace_back(name, wxString::Format(_("Automatic marking did not run: \"%s\" for Layrun could not be "
                                                    "written in its work folder in \"%s\" (%s). The marker is as "
                                                    "it was."),
                                                  name, made, full));
    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE(file);
        wxString refused;
        CNester::SetWriteCheck([&](const wxString& path) {
            if (!path.EndsWith(wxString::FromUTF8("/" + file)))
                return 0;
            refused = path;
            return ENOSPC;
        });
        MessageBoxRecorder boxes;
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        CNester::SetWriteCheck(nullptr);
        ASSERT_FALSE(refused.empty());
        ExpectNotRun(boxes, message, before, couldUndo);
        EXPECT_FALSE(Exists(std::string(refused.utf8_str())));
    }

    // No private folder at all: a plain file in its place.
    const std::string other = dir.File("other runtime");
    ::mkdir(other.c_str(), 0700);
    std::ofstream(other + "/garmentcad") << "in the way";
    ScopedEnv runtime("XDG_RUNTIME_DIR", other.c_str());
    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{_("Automatic marking did not run: there is no private folder of "
                                                     "this user for Layrun's files. The marker is as it was.")});
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Mark()->CanUndo(), couldUndo);
}

// Layrun's word that it could not write the best layout it found is told as
// such, not as a run that found nothing better nor as overlapped pieces;
// the marker keeps the last layout that reached it. A best session that
// cannot be copied back takes the session's name itself.
TEST_F(AutoMarkTest, ABestLayoutLayrunCouldNotWriteIsTold)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::vector<std::string> a = Session("a", LayoutA);
    const std::vector<std::string> b = Session("b", LayoutB);
    SetEfficiency("b", "0.9");
    SetEfficiency("a", "0.1");
    {
        Fake({Call("best", "a", 30), "sys.exit(5)"});
        MessageBoxRecorder boxes;
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        const std::vector<std::string> started = Started();
        ASSERT_EQ(started.size(), 5u);
        // The work folder goes with the run: the one it was made in is named.
        EXPECT_EQ(wxFileName(wxString::FromUTF8(started[1])).GetPath(), wxString::FromUTF8(m_runtime + "/garmentcad"));
        EXPECT_EQ(boxes.Texts(),
                  std::vector<wxString>{wxString::Format(
                      _("Layrun could not write the best layout it found into its work folder in \"%s\" (the "
                        "folder is full or cannot be written). The marker keeps the last layout that reached it."),
                      wxString::FromUTF8(m_runtime + "/garmentcad"))});
        EXPECT_EQ(Laid(), a);
        EXPECT_TRUE(WorkFolders().empty());
        // One step back to the marker before the run.
        m_canvas->Undo();
        EXPECT_TRUE(Laid().empty());
    }
    {
        // A piece laid by hand goes into the initial session, which must not
        // come back in place of the best one.
        Lay({{"Front", 60, 2}});
        Mark()->SaveUndo();
        Fake({Call("best", "b", 30), "finish()"});
        int asked = 0;
        CNester::SetWriteCheck([&](const wxString& path) { return path.EndsWith(wxS("/Garment.ses")) && asked++ == 1 ? ENOSPC : 0; });
        MessageBoxRecorder boxes;
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        CNester::SetWriteCheck(nullptr);
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(Laid(), b);
        EXPECT_TRUE(WorkFolders().empty());
    }
}

// A copy of Layrun that cannot be started is told with the system's reason
// (a private folder mounted without the right to run programs refuses as a
// program without that right does), not taken for a run that found nothing
// nor for overlapped pieces. The message names the Layrun that was copied
// and the folder the copy was made in; the marker is as it was.
TEST_F(AutoMarkTest, ACopyOfLayrunThatCannotStartIsToldAndTheMarkerStays)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    Lay({{"Front", 60, 2}});
    Mark()->SaveUndo();
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    const wxString made = wxString::FromUTF8(m_runtime + "/garmentcad");
    const std::string program = dir.File("layrun/Layrun");
    const struct
    {
        const char* cause;
        std::string text;
        mode_t mode;
        int error;
    } causes[] = {{"not to be run", "#!/bin/sh\n", 0644, EACCES},
                  {"its interpreter missing", "#!/nonexistent/interpreter\n", 0755, ENOENT},
                  {"not a program of this system", std::string("MZ\x90\0\3\0\0\0", 8), 0755, ENOEXEC}};
    for (const auto& c : causes)
    {
        SCOPED_TRACE(c.cause);
        Fake({});
        std::ofstream(program, std::ios::binary | std::ios::trunc) << c.text;
        ::chmod(program.c_str(), c.mode);
        MessageBoxRecorder boxes;
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        ExpectNotRun(boxes,
                     wxString::Format(_("Automatic marking did not run: the copy of \"%s\" in Layrun's work folder "
                                        "in \"%s\" could not be started (%s). The marker is as it was."),
                                      wxString::FromUTF8(program), made, wxSysErrorMsgStr(c.error)),
                     before, couldUndo);
    }
}

// A better layout Layrun reports that cannot be read back whole (a folder
// in its place, its data cut short, gone before it is taken back, no piece
// of it the marker's, the session file that takes it back not a file) is
// told with the reason, not taken for a run that found nothing better: the
// marker keeps the last layout that reached it and nothing of the one that
// did not. A better one that comes back afterwards makes up for it.
TEST_F(AutoMarkTest, ABestLayoutThatCannotBeReadBackIsTold)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::vector<std::string> a = Session("a", LayoutA);
    Session("b", LayoutB);
    SetEfficiency("a", "0.1");
    SetEfficiency("b", "0.9");
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    const wxString made = wxString::FromUTF8(m_runtime + "/garmentcad");
    const wxString cutShort = _("it ends before its END_MARKER line");
    // A report of a folder; of B without its last piece, once A is shown.
    const std::string folder = "p = os.path.join(os.getcwd(), 'best1.ses'); os.mkdir(p); outside(p)";
    const std::string cut = "p = os.path.join(os.getcwd(), 'best2.ses'); d = open('" + m_sessions["b"] +
                            "', 'rb').read(); open(p, 'wb').write(d[:d.rindex(b'END_PIECE')]); outside(p)";
    // A whole session whose only piece is none of the marker's.
    const std::string foreign = "p = os.path.join(os.getcwd(), 'best1.ses'); open(p, 'wb').write("
                                "b'BEGIN_MARKER\\r\\n  MARKER_EFFICIENCY 0.5\\r\\n  BEGIN_PIECE 0\\r\\n"
                                "    PIECE_ID  99\\r\\n  END_PIECE\\r\\nEND_MARKER\\r\\n'); outside(p)";
    const struct
    {
        const char* cause;
        std::vector<std::string> steps;
        const char* file;
        wxString reason;
        std::vector<std::string> laid;
    } causes[] = {
        {"a folder in its place", {folder, "finish()"}, "best1.ses", wxSysErrorMsgStr(EISDIR), {}},
        {"cut short after A came",
         {Call("best", "a", 30), "until('a shown')", cut, "finish()"},
         "best2.ses",
         cutShort,
         a},
        {"the session file a folder",
         {"os.remove('Garment.ses'); os.mkdir('Garment.ses')", "finish()"},
         "Garment.ses",
         wxSysErrorMsgStr(EISDIR),
         {}},
        {"gone after A came",
         {Call("best", "a", 30), "until('a shown')", "os.remove(os.path.join(os.getcwd(), 'best1.ses'))", "finish()"},
         "best1.ses",
         wxSysErrorMsgStr(ENOENT),
         a},
        {"none of its pieces the marker's",
         {foreign, "finish()"},
         "best1.ses",
         _("none of its pieces is one of this marker's"),
         {}},
        {"made up for by A", {folder, "time.sleep(0.3)", Call("best", "a", 30), "finish()"}, nullptr, wxString(), a},
    };
    // Each run is told once A is shown.
    WhileRunning([&] { return Laid() == a; }, [this](wxDialog*) { std::ofstream(dir.File("log/a shown")); });
    for (const auto& c : causes)
    {
        SCOPED_TRACE(c.cause);
        std::remove(dir.File("log/a shown").c_str());
        if (!m_watch.IsRunning())
            m_watch.Start(20);
        Fake(c.steps);
        MessageBoxRecorder boxes;
        PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
        ASSERT_EQ(Started().size(), 5u);
        std::vector<wxString> told;
        if (c.file)
            told.push_back(wxString::Format(_("Layrun's best layout could not be read back: \"%s\" in its work "
                                              "folder in \"%s\" could not be read (%s). The marker keeps the last "
                                              "layout that reached it."),
                                            c.file, made, c.reason));
        EXPECT_EQ(boxes.Texts(), told);
        EXPECT_EQ(Laid(), c.laid);
        EXPECT_TRUE(WorkFolders().empty());
        // One step back to the marker before the run, when it changed.
        if (!c.laid.empty())
            m_canvas->Undo();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Mark()->CanUndo(), couldUndo);
    }
}

TEST_F(AutoMarkTest, WithoutAFolderSetTheLayrunBesideTheProgramRuns)
{
    ASSERT_NE(OpenMarker({"Front"}, 1), nullptr);
    Fake({"finish()"});
    CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"), wxString());
    const wxString program = CProgramFolder::Get();
    CProgramFolder::SetOverride(wxString::FromUTF8(dir.File("layrun")));
    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    CProgramFolder::SetOverride(program);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(Started().size(), 5u);
    EXPECT_EQ(wxFileName(wxString::FromUTF8(Started()[2])).GetFullName(), wxS("Layrun"));
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(AutoMarkTest, CancelKeepsTheLayoutLoadedEndsLayrunAndUndoesInOneStep)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::vector<std::string> best = Session("a", LayoutA);
    // One Front laid by hand before the run, as one step.
    Lay({{"Front", 60, 2}});
    Mark()->SaveUndo();
    const std::string before = Snapshot();
    // The program's name in any case, with ".exe".
    Fake({Call("best", "a", 30), "wait()"}, "LAYRUN.exe");
    WhileRunning([&] { return Laid() == best; }, [](wxDialog* d) { PressButton(d, wxID_CANCEL); });

    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);

    const std::vector<std::string> started = Started();
    ASSERT_EQ(started.size(), 5u);
    EXPECT_EQ(started[2], started[1] + "/LAYRUN.exe");
    const int pid = std::stoi(started[0]);
    Run(5, [&] { return Ended(pid); });
    EXPECT_TRUE(Ended(pid));
    EXPECT_EQ(Laid(), best);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(WorkFolders().empty());
    m_canvas->Undo();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AutoMarkTest, OnlyABetterSessionInsideTheWorkFolderIsLoaded)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    Session("a", LayoutA);
    const std::vector<std::string> b = Session("b", LayoutB);
    Session("c", LayoutC);
    // A outside the folder would beat everything; C only equals B.
    SetEfficiency("a", "1000.0");
    SetEfficiency("c", Efficiency("b"));
    // The next report waits until B is on the marker.
    Fake({Call("outside", "a"), "time.sleep(0.3)", Call("best", "b"), "until('b shown')", Call("best", "c"),
          "time.sleep(0.3)", "finish()"});
    WhileRunning([&] { return Laid() == b; }, [this](wxDialog*) { std::ofstream(dir.File("log/b shown")); });

    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_EQ(Started().size(), 5u);
    EXPECT_EQ(Laid(), b);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(AutoMarkTest, PackAndCompleteAskTheMinutesAndKeepThem)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    Fake({"finish()"});
    MessageBoxRecorder boxes;

    // Cancelled: nothing kept, nothing started.
    {
        auto user = AnswerMinutes(0);
        PanelCommand(m_panel, CMarkPanel::ID_PACK_MARK);
    }
    EXPECT_EQ(m_minutesTitle, _("Time input dialog"));
    EXPECT_EQ(m_minutesShown, (std::vector<int>{2, 1, 1200}));
    EXPECT_EQ(CSetting::GetIniInt(wxS("AutoMark"), wxS("PackTime"), -1), -1);
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(WorkFolders().empty());

    {
        auto user = AnswerMinutes(7);
        PanelCommand(m_panel, CMarkPanel::ID_PACK_MARK);
    }
    EXPECT_EQ(CSetting::GetIniInt(wxS("AutoMark"), wxS("PackTime"), -1), 7);
    std::string work = WorkFile();
    EXPECT_NE(work.find("BEGIN_AUTOMATIC_ACTIONS\r\n        PACK TIME=7\r\n    END_AUTOMATIC_ACTIONS"),
              std::string::npos)
        << work;
    EXPECT_EQ(work.find("FIX_NEST"), std::string::npos);
    {
        auto user = AnswerMinutes(0);
        PanelCommand(m_panel, CMarkPanel::ID_PACK_MARK);
    }
    EXPECT_EQ(m_minutesShown[0], 7);

    {
        auto user = AnswerMinutes(30);
        PanelCommand(m_panel, CMarkPanel::ID_COMPLETE_MARK);
    }
    EXPECT_EQ(m_minutesShown, (std::vector<int>{30, 1, 1200}));
    EXPECT_EQ(CSetting::GetIniInt(wxS("AutoMark"), wxS("CompleteTime"), -1), 30);
    work = WorkFile();
    EXPECT_NE(work.find("        FIX_NEST\r\n        NEST_COMPLETE MIN_EFF=1 MAX_EFF=100 TIME=30 NUM_SAVE=1 "
                        "OPTIONALS=0\r\n"),
              std::string::npos)
        << work;
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(AutoMarkTest, QuickAndOneSetSendWhatRemains)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 1, {"Front"}), nullptr);
    std::vector<std::vector<std::pair<std::string, bool>>> runs;
    m_canvas->SetNestWatcher([&](const CPieceNumArray& list, int mode, int minutes) {
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(minutes, 0);
        std::vector<std::pair<std::string, bool>> sent;
        for (size_t k = 0; k < list.GetCount(); ++k)
        {
            EXPECT_EQ(list[k].count, 1);
            sent.emplace_back(std::string(list[k].name.utf8_str()), list[k].mirrored);
        }
        runs.push_back(sent);
    });
    // Without Layrun every run ends at once.
    MessageBoxRecorder boxes;
    const bool mirroredFirst = TargetIndex("Front", true) < TargetIndex("Front", false);
    // What goes, in target order: Back, and one of the pair.
    const auto sent = [&](bool mirrored) {
        std::vector<std::pair<std::string, bool>> expected{{"Front", mirrored}};
        expected.insert(TargetIndex("Back") < TargetIndex("Front", mirrored) ? expected.begin() : expected.end(),
                        {"Back", false});
        return expected;
    };

    PanelCommand(m_panel, CMarkPanel::ID_ONE_SET_MARK);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], sent(mirroredFirst));

    // With the first of the pair placed, its twin goes.
    CNester nester;
    ASSERT_TRUE(nester.PlacePiece(Mark(), TargetIndex("Front", mirroredFirst), 2, 2, 0, 0));
    Task()->SetCurMark(Mark());
    PanelCommand(m_panel, CMarkPanel::ID_ONE_SET_MARK);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], sent(!mirroredFirst));

    // Every target placed: nothing is sent and nothing shown.
    ASSERT_TRUE(nester.PlacePiece(Mark(), TargetIndex("Front", !mirroredFirst), 2, 20, 0, 0));
    ASSERT_TRUE(nester.PlacePiece(Mark(), TargetIndex("Back"), 20, 2, 0, 0));
    Task()->SetCurMark(Mark());
    boxes.Clear();
    Fake({"finish()"});
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    PanelCommand(m_panel, CMarkPanel::ID_ONE_SET_MARK);
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(AutoMarkTest, BuiltLayrunLaysTwelveRectanglesOnTheCloth)
{
    ASSERT_NE(OpenMarker({"Front", "Back", "Collar"}, 4), nullptr);
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"),
                           wxString::FromUTF8(CSafeFile::FolderOf(LAYRUN_PROGRAM)));

    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_TRUE(boxes.Shown().empty());

    CPieceNumArray& targets = Mark()->GetTargetPieces();
    ASSERT_EQ(targets.GetCount(), 3u);
    for (size_t k = 0; k < targets.GetCount(); ++k)
        EXPECT_EQ(Mark()->GetMarked(targets[k].piece), 4) << targets[k].name;
    for (int r = 0; r < Mark()->GetMarkInfoCount(); ++r)
    {
        for (size_t i = 0; i < Mark()->GetMarkInfo(r)->methods.GetCount(); ++i)
        {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            Mark()->GetPieceData(r, int(i), true)->GetBoundBox(x0, y0, x1, y1);
            EXPECT_GE(x0, -1e-3f);
            EXPECT_GE(y0, -1e-3f);
            EXPECT_LE(y1, 150 + 1e-3f);
        }
    }
    ExpectNoOverlap(*Mark(), 13);
    EXPECT_TRUE(WorkFolders().empty());
    m_canvas->Undo();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Mark()->CanUndo(), couldUndo);
}

namespace {
// Cancels the folder dialog once it is on screen.
class DirDialogCancel : public wxModalDialogHook
{
public:
    DirDialogCancel() { Register(); }
    ~DirDialogCancel() override { Unregister(); }

    wxString m_message;

protected:
    int Enter(wxDialog* d) override
    {
        wxDirDialog* dialog = dynamic_cast<wxDirDialog*>(d);
        if (!dialog)
            return wxID_NONE;
        m_message = dialog->GetMessage();
        dialog->CallAfter([dialog] {
            MarkAppTest::Run(0.2);
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST_F(AutoMarkTest, SoftwarePathKeepsAFolderThatHoldsLayrun)
{
    ASSERT_NE(OpenMarker({"Front"}, 1), nullptr);
    const wxString key = wxS("NesterPath");
    const std::string without = dir.File("without");
    ::mkdir(without.c_str(), 0700);
    Fake({});
    const wxString with = wxString::FromUTF8(dir.File("layrun"));
    CSetting::SetIniString(wxS("AutoMark"), key, without + "/");
    MessageBoxRecorder boxes;

    // Cancelled: nothing changes.
    {
        DirDialogCancel user;
        PanelCommand(m_panel, CMarkPanel::ID_SOFTWARE_PATH);
        EXPECT_EQ(user.m_message, _("Software path"));
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(CSetting::GetIniString(wxS("AutoMark"), key, wxString()), without + "/");

    // A path that is not a folder, a folder without the program: told, and
    // the setting stays.
    const struct
    {
        std::string chosen;
        wxString message;
    } refused[] = {{dir.File("missing"), _("This path is not existed !")},
                   {without, _("Not found Layrun.exe file!")}};
    for (const auto& c : refused)
    {
        m_canvas->KeepNesterPath(wxString::FromUTF8(c.chosen));
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.chosen;
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].caption, _("Information"));
        EXPECT_EQ(CSetting::GetIniString(wxS("AutoMark"), key, wxString()), without + "/");
        boxes.Clear();
    }
    m_canvas->KeepNesterPath(with);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(CSetting::GetIniString(wxS("AutoMark"), key, wxString()), with + wxS("/"));
}


TEST_F(AutoMarkTest, ASoftwarePathThatCannotBeSavedIsSaid)
{
    ASSERT_NE(OpenMarker({"Front"}, 1), nullptr);
    Fake({});
    const wxString with = wxString::FromUTF8(dir.File("layrun"));
    // The settings file cannot be saved.
    const UnsavableSettings ini(CSetting::GetIniFile());
    MessageBoxRecorder boxes;
    m_canvas->KeepNesterPath(with);
    ASSERT_NO_FATAL_FAILURE(ini.ExpectSaid(boxes, false));
}

namespace {
// The automatic commands, with the minutes answered where they are asked.
struct Automatic
{
    const char* name;
    int id;
    bool asksMinutes;
};
const Automatic Automatics[] = {{"quick", CMarkPanel::ID_QUICK_MARK, false},
                                {"pack", CMarkPanel::ID_PACK_MARK, true},
                                {"complete", CMarkPanel::ID_COMPLETE_MARK, true},
                                {"one set", CMarkPanel::ID_ONE_SET_MARK, false}};

class HandLaidAutoMarkTest : public AutoMarkTest
{
protected:
    // Pieces laid by hand from the grid on the empty marker, each as its
    // own step: one let go near the start of the cloth, where it settles,
    // and one beyond the end, where it parks.
    void LayByHand()
    {
        m_steps.push_back(Snapshot());
        for (float x : {10.f, 80.f})
        {
            CMarkGrid* grid = m_panel->GetMarkGrid();
            SendMouse(grid, wxEVT_LEFT_DOWN, 85, 70, true, false);
            SendMouse(grid, wxEVT_LEFT_UP, 85, 70, false, false);
            ASSERT_EQ(Task()->GetCurPieces()->GetCount(), 1u);
            const wxPoint to = At(x, 45);
            Mouse(wxEVT_MOTION, to.x, to.y, false, false);
            Mouse(wxEVT_LEFT_DOWN, to.x, to.y, true, false);
            Mouse(wxEVT_LEFT_UP, to.x, to.y, false, false);
            ASSERT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
            m_steps.push_back(Snapshot());
        }
        ASSERT_EQ(Laid().size(), 2u);
        ASSERT_EQ(Mark()->GetMarkPieceCount(), 1);
    }

    void Command(const Automatic& a)
    {
        std::unique_ptr<ModalDialogDriver> user = a.asksMinutes ? AnswerMinutes(3) : nullptr;
        PanelCommand(m_panel, a.id);
    }

    // What the user sees of the marker: the layout, the panel's figures and
    // every target's placed and parked instances.
    std::vector<std::string> State()
    {
        std::vector<std::string> state = Laid();
        for (const std::string& figure : Figures(m_panel))
            state.push_back("figure " + figure);
        CPieceNumArray& targets = Mark()->GetTargetPieces();
        for (size_t k = 0; k < targets.GetCount(); ++k)
            state.push_back(std::string(targets[k].name.utf8_str()) + " " +
                            std::to_string(Mark()->GetMarked(targets[k].piece)) + " placed " +
                            std::to_string(Mark()->GetWillMarked(targets[k].piece)) + " parked");
        return state;
    }

    // The undo stack holds the steps laid by hand, the last of them the
    // present: one Undo goes back to the one before, Redo comes back.
    void ExpectStepsAsLaid(const std::string& what)
    {
        ASSERT_GE(m_steps.size(), 2u);
        EXPECT_EQ(Snapshot(), m_steps.back()) << what;
        EXPECT_FALSE(Mark()->CanRedo()) << what;
        m_canvas->Undo();
        EXPECT_EQ(Snapshot(), m_steps[m_steps.size() - 2]) << what;
        m_canvas->Redo();
        EXPECT_EQ(Snapshot(), m_steps.back()) << what;
        EXPECT_FALSE(Mark()->CanRedo()) << what;
    }

    std::vector<std::string> m_steps;
};
} // namespace

TEST_F(HandLaidAutoMarkTest, AMarkingThatCannotRunLeavesThePiecesLaidByHandAndTheirSteps)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    LayByHand();
    const std::vector<std::string> before = State();
    // Without Layrun (the user's setting names a folder that is not there:
    // the one beside the program would be found), and with one that gives
    // up.
    const wxString missing = dir.WxFile("no-layrun");
    const struct
    {
        const char* cause;
        std::vector<std::string> steps;
        wxString message;
    } causes[] = {{"no Layrun", {}, CNester::NotFoundMessage(missing)},
                  {"Layrun fails", {"sys.exit(1)"}, _("Action failed! Check pieces overlapped!")}};
    for (const auto& cause : causes)
        for (const Automatic& a : Automatics)
        {
            const std::string what = std::string(a.name) + ", " + cause.cause;
            if (cause.steps.empty())
                CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"), missing);
            else
                Fake(cause.steps);
            MessageBoxRecorder boxes;
            Command(a);
            EXPECT_EQ(boxes.Texts(), std::vector<wxString>{cause.message}) << what;
            EXPECT_EQ(State(), before) << what;
            ExpectStepsAsLaid(what);
            EXPECT_TRUE(WorkFolders().empty()) << what;
        }
}

TEST_F(HandLaidAutoMarkTest, ARunThatLaysIsOneStepBackToThePiecesLaidByHand)
{
    ASSERT_NE(OpenMarker({"Front", "Back"}, 2), nullptr);
    const std::vector<std::string> best = Session("a", LayoutA);
    LayByHand();
    const std::vector<std::string> before = State();
    Fake({Call("best", "a", 50), "finish()"});
    for (const Automatic& a : Automatics)
    {
        MessageBoxRecorder boxes;
        Command(a);
        EXPECT_TRUE(boxes.Shown().empty()) << a.name;
        EXPECT_EQ(Laid(), best) << a.name;
        m_canvas->Undo();
        EXPECT_EQ(State(), before) << a.name;
        EXPECT_EQ(Snapshot(), m_steps.back()) << a.name;
    }
}

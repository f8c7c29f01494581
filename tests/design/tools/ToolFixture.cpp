/*
 * Drives the program's main window as a user would, through the X server, and reads back what the
 * tools recorded. A Watch filter installed per canvas notes each event the case waits for; Await
 * sends an X event and runs the loop until the Watch saw it and no modal dialog is open. SetUp
 * builds the app and the X input, Open writes and reopens a garment, and TakeCanvas fixes the view
 * and makes the Watch. Mark and StepsSinceMark copy the history's newer records, which StepReader
 * reads field by field from a private memory copy.
 */
#include "tests/design/tools/ToolFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <wx/dialog.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include "design/canvas/AccComboBox.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/WindowEvents.h"

// Notes the first event of the kind the case waits for: mouse events on
// the canvas (at the given window position, or anywhere), key events on
// any window. The filter runs before the event is handled; the case waits
// until its loop runs again, by when the handling is done.
class ToolTest::Watch : public wxEventFilter
{
public:
    // The filter is added application-wide for the Watch's whole life, so it sees every window's
    // events; TearDown resets it before the application is torn down.
    explicit Watch(wxWindow* canvas) : m_canvas(canvas) { wxEvtHandler::AddFilter(this); }
    ~Watch() override { wxEvtHandler::RemoveFilter(this); }

    // Clears m_seen so each Await waits for a fresh event; the dialog count is not reset here and
    // keeps adding up across actions.
    void Expect(wxEventType type, wxPoint at)
    {
        m_type = type;
        m_at = at;
        m_seen = false;
    }
    bool Seen() const { return m_seen; }
    int Dialogs() const { return m_dialogs; }

    // Dialogs are counted before the m_seen check, so dialogs opened after the awaited event still
    // count. A key-down wait also accepts wxEVT_CHAR_HOOK; mouse types match only on the canvas
    // and, unless the position is wxDefaultPosition, only at that exact client pixel. Every event
    // is skipped on, so the program still handles it normally.
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_INIT_DIALOG)
            ++m_dialogs;
        if (m_seen)
            return Event_Skip;
        if (m_type == wxEVT_KEY_DOWN)
            m_seen = type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK;
        else if (m_type == wxEVT_KEY_UP)
            m_seen = type == wxEVT_KEY_UP;
        else if (type == m_type && event.GetEventObject() == m_canvas)
        {
            const wxMouseEvent& mouse = static_cast<wxMouseEvent&>(event);
            m_seen = m_at == wxDefaultPosition || mouse.GetPosition() == m_at;
        }
        return Event_Skip;
    }

private:
    wxWindow* m_canvas;
    wxEventType m_type = wxEVT_NULL;
    wxPoint m_at;
    bool m_seen = false;
    int m_dialogs = 0;
};

namespace {
// Await keeps waiting while this is true, so a dialog that an action opened has been driven and
// closed before the action counts as done.
bool AnyModalDialog()
{
    for (wxWindow* w : wxTopLevelWindows)
    {
        const wxDialog* dialog = dynamic_cast<const wxDialog*>(w);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

// Below this time and distance apart two presses would make a double click.
constexpr long DoubleClickMillis = 600;
constexpr int DoubleClickPixels = 5;
} // namespace

ToolTest::ToolTest() = default;
ToolTest::~ToolTest() = default;

// Without DISPLAY the case is skipped. The frame is placed at (0, 0) with a fixed size and raised,
// so model points map to the same canvas pixels in every case.
void ToolTest::SetUp()
{
    AppTest::SetUp();
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the tools need a display";
    namespace fs = std::filesystem;
    if (builtPictures)
    {
        // Either the built pictures are linked in, or only About.gif is copied from beside the
        // program into the case's XPM folder.
        LinkBuiltPictures(dir);
    }
    else
    {
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(fs::path(VUROVI_PROGRAM).parent_path() / "XPM/About.gif", dir.File("XPM/About.gif"),
                      fs::copy_options::overwrite_existing);
    }
    messages = std::make_unique<MessageBoxRecorder>();
    MakeApp();
    ASSERT_TRUE(Init());
    m_frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    ASSERT_NE(m_frame, nullptr);
    m_frame->SetSize(0, 0, FrameWidth, FrameHeight);
    m_frame->Raise();
    Run(0.3);
    m_x = std::make_unique<XInput>();
    ASSERT_TRUE(m_x->IsOpen());
}

// The Watch filter is removed first, while the application still exists; the message recorder goes
// last, after the app.
void ToolTest::TearDown()
{
    m_watch.reset();
    m_x.reset();
    AppTest::TearDown();
    messages.reset();
}

// The garment is built, filled and saved inside its own scope, so that object is gone before the
// program opens the same file as File > Open would.
void ToolTest::Open(const std::vector<std::pair<int, std::string>>& steps,
                    const std::function<void(CGarment&)>& prepare)
{
    const wxString path = dir.WxFile("tool.zid");
    {
        CGarment g;
        ASSERT_TRUE(g.New(path));
        if (prepare)
            prepare(g);
        CActionList* history = g.GetActionList();
        // Each pair is a record type and its payload bytes, added as is; any failure stops the
        // case before saving.
        for (const auto& step : steps)
            ASSERT_TRUE(history->AddRecord(step.first, step.second.data(), int(step.second.size())));
        history->RefreshAllData();
        ASSERT_TRUE(g.Save(false, false));
    }
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    TakeCanvas();
}

void ToolTest::TakeCanvas()
{
    m_frame->Raise();
    m_panel = m_frame->GetToolPanel();
    m_canvas = m_frame->GetCanvas();
    // Waits up to 2 s for the canvas to be on screen with a nonzero width, then makes a new Watch
    // bound to this canvas.
    Run(2, [this] { return m_canvas->IsShownOnScreen() && m_canvas->GetClientSize().x > 0; });
    ASSERT_TRUE(m_canvas->HasContext());
    m_watch = std::make_unique<Watch>(m_canvas);
    m_canvas->SetZoom(Zoom);
    m_canvas->SetPan(PanX, PanY);
    m_canvas->Render(true);
    Settle();
}

CToolBase* ToolTest::SelectTool(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(m_panel);
    m_panel->OnToolCommand(command);
    Settle();
    return m_canvas->GetToolManage()->GetTool();
}

int ToolTest::IdAt(float x, float y) const
{
    CDataObj* hit = m_canvas->GetDM()->HitTest(true, x, y, 0.5f);
    EXPECT_NE(hit, nullptr);
    return hit ? hit->GetID() : -1;
}

wxPoint ToolTest::At(float x, float y) const
{
    // ModelToScreen converts x and y in place; they are then rounded to the nearest pixel, so 10.4
    // gives 10 and 10.5 gives 11.
    EXPECT_TRUE(m_canvas->ModelToScreen(x, y));
    return wxPoint(int(std::lround(x)), int(std::lround(y)));
}

void ToolTest::Await(const std::function<void()>& send, wxEventType type, wxPoint at)
{
    m_watch->Expect(type, at);
    send();
    // Gives up after 5 s; an event that never arrived fails the case, while a dialog still open at
    // that point does not.
    Run(5, [this] { return m_watch->Seen() && !AnyModalDialog(); });
    if (!m_watch->Seen())
        ADD_FAILURE() << "the event never reached the program";
}

void ToolTest::MoveToPixel(wxPoint p)
{
    const wxPoint screen = m_canvas->ClientToScreen(p);
    // The pointer is already there, so there would be no motion to wait for.
    if (wxGetMousePosition() == screen)
        return;
    Await([&] { m_x->MoveTo(screen.x, screen.y); }, wxEVT_MOTION, p);
}

// A press within 5 px of the last one and under 600 ms after it first waits out the rest: pressed
// 200 ms after one at the same pixel, it runs the loop for 0.4 s. The press itself is awaited at
// any position, since the pointer was already placed.
void ToolTest::Press(int button)
{
    const wxPoint at = m_canvas->ScreenToClient(wxGetMousePosition());
    const wxPoint apart = at - m_lastPress;
    const wxLongLong since = wxGetLocalTimeMillis() - m_lastPressTime;
    if (std::abs(apart.x) <= DoubleClickPixels && std::abs(apart.y) <= DoubleClickPixels && since < DoubleClickMillis)
        Run((DoubleClickMillis - since.ToLong()) / 1000.0);
    Await([&] { m_x->Button(button, true); }, button == Left ? wxEVT_LEFT_DOWN : wxEVT_RIGHT_DOWN,
          wxDefaultPosition);
    m_lastPress = at;
    m_lastPressTime = wxGetLocalTimeMillis();
}

void ToolTest::Release(int button)
{
    Await([&] { m_x->Button(button, false); }, button == Left ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP,
          wxDefaultPosition);
}

void ToolTest::ClickPixel(wxPoint p, int button)
{
    MoveToPixel(p);
    Press(button);
    Release(button);
}

void ToolTest::DoubleClickPixel(wxPoint p)
{
    // The window system would turn the second press into the double-click
    // event only within its double-click time, which a loaded machine
    // overruns: that event is sent to the canvas here.
    ClickPixel(p);
    SendMouse(m_canvas, wxEVT_LEFT_DCLICK, p.x, p.y, true, false);
    Settle();
}

// The release is awaited after a move to the end point, so the canvas sees down, motion, up in
// that order.
void ToolTest::DragPixels(wxPoint from, wxPoint to)
{
    MoveToPixel(from);
    Press(Left);
    MoveToPixel(to);
    Release(Left);
}

void ToolTest::Key(unsigned long sym)
{
    Hold(sym);
    LetGo(sym);
}

void ToolTest::Hold(unsigned long sym)
{
    Await([&] { m_x->Key(sym, true); }, wxEVT_KEY_DOWN, wxDefaultPosition);
}

void ToolTest::LetGo(unsigned long sym)
{
    Await([&] { m_x->Key(sym, false); }, wxEVT_KEY_UP, wxDefaultPosition);
}

// An empty second value leaves the second input as it was, and its absence is then not checked.
void ToolTest::SetInputs(const wxString& first, const wxString& second)
{
    ASSERT_NE(m_panel->m_value1, nullptr) << "the option bar has no first input";
    m_panel->m_value1->SetValue(first);
    if (!second.empty())
    {
        ASSERT_NE(m_panel->m_value2, nullptr) << "the option bar has no second input";
        m_panel->m_value2->SetValue(second);
    }
}

void ToolTest::SetCatchText(const wxString& text)
{
    wxTextEntry* entry = dynamic_cast<wxTextEntry*>(m_frame->FindWindow(CMainFrame::ID_CATCH_VALUE));
    ASSERT_NE(entry, nullptr);
    entry->ChangeValue(text);
}

// Scans a (2·radius+1) square of screen pixels, 5 by 5 for radius 2. The colour is split as
// 0x00BBGGRR into red, green, blue: 0x0000FF00 wants (0, 255, 0). The first pixel with all three
// channels within 8 answers true.
bool ToolTest::ShowsNear(wxPoint p, uint32_t colour, int radius) const
{
    const wxPoint corner = m_canvas->ClientToScreen(p - wxPoint(radius, radius));
    const int side = 2 * radius + 1;
    const int want[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    for (const auto& rgb : ScreenPixels(corner.x, corner.y, side, side))
    {
        if (std::abs(rgb[0] - want[0]) <= 8 && std::abs(rgb[1] - want[1]) <= 8 && std::abs(rgb[2] - want[2]) <= 8)
            return true;
    }
    return false;
}

int ToolTest::DialogsShown() const
{
    return m_watch ? m_watch->Dialogs() : 0;
}

void ToolTest::Mark()
{
    m_mark = m_canvas->GetActionList()->GetCount();
}

std::vector<ToolTest::Step> ToolTest::StepsSinceMark() const
{
    std::vector<Step> out;
    const CActionList* history = m_canvas->GetActionList();
    // Starting at min(mark, count) means that when the history has shrunk below the mark, no steps
    // are returned. A record with null data gives an empty payload.
    for (int i = std::min(m_mark, history->GetCount()); i < history->GetCount(); ++i)
    {
        const RECORD* r = history->GetRecord(i);
        out.push_back({r->type, std::string(r->data ? r->data : "", size_t(r->size))});
    }
    return out;
}

StepReader ToolTest::Step::Read() const
{
    return StepReader(data);
}

// At least one byte is allocated so an empty payload still has a buffer. Reads advance one
// position, so fields must be read in the order the tool wrote them.
StepReader::StepReader(const std::string& data)
{
    char* copy = static_cast<char*>(malloc(data.size() ? data.size() : 1));
    std::memcpy(copy, data.data(), data.size());
    m_file.Attach(copy, int(data.size()));
}

// Each reader fails the case when the field is missing and then returns a default-built value,
// zero for numbers.
int32_t StepReader::Int()
{
    int32_t v = 0;
    EXPECT_TRUE(m_file.Read(v)) << "no int32 at " << m_file.GetPos();
    return v;
}

float StepReader::Float()
{
    float v = 0;
    EXPECT_TRUE(m_file.Read(v)) << "no float at " << m_file.GetPos();
    return v;
}

bool StepReader::Boolean()
{
    bool v = false;
    EXPECT_TRUE(m_file.Read(v)) << "no bool at " << m_file.GetPos();
    return v;
}

wxString StepReader::Text()
{
    wxString v;
    EXPECT_TRUE(m_file.Read(v)) << "no string at " << m_file.GetPos();
    return v;
}

CPtGenMethod StepReader::Method()
{
    CPtGenMethod m;
    EXPECT_TRUE(m.Load(&m_file)) << "no point method at " << m_file.GetPos();
    return m;
}

CGrid StepReader::Grid()
{
    CGrid g;
    EXPECT_TRUE(g.Load(&m_file)) << "no table at " << m_file.GetPos();
    return g;
}

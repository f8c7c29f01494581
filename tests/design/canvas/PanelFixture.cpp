/*
 * Support code for the tool panel tests. Keyboard opens an X display when it is built and sends
 * fake key presses and releases through XTest. CInputTool builds its option bar from the static
 * count `inputs`, which InputBar sets before installing a fresh tool. PanelTest hides the canvas
 * case's frame, builds the panel in a frame of its own and waits for it on screen, opens garments
 * into it and reads rows of its tables.
 */
#include "tests/design/canvas/PanelFixture.h"

#include "garvel/garment/Column.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// XOpenDisplay(nullptr) uses the DISPLAY environment variable and may return null; the destructor
// closes the display only if it opened.
Keyboard::Keyboard() : m_display(XOpenDisplay(nullptr)) {}

Keyboard::~Keyboard()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

// Modifiers go down in the given order and come up in reverse. With {Ctrl, Shift}, the order is
// Ctrl↓, Shift↓, key↓, key↑, Shift↑, Ctrl↑.
void Keyboard::Press(unsigned long sym, const std::vector<unsigned long>& modifiers)
{
    for (unsigned long m : modifiers)
        Key(m, true);
    Key(sym, true);
    Key(sym, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        Key(*m, false);
}

void Keyboard::Key(unsigned long sym, bool down)
{
    Display* display = static_cast<Display*>(m_display);
    // The keysym is mapped to a keycode through the server's current keyboard mapping. XFlush
    // sends the event at once instead of leaving it in Xlib's output buffer.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
    XFlush(display);
}

wxIMPLEMENT_DYNAMIC_CLASS(CInputTool, CRecordingTool);

// Shared by every CInputTool and read only when its option bar is shown, so it must be set before
// the tool becomes current; SetUp restores 2.
int CInputTool::inputs = 2;

void CInputTool::ShowOptionBar()
{
    CDesignPanel* panel = CDesignPanel::Of(GetOptionBar());
    // With 0 inputs the bar is left unrealized and unshown; 1 adds Width only; 2 adds Width and
    // Height, and only then gets true for SetupInputGrids.
    if (!panel || inputs == 0)
        return;
    panel->AddInputBlock(1, wxS("Width"));
    if (inputs == 2)
        panel->AddInputBlock(2, wxS("Height"));
    panel->SetupInputGrids(inputs == 2);
    GetOptionBar()->Realize();
    GetOptionBar()->Show();
}

void PanelTest::SetUp()
{
    CanvasTest::SetUp();
    // Stops after a skip or fatal failure in the base setup, before touching a frame that may not
    // exist.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_frame->Hide();
    CRecordingTool::log.clear();
    CInputTool::inputs = 2;
}

void PanelTest::TearDown()
{
    // The panel frame is destroyed before the base TearDown runs, and the pointer is cleared so a
    // second TearDown does nothing.
    if (m_panelFrame)
        m_panelFrame->Destroy();
    m_panelFrame = nullptr;
    CanvasTest::TearDown();
}

void PanelTest::MakePanel()
{
    m_panelFrame = new wxFrame(nullptr, wxID_ANY, wxS("panel"), wxPoint(0, 0), wxSize(900, 640));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    panel = new CDesignPanel(m_panelFrame, 10050);
    sizer->Add(panel, 1, wxEXPAND);
    m_panelFrame->SetSizer(sizer);
    m_panelFrame->Show();
    m_panelFrame->Layout();
    // Waits up to 2 seconds for the canvas to be on screen with a nonzero width, then calls
    // InitView only after a further short run of events.
    Run(2, [this] { return panel->GetCanvas()->IsShownOnScreen() && panel->GetCanvas()->GetClientSize().x > 0; });
    m_panelFrame->Raise();
    Run(0.1);
    panel->GetCanvas()->InitView();
}

void PanelTest::Open(const std::vector<std::pair<int, std::string>>& steps)
{
    NewGarment(steps);
    panel->OnGarmentLoaded();
    Settle();
}

void PanelTest::InputBar(int inputs)
{
    CInputTool::inputs = inputs;
    // A fresh tool each time: another id first.
    panel->GetCanvas()->GetToolManage()->SetTool(1, nullptr);
    panel->GetCanvas()->GetToolManage()->SetTool(50000, CLASSINFO(CInputTool));
    Settle();
}

std::vector<std::string> PanelTest::Cells(const CGrid* grid)
{
    std::vector<std::string> out;
    if (grid->GetRowCount() < 1)
        return out;
    for (int i = 0; i < grid->GetColumnCount(); ++i)
    {
        const CVariant cell = grid->GetAsVariant(0, i);
        // An empty cell gives ""; any other is read as a float and formatted with %g, so 2.0 gives
        // "2" and 1.5 gives "1.5".
        out.push_back(cell.IsEmpty() ? std::string() : std::string(wxString::Format("%g", grid->GetAsFloat(0, i)).utf8_str()));
    }
    return out;
}

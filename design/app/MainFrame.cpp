/*
 * Builds and runs the main window: a menu bar, and a top row holding the tool bar, zoom box, catch
 * strip and buttons, above the tool panel whose canvas does the drawing. A process-wide key filter
 * reports each key to KeySeen, so m_held knows which left and right Ctrl and Alt keys are down
 * before OnCharHook runs. OnCharHook routes function keys, Tab and Return to the catch strip, the
 * option bar or the canvas. The update-UI handlers ask CDesignApp::Running for the garment's state
 * each time. OnGarmentLoaded and OnGarmentClosed switch between the tool panel and the start movie
 * as a garment opens or closes.
 */
#include "design/app/MainFrame.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/busyinfo.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/canvas/ClipboardWatch.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointManage.h"
#include "platform/MessageBox.h"
#include "platform/UserTempFolder.h"

// Lets the class registry create the frame through the window-less default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, CShellFrame);

namespace {
// The key codes the toolkit gives the left and right Ctrl and Alt keys
// (right Alt is the third-level shift on many layouts).
constexpr long KeyControlL = 0xffe3;
constexpr long KeyControlR = 0xffe4;
constexpr long KeyMetaL = 0xffe7;
constexpr long KeyMetaR = 0xffe8;
constexpr long KeyAltL = 0xffe9;
constexpr long KeyAltR = 0xffea;
constexpr long KeyLevel3Shift = 0xfe03;

// False both when no application is running and when its garment is not valid; callers that pass
// this check may use CDesignApp::Running() without a null test.
bool GarmentOpen()
{
    CDesignApp* app = CDesignApp::Running();
    return app && app->GetGarment().IsValid();
}
} // namespace

// Sees every key on its way to any window of the program, so that the frame
// knows which of the left and right Ctrl and Alt keys are held when a key
// reaches its char hook.
class CHeldKeysFilter : public wxEventFilter
{
public:
    // Registers itself with every event handler of the program on construction and unregisters on
    // destruction. The frame owns it and deletes it in its destructor, so KeySeen is never called
    // on a destroyed frame.
    explicit CHeldKeysFilter(CMainFrame* frame) : m_frame(frame) { wxEvtHandler::AddFilter(this); }
    ~CHeldKeysFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        // Filters run before any handler, so the key that completes a pair is already counted when
        // the frame's char hook sees it. Char hook and key-down mark a key held; key-up releases
        // it.
        if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP)
            m_frame->KeySeen(long(static_cast<wxKeyEvent&>(event).GetRawKeyCode()), type != wxEVT_KEY_UP);
        // Only observes: every event goes on to its normal handlers.
        return Event_Skip;
    }

private:
    CMainFrame* m_frame;
};

// Update-UI handlers run when the toolkit refreshes menus and tool bars. The range entry covers
// ids 10126 to 10131, which are chain, wave, wall, double solid, double dash and solid-dash line.
// ID_LINE_TYPE is the submenu's own item, so it is only enabled and never checked.
wxBEGIN_EVENT_TABLE(CMainFrame, CShellFrame)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_CHAR_HOOK(CMainFrame::OnCharHook)
    EVT_ACTIVATE(CMainFrame::OnActivate)

    EVT_UPDATE_UI(CMainFrame::ID_SAVE, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_SAVE_AS, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_DXF1, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_DXF2, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_EXCEL, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_CLOSE, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_PRINT_PIECES, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_SIZE_GRID, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_ZOOM_BOX, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_LOCK_ZOOM, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_CATCH_PANEL, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_GEN_ALL_SIZES, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_UNDO, CMainFrame::OnUpdateUndo)
    EVT_UPDATE_UI(CMainFrame::ID_REDO, CMainFrame::OnUpdateRedo)
    EVT_UPDATE_UI(CMainFrame::ID_COPY, CMainFrame::OnUpdateCopy)
    EVT_UPDATE_UI(CMainFrame::ID_PASTE, CMainFrame::OnUpdatePaste)
    // The zoom tool and the tools of the menus: checked while their tool
    // runs, as the tool panel's rule says.
    EVT_UPDATE_UI(CMainFrame::ID_ZOOM_TOOL, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_SPECIAL_CUT, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_LINE_COLOR, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_LINE_TYPE, CMainFrame::OnUpdateOpen)
    EVT_UPDATE_UI(CMainFrame::ID_SOLID_LINE, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_DASH_LINE, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_DOT_DASH_LINE, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI_RANGE(CMainFrame::ID_CHAIN_LINE, CMainFrame::ID_SOLID_DASH_LINE, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_LABEL, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_WELT, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_JOIN_OBJECTS, CMainFrame::OnUpdateTool)
    EVT_UPDATE_UI(CMainFrame::ID_ENCRYPT, CMainFrame::OnUpdateEncrypt)
    EVT_UPDATE_UI(CMainFrame::ID_DECRYPT, CMainFrame::OnUpdateDecrypt)
    EVT_UPDATE_UI(CMainFrame::ID_CANCEL_PROTECT, CMainFrame::OnUpdateCancelProtect)
    EVT_UPDATE_UI(CMainFrame::ID_DESIGN_BAR, CMainFrame::OnUpdateDesignBar)
wxEND_EVENT_TABLE()

// The zoom Lock keeps: [Zoom] Vurovi.
CMainFrame::CMainFrame() : CShellFrame(wxS("Zoom"), wxS("Vurovi"))
{
}

// Delegates to the default constructor so the shell frame gets its zoom keys before anything is
// built.
CMainFrame::CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : CMainFrame()
{
    // Zuro's plot jobs may be waiting in the folder while it runs.
    if (FindWindowByTitle(_("Pattara Zuro System"), wxString()).empty())
        SweepSpoolFolder(SpoolFolder());
    // The window must exist before CreateControls makes its children, and the controls must exist
    // before commands are bound and the window is sized.
    CreateFrame(parent, id, title, pos, size, style);
    CreateControls();
    BindCommands();
    FitToDisplay();
    // Made after the controls; KeySeen touches only m_held, so the filter is harmless from here
    // on.
    m_keyFilter = new CHeldKeysFilter(this);
    // Until this line OnUpdatePaste sees a null watch and keeps Paste disabled.
    m_clipboardWatch = std::make_unique<CClipboardWatch>();
    StartPlots();
    // The window can be found by Zuro (by its title) from now on.
    RegisterHandOver([this](const wxString& path) { OnHandOverPath(path); });
}

CMainFrame::~CMainFrame()
{
    // Plots are ended before the key filter goes, while the window is still whole.
    EndPlots();
    delete m_keyFilter;
}

void CMainFrame::LayoutPlotStatus()
{
    // The plot status button sits in the top row, so showing or hiding it only needs this row laid
    // out again.
    m_topRow->Layout();
}

void CMainFrame::CreateControls()
{
    struct Item
    {
        // A zero id makes fill append a separator; the other fields are then ignored.
        int id; // 0: a separator
        const char* label;
        wxItemKind kind;
        const char* help;
        const char* bitmap;
    };
    // Labels and help texts are wxTRANSLATE markers, which leave the text unchanged here; each
    // entry goes to AppendMenuItem together with its bitmap path, or null for none.
    auto fill = [](wxMenu* menu, std::initializer_list<Item> items) {
        for (const Item& it : items)
            AppendMenuItem(menu, it.id, it.label, it.help, it.bitmap, it.kind);
    };
    // Short names keep the item tables readable: N for a plain item, C for a check item.
    const wxItemKind N = wxITEM_NORMAL, C = wxITEM_CHECK;

    wxMenuBar* bar = new wxMenuBar;
    wxMenu* file = new wxMenu;
    fill(file,
         {{ID_NEW, wxTRANSLATE("&New\tCtrl+N"), N, wxTRANSLATE("Create new garment"), "XPM/New.xpm"},
          {ID_OPEN, wxTRANSLATE("&Open\tCtrl+O"), N, wxTRANSLATE("Open exist garment"), "XPM/open.xpm"},
          {0, nullptr, N, nullptr, nullptr},
          {ID_SAVE, wxTRANSLATE("&Save\tCtrl+S"), N, wxTRANSLATE("Save current garment"), "XPM/save.xpm"},
          {ID_SAVE_AS, wxTRANSLATE("Save &As"), N, wxTRANSLATE("Save current garment as other"), "XPM/saveas.xpm"},
          {0, nullptr, N, nullptr, nullptr},
          {ID_IMPORT_GMT, wxTRANSLATE("Import &Gmt"), N, wxTRANSLATE("Import VER1 CAD data"), nullptr},
          {ID_IMPORT_PLT, wxTRANSLATE("Import &Plt"), N, wxTRANSLATE("Import Plotter file"), nullptr},
          {ID_IMPORT_DXF, wxTRANSLATE("&Import Dxf"), N, wxTRANSLATE("Import dxf file"), nullptr},
          {ID_EXPORT_DXF1, wxTRANSLATE("Export Dxf &1"), N, wxTRANSLATE("Export dxf file"), nullptr},
          {ID_EXPORT_DXF2, wxTRANSLATE("Export Dxf &2"), N, wxTRANSLATE("Export dxf file"), nullptr},
          {0, nullptr, N, nullptr, nullptr},
          {ID_EXPORT_EXCEL, wxTRANSLATE("Export Exce&l"), N,
           wxTRANSLATE("Export size grid and mark information to excel"), nullptr},
          {0, nullptr, N, nullptr, nullptr},
          {ID_CLOSE, wxTRANSLATE("&Close"), N, wxTRANSLATE("Close current garment"), "XPM/close.xpm"},
          {0, nullptr, N, nullptr, nullptr}});
    // The recent-files submenu starts empty.
    file->Append(ID_RECENT_FILES, _("Recent Files"), new wxMenu, wxString());
    fill(file, {{0, nullptr, N, nullptr, nullptr},
                {ID_EXIT, wxTRANSLATE("E&xit\tAlt+F4"), N, wxTRANSLATE("Exit the CAD system"), "XPM/quit.xpm"}});
    bar->Append(file, _("&File"));

    wxMenu* edit = new wxMenu;
    fill(edit,
         {{ID_UNDO, wxTRANSLATE("&Undo\tCtrl+Z"), N, wxTRANSLATE("Undo current action"), "XPM/undo.xpm"},
          {ID_REDO, wxTRANSLATE("&Redo\tCtrl+Y"), N, wxTRANSLATE("Redo current undo action"), "XPM/redo.xpm"},
          {0, nullptr, N, nullptr, nullptr},
          {ID_COPY, wxTRANSLATE("&Copy\tCtrl+C"), C, wxTRANSLATE("Copy selected objects to clipboard"), "XPM/COPY.XPM"},
          {ID_PASTE, wxTRANSLATE("&Paste\tCtrl+V"), N, wxTRANSLATE("Paste objects from clipboard"), "XPM/PASTE.XPM"}});
    bar->Append(edit, _("&Edit"));

    wxMenu* tools = new wxMenu;
    fill(tools, {{ID_PRINT_PIECES, wxTRANSLATE("P&rint pieces"), N, wxTRANSLATE("Print pieces"), "XPM/print.xpm"},
                 {0, nullptr, N, nullptr, nullptr},
                 {ID_DIGITAL, wxTRANSLATE("&Digital"), N, wxTRANSLATE("Read piece from digital"), nullptr},
                 {0, nullptr, N, nullptr, nullptr},
                 {ID_SPECIAL_CUT, wxTRANSLATE("&Special Cut"), C, wxTRANSLATE("Special Cut"), nullptr},
                 {ID_LINE_COLOR, wxTRANSLATE("Line color"), C, wxTRANSLATE("Set line color"), nullptr}});
    wxMenu* lineTypes = new wxMenu;
    fill(lineTypes,
         {{ID_SOLID_LINE, wxTRANSLATE("Solid line"), C, wxTRANSLATE("Set solid line type"), nullptr},
          {ID_DASH_LINE, wxTRANSLATE("Dash line"), C, wxTRANSLATE("Set dash line type"), nullptr},
          {ID_DOT_DASH_LINE, wxTRANSLATE("Dot-Dash line"), C, wxTRANSLATE("Set dot-dash line type"), nullptr},
          {ID_CHAIN_LINE, wxTRANSLATE("Chain line"), C, wxTRANSLATE("Set chain line type"), nullptr},
          {ID_WAVE_LINE, wxTRANSLATE("Wave line"), C, wxTRANSLATE("Set wave line type"), nullptr},
          {ID_WALL_LINE, wxTRANSLATE("Wall line"), C, wxTRANSLATE("Set wall line type"), nullptr},
          {ID_DOUBLE_SOLID_LINE, wxTRANSLATE("Double solid line"), C, wxTRANSLATE("Set double solid line type"),
           nullptr},
          {ID_DOUBLE_DASH_LINE, wxTRANSLATE("Double dash line"), C, wxTRANSLATE("Set double dash line type"), nullptr},
          {ID_SOLID_DASH_LINE, wxTRANSLATE("Solid-Dash line"), C, wxTRANSLATE("Set solid dash line type"), nullptr}});
    // The line types form a submenu under one item, which is enabled with a garment but never
    // checked.
    tools->Append(ID_LINE_TYPE, _("Line type"), lineTypes, wxString());
    fill(tools, {{ID_LABEL, wxTRANSLATE("&Label"), C, wxTRANSLATE("Draw label flag"), nullptr},
                 {ID_WELT, wxTRANSLATE("&Welt"), C, wxTRANSLATE("Make welt"), nullptr},
                 {ID_JOIN_OBJECTS, wxTRANSLATE("&Join objects"), C, wxTRANSLATE("Move objects with one or two points"),
                  nullptr}});
    bar->Append(tools, _("&Tools"));

    wxMenu* system = new wxMenu;
    fill(system,
         {{ID_SYSTEM_OPTION, wxTRANSLATE("System &option"), N, wxTRANSLATE("Config system option"), nullptr},
          {ID_TEMPLATE_OPTION, wxTRANSLATE("&Template"), N, wxTRANSLATE("Config template option"), nullptr},
          {0, nullptr, N, nullptr, nullptr},
          {ID_SETUP_PLOTTER, wxTRANSLATE("Setup P&lotter"), N, wxTRANSLATE("Setup the plotter configure"), nullptr}});
    bar->Append(system, _("&System"));

    wxMenu* security = new wxMenu;
    fill(security,
         {{ID_ENCRYPT, wxTRANSLATE("&Encrypt data"), N, wxTRANSLATE("Encrypt current garment"), nullptr},
          {ID_DECRYPT, wxTRANSLATE("&Decrypt data"), N, wxTRANSLATE("Decrypt current garment"), nullptr},
          {0, nullptr, N, nullptr, nullptr},
          {ID_CANCEL_PROTECT, wxTRANSLATE("&Cancel protect"), N, wxTRANSLATE("Cancel data protected"), nullptr}});
    bar->Append(security, _("Sec&urity"));

    wxMenu* view = new wxMenu;
    fill(view,
         {{ID_SIZE_GRID, wxTRANSLATE("&Sizegrid"), N, wxTRANSLATE("View/Edit size grid"), "XPM/grid.xpm"},
          {0, nullptr, N, nullptr, nullptr},
          {ID_EDIT_PARTS, wxTRANSLATE("Edit parts"), N, wxTRANSLATE("Edit default parts"), nullptr},
          {ID_EDIT_PIECE_NAMES, wxTRANSLATE("Edit piece names"), N, wxTRANSLATE("Edit default piece names"), nullptr},
          {ID_EDIT_MATERIAL, wxTRANSLATE("Edit material"), N, wxTRANSLATE("Edit default material"), nullptr},
          {0, nullptr, N, nullptr, nullptr},
          {ID_DESIGN_BAR, wxTRANSLATE("DesignBar"), C, wxTRANSLATE("Show design toolbar"), nullptr}});
    bar->Append(view, _("&View"));

    wxMenu* help = new wxMenu;
    fill(help, {{ID_ABOUT, wxTRANSLATE("&About"), N, wxTRANSLATE("About the vestra CAD system"), nullptr}});
    bar->Append(help, _("&Help"));
    // All six menus are in place before the bar is given to the frame.
    SetMenuBar(bar);

    // ---- the main panel and its top row
    m_mainPanel = new wxPanel(this, ID_MAIN_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL);
    // Two rows: the top row takes its natural height (proportion 0) and the tool panel below it
    // takes all the remaining height (proportion 1).
    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainPanel->SetSizer(mainSizer);
    m_topRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(m_topRow, 0, wxEXPAND);

    m_toolBar = new wxToolBar(m_mainPanel, ID_TOOL_BAR, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    const Tool toolsBefore[] = {
        {ID_NEW, wxTRANSLATE("New"), "XPM/New.xpm", wxTRANSLATE("Create new garment"), N},
        {ID_OPEN, wxTRANSLATE("Open"), "XPM/open.xpm", wxTRANSLATE("Open exist garment"), N},
        {ID_SAVE, wxTRANSLATE("Save"), "XPM/save.xpm", wxTRANSLATE("Save current garment"), N},
        {0, nullptr, nullptr, nullptr, N},
        {ID_UNDO, wxTRANSLATE("Undo"), "XPM/undo.xpm", wxTRANSLATE("Undo current action"), N},
        {ID_REDO, wxTRANSLATE("Redo"), "XPM/redo.xpm", wxTRANSLATE("Redo current undo action"), N},
        {0, nullptr, nullptr, nullptr, N},
        {ID_PRINT_PIECES, wxTRANSLATE("Print"), "XPM/print.xpm", wxTRANSLATE("Print pieces"), N},
        {0, nullptr, nullptr, nullptr, N},
        {ID_SIZE_GRID, wxTRANSLATE("Grid"), "XPM/grid.xpm", wxTRANSLATE("View/Edit size grid"), N},
        {0, nullptr, nullptr, nullptr, N},
        // Pressed while the zoom tool runs (OnUpdateTool): a toggle, since
        // the toolkit keeps a radio button pressed that is alone in its group.
        {ID_ZOOM_TOOL, wxTRANSLATE("Zoom"), "XPM/Find.xpm", wxTRANSLATE("Zoom"), wxITEM_CHECK},
    };
    // Each entry becomes a tool or, with id 0, a separator, in the order of the table.
    for (const Tool& t : toolsBefore)
        AddTool(t);
    AddZoomBox(0);
    AddTurnButton(ID_TURN_ZURO, _("Turn Zuro"), _("Enter Zuro System"));
    // Realize must come after every tool, the zoom box and the Zuro button are added; the best
    // size read on the next line is only right after it.
    m_toolBar->Realize();
    // Wide enough for every tool at 420 pixels or more; the bar is the one
    // part of the row that gives way on a narrow window (what it cannot show
    // is in its overflow menu), and it takes next to none of the room to
    // spare, which goes to the gap before the buttons on the right.
    m_toolBar->SetMinSize(wxSize(std::max(420, m_toolBar->GetBestSize().x), -1));
    m_topRow->Add(m_toolBar, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    // A fixed 50-pixel gap between the tool bar and the catch strip.
    m_topRow->Add(50, 5, 0);

    m_catchPanel = new wxPanel(m_mainPanel, ID_CATCH_PANEL, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxTAB_TRAVERSAL);
    m_catchSizer = new wxBoxSizer(wxHORIZONTAL);
    m_catchPanel->SetSizer(m_catchSizer);
    CreateCatchStrip();
    m_topRow->Add(m_catchPanel, 0, wxALIGN_CENTER_VERTICAL);
    // Spare width is split 10000 to 1 between this gap and the tool bar: 10001 spare pixels give
    // the gap 10000 and the bar 1.
    m_topRow->Add(5, 5, 10000);

    const wxBitmap genAll = GetBitmapResource(wxS("XPM/GenAllSize.xpm"));
    // A blank 20 x 20 bitmap stands in when the resource cannot be loaded, so the button keeps its
    // size.
    m_genAllSizes = new wxBitmapButton(m_mainPanel, ID_GEN_ALL_SIZES, genAll.IsOk() ? genAll : Blank(20, 20),
                                       wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    m_genAllSizes->SetHelpText(_("Generate all sizes data"));
    m_genAllSizes->SetToolTip(_("Generate all sizes data"));
    m_topRow->Add(m_genAllSizes, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // 150 pixels wide, hidden and disabled until a plot runs; LayoutPlotStatus makes the row take
    // it in.
    m_plotStatus = new wxBitmapButton(m_mainPanel, ID_PLOT_STATUS, Blank(1, 1), wxDefaultPosition, wxSize(150, -1));
    m_plotStatus->SetHelpText(_("Click left mouse button to cancel plotting task"));
    m_plotStatus->SetToolTip(_("Click left mouse button to cancel plotting task"));
    m_plotStatus->Hide();
    m_plotStatus->Disable();
    m_topRow->Add(m_plotStatus, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Hidden until OnGarmentLoaded shows it; wxWANTS_CHARS lets Tab and Return reach it and its
    // children instead of being used for navigation.
    m_toolPanel = new CDesignPanel(m_mainPanel, ID_TOOL_PANEL, wxDefaultPosition, wxDefaultSize,
                                   wxBORDER_NONE | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_toolPanel->Hide();
    mainSizer->Add(m_toolPanel, 1, wxEXPAND);
    // The canvas belongs to the tool panel; each canvas method of this class dereferences m_canvas
    // without a test and relies on it being set here.
    m_canvas = m_toolPanel->GetCanvas();

    // The start movie is sized to the tool panel as it is now, before any layout; OnSize gives it
    // its real place later.
    CreateMovie(m_mainPanel, m_toolPanel->GetSize());
}

// ---------------------------------------------------------------- canvas

void CMainFrame::FocusCanvas()
{
    // While no garment is open the tool panel is hidden and the canvas is not given the focus.
    if (m_toolPanel->IsShown())
        m_canvas->SetFocus();
}

void CMainFrame::RenderCanvas(bool rebuild)
{
    m_canvas->Render(rebuild);
}

void CMainFrame::SendKeyToCanvas(int keyCode)
{
    // Builds a key-down event and hands it straight to the tool manager, skipping the canvas's own
    // event handling. Without a tool manager the key is dropped.
    if (CToolManage* tools = m_canvas->GetToolManage())
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCode;
        key.SetEventObject(m_canvas);
        tools->OnKeyDown(key);
    }
}

float CMainFrame::GetCanvasZoom() const
{
    return m_canvas->GetZoom();
}

// Always succeeds, and reports the canvas's current zoom.
bool CMainFrame::CanvasZoom(float& zoom) const
{
    zoom = GetCanvasZoom();
    return true;
}

bool CMainFrame::ZoomCanvas(float zoom, float& shown)
{
    // The shown value is read back from the canvas, not copied from the request, so the caller
    // sees the zoom the canvas actually took.
    CToolZoom::SetZoom(zoom, m_canvas);
    shown = GetCanvasZoom();
    return true;
}

// The undo and redo rules use this to keep history commands off while a tool is still working.
bool CMainFrame::IsToolBusy() const
{
    return m_canvas->IsToolBusy();
}

// ---------------------------------------------------------------- document

void CMainFrame::OnGarmentLoaded()
{
    CDesignApp* app = CDesignApp::Running();
    // Without a running application there is no garment to show.
    if (!app)
        return;
    CGarment& garment = app->GetGarment();
    // The busy notice stays up until this method returns.
    wxBusyInfo busy(_("Please wait, loading data..."), this);

    SetTitle(_("Pattara Vurovi System") + wxS(" - ") + garment.GetFile());
    // Called on the garment's history before any edit can be made.
    garment.GetActionList()->SaveUndo();

    // The catch strip is filled before the tool panel is shown.
    LoadCatchStrip();

    // Show, then Layout, then InitView: the canvas has its laid-out size by the time its view is
    // set up.
    m_toolPanel->Show();
    m_mainPanel->Layout();
    m_canvas->InitView();
    FocusCanvas();
    m_toolPanel->OnGarmentLoaded();

    // After InitView, so the box shows the zoom of the new view.
    LoadZoomBox();

    // The password prompt comes once loading is done.
    if (garment.IsReadOnly())
        GetEventHandler()->AddPendingEvent(wxCommandEvent(wxEVT_MENU, ID_DECRYPT));

    // The start movie goes away only once everything else is ready.
    ShowMovie(false);
}

void CMainFrame::OnGarmentClosed()
{
    // The reverse of OnGarmentLoaded: the movie comes back first, then the strip and panel are
    // emptied and hidden.
    ShowMovie(true);
    SetTitle(_("Pattara Vurovi System"));
    CloseCatchStrip();
    m_toolPanel->OnGarmentClosed();
    m_toolPanel->Hide();
    m_mainPanel->Layout();
}

// ---------------------------------------------------------------- events

bool CMainFrame::CloseDocument()
{
    CDesignApp* app = CDesignApp::Running();
    // With no application there is nothing to close, and the shell may go on. Otherwise the
    // garment's own close decides.
    return !app || app->CloseGarment();
}

void CMainFrame::OnSize(wxSizeEvent& event)
{
    // Skipped so the sizers still lay out the frame.
    event.Skip();
    if (!m_movie.IsWindow())
        return;
    const wxSize client = GetClientSize();
    // The movie covers the client area below the tool bar and 5 more pixels. With an 800 x 600
    // client and a 30-pixel bar it is placed at y 35, 800 x 565.
    const int top = m_toolBar ? m_toolBar->GetSize().y + 5 : 0;
    m_movie.MoveWindow(0, top, client.x, client.y - top);
}

void CMainFrame::OnActivate(wxActivateEvent& event)
{
    // Keys let go of while another window had them are not seen.
    if (!event.GetActive())
        m_held = HeldKeys();
    event.Skip();
}

void CMainFrame::KeySeen(long rawCode, bool down)
{
    // Left Meta counts as left Alt. Right Alt, right Meta and the third-level shift count as right
    // Alt. Any other code leaves m_held unchanged.
    switch (rawCode)
    {
    case KeyControlL:
        m_held.leftCtrl = down;
        break;
    case KeyControlR:
        m_held.rightCtrl = down;
        break;
    case KeyAltL:
    case KeyMetaL:
        m_held.leftAlt = down;
        break;
    case KeyAltR:
    case KeyMetaR:
    case KeyLevel3Shift:
        m_held.rightAlt = down;
        break;
    default:
        break;
    }
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // Passed on by default; each case that uses the key calls Skip(false).
    event.Skip();
    // Without an open garment no key is handled here, and the held-key checks below are skipped
    // too.
    if (!GarmentOpen())
        return;
    const int key = event.GetKeyCode();
    switch (key)
    {
    case WXK_F1:
        if (wxHelpProvider* help = wxHelpProvider::Get())
            help->ShowHelp(m_canvas);
        break;
    case WXK_F2:
    case WXK_F3:
    case WXK_F4:
    {
        event.Skip(false);
        wxCommandEvent mode(wxEVT_CHOICE, ID_CATCH_MODE);
        // F2, F3 and F4 become choice 0, 1 and 2 (Length, Scale, Angle). The event is processed at
        // once as if the mode choice had changed.
        mode.SetInt(key - WXK_F2);
        mode.SetEventObject(this);
        GetEventHandler()->ProcessEvent(mode);
        break;
    }
    case WXK_F5:
        SendKeyToCanvas(WXK_F5);
        break;
    case WXK_TAB:
        // The option bar's inputs take the focus in turn.
        if (!event.HasAnyModifiers() && m_toolPanel->FocusNextInput())
            event.Skip(false);
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    {
        const wxWindow* focus = wxWindow::FindFocus();
        // A null focus gives wxID_NONE, which matches none of the ids below.
        const int id = focus ? focus->GetId() : wxID_NONE;
        if (id == ID_ZOOM_BOX)
        {
            event.Skip(false);
            // Return in the zoom box is turned into the box's own enter event carrying its text.
            // The method then returns, so this key does not reach the held-key checks below.
            wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_ZOOM_BOX);
            enter.SetString(m_zoomBox->GetValue());
            enter.SetEventObject(m_zoomBox);
            GetEventHandler()->ProcessEvent(enter);
            return;
        }
        // In any of the catch or option-bar fields, Return is given to the canvas's tool instead
        // of the field.
        if (id == ID_CATCH_VALUE || id == ID_CATCH_STEP || id == ID_INPUT1_VALUE || id == ID_INPUT1_STEP ||
            id == ID_INPUT2_VALUE || id == ID_INPUT2_STEP)
        {
            event.Skip(false);
            SendKeyToCanvas(WXK_RETURN);
        }
        break;
    }
    default:
        break;
    }

    // Checked after every key that reaches the hook, so each further key pressed while both Ctrl
    // keys are down toggles the ids again. The application cannot be null here because GarmentOpen
    // passed above.
    if (m_held.leftCtrl && m_held.rightCtrl)
    {
        CDesignApp* app = CDesignApp::Running();
        app->ShowIds = !app->ShowIds;
        RenderCanvas(true);
    }
    // Both Alt keys run the size check on each key that arrives while they are held.
    if (m_held.leftAlt && m_held.rightAlt)
        CheckSizesAgree();
}

void CMainFrame::CheckSizesAgree()
{
    CGarment& garment = CDesignApp::Running()->GetGarment();
    CActionList* history = garment.GetActionList();
    const wxString baseName = history->GetBaseSize();
    // Without data for the base size there is nothing to compare against.
    const CDataManage* base = history->GetDM(baseName);
    if (!base)
        return;
    const CGrid* sizes = garment.GetSizeGrid();
    // Every column but the last is compared; a column with no data, or with the base's own data,
    // is skipped.
    for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
    {
        const wxString name = sizes->GetColumn(i)->GetName();
        const CDataManage* data = history->GetDM(name);
        if (!data || data == base)
            continue;
        const char* message = nullptr;
        // The object count is compared first; the point count only when the object counts agree.
        if (data->GetObjectCount() != base->GetObjectCount())
            message = wxTRANSLATE("各码对象数量不一致！");
        else if (data->GetPM()->GetPointCount() != base->GetPM()->GetPointCount())
            message = wxTRANSLATE("各码点数不一致！");
        if (message)
        {
            // The message is translated at run time from its UTF-8 text. Only the first mismatch
            // is shown, and nothing is shown when all sizes agree.
            ShowMessageBox(wxGetTranslation(wxString::FromUTF8(message)), wxString(wxMessageBoxCaptionStr), wxOK,
                           this);
            return;
        }
    }
}

void CMainFrame::OnZoomEnter(wxCommandEvent&)
{
    // The number the box's text starts with: "150%" and "150" both give 150.
    ApplyZoomText(m_zoomBox->GetValue());
}

// ---------------------------------------------------------------- update rules

void CMainFrame::OnUpdateOpen(wxUpdateUIEvent& event)
{
    event.Enable(GarmentOpen());
}

void CMainFrame::OnUpdateUndo(wxUpdateUIEvent& event)
{
    // Undo and redo also stay off while a tool is busy, so the history does not change under a
    // running tool.
    event.Enable(GarmentOpen() && CDesignApp::Running()->GetGarment().CanUndo() && !IsToolBusy());
}

void CMainFrame::OnUpdateRedo(wxUpdateUIEvent& event)
{
    event.Enable(GarmentOpen() && CDesignApp::Running()->GetGarment().CanRedo() && !IsToolBusy());
}

void CMainFrame::OnUpdateTool(wxUpdateUIEvent& event)
{
    event.Enable(GarmentOpen());
    // The panel gets the event after it has been enabled, so it can set the check state of the
    // running tool.
    m_toolPanel->OnUpdateToolCommand(event);
}

void CMainFrame::OnUpdateCopy(wxUpdateUIEvent& event)
{
    bool enable = false;
    if (GarmentOpen())
    {
        // The data the history returns without a size name; Copy needs at least one object in it.
        const CDataManage* shown = CDesignApp::Running()->GetGarment().GetActionList()->GetDM();
        enable = shown && shown->GetObjectCount() > 0;
    }
    event.Enable(enable);
    // Copy is a tool too: checked while it runs.
    m_toolPanel->OnUpdateToolCommand(event);
}

// The clipboard's last answer: asking it here would wait in a nested event
// loop, in which this handler may run again.
void CMainFrame::OnUpdatePaste(wxUpdateUIEvent& event)
{
    // Uses the watch's stored answer; a null watch keeps Paste disabled.
    event.Enable(GarmentOpen() && m_clipboardWatch && m_clipboardWatch->HoldsBlock());
}

void CMainFrame::OnUpdateEncrypt(wxUpdateUIEvent& event)
{
    const CGarment* g = GarmentOpen() ? &CDesignApp::Running()->GetGarment() : nullptr;
    // With a garment open, exactly one of the three security commands is enabled. Read-only allows
    // Decrypt; writable without a password allows Encrypt; writable with a password allows Cancel
    // protect.
    event.Enable(g && !g->IsReadOnly() && g->GetPassword().empty());
}

void CMainFrame::OnUpdateDecrypt(wxUpdateUIEvent& event)
{
    const CGarment* g = GarmentOpen() ? &CDesignApp::Running()->GetGarment() : nullptr;
    event.Enable(g && g->IsReadOnly());
}

void CMainFrame::OnUpdateCancelProtect(wxUpdateUIEvent& event)
{
    const CGarment* g = GarmentOpen() ? &CDesignApp::Running()->GetGarment() : nullptr;
    event.Enable(g && !g->IsReadOnly() && !g->GetPassword().empty());
}

void CMainFrame::OnUpdateDesignBar(wxUpdateUIEvent& event)
{
    event.Enable(GarmentOpen());
    // The check follows the design bar's actual visibility, so it stays right however the bar was
    // shown or hidden.
    event.Check(m_toolPanel && m_toolPanel->IsDesignBarShown());
}

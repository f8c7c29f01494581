/*
 * Builds the main window's menus, tool bar, plot-status button and marker panel, and routes their
 * command ids to handlers through the event table. The update-UI handlers enable the project
 * commands only while the application object reports an open project. OnMarkLoaded and
 * OnMarkClosed swap the marker panel and the start movie, and both fill the client area in OnSize.
 * The zoom overrides connect the shell's zoom box to the canvas. The constructor's order matters:
 * sweep the spool folder, create the frame, build the controls, fit to the display, start
 * plotting, then register for hand-over; the destructor ends plotting.
 */
#include "mark/app/MainFrame.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/busyinfo.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"

// Registers the class for dynamic creation, which uses the window-less default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, CShellFrame);

namespace {
// The dynamic_cast gives null when the running application object is not a CMarkApp, so every
// caller checks for null.
CMarkApp* App()
{
    return dynamic_cast<CMarkApp*>(wxApp::GetInstance());
}

// False both without an application object and without an open project, so the commands guarded by
// it stay disabled either way.
bool MarkOpen()
{
    CMarkApp* app = App();
    return app && app->IsMarkOpen();
}
} // namespace

// The five output ids share OnMarkOutput and the five device set-up ids share OnDeviceSetup; those
// handlers switch on the event id. Recent-file items arrive as one id range, and the update-UI
// entries grey out the save, export, output and zoom commands while no project is open.
wxBEGIN_EVENT_TABLE(CMainFrame, CShellFrame)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_ERASE_BACKGROUND(CMainFrame::OnEraseBackground)
    EVT_CHAR_HOOK(CMainFrame::OnCharHook)

    EVT_MENU(CMainFrame::ID_NEW, CMainFrame::OnNew)
    EVT_MENU(CMainFrame::ID_OPEN, CMainFrame::OnOpen)
    EVT_MENU(CMainFrame::ID_SAVE, CMainFrame::OnSave)
    EVT_MENU(CMainFrame::ID_SAVE_AS, CMainFrame::OnSaveAs)
    EVT_MENU(CMainFrame::ID_CLOSE, CMainFrame::OnCloseMark)
    EVT_MENU(CMainFrame::ID_EXIT, CMainFrame::OnExit)
    EVT_MENU_RANGE(CMainFrame::ID_RECENT_FIRST, CMainFrame::ID_RECENT_LAST, CMainFrame::OnRecentFile)
    EVT_MENU(CMainFrame::ID_EXPORT_EXCEL, CMainFrame::OnExportExcel)
    EVT_MENU(CMainFrame::ID_EXPORT_TAC, CMainFrame::OnExportTAC)
    EVT_MENU(CMainFrame::ID_EXPORT_NC, CMainFrame::OnExportNC)
    EVT_MENU(CMainFrame::ID_UNDO, CMainFrame::OnUndo)
    EVT_MENU(CMainFrame::ID_REDO, CMainFrame::OnRedo)
    EVT_MENU(CMainFrame::ID_PRINT_MARK, CMainFrame::OnMarkOutput)
    EVT_MENU(CMainFrame::ID_CUT_DRAW_MARK, CMainFrame::OnMarkOutput)
    EVT_MENU(CMainFrame::ID_CUT_MARK, CMainFrame::OnMarkOutput)
    EVT_MENU(CMainFrame::ID_LASER6535, CMainFrame::OnMarkOutput)
    EVT_MENU(CMainFrame::ID_LASER_CUT_MARK, CMainFrame::OnMarkOutput)
    EVT_MENU(CMainFrame::ID_SETUP_PLOTTER, CMainFrame::OnDeviceSetup)
    EVT_MENU(CMainFrame::ID_SETUP_CUT_DRAW, CMainFrame::OnDeviceSetup)
    EVT_MENU(CMainFrame::ID_SETUP_CUT, CMainFrame::OnDeviceSetup)
    EVT_MENU(CMainFrame::ID_SETUP_LASER6535, CMainFrame::OnDeviceSetup)
    EVT_MENU(CMainFrame::ID_SETUP_AURI_LASER, CMainFrame::OnDeviceSetup)
    EVT_MENU(CMainFrame::ID_SETUP_PRINT, CMainFrame::OnSetupPrint)
    EVT_MENU(CMainFrame::ID_BACK_COLOR, CMainFrame::OnBackColor)
    EVT_MENU(CMainFrame::ID_AUTO_SAVE, CMainFrame::OnAutoSave)
    EVT_MENU(CMainFrame::ID_LANGUAGE, CMainFrame::OnLanguage)
    EVT_MENU(CMainFrame::ID_ABOUT, CMainFrame::OnAbout)
    EVT_MENU(CMainFrame::ID_ZOOM_TOOL, CMainFrame::OnZoomTool)
    EVT_BUTTON(CMainFrame::ID_TURN_VUROVI, CMainFrame::OnTurnDesign)

    EVT_UPDATE_UI(CMainFrame::ID_SAVE, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_SAVE_AS, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_EXCEL, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_TAC, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_EXPORT_NC, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_CLOSE, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_PRINT_MARK, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_CUT_DRAW_MARK, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_CUT_MARK, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_LASER6535, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_LASER_CUT_MARK, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_ZOOM_BOX, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_LOCK_ZOOM, CMainFrame::OnUpdateMarkOpen)
    EVT_UPDATE_UI(CMainFrame::ID_UNDO, CMainFrame::OnUpdateUndo)
    EVT_UPDATE_UI(CMainFrame::ID_REDO, CMainFrame::OnUpdateRedo)
    EVT_UPDATE_UI(CMainFrame::ID_ZOOM_TOOL, CMainFrame::OnUpdateZoomTool)
wxEND_EVENT_TABLE()

// The zoom Lock keeps: [Zuro] Zoom.
CMainFrame::CMainFrame() : CShellFrame(wxS("Zuro"), wxS("Zoom"))
{
}

// Delegates to the default constructor first, so the shell base is set up with the "Zuro" and
// "Zoom" keys before any window exists.
CMainFrame::CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : CMainFrame()
{
    // Left over from a run that ended early; Vurovi's plot jobs may be
    // waiting in the folder while it runs.
    if (FindWindowByTitle(_("Pattara Vurovi System"), wxString()).empty())
        SweepSpoolFolder(SpoolFolder(), true);
    // CreateFrame must come first, because CreateControls parents the menus, tool bar and panel to
    // this window. StartPlots runs only after CreateControls, so m_plotStatus already exists when
    // plotting begins.
    CreateFrame(parent, id, title, pos, size, style);
    CreateControls();
    FitToDisplay();
    StartPlots();
    // The window can be found by Vurovi (by its title) from now on.
    RegisterHandOver([this](const wxString& path) { OnHandOverPath(path); });
}

// Ends the plotting that the constructor started.
CMainFrame::~CMainFrame()
{
    EndPlots();
}

// Null until CreateControls has made the panel.
CMarkWnd* CMainFrame::GetMarkWnd() const
{
    return m_markPanel ? m_markPanel->GetMarkWnd() : nullptr;
}

void CMainFrame::CreateControls()
{
    // One menu entry as given to AppendMenuItem; label and help are only marked for translation
    // here.
    struct Item
    {
        int id; // 0: a separator
        const char* label;
        const char* help;
        const char* bitmap;
    };
    // Appends the items in order, so the order in each list below is the order in the menu.
    auto fill = [](wxMenu* menu, std::initializer_list<Item> items) {
        for (const Item& it : items)
            AppendMenuItem(menu, it.id, it.label, it.help, it.bitmap);
    };
    // An id of 0 with all pointers null produces a menu separator.
    const Item separator{0, nullptr, nullptr, nullptr};

    wxMenuBar* bar = new wxMenuBar;
    wxMenu* file = new wxMenu;
    fill(file, {{ID_NEW, wxTRANSLATE("&New\tCtrl+N"), wxTRANSLATE("Create new garment"), "XPM/New.xpm"},
                {ID_OPEN, wxTRANSLATE("&Open\tCtrl+O"), wxTRANSLATE("Open exist garment"), "XPM/open.xpm"},
                separator,
                {ID_SAVE, wxTRANSLATE("&Save\tCtrl+S"), wxTRANSLATE("Save current garment"), "XPM/save.xpm"},
                {ID_SAVE_AS, wxTRANSLATE("Save &As"), wxTRANSLATE("Save current garment as other"), "XPM/saveas.xpm"},
                separator,
                {ID_EXPORT_EXCEL, wxTRANSLATE("Export Exce&l"),
                 wxTRANSLATE("Export size grid and mark information to excel"), nullptr},
                {ID_EXPORT_TAC, wxTRANSLATE("Export &Tac"), wxTRANSLATE("Export TAC file"), nullptr},
                {ID_EXPORT_NC, wxTRANSLATE("导出NC文件"), wxTRANSLATE("导出NC文件"), nullptr},
                separator,
                {ID_CLOSE, wxTRANSLATE("&Close"), wxTRANSLATE("Close current garment"), "XPM/close.xpm"},
                separator});
    // The Recent Files submenu starts empty here; its entries are dispatched through the
    // ID_RECENT_FIRST to ID_RECENT_LAST range.
    file->Append(ID_RECENT_FILES, _("Recent Files"), new wxMenu, wxString());
    fill(file,
         {separator, {ID_EXIT, wxTRANSLATE("E&xit\tAlt+F4"), wxTRANSLATE("Exit the CAD system"), "XPM/quit.xpm"}});
    bar->Append(file, _("&File"));

    wxMenu* edit = new wxMenu;
    fill(edit, {{ID_UNDO, wxTRANSLATE("&Undo\tCtrl+Z"), wxTRANSLATE("Undo current action"), "XPM/undo.xpm"},
                {ID_REDO, wxTRANSLATE("&Redo\tCtrl+Y"), wxTRANSLATE("Redo current undo action"), "XPM/redo.xpm"}});
    bar->Append(edit, _("&Edit"));

    wxMenu* tools = new wxMenu;
    fill(tools,
         {{ID_PRINT_MARK, wxTRANSLATE("&Print mark\tCtrl+P"), wxTRANSLATE("Print current mark"), "XPM/print.xpm"},
          {ID_CUT_DRAW_MARK, wxTRANSLATE("Cut-Draw &mark"), wxTRANSLATE("Cut-Draw mark"), "XPM/print.xpm"},
          {ID_CUT_MARK, wxTRANSLATE("&Cut mark"), wxTRANSLATE("Output to cut machine"), nullptr},
          {ID_LASER6535, wxTRANSLATE("Laser&6535"), "", nullptr},
          {ID_LASER_CUT_MARK, wxTRANSLATE("&LaserCutMark"), wxTRANSLATE("Output to laser cut machine"), nullptr}});
    bar->Append(tools, _("&Tools"));

    wxMenu* system = new wxMenu;
    fill(system,
         {{ID_SETUP_PLOTTER, wxTRANSLATE("Setup P&lotter"), wxTRANSLATE("Setup the plotter configure"), nullptr},
          {ID_SETUP_CUT_DRAW, wxTRANSLATE("Setup Cut-&Draw Machine"), wxTRANSLATE("Setup cut-draw machine"), nullptr},
          {ID_SETUP_CUT, wxTRANSLATE("Setup &Cut Machine"), wxTRANSLATE("Setup cut machine"), nullptr},
          {ID_SETUP_LASER6535, wxTRANSLATE("Setup Laser&6535 Machine"), "", nullptr},
          {ID_SETUP_AURI_LASER, wxTRANSLATE("Setup Auri-&Laser Machine"), wxTRANSLATE("Setup auri-laser machine"),
           nullptr},
          {ID_SETUP_PRINT, wxTRANSLATE("Setup P&rint"), wxTRANSLATE("Setup the print configure"), nullptr},
          separator,
          {ID_BACK_COLOR, wxTRANSLATE("BackColor"), wxTRANSLATE("Setup background color"), nullptr},
          separator,
          {ID_AUTO_SAVE, wxTRANSLATE("AutoSave"), wxTRANSLATE("Set auto save time"), nullptr},
          separator,
          {ID_LANGUAGE, wxTRANSLATE("Language..."), wxTRANSLATE("Select language"), nullptr}});
    bar->Append(system, _("&System"));

    wxMenu* help = new wxMenu;
    fill(help, {{ID_ABOUT, wxTRANSLATE("&About"), wxTRANSLATE("About the vestra CAD system"), nullptr}});
    bar->Append(help, _("&Help"));
    SetMenuBar(bar);

    // ---- the tool bar
    m_toolBar = new wxToolBar(this, ID_TOOL_BAR, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    // Must be set before the tools are added so their bitmaps are scaled to 20 x 20.
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    const wxItemKind N = wxITEM_NORMAL;
    for (const Tool& t :
         {Tool{ID_NEW, wxTRANSLATE("New"), "XPM/New.xpm", wxTRANSLATE("Create new garment"), N},
          Tool{ID_OPEN, wxTRANSLATE("Open"), "XPM/open.xpm", wxTRANSLATE("Open exist garment"), N},
          Tool{ID_SAVE, wxTRANSLATE("Save"), "XPM/save.xpm", wxTRANSLATE("Save current garment"), N},
          Tool{0, nullptr, nullptr, nullptr, N},
          Tool{ID_UNDO, wxTRANSLATE("Undo"), "XPM/undo.xpm", wxTRANSLATE("Undo current action"), N},
          Tool{ID_REDO, wxTRANSLATE("Redo"), "XPM/redo.xpm", wxTRANSLATE("Redo current undo action"), N},
          Tool{0, nullptr, nullptr, nullptr, N},
          Tool{ID_CUT_MARK, wxTRANSLATE("LaserCutMark"), "XPM/print.xpm", wxTRANSLATE("Output to cut machine"), N},
          Tool{0, nullptr, nullptr, nullptr, N},
          // Pressed while the zoom mode runs (OnUpdateZoomTool): a toggle,
          // since the toolkit keeps a radio button pressed that is alone in
          // its group.
          Tool{ID_ZOOM_TOOL, wxTRANSLATE("Zoom"), "XPM/Find.xpm", wxTRANSLATE("Zoom"), wxITEM_CHECK}})
        AddTool(t);
    // wxWANTS_CHARS lets the zoom box receive keys such as Enter and Tab that would otherwise go
    // to navigation.
    AddZoomBox(wxWANTS_CHARS);
    AddTurnButton(ID_TURN_VUROVI, _("Turn Vurovi"), _("Enter Vurovi System"));
    // Starts with a 1 x 1 blank bitmap and zero width; LayoutPlotStatus gives it its real size.
    m_plotStatus = new wxBitmapButton(m_toolBar, ID_PLOT_STATUS, Blank(1, 1), wxDefaultPosition, wxSize(0, -1));
    const wxString plotHelp = _("Click left mouse button to cancel plotting task");
    m_plotStatus->SetHelpText(plotHelp);
    m_plotStatus->SetToolTip(plotHelp);
    m_toolBar->AddControl(m_plotStatus);
    // When the button does not fit, the overflow entry shows the plot progress as its label.
    // Activating the entry builds a button event with the button as its source and processes it,
    // so it takes the same path as a real click.
    AddOverflowEntry(
        m_plotStatus, [this] { return PlotButtonLabel(GetPlotProgress()); },
        [this] {
            wxCommandEvent click(wxEVT_BUTTON, ID_PLOT_STATUS);
            click.SetEventObject(m_plotStatus);
            m_plotStatus->GetEventHandler()->ProcessEvent(click);
        });
    // Realize must follow the last AddTool or AddControl, or the added items are not laid out.
    m_toolBar->Realize();
    SetToolBar(m_toolBar);
    // The button is hidden and disabled after Realize, so it still has its place in the tool bar.
    m_plotStatus->Hide();
    m_plotStatus->Disable();

    // ---- the side panel and the start movie
    m_markPanel = new CMarkPanel(this, ID_MARK_PANEL, wxDefaultPosition, wxDefaultSize,
                                 wxBORDER_NONE | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    // The panel stays hidden until OnMarkLoaded shows it.
    m_markPanel->Hide();

    // The movie is created at the panel's size and shows while no project is open.
    CreateMovie(this, m_markPanel->GetSize());
}

void CMainFrame::FocusCanvas()
{
    // A shown panel means a project is loaded, which is when the canvas is expected to exist.
    if (m_markPanel && m_markPanel->IsShown())
        GetMarkWnd()->SetFocus();
}

// ---------------------------------------------------------------- state

void CMainFrame::OnMarkLoaded()
{
    // Without a CMarkApp there is no project to show, so nothing changes.
    CMarkApp* app = App();
    if (!app)
        return;
    // The busy message lasts until this method returns.
    wxBusyInfo busy(_("Please wait, loading data..."), this);
    // Sets a title such as "Pattara Zuro System - " followed by the project's file path.
    SetTitle(_("Pattara Zuro System") + wxS(" - ") + app->GetMarkDataManage().GetFile());

    // The panel takes the project's data before it is shown, and SendSizeEvent then lets OnSize
    // stretch it over the client area before the canvas redraws.
    m_markPanel->OnMarkLoaded();
    m_markPanel->Show();
    SendSizeEvent();
    GetMarkWnd()->FocusAndRedraw();
    GetMarkWnd()->SetFocus();

    // The zoom box is filled only once the canvas is showing the project, and the movie is hidden
    // last.
    LoadZoomBox();
    ShowMovie(false);
}

void CMainFrame::OnMarkClosed()
{
    // The reverse of OnMarkLoaded: the movie comes back and the panel is hidden before it drops
    // its data.
    ShowMovie(true);
    SetTitle(_("Pattara Zuro System"));
    m_markPanel->Hide();
    m_markPanel->OnMarkClosed();
}

// ---------------------------------------------------------------- events

bool CMainFrame::CloseDocument()
{
    // Without an application object there is nothing to keep open, so closing may go on.
    CMarkApp* app = App();
    return !app || app->CloseMarkFile();
}

void CMainFrame::OnSize(wxSizeEvent& event)
{
    // Skip lets the base frame's own size handling run as well.
    event.Skip();
    // The frame keeps its tool bar above the client area itself; the panel
    // and the movie fill what is below it.
    const wxSize client = GetClientSize();
    // These members are null until CreateControls runs, and size events can already arrive during
    // CreateFrame.
    if (m_toolBar && m_plotStatus)
    {
        LayoutPlotStatus();
        m_toolBar->SetWindowStyleFlag(wxTB_FLAT | wxTB_HORIZONTAL);
    }
    // The panel and the movie both cover the whole client area; only one of them is shown at a
    // time.
    if (m_markPanel)
        m_markPanel->SetSize(0, 0, client.x, client.y);
    if (m_movie.IsWindow())
        m_movie.MoveWindow(0, 0, client.x, client.y);
}

void CMainFrame::LayoutPlotStatus()
{
    // Example: a 30-pixel tool bar gives a 150 x 26 button; a tool bar 4 pixels tall or less still
    // gives a height of 1.
    m_plotStatus->SetSize(150, std::max(m_toolBar->GetSize().y - 4, 1));
    m_toolBar->Refresh();
}

// Neither erases nor skips, so the default background erase is suppressed; the panel or the movie
// covers the client area.
void CMainFrame::OnEraseBackground(wxEraseEvent&)
{
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // Skipping first passes every key on, F1 included. Help is shown for the canvas only while a
    // project is open, and nothing happens without a help provider.
    event.Skip();
    if (MarkOpen() && event.GetKeyCode() == WXK_F1)
    {
        if (wxHelpProvider* help = wxHelpProvider::Get())
            help->ShowHelp(GetMarkWnd());
    }
}

// ---------------------------------------------------------------- zoom box

void CMainFrame::OnZoomEnter(wxCommandEvent& event)
{
    // The number the event's text starts with; the event goes on.
    event.Skip();
    ApplyZoomText(event.GetString());
}

// Returns false without a canvas and leaves zoom unchanged.
bool CMainFrame::CanvasZoom(float& zoom) const
{
    CMarkWnd* canvas = GetMarkWnd();
    if (!canvas)
        return false;
    zoom = canvas->GetZoom();
    return true;
}

// shown reports the value that was set, which is always the requested zoom.
bool CMainFrame::ZoomCanvas(float zoom, float& shown)
{
    CMarkWnd* canvas = GetMarkWnd();
    if (!canvas)
        return false;
    canvas->SetZoom(zoom);
    shown = zoom;
    return true;
}

// ---------------------------------------------------------------- update rules

void CMainFrame::OnUpdateMarkOpen(wxUpdateUIEvent& event)
{
    event.Enable(MarkOpen());
}

void CMainFrame::OnUpdateUndo(wxUpdateUIEvent& event)
{
    CMarkWnd* canvas = GetMarkWnd();
    // Undo is also disabled while a canvas tool is busy; Redo below follows the same rule.
    event.Enable(MarkOpen() && canvas && canvas->CanUndo() && !canvas->IsToolBusy());
}

void CMainFrame::OnUpdateRedo(wxUpdateUIEvent& event)
{
    CMarkWnd* canvas = GetMarkWnd();
    event.Enable(MarkOpen() && canvas && canvas->CanRedo() && !canvas->IsToolBusy());
}

void CMainFrame::OnUpdateZoomTool(wxUpdateUIEvent& event)
{
    // The zoom button is unchecked as well as disabled, so it never stays pressed after the
    // project closes.
    if (!MarkOpen() || !GetMarkWnd())
    {
        // No mode runs without a project: the button is let go as well.
        event.Enable(false);
        event.Check(false);
        return;
    }
    event.Enable(true);
    // With a project open, the canvas decides the check state from its current mode.
    GetMarkWnd()->OnToolUpdateUI(event);
}

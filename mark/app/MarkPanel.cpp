/*
 * Shows the marker tasks of the app's project and the markers of the current task, and drives the
 * marking canvas for the current marker. The upper pane holds a piece grid with a task list and a
 * table list; the lower pane holds a text tool bar, the canvas, a horizontal scroll bar and a row
 * of figures for the current marker. The current task and marker live in the project, not in the
 * panel: each handler changes them there, then OnMarkLoaded or UpdateMarkInfo rebuilds the lists,
 * figures, grid and canvas from it. Task edits go through a copy: EditTaskCopy hands a copy to a
 * task dialog and ApplyEditedTask writes it back. Garments a dialog read again are passed on to
 * the other tasks that lay them through FollowGarments. Both constructors build the pop-up menus
 * before any window exists, and the tool buttons open those menus below themselves.
 */
#include "mark/app/MarkPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkTaskDlg.h"
#include "mark/app/PieceViewOptionDlg.h"
#include "mark/app/TableGridDlg.h"
#include "mark/app/TableSetupDlg.h"
#include "mark/canvas/MarkWnd.h"
#include "output/FontTable.h"
#include "platform/MessageBox.h"
#include "shell/AppFont.h"
#include "shell/ToolBarFit.h"

// Registers the class with wx's run-time type system, so it can be made through the default
// constructor and built later with Create.
wxIMPLEMENT_DYNAMIC_CLASS(CMarkPanel, wxPanel);

// Every canvas command goes to OnCanvasCommand, which hands it to the canvas. Their update
// handlers enable them only while a marker is current. A menu item reaches the canvas through one
// of the ranges below only if its id lies between that range's two ends.
wxBEGIN_EVENT_TABLE(CMarkPanel, wxPanel)
    EVT_UPDATE_UI(CMarkPanel::ID_GRID, CMarkPanel::OnGridUpdateUI)
    EVT_LISTBOX(CMarkPanel::ID_TASK_LIST, CMarkPanel::OnTaskSelected)
    EVT_LISTBOX_DCLICK(CMarkPanel::ID_TASK_LIST, CMarkPanel::OnTaskDClick)
    EVT_LISTBOX(CMarkPanel::ID_TABLE_LIST, CMarkPanel::OnTableSelected)
    EVT_LISTBOX_DCLICK(CMarkPanel::ID_TABLE_LIST, CMarkPanel::OnTableDClick)
    EVT_MENU(CMarkPanel::ID_REFRESH, CMarkPanel::OnRefreshGarmentData)
    EVT_MENU(CMarkPanel::ID_TASK_TOOL, CMarkPanel::OnTaskTool)
    EVT_MENU(CMarkPanel::ID_TABLE_TOOL, CMarkPanel::OnTableTool)
    EVT_MENU(CMarkPanel::ID_ASSISTANT_TOOL, CMarkPanel::OnAssistantTool)
    EVT_MENU(CMarkPanel::ID_APTITUDE_TOOL, CMarkPanel::OnAptitudeTool)
    EVT_MENU(CMarkPanel::ID_CHECK_TOOL, CMarkPanel::OnCheckTool)
    EVT_COMMAND_SCROLL(CMarkPanel::ID_SCROLL_BAR, CMarkPanel::OnScroll)
    EVT_UPDATE_UI(CMarkPanel::ID_TABLE_TOOL, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_ASSISTANT_TOOL, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_APTITUDE_TOOL, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_CHECK_TOOL, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_HAND_MARK, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_RELAY, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_MINIM_MOVE, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_RESET_PIECE, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_RECLAIM, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_FIT_WIDTH, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_UPDATE_UI(CMarkPanel::ID_FIT_GLOBAL, CMarkPanel::OnCanvasCommandUpdateUI)
    EVT_MENU(CMarkPanel::ID_CURRENT_TABLE, CMarkPanel::OnTableSetup)
    EVT_MENU(CMarkPanel::ID_GRID_SETUP, CMarkPanel::OnGridSetup)
    EVT_MENU(CMarkPanel::ID_HAND_MARK, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_RELAY, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_MINIM_MOVE, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_RESET_PIECE, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_RECLAIM, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_FIT_WIDTH, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_FIT_GLOBAL, CMarkPanel::OnCanvasCommand)
    EVT_MENU_RANGE(CMarkPanel::ID_SCROLL_TO_END, CMarkPanel::ID_EDGE_LINE, CMarkPanel::OnCanvasCommand)
    EVT_MENU_RANGE(CMarkPanel::ID_QUICK_MARK, CMarkPanel::ID_ONE_SET_MARK, CMarkPanel::OnCanvasCommand)
    EVT_MENU_RANGE(CMarkPanel::ID_CHECK_OVERLAP, CMarkPanel::ID_MEASURE, CMarkPanel::OnCanvasCommand)
    EVT_MENU(CMarkPanel::ID_CREATE_TASK, CMarkPanel::OnCreateTask)
    EVT_MENU(CMarkPanel::ID_DELETE_TASK, CMarkPanel::OnDeleteTask)
    EVT_MENU(CMarkPanel::ID_EDIT_TASK, CMarkPanel::OnEditTask)
    EVT_MENU(CMarkPanel::ID_VIEW_OPTION, CMarkPanel::OnViewOption)
wxEND_EVENT_TABLE()

namespace {
// Every helper reads the current state through the app's project each time, so nothing here keeps
// a task or marker pointer between events.
CMarkDataManage& Project()
{
    return wxGetApp().GetMarkDataManage();
}

// Null while the project has no current task.
CMarkData* CurrentTask()
{
    return Project().GetMarkData();
}

// The task's garment names are fetched on each call, and the match is exact and case-sensitive.
bool Lays(const CMarkData& task, const wxString& garment)
{
    wxArrayString laid;
    task.GetGarments(&laid);
    return laid.Index(garment, true) != wxNOT_FOUND;
}

// Those of the garments that the task lays, each once, in their order.
wxArrayString LaidOf(const CMarkData& task, const wxArrayString& garments)
{
    wxArrayString laid;
    for (const wxString& garment : garments)
    {
        // For example, garments {A, B, A, C} with a task that lays A and C give {A, C}: the second
        // A is dropped, and B is skipped because the task does not lay it.
        if (Lays(task, garment) && laid.Index(garment, true) == wxNOT_FOUND)
            laid.Add(garment);
    }
    return laid;
}

// Null when there is no task, or when the task has no current marker.
COneMark* CurrentMark()
{
    CMarkData* task = CurrentTask();
    return task ? task->GetCurMark() : nullptr;
}

// Highlights the entry, or none for wxNOT_FOUND or an index the list does
// not have.
void HighlightEntry(wxListBox* list, int index)
{
    // For example, index 5 on a list of three entries clears the highlight.
    if (index < 0 || unsigned(index) >= list->GetCount())
        index = wxNOT_FOUND;
    // The comparison skips a SetSelection that would change nothing.
    if (list->GetSelection() != index)
        list->SetSelection(index);
}

// A scroll bar value: to the nearest integer, halves away from zero; what
// is not a number, or does not fit, gives 0 or the nearest limit.
int ScrollValue(double value)
{
    // NaN is tested first because every comparison with it is false, so it would reach lround,
    // whose result for NaN is unspecified. Examples: 2.5 gives 3, -2.5 gives -3, 1e12 gives
    // INT_MAX.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(std::lround(value));
}

// The task's view flags, in the order of the view option dialog.
using FlagGetter = bool (CMarkData::*)() const;
using FlagSetter = void (CMarkData::*)(bool);
// Entry i pairs dialog flag i with the task's getter and setter. The array is sized by FlagCount,
// so a flag added to the dialog needs an entry here too; a missing initializer leaves a null
// member pointer.
const std::pair<FlagGetter, FlagSetter> ViewFlags[CPieceViewOptionDlg::FlagCount] = {
    {&CMarkData::IsShowSew, &CMarkData::EnableShowSew},
    {&CMarkData::IsShowFrame, &CMarkData::EnableShowFrame},
    {&CMarkData::IsShowInner, &CMarkData::EnableShowInner},
    {&CMarkData::IsFillPiece, &CMarkData::EnableFillPiece},
    {&CMarkData::IsShowGarment, &CMarkData::EnableShowGarment},
    {&CMarkData::IsShowMaterial, &CMarkData::EnableShowMaterial},
    {&CMarkData::IsShowName, &CMarkData::EnableShowName},
    {&CMarkData::IsShowSize, &CMarkData::EnableShowSize},
    {&CMarkData::IsShowGrain, &CMarkData::EnableShowGrain},
    {&CMarkData::IsShowShrink, &CMarkData::EnableShowShrink},
    {&CMarkData::IsShowSizeSN, &CMarkData::EnableShowSizeSN},
    {&CMarkData::IsShowSetIndex, &CMarkData::EnableShowSetIndex},
};

// The room in pixels on either side of a tool's label: with the usual
// theme's own (16) the bar is wider than a screen 1280 pixels wide.
const int ToolLabelPadding = 8;

// The widths the task and table lists are made with, and keep while their
// entries fit.
const int TaskListWidth = 100;
const int TableListWidth = 60;

// The room a list needs on either side of an entry's text: the 4 pixels the
// toolkit's list keeps, and 2 to spare.
const int ListTextPadding = 6;

// Makes the list as wide as its longest entry needs, never narrower than
// least nor than the header above it (its column's caption, with the same
// room on either side as an entry), so that the column, as wide as the
// list, never cuts its header; whether its width changed.
bool FitListWidth(wxListBox* list, int least)
{
    // Example: least 60, a caption whose best width is 70, and a longest entry 80 pixels wide give
    // max(60, 70, 80 + 12) = 92.
    int width = least;
    // Each list sits alone in its own panel with its caption (see addList in CreateControls), so
    // the only static text found here is that caption.
    for (const wxWindow* sibling : list->GetParent()->GetChildren())
        if (const auto* header = dynamic_cast<const wxStaticText*>(sibling))
            width = std::max({width, header->GetBestSize().x,
                              header->GetTextExtent(header->GetLabel()).x + 2 * ListTextPadding});
    for (unsigned i = 0; i < list->GetCount(); ++i)
        width = std::max(width, list->GetTextExtent(list->GetString(i)).x + 2 * ListTextPadding);
    const wxSize min = list->GetMinSize();
    // The caller lays out the pane again only when this returns true, so an unchanged width costs
    // no layout.
    if (min.x == width)
        return false;
    list->SetMinSize(wxSize(width, min.y));
    // Lets the sizer take up the new minimum the next time the parent is laid out.
    list->InvalidateBestSize();
    return true;
}

// The style of the set-up dialogs the panel opens.
const long SetupDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// Appends the items (id 0: a separator); each item's help is its label.
void Fill(wxMenu& menu, std::initializer_list<std::pair<int, const char*>> items)
{
    // The labels are only marked with wxTRANSLATE at the call sites and translated here at run
    // time. A separator's null label is never translated, because its id 0 is checked first.
    for (const auto& item : items)
    {
        if (item.first == 0)
            menu.AppendSeparator();
        else
            menu.Append(item.first, wxGetTranslation(item.second), wxGetTranslation(item.second));
    }
}
} // namespace

// The menus are built here, before Create, so they exist however the panel is later created.
CMarkPanel::CMarkPanel()
{
    CreateMenus();
}

// Builds the menus, then the window. Create's result is dropped, so a failed creation leaves a
// panel with no controls.
CMarkPanel::CMarkPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    CreateMenus();
    Create(parent, id, pos, size, style);
}

bool CMarkPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The font is set before the window is created, so it is already the panel's font when
    // CreateControls makes the children.
    SetFont(CAppFont::Make());
    if (!wxPanel::Create(parent, id, pos, size, style, wxPanelNameStr))
        return false;
    CreateControls();
    Centre(wxBOTH);
    return true;
}

// Builds the task, table, assistant, aptitude and check menus, which the tool buttons pop up. A {
// 0, nullptr } entry gives a separator.
void CMarkPanel::CreateMenus()
{
    Fill(m_taskMenu, {{ID_CREATE_TASK, wxTRANSLATE("Create task")},
                      {ID_DELETE_TASK, wxTRANSLATE("Delete task")},
                      {0, nullptr},
                      {ID_EDIT_TASK, wxTRANSLATE("Set current task")}});
    Fill(m_tableMenu, {{ID_CURRENT_TABLE, wxTRANSLATE("Current table")}, {ID_GRID_SETUP, wxTRANSLATE("Grid setup")}});
    Fill(m_assistantMenu, {{ID_VIEW_OPTION, wxTRANSLATE("View option")},
                           {0, nullptr},
                           {ID_SCROLL_TO_END, wxTRANSLATE("Scroll to end")},
                           {0, nullptr},
                           {ID_COPY_ALL, wxTRANSLATE("Copy all")},
                           {ID_ROTATE_180, wxTRANSLATE("All rotate 180")},
                           {ID_HORZ_MIRROR, wxTRANSLATE("All horz mirror")},
                           {ID_VERT_MIRROR, wxTRANSLATE("All vert mirror")},
                           {0, nullptr},
                           {ID_CUT_PIECE, wxTRANSLATE("Cut piece")},
                           {0, nullptr},
                           {ID_TEXT_LABEL, wxTRANSLATE("Text label")},
                           {0, nullptr},
                           {ID_EDGE_LINE, wxTRANSLATE("Edge line")}});
    // The submenu is handed to m_aptitudeMenu by AppendSubMenu, and the parent menu deletes it.
    wxMenu* aptitude = new wxMenu;
    Fill(*aptitude, {{ID_QUICK_MARK, wxTRANSLATE("Quick mark")},
                     {ID_PACK_MARK, wxTRANSLATE("Pack mark")},
                     {ID_COMPLETE_MARK, wxTRANSLATE("Complete mark")},
                     {0, nullptr},
                     {ID_ONE_SET_MARK, wxTRANSLATE("OneSet mark")},
                     {0, nullptr},
                     {ID_SOFTWARE_PATH, wxTRANSLATE("Software path")}});
    // This caption is translated here with _(), while the labels passed to Fill are translated
    // inside Fill.
    m_aptitudeMenu.AppendSubMenu(aptitude, _("Aptitude mark"), wxEmptyString);
    Fill(m_aptitudeMenu, {{0, nullptr}, {ID_AUTO_VERIFY, wxTRANSLATE("Auto verify")}});
    Fill(m_checkMenu, {{ID_CHECK_OVERLAP, wxTRANSLATE("Check overlap")},
                       {ID_CHECK_ROTATE, wxTRANSLATE("Check rotate")},
                       {ID_MEASURE, wxTRANSLATE("Measure")},
                       {0, nullptr},
                       {ID_CLEAN_DIRTY, wxTRANSLATE("Clean dirty piece")}});
}

// A vertical sizer holds one splitter. Its upper pane has the grid stretching beside two fixed
// list columns; its lower pane stacks the tool bar, the stretching canvas, the scroll bar and the
// figures row.
void CMarkPanel::CreateControls()
{
    const long paneStyle = wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    wxSplitterWindow* splitter = new wxSplitterWindow(this, ID_SPLITTER, wxDefaultPosition, wxSize(400, 100),
                                                      wxSP_3DBORDER | wxCLIP_CHILDREN | wxBORDER_NONE,
                                                      wxS("splitter"));
    // Neither pane can be dragged smaller than 80 pixels.
    splitter->SetMinimumPaneSize(80);
    sizer->Add(splitter, 1, wxEXPAND);

    // ---- upper: the piece grid, the task list and the table list
    wxPanel* upper = new wxPanel(splitter, ID_UPPER, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    wxBoxSizer* upperSizer = new wxBoxSizer(wxHORIZONTAL);
    upper->SetSizer(upperSizer);
    m_grid = new CMarkGrid(upper, ID_GRID, wxDefaultPosition, wxSize(200, -1),
                           wxVSCROLL | wxHSCROLL | wxCLIP_CHILDREN | wxBORDER_NONE | wxTAB_TRAVERSAL | wxWANTS_CHARS |
                               wxFULL_REPAINT_ON_RESIZE);
    m_grid->SetForegroundColour(*wxWHITE);
    m_grid->SetBackgroundColour(*wxBLACK);
    upperSizer->Add(m_grid, 1, wxEXPAND);

    // Makes a column panel with the caption above a list that fills the rest of the column.
    // FitListWidth later finds that caption as the list's header.
    auto addList = [&](int panelId, int border, const char* caption, int listId, int width) {
        wxPanel* panel = new wxPanel(upper, panelId, wxDefaultPosition, wxDefaultSize, paneStyle);
        // Proportion 0 keeps each column at its list's own width, so the grid takes all the width
        // the columns leave.
        upperSizer->Add(panel, 0, wxEXPAND | wxLEFT, border);
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(column);
        column->Add(new wxStaticText(panel, wxID_STATIC, wxGetTranslation(caption)), 0, wxTOP | wxBOTTOM, 5);
        wxListBox* list = new wxListBox(panel, listId, wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                        wxLB_SINGLE | wxBORDER_STATIC);
        column->Add(list, 1, wxEXPAND);
        return list;
    };
    // The task column sits 5 pixels right of the grid, and the table column 3 pixels right of the
    // task column.
    m_taskList = addList(ID_TASK_PANEL, 5, wxTRANSLATE("Switch target"), ID_TASK_LIST, TaskListWidth);
    m_tableList = addList(ID_TABLE_PANEL, 3, wxTRANSLATE("Switch table"), ID_TABLE_LIST, TableListWidth);

    // ---- lower: the tool bar, the canvas, the scroll bar and the figures
    wxPanel* lower = new wxPanel(splitter, ID_LOWER, wxDefaultPosition, wxDefaultSize, paneStyle);
    lower->SetForegroundColour(*wxWHITE);
    lower->SetBackgroundColour(*wxBLACK);
    wxBoxSizer* lowerSizer = new wxBoxSizer(wxVERTICAL);
    lower->SetSizer(lowerSizer);

    wxPanel* bar = new wxPanel(lower, ID_BAR_PANEL, wxDefaultPosition, wxDefaultSize, paneStyle);
    bar->SetForegroundColour(*wxWHITE);
    // The same grey as the tool bar, so the bar panel and the tools read as one strip.
    bar->SetBackgroundColour(wxColour(192, 192, 192));
    lowerSizer->Add(bar, 0, wxEXPAND);
    wxBoxSizer* barSizer = new wxBoxSizer(wxHORIZONTAL);
    bar->SetSizer(barSizer);
    CreateToolBar(bar);
    barSizer->Add(m_toolBar, 0);

    m_canvas = new CMarkWnd(lower);
    m_canvas->SetForegroundColour(*wxWHITE);
    m_canvas->SetBackgroundColour(*wxBLACK);
    lowerSizer->Add(m_canvas, 1, wxEXPAND);

    m_scrollBar = new wxScrollBar(lower, ID_SCROLL_BAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // UpdateMarkInfo replaces these values with the current marker's own range once a marker is
    // loaded.
    m_scrollBar->SetScrollbar(0, 1, 100, 1);
    lowerSizer->Add(m_scrollBar, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* figures = new wxBoxSizer(wxHORIZONTAL);
    lowerSizer->Add(figures, 0, wxEXPAND);
    // Caption i sits just before m_figures[i], so this order must follow the figure indices that
    // UpdateMarkInfo writes (MARKED, LEAVE, ... RATE).
    const char* const captions[FIGURE_COUNT] = {
        wxTRANSLATE("Marked"), wxTRANSLATE("Leave"),      wxTRANSLATE("Force"),   wxTRANSLATE("Dirty"),
        wxTRANSLATE("Width2"), wxTRANSLATE("Used width"), wxTRANSLATE("Length2"), wxTRANSLATE("Rate")};
    for (int i = 0; i < FIGURE_COUNT; ++i)
    {
        wxStaticText* caption = new wxStaticText(lower, wxID_STATIC, wxGetTranslation(captions[i]),
                                                 wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        caption->SetBackgroundColour(*wxBLACK);
        caption->SetForegroundColour(wxColour(255, 255, 0));
        // Only the first caption gets a left border and only the last value a right one. Each
        // value stretches with proportion 1, so the values share the spare width.
        figures->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | (i == 0 ? wxLEFT : 0), 3);
        m_figures[i] = new wxStaticText(lower, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxBORDER_NONE);
        m_figures[i]->SetBackgroundColour(*wxBLACK);
        m_figures[i]->SetForegroundColour(*wxWHITE);
        figures->Add(m_figures[i], 1,
                     wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | (i == FIGURE_COUNT - 1 ? wxRIGHT : 0), 3);
    }

    // The upper pane starts 150 pixels tall.
    splitter->SplitHorizontally(upper, lower, 150);
}

// The colours, font and shell fitting helpers are applied before any tool is added, and Realize
// runs last. Entries with id 0 become separators.
void CMarkPanel::CreateToolBar(wxWindow* parent)
{
    // Text only: the tools carry no pictures.
    m_toolBar = new wxToolBar(parent, ID_TOOL_BAR, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_NOALIGN | wxBORDER_NONE);
    m_toolBar->SetForegroundColour(*wxWHITE);
    m_toolBar->SetBackgroundColour(wxColour(192, 192, 192));
    // A 9-point font whose face name comes from the font table's Latin entry for Arial.
    m_toolBar->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                              CFontTable::Resolve(wxS("Arial")).latin));
    SetToolLabelPadding(m_toolBar, ToolLabelPadding);
    KeepOverflowArrowWhole(m_toolBar);
    struct Tool
    {
        int id; // 0: a separator
        const char* label;
        const char* help;
        wxItemKind kind;
    };
    const wxItemKind normal = wxITEM_NORMAL;
    // "Hand mark" and "Minim move" show pressed while their mode runs
    // (OnCanvasCommandUpdateUI): toggles, since the toolkit keeps a radio
    // button that is alone in its group pressed and ignores a click on it.
    const Tool tools[] = {
        {ID_REFRESH, wxTRANSLATE("Refresh"), wxTRANSLATE("Refresh garment data"), normal},
        {0, nullptr, nullptr, normal},
        {ID_TASK_TOOL, wxTRANSLATE("Zuro task"), wxTRANSLATE("Zuro task manage"), normal},
        {ID_TABLE_TOOL, wxTRANSLATE("Table setup"), wxTRANSLATE("Setup current table"), normal},
        {0, nullptr, nullptr, normal},
        {ID_HAND_MARK, wxTRANSLATE("Hand mark"), wxTRANSLATE("Hand mark"), wxITEM_CHECK},
        {ID_RELAY, wxTRANSLATE("Relay baton"), wxTRANSLATE("Relay baton"), wxITEM_CHECK},
        {ID_RESET_PIECE, wxTRANSLATE("Reset piece"), wxTRANSLATE("Reset piece"), normal},
        {0, nullptr, nullptr, normal},
        {ID_MINIM_MOVE, wxTRANSLATE("Minim move"), wxTRANSLATE("Minim move"), wxITEM_CHECK},
        {0, nullptr, nullptr, normal},
        {ID_FIT_WIDTH, wxTRANSLATE("Fit width"), wxTRANSLATE("Zoom mark table to fit width"), normal},
        {ID_FIT_GLOBAL, wxTRANSLATE("Fit global"), wxTRANSLATE("Zoom mark table to fit global"), normal},
        {0, nullptr, nullptr, normal},
        {ID_ASSISTANT_TOOL, wxTRANSLATE("Assistant"), wxTRANSLATE("Zuro assistant"), normal},
        {ID_APTITUDE_TOOL, wxTRANSLATE("Aptitude"), wxTRANSLATE("Aptitude tools"), normal},
        {0, nullptr, nullptr, normal},
        {ID_CHECK_TOOL, wxTRANSLATE("Check"), wxTRANSLATE("Check tools"), normal},
        {0, nullptr, nullptr, normal},
        {ID_RECLAIM, wxTRANSLATE("Reclaim"), wxTRANSLATE("Reclaim all piece"), normal}};
    for (const Tool& tool : tools)
    {
        if (tool.id == 0)
        {
            m_toolBar->AddSeparator();
            continue;
        }
        const wxString help = wxGetTranslation(tool.help);
        // Null bitmaps suffice because the bar has wxTB_NOICONS. The help text serves as both the
        // tooltip and the long help.
        m_toolBar->AddTool(tool.id, wxGetTranslation(tool.label), wxNullBitmap, wxNullBitmap, tool.kind, help, help);
    }
    // Lays out the added tools. Without this call they do not appear.
    m_toolBar->Realize();
}

// ---------------------------------------------------------------- project

void CMarkPanel::OnMarkLoaded()
{
    m_taskList->Clear();
    m_tableList->Clear();
    m_canvas->ResetView();

    CMarkDataManage& project = Project();
    CMarkData* task = project.GetMarkData();
    wxArrayString names;
    project.GetAllTaskName(names);
    m_taskList->Append(names);
    if (task)
    {
        m_taskList->SetStringSelection(task->GetTaskName());
        task->RefleshPieceData(&project, true);
        // An empty current name makes ListMarkers choose the first marker, or none when the task
        // has no markers.
        ListMarkers(task, wxString());
        if (COneMark* mark = task->GetCurMark())
            mark->SaveUndo();
    }

    // The grid drops a deleted task before the lists' new widths lay the
    // panel out again, which repaints the grid.
    m_grid->SetMarkData(task);
    FitLists();
    UpdateMarkInfo();
    m_canvas->EndTool();
    m_canvas->SetFocus();

    // The command goes through the panel's own event table to OnCanvasCommand, so the canvas
    // enters hand-mark mode as if the tool had been clicked.
    wxCommandEvent handMark(wxEVT_MENU, ID_HAND_MARK);
    handMark.SetEventObject(this);
    GetEventHandler()->ProcessEvent(handMark);
}

// The emptied lists shrink back toward their least widths, and the grid drops its task last.
void CMarkPanel::OnMarkClosed()
{
    m_taskList->Clear();
    m_tableList->Clear();
    FitLists();
    m_canvas->EndTool();
    m_canvas->ResetView();
    m_grid->SetMarkData(nullptr);
}

void CMarkPanel::FitLists()
{
    // Both lists are fitted before the single layout. Joining the two calls with || would skip the
    // table list whenever the task list changed.
    const bool task = FitListWidth(m_taskList, TaskListWidth);
    const bool table = FitListWidth(m_tableList, TableListWidth);
    if (task || table)
        m_grid->GetParent()->Layout();
}

// The list shows each name through CPiece::ShownMaterial, but current is matched against the raw
// names, so entry i is always names[i]. With names {A, B, C}, current B selects entry 1 and makes
// B current; an empty or unknown current picks entry 0; no names leave no marker current and
// nothing highlighted.
void CMarkPanel::ListMarkers(CMarkData* task, const wxString& current)
{
    m_tableList->Clear();
    wxArrayString names;
    task->GetMarksName(&names);
    for (const wxString& name : names)
        m_tableList->Append(CPiece::ShownMaterial(name));
    const int kept = current.empty() ? wxNOT_FOUND : names.Index(current, true);
    const int chosen = kept != wxNOT_FOUND ? kept : names.empty() ? wxNOT_FOUND : 0;
    if (chosen == wxNOT_FOUND)
    {
        // The cast picks the overload that takes a marker, since a bare nullptr could also convert
        // to a name.
        task->SetCurMark(static_cast<COneMark*>(nullptr));
        m_tableList->SetSelection(wxNOT_FOUND);
        return;
    }
    task->SetCurMark(names[chosen]);
    m_tableList->SetSelection(chosen);
}

void CMarkPanel::ShowCurrent()
{
    // The task list holds the task names in the project's order, the table
    // list the current task's markers in the task's order.
    CMarkData* task = CurrentTask();
    // A task missing from the list gives wxNOT_FOUND, which clears the highlight.
    HighlightEntry(m_taskList, task ? m_taskList->FindString(task->GetTaskName(), true) : wxNOT_FOUND);
    // Any index outside the table list also clears the highlight.
    HighlightEntry(m_tableList, task ? task->IndexOfMark(task->GetCurMark()) : wxNOT_FOUND);
}

// Highlights the current task and marker, then fills the eight figures and sets the scroll bar for
// the current marker. With no marker, the figures are blanked and the bar is emptied.
void CMarkPanel::UpdateMarkInfo()
{
    ShowCurrent();
    COneMark* mark = CurrentMark();
    if (!mark)
    {
        for (wxStaticText* figure : m_figures)
            figure->SetLabel(wxEmptyString);
        m_scrollBar->SetScrollbar(0, 0, 0, 0);
        return;
    }
    const wxString meter = _("Meter");
    float usedWidth = 0;
    // Returns the length and writes the used width through the pointer. Both are shown in metres,
    // like the width.
    const float length = mark->GetMarkLength(&usedWidth);
    m_figures[MARKED]->SetLabel(wxString::Format(wxS("%d"), mark->GetMarkPieceCount()));
    m_figures[LEAVE]->SetLabel(wxString::Format(wxS("%d"), mark->GetLeavePieceCount()));
    m_figures[FORCE]->SetLabel(wxString::Format(wxS("%d"), mark->GetExtMarkPieceCount()));
    m_figures[DIRTY]->SetLabel(wxString::Format(wxS("%d"), mark->GetDirtyPieceCount()));
    m_figures[WIDTH]->SetLabel(wxString::Format(wxS("%.3f%s"), mark->GetWidth(), meter));
    m_figures[USED_WIDTH]->SetLabel(wxString::Format(wxS("%.3f%s"), usedWidth, meter));
    m_figures[LENGTH]->SetLabel(wxString::Format(wxS("%.3f%s"), length, meter));
    // The rate is a fraction: 0.8234 shows as "82.340%".
    m_figures[RATE]->SetLabel(wxString::Format(wxS("%.3f%%"), mark->GetUseRate() * 100));

    // In thousandths of a centimetre.
    const int position = ScrollValue(-double(m_canvas->GetPanX()) * 1000);
    // The thumb is the canvas's client width turned into model units, scaled by the zoom and by
    // 1000. A non-finite result makes the thumb 0.
    const double thumb =
        double(m_canvas->PixelsToModel(float(m_canvas->GetClientSize().x))) * m_canvas->GetZoom() * 1000;
    // The marker length plus 2 metres, in thousandths of a centimetre: a length of 3.5 gives
    // 550000. With a pan of -12.5 the position is 12500. The page step of 5000 is 5 centimetres.
    const int range = ScrollValue((double(length) + 2) * 100000);
    m_scrollBar->SetScrollbar(position, std::isfinite(thumb) ? ScrollValue(thumb) : 0, range, 5000, true);
}

// ---------------------------------------------------------------- tasks

void CMarkPanel::OnTaskSelected(wxCommandEvent& event)
{
    const wxString name = event.GetString();
    CMarkData* task = CurrentTask();
    if (task && name == task->GetTaskName())
    {
        m_canvas->SetFocus();
        return;
    }
    Project().SetMarkData(name);
    TaskChanged();
}

// Rebuilds the panel from the project's current task, then redraws the canvas in full.
void CMarkPanel::TaskChanged()
{
    OnMarkLoaded();
    m_canvas->FocusAndRedraw();
    m_canvas->Render(true);
}

void CMarkPanel::OnTaskDClick(wxCommandEvent& event)
{
    OnEditTask(event);
}

// The dialog works on a local task. When OK is pressed on a name the project already has, Yes
// shows the dialog again with the same task; No, or a cancel, leaves without adding. The local
// task is destroyed on every way out.
void CMarkPanel::OnCreateTask(wxCommandEvent&)
{
    CMarkData task;
    CMarkTaskDlg dialog(this, CMarkTaskDlg::ID, _("Marker task"));
    dialog.SetMarkData(&task);
    bool added = false;
    while (dialog.ShowModal() == wxID_OK)
    {
        const wxString name = dialog.GetTaskName();
        if (Project().GetMarkData(name))
        {
            if (ShowMessageBox(_("This name has been used ! Will you continue to reset or cancel ?"),
                               _("Information"), wxYES_NO | wxICON_INFORMATION, this) != wxYES)
                break;
            dialog.SetMarkData(&task);
            continue;
        }
        // The new task becomes current by name, so TaskChanged rebuilds the panel around it.
        Project().AddMarkData(&task);
        Project().SetMarkData(name);
        TaskChanged();
        added = true;
        break;
    }
    task.Destroy();
    // A task that was not added leaves the current one among those that
    // lay what the dialog read again.
    FollowDialogReads(dialog.GetRenewedGarments(), !added);
}

// Asks before deleting, then deletes the current task by name and rebuilds the panel from whatever
// the project makes current.
void CMarkPanel::OnDeleteTask(wxCommandEvent&)
{
    CMarkData* task = CurrentTask();
    if (!task)
        return;
    if (ShowMessageBox(_("Be sure to delete current mark task ?"), _("Information"), wxYES_NO | wxICON_INFORMATION,
                       this) != wxYES)
        return;
    Project().DeleteMarkData(task->GetTaskName());
    TaskChanged();
}

// The dialog runs on a copy of the current task. Its renewed garments are kept whether or not it
// is confirmed. On OK, only the selected task entry is renamed; ApplyEditedTask rebuilds the table
// list but not the task list.
void CMarkPanel::OnEditTask(wxCommandEvent&)
{
    wxArrayString renewed;
    EditTaskCopy([this, &renewed](CMarkTaskDlg& dialog) {
        const bool confirmed = dialog.ShowModal() == wxID_OK;
        renewed = dialog.GetRenewedGarments();
        if (!confirmed)
            return false;
        const int selected = m_taskList->GetSelection();
        if (selected != wxNOT_FOUND)
            m_taskList->SetString(selected, dialog.GetTaskName());
        return true;
    });
    // Confirmed, the task has taken what the dialog read again; cancelled,
    // it stays as it was. The others follow either way.
    FollowDialogReads(renewed, false);
}

void CMarkPanel::OnRefreshGarmentData(wxCommandEvent& event)
{
    // Every garment of the task is read again, which renews the project's
    // one copy of its pieces (or drops it); the other tasks that lay one of
    // those renewed follow, as after the task dialog.
    wxArrayString renewed;
    // The dialog is never shown: it reads the garments again into the copy.
    EditTaskCopy([&event, &renewed](CMarkTaskDlg& dialog) {
        // The refresh handler is called directly with the panel's event, so the dialog rereads
        // every garment without being shown.
        dialog.OnRefreshGarments(event);
        renewed = dialog.GetRenewedGarments();
        return true;
    });
    // With read false, the other tasks take the project's copy that this read renewed, and nothing
    // is read twice.
    FollowGarments(renewed, false);
    m_canvas->SetFocus();
}

// When the current task lays the garment, a full refresh of that task reads it and passes it to
// the others. Otherwise no task reads it first, so FollowGarments is asked to read it, once, in
// the first other task that lays it.
void CMarkPanel::RefreshGarment(const wxString& garment)
{
    CMarkData* current = CurrentTask();
    if (current && Lays(*current, garment))
    {
        // Refresh gives the others what it renewed, this garment with it.
        wxCommandEvent refresh(wxEVT_MENU, ID_REFRESH);
        refresh.SetEventObject(this);
        OnRefreshGarmentData(refresh);
        return;
    }
    FollowGarments(wxArrayString(1, &garment), true);
    m_canvas->SetFocus();
}

// Nothing renewed means nothing to do. With currentFollows, the current task first takes the
// renewed garments it lays; for example, if {A, B} were renewed and it lays B, only B is refreshed
// in it. The other tasks follow after.
void CMarkPanel::FollowDialogReads(const wxArrayString& renewed, bool currentFollows)
{
    if (renewed.empty())
        return;
    CMarkData* current = CurrentTask();
    const wxArrayString follows = current && currentFollows ? LaidOf(*current, renewed) : wxArrayString();
    if (!follows.empty())
    {
        // As Refresh gives it the garments, but from the project's copy.
        EditTaskCopy([&follows](CMarkTaskDlg& dialog) {
            dialog.RefreshGarments(follows, false);
            return true;
        });
    }
    FollowGarments(renewed, false);
}

// Each task other than the current one takes the garments it lays: a copy is refreshed through an
// unshown dialog and written back, then the task's temporary data is dropped. For example, with
// read set and garments {A, B}, a first task laying A reads A, and a second laying A and B reads
// only B.
void CMarkPanel::FollowGarments(const wxArrayString& garments, bool read)
{
    CMarkDataManage& project = Project();
    CMarkData* current = CurrentTask();
    // With read each garment is read once, by the first task that lays it;
    // the tasks after take the project's copy, which that read renewed.
    wxArrayString done;
    // The loop stops at the first index for which the project gives no task.
    for (int i = 0; CMarkData* task = project.GetMarkData(i); ++i)
    {
        if (task == current)
            continue;
        const wxArrayString follows = LaidOf(*task, garments);
        if (follows.empty())
            continue;
        wxArrayString reads;
        for (const wxString& garment : follows)
        {
            if (read && done.Index(garment, true) == wxNOT_FOUND)
            {
                reads.Add(garment);
                done.Add(garment);
            }
        }
        CMarkData copy;
        copy.CopyTarget(*task);
        {
            // The dialog is scoped to this block, so it is gone before the copy is written back
            // into the task.
            CMarkTaskDlg dialog(this, CMarkTaskDlg::ID, _("Marker task"));
            dialog.SetMarkData(&copy, task);
            dialog.RefreshGarments(follows, reads);
        }
        task->UpdateTarget(&project, copy, true);
        copy.Destroy();
        // A task that is not current holds no pieces or contours until it
        // is made current again.
        task->DestroyTempData();
    }
}

// Without a current task, nothing happens and edit is never called. Otherwise edit runs the dialog
// on a copy, and its true result writes the copy back while the dialog still exists. The copy is
// destroyed in both cases.
void CMarkPanel::EditTaskCopy(const std::function<bool(CMarkTaskDlg&)>& edit)
{
    CMarkData* task = CurrentTask();
    if (!task)
        return;
    CMarkData copy;
    copy.CopyTarget(*task);
    {
        CMarkTaskDlg dialog(this, CMarkTaskDlg::ID, _("Marker task"));
        // The copy holds no placements: the figures are the task's own.
        dialog.SetMarkData(&copy, task);
        if (edit(dialog))
            ApplyEditedTask(copy);
    }
    copy.Destroy();
    m_canvas->SetFocus();
}

// Called only from EditTaskCopy, after it has found a current task. The selected marker is
// remembered by its cloth name, so ListMarkers keeps it current if the edited task still has it,
// and picks the first marker otherwise.
void CMarkPanel::ApplyEditedTask(CMarkData& copy)
{
    CMarkData* task = CurrentTask();
    const COneMark* chosen = task->GetMark(m_tableList->GetSelection());
    const wxString selected = chosen ? chosen->GetCloth() : wxString();
    m_tableList->Clear();
    task->UpdateTarget(&Project(), copy, true);
    ListMarkers(task, selected);
    FitLists();
    UpdateMarkInfo();
    m_grid->SetMarkData(task);
    m_canvas->Render(false);
}

// ---------------------------------------------------------------- markers

void CMarkPanel::OnTableSelected(wxCommandEvent& event)
{
    CMarkData* task = CurrentTask();
    if (!task)
        return;
    // The list holds the task's markers in order.
    COneMark* mark = task->GetMark(event.GetSelection());
    COneMark* old = task->GetCurMark();
    if (mark == old)
        return;
    if (old)
    {
        old->DestroyData();
        old->DestroyTempData();
    }
    if (mark)
    {
        mark->SaveUndo();
        mark->UpdateCollision();
    }
    task->SetCurMark(mark);
    UpdateMarkInfo();
    m_grid->SetMarkData(task);
    m_canvas->FocusAndRedraw();
    m_canvas->Render(true);
    m_canvas->SetFocus();
}

void CMarkPanel::OnTableDClick(wxCommandEvent& event)
{
    OnTableSetup(event);
}

// Needs a current marker. After OK, the task's pieces are refreshed and the figures updated before
// the full redraw.
void CMarkPanel::OnTableSetup(wxCommandEvent&)
{
    CMarkData* task = CurrentTask();
    if (!task || !task->GetCurMark())
        return;
    CTableSetupDlg dialog(this, ID_TABLE_SETUP_DLG, _("Cloth table set-up"), wxDefaultPosition, wxSize(400, 300),
                          SetupDialogStyle);
    if (dialog.ShowModal() != wxID_OK)
        return;
    task->RefleshPieceData(&Project(), true);
    UpdateMarkInfo();
    m_canvas->Render(true);
}

// Needs a current marker, and redraws only after OK.
void CMarkPanel::OnGridSetup(wxCommandEvent&)
{
    if (!CurrentMark())
        return;
    CTableGridDlg dialog(this, ID_TABLE_GRID_DLG, _("Table Grid Setup Dialog"), wxDefaultPosition,
                         wxSize(400, 300), SetupDialogStyle);
    if (dialog.ShowModal() == wxID_OK)
        m_canvas->Render(false);
}

// Loads every flag into the dialog, and on OK sets every flag from it.
void CMarkPanel::OnViewOption(wxCommandEvent&)
{
    CMarkData* task = CurrentTask();
    if (!task)
        return;
    CPieceViewOptionDlg dialog(this, ID_VIEW_OPTION_DLG, _("Piece view options"), wxDefaultPosition,
                               wxSize(400, 300), SetupDialogStyle);
    // Each member pointer is taken out of the table before the call: g++ 12
    // with the undefined-behaviour sanitizer calls a wrong one through the
    // table's element itself.
    for (int i = 0; i < CPieceViewOptionDlg::FlagCount; ++i)
    {
        const FlagGetter get = ViewFlags[i].first;
        dialog.SetFlag(i, (task->*get)());
    }
    if (dialog.ShowModal() != wxID_OK)
        return;
    const bool sew = task->IsShowSew(), frame = task->IsShowFrame();
    for (int i = 0; i < CPieceViewOptionDlg::FlagCount; ++i)
    {
        const FlagSetter set = ViewFlags[i].second;
        (task->*set)(dialog.GetFlag(i));
    }
    // Only a change to the sew or frame flag counts as an outline change. For example, sew shown
    // before and hidden now makes this true, so the pieces are refreshed and the figures and grid
    // follow.
    const bool outlines = sew != task->IsShowSew() || frame != task->IsShowFrame();
    if (outlines)
        task->RefleshPieceData(&Project(), true);
    if (COneMark* mark = task->GetCurMark())
    {
        // The current marker's drawing data is rebuilt after any change, outline or not.
        mark->DestroyData();
        mark->RefreshViewList();
    }
    if (outlines)
    {
        UpdateMarkInfo();
        m_grid->SetMarkData(task);
    }
    m_canvas->Render(false);
}

// ---------------------------------------------------------------- tools

void CMarkPanel::OnGridUpdateUI(wxUpdateUIEvent& event)
{
    // The grid takes input only in hand-mark mode with a marker current.
    event.Enable(CurrentMark() && m_canvas->GetMode() == ID_HAND_MARK);
}

void CMarkPanel::OnCanvasCommandUpdateUI(wxUpdateUIEvent& event)
{
    // Without a task, the event is left untouched. Otherwise the command is enabled only with a
    // current marker, and the canvas then sets the rest on the same event, such as the toggles'
    // pressed state.
    CMarkData* task = CurrentTask();
    if (!task)
        return;
    event.Enable(task->GetCurMark() != nullptr);
    m_canvas->OnToolUpdateUI(event);
}

void CMarkPanel::OnCanvasCommand(wxCommandEvent& event)
{
    m_canvas->OnToolCommand(event);
}

// Takes the bottom-left corner of the tool, from tool-bar coordinates through the screen to this
// panel's coordinates, so the menu drops just below its button.
wxPoint CMarkPanel::ToolMenuPosition(int toolId) const
{
    const wxRect tool = ToolRect(m_toolBar, m_toolBar->GetToolPos(toolId));
    return ScreenToClient(m_toolBar->ClientToScreen(wxPoint(tool.x, tool.y + tool.height)));
}

void CMarkPanel::PopupToolMenu(wxMenu& menu, int toolId)
{
    PopupMenu(&menu, ToolMenuPosition(toolId));
}

void CMarkPanel::OnTaskTool(wxCommandEvent&)
{
    PopupToolMenu(m_taskMenu, ID_TASK_TOOL);
}

void CMarkPanel::OnTableTool(wxCommandEvent&)
{
    PopupToolMenu(m_tableMenu, ID_TABLE_TOOL);
}

void CMarkPanel::OnAssistantTool(wxCommandEvent&)
{
    PopupToolMenu(m_assistantMenu, ID_ASSISTANT_TOOL);
}

void CMarkPanel::OnAptitudeTool(wxCommandEvent&)
{
    PopupToolMenu(m_aptitudeMenu, ID_APTITUDE_TOOL);
}

void CMarkPanel::OnCheckTool(wxCommandEvent&)
{
    PopupToolMenu(m_checkMenu, ID_CHECK_TOOL);
}

// ---------------------------------------------------------------- scroll bar

void CMarkPanel::OnScroll(wxScrollEvent& event)
{
    event.Skip();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_CHANGED)
        return;
    // The bar steps one unit a line; a line is a centimetre.
    int position = event.GetPosition();
    // The bar already moved one unit, so 999 more makes one full centimetre. For example, line
    // down from 12000 gives 12001 + 999 = 13000, a pan of -13.0.
    if (type == wxEVT_SCROLL_LINEUP)
        position -= 999;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        position += 999;
    m_scrollBar->SetThumbPosition(position);
    // The pan is the negative of the position in centimetres, which is the inverse of how
    // UpdateMarkInfo sets the position from the pan.
    m_canvas->SetPanX(float(-position * 0.001));
    m_canvas->SetFocus();
    m_canvas->Render(false);
}

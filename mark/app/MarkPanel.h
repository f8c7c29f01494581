#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/menu.h>
#include <wx/panel.h>

class CMarkData;
class CMarkGrid;
class CMarkTaskDlg;
class CMarkWnd;
class COneMark;
class wxListBox;
class wxScrollBar;
class wxScrollEvent;
class wxStaticText;
class wxToolBar;

// The working area of Zuro's main window while a project is open: the piece
// grid of the current task beside the lists of the project's tasks and of
// the task's markers ("tables"), a tool bar of marking commands, the marker
// canvas with a scroll bar that pans it, and a row of figures of the current
// marker. Here the user switches task and marker, creates, edits and
// deletes tasks, opens the set-up dialogs, and gives the canvas its
// commands. It holds no model data: everything it shows is read from the
// application's project.
class CMarkPanel : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(CMarkPanel);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SPLITTER = 10318,
        ID_UPPER = 10319,
        ID_LOWER = 10320,
        ID_GRID = 10321,
        ID_TASK_PANEL = 10072,
        ID_TASK_LIST = 10073,
        ID_TABLE_PANEL = 10322,
        ID_TABLE_LIST = 10323,
        ID_BAR_PANEL = 10326,
        ID_TOOL_BAR = 10324,
        ID_SCROLL_BAR = 10352,

        // ---- tools
        ID_REFRESH = 10049,
        ID_TASK_TOOL = 10317,
        ID_TABLE_TOOL = 10351,
        ID_HAND_MARK = 10327,
        ID_RELAY = 10080,
        ID_RESET_PIECE = 10332,
        ID_MINIM_MOVE = 10333,
        ID_FIT_WIDTH = 10329,
        ID_FIT_GLOBAL = 10330,
        ID_ASSISTANT_TOOL = 10331,
        ID_APTITUDE_TOOL = 10173,
        ID_CHECK_TOOL = 10401,
        ID_RECLAIM = 10336,

        // ---- menu items
        ID_CREATE_TASK = 11990,
        ID_DELETE_TASK = 11991,
        ID_EDIT_TASK = 11992,
        ID_CURRENT_TABLE = 12140,
        ID_GRID_SETUP = 12141,
        ID_VIEW_OPTION = 12000,
        ID_SCROLL_TO_END = 12005,
        ID_COPY_ALL = 12006,
        ID_ROTATE_180 = 12007,
        ID_HORZ_MIRROR = 12008,
        ID_VERT_MIRROR = 12009,
        ID_CLEAN_DIRTY = 12010,
        ID_CUT_PIECE = 12011,
        ID_TEXT_LABEL = 12012,
        ID_EDGE_LINE = 12013,
        ID_QUICK_MARK = 12100,
        ID_PACK_MARK = 12101,
        ID_COMPLETE_MARK = 12102,
        ID_SOFTWARE_PATH = 12103,
        ID_AUTO_VERIFY = 12104,
        ID_ONE_SET_MARK = 12105,
        ID_CHECK_OVERLAP = 12120,
        ID_CHECK_ROTATE = 12121,
        ID_MEASURE = 12122,

        // ---- the dialogs it opens
        ID_TABLE_SETUP_DLG = 10356,
        ID_TABLE_GRID_DLG = 10097,
        ID_VIEW_OPTION_DLG = 10388,
    };

    // The figures, in the order of the row.
    enum Figure
    {
        MARKED,
        LEAVE,
        FORCE,
        DIRTY,
        WIDTH,
        USED_WIDTH,
        LENGTH,
        RATE,
        FIGURE_COUNT
    };

    // For creation by class name: the menus only, no window.
    CMarkPanel();
    CMarkPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE | wxTAB_TRAVERSAL | wxWANTS_CHARS);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void CreateControls();

    // After a project was opened, and after the current task changed: the
    // lists show the project, the task's first marker is current, the
    // figures and the grid follow and the canvas takes hand marking.
    void OnMarkLoaded();
    // When the project is closed: the lists empty, the canvas idle.
    void OnMarkClosed();
    // The figures and the scroll bar of the current marker (all empty, and
    // no scroll range, without one), and the lists' highlight on the
    // current task and marker. The canvas and the grid call it after every
    // change of the marker.
    void UpdateMarkInfo();

    // Gives every task of the project that lays the garment its pieces
    // anew: when the current one lays it, as Refresh does (each of its
    // garments read again, and every other task that lays one of them
    // given the renewed copy); else the first other task that lays it reads
    // it, and the rest take the project's copy. Their rows, pieces and
    // markers are rebuilt as Refresh rebuilds them.
    void RefreshGarment(const wxString& garment);

    // Every task but the current one that lays any of the garments gets
    // their pieces anew, its rows following their sizes and its pieces and
    // markers rebuilt: with read, each garment is read from its document by
    // the first such task that lays it, and the tasks after take the copy
    // that read renewed; without read all take the project's copy.
    void FollowGarments(const wxArrayString& garments, bool read);

    // A task or a marker chosen by its name (the event's string).
    void OnTaskSelected(wxCommandEvent& event);
    void OnTableSelected(wxCommandEvent& event);

    CMarkGrid* GetMarkGrid() const { return m_grid; }
    wxListBox* GetTaskList() const { return m_taskList; }
    wxListBox* GetTableList() const { return m_tableList; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    CMarkWnd* GetMarkWnd() const { return m_canvas; }
    wxScrollBar* GetScrollBar() const { return m_scrollBar; }
    wxStaticText* GetFigure(Figure figure) const { return m_figures[figure]; }
    wxMenu& GetTaskMenu() { return m_taskMenu; }
    wxMenu& GetTableMenu() { return m_tableMenu; }
    wxMenu& GetAssistantMenu() { return m_assistantMenu; }
    wxMenu& GetAptitudeMenu() { return m_aptitudeMenu; }
    wxMenu& GetCheckMenu() { return m_checkMenu; }

    // Where a tool's menu pops up: the tool's lower-left corner, or that of
    // the overflow arrow while the tool is off the bar, in panel
    // coordinates.
    wxPoint ToolMenuPosition(int toolId) const;

private:
    void CreateMenus();
    void CreateToolBar(wxWindow* parent);

    void OnGridUpdateUI(wxUpdateUIEvent& event);
    void OnTaskDClick(wxCommandEvent& event);
    void OnTableDClick(wxCommandEvent& event);
    // Refresh: the current task's garments are read again. The project
    // keeps one copy of each garment's pieces for all its tasks, so every
    // other task that lays one of them follows the renewed copy
    // (FollowGarments).
    void OnRefreshGarmentData(wxCommandEvent& event);
    // After the task dialog, confirmed or cancelled: its reads renewed (or
    // dropped) the project's copy of the garments at once, so every task
    // that lays one of them, but the one the dialog worked on, takes the
    // copy (FollowGarments). With currentFollows the current task is among
    // them (a new task was dropped); else it is the task worked on, which
    // took what it read when confirmed, or stays as it was when cancelled.
    void FollowDialogReads(const wxArrayString& renewed, bool currentFollows);
    void OnTaskTool(wxCommandEvent& event);
    void OnTableTool(wxCommandEvent& event);
    void OnAssistantTool(wxCommandEvent& event);
    void OnAptitudeTool(wxCommandEvent& event);
    void OnCheckTool(wxCommandEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnCanvasCommandUpdateUI(wxUpdateUIEvent& event);
    void OnTableSetup(wxCommandEvent& event);
    void OnGridSetup(wxCommandEvent& event);
    void OnCanvasCommand(wxCommandEvent& event);
    void OnCreateTask(wxCommandEvent& event);
    void OnDeleteTask(wxCommandEvent& event);
    void OnEditTask(wxCommandEvent& event);
    void OnViewOption(wxCommandEvent& event);

    // Pops the menu up under its tool.
    void PopupToolMenu(wxMenu& menu, int toolId);
    // Binds the task dialog to a working copy of the current task; the copy
    // is taken over when edit says so, then dropped.
    void EditTaskCopy(const std::function<bool(CMarkTaskDlg&)>& edit);
    // Takes over an edited copy of the current task (its name, rows,
    // grouping, paging and markers); the marker selected before stays
    // current when the task still has it.
    void ApplyEditedTask(CMarkData& copy);
    // Refills the table list with the task's markers, in order and as the
    // user reads their cloths, and makes the one of that cloth current (the
    // first when there is none of it).
    void ListMarkers(CMarkData* task, const wxString& current);
    // Reloads the canvas after a change of the current task.
    void TaskChanged();
    // The lists highlight the current task and marker, whoever made them
    // current.
    void ShowCurrent();
    // Widens the task and table lists to their longest entries (never
    // below the width they are made with), and the grid gives way.
    void FitLists();

    CMarkGrid* m_grid = nullptr;
    wxListBox* m_taskList = nullptr;
    wxListBox* m_tableList = nullptr;
    wxToolBar* m_toolBar = nullptr;
    CMarkWnd* m_canvas = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
    wxStaticText* m_figures[FIGURE_COUNT] = {};
    wxMenu m_taskMenu;
    wxMenu m_tableMenu;
    wxMenu m_assistantMenu;
    wxMenu m_aptitudeMenu;
    wxMenu m_checkMenu;
};

#pragma once

#include <wx/dialog.h>

class CActionList;
class CDesignWnd;
class wxListCtrl;
class wxListEvent;
class wxUpdateUIEvent;

// The recorded steps of the open garment, one row each ("0" "Empty canvas"
// first, the current step's number between stars): "Run to" (or a double
// click) replays the history up to the selected row, "Modify" (or a right
// click) opens the step parameter dialog on it. Every replay first saves
// the garment to its file, so the file keeps the state from before it.
//
// The step-list tool makes it on its stack, calls FillList once and shows
// it modally; the list is not refilled while it is open.
class CActionListDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CActionListDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10312,
        ID_LIST = 10313,
        ID_RUN_TO = 10314,
        ID_MODIFY = 10315,
        ID_SCROLL_TO_CURRENT = 10502,
        ID_QUIT = 5006
    };
    static constexpr long Style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER;

    CActionListDlg();
    CActionListDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Lists the history's steps; the canvas (may be null) is redrawn after
    // each replay. Returns the number of steps.
    int FillList(CDesignWnd* canvas, CActionList* history);

    wxListCtrl* GetList() const { return m_list; }

private:
    // The item data of the first selected row (-1 "Empty canvas"); false
    // when no row is selected.
    bool SelectedStep(long& row, int& step) const;
    // A click on the button, as the user would make it.
    void Click(int id);

    void OnScrollToCurrent(wxCommandEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnRunTo(wxCommandEvent& event);
    void OnUpdateRunTo(wxUpdateUIEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnUpdateModify(wxUpdateUIEvent& event);
    void OnQuit(wxCommandEvent& event);

    wxListCtrl* m_list = nullptr;
    CDesignWnd* m_canvas = nullptr;
    CActionList* m_history = nullptr;
    // The row "Scroll to current step" marked; -1 none.
    long m_marked = -1;
};

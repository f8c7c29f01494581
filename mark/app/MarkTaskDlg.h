#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class CMarkData;
class COneMark;
class wxBusyInfo;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxPanel;
class wxTextCtrl;

// Edits one marking task of the open project: the garments it takes its
// pieces from, how many sets of each size go with the grain ("顺") and
// against it ("逆"), one marker per material or one for everything, and
// the paging. Every change but the name, paging and page length goes into
// the task at once; the caller hands in a new task or a working copy and
// decides afterwards what to keep.
class CMarkTaskDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMarkTaskDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10342,
        ID_ADD = 10344,
        ID_GARMENTS = 10345,
        ID_REMOVE = 10346,
        ID_TASK_NAME = 10074,
        ID_REFRESH_SET = 10479,
        ID_SIZES = 10347,
        ID_MARKERS = 10348,
        ID_REFRESH = 10349,
        ID_DISTRIBUTE = 10350,
        ID_AUTO_PAGE = 10416,
        ID_PAGE_PANEL = 10417,
        ID_PAGE_LENGTH = 10418,
    };
    // The sizes grid's columns.
    enum
    {
        COL_SET,
        COL_FOLLOWING,
        COL_AGAINST,
    };

    // For the class registry only: no window.
    CMarkTaskDlg();
    CMarkTaskDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    ~CMarkTaskDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    // Shows the task (not owned), which the dialog then edits. The markers
    // grid's marked count, use rate and use length are those of laid's
    // marker of the same name (the task being edited as a working copy
    // holds no placements), or with null laid the task's own.
    void SetMarkData(CMarkData* task, const CMarkData* laid = nullptr);
    CMarkData* GetMarkData() const { return m_task; }
    // What the task-name field holds.
    wxString GetTaskName() const;
    // The garments whose copy in the project the dialog's reads renewed from
    // their documents, or dropped, since it was made, each once and under
    // the path it was last read at (a garment located anew under its new
    // one). The project keeps one copy of each garment's pieces for all its
    // tasks: the caller gives the tasks that lay these their new pieces,
    // whatever became of the task the dialog worked on.
    const wxArrayString& GetRenewedGarments() const { return m_renewed; }

    // Reads every listed garment again from its document and rebuilds the
    // task's pieces and markers. The panel also runs it on a dialog it never
    // shows.
    void OnRefreshGarments(wxCommandEvent& event);
    // The same for the garments given: their rows follow their sizes, and
    // the task's pieces and markers are rebuilt once. read: from their
    // documents, as Refresh does; else from the project's copy of their
    // pieces, when another task has just read them.
    void RefreshGarments(const wxArrayString& paths, bool read);
    // The same, each garment among read read from its document, the others
    // taken from the project's copy.
    void RefreshGarments(const wxArrayString& paths, const wxArrayString& read);
    // Gives the task its markers again: one per material of its pieces with
    // the material grouping, else one "All Material" while it has rows;
    // each with its target pieces. The markers grid follows.
    void UpdateMarks();

    // The window icon of Zuro's dialogs: "GARMENTICON" is the main window's.
    static wxIcon GetIconResource(const wxString& name);

    wxGrid* GetGarmentList() const { return m_garments; }
    wxGrid* GetSizesGrid() const { return m_sizes; }
    wxGrid* GetMarkersGrid() const { return m_markers; }

private:
    void Init();

    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnCellChange(wxGridEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnRefreshSet(wxCommandEvent& event);
    void OnDistribute(wxCommandEvent& event);
    void OnUpdateDistribute(wxUpdateUIEvent& event);
    void OnUpdatePagePanel(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    // Lists the garment (once) and gives the task a row for each of its
    // sizes, keeping the sets of the rows it has and dropping the rows of
    // sizes it no longer has. A missing document may be located anew.
    // Without read the sizes are those of the project's copy of its
    // pieces, and nothing is asked.
    void LoadGarment(const wxString& path, bool read = true);
    // Shows the set counts of the garment-list row in the sizes grid.
    void ShowGarmentSizes(int row);
    // Rebuilds the task's pieces from its rows, then its markers.
    void RefreshSet();
    // Appends a markers-grid row for the task's marker of the name; the
    // last three figures come from CountsOf(name).
    void AddMarkerRow(const wxString& name);
    // The marker whose figures the row of the name shows: laid's of that
    // name, or the task's own without laid; null: none.
    COneMark* CountsOf(const wxString& name) const;
    // Widens the markers grid's row labels to the longest material (never
    // below the width they are made with), and the grid and the dialog by
    // as much, so that every column stays in sight.
    void FitMaterialLabels();
    // The garment of the first selected garment-list row; empty when none.
    wxString SelectedGarment() const;
    // The notice "Please wait, loading data..." shown or taken away.
    void ShowBusy(bool on);

    wxGrid* m_garments;
    wxTextCtrl* m_name;
    wxGrid* m_sizes;
    wxGrid* m_markers;
    wxCheckBox* m_distribute;
    wxCheckBox* m_autoPage;
    wxPanel* m_pagePanel;
    wxTextCtrl* m_pageLength;
    CMarkData* m_task;
    // The task whose markers, as laid, give the markers grid's figures; null:
    // the edited task's own.
    const CMarkData* m_laid;
    // Set counts changed since the task's pieces were last rebuilt.
    bool m_modified;
    std::unique_ptr<wxBusyInfo> m_busy;
    // The markers grid's row-label width and least width as made.
    int m_labelWidth;
    int m_markersWidth;
    // See GetRenewedGarments.
    wxArrayString m_renewed;
};

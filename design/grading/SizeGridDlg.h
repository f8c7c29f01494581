#pragma once

#include <wx/dialog.h>

class CGrid;
class CGridWnd;
class wxBoxSizer;
class wxChoice;
class wxComboBox;
class wxRadioBox;
class wxToggleButton;

// The editor of the open garment's size table: the parts (rows) and sizes
// (columns), the base size, the values, the unit and the sizes' colours, on
// a copy of the table in a CGridWnd. Rows can be even-graded from the base
// size, and the table imported from and exported to ".sgd" files.
//
// OK writes the table into the garment, applies it to the design history
// when the table changed and converts the design to a new unit; the dialog
// then ends with wxID_OK (also when only colours or the unit changed).
// Cancel leaves the garment as it was. Names of parts typed here join the
// settings database's body-part list on OK.
class CSizeGridDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CSizeGridDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_AVERAGE_ONE = 10015,
        ID_PARTS = 10029,
        ID_BASE_SIZE = 10030,
        ID_DISPLAY = 10031,
        ID_AVERAGE_ALL = 10032,
        ID_EMPTY = 10033,
        ID_UNIT = 10034,
        ID_IMPORT = 10035,
        ID_EXPORT = 10036,
        ID_GRID = 10037
    };

    CSizeGridDlg();
    CSizeGridDlg(wxWindow* parent, wxWindowID id = 10028, const wxString& caption = _("Size grid dialog"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = 10028, const wxString& caption = _("Size grid dialog"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    void CreateControls();

    // The grid takes a copy of the open garment's table (a ruler-unit table
    // in centimetres), the unit choice its unit, the lists their names.
    void LoadFromGarment();
    // The known part names that the table has no row for yet.
    void FillPartsList();

    // What "Import" does once a file is chosen: asks before replacing a
    // table that has rows or sizes, and takes the file's table only when
    // the whole file reads ("..." put last), in the unit shown. False when
    // the user said No or the file could not be read (said so).
    bool ImportFile(const wxString& path);
    // What "Export" does once a file is chosen: the table as a ".sgd" file;
    // false (said so) when it cannot be written.
    bool ExportFile(const wxString& path);

    // What OK does before the dialog ends: the known part names, the
    // garment's table and unit, the history following a changed table.
    // False, and nothing done, without an open garment, a size, a base
    // size or a change.
    bool ApplyToGarment();

    CGridWnd* GetGridWnd() const { return m_grid; }
    wxComboBox* GetPartsList() const { return m_partsList; }
    wxChoice* GetBaseSizeChoice() const { return m_baseSize; }
    wxToggleButton* GetDisplayToggle() const { return m_display; }
    wxRadioBox* GetUnitChoice() const { return m_unit; }

    // The last column of a size table is "...": moved there when it stands
    // elsewhere, appended when there is none.
    static void KeepPlaceholderLast(CGrid& table);

private:
    void OnPartSelected(wxCommandEvent& event);
    void OnBaseSizeSelected(wxCommandEvent& event);
    void OnDisplayToggled(wxCommandEvent& event);
    void OnAverageAll(wxCommandEvent& event);
    void OnAverageOne(wxCommandEvent& event);
    void OnEmpty(wxCommandEvent& event);
    void OnUnitSelected(wxCommandEvent& event);
    void OnUpdateUnit(wxUpdateUIEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The grid's notices.
    void OnRowRemoved(wxCommandEvent& event);
    void OnSizesChanged(wxCommandEvent& event);

    // The base-size choice: every size in column order, the base selected.
    void FillBaseSizes();
    // Even grading of the row from the base size through the current size,
    // its direct neighbour; false when the row or the columns do not allow
    // it.
    bool AverageRow(int row);
    // Whether OK has something to write.
    bool CanApply() const;

    wxComboBox* m_partsList = nullptr;
    wxChoice* m_baseSize = nullptr;
    wxToggleButton* m_display = nullptr;
    wxBoxSizer* m_gridSizer = nullptr;
    CGridWnd* m_grid = nullptr;
    wxRadioBox* m_unit = nullptr;
};

#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>

#include "output/FloatArray.h"

class CDesignWnd;
class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// The signed sum of the lengths of the objects the length tool picked, in
// every size of the open garment: the row "Length1" of the per-size table
// with its "Dispersion" row, the shown size's value in the value field.
// With "Add to size grid" and a name, OK records step 82, whose replay keeps
// the measure in the size table's row of that name.
//
// The tool makes the dialog on its stack, calls Measure (or Init, the same)
// with the canvas and its list of object ids and sign markers (-10 adds what
// follows, -20 subtracts it), and shows it modally. The canvas and the list
// stay the tool's.
class CMeasureLengthDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMeasureLengthDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10251,
        ID_VALUE = 10000,
        ID_ADD = 10001,
        ID_NAME = 10002,
        ID_TABLE = 10003
    };
    static constexpr long Style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    CMeasureLengthDlg();
    CMeasureLengthDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                      long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Each size's data is read as it is; the shown size does not change.
    void Measure(CDesignWnd* canvas, wxArrayInt* entries);
    void Init(CDesignWnd* canvas, wxArrayInt* entries) { Measure(canvas, entries); }

    // Row 0 of every size, in size-table column order.
    const CFloatArray& GetValues() const { return m_values; }

    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdateUI(wxUpdateUIEvent& event);
    void OnNameUpdateUI(wxUpdateUIEvent& event);

private:
    wxTextCtrl* m_valueText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxCheckBox* m_addCheck = nullptr;
    wxComboBox* m_nameBox = nullptr;
    wxListCtrl* m_table = nullptr;

    CFloatArray m_values;
    CDesignWnd* m_canvas = nullptr;
    wxArrayInt* m_entries = nullptr;
};

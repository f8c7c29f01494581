#pragma once

#include <wx/dialog.h>

#include "output/FloatArray.h"

class CDesignWnd;
class CPtGenMethod;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// The distance between the two points the two-point tool picked, in every
// size of the open garment: straight ("Two points distance") or along the
// object on which both lie ("Pick object length"), in the row "Length1" of
// the per-size table with its "Dispersion" row. Changing the mode measures
// again. With "Add to size grid" and a name, OK records step 83 with the
// mode shown, whose replay keeps the measure in the size table.
//
// A size in which either point cannot be placed measures 0, as does every
// size in the pick mode when no object under the first point lies under the
// second too. The points are placed in each size by showing it on the
// canvas; the canvas shows the size it showed before afterwards, and no
// longer all sizes at once.
//
// The tool makes the dialog on its stack, calls Measure (or Init, the same)
// and shows it modally. Canvas and points stay the tool's.
class CMeasure2PtDistDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMeasure2PtDistDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10250,
        ID_VALUE = 10000,
        ID_ADD = 10001,
        ID_NAME = 10002,
        ID_TABLE = 10003,
        ID_MODE = 10252
    };
    // The modes of the choice.
    enum
    {
        ModeStraight = 0,
        ModeAlongObject = 1
    };
    static constexpr long Style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    CMeasure2PtDistDlg();
    CMeasure2PtDistDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // In the pick mode the object both points lie on is found in the size
    // shown now, and shown highlighted on the canvas.
    void Measure(CDesignWnd* canvas, CPtGenMethod* first, CPtGenMethod* second);
    void Init(CDesignWnd* canvas, CPtGenMethod* first, CPtGenMethod* second) { Measure(canvas, first, second); }

    const CFloatArray& GetValues() const { return m_values; }

    void OnModeSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdateUI(wxUpdateUIEvent& event);
    void OnNameUpdateUI(wxUpdateUIEvent& event);

private:
    // The id of the object under both points in the shown size, -1 none.
    int CommonObject() const;
    void Highlight(int objectId) const;

    wxChoice* m_modeChoice = nullptr;
    wxTextCtrl* m_valueText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxCheckBox* m_addCheck = nullptr;
    wxComboBox* m_nameBox = nullptr;
    wxListCtrl* m_table = nullptr;

    CDesignWnd* m_canvas = nullptr;
    CPtGenMethod* m_first = nullptr;
    CPtGenMethod* m_second = nullptr;
    CFloatArray m_values;
};

#pragma once

#include <wx/dialog.h>

#include "output/FloatArray.h"

class CDesignWnd;
class CPtGenMethod;
class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// The distance from the point the point-to-object tool picked to the object
// it picked, in every size of the open garment: to the foot of the
// perpendicular on a spline, or else to the object's nearest place; 0 in a
// size where the point cannot be placed or the object is missing. The row
// "Length1" of the per-size table with its "Dispersion" row; with "Add to
// size grid" and a name, OK records step 84, whose replay keeps the measure
// in the size table.
//
// The point is placed in each size by showing it on the canvas; the canvas
// shows the size it showed before afterwards, and no longer all sizes at
// once. The tool makes the dialog on its stack, calls Measure (or Init, the
// same) and shows it modally. Canvas and point stay the tool's.
class CMeasureApeakDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMeasureApeakDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10247,
        ID_VALUE = 10000,
        ID_TABLE = 10001,
        ID_ADD = 10248,
        ID_NAME = 10249
    };
    static constexpr long Style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    CMeasureApeakDlg();
    CMeasureApeakDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                     long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    void Measure(CDesignWnd* canvas, CPtGenMethod* point, int objectId);
    void Init(CDesignWnd* canvas, CPtGenMethod* point, int objectId) { Measure(canvas, point, objectId); }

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
    CPtGenMethod* m_point = nullptr;
    int m_objectId = -1;
};

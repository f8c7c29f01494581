#pragma once

#include <wx/dialog.h>

class CDesignWnd;
class wxListCtrl;
class wxTextCtrl;

// The angle between the two objects the angle tool picked, where they cross
// (straight lines taken as unbounded), in every size of the open garment:
// the row "Angle2" of the per-size table, the shown size's angle in the
// value field. Each object's direction is taken from the crossing into its
// longer side, so two lines meeting at their ends show the angle between
// them. Objects that do not cross show 0; a size that lacks either object,
// or the same object picked twice, leaves its column empty. Nothing is
// recorded.
//
// The tool makes the dialog on its stack, calls Measure (or Init, the same)
// and shows it modally.
class CMeasureAngleDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CMeasureAngleDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10246,
        ID_VALUE = 10000,
        ID_TABLE = 10001
    };
    static constexpr long Style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    CMeasureAngleDlg();
    CMeasureAngleDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                     long style = Style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = Style);
    void CreateControls();

    // Each size's data is read as it is; nothing without a canvas.
    void Measure(CDesignWnd* canvas, int firstObjectId, int secondObjectId);
    void Init(CDesignWnd* canvas, int firstObjectId, int secondObjectId)
    {
        Measure(canvas, firstObjectId, secondObjectId);
    }

private:
    wxTextCtrl* m_valueText = nullptr;
    wxListCtrl* m_table = nullptr;
};

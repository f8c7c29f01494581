#pragma once

#include <wx/dialog.h>

class COneMark;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

// The cloth table of the current marker of the open project's current
// task: cloth width (shown in centimetres, kept in metres), warp and weft
// shrinkage (shown in percent, kept as fractions) and whether it follows
// the marker's axes or each piece's grain, the cloth direction, the margin
// along the cloth edges, the gap between pieces, and the steps by which
// the canvas moves and turns pieces from the keyboard. The marker is read
// when the dialog is made and written on OK only; the caller makes sure
// there is one and rebuilds the task's pieces after OK.
class CTableSetupDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CTableSetupDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10356,
        ID_WIDTH = 10357,
        ID_WARPWISE = 10358,
        ID_BROADWISE = 10359,
        ID_MATERIAL_SHRINK = 10515,
        ID_GRAIN_SHRINK = 10516,
        ID_DIRECT = 10360,
        ID_CLOTH_SPACE = 10361,
        ID_PIECE_SPACE = 10362,
        ID_MOVE_DELTA = 10363,
        ID_ROTATE_DELTA = 10364,
    };

    // For the class registry only: no window.
    CTableSetupDlg();
    CTableSetupDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void CreateControls();

    // Writes the nine values into the current marker and ends with OK.
    void OnOK(wxCommandEvent& event);

private:
    void Init();
    // The current marker of the open project's current task, or null.
    static COneMark* CurrentMarker();

    wxTextCtrl* m_width;
    wxTextCtrl* m_warpwise;
    wxTextCtrl* m_broadwise;
    wxRadioButton* m_materialShrink;
    wxRadioButton* m_grainShrink;
    wxChoice* m_direct;
    wxTextCtrl* m_clothSpace;
    wxTextCtrl* m_pieceSpace;
    wxTextCtrl* m_moveDelta;
    wxTextCtrl* m_rotateDelta;
};

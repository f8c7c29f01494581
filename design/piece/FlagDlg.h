#pragma once

#include <wx/dialog.h>

#include "garvel/foundation/MemFile.h"

class CDesignWnd;
class CFlag;
class CFlagChangedEvent;
class CGrid;
class wxChoice;
class wxCommandEvent;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;
namespace Picker
{
class wxColourPicker;
class wxFlagPicker;
} // namespace Picker

// The notch dialog: kind, size, angle, colour, count, offset, side and
// start position of one notch, with the per-size offsets of its position
// and of its spacing. It edits the notch and the two tables in place and
// redraws the canvas after every change; Cancel puts all three back as
// SetFlag found them. The dialog records nothing: the notch tool reads the
// notch and the tables after OK and records the step.
class CFlagDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CFlagDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10221,
        ID_TYPE = 10222,
        ID_COLOUR = 10223,
        ID_WIDTH = 10224,
        ID_HEIGHT = 10225,
        ID_END_MODE = 10226,
        ID_NUMBER = 10227,
        ID_ANGLE = 10228,
        ID_SWAP = 10229,
        ID_OFFSET = 10230,
        ID_START = 10231,
        ID_START_STEP = 10232,
        ID_START_GRID = 10233,
        ID_VALUE = 10236,
        ID_END_STEP = 10237,
        ID_END_GRID = 10238,
        ID_DIRECT = 10239,
        ID_YARD_POPUP = 10150
    };

    CFlagDlg();
    CFlagDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    // Binds the dialog to a notch of the shown size and its two tables,
    // shows their values (the fields' handlers write what they show back
    // into the notch: two decimals) and takes the snapshot that Cancel
    // restores and OK compares with. A null notch leaves the fields as
    // built.
    void SetFlag(CDesignWnd* canvas, CFlag* notch, CGrid* startTable, CGrid* endTable);
    // After OK: whether the notch or a table differs from the snapshot.
    bool IsModified() const { return m_modified; }

private:
    void Init();
    // The canvas drawn from a rebuilt display list.
    void Redraw();
    // Whether the notch is placed at a point rather than by distance.
    bool IsAnchored() const;

    void OnType(CFlagChangedEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnWidth(wxCommandEvent& event);
    void OnHeight(wxCommandEvent& event);
    void OnAngle(wxCommandEvent& event);
    void OnNumberText(wxCommandEvent& event);
    void OnNumberSpin(wxSpinEvent& event);
    void OnOffset(wxCommandEvent& event);
    void OnDirect(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    void OnGridButton(wxCommandEvent& event);
    void OnEndMode(wxCommandEvent& event);
    void OnValue(wxCommandEvent& event);
    void OnSwap(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnKindUpdate(wxUpdateUIEvent& event);
    void OnCountUpdate(wxUpdateUIEvent& event);
    void OnGradingUpdate(wxUpdateUIEvent& event);

    // The count as typed: at least 1, at most 100.
    void TakeNumber(int number);

    Picker::wxFlagPicker* m_typePicker = nullptr;
    wxTextCtrl* m_widthText = nullptr;
    wxStaticText* m_widthUnit = nullptr;
    wxTextCtrl* m_heightText = nullptr;
    wxStaticText* m_heightUnit = nullptr;
    wxTextCtrl* m_angleText = nullptr;
    Picker::wxColourPicker* m_colourPicker = nullptr;
    wxSpinCtrl* m_numberSpin = nullptr;
    wxTextCtrl* m_offsetText = nullptr;
    wxStaticText* m_offsetUnit = nullptr;
    wxChoice* m_directChoice = nullptr;
    wxTextCtrl* m_startText = nullptr;
    wxStaticText* m_startUnit = nullptr;
    wxTextCtrl* m_startStepText = nullptr;
    wxChoice* m_endModeChoice = nullptr;
    wxTextCtrl* m_valueText = nullptr;
    wxStaticText* m_valueUnit = nullptr;
    wxTextCtrl* m_endStepText = nullptr;

    CDesignWnd* m_canvas = nullptr;
    CFlag* m_flag = nullptr;
    CGrid* m_startTable = nullptr;
    CGrid* m_endTable = nullptr;
    CMemFile m_snapshot;
    bool m_modified = false;
};

#pragma once

#include <wx/dialog.h>

#include "garvel/garment/Grid.h"

class CPieceFillGrid;
class wxBitmapButton;
class wxCheckBox;
class wxCommandEvent;
class wxRadioButton;
class wxTextCtrl;
class wxUpdateUIEvent;
namespace Picker
{
class wxLinePicker;
}

// The settings of one fill grid of a piece: the line style, crossed or
// single lines, the gaps inside double and triple lines, the angle of the
// lines and between the two families of a crossed grid, the spacing with
// its per-size offsets, and whether the lines follow the seam allowance or
// show as a flag. It draws nothing and records nothing: the fill tool fills
// it from a grid when editing, shows it modally and reads it back after OK.
// Every opening starts from the defaults; nothing is remembered.
class CPieceFillDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPieceFillDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_LINE_TYPE = 10444,
        ID_CROSS = 10447,
        ID_SINGLE = 10448,
        ID_SPACE1 = 10449,
        ID_SPACE2 = 10450,
        ID_ANGLE = 10451,
        ID_CROSS_ANGLE = 10452,
        ID_DIST = 10453,
        ID_YARD_STEP = 10454,
        ID_YARD_BUTTON = 10455,
        ID_CONNECT_SEW = 10456,
        ID_SHOW_AS_FLAG = 10457,
        ID_YARD_POPUP = 10150
    };

    CPieceFillDlg();
    CPieceFillDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The controls show the grid's settings (the numbers with "%f"); the
    // per-size table is left alone.
    void ShowGrid(const CPieceFillGrid& grid);
    // The controls' settings into the grid; its position and generating
    // step are left alone.
    void ReadGrid(CPieceFillGrid& grid) const;
    // Whether OK may close the dialog with the values shown.
    bool IsValid() const;

    // Line types without a first gap (single, zigzag, wave) and without a
    // second one (those and the double lines).
    static bool UsesSpace1(int lineType);
    static bool UsesSpace2(int lineType);
    // Whether a cross angle makes two families of lines: not a whole
    // multiple of 180 degrees.
    static bool IsCrossAngle(float degrees);

    Picker::wxLinePicker* m_linePicker = nullptr;
    wxRadioButton* m_cross = nullptr;
    wxRadioButton* m_single = nullptr;
    wxTextCtrl* m_space1 = nullptr;
    wxTextCtrl* m_space2 = nullptr;
    wxTextCtrl* m_angle = nullptr;
    wxTextCtrl* m_crossAngle = nullptr;
    wxTextCtrl* m_dist = nullptr;
    wxTextCtrl* m_yardStep = nullptr;
    wxBitmapButton* m_yardButton = nullptr;
    wxCheckBox* m_connectSew = nullptr;
    wxCheckBox* m_showAsFlag = nullptr;
    // Per-size offsets added to the spacing: one column per size.
    CGrid m_grid;

private:
    void Init();
    void OnSpace1Update(wxUpdateUIEvent& event);
    void OnSpace2Update(wxUpdateUIEvent& event);
    void OnCrossAngleUpdate(wxUpdateUIEvent& event);
    void OnOKUpdate(wxUpdateUIEvent& event);
    void OnYardStep(wxCommandEvent& event);
    void OnYardButton(wxCommandEvent& event);
    void OnLineChanged(wxCommandEvent& event);
};

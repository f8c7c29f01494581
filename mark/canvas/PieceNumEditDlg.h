#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxCommandEvent;
class wxSpinCtrl;
class wxStaticText;

// The left and right cut counts of a piece in one size, and whether they
// go to every size or every piece as well. Whoever opens it fills the value
// labels and the counts before showing it and reads the counts and the two
// boxes after OK; the dialog itself changes nothing.
class CPieceNumEditDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPieceNumEditDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10493,
        ID_LEFT_SPIN = 10494,
        ID_RIGHT_SPIN = 10495,
        ID_ALL_SIZES = 10496,
        ID_ALL_PIECES = 10497,
        ID_LINE = 10498,
    };

    // For the class registry only: no window.
    CPieceNumEditDlg();
    CPieceNumEditDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    // The value labels beside "Garment:", "PieceName:", "Material:",
    // "Size:", "LeftPiece:" and "RightPiece:".
    wxStaticText* m_garment = nullptr;
    wxStaticText* m_pieceName = nullptr;
    wxStaticText* m_material = nullptr;
    wxStaticText* m_size = nullptr;
    wxStaticText* m_leftPiece = nullptr;
    wxStaticText* m_rightPiece = nullptr;
    // 0 to 1000 each.
    wxSpinCtrl* m_leftSpin = nullptr;
    wxSpinCtrl* m_rightSpin = nullptr;
    wxCheckBox* m_allSizes = nullptr;
    wxCheckBox* m_allPieces = nullptr;

private:
    void CreateControls();
    // The spins' text changes go no further than the dialog.
    void OnSpinText(wxCommandEvent& event);
};

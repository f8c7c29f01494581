#include "mark/canvas/PieceNumEditDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "shell/AppFont.h"

CPieceNumEditDlg::CPieceNumEditDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    SetFont(CAppFont::Make());
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxFlexGridSizer* values = new wxFlexGridSizer(2, 5, 10);
    auto value = [&](const char* caption) {
        values->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(caption)));
        wxStaticText* label = new wxStaticText(this, wxID_STATIC, wxEmptyString);
        values->Add(label);
        return label;
    };
    m_garment = value("Garment:");
    m_pieceName = value("PieceName:");
    m_material = value("Material:");
    m_size = value("Size:");
    m_leftPiece = value("LeftPiece:");
    m_rightPiece = value("RightPiece:");
    auto spin = [&](const char* caption, int id) {
        values->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(caption)));
        wxSpinCtrl* control = new wxSpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                             wxSP_ARROW_KEYS, 0, 1000, 0);
        values->Add(control);
        return control;
    };
    m_leftSpin = spin("Set left piece ", ID_LEFT_SPIN);
    m_rightSpin = spin("Set right piece", ID_RIGHT_SPIN);
    sizer->Add(values, 0, wxALL, 10);
    m_allSizes = new wxCheckBox(this, ID_ALL_SIZES, _("Apply to all sizes"));
    sizer->Add(m_allSizes, 0, wxLEFT | wxRIGHT, 10);
    m_allPieces = new wxCheckBox(this, ID_ALL_PIECES, _("Apply to all pieces"));
    sizer->Add(m_allPieces, 0, wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizer(sizer);
}

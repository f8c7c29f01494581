/*
 * Builds the controls of the piece-count dialog. On the left, a "Property" box pairs translated
 * captions with empty value labels; on the right, an "Edit" box holds the two count spins, the two
 * apply-to-all check boxes and OK/Cancel. Construction goes through CreateToolDialog, as in the
 * edge-delta dialog. The spin text handler is empty, so the dialog holds no state beyond its
 * controls.
 */
#include "mark/canvas/PieceNumEditDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceNumEditDlg, wxDialog);

// Both spins send their text events to the one handler.
wxBEGIN_EVENT_TABLE(CPieceNumEditDlg, wxDialog)
    EVT_TEXT(CPieceNumEditDlg::ID_LEFT_SPIN, CPieceNumEditDlg::OnSpinText)
    EVT_TEXT(CPieceNumEditDlg::ID_RIGHT_SPIN, CPieceNumEditDlg::OnSpinText)
wxEND_EVENT_TABLE()

CPieceNumEditDlg::CPieceNumEditDlg() = default;

CPieceNumEditDlg::CPieceNumEditDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CPieceNumEditDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CPieceNumEditDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);

    wxStaticBoxSizer* property = new wxStaticBoxSizer(wxVERTICAL, this, _("Property"));
    top->Add(property, 1, wxEXPAND | wxALL, 5);
    // Two columns with no gaps. Column 1, the value labels, grows so that long values get the
    // width.
    wxFlexGridSizer* values = new wxFlexGridSizer(2, 0, 0);
    values->AddGrowableCol(1);
    property->Add(values, 1, wxEXPAND);
    // Adds a caption in column 0 and an empty value label in column 1, and returns the value label
    // for the caller to fill. wxTRANSLATE only marks a caption for extraction; wxGetTranslation
    // looks it up at run time.
    auto value = [&](const char* caption) {
        values->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(caption)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxStaticText* label = new wxStaticText(this, wxID_STATIC, wxEmptyString);
        values->Add(label, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return label;
    };
    m_garment = value(wxTRANSLATE("Garment:"));
    m_pieceName = value(wxTRANSLATE("PieceName:"));
    m_material = value(wxTRANSLATE("Material:"));
    m_size = value(wxTRANSLATE("Size:"));
    m_leftPiece = value(wxTRANSLATE("LeftPiece:"));
    m_rightPiece = value(wxTRANSLATE("RightPiece:"));

    wxStaticBoxSizer* edit = new wxStaticBoxSizer(wxVERTICAL, this, _("Edit"));
    top->Add(edit, 0, wxEXPAND | wxALL, 5);
    // Puts each spin in its own row after its caption, with range 0 to 1000 and start 0, stretched
    // to the row's width.
    auto spin = [&](const char* caption, int id) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        edit->Add(row, 0, wxEXPAND);
        row->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(caption)), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
        wxSpinCtrl* control =
            new wxSpinCtrl(this, id, wxS("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 1000, 0);
        row->Add(control, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };
    // The captions are translation keys, so their exact text, including the trailing space, must
    // match the catalogue.
    m_leftSpin = spin(wxTRANSLATE("Set left piece "), ID_LEFT_SPIN);
    m_rightSpin = spin(wxTRANSLATE("Set right piece"), ID_RIGHT_SPIN);
    m_allSizes = new wxCheckBox(this, ID_ALL_SIZES, _("Apply to all sizes"));
    edit->Add(m_allSizes, 0, wxALL, 5);
    m_allPieces = new wxCheckBox(this, ID_ALL_PIECES, _("Apply to all pieces"));
    edit->Add(m_allPieces, 0, wxALL, 5);
    edit->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
              wxEXPAND | wxALL, 5);
    // The standard buttons carry wxID_OK and wxID_CANCEL, which end ShowModal with those codes.
    edit->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void CPieceNumEditDlg::OnSpinText(wxCommandEvent&)
{
}

/*
 * Edits the cloth table settings of the app's current marker. CreateControls builds rows of
 * labelled text fields, a pair of shrink radio buttons and a direction choice. Create then fills
 * them from the marker when one exists, and OnOK parses them back into it. Width and shrink values
 * are multiplied by 100 for display and by 0.01 on return, so a stored width of 1.45 shows as
 * 145.00 and a Warpwise of 3 is stored as 0.03. Create must have run before OnOK, because OnOK
 * dereferences the control pointers that CreateControls sets.
 */
#include "mark/app/TableSetupDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/AppFont.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MarkApp.h"
#include "shell/IconResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTableSetupDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CTableSetupDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CTableSetupDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// Formats to two decimals, so a stored 0.5 shows as 0.50.
wxString Shown(float value)
{
    return wxString::Format(wxS("%.2f"), value);
}

// Parses the field's current text with the project's unit parser; OnOK applies floors where a
// value has one.
float Typed(const wxTextCtrl* field)
{
    return CUnit::StringToFloat(field->GetValue());
}
} // namespace

// Used for two-step creation: only the pointers are cleared, and Create must be called before the
// dialog is shown.
CTableSetupDlg::CTableSetupDlg()
{
    Init();
}

CTableSetupDlg::CTableSetupDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Nulls every control pointer, so a dialog made with the default constructor holds no stray
// pointers until CreateControls fills them.
void CTableSetupDlg::Init()
{
    m_width = nullptr;
    m_warpwise = nullptr;
    m_broadwise = nullptr;
    m_materialShrink = nullptr;
    m_grainShrink = nullptr;
    m_direct = nullptr;
    m_clothSpace = nullptr;
    m_pieceSpace = nullptr;
    m_moveDelta = nullptr;
    m_rotateDelta = nullptr;
}

bool CTableSetupDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    // The font is set before the base Create so that controls made later pick it up. The extra
    // style makes validation and data transfer reach into child controls as well.
    SetFont(CAppFont::Make());
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    // If this fails, nothing is built and the control pointers stay null.
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);

    const COneMark* mark = wxGetApp().GetCurrentMark();
    // With no current marker, the fields keep the defaults that CreateControls gave them.
    if (!mark)
        return true;
    // ChangeValue fills a field without raising a text event.
    m_width->ChangeValue(Shown(mark->GetWidth() * 100));
    m_warpwise->ChangeValue(Shown(mark->GetWarpwise() * 100));
    m_broadwise->ChangeValue(Shown(mark->GetBroadwise() * 100));
    // A true shrink type selects the material button and false selects the grain one; OnOK writes
    // back the material button's state.
    m_materialShrink->SetValue(mark->GetShrinkType());
    m_grainShrink->SetValue(!mark->GetShrinkType());
    const int direct = mark->GetDirect();
    // A stored index outside the three entries leaves nothing selected, and OnOK then writes back
    // wxNOT_FOUND.
    m_direct->SetSelection(direct >= 0 && direct < int(m_direct->GetCount()) ? direct : wxNOT_FOUND);
    m_clothSpace->ChangeValue(Shown(mark->GetClothSpace()));
    m_pieceSpace->ChangeValue(Shown(mark->GetPieceSpace()));
    m_moveDelta->ChangeValue(Shown(mark->GetMoveDelta()));
    m_rotateDelta->ChangeValue(Shown(mark->GetRotateDelta()));
    return true;
}

void CTableSetupDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // A row of a label, a field and its unit.
    auto field = [this, top](const char* label, int id, const char* initial, const char* unit) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        top->Add(row, 0, wxEXPAND | wxALL, 5);
        // wxTRANSLATE only marks the label for extraction; wxGetTranslation looks it up at run
        // time.
        row->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(label)), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
        wxTextCtrl* text = new wxTextCtrl(this, id, wxString::FromAscii(initial), wxDefaultPosition, wxSize(50, -1));
        row->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(unit)), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
        return text;
    };
    auto line = [this, top] {
        top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                 wxEXPAND | wxALL, 5);
    };

    m_width = field(wxTRANSLATE("Cloth width"), ID_WIDTH, "1.45", wxTRANSLATE("CM"));
    line();
    m_warpwise = field(wxTRANSLATE("Warpwise"), ID_WARPWISE, "0", "%");
    m_broadwise = field(wxTRANSLATE("Broadwise"), ID_BROADWISE, "0", "%");
    wxBoxSizer* shrink = new wxBoxSizer(wxHORIZONTAL);
    top->Add(shrink, 0, wxEXPAND | wxALL, 5);
    // wxRB_GROUP starts a new radio group, so these two buttons exclude only each other.
    m_materialShrink = new wxRadioButton(this, ID_MATERIAL_SHRINK, _("MaterialShrink"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
    m_materialShrink->SetValue(true);
    shrink->Add(m_materialShrink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    shrink->AddStretchSpacer(1);
    m_grainShrink = new wxRadioButton(this, ID_GRAIN_SHRINK, _("GrainShrink"));
    m_grainShrink->SetValue(false);
    shrink->Add(m_grainShrink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line();

    wxBoxSizer* directRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(directRow, 0, wxEXPAND | wxALL, 5);
    directRow->Add(new wxStaticText(this, wxID_STATIC, _("Cloth direct")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An entry's position is the index stored as the marker's direct value: 0 single, 1 double, 2
    // mirror.
    const wxString directs[] = {_("Single direct"), _("Double direct"), _("Mirror direct")};
    m_direct = new wxChoice(this, ID_DIRECT, wxDefaultPosition, wxSize(80, -1), WXSIZEOF(directs), directs);
    m_direct->SetSelection(0);
    directRow->Add(m_direct, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line();

    m_clothSpace = field(wxTRANSLATE("Cloth space"), ID_CLOTH_SPACE, "0", wxTRANSLATE("CM"));
    m_pieceSpace = field(wxTRANSLATE("Piece space"), ID_PIECE_SPACE, "0", wxTRANSLATE("CM"));
    line();
    m_moveDelta = field(wxTRANSLATE("Move delta"), ID_MOVE_DELTA, "1", wxTRANSLATE("CM"));
    m_rotateDelta = field(wxTRANSLATE("Rotate delta"), ID_ROTATE_DELTA, "1", wxTRANSLATE("Degree"));
    line();

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer(1);
    AddOkCancelButtons(this, buttons);
}

void CTableSetupDlg::OnOK(wxCommandEvent& event)
{
    // Without a current marker nothing is written, but the event still passes on so the dialog
    // closes.
    if (COneMark* mark = wxGetApp().GetCurrentMark())
    {
        // Anything under 10 cm is a width of 10 cm.
        mark->SetWidth(std::max(Typed(m_width), 10.0f) * 0.01f);
        // Typed percentages become fractions, so 2.5 is stored as 0.025; the shrinks have no
        // floor.
        mark->SetWarpwise(Typed(m_warpwise) * 0.01f);
        mark->SetBroadwise(Typed(m_broadwise) * 0.01f);
        mark->SetDirect(m_direct->GetSelection());
        // Cloth space is floored at 0 and piece space is stored as typed. The move and rotate
        // steps are floored at 0.01 and 0.1, so a typed move step of -2 is stored as 0.01.
        mark->SetClothSpace(std::max(Typed(m_clothSpace), 0.0f));
        mark->SetPieceSpace(Typed(m_pieceSpace));
        mark->SetMoveDelta(std::max(Typed(m_moveDelta), 0.01f));
        mark->SetRotateDelta(std::max(Typed(m_rotateDelta), 0.1f));
        mark->SetShrinkType(m_materialShrink->GetValue());
    }
    // Skip hands the click on to wxDialog's own OK handling, which validates and ends the modal
    // loop.
    event.Skip();
}

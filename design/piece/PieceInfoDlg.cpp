/*
 * Edits one piece's name, seam allowance width, whether the as-drawn and mirrored copies are made
 * and how many, its material, grain type and direction, and label text height and angle. Create
 * builds the controls and fills the name and material choices from the application's lists,
 * sorted; SetPiece must then load a piece, giving a new one (empty name) the stored defaults and
 * hiding names already in use. Update-UI handlers enable the edge width, the angle field and OK.
 * OnOK writes back the lists and the piece, saves defaults for the next new piece and ends the
 * modal loop with wxID_OK only when something changed.
 */
#include "design/piece/PieceInfoDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/Piece.h"
#include "shell/ShellFrame.h"
#include "platform/Translated.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceInfoDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CPieceInfoDlg, wxDialog)
    EVT_UPDATE_UI(CPieceInfoDlg::ID_EDGE_WIDTH, CPieceInfoDlg::OnUpdateEdgeWidth)
    EVT_CHECKBOX(CPieceInfoDlg::ID_AS_DRAWN, CPieceInfoDlg::OnPieceKind)
    EVT_CHECKBOX(CPieceInfoDlg::ID_MIRROR, CPieceInfoDlg::OnPieceKind)
    EVT_TEXT(CPieceInfoDlg::ID_COUNT, CPieceInfoDlg::OnCountText)
    EVT_LISTBOX(CPieceInfoDlg::ID_MATERIALS, CPieceInfoDlg::OnMaterialSelected)
    EVT_BUTTON(CPieceInfoDlg::ID_GRAIN_BUTTON1, CPieceInfoDlg::OnGrainType1)
    EVT_BUTTON(CPieceInfoDlg::ID_GRAIN_BUTTON2, CPieceInfoDlg::OnGrainType2)
    EVT_BUTTON(CPieceInfoDlg::ID_GRAIN_BUTTON3, CPieceInfoDlg::OnGrainType3)
    EVT_UPDATE_UI(CPieceInfoDlg::ID_ANGLE, CPieceInfoDlg::OnUpdateAngle)
    EVT_BUTTON(wxID_OK, CPieceInfoDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CPieceInfoDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The material only template generation gives.
const wxString TemplateMaterial = wxString::FromUTF8("\xe6\xa8\xa1\xe6\x9d\xbf");

// Null when no design application runs; Create and OnOK then skip all list work.
CDBM* DefaultLists()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? app->GetDBM() : nullptr;
}

// Fixed(0.7, 3) gives "0.700"; the decimal count is passed through the "*" precision.
wxString Fixed(double value, int decimals)
{
    return wxString::Format(wxS("%.*f"), decimals, value);
}

// The material the field stands for: the piece's own when the field still
// reads it as shown (an import's material in the user's language), else
// what was typed.
wxString MaterialOf(const wxString& typed, const CPiece* piece)
{
    // Worked: a stored material M shown as S differs from M, so typing S yields M, while any other
    // text, or M itself, comes back unchanged.
    if (piece && typed != piece->GetMaterial() && typed == CPiece::ShownMaterial(piece->GetMaterial()))
        return piece->GetMaterial();
    return typed;
}

// Centimetres when there is no piece or the piece has no data manager.
UNIT UnitOf(const CPiece* piece)
{
    return piece && piece->GetDM() ? piece->GetDM()->GetUnit() : UNIT_CM;
}
} // namespace

// Builds no window; Create must follow before the dialog is used.
CPieceInfoDlg::CPieceInfoDlg() = default;

CPieceInfoDlg::CPieceInfoDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CPieceInfoDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // On failure false is returned and the choice lists stay empty.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // The lists are put in order here: the native list box does not sort
    // Chinese names the same way on every platform.
    if (CDBM* lists = DefaultLists())
    {
        // Sorting copies leaves the order of the application's own lists untouched until OnOK
        // rewrites them.
        wxArrayString names = lists->PieceNames;
        names.Sort();
        m_name->Append(names);
        wxArrayString materials = lists->MatNames;
        materials.Sort();
        m_materials->Append(materials);
    }
    return true;
}

wxBitmap CPieceInfoDlg::GetBitmapResource(const wxString& name)
{
    return CShellFrame::GetBitmapResource(name);
}

void CPieceInfoDlg::CreateControls()
{
    // The garment unit's name captions both the edge width and the text height.
    const wxString unit = GarmentUnitName();
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto row = [top] {
        wxBoxSizer* r = new wxBoxSizer(wxHORIZONTAL);
        top->Add(r, 0, wxEXPAND | wxALL, 2);
        return r;
    };
    auto label = [this](wxSizer* r, const wxString& text, long style = 0) {
        r->Add(new wxStaticText(this, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, style), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 3);
    };
    auto add = [](wxSizer* r, wxWindow* w) { r->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); };
    auto line = [this, top] {
        top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                 wxEXPAND | wxALL, 2);
    };

    wxBoxSizer* r = row();
    label(r, _("Piece Name:"));
    // A drop-down combo also accepts names typed outside the list; OnUpdateOK checks that the name
    // is unused.
    m_name = new wxComboBox(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(80, -1), 0, nullptr,
                            wxCB_DROPDOWN);
    add(r, m_name);
    label(r, _("Edge width:"));
    m_edgeWidth = new wxTextCtrl(this, ID_EDGE_WIDTH, wxS("1"), wxDefaultPosition, wxSize(40, -1));
    InstallInchInputHook(m_edgeWidth);
    add(r, m_edgeWidth);
    label(r, unit);
    m_resetEdge = new wxCheckBox(this, ID_RESET_EDGE, _("ResetEdge"));
    add(r, m_resetEdge);

    r = row();
    label(r, _("Piece kind:"));
    m_asDrawn = new wxCheckBox(this, ID_AS_DRAWN, _("Originally Piece"));
    m_asDrawn->SetValue(true);
    add(r, m_asDrawn);
    m_mirror = new wxCheckBox(this, ID_MIRROR, _("Mirror Piece"));
    add(r, m_mirror);
    label(r, _("Piece number:"));
    // Range 1 to 100, starting at 1; its text events drive UpdateTotal.
    m_count = new wxSpinCtrl(this, ID_COUNT, wxS("1"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 1);
    add(r, m_count);
    label(r, _("Total:"), wxALIGN_RIGHT);
    // Read-only and disabled: it only displays the count times the number of kinds chosen.
    m_total = new wxTextCtrl(this, ID_TOTAL, wxS("1"), wxDefaultPosition, wxSize(35, -1), wxTE_READONLY | wxTE_CENTRE);
    m_total->Enable(false);
    add(r, m_total);
    line();

    r = row();
    label(r, _("Material:"));
    m_material = new wxTextCtrl(this, ID_MATERIAL, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
    add(r, m_material);
    // Picking an entry copies it into m_material through OnMaterialSelected; the list's contents
    // are what OnOK saves as the material names.
    m_materials = new wxListBox(this, ID_MATERIALS, wxDefaultPosition, wxSize(80, -1), 0, nullptr, wxLB_SINGLE);
    add(r, m_materials);
    line();

    r = row();
    label(r, _("Grain type:"));
    for (int k = 0; k < 3; ++k)
    {
        // Ids are ID_GRAIN_TYPE1 + k and ID_GRAIN_BUTTON1 + k, so each trio must be consecutive
        // for the event table's three button handlers to reach these controls; the radios carry no
        // text and the picture beside each stands for it.
        m_grainType[k] = new wxRadioButton(this, ID_GRAIN_TYPE1 + k, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                           k == 0 ? wxRB_GROUP : 0);
        add(r, m_grainType[k]);
        add(r, new wxBitmapButton(this, ID_GRAIN_BUTTON1 + k,
                                  GetBitmapResource(wxString::Format(wxS("XPM/grain_type%d.xpm"), k + 1))));
    }
    // The third grain type stays selected until SetPiece loads a type in range.
    m_grainType[2]->SetValue(true);
    line();

    r = row();
    label(r, _("Grain away:"));
    m_horizontal = new wxRadioButton(this, ID_HORIZONTAL, _("Horizontal"), wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    m_horizontal->SetValue(true);
    add(r, m_horizontal);
    m_vertical = new wxRadioButton(this, ID_VERTICAL, _("Vertical"));
    add(r, m_vertical);
    m_specifyAngle = new wxRadioButton(this, ID_SPECIFY_ANGLE, _("Specify Angle"));
    add(r, m_specifyAngle);
    m_angle = new wxTextCtrl(this, ID_ANGLE, wxS("0"), wxDefaultPosition, wxSize(50, -1));
    add(r, m_angle);
    line();

    r = row();
    label(r, Translated("文字高度"));
    CDesignApp* app = CDesignApp::Running();
    const UNIT unitOfGarment = app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
    // The default is 0.7 cm in the garment size grid's unit, "0.700" in centimetres; SetPiece
    // overwrites it with the piece's own height.
    m_textHeight = new wxTextCtrl(this, ID_TEXT_HEIGHT, Fixed(CUnit::CMTo(0.7f, unitOfGarment), 3), wxDefaultPosition,
                                  wxSize(40, -1));
    InstallInchInputHook(m_textHeight);
    add(r, m_textHeight);
    label(r, unit);
    label(r, Translated("文字角度"));
    m_textAngle = new wxTextCtrl(this, ID_TEXT_ANGLE, wxS("0"), wxDefaultPosition, wxSize(40, -1));
    add(r, m_textAngle);
    label(r, Translated("度"));
    line();

    r = row();
    // The spacer pushes OK and Cancel to the right end of the last row.
    r->AddStretchSpacer();
    AddOkCancelButtons(this, r, wxALIGN_CENTER_VERTICAL | wxALL, 3);
}

void CPieceInfoDlg::SetPiece(CPiece* piece)
{
    m_piece = piece;
    // With no piece the controls keep their defaults, and OnOK later only updates the lists before
    // closing as cancelled.
    if (!m_piece)
        return;
    // An empty name marks a piece that has not been named here yet.
    const bool isNew = m_piece->GetName().IsEmpty();
    const UNIT unit = UnitOf(m_piece);
    if (isNew)
    {
        // Defaults of a new piece come from CSetting; stored lengths are centimetres converted
        // into the piece's unit, while the grain type and angle are taken as they are.
        m_piece->MakeOrgPiece(true);
        m_piece->MakeMirrorPiece(CSetting::GetPieceMakeMirror());
        m_piece->SetEdgeData(CUnit::CMTo(CSetting::GetPieceSewEdge(), unit));
        m_piece->SetGrainType(CSetting::GetPieceGrainType());
        m_piece->SetGrainAngle(CSetting::GetPieceGrainAngle());
        m_piece->SetTextHeight(CUnit::CMTo(CSetting::GetPieceTextHeight(), unit));
    }

    m_name->SetValue(m_piece->GetName());
    m_edgeWidth->ChangeValue(Fixed(m_piece->GetEdgeData(), 2));
    // A new piece has Reset edge checked and locked, so its edge width field is enabled and always
    // applied; an existing piece starts unchecked with the field disabled.
    m_resetEdge->SetValue(isNew);
    m_resetEdge->Enable(!isNew);
    m_asDrawn->SetValue(m_piece->IsMakeOrgPiece());
    m_mirror->SetValue(m_piece->IsMakeMirrorPiece());
    m_count->SetValue(m_piece->GetPieceNum());
    const int type = m_piece->GetGrainType();
    // A type outside 1 to 3 leaves the current radio selection.
    if (type >= 1 && type <= 3)
        m_grainType[type - 1]->SetValue(true);
    const float angle = m_piece->GetGrainAngle();
    // Exact comparisons: 90 selects Vertical, while 89.99 selects Specify Angle and enables the
    // field.
    if (angle == 0.0f)
        m_horizontal->SetValue(true);
    else if (angle == 90.0f)
        m_vertical->SetValue(true);
    else
        m_specifyAngle->SetValue(true);
    // The field always shows the angle, even while it is disabled behind Horizontal or Vertical.
    m_angle->ChangeValue(Fixed(angle, 2));
    m_material->ChangeValue(CPiece::ShownMaterial(m_piece->GetMaterial()));
    m_textHeight->ChangeValue(Fixed(m_piece->GetTextHeight(), 3));
    m_textAngle->ChangeValue(Fixed(m_piece->GetTextAngle(), 3));
    UpdateTotal();

    // For a new piece, names the data manager already uses are removed from the drop-down without
    // regard to case, walking backwards so deletions do not shift entries still to be checked; a
    // used "front" removes "Front".
    if (isNew && m_piece->GetDM())
    {
        wxArrayString used;
        m_piece->GetDM()->GetPiecesName(&used);
        for (const wxString& name : used)
            for (unsigned int i = m_name->GetCount(); i-- > 0;)
                if (m_name->GetString(i).IsSameAs(name, false))
                    m_name->Delete(i);
    }
}

void CPieceInfoDlg::UpdateTotal()
{
    // A count of 0 or less is put back to 1 before the total is computed.
    int count = m_count->GetValue();
    if (count <= 0)
    {
        m_count->SetValue(1);
        count = 1;
    }
    const int kinds = (m_asDrawn->GetValue() ? 1 : 0) + (m_mirror->GetValue() ? 1 : 0);
    // Worked: count 3 with both kinds gives "6"; with neither kind it gives "0", which OnUpdateOK
    // also refuses.
    m_total->ChangeValue(wxString::Format(wxS("%d"), count * kinds));
}

void CPieceInfoDlg::OnUpdateEdgeWidth(wxUpdateUIEvent& event)
{
    // The width is editable only while Reset edge is checked, matching OnOK, which reads it only
    // then.
    event.Enable(m_resetEdge->GetValue());
}

void CPieceInfoDlg::OnPieceKind(wxCommandEvent&)
{
    UpdateTotal();
}

void CPieceInfoDlg::OnCountText(wxCommandEvent&)
{
    UpdateTotal();
}

void CPieceInfoDlg::OnMaterialSelected(wxCommandEvent& event)
{
    m_material->SetValue(event.GetString());
}

// Each picture button selects the radio beside it, since the radios have no label to click.
void CPieceInfoDlg::OnGrainType1(wxCommandEvent&)
{
    m_grainType[0]->SetValue(true);
}

void CPieceInfoDlg::OnGrainType2(wxCommandEvent&)
{
    m_grainType[1]->SetValue(true);
}

void CPieceInfoDlg::OnGrainType3(wxCommandEvent&)
{
    m_grainType[2]->SetValue(true);
}

void CPieceInfoDlg::OnUpdateAngle(wxUpdateUIEvent& event)
{
    event.Enable(m_specifyAngle->GetValue());
}

void CPieceInfoDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    const wxString name = m_name->GetValue();
    bool ok = !name.IsEmpty();
    // Another piece of the data manager with the typed name blocks OK unless its name equals the
    // edited piece's, so keeping the current name is allowed.
    if (ok && m_piece && m_piece->GetDM())
    {
        const CPiece* other = m_piece->GetDM()->GetPiece(name);
        ok = !other || other->GetName() == m_piece->GetName();
    }
    ok = ok && (m_asDrawn->GetValue() || m_mirror->GetValue()) && m_count->GetValue() > 0;
    const wxString material = m_material->GetValue();
    // The template material is refused; the check is on the typed text, not on MaterialOf.
    ok = ok && !material.IsEmpty() && material != TemplateMaterial;
    event.Enable(ok);
}

void CPieceInfoDlg::OnOK(wxCommandEvent&)
{
    if (CDBM* lists = DefaultLists())
    {
        // The material names are rebuilt from the list box, dropping exact duplicates; since the
        // list box was filled sorted, the stored list comes back sorted.
        lists->MatNames.Clear();
        for (unsigned int i = 0; i < m_materials->GetCount(); ++i)
            if (lists->MatNames.Index(m_materials->GetString(i), true) == wxNOT_FOUND)
                lists->MatNames.Add(m_materials->GetString(i));
        // A material left as shown was not typed.
        const wxString typed = m_material->GetValue();
        // Index with true compares case-sensitively, so a material differing only by case is added
        // as a new entry.
        if (!typed.IsEmpty() && MaterialOf(typed, m_piece) == typed &&
            lists->MatNames.Index(typed, true) == wxNOT_FOUND)
            lists->MatNames.Add(typed);
        const wxString name = m_name->GetValue();
        // A typed piece name joins the name list under the same case-sensitive test.
        if (!name.IsEmpty() && lists->PieceNames.Index(name, true) == wxNOT_FOUND)
            lists->PieceNames.Add(name);
    }
    // Without a piece the dialog closes as cancelled, but the lists above are already updated.
    if (!m_piece)
    {
        EndModal(wxID_CANCEL);
        return;
    }

    // Read before SetName below, which would otherwise make every piece look existing.
    const bool isNew = m_piece->GetName().IsEmpty();
    const UNIT unit = UnitOf(m_piece);
    bool changed = false;
    const wxString name = m_name->GetValue();
    changed |= name != m_piece->GetName();
    m_piece->SetName(name);
    // Checking Reset edge always counts as a change, even when the typed width equals the old one.
    if (m_resetEdge->GetValue())
    {
        changed = true;
        m_piece->SetEdgeData(CUnit::StringToFloat(m_edgeWidth->GetValue()));
    }
    m_piece->ResetEdge(m_resetEdge->GetValue());
    changed |= m_asDrawn->GetValue() != m_piece->IsMakeOrgPiece();
    m_piece->MakeOrgPiece(m_asDrawn->GetValue());
    changed |= m_mirror->GetValue() != m_piece->IsMakeMirrorPiece();
    m_piece->MakeMirrorPiece(m_mirror->GetValue());
    changed |= m_count->GetValue() != m_piece->GetPieceNum();
    m_piece->SetPieceNum(m_count->GetValue());
    // The third type is taken whenever neither of the first two is selected.
    const int type = m_grainType[0]->GetValue() ? 1 : m_grainType[1]->GetValue() ? 2 : 3;
    changed |= type != m_piece->GetGrainType();
    m_piece->SetGrainType(type);
    // Horizontal and Vertical store exactly 0 and 90; otherwise the typed angle is parsed.
    const float angle = m_horizontal->GetValue() ? 0.0f
                        : m_vertical->GetValue() ? 90.0f
                                                 : CUnit::StringToFloat(m_angle->GetValue());
    changed |= angle != m_piece->GetGrainAngle();
    m_piece->SetGrainAngle(angle);
    const wxString material = MaterialOf(m_material->GetValue(), m_piece);
    // Compared without case, so a case-only edit is stored but alone does not count as a change.
    changed |= !material.IsSameAs(m_piece->GetMaterial(), false);
    m_piece->SetMaterial(material);
    const float height = CUnit::StringToFloat(m_textHeight->GetValue());
    // Exact float comparison against the stored value: a stored height of 0.7071 shown as "0.707"
    // counts as changed after OK even if untouched.
    changed |= height != m_piece->GetTextHeight();
    m_piece->SetTextHeight(height);
    const float textAngle = CUnit::StringToFloat(m_textAngle->GetValue());
    changed |= textAngle != m_piece->GetTextAngle();
    m_piece->SetTextAngle(textAngle);

    // Defaults of the next new piece, lengths in centimetres.
    CSetting::SetPieceMakeMirror(m_piece->IsMakeMirrorPiece());
    // Defaults are saved even when nothing changed; the edge width goes back to centimetres, and
    // the text height only for a new piece.
    CSetting::SetPieceSewEdge(CUnit::ToCM(unit, m_piece->GetEdgeData()));
    CSetting::SetPieceGrainType(m_piece->GetGrainType());
    CSetting::SetPieceGrainAngle(m_piece->GetGrainAngle());
    if (isNew)
        CSetting::SetPieceTextHeight(CUnit::ToCM(unit, m_piece->GetTextHeight()));
    // An OK with no change returns wxID_CANCEL, so the caller cannot tell it from a cancel, though
    // the defaults were already saved.
    EndModal(changed ? wxID_OK : wxID_CANCEL);
}

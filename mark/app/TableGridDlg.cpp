/*
 * Edits the table grid of the app's current marker. Create reads the kind, the spacings, the
 * first-line distances, the mirror flag and the tolerance through GetTableGrid, and only OnOK
 * writes them back through SetTableGrid. Six pictures and radio buttons choose the kind, with
 * "None grid" meaning kind 0. The update-UI handlers enable the A fields, the B fields and the
 * extra fields from the chosen kind, and enable OK only while the fields in use hold valid
 * numbers. With no current marker, the dialog shows its defaults and writes nothing.
 */
#include "mark/app/TableGridDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/generic/statbmpg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/AppFont.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MarkApp.h"
#include "shell/IconResource.h"
#include "shell/ShellFrame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTableGridDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CTableGridDlg, wxDialog)
    EVT_UPDATE_UI(CTableGridDlg::ID_SPACE_A, CTableGridDlg::OnUpdateHorzFields)
    EVT_UPDATE_UI(CTableGridDlg::ID_FIRST_HORZ, CTableGridDlg::OnUpdateHorzFields)
    EVT_UPDATE_UI(CTableGridDlg::ID_SPACE_B, CTableGridDlg::OnUpdateVertFields)
    EVT_UPDATE_UI(CTableGridDlg::ID_FIRST_VERT, CTableGridDlg::OnUpdateVertFields)
    EVT_UPDATE_UI(CTableGridDlg::ID_MIRRORED, CTableGridDlg::OnUpdateExtraFields)
    EVT_UPDATE_UI(CTableGridDlg::ID_TOLERANCE, CTableGridDlg::OnUpdateExtraFields)
    EVT_UPDATE_UI(wxID_OK, CTableGridDlg::OnUpdateOK)
    EVT_BUTTON(wxID_OK, CTableGridDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// A field's text read as a number through CUnit; every check and every write goes through this.
float Typed(const wxTextCtrl* field)
{
    return CUnit::StringToFloat(field->GetValue());
}
} // namespace

CTableGridDlg::CTableGridDlg()
{
    Init();
}

CTableGridDlg::CTableGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Nulls the control pointers so a registry-made object holds no dangling ones before
// CreateControls runs.
void CTableGridDlg::Init()
{
    for (wxRadioButton*& kind : m_kinds)
        kind = nullptr;
    m_none = nullptr;
    m_spaceA = nullptr;
    m_firstHorz = nullptr;
    m_spaceB = nullptr;
    m_firstVert = nullptr;
    m_mirrored = nullptr;
    m_tolerance = nullptr;
}

bool CTableGridDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    SetFont(CAppFont::Make());
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    FinishDialogLayout(this);

    // Without a current marker the defaults from CreateControls stay: None grid, 8.00 for the four
    // distances and 0.20 for the tolerance.
    const COneMark* mark = wxGetApp().GetCurrentMark();
    if (!mark)
        return true;
    int kind = 0;
    float a = 0, firstHorz = 0, b = 0, firstVert = 0, tolerance = 0;
    bool mirrored = false;
    mark->GetTableGrid(kind, a, firstHorz, b, firstVert, mirrored, tolerance);
    // Kinds 1 to 6 select their button (kind 3 selects m_kinds[2]); 0 or any value out of that
    // range shows None grid.
    if (kind >= 1 && kind <= KindCount)
        m_kinds[kind - 1]->SetValue(true);
    else
        m_none->SetValue(true);
    // Values are shown in centimetres whatever the program's unit, matching the "CM" labels.
    m_spaceA->ChangeValue(CUnit::GetAsString(UNIT_CM, a));
    m_firstHorz->ChangeValue(CUnit::GetAsString(UNIT_CM, firstHorz));
    m_spaceB->ChangeValue(CUnit::GetAsString(UNIT_CM, b));
    m_firstVert->ChangeValue(CUnit::GetAsString(UNIT_CM, firstVert));
    m_mirrored->SetValue(mirrored);
    m_tolerance->ChangeValue(CUnit::GetAsString(UNIT_CM, tolerance));
    return true;
}

void CTableGridDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The pictures, each with its radio button under it. The seven radio
    // buttons are made one after the other so that they form one group.
    wxFlexGridSizer* kinds = new wxFlexGridSizer(2, KindCount, 0, 0);
    top->Add(kinds, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    for (int k = 0; k < KindCount; ++k)
    {
        wxGenericStaticBitmap* picture = new wxGenericStaticBitmap(
            this, ID_PICTURE1 + k, LoadBitmap(wxString::Format(wxS("XPM/Grid%d.xpm"), k + 1)), wxDefaultPosition,
            wxSize(97, 91), wxBORDER_STATIC);
        // The lambda captures k, so a press on picture k+1 selects kind k+1.
        picture->Bind(wxEVT_LEFT_DOWN, [this, k](wxMouseEvent&) { OnGridPicture(k + 1); });
        kinds->Add(picture, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
    for (int k = 0; k < KindCount; ++k)
    {
        m_kinds[k] = new wxRadioButton(this, ID_GRID1 + k, wxString::Format(_("Grid-%d"), k + 1), wxDefaultPosition,
                                       wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        kinds->Add(m_kinds[k], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
    m_none = new wxRadioButton(this, ID_NONE, _("None grid"));
    m_none->SetValue(true);

    wxBoxSizer* note = new wxBoxSizer(wxHORIZONTAL);
    top->Add(note, 0, wxEXPAND | wxALL, 5);
    note->Add(new wxStaticText(this, wxID_STATIC,
                               _("NOTE: Below input data is real measured from cloth, do not attention to the colth "
                                 "shrink.")),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    note->AddStretchSpacer(1);
    note->Add(m_none, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // A and B with their first lines; only the middle column stretches.
    wxFlexGridSizer* values = new wxFlexGridSizer(2, 7, 0, 0);
    values->AddGrowableCol(3, 1);
    top->Add(values, 0, wxEXPAND | wxALL, 5);
    // Adds the three cells of one value and returns its field.
    auto add = [this, values](const wxString& label, int id, const char* initial) {
        values->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxTextCtrl* field = new wxTextCtrl(this, id, wxString::FromAscii(initial), wxDefaultPosition, wxSize(60, -1));
        values->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        values->Add(new wxStaticText(this, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    m_spaceA = add(_("A:"), ID_SPACE_A, "8.00");
    values->AddStretchSpacer(1);
    m_firstHorz = add(_("First horz grid line distance to left edge:"), ID_FIRST_HORZ, "8.00");
    m_spaceB = add(_("B:"), ID_SPACE_B, "8.00");
    values->AddStretchSpacer(1);
    m_firstVert = add(_("First vert grid line distance to bottom edge:"), ID_FIRST_VERT, "8.00");

    wxBoxSizer* extra = new wxBoxSizer(wxHORIZONTAL);
    top->Add(extra, 0, wxEXPAND | wxALL, 5);
    m_mirrored = new wxCheckBox(this, ID_MIRRORED, _("Left-Right Piece Mirrored"));
    extra->Add(m_mirrored, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    extra->AddStretchSpacer(1);
    extra->Add(new wxStaticText(this, wxID_STATIC, _("Max acceptable tolerance:")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_tolerance = new wxTextCtrl(this, ID_TOLERANCE, wxS("0.20"), wxDefaultPosition, wxSize(60, -1));
    extra->Add(m_tolerance, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    extra->Add(new wxStaticText(this, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

wxBitmap CTableGridDlg::LoadBitmap(const wxString& relativePath)
{
    return CShellFrame::GetBitmapResource(relativePath);
}

int CTableGridDlg::GetKind() const
{
    // The first checked kind button gives the kind; with none checked, meaning m_none holds the
    // choice, the result is 0.
    for (int k = 0; k < KindCount; ++k)
    {
        if (m_kinds[k]->GetValue())
            return k + 1;
    }
    return 0;
}

bool CTableGridDlg::UsesHorz() const
{
    const int kind = GetKind();
    // Every kind but 2 uses A and the first horizontal distance; kind 1 uses only these.
    return kind != 0 && kind != 2;
}

bool CTableGridDlg::UsesVert() const
{
    const int kind = GetKind();
    // Every kind but 1 uses B and the first vertical distance; kind 2 uses only these.
    return kind != 0 && kind != 1;
}

void CTableGridDlg::OnUpdateHorzFields(wxUpdateUIEvent& event)
{
    event.Enable(UsesHorz());
}

void CTableGridDlg::OnUpdateVertFields(wxUpdateUIEvent& event)
{
    event.Enable(UsesVert());
}

void CTableGridDlg::OnUpdateExtraFields(wxUpdateUIEvent& event)
{
    // The mirror and tolerance fields apply to any grid, so only None grid disables them.
    event.Enable(GetKind() != 0);
}

void CTableGridDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // With None grid nothing is checked and OK stays enabled. With kind 2, for example, B "8.00"
    // and a first vertical distance of "0" give 8 > 0 and 0 >= 0, so OK is enabled whatever A
    // holds.
    bool ok = true;
    if (UsesHorz())
        ok = ok && Typed(m_spaceA) > 0 && Typed(m_firstHorz) >= 0;
    if (UsesVert())
        ok = ok && Typed(m_spaceB) > 0 && Typed(m_firstVert) >= 0;
    event.Enable(ok);
}

void CTableGridDlg::OnOK(wxCommandEvent& event)
{
    // Skipped first so the dialog's default OK handling still runs, whether or not a marker is
    // current.
    event.Skip();
    COneMark* mark = wxGetApp().GetCurrentMark();
    if (!mark)
        return;
    // Fields the kind does not use are kept as typed.
    mark->SetTableGrid(GetKind(), Typed(m_spaceA), Typed(m_firstHorz), Typed(m_spaceB), Typed(m_firstVert),
                       m_mirrored->GetValue(), Typed(m_tolerance));
}

void CTableGridDlg::OnGridPicture(int kind)
{
    // The seven buttons are one group: the others are cleared.
    m_kinds[kind - 1]->SetValue(true);
}

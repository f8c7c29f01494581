/*
 * Builds the two-field seam width dialog and mirrors Edge A into Edge B. CreateControls makes one
 * labelled row per edge, each with an inch-input hook and a garment-unit label, and the single
 * text handler copies A into B on each change.
 */
#include "design/piece/InputEdgeDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(CInputEdgeDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CInputEdgeDlg, wxDialog)
    EVT_TEXT(CInputEdgeDlg::ID_EDGE_A, CInputEdgeDlg::OnEdgeAText)
wxEND_EVENT_TABLE()

CInputEdgeDlg::CInputEdgeDlg() = default;

CInputEdgeDlg::CInputEdgeDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CInputEdgeDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CInputEdgeDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const wxString unit = GarmentUnitName();
    // row builds one line: a label, a stretching field starting at 0 with the inch-input hook,
    // then a unit label returned through unitLabel.
    auto row = [&](const wxString& name, int id, wxStaticText*& unitLabel) {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        top->Add(line, 0, wxEXPAND | wxALL, 5);
        line->Add(new wxStaticText(this, wxID_STATIC, name), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxTextCtrl* field = new wxTextCtrl(this, id, _("0"));
        InstallInchInputHook(field);
        line->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        unitLabel = new wxStaticText(this, wxID_STATIC, unit);
        line->Add(unitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    m_edgeA = row(_("Edge A"), ID_EDGE_A, m_unitA);
    m_edgeB = row(_("Edge B"), ID_EDGE_B, m_unitB);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer();
    AddOkCancelButtons(this, buttons);
}

void CInputEdgeDlg::OnEdgeAText(wxCommandEvent& /*event*/)
{
    // Both pointers are null until CreateControls has stored the two fields, so a text event sent
    // while Edge A is being built is ignored. SetValue sends B's text event, which nothing in this
    // dialog handles.
    if (m_edgeA && m_edgeB)
        m_edgeB->SetValue(m_edgeA->GetValue());
}

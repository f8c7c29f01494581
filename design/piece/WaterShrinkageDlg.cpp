/*
 * Edits warp and weft shrinkage as percentages while keeping fractions. SetShrinkage writes
 * fractions out as percent text. The update-UI handler keeps OK enabled only while both texts
 * parse as usable percentages. OnOK converts them back and reads the apply-to-all box before
 * letting the dialog close.
 */
#include "design/piece/WaterShrinkageDlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/Unit.h"

wxIMPLEMENT_DYNAMIC_CLASS(CWaterShrinkageDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CWaterShrinkageDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CWaterShrinkageDlg::OnOK)
    EVT_UPDATE_UI(wxID_OK, CWaterShrinkageDlg::OnUpdateOK)
wxEND_EVENT_TABLE()

CWaterShrinkageDlg::CWaterShrinkageDlg()
{
    Init();
}

CWaterShrinkageDlg::CWaterShrinkageDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CWaterShrinkageDlg::Init()
{
    m_warpText = nullptr;
    m_weftText = nullptr;
    m_applyBox = nullptr;
    m_warp = 0;
    m_weft = 0;
    // These defaults match the controls CreateControls makes: both fields show 0 and the box is
    // ticked.
    m_applyToAll = true;
}

bool CWaterShrinkageDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CWaterShrinkageDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Each row is a label, a field that starts at 0, and a % sign; the field is returned so the
    // caller keeps it.
    auto row = [&](const wxString& label, int id) {
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        top->Add(sizer, 0, wxALIGN_LEFT | wxALL, 5);
        sizer->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxTextCtrl* field = new wxTextCtrl(this, id, _("0"), wxDefaultPosition, wxSize(40, -1));
        sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        sizer->Add(new wxStaticText(this, wxID_STATIC, _("%")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    m_warpText = row(_("Warpwise"), ID_WARP);
    m_weftText = row(_("Broadwise"), ID_WEFT);
    m_applyBox = new wxCheckBox(this, ID_APPLY_ALL, _("Apply the water shrinkage to all piece with this material"));
    m_applyBox->SetValue(true);
    top->Add(m_applyBox, 0, wxALIGN_LEFT | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer();
    AddOkCancelButtons(this, buttons);
}

void CWaterShrinkageDlg::SetShrinkage(float warp, float weft)
{
    m_warp = warp;
    m_weft = weft;
    // The fields exist only after Create, so before it only the fractions are kept. A fraction of
    // 0.025 is shown as 2.50.
    if (m_warpText)
        m_warpText->ChangeValue(wxString::Format(wxS("%.2f"), double(warp) * 100));
    if (m_weftText)
        m_weftText->ChangeValue(wxString::Format(wxS("%.2f"), double(weft) * 100));
}

bool CWaterShrinkageDlg::IsUsablePercent(const wxString& text)
{
    const float percent = CUnit::StringToFloat(text);
    // Values of -100 and below are refused, as are infinities and NaN; -99.5 and 250 pass.
    return std::isfinite(percent) && percent > -100;
}

void CWaterShrinkageDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(m_warpText && m_weftText && IsUsablePercent(m_warpText->GetValue())
                 && IsUsablePercent(m_weftText->GetValue()));
}

void CWaterShrinkageDlg::OnOK(wxCommandEvent& event)
{
    // Checked again here because the update-UI pass may not have run since the last edit;
    // returning without Skip keeps the dialog open.
    if (!m_warpText || !m_weftText || !IsUsablePercent(m_warpText->GetValue())
        || !IsUsablePercent(m_weftText->GetValue()))
        return;
    // Percent to fraction: 2.5 becomes 0.025.
    m_warp = CUnit::StringToFloat(m_warpText->GetValue()) * 0.01f;
    m_weft = CUnit::StringToFloat(m_weftText->GetValue()) * 0.01f;
    m_applyToAll = m_applyBox->GetValue();
    // Lets the default handler close the dialog with wxID_OK.
    event.Skip();
}

/*
 * Edits one MULEDGE record in place for a picked piece edge. SetData copies the record's fields
 * into the controls and fills the caller's per-size grid from the EdgeYard step. OnOK parses the
 * controls back and rejects a start plus length, plus corner distance, that goes past the edge
 * object's length. It then turns a scaled length into a fraction of that length. The record, grid
 * and canvas are held by pointer, so SetData must follow Create, and the record must stay valid
 * until OK.
 */
#include "design/piece/MulEdgeDlg.h"

#include <cmath>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridDlg.h"
#include "design/param/ProgramBitmap.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolBehaviours.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/MulEdge.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMulEdgeDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CMulEdgeDlg, wxDialog)
    EVT_TEXT(CMulEdgeDlg::ID_EDGE_YARD, CMulEdgeDlg::OnEdgeYardText)
    EVT_BUTTON(CMulEdgeDlg::ID_EDIT_YARD, CMulEdgeDlg::OnEditYard)
    EVT_UPDATE_UI(CMulEdgeDlg::ID_EDIT_YARD, CMulEdgeDlg::OnYardUpdateUI)
    EVT_UPDATE_UI(CMulEdgeDlg::ID_EDGE_YARD, CMulEdgeDlg::OnYardUpdateUI)
    EVT_UPDATE_UI(CMulEdgeDlg::ID_CORNER_DIST, CMulEdgeDlg::OnCornerDistUpdateUI)
    EVT_CHOICE(CMulEdgeDlg::ID_CORNER_TYPE, CMulEdgeDlg::OnCornerType)
    EVT_BUTTON(wxID_OK, CMulEdgeDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// The fields are filled with two decimals.
wxString TwoPlaces(float value)
{
    return wxString::Format(wxS("%.2f"), value);
}
} // namespace

CMulEdgeDlg::CMulEdgeDlg() = default;

CMulEdgeDlg::CMulEdgeDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMulEdgeDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

wxBitmap CMulEdgeDlg::GetBitmapResource(const wxString& name)
{
    return ProgramBitmapOrBlank(name);
}

void CMulEdgeDlg::CreateControls()
{
    const wxString unit = GarmentUnitName();
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    top->Add(left, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    top->Add(right, 1, wxEXPAND | wxALL, 5);

    auto row = [](wxBoxSizer* column) {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        column->Add(line, 0, wxEXPAND | wxALL, 2);
        return line;
    };
    auto label = [this](wxBoxSizer* line, const wxString& text) {
        line->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // length builds a narrow field with the inch-input hook, followed by a garment-unit label
    // returned through unitLabel.
    auto length = [&](wxBoxSizer* line, int id, const wxString& value, wxStaticText*& unitLabel) {
        wxTextCtrl* field = new wxTextCtrl(this, id, value, wxDefaultPosition, wxSize(50, -1));
        InstallInchInputHook(field);
        line->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        unitLabel = new wxStaticText(this, wxID_STATIC, unit);
        line->Add(unitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    auto rule = [this](wxBoxSizer* column) {
        column->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                    wxEXPAND | wxALL, 5);
    };

    wxBoxSizer* line = row(left);
    label(line, _("Start Position"));
    m_startPos = length(line, ID_START_POS, _("0"), m_startPosUnit);
    rule(left);
    line = row(left);
    label(line, _("Edge Width"));
    m_edgeWidth = length(line, ID_EDGE_WIDTH, _("2"), m_edgeWidthUnit);
    rule(left);
    line = row(left);
    label(line, _("Corner Type"));
    // Choice indices are compared directly with MULEDGE corner constants and stored as cornerType,
    // so the appended order must follow those constants.
    m_cornerType = new wxChoice(this, ID_CORNER_TYPE);
    m_cornerType->Append(_("Bevel corner"));
    m_cornerType->Append(_("Apeak corner"));
    m_cornerType->Append(_("Fillet corner"));
    m_cornerType->SetSelection(MULEDGE::APEAK);
    line->Add(m_cornerType, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line = row(left);
    label(line, _("Corner Distance"));
    m_cornerDist = length(line, ID_CORNER_DIST, _("0"), m_cornerDistUnit);

    line = row(right);
    label(line, _("Edge Length"));
    m_edgeLength = length(line, ID_EDGE_LENGTH, _("0"), m_edgeLengthUnit);
    m_edgeLength->SetToolTip(_("If the length <= 0, the mul edge will be deleted from piece"));
    line = row(right);
    wxBitmapButton* editYard = new wxBitmapButton(this, ID_EDIT_YARD, EditYardBitmap());
    editYard->SetToolTip(_("Edit yard"));
    editYard->SetHelpText(_("Edit yard"));
    line->Add(editYard, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    line->AddSpacer(5);
    label(line, _("EdgeYard"));
    m_edgeYard = length(line, ID_EDGE_YARD, _("1"), m_edgeYardUnit);
    line = row(right);
    m_scaleYard = new wxCheckBox(this, ID_SCALE_YARD, _("Scale Yard"));
    // Scale Yard starts checked, which keeps the yard field and button disabled until it is
    // cleared.
    m_scaleYard->SetValue(true);
    line->Add(m_scaleYard, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rule(right);
    right->AddStretchSpacer();
    wxBoxSizer* buttons = row(right);
    AddOkCancelButtons(this, buttons);
}

float CMulEdgeDlg::EdgeLength() const
{
    // Returns the length of the picked edge object in the drawing. It is 0 when there is no
    // canvas, record or object, which makes OnOK reject any positive reach.
    CDataManage* data = m_canvas && m_edge ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data ? data->GetObject(m_edge->edgeId) : nullptr;
    return object ? object->GetLength() : 0.0f;
}

void CMulEdgeDlg::SetData(CDesignWnd* canvas, MULEDGE* edge, CGrid* grid, bool tableFromStep)
{
    m_canvas = canvas;
    m_edge = edge;
    m_grid = grid;
    if (!m_edge)
        return;
    m_startPos->ChangeValue(TwoPlaces(m_edge->startPos));
    m_cornerDist->ChangeValue(TwoPlaces(m_edge->cornerDist));
    m_edgeWidth->ChangeValue(TwoPlaces(m_edge->edgeWidth));
    // A stored corner type out of range leaves the choice at its Apeak default.
    if (m_edge->cornerType >= 0 && m_edge->cornerType < int(m_cornerType->GetCount()))
        m_cornerType->SetSelection(m_edge->cornerType);
    m_scaleYard->SetValue(m_edge->scale);
    // A scaled length is stored as a fraction of the edge: 0.25 on an edge 40 long shows 10.00.
    m_edgeLength->ChangeValue(TwoPlaces(m_edge->scale ? m_edge->edgeLength * EdgeLength() : m_edge->edgeLength));
    if (tableFromStep)
    {
        // The grades read back stay until a step is typed.
        m_edgeYard->ChangeValue(wxString());
        return;
    }
    // Otherwise the handler is called directly to refill the grid from the EdgeYard field's
    // current text, which is the default 1 unless edited.
    wxCommandEvent none;
    OnEdgeYardText(none);
}

void CMulEdgeDlg::OnEdgeYardText(wxCommandEvent& /*event*/)
{
    if (!m_edgeYard || !m_grid)
        return;
    // Each keystroke refills the caller's grid as a ramp of the parsed step.
    FillStepRamp(*m_grid, CUnit::StringToFloat(m_edgeYard->GetValue()));
}

void CMulEdgeDlg::OnEditYard(wxCommandEvent& /*event*/)
{
    if (m_grid)
        CSingleYardGridDlg::Edit(this, ID_YARD_POPUP, *m_grid);
}

void CMulEdgeDlg::OnYardUpdateUI(wxUpdateUIEvent& event)
{
    // The yard field and button are enabled only while Scale Yard is clear.
    event.Enable(m_scaleYard && !m_scaleYard->GetValue());
}

void CMulEdgeDlg::OnCornerDistUpdateUI(wxUpdateUIEvent& event)
{
    // Corner Distance is disabled for the Apeak corner, which OnOK also leaves out of the reach.
    event.Enable(m_cornerType && m_cornerType->GetSelection() != MULEDGE::APEAK);
}

void CMulEdgeDlg::OnCornerType(wxCommandEvent& /*event*/)
{
    // Switching to Apeak zeroes the distance; switching to another type while the distance is
    // within 0.01 of zero puts in 1.00.
    if (m_cornerType->GetSelection() == MULEDGE::APEAK)
        m_cornerDist->SetValue(wxS("0"));
    else if (std::fabs(CUnit::StringToFloat(m_cornerDist->GetValue())) <= 0.01f)
        m_cornerDist->SetValue(wxS("1.00"));
    // The field is enabled at once rather than on the next update-UI pass, since a disabled
    // control cannot take focus. SelectAll lets typing replace the value.
    m_cornerDist->Enable();
    m_cornerDist->SetFocus();
    m_cornerDist->SelectAll();
}

void CMulEdgeDlg::OnOK(wxCommandEvent& event)
{
    if (!m_edge)
    {
        // Without a record there is nothing to write, so OK closes as usual.
        event.Skip();
        return;
    }
    // The record is written before the check, so a rejected OK still leaves these parsed values in
    // it.
    m_edge->startPos = CUnit::StringToFloat(m_startPos->GetValue());
    m_edge->cornerType = m_cornerType->GetSelection();
    m_edge->cornerDist = CUnit::StringToFloat(m_cornerDist->GetValue());
    m_edge->edgeWidth = CUnit::StringToFloat(m_edgeWidth->GetValue());
    m_edge->scale = m_scaleYard->GetValue();
    m_edge->edgeLength = CUnit::StringToFloat(m_edgeLength->GetValue());
    const float whole = EdgeLength();
    // Example: start 5, length 30 and a bevel corner distance of 3 reach 38. On an edge 36 long
    // this shows the message and returns without Skip, which keeps the dialog open.
    float reach = m_edge->startPos + m_edge->edgeLength;
    if (m_edge->cornerType != MULEDGE::APEAK)
        reach += m_edge->cornerDist;
    if (reach > whole)
    {
        ShowMessageBox(_("The mul edge length too large, it added the corner dist will greater than the edge length!"),
                       _("Information"), wxOK | wxCENTRE, this);
        return;
    }
    // An edge of no length leaves the length as typed (0 by now) rather
    // than dividing by it.
    if (m_edge->scale && whole > 0)
        m_edge->edgeLength /= whole;
    // Skip lets the default OK handling close the dialog.
    event.Skip();
}

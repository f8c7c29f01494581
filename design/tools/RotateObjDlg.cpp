#include "design/tools/RotateObjDlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CRotateObjDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CRotateObjDlg, wxDialog)
    EVT_TEXT(CRotateObjDlg::ID_ANGLE, CRotateObjDlg::OnAngleText)
    EVT_CHECKBOX(CRotateObjDlg::ID_KEEP, CRotateObjDlg::OnKeepCheck)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
constexpr double RadiansPerDegree = 0.017453292519943295;
} // namespace

CRotateObjDlg::CRotateObjDlg() = default;

CRotateObjDlg::CRotateObjDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CRotateObjDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    m_keepCheck->SetValue(m_keep);
    m_angleText->SetSelection(-1, -1);
    return true;
}

void CRotateObjDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Angle:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Built before its event handler may run: ChangeValue sends nothing.
    m_angleText = new wxTextCtrl(this, ID_ANGLE, wxEmptyString);
    m_angleText->ChangeValue(_("0"));
    m_angleText->SetHelpText(_("Input the rotate angle"));
    m_angleText->SetToolTip(_("Input the rotate angle"));
    row->Add(m_angleText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Degree")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* keepRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(keepRow, 0, wxALL, 5);
    m_keepCheck = new wxCheckBox(this, ID_KEEP, _("Keep the old objects"));
    keepRow->Add(m_keepCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(5, 5, 0, wxALL, 5);
    AddOkCancelButtons(this, buttons, wxALL);
}

void CRotateObjDlg::Init(CDesignWnd* canvas, wxArrayInt* ids, CPtGenMethod* centre)
{
    m_canvas = canvas;
    m_ids = ids;
    m_centre = centre;
    m_points.Clear();
    m_snapshot.Destroy();
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    if (!data || !ids)
        return;
    data->GetObjsPts(*ids, &m_points);
    for (int id : m_points)
        if (const CPointF* point = data->GetPoint(id))
            point->Save(&m_snapshot);
}

void CRotateObjDlg::OnAngleText(wxCommandEvent&)
{
    if (!m_angleText || !m_keepCheck)
        return;
    const float typed = CUnit::StringToFloat(m_angleText->GetValue());
    m_angle = -typed;
    Preview();
}

void CRotateObjDlg::OnKeepCheck(wxCommandEvent&)
{
    m_keep = m_keepCheck && m_keepCheck->GetValue();
}

void CRotateObjDlg::Preview()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float ox = 0, oy = 0;
    // A centre that does not evaluate turns nothing.
    if (!data || !m_centre || !CCatchPoint::CalcPoint(m_centre, &ox, &oy, m_canvas))
        return;
    if (std::fabs(m_angle) < 0.00001f)
    {
        CCatchPoint::DrawCatchMarker(m_centre, true, m_canvas);
        return;
    }
    if (!m_ids)
        return;
    const float radians = float(double(m_angle) * RadiansPerDegree);
    for (int id : m_points)
        if (CPointF* point = data->GetPoint(id))
            point->Rotate(ox, oy, radians);

    m_canvas->BeginTempDraw();
    if (m_canvas->HasContext())
    {
        CDesignApp* app = CDesignApp::Running();
        for (int id : *m_ids)
            if (CDataObj* object = data->GetObject(id))
            {
                object->Select(true, false);
                object->Draw(app && app->ShowLength, uint32_t(app ? app->ZidSlotColor : 0));
                object->Select(true, true);
            }
    }
    m_canvas->EndTempDraw();

    // Every point back as it was.
    m_snapshot.SeekToBegin();
    for (int id : m_points)
        if (CPointF* point = data->GetPoint(id))
            point->Load(&m_snapshot);
}

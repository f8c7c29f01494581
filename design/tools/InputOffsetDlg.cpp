#include "design/tools/InputOffsetDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CInputOffsetDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CInputOffsetDlg, wxDialog)
    EVT_TEXT(CInputOffsetDlg::ID_OFFSET_X, CInputOffsetDlg::OnOffsetXChanged)
    EVT_TEXT(CInputOffsetDlg::ID_OFFSET_Y, CInputOffsetDlg::OnOffsetYChanged)
    EVT_BUTTON(wxID_OK, CInputOffsetDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CInputOffsetDlg::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on

CInputOffsetDlg::CInputOffsetDlg() = default;

CInputOffsetDlg::CInputOffsetDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CInputOffsetDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CInputOffsetDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const wxString unit = GarmentUnitName();

    auto row = [&](const wxString& name, int id, wxTextCtrl*& field) {
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        top->Add(sizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        sizer->Add(new wxStaticText(this, wxID_STATIC, name), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        field = new wxTextCtrl(this, id, _("0"), wxDefaultPosition, wxSize(60, -1));
        InstallInchInputHook(field);
        sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        sizer->Add(new wxStaticText(this, wxID_STATIC, unit), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    row(_("dx"), ID_OFFSET_X, m_offsetX);
    row(_("dy"), ID_OFFSET_Y, m_offsetY);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

void CInputOffsetDlg::SetPointMethod(CDesignWnd* canvas, CPtGenMethod* method, bool existingPoint, bool objectMode,
                                     CDataObj* object)
{
    m_canvas = canvas;
    m_method = method;
    m_existingPoint = existingPoint;
    m_objectMode = objectMode;
    m_object = object;
    m_pointId = -1;
    m_snapshot.Destroy();
    pgmParam* param = method && canvas ? method->GetParam() : nullptr;
    if (!param)
        return;
    const wxString dx = CNumberText::Fixed(double(param->dx), 2);
    const wxString dy = CNumberText::Fixed(double(param->dy), 2);
    if (existingPoint)
    {
        // Only a caught point of the shown size can be moved and put back.
        CDataManage* store = canvas->GetDM();
        const CPointF* point = store && method->GetKind() == pgmCapPt::Kind
                                   ? store->GetPoint(static_cast<const pgmCapPt*>(param)->ptId)
                                   : nullptr;
        if (!point)
            return;
        point->Save(&m_snapshot);
        m_pointId = point->GetID();
    }
    m_offsetX->SetValue(dx);
    m_offsetY->SetValue(dy);
}

pgmParam* CInputOffsetDlg::Param() const
{
    if (!m_method || !m_canvas || (m_existingPoint && m_pointId < 0))
        return nullptr;
    return m_method->GetParam();
}

CPointF* CInputOffsetDlg::ExistingPoint() const
{
    CDataManage* store = m_pointId >= 0 && m_canvas ? m_canvas->GetDM() : nullptr;
    return store ? store->GetPoint(m_pointId) : nullptr;
}

void CInputOffsetDlg::PutBack()
{
    if (CPointF* point = ExistingPoint())
    {
        m_snapshot.SeekToBegin();
        point->Load(&m_snapshot);
    }
    m_snapshot.Destroy();
    m_pointId = -1;
}

void CInputOffsetDlg::ShowMovedPoint()
{
    CPointF* point = ExistingPoint();
    if (!point)
        return;
    const float dx = CUnit::StringToFloat(m_offsetX->GetValue());
    const float dy = CUnit::StringToFloat(m_offsetY->GetValue());
    m_snapshot.SeekToBegin();
    point->Load(&m_snapshot);
    point->Offset(dx, dy);
    CDesignApp* app = CDesignApp::Running();
    if (!m_objectMode || !m_object || !app)
    {
        m_canvas->Render(true);
        return;
    }
    // Only the object is drawn anew, selected, over the scene as it was.
    const bool selected = m_object->IsSelected(), alternate = m_object->IsAlternate();
    m_object->Select(true);
    m_canvas->BeginTempDraw();
    m_object->Draw(app->ShowLength, uint32_t(app->ZidSlotColor));
    m_canvas->EndTempDraw();
    m_object->Select(selected, alternate);
}

void CInputOffsetDlg::OnOffsetXChanged(wxCommandEvent&)
{
    OffsetChanged(true);
}

void CInputOffsetDlg::OnOffsetYChanged(wxCommandEvent&)
{
    OffsetChanged(false);
}

void CInputOffsetDlg::OffsetChanged(bool x)
{
    pgmParam* param = Param();
    if (!param)
        return;
    if (m_existingPoint)
        return ShowMovedPoint();
    // Only the field that changed.
    (x ? param->dx : param->dy) = CUnit::StringToFloat((x ? m_offsetX : m_offsetY)->GetValue());
    CCatchPoint::DrawCatchMarker(m_method, true, m_canvas);
}

void CInputOffsetDlg::OnOK(wxCommandEvent& event)
{
    pgmParam* param = Param();
    if (m_existingPoint && param)
    {
        PutBack();
        param->dx = CUnit::StringToFloat(m_offsetX->GetValue());
        param->dy = CUnit::StringToFloat(m_offsetY->GetValue());
    }
    event.Skip();
}

void CInputOffsetDlg::OnCancel(wxCommandEvent& event)
{
    if (m_existingPoint)
        PutBack();
    event.Skip();
}

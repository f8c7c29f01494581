#include "design/tools/Measure2PtDistDlg.h"

#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/MeasureTable.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/Measurement.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeasure2PtDistDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CMeasure2PtDistDlg, wxDialog)
    EVT_CHOICE(CMeasure2PtDistDlg::ID_MODE, CMeasure2PtDistDlg::OnModeSelected)
    EVT_BUTTON(wxID_OK, CMeasure2PtDistDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, CMeasure2PtDistDlg::OnOkUpdateUI)
    EVT_UPDATE_UI(CMeasure2PtDistDlg::ID_NAME, CMeasure2PtDistDlg::OnNameUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

CMeasure2PtDistDlg::CMeasure2PtDistDlg() = default;

CMeasure2PtDistDlg::CMeasure2PtDistDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMeasure2PtDistDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    CMeasureTable::FinishDialog(this, m_table, {_("Length1"), _("Dispersion")}, m_nameBox);
    return true;
}

void CMeasure2PtDistDlg::CreateControls()
{
    const wxString modes[] = {_("Two points distance"), _("Pick object length")};
    m_modeChoice = new wxChoice(this, ID_MODE, wxDefaultPosition, wxSize(140, -1), 2, modes);
    m_modeChoice->SetSelection(ModeStraight);
    CMeasureTable::CreateRecordingControls(this, m_modeChoice, ID_ADD, ID_NAME, ID_TABLE, &m_valueText,
                                           &m_unitLabel, &m_addCheck, &m_nameBox, &m_table);
}

void CMeasure2PtDistDlg::Measure(CDesignWnd* canvas, CPtGenMethod* first, CPtGenMethod* second)
{
    m_canvas = canvas;
    m_first = first;
    m_second = second;
    if (!canvas || !first || !second)
        return;
    const bool straight = m_modeChoice->GetSelection() != ModeAlongObject;
    int objectId = -1;
    if (straight)
        canvas->Render(false);
    else
    {
        objectId = CommonObject();
        Highlight(objectId);
    }
    CMeasureTable::Fill(
        canvas, m_table, {m_valueText}, true,
        [&](CDataManage* store) {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!CCatchPoint::CalcPoint(first, &x1, &y1, canvas) || !CCatchPoint::CalcPoint(second, &x2, &y2, canvas))
                return std::vector<float>{0};
            if (straight)
                return std::vector<float>{CMathOp::Dist(x1, y1, x2, y2)};
            CDataObj* obj = store && objectId >= 0 ? store->GetObject(objectId) : nullptr;
            return std::vector<float>{obj ? CMeasurement::AlongObject(obj, x1, y1, x2, y2) : 0.0f};
        },
        &m_values);
}

int CMeasure2PtDistDlg::CommonObject() const
{
    CDataManage* store = m_canvas->GetDM();
    if (!store)
        return -1;
    const float reach = CCatchPoint::GetCatchDist(m_canvas);
    // Each point names the object under it and the next one.
    auto under = [&](const CPtGenMethod* point) {
        std::vector<int> ids;
        float x = 0, y = 0;
        if (!CCatchPoint::CalcPoint(point, &x, &y, m_canvas))
            return ids;
        if (CDataObj* hit = store->HitTest(m_canvas->IsShowBase(), x, y, reach))
        {
            ids.push_back(hit->GetID());
            if (CDataObj* next = store->HitTestExclude(m_canvas->IsShowBase(), hit, x, y, reach))
                ids.push_back(next->GetID());
        }
        return ids;
    };
    const std::vector<int> firstIds = under(m_first);
    const std::vector<int> secondIds = under(m_second);
    for (int id : firstIds)
        if (std::find(secondIds.begin(), secondIds.end(), id) != secondIds.end())
            return id;
    return -1;
}

void CMeasure2PtDistDlg::Highlight(int objectId) const
{
    CDataManage* store = m_canvas->GetDM();
    CDataObj* obj = store && objectId >= 0 ? store->GetObject(objectId) : nullptr;
    if (!obj)
        return;
    const CDesignApp* app = CDesignApp::Running();
    obj->Select(true, true);
    m_canvas->BeginTempDraw();
    if (m_canvas->HasContext())
        obj->Draw(app && app->ShowLength, uint32_t(app ? app->ZidSlotColor : 0));
    m_canvas->EndTempDraw();
    obj->Select(false, false);
}

void CMeasure2PtDistDlg::OnModeSelected(wxCommandEvent&)
{
    Measure(m_canvas, m_first, m_second);
}

void CMeasure2PtDistDlg::OnOkClick(wxCommandEvent& event)
{
    const bool close =
        CMeasureTable::ConfirmAndRecord(this, m_addCheck, m_nameBox, m_canvas, 83, [&](CMemFile& payload) {
            payload.Write(m_modeChoice->GetSelection() != ModeAlongObject);
            const CPtGenMethod none;
            (m_first ? m_first : &none)->Save(&payload);
            (m_second ? m_second : &none)->Save(&payload);
        });
    if (close)
        event.Skip();
}

void CMeasure2PtDistDlg::OnOkUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(CMeasureTable::OkEnabled(m_addCheck, m_nameBox));
}

void CMeasure2PtDistDlg::OnNameUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_addCheck && m_addCheck->GetValue());
}

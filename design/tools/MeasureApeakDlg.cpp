#include "design/tools/MeasureApeakDlg.h"

#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include "shell/AppDialog.h"
#include "design/canvas/CatchPoint.h"
#include "design/tools/MeasureTable.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/Measurement.h"
#include "garvel/piece/PtGenMethod.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeasureApeakDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CMeasureApeakDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CMeasureApeakDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, CMeasureApeakDlg::OnOkUpdateUI)
    EVT_UPDATE_UI(CMeasureApeakDlg::ID_NAME, CMeasureApeakDlg::OnNameUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

CMeasureApeakDlg::CMeasureApeakDlg() = default;

CMeasureApeakDlg::CMeasureApeakDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMeasureApeakDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    CMeasureTable::FinishDialog(this, m_table, {_("Length1"), _("Dispersion")}, m_nameBox);
    return true;
}

void CMeasureApeakDlg::CreateControls()
{
    CMeasureTable::CreateRecordingControls(this, nullptr, ID_ADD, ID_NAME, ID_TABLE, &m_valueText, &m_unitLabel,
                                           &m_addCheck, &m_nameBox, &m_table);
}

void CMeasureApeakDlg::Measure(CDesignWnd* canvas, CPtGenMethod* point, int objectId)
{
    m_canvas = canvas;
    m_point = point;
    m_objectId = objectId;
    if (!point)
        return;
    CMeasureTable::Fill(
        canvas, m_table, {m_valueText}, true,
        [&](CDataManage* store) {
            CDataObj* obj = store ? store->GetObject(objectId) : nullptr;
            float x = 0, y = 0;
            if (!obj || !CCatchPoint::CalcPoint(point, &x, &y, canvas))
                return std::vector<float>{0};
            return std::vector<float>{CMeasurement::ToObject(obj, x, y)};
        },
        &m_values);
}

void CMeasureApeakDlg::OnOkClick(wxCommandEvent& event)
{
    const bool close =
        CMeasureTable::ConfirmAndRecord(this, m_addCheck, m_nameBox, m_canvas, 84, [&](CMemFile& payload) {
            const CPtGenMethod none;
            (m_point ? m_point : &none)->Save(&payload);
            payload.Write(int32_t(m_objectId));
        });
    if (close)
        event.Skip();
}

void CMeasureApeakDlg::OnOkUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(CMeasureTable::OkEnabled(m_addCheck, m_nameBox));
}

void CMeasureApeakDlg::OnNameUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_addCheck && m_addCheck->GetValue());
}

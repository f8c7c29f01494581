#include "design/tools/MeasureLengthDlg.h"

#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include "shell/AppDialog.h"
#include "design/tools/MeasureTable.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/Measurement.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeasureLengthDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CMeasureLengthDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CMeasureLengthDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, CMeasureLengthDlg::OnOkUpdateUI)
    EVT_UPDATE_UI(CMeasureLengthDlg::ID_NAME, CMeasureLengthDlg::OnNameUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

CMeasureLengthDlg::CMeasureLengthDlg() = default;

CMeasureLengthDlg::CMeasureLengthDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMeasureLengthDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    CMeasureTable::FinishDialog(this, m_table, {_("Length1"), _("Dispersion")}, m_nameBox);
    return true;
}

void CMeasureLengthDlg::CreateControls()
{
    CMeasureTable::CreateRecordingControls(this, nullptr, ID_ADD, ID_NAME, ID_TABLE, &m_valueText, &m_unitLabel,
                                           &m_addCheck, &m_nameBox, &m_table);
}

void CMeasureLengthDlg::Measure(CDesignWnd* canvas, wxArrayInt* entries)
{
    m_canvas = canvas;
    m_entries = entries;
    const std::vector<int> list = entries ? std::vector<int>(entries->begin(), entries->end()) : std::vector<int>();
    CMeasureTable::Fill(
        canvas, m_table, {m_valueText}, false,
        [&list](CDataManage* store) { return std::vector<float>{CMeasurement::SignedLength(store, list)}; },
        &m_values);
}

void CMeasureLengthDlg::OnOkClick(wxCommandEvent& event)
{
    const bool close =
        CMeasureTable::ConfirmAndRecord(this, m_addCheck, m_nameBox, m_canvas, 82, [&](CMemFile& payload) {
            payload.Write(int32_t(m_entries ? m_entries->size() : 0));
            if (m_entries)
                for (int entry : *m_entries)
                        payload.Write(int32_t(entry));
        });
    if (close)
        event.Skip();
}

void CMeasureLengthDlg::OnOkUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(CMeasureTable::OkEnabled(m_addCheck, m_nameBox));
}

void CMeasureLengthDlg::OnNameUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(m_addCheck && m_addCheck->GetValue());
}

/*
 * Base dialog of the dart-translation steps: a scale field, a live preview, and the restoring of
 * the data the preview cut down. SetData takes a snapshot and draws, each scale change redraws,
 * and OK, Cancel, the close box and destruction restore. The preview builds a RECORD from three
 * virtual hooks (the step type, the payload and the command), which the base fills for step 31 and
 * a subclass overrides, so the drawing and restoring stay in one place.
 */
#include "design/piece/TransDartDlg.h"

#include <functional>
#include <utility>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/piece/DartPreview.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTransDartDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CTransDartDlg, wxDialog)
    EVT_TEXT(CTransDartDlg::ID_SCALE, CTransDartDlg::OnScaleChanged)
    EVT_UPDATE_UI(wxID_OK, CTransDartDlg::OnUpdateOK)
    EVT_BUTTON(wxID_OK, CTransDartDlg::OnCloseButton)
    EVT_BUTTON(wxID_CANCEL, CTransDartDlg::OnCloseButton)
    EVT_CLOSE(CTransDartDlg::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
constexpr int TransDartStep = 31;
} // namespace

CTransDartDlg::CTransDartDlg()
{
    Init();
}

CTransDartDlg::CTransDartDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CTransDartDlg::~CTransDartDlg()
{
    // A dialog taken down without closing leaves nothing reduced either.
    RestoreData();
}

void CTransDartDlg::Init()
{
    m_canvas = nullptr;
    m_leg1 = -1;
    m_leg2 = -1;
    m_transferLine = -1;
    m_turning = nullptr;
    m_scale = 1.0f;
}

bool CTransDartDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    // ChangeValue rather than SetValue: it raises no text event, so OnScaleChanged does not run
    // and no preview is drawn before SetData.
    m_scaleText->ChangeValue(wxS("1.00"));
    return true;
}

void CTransDartDlg::AddScaleRow(wxSizer* top, int id)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Trans scale")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_scaleText = new wxTextCtrl(this, id, wxS("1.00"), wxDefaultPosition, wxSize(50, -1));
    row->Add(m_scaleText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CTransDartDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddScaleRow(top, ID_SCALE);
    AddOkCancelRows(this, top);
}

void CTransDartDlg::SetData(CDesignWnd* canvas, int leg1, int leg2, int transferLine, wxArrayInt* turning)
{
    m_canvas = canvas;
    m_leg1 = leg1;
    m_leg2 = leg2;
    m_transferLine = transferLine;
    m_turning = turning;
    // Taken before the first preview, which needs it; DrawPreview returns at once for a null
    // canvas.
    m_snapshot.Take(canvas ? canvas->GetDM() : nullptr);
    DrawPreview();
}

void CTransDartDlg::Reduce(CDataManage* store) const
{
    CSizeSnapshot::KeepOnly(store, [this](int id) {
        return id == m_leg1 || id == m_leg2 || id == m_transferLine || m_turning->Index(id) != wxNOT_FOUND;
    });
}

void CTransDartDlg::DrawPreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    CActionList* history = m_canvas ? m_canvas->GetActionList() : nullptr;
    // Nothing is drawn until SetData has given a canvas with data and history, both legs, the
    // transfer line, a turning list and a snapshot; all three ids start at -1.
    if (!store || !history || m_leg1 < 0 || m_leg2 < 0 || m_transferLine < 0 || !m_turning || m_snapshot.IsEmpty())
        return;
    ++m_previews;
    m_snapshot.DrawCommandPreview(m_canvas, PreviewColour, [this, history](CDataManage* size) {
        // Runs on the size handed in by the snapshot, cut down first so the command sees only the
        // dart's objects.
        Reduce(size);
        CMemFile payload;
        WritePreviewPayload(payload);
        RECORD record;
        record.type = StepType();
        record.size = payload.GetLength();
        // The record points into the payload's buffer, so it is only valid inside this lambda,
        // where RunCommand uses it.
        record.data = payload.GetData();
        RunCommand(*history, &record);
    });
}

void CTransDartDlg::RestoreData()
{
    m_snapshot.Put(m_canvas ? m_canvas->GetDM() : nullptr);
    m_snapshot.Drop();
}

bool CTransDartDlg::IsValid() const
{
    // Scale 0.5 with two turning ids passes; scale 0, which OnScaleChanged gives for a negative
    // entry, keeps OK off.
    return m_scale > 0 && m_scale <= 1 && m_turning && !m_turning->IsEmpty();
}

int CTransDartDlg::StepType() const
{
    return TransDartStep;
}

void CTransDartDlg::WritePreviewPayload(CMemFile& file) const
{
    WriteTransDart(file, m_leg1, m_leg2, m_transferLine, m_scale, *m_turning);
}

bool CTransDartDlg::RunCommand(CActionList& history, RECORD* record)
{
    return history.DoTransDart(record);
}

void CTransDartDlg::WriteTransDart(CMemFile& file, int leg1, int leg2, int transferLine, float scale,
                                   const wxArrayInt& turning)
{
    file.Write(int32_t(leg1));
    file.Write(int32_t(leg2));
    file.Write(int32_t(transferLine));
    file.Write(scale);
    file.Write(int32_t(turning.GetCount()));
    for (int id : turning)
        file.Write(int32_t(id));
}

// Same as step 31, with the centre (0 or 1) written between the scale and the count.
void CTransDartDlg::WriteTransDart2(CMemFile& file, int leg1, int leg2, int transferLine, float scale, int centre,
                                    const wxArrayInt& set)
{
    file.Write(int32_t(leg1));
    file.Write(int32_t(leg2));
    file.Write(int32_t(transferLine));
    file.Write(scale);
    file.Write(int32_t(centre));
    file.Write(int32_t(set.GetCount()));
    for (int id : set)
        file.Write(int32_t(id));
}

void CTransDartDlg::OnScaleChanged(wxCommandEvent& /*event*/)
{
    float value = CUnit::StringToFloat(m_scaleText->GetValue());
    // Written as !(value >= 0) so that a NaN falls to 0 too. Then 1.5 becomes 1 and -2 becomes 0,
    // which keeps OK off.
    if (!(value >= 0))
        value = 0;
    if (value > 1)
        value = 1;
    // No redraw when the clamped value is unchanged; typing 2 after 1.00 is one such case.
    if (value == m_scale)
        return;
    m_scale = value;
    DrawPreview();
}

void CTransDartDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(IsValid());
}

void CTransDartDlg::OnCloseButton(wxCommandEvent& event)
{
    // The button still closes the dialog with its id.
    event.Skip();
    RestoreData();
}

void CTransDartDlg::OnCloseWindow(wxCloseEvent& event)
{
    RestoreData();
    event.Skip();
}

/*
 * Lets the user set a stretch offset and previews it. Init snapshots the whole size and its
 * grading rules, deletes every object outside the selection, and then each offset change runs the
 * stretch step on the reduced size, draws the result into the canvas overlay and reloads the
 * reduced size from a scratch copy. Restore reloads the snapshot and then empties it. OnClose, the
 * destructor and a second Init can all call it, and only the first call after an Init restores
 * anything.
 */
#include "design/tools/StretchObjDlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CStretchObjDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CStretchObjDlg, wxDialog)
    EVT_BUTTON(CStretchObjDlg::ID_UP, CStretchObjDlg::OnUp)
    EVT_BUTTON(CStretchObjDlg::ID_LEFT, CStretchObjDlg::OnLeft)
    EVT_BUTTON(CStretchObjDlg::ID_ZERO, CStretchObjDlg::OnZero)
    EVT_BUTTON(CStretchObjDlg::ID_RIGHT, CStretchObjDlg::OnRight)
    EVT_BUTTON(CStretchObjDlg::ID_DOWN, CStretchObjDlg::OnDown)
    EVT_BUTTON(wxID_OK, CStretchObjDlg::OnClose)
    EVT_BUTTON(wxID_CANCEL, CStretchObjDlg::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The step type put on the record that the history's stretch action runs for the preview.
constexpr int StepStretch = 63;
// When both components are below this, they count as zero and no stretched copy is drawn.
constexpr float NoOffset = 0.00001f;
} // namespace

// Field order is the stretch step's layout: dx and dy, then the object ids as a count followed by
// each id, then the point ids in the same way. For 2 objects and 3 points that is 2 floats
// followed by 7 ints.
void WriteStretch(CStepPayload& payload, float dx, float dy, const wxArrayInt& ids, const wxArrayInt& points)
{
    payload.Float(dx).Float(dy);
    payload.Int(int32_t(ids.GetCount()));
    for (int id : ids)
        payload.Int(id);
    payload.Int(int32_t(points.GetCount()));
    for (int id : points)
        payload.Int(id);
}

CStretchObjDlg::CStretchObjDlg() = default;

CStretchObjDlg::CStretchObjDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CStretchObjDlg::~CStretchObjDlg()
{
    // Whatever ended the dialog, the document keeps nothing of the reduced
    // size.
    Restore();
}

bool CStretchObjDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CStretchObjDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* lengthRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(lengthRow, 1, wxEXPAND | wxALL, 5);
    lengthRow->Add(new wxStaticText(this, wxID_STATIC, _("Stretch Length")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_length = new wxTextCtrl(this, ID_LENGTH, _("0"), wxDefaultPosition, wxSize(60, -1));
    lengthRow->Add(m_length, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_unit = new wxStaticText(this, wxID_STATIC, _("CM"));
    // The placeholder label is replaced with the open garment's unit name.
    m_unit->SetLabel(GarmentUnitName());
    lengthRow->Add(m_unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    InstallInchInputHook(m_length);

    wxBoxSizer* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(offsetRow, 0, wxEXPAND | wxALL, 5);
    m_offset = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxSUNKEN_BORDER);
    offsetRow->Add(m_offset, 1, wxEXPAND | wxALL, 5);

    wxGridSizer* pad = new wxGridSizer(3, 3, 0, 0);
    top->Add(pad, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto button = [this](int id, const wxString& label) { return new wxButton(this, id, label); };
    pad->AddSpacer(5);
    pad->Add(button(ID_UP, _("Up")), 0, wxALL, 2);
    pad->AddSpacer(5);
    pad->Add(button(ID_LEFT, _("Left")), 0, wxALL, 2);
    wxButton* zero = button(ID_ZERO, _("Zero"));
    zero->SetHelpText(_("Zero the offset"));
    zero->SetToolTip(_("Zero the offset"));
    zero->SetBackgroundColour(wxColour(128, 128, 64));
    pad->Add(zero, 0, wxALL, 2);
    pad->Add(button(ID_RIGHT, _("Right")), 0, wxALL, 2);
    pad->AddSpacer(5);
    pad->Add(button(ID_DOWN, _("Down")), 0, wxALL, 2);
    pad->AddSpacer(5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancelButtons(this, buttons, wxALL);
}

void CStretchObjDlg::Init(CDesignWnd* canvas, wxArrayInt* ids, wxArrayInt* points)
{
    // Restoring first puts back a size left reduced by an earlier Init, so the new snapshot holds
    // the full size and not an earlier selection.
    Restore();
    m_canvas = canvas;
    m_ids = ids;
    m_points = points;
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    CYardManage* rules = data ? data->GetYM() : nullptr;
    if (!data || !ids)
        return;
    data->Save(&m_snapshot);
    // Rules are always written, as an empty set when the size has none, so the rules stream always
    // follows the size stream in the snapshot.
    if (rules)
        rules->Save(&m_snapshot);
    else
        CYardManage().Save(&m_snapshot);

    // Every id to go is known before the first goes.
    wxArrayInt others;
    unsigned long cursor = 0;
    for (CDataObj* object = data->GetFirstObject(cursor); object; object = data->GetNextObject(cursor))
        if (ids->Index(object->GetID()) == wxNOT_FOUND)
            others.Add(object->GetID());
    for (int id : others)
        data->DeleteObject(id);
    // With both offsets still zero, this only redraws the reduced size; an offset kept from
    // earlier use is previewed at once.
    Preview();
}

void CStretchObjDlg::Restore()
{
    // An empty snapshot means nothing is pending: either Init never saved one or it has already
    // been restored.
    if (m_snapshot.GetLength() == 0)
        return;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (data)
    {
        m_snapshot.SeekToBegin();
        // The size and then the rules are read back in the order Init wrote them.
        data->Load(&m_snapshot);
        if (CYardManage* rules = data->GetYM())
            rules->Load(&m_snapshot);
    }
    // Emptying the snapshot makes every later call return at once, so closing and then destroying
    // the dialog restores only once.
    m_snapshot.Destroy();
}

float CStretchObjDlg::Length() const
{
    // The text is read again on each button press, so a length typed after one press applies to
    // the next one. Before the controls exist, the length is 0.
    return m_length ? CUnit::StringToFloat(m_length->GetValue()) : 0.0f;
}

void CStretchObjDlg::Changed()
{
    if (m_offset)
        m_offset->SetLabel(wxString::Format(wxS("DX: %.2f -- DY: %.2f"), m_dx, m_dy));
    Preview();
}

void CStretchObjDlg::OnUp(wxCommandEvent&)
{
    // Up gives positive y, Down negative y, Left negative x and Right positive x. Each button sets
    // only its own component, so Up then Right with a length of 2 gives DX 2 and DY 2.
    m_dy = Length();
    Changed();
}

void CStretchObjDlg::OnDown(wxCommandEvent&)
{
    m_dy = -Length();
    Changed();
}

void CStretchObjDlg::OnLeft(wxCommandEvent&)
{
    m_dx = -Length();
    Changed();
}

void CStretchObjDlg::OnRight(wxCommandEvent&)
{
    m_dx = Length();
    Changed();
}

void CStretchObjDlg::OnZero(wxCommandEvent&)
{
    m_dx = 0;
    m_dy = 0;
    Changed();
}

void CStretchObjDlg::OnClose(wxCommandEvent& event)
{
    Restore();
    // Skip lets the dialog's default handling end it with the button's id after the size has been
    // put back.
    event.Skip();
}

void CStretchObjDlg::Preview()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CActionList* history = m_canvas ? m_canvas->GetActionList() : nullptr;
    if (!data || !m_ids || !m_points)
        return;
    m_canvas->DeleteOverlayList();
    // The overlay is already cleared, so for no offset only the reduced size is redrawn, without a
    // stretched copy.
    if (std::fabs(m_dx) < NoOffset && std::fabs(m_dy) < NoOffset)
    {
        m_canvas->Render(false);
        return;
    }
    // The reduced size is saved before the stretch so that it can be reloaded afterwards; the
    // stretch changes the model only for as long as it takes to draw it.
    CMemFile scratch;
    data->Save(&scratch);
    CStepPayload payload;
    WriteStretch(payload, m_dx, m_dy, *m_ids, *m_points);
    // The record points at the payload's own bytes, so the payload must stay alive until the
    // stretch action returns.
    RECORD record;
    record.type = StepStretch;
    record.size = payload.File().GetLength();
    record.data = payload.File().GetData();
    // Any exception from the stretch is caught here, so the overlay is still drawn and the scratch
    // copy is still reloaded below.
    try
    {
        if (history)
            history->DoStretchObjs(&record);
    }
    catch (...)
    {
        // The drawing shows whatever the objects became.
    }
    m_canvas->BeginOverlayList();
    unsigned long cursor = 0;
    for (CDataObj* object = data->GetFirstObject(cursor); object; object = data->GetNextObject(cursor))
        object->Draw(PreviewColour, PreviewColour);
    m_canvas->EndOverlayList();
    scratch.SeekToBegin();
    // Reloading the scratch copy undoes the stretch, so after each preview the size is the reduced
    // one that Init left.
    data->Load(&scratch);
    m_canvas->Render(false);
}

/*
 * Each preview writes the fields into a slot-step payload, saves the target objects' records and
 * runs the step through the garment's action list. It then draws the changed objects in the slot
 * colour and reloads the saved records, so the objects end as they began. The controls are built
 * inside CreateToolDialog and then filled from the settings file. Nothing is previewed until
 * SetContext supplies a canvas and object ids, and OK stores three of the fields before the
 * default handler closes the dialog.
 */
#include "design/piece/CutSlotDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "platform/Translated.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCutSlotDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CCutSlotDlg, wxDialog)
    EVT_TEXT(CCutSlotDlg::ID_WIDTH, CCutSlotDlg::OnFieldChanged)
    EVT_TEXT(CCutSlotDlg::ID_HALF, CCutSlotDlg::OnFieldChanged)
    EVT_TEXT(CCutSlotDlg::ID_A_EXTEND, CCutSlotDlg::OnFieldChanged)
    EVT_TEXT(CCutSlotDlg::ID_B_EXTEND, CCutSlotDlg::OnFieldChanged)
    EVT_CHOICE(CCutSlotDlg::ID_SLOT_TYPE, CCutSlotDlg::OnFieldChanged)
    EVT_CHECKBOX(CCutSlotDlg::ID_ROUND_ENDS, CCutSlotDlg::OnFieldChanged)
    EVT_CHECKBOX(CCutSlotDlg::ID_HOLLOW, CCutSlotDlg::OnHollowClicked)
    EVT_UPDATE_UI(CCutSlotDlg::ID_HALF, CCutSlotDlg::OnHalfUpdate)
    EVT_BUTTON(wxID_OK, CCutSlotDlg::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// LoadSettings and OnOK must use the same section and keys, or a value stored on OK is not found
// the next time the dialog opens.
const wxString kSection = wxS("CutSlot");

// Puts the objects back from their saved records however the slot step
// ends, a throw included.
class RestoreObjects
{
public:
    // Both pointers are borrowed: the saved file must outlive the guard, which is why
    // UpdatePreview declares it in the enclosing scope.
    RestoreObjects(CDataManage* store, CMemFile* saved) : m_store(store), m_saved(saved) {}
    ~RestoreObjects()
    {
        // Rewound so the records are read from where SaveObjects began writing them.
        m_saved->SeekToBegin();
        // Done in the destructor, so the objects are put back also when the step or the drawing
        // throws.
        m_store->LoadObjects(m_saved);
    }
    // Copying is forbidden so the records are loaded back only once.
    RestoreObjects(const RestoreObjects&) = delete;
    RestoreObjects& operator=(const RestoreObjects&) = delete;

private:
    CDataManage* m_store;
    CMemFile* m_saved;
};
} // namespace

CCutSlotDlg::CCutSlotDlg() = default;

CCutSlotDlg::CCutSlotDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CCutSlotDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // LoadSettings needs the controls that CreateControls makes inside this call, so it must come
    // after it; on failure the settings are not read.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    LoadSettings();
    return true;
}

void CCutSlotDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // A row of a label (or the slot-type choice), a length field and "MM":
    // the fields are always in millimetres.
    auto row = [&](wxWindow* lead, int id, const wxString& initial) {
        // Each call adds its own horizontal row to the top sizer and returns the field so the
        // caller can keep the pointer.
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        top->Add(sizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        sizer->Add(lead, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxTextCtrl* field = new wxTextCtrl(this, id, initial, wxDefaultPosition, wxSize(60, -1));
        InstallInchInputHook(field);
        sizer->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        sizer->Add(new wxStaticText(this, wxID_STATIC, _("MM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return field;
    };
    m_width = row(new wxStaticText(this, wxID_STATIC, _("Slot width")), ID_WIDTH, _("4.0"));
    m_slotType = new wxChoice(this, ID_SLOT_TYPE);
    m_slotType->Append(_("Center"));
    m_slotType->Append(_("Left"));
    m_slotType->Append(_("Right"));
    m_slotType->SetSelection(0);
    // The slot-type choice leads the half-width row; selection 0 is Center, 1 Left, 2 Right.
    m_half = row(m_slotType, ID_HALF, wxString());
    m_aExtend = row(new wxStaticText(this, wxID_STATIC, _("A-Dir extend")), ID_A_EXTEND, wxString());
    m_bExtend = row(new wxStaticText(this, wxID_STATIC, _("B-Dir extend")), ID_B_EXTEND, wxString());

    m_roundEnds = new wxCheckBox(this, ID_ROUND_ENDS, Translated("槽两端采用圆角封闭"));
    top->Add(m_roundEnds, 0, wxALIGN_LEFT | wxALL, 5);
    m_hollow = new wxCheckBox(this, ID_HOLLOW, Translated("自动生成镂空模板"));
    top->Add(m_hollow, 0, wxALIGN_LEFT | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddOkCancelButtons(this, buttons);
}

void CCutSlotDlg::LoadSettings()
{
    // Filled before anything is bound, so no preview runs yet.
    const int type = CSetting::GetIniInt(kSection, wxS("ZidSlotType"), 0);
    // A stored index outside the list, such as 5 with three entries, leaves the Center selection
    // made in CreateControls.
    if (type >= 0 && type < int(m_slotType->GetCount()))
        m_slotType->SetSelection(type);
    // ChangeValue sends no text event, so OnFieldChanged does not run here.
    m_half->ChangeValue(CSetting::GetIniString(kSection, wxS("ZidSlotHalf"), wxString()));
    m_width->ChangeValue(CSetting::GetIniString(kSection, wxS("ZidSlotWidth"), wxS("4.0")));
    // Half width only applies to Left and Right; OnHalfUpdate keeps this rule from then on.
    m_half->Enable(m_slotType->GetSelection() > 0);
}

void CCutSlotDlg::SetContext(CDesignWnd* canvas, wxArrayInt* objectIds)
{
    m_canvas = canvas;
    m_objects = objectIds;
    UpdatePreview();
}

void CCutSlotDlg::WriteSlotPayload(CMemFile* file) const
{
    // Centimetres when there is no canvas, store or garment to ask.
    UNIT unit = UNIT_CM;
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (store && store->GetGarment())
        unit = store->GetGarment()->GetSizeGrid()->GetUnit();
    auto length = [unit](const wxTextCtrl* field) {
        return CUnit::MMTo(CUnit::StringToFloat(field->GetValue()), unit);
    };
    // GetSelection gives -1 when nothing is selected; that is written as 0, Center.
    const int32_t type = m_slotType->GetSelection() < 0 ? 0 : m_slotType->GetSelection();
    const float width = length(m_width);
    // The order of these writes is the layout the slot step reads: type, width, half, A extend, B
    // extend, marker, round-ends flag, count, then each id.
    file->Write(type);
    file->Write(width);
    // For Center the half width is derived and the half field is ignored: a width of 4 gives 2.
    // Left and Right use the typed half width.
    file->Write(type > 0 ? length(m_half) : width * 0.5f);
    file->Write(length(m_aExtend));
    file->Write(length(m_bExtend));
    // The hollow check box is never written; only round ends follow the marker.
    file->Write(OPTIONAL_FIELD_MARKER);
    file->Write(m_roundEnds->GetValue());
    // With no object ids the count is 0 and no ids follow.
    const int32_t count = m_objects ? int32_t(m_objects->GetCount()) : 0;
    file->Write(count);
    for (int32_t i = 0; i < count; ++i)
        file->Write(int32_t((*m_objects)[i]));
}

bool CCutSlotDlg::RunSlotStep(CActionList* history, RECORD* record)
{
    // Virtual so a derived class can run the step differently; UpdatePreview ignores the result.
    return history->DoCutSlot(record);
}

void CCutSlotDlg::UpdatePreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    CGarment* garment = store ? store->GetGarment() : nullptr;
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    // Also returns before SetContext, since m_objects is still null then.
    if (!m_objects || !history)
        return;

    CMemFile payload;
    WriteSlotPayload(&payload);
    CMemFile saved;
    // Without saved records the step could not be undone, so nothing runs.
    if (!store->SaveObjects(*m_objects, &saved))
        return;
    {
        // Made before the step runs and destroyed at the end of this block, after EndTempDraw, so
        // the drawing shows the slotted objects and the restore follows it.
        RestoreObjects restore(store, &saved);
        RECORD record;
        record.type = SlotStepType;
        record.size = payload.GetLength();
        // The record points into payload's buffer, which lives in the outer scope until the step
        // has returned.
        record.data = payload.GetData();
        RunSlotStep(history, &record);

        CDesignApp* app = CDesignApp::Running();
        // Colour 0 when no application is running.
        const uint32_t colour = app ? static_cast<uint32_t>(app->ZidSlotColor) : 0;
        m_canvas->BeginTempDraw();
        // Ids with no object in the store are skipped.
        for (int id : *m_objects)
            if (CDataObj* obj = store->GetObject(id))
                obj->Draw(false, colour);
        m_canvas->EndTempDraw();
    }
}

void CCutSlotDlg::OnFieldChanged(wxCommandEvent& WXUNUSED(event))
{
    // Every keystroke and every choice or check box change reruns the whole save, step, draw and
    // restore.
    UpdatePreview();
}

void CCutSlotDlg::OnHollowClicked(wxCommandEvent& WXUNUSED(event))
{
    // Only the caller's step reads it; nothing to show here.
}

void CCutSlotDlg::OnHalfUpdate(wxUpdateUIEvent& event)
{
    // The null check covers update events that arrive before CreateControls has made the choice.
    event.Enable(m_slotType && m_slotType->GetSelection() > 0);
}

void CCutSlotDlg::OnOK(wxCommandEvent& event)
{
    // Written only on OK, so Cancel leaves the stored values; the extends and round ends are not
    // stored at all.
    CSetting::SetIniInt(kSection, wxS("ZidSlotType"), m_slotType->GetSelection());
    CSetting::SetIniString(kSection, wxS("ZidSlotHalf"), m_half->GetValue());
    CSetting::SetIniString(kSection, wxS("ZidSlotWidth"), m_width->GetValue());
    // Skipped so the default OK handling still validates and ends the modal loop.
    event.Skip();
}

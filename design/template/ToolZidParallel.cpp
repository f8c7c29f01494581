/*
 * Drives the cut-slot side of the template group over a selection collected by the pick-line base.
 * The right button opens the cut-slot dialog and records its payload. Shift and Delete record id
 * lists of the selected slots, and Escape lets the selection go. Every step goes through Record,
 * which resets the tool before adding the bytes to the canvas's action list and repainting.
 */
#include "design/template/ToolZidParallel.h"

#include <cmath>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "design/canvas/DesignWnd.h"
#include "design/piece/CutSlotDlg.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZidParallel, CToolPickLineBase);

namespace {
constexpr int CutSlotDialogId = 10353;

// Converts a value in the document's unit to millimetres and formats it with one decimal, the text
// the dialog's fields take.
wxString Millimetres(float value, UNIT unit)
{
    return wxString::Format(wxS("%.1f"), CUnit::ToMM(unit, value));
}
} // namespace

void CToolZidParallel::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPickLineBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("CutSlot.cur"));
    SetHelpText(wxTRANSLATE("Template parallel tool tip"));
}

void CToolZidParallel::ShowOptionBar()
{
    ShowTemplateGroupBar(*this);
}

void CToolZidParallel::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckTemplateGroupButton(*this, event);
}

void CToolZidParallel::OnKeyDown(wxKeyEvent& event)
{
    // Shift records only slots that have a side, Delete records every selected slot, and any other
    // key is left to the Escape handling.
    switch (event.GetKeyCode())
    {
    case WXK_SHIFT:
        RecordSlots(StepShiftSlot, true);
        break;
    case WXK_DELETE:
        RecordSlots(StepDeleteSlot, false);
        break;
    default:
        ResetOnEscape(*this, event);
        break;
    }
}

void CToolZidParallel::PreFill(CCutSlotDlg& dialog, const CUTSLOT& slot, UNIT unit)
{
    // Near-zero values leave the field as the dialog set it, so a 0 extension shows the dialog's
    // own text rather than 0.0.
    const auto optional = [unit](wxTextCtrl* field, float value) {
        if (std::fabs(value) >= SamePointTolerance)
            field->ChangeValue(Millimetres(value, unit));
    };
    dialog.GetWidthField()->ChangeValue(Millimetres(slot.width, unit));
    // A negative kind, or one past the choice's entries, keeps the choice's own selection.
    if (slot.kind >= 0 && slot.kind < int(dialog.GetSlotTypeChoice()->GetCount()))
        dialog.GetSlotTypeChoice()->SetSelection(slot.kind);
    optional(dialog.GetHalfField(), slot.sideDist);
    optional(dialog.GetAExtendField(), slot.startExt);
    optional(dialog.GetBExtendField(), slot.endExt);
    dialog.GetRoundEndsCheck()->SetValue(slot.roundEnds);
}

void CToolZidParallel::OnRButtonDown(wxMouseEvent&)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // With no canvas data or no selection the click does nothing and the selection stays.
    if (!data || m_selection.empty())
        return;
    // The first selected slot, if any, shows what the dialog starts from.
    CDataObj* model = nullptr;
    for (int id : m_selection)
        if (CDataObj* object = data->GetObject(id); object && object->IsSlot())
        {
            model = object;
            break;
        }

    CCutSlotDlg dialog(m_canvas, CutSlotDialogId, _("Cut slot dialog"), wxDefaultPosition, wxSize(400, 300),
                       wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    if (model)
    {
        CGarment* garment = data->GetGarment();
        // Without a garment the slot values are read as centimetres.
        const UNIT unit = garment ? garment->GetSizeGrid()->GetUnit() : UNIT_CM;
        PreFill(dialog, *model->GetSlot(), unit);
    }
    // The dialog is handed a pointer to the live selection rather than a list built here.
    dialog.SetContext(m_canvas, &m_selection);
    if (dialog.ShowModal() != wxID_OK)
    {
        Reset();
        return;
    }
    CMemFile payload;
    dialog.WriteSlotPayload(&payload);
    // The hollow flag follows the dialog's own payload, so the step reads it last.
    payload.Write(dialog.GetHollowCheck()->GetValue());
    Record(StepCutSlot, payload);
}

void CToolZidParallel::RecordSlots(int step, bool oneSidedOnly)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data || m_selection.empty())
        return;
    wxArrayInt slots;
    // With oneSidedOnly, kind 0 slots are skipped; objects that are not slots are always skipped.
    // Example: a kind 0 slot, a kind 1 slot and a line give one id for Shift and two for Delete.
    for (int id : m_selection)
    {
        CDataObj* object = data->GetObject(id);
        // A centred slot has no side to flip.
        if (object && object->IsSlot() && (!oneSidedOnly || object->GetSlot()->kind != 0))
            slots.Add(id);
    }
    // When nothing qualifies, nothing is recorded and the selection stays in place.
    if (slots.empty())
        return;
    CMemFile payload;
    // The count comes first, then each id as a 32-bit integer.
    payload.Write(int32_t(slots.size()));
    for (int id : slots)
        payload.Write(int32_t(id));
    Record(step, payload);
}

void CToolZidParallel::Record(int step, const CMemFile& payload)
{
    // The objects are let go before the step runs.
    Reset();
    // With no action list the payload is not stored, but the canvas still repaints.
    if (CActionList* history = m_canvas->GetActionList())
        history->AddRecord(step, payload.GetData(), payload.GetLength());
    m_canvas->Render(true);
}

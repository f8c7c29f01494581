#pragma once

#include "design/tools/ToolPickLineBase.h"
#include "garvel/foundation/Unit.h"

class CCutSlotDlg;
struct CUTSLOT;

// Template parallel (command 50015), the first tool of the template group:
// boxes and clicks toggle drawing objects in the selection as in template
// generate. The right button opens the cut-slot dialog, pre-filled from
// the first selected slot, and on OK records step 103 "Cut slot" for the
// whole selection; Shift flips the side of the selected one-sided slots
// (step 96), Delete takes the slot marking off the selected slots (step
// 97). Every recorded step, Esc and the end of the dialog let the
// selection go; busy while anything is selected.
class CToolZidParallel : public CToolPickLineBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZidParallel);

public:
    static constexpr int ToolId = 50015;
    static constexpr int StepShiftSlot = 96;
    static constexpr int StepDeleteSlot = 97;
    static constexpr int StepCutSlot = 103;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // The dialog's fields from a slot, in millimetres of the document's
    // unit: the width always, the side width and the two extensions only
    // when they are not 0; the type and the round ends.
    static void PreFill(CCutSlotDlg& dialog, const CUTSLOT& slot, UNIT unit);

private:
    // The selected slots (one-sided ones only, or all) recorded as the
    // step; nothing, keeping the selection, when there is none.
    void RecordSlots(int step, bool oneSidedOnly);
    // The payload recorded; the tool reset first.
    void Record(int step, const class CMemFile& payload);
};

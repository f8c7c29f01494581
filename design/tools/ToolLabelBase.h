#pragma once

#include "design/tools/ToolPressBase.h"

class CLabelFlag;

// The label tools: after the press point they keep the label flag they
// picked (null when none), which lives only within one gesture.
class CToolLabelBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolLabelBase);

public:
    // The step that deletes a flag by its index in the size's flag group.
    static constexpr int DeleteFlagStep = 23;

    CLabelFlag* GetPickedLabel() const { return m_label; }

protected:
    // Reset: the cursor "LabelFlag.cur", no label, not busy; the canvas
    // drawn anew, from a rebuilt display list when the tool was busy.
    void ResetLabelTool();
    // OnRButtonDown: while busy the tool's Reset. Otherwise a label flag
    // (no other kind) under the pointer is deleted through the delete-flag
    // step and the canvas drawn from a rebuilt list.
    void DeleteLabelOnRightButton(const wxMouseEvent& event);

    CLabelFlag* m_label = nullptr;
};

#pragma once

#include "design/tools/ToolPressBase.h"

class CLabelFlag;
enum class AngleTextAt;

// The label tools: after the press point they keep the label flag they
// picked (null when none), which lives only within one gesture.
//
// The press point holds the anchor of the gesture in model coordinates,
// each times 10000 and rounded half away from zero, so the anchor has four
// decimals: the first press of a new label, or where a picked label was
// pressed. The tool is busy while it has an anchor.
class CToolLabelBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolLabelBase);

public:
    // The step that deletes a flag by its index in the size's flag group.
    static constexpr int DeleteFlagStep = 23;
    static constexpr int AddLabelStep = 87;
    static constexpr int ModifyLabelStep = 88;
    // The label dialog's window id.
    static constexpr int LabelDialogId = 10234;

    CLabelFlag* GetPickedLabel() const { return m_label; }
    // The anchor in model coordinates (as kept: four decimals).
    float GetAnchorX() const { return m_pressX * 0.0001f; }
    float GetAnchorY() const { return m_pressY * 0.0001f; }

protected:
    // Reset: the cursor "LabelFlag.cur", no label, not busy; the canvas
    // drawn anew, from a rebuilt display list when the tool was busy.
    void ResetLabelTool();
    // OnRButtonDown: while busy the tool's Reset. Otherwise a label flag
    // (no other kind) under the pointer is deleted through the delete-flag
    // step and the canvas drawn from a rebuilt list.
    void DeleteLabelOnRightButton(const wxMouseEvent& event);

    // The label flag of the shown size under the model point; null when
    // none (or another kind of flag is there).
    CLabelFlag* LabelAt(float x, float y) const;
    // The first press: its model point becomes the anchor and the label
    // under it the picked one; busy.
    void AnchorPress(const wxMouseEvent& event);
    // The anchor in window pixels (rounded); false off the view.
    bool AnchorPixel(int& x, int& y) const;
    // OnLButtonUp: a picked label released more than 2 pixels from its
    // press in either direction is moved through the modify-label step
    // (the label itself is not touched: the step moves it), and the tool
    // resets; nearer, the canvas repaints and the label stays picked.
    void DropLabel(const wxMouseEvent& event);
    // OnMouseMove while busy: a picked label dragged with the left button
    // is drawn where it would land; otherwise the direction from the
    // anchor to the pointer (TrackSnappedAngle).
    void PreviewLabel(const wxMouseEvent& event, AngleTextAt text);
    // A new label (taken over): shown in the flag group
    // while the label dialog is open, recorded by the add-label step on OK,
    // taken out of the group in every case.
    void AddLabel(CLabelFlag* label);
    // OnLButtonDClick: the label under the pointer edited in the label
    // dialog; a change is recorded by the modify-label step, and the label
    // is put back as it was before the step runs, so that only the step
    // changes it.
    void EditLabel(const wxMouseEvent& event);

    CLabelFlag* m_label = nullptr;

private:
    // The label dialog for the flag; whether it closed with OK and, in
    // modified, whether the flag changed.
    bool ShowLabelDialog(CLabelFlag* label, bool& modified);
};

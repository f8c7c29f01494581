#pragma once

#include "design/canvas/ToolBase.h"

class CDataObj;
class CPtGenMethod;

// Template split (command 50016): a click on a cut slot cuts a gap of the
// option bar's "Space width" (an expression in the shown size, taken by
// its size) centred on the caught point, as step 98 "Split cut slot";
// the gap must lie inside the slot. Moving over a slot marks the point a
// click would catch. Keeps no state.
class CToolZidSplit : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZidSplit);

public:
    static constexpr int ToolId = 50016;
    static constexpr int StepSplitSlot = 98;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

private:
    // The slot under the window position, and the point caught there as
    // a method; null when there is no slot or nothing is caught.
    CDataObj* CatchOnSlot(const wxMouseEvent& event, CPtGenMethod& caught);
};

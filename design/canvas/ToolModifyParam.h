#pragma once

#include "design/canvas/ToolBase.h"

// The step-parameter tool: a click on a point or an object opens the
// parameter editor on the step that made it; after OK the history is
// replayed for the current size. Hovering marks what a click would take.
class CToolModifyParam : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolModifyParam);

public:
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;

    // The step that made what lies at the window point: the point's, else
    // the object's; -1 when nothing is there.
    int StepAt(int px, int py) const;
};

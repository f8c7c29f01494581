#pragma once

#include "design/tools/ToolPressBase.h"

// Point align (command 50060): every size is moved so that the point
// picked with a click (or the first point in a box) lies where it lies in
// the base size. A parametric garment records step 93 (int32 point id); a
// free-hand one gets an align grading rule for the point and all its sizes
// made again. The tool works on the base size with all sizes shown, and
// switches the canvas to that when it starts and at every left press.
class CToolPointAlign : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPointAlign);

public:
    static constexpr int ToolId = 50060;
    static constexpr int StepPointAlign = 93;
    static constexpr int StepLineAlign = 94;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // What both align tools share: the alignment at the point (and, for a line, towards the direction
    // point; -1 none): step 93 or 94 in a parametric garment, otherwise an
    // align grading rule and every size made again.
    static void Align(CDesignWnd* canvas, int point, int direction = -1);
    // The point under the window position marked once in the shown size's
    // colour over a fresh redraw; a plain redraw when there is none.
    static void DrawPointUnder(CDesignWnd* canvas, int px, int py);
};

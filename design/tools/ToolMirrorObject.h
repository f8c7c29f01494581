#pragma once

#include "design/tools/ToolSelectBase.h"
#include "garvel/piece/PtGenMethod.h"

// Mirrors the selected objects and pieces. After the selection, H or V
// flips the selection itself across the vertical or horizontal middle line
// of its points (step 64, repeatable); a right click on a line or spline
// adds mirrored copies across it (step 49); a right click elsewhere asks
// for two axis points instead (step 50). Shift at the last click or the
// right click is stored with the step.
class CToolMirrorObject : public CToolSelectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMirrorObject);

public:
    static constexpr int ToolId = 60132;
    static constexpr int StepAxis = 49;
    static constexpr int StepTwoPoints = 50;
    static constexpr int StepFlip = 64;
    enum
    {
        Selecting = 0,
        WaitingFirst = 1,
        WaitingSecond = 2
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

private:
    // Step 64 on the selection; horizontal flips left and right.
    void Flip(bool horizontal);

    CPtGenMethod m_first;
};

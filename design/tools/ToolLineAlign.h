#pragma once

#include "design/canvas/ToolBase.h"

// Line align (command 50061): a first point, then a second (never the
// first again); every size is moved so that the first point lies where it
// lies in the base size and turned about it so that the direction to the
// second matches the base size's. A parametric garment records step 94
// (int32 first point id, int32 second point id); a free-hand one gets an
// align grading rule. Esc or a right press forgets the first point. Shows
// the base size with all sizes as point align does.
class CToolLineAlign : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolLineAlign);

public:
    static constexpr int ToolId = 50061;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    // The first point's id, -1 none.
    int GetFirst() const { return m_first; }

private:
    int m_first = -1;
};

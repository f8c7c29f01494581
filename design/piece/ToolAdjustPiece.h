#pragma once

#include "design/canvas/ToolBase.h"

// Adjust piece (50007): a click on a piece turns it so that its grain lies
// on the nearer of the horizontal and the vertical; with Ctrl held, on the
// other one. Records step 37 (the piece's name, true for the horizontal);
// the step turns the piece. A grain already on an axis is left alone
// unless Ctrl is held.
class CToolAdjustPiece : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolAdjustPiece);

public:
    static constexpr int ToolId = 50007;
    static constexpr int AdjustStep = 37;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // Whether a grain at that angle (degrees) goes onto the horizontal,
    // with Ctrl (other) or without; false in aligned for a grain already
    // on an axis, when nothing is to be done.
    static bool TurnsHorizontal(float angle, bool other, bool& aligned);
};

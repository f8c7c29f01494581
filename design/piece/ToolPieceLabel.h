#pragma once

#include "design/tools/ToolLabelBase.h"

// Text labels on pieces. A label keeps its place as an offset from the
// centre of its piece's bounding box, so it follows the piece in every
// size. The first press (inside a piece) is the anchor, the second gives
// the direction (snapped near the horizontal, the vertical and the
// diagonals), the label dialog the text, height and colour. A label is
// dragged to move it, double-clicked to edit it and right-clicked to
// delete it.
//
// Made for the command id 50038 ("Draw label text" of the label group).
class CToolPieceLabel : public CToolLabelBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPieceLabel);

public:
    static constexpr int ToolId = 50038;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnLButtonDClick(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The direction from the window position (x1, y1) to (x2, y2), in
    // degrees, drawn with its angle beside the pointer.
    float TrackAngle(int x1, int y1, int x2, int y2);
};

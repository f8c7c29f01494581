#pragma once

#include "design/tools/ToolLabelBase.h"

// Free text labels on the drawing: a first press gives the place, a
// second the direction (snapped near the horizontal, the vertical and the
// diagonals), the label dialog the text, height and colour. A label is
// dragged to move it, double-clicked to edit it and right-clicked to
// delete it.
//
// Made for the command id 10424.
class CToolLabel : public CToolLabelBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolLabel);

public:
    static constexpr int ToolId = 10424;

    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnLButtonDClick(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The direction from the window position start to the pointer, in
    // degrees, drawn with its angle at the line's end.
    float DrawAnglePreview(wxPoint start, wxPoint pointer);
};

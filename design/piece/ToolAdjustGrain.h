#pragma once

#include "design/tools/ToolPressBase.h"

class CDataObj;
class CPiece;

// Places a piece's grain line: the first click in a piece is the start,
// the second gives direction and length. Without a reference the
// direction snaps near the horizontal, the vertical and the diagonals; a
// right click on a line or spline makes it the reference, and the grain
// then runs along it and follows it in every size.
//
// Made for the command id 50039 ("Adjust grain" of the label group).
class CToolAdjustGrain : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolAdjustGrain);

public:
    static constexpr int ToolId = 50039;
    static constexpr int ModifyGrainStep = 60;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The direction from the window position (x1, y1) to (x2, y2), in
    // degrees, drawn with its angle beside the pointer.
    float TrackGrain(int x1, int y1, int x2, int y2);

    int GetReference() const { return m_reference; }
    // The piece of the grain being placed; null when none.
    CPiece* GetPiece() const;
    // The start in model coordinates (four decimals).
    float GetStartX() const { return m_pressX * 0.0001f; }
    float GetStartY() const { return m_pressY * 0.0001f; }

private:
    // The reference object when it still exists and is a line or spline.
    CDataObj* ReferenceObject() const;
    // The foot of the model point on the line through the start along the
    // reference object (first to last point).
    void AlongReference(const CDataObj* reference, float x, float y, float& fx, float& fy) const;

    // The start point lives in the press point, in ten-thousandths of the
    // model unit.
    int m_reference = -1;
    // The piece by its name, so that a piece deleted meanwhile is missed
    // rather than used.
    wxString m_pieceName;
};

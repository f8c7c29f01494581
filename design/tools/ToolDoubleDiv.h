#pragma once

#include "design/canvas/PtGenMethodArray.h"
#include "design/canvas/ToolBase.h"

// Double dividers (command 50026, "Other" group): a new point at given
// distances from two existing points A and B. Presses pick A, then B (never
// A again); the third press, on the side the point shall lie, records step
// 24 with the option bar's two lengths, or the distances of the press from
// A and B where a length is not typed. Lengths that cannot meet record
// nothing and keep both points. The preview shows the point the step makes.
class CToolDoubleDiv : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolDoubleDiv);

public:
    static constexpr int ToolId = 50026;
    static constexpr int StepDoubleDiv = 24;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    const CPtGenMethodArray& GetPoints() const { return m_points; }

    // The side the step puts the new point on for a press at (x, y) with
    // A at (ax, ay) and B at (bx, by): 1 left of A -> B or on its line, -1
    // right of it.
    static int SideOf(float x, float y, float ax, float ay, float bx, float by);

private:
    // A and B in the shown size.
    bool PickedPlaces(float& ax, float& ay, float& bx, float& by);
    void Finish(float x, float y);
    void Preview(float x, float y);

    CPtGenMethodArray m_points;
};

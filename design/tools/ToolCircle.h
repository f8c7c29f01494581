#pragma once

#include "design/canvas/ToolBase.h"
#include "garvel/piece/PtGenMethod.h"

// The circle (command 50027, "Other" group): a press takes the centre
// through the point capture, the next press finishes the circle, either
// through the point pressed (step 40) or with the radius typed in the
// option bar (step 41). While the centre is held the pointer moves the
// circle's preview. A centre the capture could not make is not taken.
class CToolCircle : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCircle);

public:
    static constexpr int ToolId = 50027;
    enum
    {
        StepThroughPoint = 40,
        StepRadius = 41
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    const CPtGenMethod& GetCentre() const { return m_centre; }

private:
    bool Capture(int px, int py, CPtGenMethod& out);
    void Finish(const wxMouseEvent& event);
    // The circle of that radius round the centre at (cx, cy).
    void DrawCircle(float cx, float cy, float r);

    CPtGenMethod m_centre;
};

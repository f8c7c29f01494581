#pragma once

#include "design/canvas/PtGenMethodArray.h"
#include "design/tools/ToolSelectBase.h"

// Turns the selected objects and pieces about a caught centre. After the
// selection and a right click, three clicks catch the centre, the start
// and the end direction (step 70, Shift at the last click keeps the old
// objects); or the centre alone and Enter open the rotate dialog for a
// typed angle (step 71). While the directions are caught the canvas shows
// the turned objects and the angle.
class CToolRotateObject : public CToolSelectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolRotateObject);

public:
    static constexpr int ToolId = 60133;
    static constexpr int StepByPoints = 70;
    static constexpr int StepByAngle = 71;
    static constexpr int DialogId = 10167;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    // Index 0 an empty place holder once the selection is closed, then the
    // centre, the start and the end direction.
    const CPtGenMethodArray& GetPoints() const { return m_points; }

private:
    // The objects turned by the angle from the start direction to the
    // pointer's point, with the angle at the centre; the moving point and
    // the caught points marked.
    void DrawPreview(const CPtGenMethod& pointer);
    // The rotate dialog for the caught centre; step 71 on OK.
    void AskAngle();

    CPtGenMethodArray m_points;
};

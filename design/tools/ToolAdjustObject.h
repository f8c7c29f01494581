#pragma once

#include "design/tools/ToolSelectBase.h"

// Turns the selected objects and pieces so that a reference line or spline
// lies horizontal (vertical with Ctrl held at the click): boxes select, a
// right click ends the selection, a click on the reference records step 72.
class CToolAdjustObject : public CToolSelectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolAdjustObject);

public:
    static constexpr int ToolId = 60135;
    static constexpr int StepHorzVert = 72;
    enum
    {
        Selecting = 0,
        WaitingReference = 1
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
};

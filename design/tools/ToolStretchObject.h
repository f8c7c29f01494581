#pragma once

#include "design/tools/ToolSelectBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

// Stretches the selected objects by moving some of their points: each box
// toggles the selection (whole pieces at a time) and marks the selected
// objects' points inside it as the points to move; a right click opens the
// stretch dialog for the offset, and OK records step 63.
class CToolStretchObject : public CToolSelectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolStretchObject);

public:
    static constexpr int ToolId = 60134;
    static constexpr int StepStretch = 63;
    static constexpr int DialogId = 10163;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    const CSelObjInfoArray& GetStretchPoints() const { return m_stretchPoints; }

private:
    CSelObjInfoArray m_stretchPoints;
};

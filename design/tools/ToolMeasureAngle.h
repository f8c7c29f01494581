#pragma once

#include "design/tools/ToolMeasureBase.h"

// Measure two object angle (command 50053): two lines or splines (circles
// are skipped, the first is not taken again) open the angle dialog. A right
// press forgets the first.
class CToolMeasureAngle : public CToolMeasureBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMeasureAngle);

public:
    static constexpr int ToolId = 50053;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void Reset() override;

    int GetFirst() const { return m_first; }

private:
    int m_first = -1;
    int m_second = -1;
};

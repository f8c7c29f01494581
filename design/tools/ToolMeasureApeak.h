#pragma once

#include "design/tools/ToolMeasureBase.h"
#include "garvel/piece/PtGenMethod.h"

// Measure point to object distance (command 50052): a caught point, then
// a line or spline (circles are skipped) opens the point-to-object dialog.
// A right press forgets the point.
class CToolMeasureApeak : public CToolMeasureBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMeasureApeak);

public:
    static constexpr int ToolId = 50052;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    const CPtGenMethod& GetPoint() const { return m_point; }
    int GetObjectId() const { return m_object; }

private:
    CPtGenMethod m_point;
    int m_object = -1;
};

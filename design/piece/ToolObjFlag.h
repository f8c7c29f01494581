#pragma once

#include "design/tools/ToolPressBase.h"

// Puts a direction mark where a line meets an edge: the first pick is the
// edge (a free line or curve, or a frame edge of a piece), the second a
// line or curve that crosses it (of the same piece when the edge is a
// piece's), picked at the end the mark points from. A second pick that
// does not fit records nothing and keeps the first.
//
// Made for the command id 50037 ("Draw object flag" of the label group).
class CToolObjFlag : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolObjFlag);

public:
    static constexpr int ToolId = 50037;
    static constexpr int AddDirFlagStep = 89;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The first object's id; -1 when none.
    int GetFirst() const { return m_first; }

private:
    int m_first = -1;
};

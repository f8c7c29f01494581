#pragma once

#include "design/tools/ToolSelectBase.h"
#include "garvel/piece/PtGenMethod.h"

// Moves (or, with Shift at the target click, copies) the selected objects
// and pieces: boxes select, a right click ends the selection, then a click
// catches the base point and another the target point (step 69). A length
// typed into the bar's MoveLength moves that far (plus the shown size's
// grid value) towards the target instead.
class CToolMoveObject : public CToolSelectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMoveObject);

public:
    static constexpr int ToolId = 60131;
    static constexpr int StepMove = 69;
    enum
    {
        Selecting = 0,
        WaitingBase = 1,
        WaitingTarget = 2
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    const CPtGenMethod& GetBase() const { return m_base; }

private:
    // The target click: refused for a length of zero, else recorded.
    void TakeTarget(const wxMouseEvent& event);
    // The moved outlines and the arrow from the base to the pointer.
    void DrawPreview(const CPtGenMethod& pointer);

    CPtGenMethod m_base;
};

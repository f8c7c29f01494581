#pragma once

#include "design/canvas/ToolBase.h"

// Template hole (command 50017): its cursor and tip on the canvas and the
// template group's bar; it does nothing with the pointer or the keys.
class CToolZidHole : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZidHole);

public:
    static constexpr int ToolId = 50017;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
};

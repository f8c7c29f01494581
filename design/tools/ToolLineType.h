#pragma once

#include "design/tools/ToolPickLineBase.h"

// Line type (the nine line-type commands): the objects picked with clicks
// and boxes take the line mode on the right press (step 57: int32 mode,
// int32 n, n object ids); the right press always resets. The mode is held
// for the whole program: the canvas sets it from the command before it
// makes the tool, and every line-type tool records the mode held then.
class CToolLineType : public CToolPickLineBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolLineType);

public:
    static constexpr int StepLineType = 57;

    static void SetLineMode(int mode);
    static int GetLineMode();

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnRButtonDown(wxMouseEvent& event) override;
};

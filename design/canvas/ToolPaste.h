#pragma once

#include "design/canvas/ToolBase.h"

// One-shot: the clipboard's block of drawing objects recorded as one paste
// step, when it reads through whole; then the view fits all data. Anything
// else on the clipboard, or a damaged block, records nothing.
class CToolPaste : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPaste);

public:
    static constexpr int PasteStep = 81;

    bool IsCommand() override { return true; }
    void Execute() override;
};

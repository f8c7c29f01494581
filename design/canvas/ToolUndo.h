#pragma once

#include "design/canvas/ToolBase.h"

// One-shot: the last step of the open garment undone, the canvas redrawn.
class CToolUndo : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolUndo);

public:
    bool IsCommand() override { return true; }
    void Execute() override;
};

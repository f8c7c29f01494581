#pragma once

#include "design/canvas/ToolBase.h"

// One-shot: the last undone step of the open garment made again.
class CToolRedo : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolRedo);

public:
    bool IsCommand() override { return true; }
    void Execute() override;
};

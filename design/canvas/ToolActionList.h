#pragma once

#include "design/canvas/ToolBase.h"

// One-shot: the list of recorded steps of the open garment, modal.
class CToolActionList : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolActionList);

public:
    bool IsCommand() override { return true; }
    void Execute() override;
};

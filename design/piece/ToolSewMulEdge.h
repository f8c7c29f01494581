#pragma once

#include "design/piece/ToolSewPickBase.h"

class CGrid;
struct RECORD;

// Mul edges (50003, "Deal with free edge"): a click on a frame edge, or a
// rectangle (its first frame edge), opens the mul edge dialog for that
// edge, its start counted from the end the pick was nearer. OK with a
// length records step 20 (add or replace); OK with no length records
// step 21 when the edge had one, else nothing.
class CToolSewMulEdge : public CToolSewPickBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSewMulEdge);

public:
    static constexpr int SetMulEdgeStep = 20;
    static constexpr int RemoveMulEdgeStep = 21;

    void OnLButtonUp(wxMouseEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The per-size table of a mul edge whose step is the record (null for
    // none): the table a step-20 record begins with, when it reads whole
    // and has a base size (true); otherwise a new table for the sizes of
    // the size table, every cell empty (false).
    static bool PrepareTable(const RECORD* record, const CGrid& sizeTable, CGrid& table);

private:
    // The dialog for the edge and the step it asks for.
    void EditMulEdge(int id, bool fromStart);
};

#pragma once

#include "design/piece/ToolPickedPieceBase.h"

// Cut piece (50005): a click picks a piece, then a line or spline that
// crosses it (a click on it or a rubber band over it) cuts it in two:
// step 25 records the piece's name and the line's id; the step makes the
// two pieces. A line that does not cut the piece ends the cut silently,
// and so does a piece gone meanwhile.
class CToolSplitPiece : public CToolPickedPieceBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSplitPiece);

public:
    static constexpr int ToolId = 50005;
    static constexpr int SplitStep = 25;

    void OnLButtonUp(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
};

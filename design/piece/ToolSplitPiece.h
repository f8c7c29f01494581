#pragma once

#include "design/tools/ToolPressBase.h"

class CPiece;

// Cut piece (50005): a click picks a piece, then a line or spline that
// crosses it (a click on it or a rubber band over it) cuts it in two:
// step 25 records the piece's name and the line's id; the step makes the
// two pieces. A line that does not cut the piece ends the cut silently.
// The piece is kept by name, so that one an undo or a change of size
// replaced is looked up again, and one that is gone ends the cut.
class CToolSplitPiece : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSplitPiece);

public:
    static constexpr int ToolId = 50005;
    static constexpr int SplitStep = 25;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The picked piece as the shown size has it now; null when none.
    CPiece* GetPiece() const;

private:
    wxString m_pieceName;
};

#pragma once

#include "design/tools/ToolPressBase.h"

class CPiece;

// A tool of the piece group that first picks a piece with a click and then
// works on it with clicks and rubber bands (drawn only while a piece is
// picked); the right button resets. The piece is kept by name and looked
// up again whenever the tool acts, so a piece that an undo or a change of
// size replaced is never touched, and one that is gone is simply missed.
class CToolPickedPieceBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolPickedPieceBase);

public:
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // The picked piece as the shown size has it now; null when none.
    CPiece* GetPiece() const;

protected:
    bool HasPickedPiece() const { return !m_pieceName.empty(); }
    // The piece at the window position becomes the picked one, highlighted,
    // and the tool busy; false, changing nothing, where there is none.
    bool PickPiece(int x, int y);
    // The picked piece, if still there, unhighlighted; the name forgotten.
    // Whether a piece was unhighlighted.
    bool DropPiece();

private:
    wxString m_pieceName;
};

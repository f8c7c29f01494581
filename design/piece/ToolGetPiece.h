#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolGetPieceBase.h"

// Get piece (50000): rubber bands pick drawing objects (a second band over
// an object drops it again); the right button finds the closed outline of
// largest area among the picks and, once the piece information dialog
// confirms it, makes the piece, every other pick becoming an inner line.
// With nothing picked the right button opens the properties of the piece
// under the pointer.
class CToolGetPiece : public CToolGetPieceBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolGetPiece);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const wxArrayInt& GetPicks() const { return m_picks; }

private:
    wxArrayInt m_picks;
};

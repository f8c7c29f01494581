#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolGetPieceBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

// Get piece method-2 (50009): the outline objects are picked one by one
// (stage 0), a right click moves on to the inner lines (stage 1), and a
// second right click makes the piece once the outline closes and the piece
// information dialog confirms it. With nothing picked the right button
// opens the properties of the piece under the pointer.
class CToolGetPiece2 : public CToolGetPieceBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolGetPiece2);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    int GetStage() const { return m_stage; }
    const CSelObjInfoArray& GetOutline() const { return m_outline; }
    const wxArrayInt& GetInnerLines() const { return m_inner; }

private:
    // Whether the outline picks close end to end.
    bool OutlineCloses() const;

    wxArrayInt m_inner;
    CSelObjInfoArray m_outline;
    int m_stage = 0;
};

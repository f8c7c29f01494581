#pragma once

#include "design/tools/ToolPressBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CDataObj;
class CPiece;

// Join piece (50006): an outline edge of one piece, then an outline edge of
// another (each a click or a rubber band) join the second piece to the first
// at those edges: step 26 records both pieces' names, the edges' ids and
// whether each was picked nearer its start. The step does the join and
// removes the second piece. Edges are kept by id and looked up again.
class CToolCombinePiece : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCombinePiece);

public:
    static constexpr int ToolId = 50006;
    static constexpr int CombineStep = 26;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The first pick; empty before it.
    const CSelObjInfoArray& GetFirstPick() const { return m_first; }

private:
    // The line or spline the release at window (x, y) picks, with its
    // near-start flag; false when there is none.
    bool Pick(int x, int y, stSELOBJINFO& pick) const;
    // The piece whose outline the object is part of; null for any other.
    CPiece* OutlinePiece(int id) const;

    CSelObjInfoArray m_first;
};

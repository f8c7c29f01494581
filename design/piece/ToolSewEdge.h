#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolSewPickBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

// Seam allowance (50001, "Deal with edge"): frame edges picked by clicks
// and rectangles, then the right button asks their widths and records
// step 17 (one width for whole edges: a first rectangle that holds whole
// edges) or step 18 (a width at the picked end and one at the other: a
// first click, or a first rectangle that only crosses edges). Picking an
// edge again drops it; Esc drops everything.
class CToolSewEdge : public CToolSewPickBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSewEdge);

public:
    static constexpr int WholeEdgeStep = 17;
    static constexpr int DirectedEdgeStep = 18;

    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const wxArrayInt& GetWholeEdges() const { return m_whole; }
    const CSelObjInfoArray& GetDirectedEdges() const { return m_directed; }

private:
    void PickByBox(float x1, float y1, float x2, float y2);
    void PickByClick(float x, float y);
    // Toggles the edge in one list; false when it was dropped from it.
    bool ToggleWhole(int id);
    bool ToggleDirected(int id, bool nearStart);

    wxArrayInt m_whole;
    CSelObjInfoArray m_directed;
};

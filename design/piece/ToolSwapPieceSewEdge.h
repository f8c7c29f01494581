#pragma once

#include "design/canvas/ToolBase.h"

// Swap piece edge (50010): a click in a piece that has seam data asks
// whether to swap its outline and seam line and on Yes records step 73
// for it; a piece without seam data is reported.
class CToolSwapPieceSewEdge : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSwapPieceSewEdge);

public:
    static constexpr int SwapEdgeStep = 73;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
};

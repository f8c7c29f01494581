#pragma once

#include "design/piece/ToolSewPickBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

// Seam corners (50002, "Deal with edge corner"): clicks and rectangles
// pick corners, each a frame edge and the end of it nearer the pick (an
// edge may be listed once for each end; picking a listed corner again
// drops it). The right button shows the corner dialog for the first
// corner and on OK records step 19 with the type and length for all of
// them. Esc drops everything.
class CToolSewCorner : public CToolSewPickBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSewCorner);

public:
    static constexpr int CornerStep = 19;

    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const CSelObjInfoArray& GetCorners() const { return m_corners; }

private:
    // Drops the corner when listed with that end, else lists it.
    void Toggle(int id, bool nearStart);

    CSelObjInfoArray m_corners;
};

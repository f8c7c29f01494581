#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

// Special cut (10508, "&Special Cut"): clicks and rectangles list inner
// lines of pieces (and lines a piece flags as its own but no piece holds);
// picking a listed line again drops it. The right button records step 78,
// which switches the cut flag of every listed line. Esc drops the list.
class CToolCutToggle : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCutToggle);

public:
    static constexpr int CutToggleStep = 78;

    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const wxArrayInt& GetCutList() const { return m_cuts; }

private:
    wxArrayInt m_cuts;
};

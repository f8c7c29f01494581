#pragma once

#include <wx/dynarray.h>

#include "design/canvas/ToolBase.h"

class CDataManage;

// Copy of drawing objects to the clipboard: clicks and boxes toggle objects
// in the selection (an object of a piece brings the whole piece: outline,
// holes and inner lines), a right press puts the selection on the clipboard
// and clears it, Esc clears it. Busy while something is selected.
class CToolCopy : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCopy);

public:
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    // Object ids of the current size, in the order they were selected.
    const wxArrayInt& GetSelection() const { return m_selection; }

private:
    // The ids a release picks: the objects of the box, or the one clicked,
    // each piece whole.
    wxArrayInt Picked(CDataManage* data, int x, int y);

    int m_pressX = 0;
    int m_pressY = 0;
    wxArrayInt m_selection;
};

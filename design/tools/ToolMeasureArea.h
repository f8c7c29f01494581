#pragma once

#include <wx/arrstr.h>

#include "design/tools/ToolMeasureBase.h"

// Measure the object area and perimeter (command 50054): pieces are picked
// and dropped again by a press inside their outline; a right press opens
// the area dialog on them. The pieces are kept by name and looked up when
// the dialog opens, so that one removed meanwhile is left out.
class CToolMeasureArea : public CToolMeasureBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMeasureArea);

public:
    static constexpr int ToolId = 50054;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;

    const wxArrayString& GetPieces() const { return m_pieces; }

private:
    wxArrayString m_pieces;
};

#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolMeasureBase.h"

// Measure length (command 50050): objects picked with clicks and boxes are
// listed with the sign markers '+' (-10) and '-' (-20), typed on the main
// keys or the keypad, in between; a marker applies to the objects after it
// and the list starts adding. A right press opens the length dialog on the
// list when it names an object. Subtracted objects show with their second
// selection flag off.
class CToolMeasureLength : public CToolMeasureBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolMeasureLength);

public:
    static constexpr int ToolId = 50050;
    static constexpr int Plus = -10;
    static constexpr int Minus = -20;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    const wxArrayInt& GetList() const { return m_list; }
    bool IsAdding() const { return m_add; }

private:
    // The marker ends the list: a marker at its end is replaced.
    void SetSign(bool add);

    bool m_add = true;
    wxArrayInt m_list;
};

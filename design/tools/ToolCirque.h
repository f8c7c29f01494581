#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CStepPayload;

// The cirque (command 50028, "Other" group): a smooth curve between two
// lines or splines, from a cut point on each, measured from their nearest
// ends by the option bar's two lengths or taken from the pointer. A click
// or a rubber band picks A, then B (A again unpicks it); with both picked
// the pointer moves the preview and the next release records step 42.
// Objects of one piece pair only when they have the same role in it.
class CToolCirque : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCirque);

public:
    static constexpr int ToolId = 50028;
    static constexpr int StepCirque = 42;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Reset() override;

    const wxArrayInt& GetPicked() const { return m_picked; }

    // Draws the cirque between objects a and b with the pointer at the
    // model point (x, y), and writes the step's fields into payload when
    // there is one. False, drawing nothing, when either object is gone or
    // no line or spline, a typed length is not above 0 and below the
    // object's length, a cut point falls on an end, or no curve joins the
    // cut points.
    bool MakeCirque(int a, int b, float x, float y, CStepPayload* payload);

private:
    // Whether b may be paired with the picked A.
    bool CanPair(int a, int b) const;

    wxArrayInt m_picked;
};

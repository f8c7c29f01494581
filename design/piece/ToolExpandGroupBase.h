#pragma once

#include "design/tools/ToolPressBase.h"

// The tools of the expand group (pleat, average expand, extend expand):
// the group's option bar and button, picking by click or rubber band from
// the press point, Esc letting go of everything, and no overlay of their
// own.
class CToolExpandGroupBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolExpandGroupBase);

public:
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;

protected:
    // Takes the highlight off the object id of the size shown; whether
    // there was such an object.
    bool Release(int id);
    // After a reset that let go of objects (changed) or with the canvas
    // shown, the canvas is rendered again (rebuilt when changed).
    void RenderAfterReset(bool changed);
};

#pragma once

#include <functional>

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CDataObj;

// What the five dart tools share: the dart bar and its group button (10154)
// held pressed, the press point and rubber band, Esc and the right button
// letting go, the "Select.cur" cursor and the tool tip, and the two ways of
// letting go of picks: two ids (frame dart, inner dart, dart hill) or a
// list of ids (the two translate-dart tools).
class CToolDartBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolDartBase);

public:
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

protected:
    // CToolBase::Setup, then with a canvas the cursor and the tool tip.
    void SetupDart(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip);
    // The line or spline the left release picks that qualifies (-1 none).
    int PickAt(const wxMouseEvent& release, const std::function<bool(CDataObj*)>& qualifies) const;
    // Lets go of two picks: each deselected while it exists, both -1, not
    // busy, the canvas rendered (rebuilt when anything was deselected).
    void ResetDartPicks(int& first, int& second);
    // The same for a list of picks, which is emptied.
    void ResetPickList(wxArrayInt& picks);
};

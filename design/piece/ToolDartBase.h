#pragma once

#include <functional>

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CDataObj;
class CMemFile;
class wxDialog;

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
    // Lets go of a list of picks: each deselected while it exists, the list
    // emptied, not busy, the canvas rendered (rebuilt when anything was
    // deselected).
    void ResetPickList(wxArrayInt& picks);
    // Lets go of one pick as ResetPickList does; whether it still existed.
    bool Deselect(int id) const;
    // A right click that ends a selection the tool cannot use: the tool is
    // reset and the message (a message id) says what it needs.
    void ResetAndTell(const char* message);
    // Shows the dialog modally; its preview is taken off the canvas. After
    // OK the payload is written, the tool reset and the step recorded;
    // otherwise the tool is only reset. The canvas is rendered, rebuilt
    // after OK. Whether it was OK. When lacks is given and names a message
    // after OK (what the dialog left would fail the step, and what the
    // tool needs), nothing is recorded and the tool lets go as
    // ResetAndTell(message) does.
    bool RunAndRecord(wxDialog& dialog, int step, const std::function<void(CMemFile&)>& write,
                      const std::function<const char*()>& lacks = nullptr);
};

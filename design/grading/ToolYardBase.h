#pragma once

#include <cstdint>

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CActionList;
class CPiece;
class CPointF;

// What the grading tools share: the open garment's history, the colour of
// the rule markers, the base size shown with every size drawn over it, and
// the picking of grading targets (a gradable point under the pointer, the
// points, notches and cut flags in a box). The point and copy grading
// tools pick their targets this way and show the point-grading group bar.
class CToolYardBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolYardBase);

public:
    // The point-grading group bar.
    void ShowOptionBar() override;
    // The point-grading group button shows checked.
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // The gradable point at the window position in the shown size (or one
    // that already has a rule); null for none. piece, when given, gets the
    // piece last tried.
    CPointF* HitYardPoint(int px, int py, CPiece** piece = nullptr);
    // The targets in the box between the window positions: the gradable
    // points of every piece's objects, then the notches and cut flags as
    // keys below 0; their number.
    int SelectYardTargets(int x1, int y1, int x2, int y2, wxArrayInt& out);

protected:
    // The history of the open garment; null without one.
    static CActionList* History();
    // The colour rule markers are drawn in (the template slot colour).
    static uint32_t SlotColour();

    // The base size shown, every size drawn over it.
    void ShowBaseView();
    // The hover mark of a mouse move: the point, when there is one, as a
    // dot in the shown size's colour over a fresh frame.
    void DrawHoverPoint(const CPointF* point);
};

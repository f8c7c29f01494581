#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolDartBase.h"

// Translate dart (50074): the two legs of a piece's dart and the line the
// dart moves to, all of one piece; the outline objects that turn are found
// (FindTransferObjects) and the translate-dart dialog, whose OK records
// step 32, opens at the third pick. A right click before it lets go of the
// picks with a message saying what the tool needs; so does the third pick
// when no objects to turn are found, or none of them shares an end point
// with a leg (CActionList::TransferMovingLeg), each with its own message
// (one of its own, too, when an edge of the outline runs across the dart's
// mouth), and OK when the set the dialog left is such.
class CToolTransDart2 : public CToolDartBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolTransDart2);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const wxArrayInt& GetPicks() const { return m_picks; }

private:
    void RunDialog();

    wxArrayInt m_picks;
    wxArrayInt m_set;
};

// The outline objects of the legs' piece that turn when the dart moves to
// the transfer line, in outline order: from the object after the second leg
// (or after the object that joins the legs' far ends, for legs inside the
// piece) round the outline up to and including the first one the transfer
// line crosses, or to the end when it crosses none. False, with the set
// empty, when the legs do not meet or belong to no piece, when they are not
// both frame objects nor an inner pair joined at their far ends, when the
// outline does not make one chain, or when the transfer line is gone.
bool FindTransferObjects(int leg1, int leg2, int transferLine, wxArrayInt& set, CDesignWnd* canvas);

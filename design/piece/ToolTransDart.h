#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolDartBase.h"

// Translate dart and cut (50073): the two legs of a dart of free lines, the
// line the dart moves to and the objects that turn with it; the right
// button opens the translate-dart-and-cut dialog, whose OK records step 31,
// or lets go of picks it cannot use with a message saying what it needs
// (legs that do not meet, nothing to turn, or turning objects that touch no
// leg: CActionList::TransferMovingLeg).
class CToolTransDart : public CToolDartBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolTransDart);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    const wxArrayInt& GetPicks() const { return m_picks; }

private:
    wxArrayInt m_picks;
};

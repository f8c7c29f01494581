#pragma once

#include "design/piece/ToolDartPair.h"

// Dart hill (50072): the two legs of a dart, the second of the first's
// piece when the first belongs to one; step 29 is recorded at the release
// of the second, without a dialog, when the legs' open ends are end points
// of the outline (CActionList::DartHillMeetsOutline). Otherwise the tool
// lets go of the legs with a message saying what it needs.
class CToolDartHill : public CToolDartPair
{
    wxDECLARE_DYNAMIC_CLASS(CToolDartHill);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
};

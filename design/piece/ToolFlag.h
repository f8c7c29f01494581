#pragma once

#include "design/tools/ToolPressBase.h"

class CFlag;
class CGrid;

// Places notches on lines and curves and edits notches already placed. A
// click (or a rubber band) on a line or curve puts a notch there, at the
// distance from the nearer end, and opens the notch dialog; OK records the
// add-notch step. A press on a notch opens the dialog for it; OK with a
// change records the modify-notch step. Either way the notch of the shown
// size is changed only by the step.
//
// Made for the command id 50036 ("Draw flag" of the label group).
class CToolFlag : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolFlag);

public:
    static constexpr int ToolId = 50036;
    static constexpr int AddNotchStep = 85;
    static constexpr int ModifyNotchStep = 86;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // A fresh per-size table of the open garment: one empty cell a size.
    static void MakeTable(CGrid& table);

private:
    // The notch dialog on the notch and its tables; whether it ended with
    // OK and, in modified, whether anything changed.
    bool ShowDialog(CFlag* notch, CGrid& start, CGrid& end, bool& modified);
};

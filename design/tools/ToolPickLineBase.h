#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

class CDataManage;

// The body the line colour, line type and template generate tools share:
// clicks and boxes toggle drawing objects of the shown size in the
// selection (objects of a piece one by one), Esc lets them go, and the tool
// is busy while anything is selected. The tool's right press records its
// step from the selection and resets. No option bar, no overlay.
class CToolPickLineBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolPickLineBase);

public:
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;

    // Object ids, in the order they were selected.
    const wxArrayInt& GetSelection() const { return m_selection; }

protected:
    // Every found object the selection holds let go, every other taken in
    // at the end, in the order found.
    void ToggleSelection(CDataManage& data, const wxArrayInt& found);
    // The selection as a step's tail: int32 n, then n int32 ids.
    void WriteSelection(class CStepPayload& payload) const;

    wxArrayInt m_selection;
};

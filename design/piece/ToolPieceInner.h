#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolPickedPieceBase.h"

class CPiece;

// Add/Remove inner lines (50008): a click picks a piece; clicks and rubber
// bands then pick objects (picking one again drops it; the piece's own
// outline and holes are never picked). '+' adds the picked objects that no
// piece uses yet as inner lines (step 38), '-' takes out the picked ones
// that are inner lines of the piece (step 39); both then start again.
// A piece gone meanwhile ends the gesture.
class CToolPieceInner : public CToolPickedPieceBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPieceInner);

public:
    static constexpr int ToolId = 50008;
    static constexpr int AddStep = 38;
    static constexpr int RemoveStep = 39;

    void OnLButtonUp(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The picked objects' ids in the order picked.
    const wxArrayInt& GetPicks() const { return m_picks; }

private:
    // Picks or drops the object unless it is the outline or a hole of the
    // piece; whether it did either.
    bool Toggle(const CPiece& piece, int id);
    // Records the step with the picks that pass the test, when there are
    // any; the tool is reset before the step and after it.
    template <class Test> void RecordPicks(int type, Test keep);

    wxArrayInt m_picks;
};

#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolConnectBase.h"

class CDataObj;

// Copy connect (command 60120): lines and splines of one point count are
// chosen with clicks and boxes, the first chosen being the master; a right
// press starts editing, in which dragging a point of the master moves the
// point at the same index of every other chosen object by the same offset,
// live in the model. The next right press records step 67 from the
// master's moved points (int32 n, n object ids master first; int32 k,
// k x {int32 point id, float32 dx, float32 dy}) after putting the objects
// back as they were, so that the step alone changes the model. Esc, a
// reset or a save in between puts the objects back without recording.
class CToolCopyConnect : public CToolConnectBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolCopyConnect);

public:
    static constexpr int ToolId = 60120;
    static constexpr int StepCopyConnect = 67;
    enum
    {
        Choosing = -1,
        Editing = 0
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void Reset() override;

    int GetState() const { return m_state; }
    const wxArrayInt& GetChosen() const { return m_chosen; }

private:
    CDataObj* Master() const;
    void Choose(int id);
    // Step 67 from the master's points that differ from the snapshot;
    // false when none moved.
    bool RecordMoves();

    int m_state = Choosing;
    wxArrayInt m_chosen;
};

#pragma once

#include <vector>

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"
#include "garvel/foundation/MemFile.h"

class CDataManage;
class CDataObj;
class CPointF;
class CStepPayload;

// What the copy connect and mirror connect tools share: the connect
// group's bar and button, Esc resetting, the snapshot of the objects taken
// before their points are dragged live, the moves read off against it, and
// the snapshot put back (on a reset, or before a save, since the dragged
// objects must not be saved where a drag left them).
class CToolConnectBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolConnectBase);

public:
    struct Move
    {
        int pointId;
        float dx;
        float dy;
    };

    void ShowOptionBar() override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    // While the snapshot is held the objects may stand where a drag left
    // them.
    bool HoldsPreviewObjects() const override;

protected:
    // Cursor and tip with a canvas, after CToolBase's own set-up.
    void SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip);
    CDataManage* Data() const;
    CDataObj* Object(int id) const;
    // The line or spline a release picks (PickObject); null when that is
    // none or no line or spline.
    CDataObj* PickAt(int releaseX, int releaseY) const;
    // The point of the shown size under the window position, other than
    // excluded.
    CPointF* PointAt(int px, int py, const CPointF* excluded = nullptr) const;
    // "The selected two objects has not same points!", after a redraw.
    void RefuseOtherPointCount() const;

    // The objects with their points into the snapshot; the cursor that
    // tells that points can now be dragged.
    void TakeSnapshot(const wxArrayInt& ids);
    // The object's points, in point order, that stand 0.00001 or more away
    // from the same object's points in the snapshot (read into a scratch
    // store of the object's garment).
    std::vector<Move> Compare(CDataObj* object);
    // The snapshot loaded back into the shown size and emptied; nothing for
    // an empty one.
    void PutBack();
    // The moves as the steps carry them: the count, then the triples.
    static void WriteMoves(CStepPayload& payload, const std::vector<Move>& moves);
    // The objects drawn stippled over a fresh redraw, as a drag shows them.
    void DrawDragged(const wxArrayInt& ids) const;
    // The point marked over a fresh redraw (nothing but the redraw for
    // null).
    void DrawPointUnder(const CPointF* point) const;

    // Reset's shared part: the snapshot put back, the objects that exist
    // deselected, no dragged point, not busy; true when one was deselected.
    bool PutBackAndDeselect(const wxArrayInt& ids);
    // Reset's end: the tool's cursor again, and a render, rebuilt when
    // something was deselected.
    void EndReset(bool deselected);

    CMemFile m_snapshot;
    CPointF* m_dragged = nullptr;
};

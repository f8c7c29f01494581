#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CDataManage;
class CDataObj;
class CPiece;

// What the seam tools (edge widths, corners, mul edges) share: the piece
// group's bar and button, the press point with its rubber band, and picks
// that count only frame edges of pieces of the shown size.
class CToolSewPickBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolSewPickBase);

public:
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // The piece whose frame holds the object; null for no object or one
    // that is no frame edge.
    static CPiece* FramePiece(CDataManage* data, CDataObj* object);

protected:
    // CToolBase's set-up, then with a canvas the cursor and the tip.
    void SetupSewTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor, const wxString& tip);
    CDataManage* Data() const;
    // The press point and the release in model coordinates; false without
    // a canvas, a size or a view.
    bool ReleaseInModel(const wxMouseEvent& event, float& x1, float& y1, float& x2, float& y2) const;
    // The frame edges a rectangle touches, in the selection's order, each
    // with the end the selection gives; how many objects it touched at
    // all goes to touched.
    CSelObjInfoArray FrameEdgesTouched(float x1, float y1, float x2, float y2, unsigned* touched = nullptr) const;
    // The object under the model point within the catch distance.
    CDataObj* HitAt(float x, float y) const;
    // Whether a pick at the model point meant the object's start (the
    // nearest point at half the object or before).
    static bool PickedNearStart(CDataObj* object, float x, float y);
    // Deselects the objects of the ids that still exist; true when one was.
    bool Deselect(const wxArrayInt& ids) const;
    bool Deselect(const CSelObjInfoArray& entries) const;
    // Renders (a rebuilt list when changed) unless the canvas is going.
    void Redraw(bool changed);
};

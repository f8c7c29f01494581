#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"
#include "garvel/piece/PolylineF.h"

class CDataManage;
class CDataObj;
class CPtGenMethod;
class CStepPayload;

// What the tools of the select group (move, mirror, rotate, stretch and
// make horizontal or vertical) share: a selection of objects of the shown
// size gathered with boxes, in which a box touching any object of a piece
// takes or drops the whole piece, and the group's button checked while one
// of them is current.
//
// The tools that record their selection for every size write it as its
// free objects and its pieces (WriteSplit): the ids of the objects outside
// pieces, then the names of the pieces, each piece once in the order its
// first object was selected.
class CToolSelectBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolSelectBase);

public:
    // The group's button on the tool-group bar.
    static constexpr int GroupId = 10018;

    const wxArrayInt& GetSelection() const { return m_selection; }
    int GetState() const { return m_state; }

    // The group's button checked; the tool's own command as CToolBase has it.
    void OnUpdateUI(wxUpdateUIEvent& event) override;

    // The selection as free object ids (in selection order) and piece names.
    static void Split(CDataManage* data, const wxArrayInt& selection, wxArrayInt& freeIds, wxArrayString& pieces);
    // The objects the box found, with the objects of pieces replaced by
    // every frame, hole and inner-line object of their pieces.
    static void TakeWholePieces(CDataManage* data, wxArrayInt& found);

protected:
    // Cursor and tip with a canvas, after CToolBase's own set-up.
    void SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor, const wxString& tip);
    // The group's bar: the five buttons, with the move length or without.
    void ShowMoveBar();
    void ShowSelectBar();

    // A left release while selecting: a box (more than 3 pixels from the
    // press) toggles the objects it touches, whole pieces at a time, and
    // redraws. False, changing nothing, for a click or a box that found
    // nothing. The box's model corners go to corners (x1, y1, x2, y2).
    bool SelectByBox(const wxMouseEvent& event, float* corners = nullptr);
    // Drops the selection, deselecting the objects that still exist; true
    // when some object was deselected.
    bool DropSelection();
    // The free-object and piece split; the number of entries written (the
    // step is worth recording only when it is not 0). The count of piece
    // names goes to pieceCount.
    int WriteSplit(CStepPayload& payload, int* pieceCount = nullptr) const;
    // The whole selection as ids: the count, then the ids.
    void WriteIds(CStepPayload& payload) const;
    // Refreshes the panel's piece list after a step that named pieces.
    void UpdatePieceList(int pieceCount) const;

    // The object under the window position within the catch distance.
    CDataObj* ObjectAt(int px, int py) const;
    // The object under the pointer drawn once with its selected look
    // inverted.
    void DrawHover(const wxMouseEvent& event) const;
    // The point under the pointer caught into method and marked; false
    // when nothing was caught.
    bool CatchMarker(const wxMouseEvent& event, CPtGenMethod& method, const wxString& cursor) const;
    // A point caught at the window position; false when nothing was caught.
    bool CatchAt(int px, int py, CPtGenMethod& method, const wxString& cursor) const;
    // The method's point as one dot in the shown size's colour, when it
    // evaluates.
    void DrawPointMark(const CPtGenMethod& method) const;
    // The model point of a method; false when it does not evaluate.
    bool Evaluate(const CPtGenMethod& method, float& x, float& y) const;

    // The paths of the selected objects, taken once when the gesture starts
    // so that the pointer's moves only draw them.
    void SampleOutlines();
    std::vector<CPolylineF> m_outlines;

    wxArrayInt m_selection;
    int m_state = 0;
};

// Whether Shift or Ctrl is held now.
bool IsShiftHeld();
bool IsCtrlHeld();

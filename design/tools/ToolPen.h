#pragma once

#include <wx/dynarray.h>

#include "design/canvas/PtGenMethodArray.h"
#include "design/tools/ToolPressBase.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/piece/PtGenMethod.h"

class CDataObj;
class CDesignWnd;
class CGrid;
class CPointF;

// The pen (command 10054), the main drawing tool. Each left click takes a
// point (through the point capture) into the stroke; a right click ends
// it: two points record a segment (step 2), more a spline (step 3). A
// point whose rule fixes the segment (a direction and length, a parallel,
// a perpendicular, a rotation, or a length typed with the angle catch mode)
// records the segment at once. A drag with both values of the pen bar
// typed records a rectangle (step 1). With [Global] AutoNextLine drawing
// goes on from the end of what was recorded. Enter over an existing point
// opens the offset dialog; the next click takes the offset point.
//
// A drag without rectangle input picks objects (a band over a picked one
// lets it go); with objects picked, a click splits the picked object at
// the point or at its crossing with the other picked one, or takes the
// clicked object as a reference; the right press applies the command the
// picks and references make (ApplyPickCommand) and ends the pick. Delete
// records the deletion of what is picked or edited.
//
// A right press on an object, with nothing picked or drawn, edits it: its
// points are dragged (onto a caught point, or by the typed length), offset
// through the offset dialog (right press on a point), inserted and removed
// with Ctrl, and a spline's length and point count set. A right press away
// from it ends the editing.
class CToolPen : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPen);

public:
    static constexpr int ToolId = 10054;
    enum
    {
        StepRect = 1,
        StepSegment = 2,
        StepSpline = 3,
        StepDelete = 4,
        StepCutBetween = 5,
        StepConnect = 6,
        StepExtend = 7,
        StepAdjustLength = 8,
        StepOffsetPoint = 9,
        StepJoin = 10,
        StepRemovePoint = 11,
        StepInsertPoint = 12,
        StepDropAtLength = 13,
        StepSplitByObject = 14,
        StepSplitAtPoint = 15,
        StepPointCount = 44,
        StepSplineLength = 45,
        StepSetLength = 47,
        StepParallel = 48,
        StepEqualDivide = 76
    };

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    bool IsEditing() const { return m_editedObject >= 0; }
    bool IsIdle() const { return m_picked.GetCount() == 0 && !IsEditing(); }
    bool HasStroke() const { return m_stroke.GetCount() > 0; }
    // No stroke, idle, and both values of the option bar typed.
    bool IsRectInput() const;

    const CPtGenMethodArray& GetStroke() const { return m_stroke; }
    const CSelObjInfoArray& GetPicked() const { return m_picked; }
    const wxArrayInt& GetReferences() const { return m_references; }
    const CPtGenMethod& GetReuseMethod() const { return m_reuse; }
    int GetMarkedObject() const { return m_markedObject; }
    int GetEditedObject() const { return m_editedObject; }

    // Shows the object with its point moved by (dx, dy) and the length the
    // text (plus the shown size's value of the grid) gives; the object is
    // as it was afterwards. False when the text is empty or the point is
    // not one the object's length can be set from.
    bool DragToLength(CDataObj* object, CPointF* point, float dx, float dy, const wxString& text,
                      const CGrid* grid);

    // The count parallels of the line or spline towards the pointer at
    // (px, py) (the option bar's distance, else the pointer's), drawn over
    // the canvas; nothing for another object.
    void DrawParallelPreview(CDataObj* object, int px, int py, int count);
    // Draws the stroke with the moving point: a line for two points, a
    // curve for more, with the length label and guides.
    void DrawStroke();
    // The rectangle from the start corner (the captured press point) with
    // the typed width and height, towards the pointer at (px, py).
    void DrawRectPreview(const CPtGenMethod& corner, int px, int py);

private:
    // The pen's cursor, and the cursors of its pick and edit modes.
    static const wxString PenCursor;
    static const wxString ModifyCursor;
    static const wxString ModifyCatchCursor;

    // Records the step the picked and reference objects make with the
    // option bar's values; false when they make none.
    bool ApplyPickCommand();
    // A rubber band from the press point to the release: objects toggle in
    // the pick.
    void PickBox(wxMouseEvent& event);
    // A click while objects are picked: a split, or a reference toggled.
    void ClickPicked(wxMouseEvent& event);
    bool SplitAtPoint(CDataObj* object, wxMouseEvent& event);
    bool SplitByCrossing(CDataObj* object);
    // The picked, reference and edited objects shown unselected.
    void DeselectPicks();
    // Every picked and reference object let go, the lists emptied, the pen
    // bar back.
    void EndPick();
    // The pen bar in place of the tool's other bars, not busy.
    void BackToPenBar();
    // Delete: records the deletion of the picked, reference and edited
    // objects that may go.
    void DeleteObjects();
    // Shift with one object picked: the parallel bar in place of the
    // adjust bar.
    void ShowParallelBar();
    // A release with the parallel bar: step 48, then Reset.
    void RecordParallel(wxMouseEvent& event);
    // Enter with objects picked: the equal divide dialog, step 76.
    void EqualDivide();
    // The parallel bar's count, at least 1.
    int ParallelCount() const;
    // The right press that makes the object under the pointer the edited
    // one.
    void EnterEditing(wxMouseEvent& event);
    void LeaveEditing();
    void EditPress(wxMouseEvent& event);
    void EditRelease(wxMouseEvent& event);
    void EditRightPress(wxMouseEvent& event);
    // The dragged point shown at the pointer with the objects it moves; the
    // model as it was afterwards.
    void DrawDragPreview(int px, int py);
    // The object's length at its middle.
    void DrawLengthLabel(int id);
    // One picked line or spline: the catch marker where a click would
    // split it.
    void DrawSplitPreview(int px, int py);
    // Enter while editing a spline: its point count.
    void EditPointCount();
    // Step 12 or 11 for a Ctrl press at (x, y) on the edited object.
    void InsertOrRemovePoint(CDataObj* object, CPointF* hit, float x, float y);
    // A click that adds a point to the stroke.
    void StrokePoint(wxMouseEvent& event);
    void RecordRect(wxMouseEvent& event);
    // The stroke begun anew at the history's last point.
    void ContinueFromLastPoint();
    void UnmarkObject();
    // The offset dialog for the point under the pointer.
    void InputOffset();
    // The move handler called at the pointer's position.
    void MoveAtPointer();
    // The window position of the pointer.
    wxPoint PointerPosition() const;
    void SendF5();
    // Whether the option bar has a second value input.
    bool HasSecondInput() const;
    bool Capture(int px, int py, CPtGenMethod& out, const wxString& cursor = wxS("pen.cur"));
    void DrawGuides(uint32_t colour);

    CPtGenMethod m_reuse;
    CPtGenMethodArray m_stroke;
    CSelObjInfoArray m_picked;
    wxArrayInt m_references;
    int m_markedObject = -1;
    int m_editedObject = -1;
    CPointF* m_draggedPoint = nullptr;
};

// A caught-point method (kind 2) at the history's last point, offsets 0;
// empty (kind 0) when the history has none.
CPtGenMethod GetLastPointMethod(CDesignWnd* canvas);
// Records the stroke as a spline (step 3): the point count, then for each
// point its position in the shown size and its method (kinds 2 to 6 and 12
// as they are, every other kind as an empty method). False, recording
// nothing, for fewer than 3 points.
bool RecordDrawSpline(const CPtGenMethodArray& stroke, CDesignWnd* canvas);

// The pen's edit mode: the object under a right press edited in place, its
// points dragged (onto a caught point or by a typed length), offset,
// inserted and removed, a spline's length and point count set, and the
// preview of a drag.
#include "design/tools/ToolPen.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/InputOffsetDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PointF.h"
#include "shell/AppDialog.h"

namespace {
// The index a length step names a point of the object by: a line's first
// point 0, its second 1, a circle's 0, a spline's its place; -1 for any
// other object.
int LengthPointIndex(CDataObj* object, const CPointF* point)
{
    // Any line point other than the first counts as index 1.
    if (object->IsLine())
        return object->Point(0) == point ? 0 : 1;
    if (object->IsCircle())
        return 0;
    if (object->IsSpline())
        return static_cast<CSpline*>(object)->GetPointIndex(point);
    return -1;
}

// Loads back what was saved into the file when it goes out of scope,
// whatever happened meanwhile: a preview never leaves the model changed.
template <class Load> class RestoreOnExit
{
public:
    // Only a reference to the file is held, so the file must outlive the guard. Both uses declare
    // the file before the guard, so the guard is destroyed first.
    RestoreOnExit(CMemFile& saved, Load load) : m_saved(saved), m_load(load) {}
    ~RestoreOnExit()
    {
        // Saving left the position at the end, so the file is rewound before loading.
        m_saved.SeekToBegin();
        m_load(&m_saved);
    }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    CMemFile& m_saved;
    Load m_load;
};
} // namespace

// m_reuse is cleared so no kept point is drawn while editing. A press over no object, within the
// catch distance, changes nothing.
void CToolPen::EnterEditing(wxMouseEvent& event)
{
    m_reuse.Free();
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    CDataObj* object = nullptr;
    if (data && m_canvas->ScreenToModel(x, y))
        object = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!object)
        return;
    // The adjust bar replaces the pen bar, and m_busy stays true until LeaveEditing.
    HideOptionBar();
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowPenAdjustBar(true);
    object->Select(true, false);
    m_editedObject = object->GetID();
    m_busy = true;
    m_canvas->Render(true);
    SetToolCursor(ModifyCursor);
}

void CToolPen::LeaveEditing()
{
    HideOptionBar();
    ShowOptionBar();
    if (CDataObj* object = m_canvas->GetDM() ? m_canvas->GetDM()->GetObject(m_editedObject) : nullptr)
        object->Select(false);
    m_editedObject = -1;
    // Clearing the dragged point keeps a release that follows from recording a move.
    m_draggedPoint = nullptr;
    m_canvas->Render(true);
    m_busy = false;
    SetToolCursor(PenCursor);
}

void CToolPen::EditPress(wxMouseEvent& event)
{
    // The dragged point is reset on each press, so a press that misses every point leaves nothing
    // for EditRelease.
    m_draggedPoint = nullptr;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data ? data->GetObject(m_editedObject) : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!object || !m_canvas->ScreenToModel(x, y))
        return;
    const float tolerance = CCatchPoint::GetCatchDist(m_canvas);
    CPointF* hit = object->HitPoint(x, y, tolerance);
    if (wxGetKeyState(WXK_CONTROL))
        InsertOrRemovePoint(object, hit, x, y);
    else
        m_draggedPoint = hit;
}

// Without a hit point, a point is inserted where the press meets the object's body: at index 1 for
// a line, at the spline's insert position otherwise. With a hit point, that point is removed, but
// only an inner spline point, so a spline keeps both its ends.
void CToolPen::InsertOrRemovePoint(CDataObj* object, CPointF* hit, float x, float y)
{
    if (!object->IsLine() && !object->IsSpline())
        return;
    CStepPayload payload;
    if (!hit)
    {
        float dist = 0;
        if (!object->HitTest(x, y, CCatchPoint::GetCatchDist(m_canvas), &dist))
            return;
        float nx = x, ny = y, t = 0;
        object->GetNearestPt(nx, ny, t);
        const int at = object->IsLine() ? 1 : static_cast<CSpline*>(object)->FindInsertPos(nx, ny);
        if (at == -1)
            return;
        // The payload order is object id, insert position, then the parameter of the nearest
        // point.
        payload.Int(int32_t(object->GetID())).Int(int32_t(at)).Float(t);
        payload.Record(m_canvas, StepInsertPoint);
    }
    else
    {
        if (!object->IsSpline() || hit == object->Point(0) || hit == object->Point(object->NumPoints() - 1))
            return;
        payload.Int(int32_t(object->GetID())).Int(int32_t(hit->GetID()));
        payload.Record(m_canvas, StepRemovePoint);
    }
    m_canvas->Render(true);
}

void CToolPen::EditRelease(wxMouseEvent& event)
{
    // The point is taken and cleared first, so each drag records at most once.
    CPointF* point = m_draggedPoint;
    m_draggedPoint = nullptr;
    CDataManage* data = m_canvas->GetDM();
    CDataObj* object = data ? data->GetObject(m_editedObject) : nullptr;
    if (!point || !object)
        return;
    const wxString text = m_canvas->GetInputText1();
    CStepPayload payload;
    if (text.empty())
    {
        CPtGenMethod method;
        Capture(event.GetX(), event.GetY(), method, ModifyCursor);
        float x = 0, y = 0;
        if (!CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke))
            return;
        const float dx = x - point->x(), dy = y - point->y();
        // A move below the tolerance is ignored unless the capture already names a point method,
        // which is recorded as it is.
        if (std::fabs(dx) < SamePointTolerance && std::fabs(dy) < SamePointTolerance &&
            method.GetKind() != pgmCapPt::Kind)
            return;
        // A method of kind 1 is turned into a point method on the dragged point itself, carrying
        // the move as its offset.
        if (method.GetKind() == 1)
        {
            pgmCapPt* itself = static_cast<pgmCapPt*>(method.SetKind(pgmCapPt::Kind));
            itself->ptId = point->GetID();
            itself->dx = dx;
            itself->dy = dy;
        }
        const bool shift = wxGetKeyState(WXK_SHIFT);
        // The first value is the edited object while Shift is held, else -1. This matches the
        // preview, which with Shift redraws only the edited object.
        payload.Int(int32_t(shift ? m_editedObject : -1)).Int(int32_t(point->GetID())).Method(method);
        payload.Record(m_canvas, StepOffsetPoint);
    }
    else
    {
        // With a typed length, the raw pointer position gives the direction, without catching. A
        // zero move or a point with no length index records nothing.
        float x = float(event.GetX()), y = float(event.GetY());
        if (!m_canvas->ScreenToModel(x, y))
            return;
        const float dx = x - point->x(), dy = y - point->y();
        const int index = LengthPointIndex(object, point);
        if ((std::fabs(dx) < SamePointTolerance && std::fabs(dy) < SamePointTolerance) || index < 0)
            return;
        payload.Int(int32_t(m_editedObject)).Int(int32_t(index)).Float(dx).Float(dy);
        payload.Text(text).Grid(m_canvas->GetInputGrid1());
        payload.Record(m_canvas, StepDropAtLength);
    }
    m_canvas->Render(true);
}

void CToolPen::EditRightPress(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    CDataObj* object = data ? data->GetObject(m_editedObject) : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!object || !m_canvas->ScreenToModel(x, y))
    {
        LeaveEditing();
        return;
    }
    const float tolerance = CCatchPoint::GetCatchDist(m_canvas);
    // m_reuse becomes a point method on the pressed point with zero offset, and the dialog edits
    // it. Only a confirmed offset of at least the tolerance on either axis is recorded.
    if (CPointF* point = object->HitPoint(x, y, tolerance))
    {
        const bool shift = wxGetKeyState(WXK_SHIFT);
        pgmCapPt* caught = static_cast<pgmCapPt*>(m_reuse.SetKind(pgmCapPt::Kind));
        caught->ptId = point->GetID();
        caught->dx = 0;
        caught->dy = 0;
        CInputOffsetDlg dialog(wxTheApp->GetTopWindow(), 10124, _("Input offset data"), wxDefaultPosition,
                               wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
        dialog.SetPointMethod(m_canvas, &m_reuse, true, shift, object);
        const pgmParam* offset = nullptr;
        if (dialog.ShowModal() == wxID_OK && (offset = m_reuse.GetParam()) &&
            (std::fabs(offset->dx) >= SamePointTolerance || std::fabs(offset->dy) >= SamePointTolerance))
        {
            CStepPayload payload;
            payload.Int(int32_t(shift ? m_editedObject : -1)).Int(int32_t(point->GetID())).Method(m_reuse);
            payload.Record(m_canvas, StepOffsetPoint);
        }
        // m_reuse is freed so DrawOverlay does not keep showing the offset point.
        m_reuse.Free();
        m_canvas->Render(true);
        return;
    }
    float dist = 0;
    const wxString text = m_canvas->GetInputText1();
    // A right press on a spline's body, with text typed, sets its length; any other press off a
    // point ends editing.
    if (object->IsSpline() && !text.empty() && object->HitTest(x, y, tolerance, &dist))
    {
        CStepPayload payload;
        payload.Int(int32_t(m_editedObject)).Text(text).Grid(m_canvas->GetInputGrid1());
        payload.Record(m_canvas, StepSplineLength);
        m_canvas->Render(true);
        return;
    }
    LeaveEditing();
}

void CToolPen::DrawDragPreview(int px, int py)
{
    CDataManage* data = m_canvas->GetDM();
    CDataObj* edited = data ? data->GetObject(m_editedObject) : nullptr;
    CPointF* point = m_draggedPoint;
    float x = float(px), y = float(py);
    if (!edited || !m_canvas->ScreenToModel(x, y))
        return;
    float dx = x - point->x(), dy = y - point->y();
    if (std::fabs(dx) < SamePointTolerance && std::fabs(dy) < SamePointTolerance)
        return;
    const wxString text = m_canvas->GetInputText1();
    // A typed length previews through DragToLength and skips catching.
    if (!text.empty())
    {
        DragToLength(edited, point, dx, dy, text, m_canvas->GetInputGrid1());
        return;
    }
    CPtGenMethod method;
    Capture(px, py, method, ModifyCatchCursor);
    if (!CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke))
        return;
    dx = x - point->x();
    dy = y - point->y();
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    CCatchPoint::DrawCatchMarker(&method, false, m_canvas, &m_stroke);
    {
        CMemFile saved;
        // The point is saved before the offset, and the guard loads it back when the inner block
        // ends, before the dot is drawn, even if drawing throws.
        point->Save(&saved);
        RestoreOnExit restore(saved, [point](CMemFile* file) { point->Load(file); });
        point->Offset(dx, dy);
        CDesignApp* app = CDesignApp::Running();
        const bool lengths = app && app->ShowLength;
        const uint32_t slot = app ? uint32_t(app->ZidSlotColor) : 0;
        // The edited object is drawn with its second select flag true, then set back to how
        // EnterEditing left it.
        auto draw = [&](CDataObj* object) {
            const bool editedOne = object == edited;
            if (editedOne)
                object->Select(true, true);
            object->Draw(lengths, slot);
            if (editedOne)
                object->Select(true, false);
        };
        // With Shift, only the edited object is redrawn. Otherwise each visible object that uses
        // the point is redrawn with the point moved.
        if (wxGetKeyState(WXK_SHIFT))
            draw(edited);
        else
        {
            wxArrayInt users;
            data->GetObjsUsePt(point->GetID(), users);
            for (int id : users)
                if (CDataObj* user = data->GetObject(id))
                    if (data->IsObjVisible(m_canvas->IsShowBase(), user))
                        draw(user);
        }
    }
    SetGlColour(data->GetColor());
    glBegin(GL_POINTS);
    glVertex2f(x * 10, y * 10);
    glEnd();
    m_canvas->EndTempDraw();
}

void CToolPen::EditPointCount()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data ? data->GetObject(m_editedObject) : nullptr;
    if (!object || !object->IsSpline())
        return;
    const int now = static_cast<CSpline*>(object)->GetPointCount();
    // The count is asked for within 2 to 500. A cancel returns -1, and that, like an unchanged
    // count, records nothing.
    const long count =
        GetNumberFromUser(_("Input point count"), _("Number"), _("Modify point count"), now, 2, 500, m_canvas);
    if (count == -1 || count == now)
        return;
    CStepPayload payload;
    payload.Int(int32_t(m_editedObject)).Int(int32_t(count));
    payload.Record(m_canvas, StepPointCount);
    m_canvas->Render(true);
}

bool CToolPen::DragToLength(CDataObj* object, CPointF* point, float dx, float dy, const wxString& text,
                            const CGrid* grid)
{
    // The point must belong to the object and have a length index; otherwise nothing moves and
    // false is returned.
    if (!object || !point || text.empty() || !object->IsObjectPt(point->GetID()))
        return false;
    const int index = LengthPointIndex(object, point);
    if (index < 0)
        return false;
    // All of the object's points are saved, and LoadPts restores them on return, after the Render
    // call, so only the render sees the change.
    CMemFile saved;
    object->SavePts(&saved);
    RestoreOnExit restore(saved, [object](CMemFile* file) { object->LoadPts(file); });
    // The length is the typed size's magnitude plus the grid's value for empty text. For example,
    // "-12" with a grid value of 0.5 gives 12.5.
    const float length = std::fabs(SizeValue(m_canvas, text, nullptr)) + SizeValue(m_canvas, wxString(), grid);
    object->MovePoint(index, dx, dy, length);
    m_canvas->Render(true);
    return true;
}

// The pen tool: its setup, the stroke taken a click at a time (segments,
// splines and rectangles recorded), the mouse and key handlers that hand an
// event to the pick and edit modes, the offset dialog and Reset.
#include "design/tools/ToolPen.h"

#include <cmath>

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
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPen, CToolPressBase);

const wxString CToolPen::PenCursor = wxS("Pen.cur");
const wxString CToolPen::ModifyCursor = wxS("Modify.cur");
const wxString CToolPen::ModifyCatchCursor = wxS("modify.cur");

namespace {
// Kinds whose rule fixes the segment: the stroke ends with them at once.
bool EndsSegment(int kind)
{
    switch (kind)
    {
    case 7:
    case 8:
    case 9:
    case 11:
    case 14:
    case 15:
    case 16:
    case 18:
        return true;
    default:
        return false;
    }
}

// The kinds a spline step keeps with its points; the others replay from
// the stored position alone.
bool KeptInSpline(int kind)
{
    // For example kind 7 is stored as an empty method, leaving only its position.
    return (kind >= 2 && kind <= 6) || kind == 12;
}
} // namespace

CPtGenMethod GetLastPointMethod(CDesignWnd* canvas)
{
    CPtGenMethod method;
    // With no canvas, no history or no last point the method keeps kind 0, which callers test for.
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    const CPointF* last = history ? history->GetLastPoint() : nullptr;
    if (last)
    {
        // SetKind gives the parameter block of the new kind, cast here to the caught-point form to
        // store the point id.
        pgmCapPt* caught = static_cast<pgmCapPt*>(method.SetKind(pgmCapPt::Kind));
        caught->ptId = last->GetID();
    }
    return method;
}

bool RecordDrawSpline(const CPtGenMethodArray& stroke, CDesignWnd* canvas)
{
    // Fewer than three methods make no spline; the right press records a segment for two.
    if (stroke.GetCount() < 3)
        return false;
    CStepPayload payload;
    // The count comes first, then each point's position followed by its method or an empty one.
    payload.Int(int32_t(stroke.GetCount()));
    // CalcPoint takes the stroke as a non-const array, so constness is cast away for the call.
    CPtGenMethodArray& points = const_cast<CPtGenMethodArray&>(stroke);
    for (size_t i = 0; i < stroke.GetCount(); ++i)
    {
        const CPtGenMethod& method = stroke.Item(i);
        float x = 0, y = 0;
        CCatchPoint::CalcPoint(&method, &x, &y, canvas, &points);
        payload.Float(x).Float(y);
        payload.Method(KeptInSpline(method.GetKind()) ? method : CPtGenMethod());
    }
    payload.Record(canvas, CToolPen::StepSpline);
    return true;
}

void CToolPen::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(PenCursor);
        SetHelpText(wxTRANSLATE("Pen tool tip"));
    }
    // -1 means no edited or marked object.
    m_draggedPoint = nullptr;
    m_editedObject = -1;
    m_markedObject = -1;
}

void CToolPen::ShowOptionBar()
{
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowPenBar();
}

bool CToolPen::IsRectInput() const
{
    // A rectangle is typed only with no stroke, in the idle state, and with both inputs filled.
    return !HasStroke() && IsIdle() && m_canvas && !m_canvas->GetInputText1().empty() &&
           !m_canvas->GetInputText2().empty();
}

bool CToolPen::HasSecondInput() const
{
    CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr;
    return panel && panel->m_value2;
}

bool CToolPen::Capture(int px, int py, CPtGenMethod& out, const wxString& cursor)
{
    // A non-empty m_reuse is passed to the catch, otherwise null; the stroke, dragged point and
    // edited and marked objects are handed along as well.
    CCatchPoint::CatchAtPixel(px, py, &out, m_canvas, m_reuse.GetKind() ? &m_reuse : nullptr, &m_stroke,
                              m_draggedPoint, m_editedObject, m_markedObject, cursor);
    // A kind other than 0 means something was caught.
    return out.GetKind() != 0;
}

wxPoint CToolPen::PointerPosition() const
{
    // Without a canvas the position is (0,0).
    return m_canvas ? m_canvas->ScreenToClient(wxGetMousePosition()) : wxPoint();
}

// Replays a motion at the current pointer so the preview follows changes made by keys.
void CToolPen::MoveAtPointer()
{
    const wxPoint p = PointerPosition();
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = p.x;
    move.m_y = p.y;
    move.SetEventObject(m_canvas);
    OnMouseMove(move);
}

// F5 goes through OnKeyDown, which puts the focus on the first input.
void CToolPen::SendF5()
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(m_canvas);
    OnKeyDown(key);
}

void CToolPen::ContinueFromLastPoint()
{
    // The new stroke starts at the history's last point when there is one, and is empty otherwise.
    m_stroke.DoEmpty();
    const CPtGenMethod last = GetLastPointMethod(m_canvas);
    if (last.GetKind() != 0)
        m_stroke.Add(last);
}

void CToolPen::UnmarkObject()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // The marked object is deselected only if it still exists; the id is cleared either way.
    if (CDataObj* marked = data && m_markedObject >= 0 ? data->GetObject(m_markedObject) : nullptr)
        marked->Select(false);
    m_markedObject = -1;
}

void CToolPen::OnLButtonDown(wxMouseEvent& event)
{
    if (IsEditing())
    {
        EditPress(event);
        return;
    }
    RememberPressPoint(event);
}

void CToolPen::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (IsEditing())
    {
        EditRelease(event);
        return;
    }
    // The checks run in order: one picked object with no references and no second input records
    // the parallel before any box or stroke handling.
    if (m_picked.GetCount() == 1 && m_references.IsEmpty() && !HasSecondInput())
    {
        RecordParallel(event);
        return;
    }
    // A box drag with no stroke and a second input either records a typed rectangle or picks by
    // box.
    if (!HasStroke() && IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()) && HasSecondInput())
    {
        if (IsRectInput())
            RecordRect(event);
        else
            PickBox(event);
        return;
    }
    // When idle the release adds a stroke point; otherwise picks take the click, but only with no
    // stroke.
    if (IsIdle())
        StrokePoint(event);
    else if (m_picked.GetCount() > 0 && !HasStroke())
        ClickPicked(event);
}

void CToolPen::StrokePoint(wxMouseEvent& event)
{
    CPtGenMethod method;
    if (!Capture(event.GetX(), event.GetY(), method))
        return;
    m_stroke.Add(method);
    m_busy = true;
    // The reused method serves one point only.
    m_reuse.Free();

    const int kind = method.GetKind();
    bool ends = EndsSegment(kind);
    // Kinds 10 and 17 end the segment only with text in the first input; a kind not listed ends it
    // at the second point when the catch mode is 2 and catch text is typed.
    if (kind == 10 || kind == 17)
        ends = !m_canvas->GetInputText1().empty();
    else if (!ends)
        ends = m_stroke.GetCount() == 2 && m_canvas->GetCatchMode() == 2 && !m_canvas->GetCatchText().empty();
    // Ending needs two points, so an ending kind caught as the first point only starts the stroke.
    if (ends && m_stroke.GetCount() >= 2)
    {
        CStepPayload payload;
        payload.Method(m_stroke.Item(0)).Method(m_stroke.Item(1));
        payload.Record(m_canvas, StepSegment);
        UnmarkObject();
        m_canvas->Render(true);
        // After recording, the stroke restarts at the new last point and a motion is replayed to
        // redraw the rubber line before the inputs are cleared.
        ContinueFromLastPoint();
        event.SetEventType(wxEVT_MOTION);
        OnMouseMove(event);
        m_canvas->ClearInputs();
    }
    m_canvas->ClearCatchInput();
    // While fewer than two points are held, F5 puts focus on the first input for a typed value.
    if (m_stroke.GetCount() < 2)
        SendF5();
}

void CToolPen::RecordRect(wxMouseEvent& event)
{
    float x1 = float(m_pressX), y1 = float(m_pressY);
    float x2 = float(event.GetX()), y2 = float(event.GetY());
    if (!m_canvas->ScreenToModel(x1, y1) || !m_canvas->ScreenToModel(x2, y2))
        return;
    wxString width = m_canvas->GetInputText1();
    wxString height = m_canvas->GetInputText2();
    // A drag to smaller model x or y negates the typed size by wrapping it, so width "5" becomes
    // "-(5)" and stays an expression.
    if (x2 < x1)
        width = wxString::Format(wxS("-(%s)"), width);
    if (y2 < y1)
        height = wxString::Format(wxS("-(%s)"), height);
    CPtGenMethod corner;
    // The corner is caught at the press point, in pixels.
    if (!Capture(m_pressX, m_pressY, corner))
        return;
    CStepPayload payload;
    payload.Method(corner).Text(width).Text(height);
    payload.Grid(m_canvas->GetInputGrid1()).Grid(m_canvas->GetInputGrid2());
    payload.Record(m_canvas, StepRect);
    m_canvas->ClearInputs();
    m_canvas->Render(true);
}

void CToolPen::OnRButtonDown(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (IsEditing())
    {
        EditRightPress(event);
        return;
    }
    // With no stroke: with picks, a right press applies the pick command when there is a second
    // input and then ends picking; without picks it enters editing.
    if (!HasStroke())
    {
        if (m_picked.GetCount() > 0)
        {
            if (HasSecondInput())
                ApplyPickCommand();
            EndPick();
        }
        else
            EnterEditing(event);
        return;
    }
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    CDataObj* under = nullptr;
    // While drawing, a right press first toggles the mark: a marked object is unmarked, else an
    // object under the pointer is marked; only with neither does the stroke end.
    if (m_markedObject < 0 && data && m_canvas->ScreenToModel(x, y))
        under = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (m_markedObject >= 0)
    {
        UnmarkObject();
        m_canvas->Render(true);
    }
    else if (under)
    {
        under->Select(true, false);
        m_markedObject = under->GetID();
        m_canvas->Render(true);
    }
    else
    {
        m_reuse.Free();
        const size_t n = m_stroke.GetCount();
        bool recorded = false;
        // Two methods record a segment and three or more a spline; one records nothing and sends
        // no F5.
        if (n == 2)
        {
            CStepPayload payload;
            payload.Method(m_stroke.Item(0)).Method(m_stroke.Item(1));
            payload.Record(m_canvas, StepSegment);
            recorded = true;
        }
        else if (n >= 3)
            recorded = RecordDrawSpline(m_stroke, m_canvas);
        if (recorded)
            SendF5();
        CDesignApp* app = CDesignApp::Running();
        // With AutoNextLine on, a stroke of two or more methods continues from the last point and
        // the tool stays busy; otherwise the stroke is emptied and the tool is no longer busy.
        if (n >= 2 && app && app->AutoNextLine)
            ContinueFromLastPoint();
        else
        {
            m_stroke.DoEmpty();
            m_busy = false;
        }
        m_canvas->Render(true);
        m_canvas->ClearInputs();
        m_canvas->ClearCatchInput();
    }
    // The replayed motion redraws the preview for the new state.
    event.SetEventType(wxEVT_MOTION);
    OnMouseMove(event);
}

void CToolPen::OnMouseMove(wxMouseEvent& event)
{
    if (!m_canvas)
        return;
    if (IsEditing())
    {
        if (m_draggedPoint)
            DrawDragPreview(event.GetX(), event.GetY());
        return;
    }
    // The preview follows the same priorities as a release: parallel, box, split, then the stroke.
    if (m_picked.GetCount() > 0 && m_references.IsEmpty() && !HasSecondInput())
    {
        CDataManage* data = m_canvas->GetDM();
        DrawParallelPreview(data ? data->GetObject(m_picked.Item(0).id) : nullptr, event.GetX(), event.GetY(),
                            ParallelCount());
        return;
    }
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT) && !HasStroke() &&
        IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
    {
        CPtGenMethod corner;
        if (IsRectInput())
        {
            if (Capture(m_pressX, m_pressY, corner))
                DrawRectPreview(corner, event.GetX(), event.GetY());
        }
        else
            CCatchPoint::DrawSelectRect(m_pressX, m_pressY, event.GetX(), event.GetY(), m_canvas);
        return;
    }
    if (m_picked.GetCount() == 1 && m_references.IsEmpty() && !HasStroke())
    {
        DrawSplitPreview(event.GetX(), event.GetY());
        return;
    }
    if (!IsIdle())
        return;
    CPtGenMethod method;
    if (!Capture(event.GetX(), event.GetY(), method))
        return;
    // The caught point is added only for the render and then removed, so the rubber segment shows
    // without changing the stroke.
    if (HasStroke())
    {
        m_stroke.Add(method);
        m_canvas->Render(false);
        m_stroke.RemoveAt(m_stroke.GetCount() - 1);
    }
    else
        CCatchPoint::DrawCatchMarker(&method, true, m_canvas, &m_stroke);
}

void CToolPen::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter while the left button is held is ignored.
        if (wxGetMouseState().LeftIsDown())
            return;
        // Enter opens the offset dialog when idle, edits the point count when editing, or divides
        // equally with picks and a second input.
        if (IsIdle())
            InputOffset();
        else if (IsEditing())
            EditPointCount();
        else if (m_picked.GetCount() > 0 && HasSecondInput())
            EqualDivide();
        break;
    case WXK_SHIFT:
        if (!IsEditing() && m_picked.GetCount() == 1 && m_references.IsEmpty())
            ShowParallelBar();
        break;
    case WXK_CONTROL:
        if (IsIdle())
            MoveAtPointer();
        break;
    case WXK_F5:
        FocusFirstInput(m_canvas);
        break;
    case WXK_ESCAPE:
        Reset();
        break;
    case WXK_DELETE:
        DeleteObjects();
        break;
    case WXK_BACK:
        // Backspace removes the last method only while at least two are held, so the first point
        // stays.
        if (IsIdle() && m_stroke.GetCount() >= 2)
        {
            m_reuse.Free();
            m_stroke.RemoveAt(m_stroke.GetCount() - 1);
            MoveAtPointer();
        }
        break;
    default:
        break;
    }
}

void CToolPen::InputOffset()
{
    if (!m_canvas)
        return;
    const wxPoint p = PointerPosition();
    CPtGenMethod method;
    Capture(p.x, p.y, method);
    // Only kinds 2, 3, 4, 6 and 9, a kind 5 at ratio 0.5 or with a typed scale, and a kind 7
    // through its direction point go on; anything else, nothing caught included, returns, as does
    // a method with no parameters.
    switch (method.GetKind())
    {
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
        break;
    case 5:
    {
        const pgmCapObjScale* scale = static_cast<const pgmCapObjScale*>(method.GetParam());
        const bool typedScale = m_canvas->GetCatchMode() == 1 && !m_canvas->GetCatchText().empty();
        if (!typedScale && !(scale && scale->ratio == 0.5f))
            return;
        break;
    }
    case 7:
    {
        // For kind 7 the dialog edits the direction point's method instead.
        const CPtGenMethod direction = static_cast<const pgmDirLen*>(method.GetParam())->dirPt;
        method = direction;
        break;
    }
    default:
        return;
    }
    if (!method.GetParam())
        return;

    CInputOffsetDlg dialog(wxTheApp->GetTopWindow(), 10124, _("Input offset data"), wxDefaultPosition,
                           wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    // m_reuse holds the method the dialog edits; the old offsets are kept to see whether it
    // changed.
    m_reuse = method;
    const float dx = m_reuse.GetParam()->dx;
    const float dy = m_reuse.GetParam()->dy;
    dialog.SetPointMethod(m_canvas, &m_reuse, false, false, nullptr);
    const bool ok = dialog.ShowModal() == wxID_OK;
    const pgmParam* edited = m_reuse.GetParam();
    // Cancel, missing parameters, or both offsets within SamePointTolerance of before free
    // m_reuse, so Capture gets no reuse method.
    if (!ok || !edited ||
        (std::fabs(edited->dx - dx) < SamePointTolerance && std::fabs(edited->dy - dy) < SamePointTolerance))
        m_reuse.Free();
    MoveAtPointer();
}

void CToolPen::Reset()
{
    // Taken before the clearing below, these decide whether the bar is rebuilt and the canvas
    // redrawn.
    const bool picked = m_picked.GetCount() > 0 || !m_references.IsEmpty();
    const bool anything = picked || IsEditing() || m_markedObject >= 0 || HasStroke();
    DeselectPicks();
    if (picked || IsEditing())
    {
        // Hiding and showing the bar again brings back the plain pen bar after picking or editing.
        HideOptionBar();
        ShowOptionBar();
    }
    UnmarkObject();
    m_reuse.Free();
    m_stroke.DoEmpty();
    m_picked.Clear();
    m_references.Clear();
    m_editedObject = -1;
    m_draggedPoint = nullptr;
    // A bar going with its window is not touched any more.
    if (m_canvas && GetOptionBar())
    {
        m_canvas->ClearCatchInput();
        m_canvas->ClearInputs();
    }
    // Redraw and cursor reset happen only when there was something to clear.
    if (anything && m_canvas)
    {
        m_canvas->Render(true);
        SetToolCursor(PenCursor);
    }
    m_busy = false;
}

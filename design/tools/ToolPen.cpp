#include "design/tools/ToolPen.h"

#include <cmath>
#include <memory>

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "bspline/BSpline.h"
#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/EqualDivideDlg.h"
#include "design/tools/InputOffsetDlg.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPen, CToolPressBase);

namespace {
const wxString PenCursor = wxS("Pen.cur");
const wxString ModifyCursor = wxS("Modify.cur");
const wxString ModifyCatchCursor = wxS("modify.cur");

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
    return (kind >= 2 && kind <= 6) || kind == 12;
}

// Where a parallel of the object goes for the pointer at (px, py): the
// nearest point (nx, ny) on the object and the pointer's side of it.
void ParallelSide(CDataObj* object, float px, float py, float& nx, float& ny, int& side)
{
    nx = px;
    ny = py;
    float t = 0;
    object->GetNearestPt(nx, ny, t);
    if (object->IsSpline())
        t = static_cast<CSpline*>(object)->FindKnot(nx, ny);
    float tx = 0, ty = 0;
    object->GetTangent(t, tx, ty);
    side = -CMathOp::PtToLineDirect(px, py, nx, ny, nx + tx, ny + ty, true);
}

// The parallel of a curve at that offset drawn in the colour; nothing when
// the curve has none.
void DrawParallel(const CBSpline& curve, float offset, uint32_t colour)
{
    std::unique_ptr<CBSpline> copy;
    try
    {
        copy.reset(curve.Parallel(offset, 0));
    }
    catch (...)
    {
        return;
    }
    if (copy)
        copy->Draw(colour, 10.0f);
}
} // namespace

CPtGenMethod GetLastPointMethod(CDesignWnd* canvas)
{
    CPtGenMethod method;
    CActionList* history = canvas ? canvas->GetActionList() : nullptr;
    const CPointF* last = history ? history->GetLastPoint() : nullptr;
    if (last)
    {
        pgmCapPt* caught = static_cast<pgmCapPt*>(method.SetKind(pgmCapPt::Kind));
        caught->ptId = last->GetID();
    }
    return method;
}

bool RecordDrawSpline(const CPtGenMethodArray& stroke, CDesignWnd* canvas)
{
    if (stroke.GetCount() < 3)
        return false;
    CStepPayload payload;
    payload.Int(int32_t(stroke.GetCount()));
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
        SetHelpText(wxS("Pen tool tip"));
    }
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
    CCatchPoint::CatchAtPixel(px, py, &out, m_canvas, m_reuse.GetKind() ? &m_reuse : nullptr, &m_stroke,
                              m_draggedPoint, m_editedObject, m_markedObject, cursor);
    return out.GetKind() != 0;
}

wxPoint CToolPen::PointerPosition() const
{
    return m_canvas ? m_canvas->ScreenToClient(wxGetMousePosition()) : wxPoint();
}

void CToolPen::MoveAtPointer()
{
    const wxPoint p = PointerPosition();
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = p.x;
    move.m_y = p.y;
    move.SetEventObject(m_canvas);
    OnMouseMove(move);
}

void CToolPen::SendF5()
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(m_canvas);
    OnKeyDown(key);
}

void CToolPen::ContinueFromLastPoint()
{
    m_stroke.DoEmpty();
    const CPtGenMethod last = GetLastPointMethod(m_canvas);
    if (last.GetKind() != 0)
        m_stroke.Add(last);
}

void CToolPen::UnmarkObject()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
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
    if (m_picked.GetCount() == 1 && m_references.IsEmpty() && !HasSecondInput())
    {
        RecordParallel(event);
        return;
    }
    if (!HasStroke() && IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()) && HasSecondInput())
    {
        if (IsRectInput())
            RecordRect(event);
        else
            PickBox(event);
        return;
    }
    if (IsIdle())
        StrokePoint(event);
    else if (m_picked.GetCount() > 0 && !HasStroke())
        ClickPicked(event);
}

void CToolPen::PickBox(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    float x1 = float(m_pressX), y1 = float(m_pressY);
    float x2 = float(event.GetX()), y2 = float(event.GetY());
    CSelObjInfoArray found;
    if (data && m_canvas->ScreenToModel(x1, y1) && m_canvas->ScreenToModel(x2, y2))
        data->Select(m_canvas->IsShowBase(), x1, y1, x2, y2, found);
    if (found.GetCount() == 0)
    {
        m_canvas->Render(false);
        return;
    }
    for (unsigned i = 0; i < found.GetCount(); ++i)
    {
        const stSELOBJINFO& entry = found.Item(i);
        CDataObj* object = data->GetObject(entry.id);
        if (!object)
            continue;
        const int at = m_picked.Find(entry.id);
        if (at >= 0)
        {
            object->Select(false);
            m_picked.RemoveAt(unsigned(at));
        }
        else if (m_references.Index(entry.id) == wxNOT_FOUND)
        {
            object->Select(true, true);
            m_picked.Add(entry);
        }
    }
    if (m_picked.GetCount() > 0)
    {
        if (!m_busy)
        {
            HideOptionBar();
            if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
                panel->ShowPenAdjustBar(false);
        }
        m_busy = true;
        SetToolCursor(ModifyCursor);
    }
    else
    {
        for (int id : m_references)
            if (CDataObj* reference = data->GetObject(id))
                reference->Select(false);
        m_references.Clear();
        BackToPenBar();
    }
    m_canvas->Render(true);
}

void CToolPen::ClickPicked(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    float x = float(event.GetX()), y = float(event.GetY());
    CDataObj* hit = nullptr;
    if (data && m_canvas->ScreenToModel(x, y))
        hit = data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas));
    if (!hit)
        return;
    const int id = hit->GetID();
    if (m_references.IsEmpty())
    {
        if (m_picked.GetCount() == 1 && m_picked.Item(0).id == id)
        {
            if (SplitAtPoint(hit, event))
                return;
            SetToolCursor(ModifyCursor);
        }
        else if (m_picked.GetCount() == 2 && m_picked.Find(id) >= 0 && SplitByCrossing(hit))
            return;
    }
    if (m_picked.Find(id) < 0)
    {
        const int at = m_references.Index(id);
        if (at != wxNOT_FOUND)
        {
            hit->Select(false);
            m_references.RemoveAt(size_t(at));
        }
        else
        {
            m_references.Add(id);
            hit->Select(true, false);
        }
    }
    m_canvas->Render(true);
}

bool CToolPen::SplitAtPoint(CDataObj* object, wxMouseEvent& event)
{
    CPtGenMethod method;
    if (!Capture(event.GetX(), event.GetY(), method, ModifyCatchCursor))
        return false;
    m_canvas->ClearCatchInput();
    float x = 0, y = 0, t = 0;
    if (!CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke))
        return false;
    object->GetNearestPt(x, y, t);
    if (t <= 0 || t >= 1)
        return false;
    HideOptionBar();
    ShowOptionBar();
    // The step replaces the object by its two halves: only its id is
    // looked at once the step is recorded.
    const int id = object->GetID();
    CStepPayload payload;
    payload.Int(int32_t(id)).Method(method);
    payload.Record(m_canvas, StepSplitAtPoint);
    if (CDataObj* still = m_canvas->GetDM()->GetObject(id))
        still->Select(false);
    m_busy = false;
    m_picked.Clear();
    m_canvas->Render(true);
    SetToolCursor(PenCursor);
    return true;
}

bool CToolPen::SplitByCrossing(CDataObj* object)
{
    CDataManage* data = m_canvas->GetDM();
    const int id = object->GetID();
    const int otherId = m_picked.Item(0).id == id ? m_picked.Item(1).id : m_picked.Item(0).id;
    CDataObj* other = data->GetObject(otherId);
    float x = 0, y = 0, t = 0;
    if (!other || object->Cross(other, x, y, false) <= 0)
        return false;
    object->GetNearestPt(x, y, t);
    if (t <= 0 || t >= 1)
        return false;
    HideOptionBar();
    ShowOptionBar();
    object->Select(false);
    other->Select(false);
    CStepPayload payload;
    payload.Int(int32_t(id)).Int(int32_t(otherId));
    payload.Record(m_canvas, StepSplitByObject);
    m_busy = false;
    m_picked.Clear();
    m_canvas->Render(true);
    return true;
}

bool CToolPen::ApplyPickCommand()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const unsigned n = m_picked.GetCount();
    if (!data || n == 0)
        return false;
    CStepPayload payload;
    switch (m_references.size())
    {
    case 0:
        if (n == 1)
        {
            const stSELOBJINFO& picked = m_picked.Item(0);
            payload.Int(int32_t(picked.id)).Bool(picked.nearStart);
            if (!m_canvas->GetInputText1().empty())
            {
                payload.Text(m_canvas->GetInputText1());
                return payload.Record(m_canvas, StepAdjustLength);
            }
            if (!m_canvas->GetInputText2().empty())
            {
                payload.Text(m_canvas->GetInputText2()).Grid(m_canvas->GetInputGrid2());
                return payload.Record(m_canvas, StepSetLength);
            }
            return false;
        }
        if (n == 2)
        {
            CDataObj* a = data->GetObject(m_picked.Item(0).id);
            CDataObj* b = data->GetObject(m_picked.Item(1).id);
            auto drawn = [](const CDataObj* o) { return o && (o->IsLine() || o->IsSpline()); };
            if (!drawn(a) || !drawn(b))
                return false;
            for (unsigned i = 0; i < 2; ++i)
                payload.Int(int32_t(m_picked.Item(i).id)).Bool(m_picked.Item(i).nearStart);
            return payload.Record(m_canvas, a->IsConnect(b) ? StepJoin : StepConnect);
        }
        return false;
    case 1:
        payload.Int(int32_t(m_references[0])).Int(int32_t(n));
        for (unsigned i = 0; i < n; ++i)
            payload.Int(int32_t(m_picked.Item(i).id)).Bool(m_picked.Item(i).nearStart);
        return payload.Record(m_canvas, StepExtend);
    case 2:
        payload.Int(int32_t(m_references[0])).Int(int32_t(m_references[1])).Int(int32_t(n));
        for (unsigned i = 0; i < n; ++i)
            payload.Int(int32_t(m_picked.Item(i).id));
        return payload.Record(m_canvas, StepCutBetween);
    default:
        return false;
    }
}

void CToolPen::DeselectPicks()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    auto deselect = [data](int id) {
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
            object->Select(false);
    };
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        deselect(m_picked.Item(i).id);
    for (int id : m_references)
        deselect(id);
    if (IsEditing())
        deselect(m_editedObject);
}

void CToolPen::EndPick()
{
    DeselectPicks();
    m_canvas->ClearCatchInput();
    m_canvas->ClearInputs();
    m_picked.Clear();
    m_references.Clear();
    m_canvas->Render(true);
    BackToPenBar();
}

void CToolPen::BackToPenBar()
{
    m_busy = false;
    HideOptionBar();
    ShowOptionBar();
    SetToolCursor(PenCursor);
}

void CToolPen::ShowParallelBar()
{
    HideOptionBar();
    if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()))
        panel->ShowParallelBar();
    FocusFirstInput(m_canvas);
}

int CToolPen::ParallelCount() const
{
    CDesignPanel* panel = m_canvas ? m_canvas->GetPanel() : nullptr;
    const int count = panel && panel->m_step2 ? wxAtoi(panel->m_step2->GetValue()) : 1;
    return count < 1 ? 1 : count;
}

void CToolPen::DrawParallelPreview(CDataObj* object, int px, int py, int count)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(px), y = float(py);
    if (!data || !object || !(object->IsLine() || object->IsSpline()) || !m_canvas->ScreenToModel(x, y))
        return;
    float nx = 0, ny = 0;
    int side = 0;
    ParallelSide(object, x, y, nx, ny, side);
    const wxString text = m_canvas->GetInputText1();
    const float distance =
        text.empty() ? CMathOp::Dist(nx, ny, x, y) : SizeValue(m_canvas, text, m_canvas->GetInputGrid1());
    const float step = distance * float(side);
    const uint32_t colour = data->GetColor();
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    CBSpline line;
    bool lineReady = false;
    if (object->IsLine() && object->NumPoints() >= 2)
    {
        line.AddPoint(object->Point(0)->x(), object->Point(0)->y());
        line.AddPoint(object->Point(1)->x(), object->Point(1)->y());
        try
        {
            lineReady = line.Generate();
        }
        catch (...)
        {
            lineReady = false;
        }
    }
    for (int i = 1; i <= count; ++i)
    {
        const float offset = float(i) * step;
        if (std::fabs(offset) < SamePointTolerance)
            continue;
        if (object->IsLine())
        {
            if (lineReady)
                DrawParallel(line, offset, colour);
            continue;
        }
        const CBSpline* curve = static_cast<CSpline*>(object)->GetBSpline();
        if (!curve)
            break;
        DrawParallel(*curve, offset, colour);
    }
    m_canvas->EndTempDraw();
}

void CToolPen::RecordParallel(wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    CDataObj* object = data ? data->GetObject(m_picked.Item(0).id) : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!object || !(object->IsLine() || object->IsSpline()) || !m_canvas->ScreenToModel(x, y))
    {
        Reset();
        return;
    }
    const int count = ParallelCount();
    float nx = 0, ny = 0;
    int side = 0;
    ParallelSide(object, x, y, nx, ny, side);
    wxString text = m_canvas->GetInputText1();
    CGrid* grid = m_canvas->GetInputGrid1();
    if (text.empty())
    {
        text = wxString::Format(wxS("%.4f"), CMathOp::Dist(nx, ny, x, y));
        if (grid)
            grid->CleanData();
    }
    const float value = data->GetPM() ? data->GetPM()->Expression(text, false) : 0.0f;
    if (std::fabs(value) >= SamePointTolerance)
    {
        CStepPayload payload;
        payload.Int(int32_t(object->GetID())).Int(int32_t(side)).Text(text).Grid(grid).Int(int32_t(count));
        payload.Record(m_canvas, StepParallel);
    }
    Reset();
}

void CToolPen::EqualDivide()
{
    CEqualDivideDlg dialog(m_canvas, 10499, _("Equal divide"), wxDefaultPosition, wxSize(400, 300),
                           wxDEFAULT_DIALOG_STYLE);
    dialog.SetTarget(m_canvas, &m_picked);
    const bool ok = dialog.ShowModal() == wxID_OK;
    m_canvas->DeleteOverlayList();
    if (!ok)
    {
        Reset();
        return;
    }
    CStepPayload payload;
    payload.Int(int32_t(dialog.GetDivideNumCtrl()->GetValue())).Int(int32_t(m_picked.GetCount()));
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        payload.Int(int32_t(m_picked.Item(i).id));
    Reset();
    payload.Record(m_canvas, StepEqualDivide);
    m_canvas->Render(true);
}

namespace {
// The index a length step names a point of the object by: a line's first
// point 0, its second 1, a circle's 0, a spline's its place; -1 for any
// other object.
int LengthPointIndex(CDataObj* object, const CPointF* point)
{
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
    RestoreOnExit(CMemFile& saved, Load load) : m_saved(saved), m_load(load) {}
    ~RestoreOnExit()
    {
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
    m_draggedPoint = nullptr;
    m_canvas->Render(true);
    m_busy = false;
    SetToolCursor(PenCursor);
}

void CToolPen::EditPress(wxMouseEvent& event)
{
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
        if (std::fabs(dx) < SamePointTolerance && std::fabs(dy) < SamePointTolerance &&
            method.GetKind() != pgmCapPt::Kind)
            return;
        if (method.GetKind() == 1)
        {
            pgmCapPt* itself = static_cast<pgmCapPt*>(method.SetKind(pgmCapPt::Kind));
            itself->ptId = point->GetID();
            itself->dx = dx;
            itself->dy = dy;
        }
        const bool shift = wxGetKeyState(WXK_SHIFT);
        payload.Int(int32_t(shift ? m_editedObject : -1)).Int(int32_t(point->GetID())).Method(method);
        payload.Record(m_canvas, StepOffsetPoint);
    }
    else
    {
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
        m_reuse.Free();
        m_canvas->Render(true);
        return;
    }
    float dist = 0;
    const wxString text = m_canvas->GetInputText1();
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
        point->Save(&saved);
        RestoreOnExit restore(saved, [point](CMemFile* file) { point->Load(file); });
        point->Offset(dx, dy);
        CDesignApp* app = CDesignApp::Running();
        const bool lengths = app && app->ShowLength;
        const uint32_t slot = app ? uint32_t(app->ZidSlotColor) : 0;
        auto draw = [&](CDataObj* object) {
            const bool editedOne = object == edited;
            if (editedOne)
                object->Select(true, true);
            object->Draw(lengths, slot);
            if (editedOne)
                object->Select(true, false);
        };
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

void CToolPen::DrawLengthLabel(int id)
{
    CDataObj* object = m_canvas->GetDM() ? m_canvas->GetDM()->GetObject(id) : nullptr;
    if (!object)
        return;
    CPtGenMethod middle;
    pgmCapObjScale* half = static_cast<pgmCapObjScale*>(middle.SetKind(pgmCapObjScale::Kind));
    half->objId = id;
    half->ratio = 0.5f;
    half->addition = 0;
    float x = 0, y = 0;
    if (CCatchPoint::CalcPoint(&middle, &x, &y, m_canvas, &m_stroke))
        m_canvas->DrawText(x, y, LengthLabel(object->GetLength()), false);
}

void CToolPen::DrawSplitPreview(int px, int py)
{
    CDataObj* object = m_canvas->GetDM() ? m_canvas->GetDM()->GetObject(m_picked.Item(0).id) : nullptr;
    if (!object || !(object->IsLine() || object->IsSpline()))
        return;
    CPtGenMethod method;
    float x = 0, y = 0, t = 0;
    if (!Capture(px, py, method, ModifyCatchCursor) || !CCatchPoint::CalcPoint(&method, &x, &y, m_canvas, &m_stroke) ||
        !object->PtOnObject(x, y))
        return;
    object->GetNearestPt(x, y, t);
    if (t > 0 && t < 1)
        CCatchPoint::DrawCatchMarker(&method, true, m_canvas, &m_stroke);
}

void CToolPen::EditPointCount()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data ? data->GetObject(m_editedObject) : nullptr;
    if (!object || !object->IsSpline())
        return;
    const int now = static_cast<CSpline*>(object)->GetPointCount();
    const long count =
        wxGetNumberFromUser(_("Input point count"), _("Number"), _("Modify point count"), now, 2, 500, m_canvas);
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
    if (!object || !point || text.empty() || !object->IsObjectPt(point->GetID()))
        return false;
    const int index = LengthPointIndex(object, point);
    if (index < 0)
        return false;
    CMemFile saved;
    object->SavePts(&saved);
    RestoreOnExit restore(saved, [object](CMemFile* file) { object->LoadPts(file); });
    const float length = std::fabs(SizeValue(m_canvas, text, nullptr)) + SizeValue(m_canvas, wxString(), grid);
    object->MovePoint(index, dx, dy, length);
    m_canvas->Render(true);
    return true;
}

void CToolPen::DeleteObjects()
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    wxArrayInt ids;
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        ids.Add(m_picked.Item(i).id);
    for (int id : m_references)
        ids.Add(id);
    if (IsEditing())
        ids.Add(m_editedObject);
    CDesignApp* app = CDesignApp::Running();
    const bool outlines = app && app->FrameLine;
    wxArrayInt kept;
    for (int id : ids)
    {
        CDataObj* object = data->GetObject(id);
        if (!object)
            continue;
        CPiece* piece = nullptr;
        if (!outlines && object->IsPieceObj() && data->IsPieceObj(object, &piece) && piece &&
            !piece->IsInnerObj(object))
            continue;
        kept.Add(id);
    }
    if (kept.empty())
        return;
    CStepPayload payload;
    payload.Int(int32_t(kept.size()));
    for (int id : kept)
        payload.Int(int32_t(id));
    payload.Record(m_canvas, StepDelete);
    Reset();
    m_canvas->UpdatePieceList();
}

void CToolPen::StrokePoint(wxMouseEvent& event)
{
    CPtGenMethod method;
    if (!Capture(event.GetX(), event.GetY(), method))
        return;
    m_stroke.Add(method);
    m_busy = true;
    m_reuse.Free();

    const int kind = method.GetKind();
    bool ends = EndsSegment(kind);
    if (kind == 10 || kind == 17)
        ends = !m_canvas->GetInputText1().empty();
    else if (!ends)
        ends = m_stroke.GetCount() == 2 && m_canvas->GetCatchMode() == 2 && !m_canvas->GetCatchText().empty();
    if (ends && m_stroke.GetCount() >= 2)
    {
        CStepPayload payload;
        payload.Method(m_stroke.Item(0)).Method(m_stroke.Item(1));
        payload.Record(m_canvas, StepSegment);
        UnmarkObject();
        m_canvas->Render(true);
        ContinueFromLastPoint();
        event.SetEventType(wxEVT_MOTION);
        OnMouseMove(event);
        m_canvas->ClearInputs();
    }
    m_canvas->ClearCatchInput();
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
    if (x2 < x1)
        width = wxString::Format(wxS("-(%s)"), width);
    if (y2 < y1)
        height = wxString::Format(wxS("-(%s)"), height);
    CPtGenMethod corner;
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
        if (wxGetMouseState().LeftIsDown())
            return;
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
    m_reuse = method;
    const float dx = m_reuse.GetParam()->dx;
    const float dy = m_reuse.GetParam()->dy;
    dialog.SetPointMethod(m_canvas, &m_reuse, false, false, nullptr);
    const bool ok = dialog.ShowModal() == wxID_OK;
    const pgmParam* edited = m_reuse.GetParam();
    if (!ok || !edited ||
        (std::fabs(edited->dx - dx) < SamePointTolerance && std::fabs(edited->dy - dy) < SamePointTolerance))
        m_reuse.Free();
    MoveAtPointer();
}

void CToolPen::Reset()
{
    const bool picked = m_picked.GetCount() > 0 || !m_references.IsEmpty();
    const bool anything = picked || IsEditing() || m_markedObject >= 0 || HasStroke();
    DeselectPicks();
    if (picked || IsEditing())
    {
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
    if (anything && m_canvas)
    {
        m_canvas->Render(true);
        SetToolCursor(PenCursor);
    }
    m_busy = false;
}

void CToolPen::DrawOverlay()
{
    if (!m_canvas)
        return;
    DrawStroke();
    if (IsEditing())
        DrawLengthLabel(m_editedObject);
    if (m_picked.GetCount() == 1 && m_references.IsEmpty())
        DrawLengthLabel(m_picked.Item(0).id);
    float x = 0, y = 0;
    CDataManage* data = m_canvas->GetDM();
    if (data && m_reuse.GetKind() != 0 && CCatchPoint::CalcPoint(&m_reuse, &x, &y, m_canvas, &m_stroke))
    {
        SetGlColour(data->GetColor());
        glBegin(GL_POINTS);
        glVertex2f(x * 10, y * 10);
        glEnd();
    }
}

void CToolPen::DrawStroke()
{
    const size_t n = m_stroke.GetCount();
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (n < 2 || !data)
        return;
    const uint32_t colour = data->GetColor();
    std::vector<float> xs, ys;
    for (size_t i = 0; i < n; ++i)
    {
        float x = 0, y = 0;
        if (CCatchPoint::CalcPoint(&m_stroke.Item(i), &x, &y, m_canvas, &m_stroke))
        {
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    if (xs.size() < 2)
        return;
    float length = 0;
    bool drawn = false;
    if (n == 2)
    {
        SetGlColour(colour);
        glBegin(GL_LINES);
        glVertex2f(xs[0] * 10, ys[0] * 10);
        glVertex2f(xs[1] * 10, ys[1] * 10);
        glEnd();
        length = CMathOp::Dist(xs[0], ys[0], xs[1], ys[1]);
        drawn = true;
    }
    else
    {
        CBSpline curve;
        for (size_t i = 0; i < xs.size(); ++i)
            curve.AddPoint(xs[i], ys[i]);
        try
        {
            drawn = curve.Generate();
        }
        catch (...)
        {
            drawn = false;
        }
        if (drawn)
        {
            curve.Draw(colour, 10.0f);
            length = curve.Length();
        }
    }
    if (drawn)
    {
        const wxPoint p = PointerPosition();
        m_canvas->DrawTextAtPixel(p.x, p.y + 30, LengthLabel(length), false);
    }
    if (n == 2)
        DrawGuides(colour);
    CCatchPoint::DrawCatchMarker(&m_stroke.Item(n - 1), false, m_canvas, &m_stroke);
}

void CToolPen::DrawRectPreview(const CPtGenMethod& corner, int px, int py)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = 0, y = 0;
    float mx = float(px), my = float(py);
    if (!data || !CCatchPoint::CalcPoint(&corner, &x, &y, m_canvas, &m_stroke) || !m_canvas->ScreenToModel(mx, my))
        return;
    float w = SizeValue(m_canvas, m_canvas->GetInputText1(), m_canvas->GetInputGrid1());
    float h = SizeValue(m_canvas, m_canvas->GetInputText2(), m_canvas->GetInputGrid2());
    if (mx < x)
        w = -w;
    if (my < y)
        h = -h;
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    SetGlColour(data->GetColor());
    glBegin(GL_LINE_LOOP);
    glVertex2f(x * 10, y * 10);
    glVertex2f((x + w) * 10, y * 10);
    glVertex2f((x + w) * 10, (y + h) * 10);
    glVertex2f(x * 10, (y + h) * 10);
    glEnd();
    m_canvas->EndTempDraw();
}

void CToolPen::DrawGuides(uint32_t colour)
{
    CDataManage* data = m_canvas->GetDM();
    const CPtGenMethod& second = m_stroke.Item(1);
    const int kind = second.GetKind();
    int objectId = -1;
    if (kind == pgmDivider::Kind)
        objectId = static_cast<const pgmDivider*>(second.GetParam())->objId;
    else if (kind == pgmApeakFoot::Kind)
        objectId = static_cast<const pgmApeakFoot*>(second.GetParam())->objId;
    else if (kind == pgmDividerApeak::Kind)
        objectId = static_cast<const pgmDividerApeak*>(second.GetParam())->objId;
    else if (kind == pgmApeakApeak::Kind)
        objectId = static_cast<const pgmApeakApeak*>(second.GetParam())->objId;
    CDataObj* object = objectId >= 0 ? data->GetObject(objectId) : nullptr;
    float px = 0, py = 0;
    if (!object || !CCatchPoint::CalcPoint(&second, &px, &py, m_canvas, &m_stroke))
        return;
    const float reach = m_canvas->PixelsToModel(2000);
    BeginGuideLines(colour);
    glBegin(GL_LINES);
    if ((kind == pgmDivider::Kind || kind == pgmApeakFoot::Kind) && object->IsLine() && object->NumPoints() >= 2)
    {
        float nx = px, ny = py, t = 0;
        object->GetNearestPt(nx, ny, t);
        const CPointF* a = object->Point(0);
        const CPointF* b = object->Point(1);
        if (t < 0 || t > 1)
        {
            float vx = 0, vy = 0;
            CMathOp::GetVector(a->x(), a->y(), b->x(), b->y(), vx, vy);
            glVertex2f(a->x() * 10, a->y() * 10);
            glVertex2f((a->x() - vx * reach) * 10, (a->y() - vy * reach) * 10);
            glVertex2f(b->x() * 10, b->y() * 10);
            glVertex2f((b->x() + vx * reach) * 10, (b->y() + vy * reach) * 10);
        }
    }
    else if (kind == pgmDividerApeak::Kind || kind == pgmApeakApeak::Kind)
    {
        float t = 0;
        if (object->IsSpline())
            t = static_cast<CSpline*>(object)->FindKnot(px, py);
        float dx = 0, dy = 0;
        if (object->GetNormal(t, dx, dy))
        {
            glVertex2f((px - dx * reach) * 10, (py - dy * reach) * 10);
            glVertex2f((px + dx * reach) * 10, (py + dy * reach) * 10);
        }
    }
    glEnd();
    EndGuideLines();
}

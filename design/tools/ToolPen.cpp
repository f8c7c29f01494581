#include "design/tools/ToolPen.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "bspline/BSpline.h"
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
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPen, CToolPressBase);

namespace {
const wxString PenCursor = wxS("Pen.cur");
const wxString CatchCursor = wxS("pen.cur");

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

bool CToolPen::Capture(int px, int py, CPtGenMethod& out)
{
    CCatchPoint::CatchAtPixel(px, py, &out, m_canvas, m_reuse.GetKind() ? &m_reuse : nullptr, &m_stroke,
                              m_draggedPoint, m_editedObject, m_markedObject, CatchCursor);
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
        return;
    RememberPressPoint(event);
}

void CToolPen::OnLButtonUp(wxMouseEvent& event)
{
    if (!m_canvas || IsEditing())
        return;
    if (m_picked.GetCount() == 1 && m_references.IsEmpty() && !HasSecondInput())
        return;
    if (!HasStroke() && IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()) && HasSecondInput())
    {
        if (IsRectInput())
            RecordRect(event);
        return;
    }
    if (IsIdle())
        StrokePoint(event);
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
    if (!m_canvas || IsEditing() || !HasStroke())
        return;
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
    if (!m_canvas || IsEditing())
        return;
    if (m_picked.GetCount() > 0 && m_references.IsEmpty() && !HasSecondInput())
        return;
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
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    const bool picked = m_picked.GetCount() > 0 || !m_references.IsEmpty();
    const bool anything = picked || IsEditing() || m_markedObject >= 0 || HasStroke();
    auto deselect = [data](int id) {
        if (CDataObj* object = data ? data->GetObject(id) : nullptr)
            object->Select(false);
    };
    for (unsigned i = 0; i < m_picked.GetCount(); ++i)
        deselect(m_picked.Item(i).id);
    for (int id : m_references)
        deselect(id);
    if (picked || IsEditing())
    {
        HideOptionBar();
        ShowOptionBar();
    }
    if (IsEditing())
        deselect(m_editedObject);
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

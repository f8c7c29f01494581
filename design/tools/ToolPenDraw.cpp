// The pen's overlay: the stroke with its length and guides, the rectangle
// being dragged, the caught point kept for the next click, and the length
// label of the picked or edited object.
#include "design/tools/ToolPen.h"

#include <vector>

#include <GL/gl.h>

#include "bspline/BSpline.h"
#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PointF.h"

// Draws, in order, the stroke, then the length label of the edited object, then the length label
// of a single pick, then a dot at the point kept in m_reuse. Model coordinates are multiplied by
// 10 for each GL vertex, as everywhere in these files.
void CToolPen::DrawOverlay()
{
    if (!m_canvas)
        return;
    DrawStroke();
    if (IsEditing())
        DrawLengthLabel(m_editedObject);
    // With references present, the pick means a command for ApplyPickCommand, so the label is
    // shown only for a lone pick.
    if (m_picked.GetCount() == 1 && m_references.IsEmpty())
        DrawLengthLabel(m_picked.Item(0).id);
    float x = 0, y = 0;
    CDataManage* data = m_canvas->GetDM();
    // Kind 0 marks m_reuse as empty, so nothing is drawn until a point is kept. An unresolvable
    // method is skipped quietly.
    if (data && m_reuse.GetKind() != 0 && CCatchPoint::CalcPoint(&m_reuse, &x, &y, m_canvas, &m_stroke))
    {
        SetGlColour(data->GetColor());
        glBegin(GL_POINTS);
        glVertex2f(x * 10, y * 10);
        glEnd();
    }
}

// The choice between a line and a curve follows the stroke's count n, not how many points
// resolved. For example, with three stroke points of which one fails to resolve, the two that
// remain still go to the spline.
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
    // With fewer than two resolved points, nothing is drawn, not even the catch marker of the last
    // point.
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
        // A spline that fails to build, or throws, leaves drawn false. Then no length label
        // appears, but the catch marker below is still drawn.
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
        // The label sits 30 pixels below the pointer and shows the segment's or the curve's
        // length.
        m_canvas->DrawTextAtPixel(p.x, p.y + 30, LengthLabel(length), false);
    }
    // Guides depend on the second point's method, so they are only drawn for a two-point stroke.
    if (n == 2)
        DrawGuides(colour);
    // The last stroke point is the one following the pointer, so its marker shows what the next
    // click would catch.
    CCatchPoint::DrawCatchMarker(&m_stroke.Item(n - 1), false, m_canvas, &m_stroke);
}

// The typed width and height are magnitudes. Their signs come from which side of the corner the
// pointer is on. For example, with the corner at x=5, a width of 3 and the pointer at x=2, w
// becomes -3 and the rectangle spans x 2 to 5.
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

// Only the four kinds checked below carry an object id; for any other kind of second point,
// objectId stays -1 and nothing is drawn.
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
    // 2000 pixels are converted to model units so the guide lines run off the view at any zoom.
    const float reach = m_canvas->PixelsToModel(2000);
    BeginGuideLines(colour);
    glBegin(GL_LINES);
    if ((kind == pgmDivider::Kind || kind == pgmApeakFoot::Kind) && object->IsLine() && object->NumPoints() >= 2)
    {
        float nx = px, ny = py, t = 0;
        object->GetNearestPt(nx, ny, t);
        const CPointF* a = object->Point(0);
        const CPointF* b = object->Point(1);
        // A nearest-point parameter outside 0..1 means the caught foot lies on the line's
        // extension, so both ends are extended outward. Inside the segment, the GL block stays
        // empty.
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

// A temporary scale method at ratio 0.5, with no addition, resolves to the object's middle. For a
// line from (0,0) to (10,0), the label showing 10 is placed at (5,0).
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

/*
 * Places a piece's grain in two left clicks: the first picks the piece and the start, and the
 * second computes the angle and length, records the grain step and calls Reset. Between the
 * clicks, OnMouseMove shows the direction. It is snapped by TrackGrain, or laid along the
 * reference line when a right click has chosen one. The piece is held by name and the reference by
 * object id, and both are looked up again each time they are used.
 */
#include "design/piece/ToolAdjustGrain.h"

#include <cmath>

#include "design/canvas/CatchPoint.h"
#include "design/canvas/DesignWnd.h"
#include "design/tools/AngleSnap.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolAdjustGrain, CToolPressBase);

void CToolAdjustGrain::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (canvas)
    {
        SetToolCursor(wxS("Select.cur"));
        SetHelpText(wxTRANSLATE("Adjust grain tool tip"));
    }
    // Setup starts with no reference and no piece, whatever the tool last held.
    m_reference = -1;
    m_pieceName.clear();
}

void CToolAdjustGrain::ShowOptionBar()
{
    ShowLabelGroupBar(*this);
}

void CToolAdjustGrain::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckLabelGroupButton(*this, event);
}

void CToolAdjustGrain::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

CPiece* CToolAdjustGrain::GetPiece() const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // An empty name means no placement is under way.
    return data && !m_pieceName.empty() ? data->GetPiece(m_pieceName) : nullptr;
}

CDataObj* CToolAdjustGrain::ReferenceObject() const
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    CDataObj* object = data && m_reference >= 0 ? data->GetObject(m_reference) : nullptr;
    // An object that is gone, is not a line or spline, or has fewer than two points gives null,
    // and the callers then snap freely instead.
    if (!object || !(object->IsLine() || object->IsSpline()) || object->NumPoints() < 2)
        return nullptr;
    return object;
}

void CToolAdjustGrain::AlongReference(const CDataObj* reference, float x, float y, float& fx, float& fy) const
{
    const CPointF* first = reference->Point(0);
    const CPointF* last = reference->Point(reference->NumPoints() - 1);
    float vx = 0, vy = 0;
    CMathOp::GetVector(first->x(), first->y(), last->x(), last->y(), vx, vy);
    const float sx = GetStartX(), sy = GetStartY();
    // The reference's direction (first to last point) is laid through the start, and (x, y) is
    // dropped onto that line; the foot is the grain's end.
    CMathOp::PtToLineApeak(x, y, sx, sy, sx + vx, sy + vy, fx, fy);
}

float CToolAdjustGrain::TrackGrain(int x1, int y1, int x2, int y2)
{
    return TrackSnappedAngle(*this, x1, y1, x2, y2, AngleTextAt::Pointer);
}

void CToolAdjustGrain::OnLButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    float x = float(event.GetX()), y = float(event.GetY());
    if (!data || !m_canvas->ScreenToModel(x, y))
        return;
    if (!m_busy)
    {
        CPiece* piece = data->HitPiece(x, y);
        if (!piece)
            return;
        m_pieceName = piece->GetName();
        // Rounded to ten-thousandths: x = 12.34567 is kept as 123457, and GetStartX reads it back
        // as 12.3457.
        m_pressX = int(std::lround(double(x) * 10000));
        m_pressY = int(std::lround(double(y) * 10000));
        m_busy = true;
        return;
    }
    CPiece* piece = GetPiece();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!piece || !piece->GetBoundBox(minX, minY, maxX, maxY))
    {
        Reset();
        return;
    }
    const float sx = GetStartX(), sy = GetStartY();
    float angle = 0, length = 0;
    int reference = -1;
    if (const CDataObj* object = ReferenceObject())
    {
        float ex = 0, ey = 0;
        AlongReference(object, x, y, ex, ey);
        angle = CMathOp::Angle(sx, sy, ex, ey, true);
        length = CMathOp::Dist(sx, sy, ex, ey);
        reference = object->GetID();
    }
    else
    {
        // Snapping works in window pixels, so the start goes back to screen coordinates; the
        // length still comes from the unsnapped model point.
        float px = sx, py = sy;
        if (!m_canvas->ModelToScreen(px, py))
            return;
        angle = TrackGrain(int(std::lround(px)), int(std::lround(py)), event.GetX(), event.GetY());
        length = CMathOp::Dist(sx, sy, x, y);
    }
    CStepPayload payload;
    // The start is recorded relative to the centre of the piece's bounding box: for a box from (0,
    // 0) to (100, 50) and a start at (60, 30), that gives 10 and 5. The reference is -1 when there
    // is none.
    payload.Text(piece->GetName())
        .Float(sx - (minX + maxX) / 2)
        .Float(sy - (minY + maxY) / 2)
        .Float(length)
        .Float(angle)
        .Int(reference);
    payload.Record(m_canvas, ModifyGrainStep);
    m_canvas->Render(true);
    Reset();
}

void CToolAdjustGrain::OnRButtonDown(wxMouseEvent& event)
{
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!data)
        return;
    // A right click while a reference is chosen drops it; if that object has gone meanwhile, the
    // click goes on to pick a new one.
    if (m_reference >= 0)
    {
        CDataObj* old = data->GetObject(m_reference);
        m_reference = -1;
        if (old)
        {
            old->Select(false, false);
            m_canvas->Render(true);
            OnMouseMove(event);
            return;
        }
    }
    float x = float(event.GetX()), y = float(event.GetY());
    CDataObj* object = m_canvas->ScreenToModel(x, y)
                           ? data->HitTest(m_canvas->IsShowBase(), x, y, CCatchPoint::GetCatchDist(m_canvas))
                           : nullptr;
    // Missing every object, or hitting a circle, ends the whole placement, start included.
    if (!object || object->IsCircle())
    {
        Reset();
        return;
    }
    m_reference = object->GetID();
    object->Select(true, true);
    m_canvas->Render(true);
    SetToolCursor(wxS("Select.cur"));
    OnMouseMove(event);
}

void CToolAdjustGrain::OnMouseMove(wxMouseEvent& event)
{
    if (!m_busy || !m_canvas)
        return;
    const float sx = GetStartX(), sy = GetStartY();
    const CDataObj* object = ReferenceObject();
    if (!object)
    {
        float px = sx, py = sy;
        if (m_canvas->ModelToScreen(px, py))
            TrackGrain(int(std::lround(px)), int(std::lround(py)), event.GetX(), event.GetY());
        return;
    }
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas->ScreenToModel(x, y))
        return;
    float ex = 0, ey = 0;
    AlongReference(object, x, y, ex, ey);
    m_canvas->BeginTempDraw();
    if (!m_canvas->HasContext())
        return;
    DrawDirectionLine(m_canvas, sx, sy, ex, ey);
    m_canvas->EndTempDraw();
}

void CToolAdjustGrain::Reset()
{
    SetToolCursor(wxS("Select.cur"));
    m_pieceName.clear();
    m_busy = false;
    bool deselected = false;
    CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr;
    // Only a reference that still exists is deselected, and only then is a full redraw asked for.
    if (CDataObj* object = data && m_reference >= 0 ? data->GetObject(m_reference) : nullptr)
    {
        object->Select(false, false);
        deselected = true;
    }
    m_reference = -1;
    if (m_canvas)
        m_canvas->Render(deselected);
}

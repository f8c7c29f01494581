// The placement methods of a grading rule: where its target goes in every
// size but the base size.
#include "garvel/garment/YardMethod.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PolylineF.h"
#include "output/FloatArray.h"

namespace {
// Tolerance for a vanishing span between two shares, a zero offset along the normal, a zero turn
// and a knot at a curve's end.
constexpr float kZero = 0.00001f;
// How far both polylines of an extend-collide rule run on past their ends.
constexpr float kCollideReach = 10000;

// Only lines and curves count as edges; null does not.
bool IsEdge(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline());
}

// The end of the edge other than pt; null when pt is neither end.
CPointF* OtherEnd(const CDataObj* edge, const CPointF* pt)
{
    // Ends are matched by pointer, so it must be the very point object, not one at the same place.
    const int n = edge->NumPoints();
    if (n < 2)
        return nullptr;
    CPointF* first = edge->Point(0);
    CPointF* last = edge->Point(n - 1);
    if (first == pt)
        return last;
    if (last == pt)
        return first;
    return nullptr;
}

bool IsEnd(const CDataObj* edge, const CPointF* pt)
{
    // Also by pointer; a single-point object has that point at both ends.
    const int n = edge->NumPoints();
    return n > 0 && (edge->Point(0) == pt || edge->Point(n - 1) == pt);
}

// The crossing of the whole lines through (a, b) and (c, d); false when
// they are parallel.
bool LineCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float& x, float& y)
{
    return CMathOp::SegSegCross(ax, ay, bx, by, cx, cy, dx, dy, &x, &y, nullptr, nullptr);
}
} // namespace

// ---------------------------------------------------------------- frame

void CYardMethod::DoYard()
{
    CActionList* history = GetHistory();
    if (!history)
        return;
    // The placement methods switch the shown size as they go, so the shown size and show-all flag
    // are kept here and put back, even for an unknown method, which does nothing.
    const wxString shown = history->GetCurSize();
    const bool all = history->IsShowAllSize();
    switch (m_method)
    {
    case NORMAL:
        DoNormalYard();
        break;
    case HORZ_PARALLEL:
        DoHorzPYard();
        break;
    case VERT_PARALLEL:
        DoVertPYard();
        break;
    case BOTH_PARALLEL:
        DoBothPYard();
        break;
    case BETWEEN:
        DoBetweenYard();
        break;
    case POINT_DISTANCE:
        DoPtDistYard();
        break;
    case SEGMENT_LENGTH:
        DoSegmentYard();
        break;
    case DIRECT_CROSS:
        DoCrossYard();
        break;
    case EXTEND_COLLIDE:
        DoExtendYard();
        break;
    case ALIGN:
        DoAlignYard();
        break;
    default:
        break;
    }
    history->ShowSize(shown);
    history->ShowAllSize(all);
}

CDataManage* CYardMethod::ShowBase(int& baseRow)
{
    CActionList* history = GetHistory();
    // The base size is the table's primary row; an empty name or no history stops a placement
    // method before it touches any size.
    const wxString base = m_table.GetPrimary(true);
    if (!history || base.empty())
        return nullptr;
    history->ShowSize(base);
    baseRow = m_table.GetRowIndex(base);
    return history->GetDM();
}

void CYardMethod::ForOtherSizes(int baseRow, const std::function<void(int row, CDataManage* store)>& apply)
{
    CActionList* history = GetHistory();
    // Each row is shown before its store is asked for, so apply works in the shown size; history
    // is unchecked, and every caller calls this only after ShowBase has succeeded.
    for (int i = 0; i < m_table.GetRowCount(); ++i)
    {
        if (i == baseRow)
            continue;
        history->ShowSize(m_table.GetRow(i)->GetName());
        if (CDataManage* store = history->GetDM())
            apply(i, store);
    }
}

CFlagBase* CYardMethod::TargetFlag(CDataManage* store, CDataObj** object) const
{
    if (!IsFlagYard() || !store)
        return nullptr;
    // The flag id is the target plus 10000: target -9997 names flag 3. Only notch (normal) and cut
    // flags on a line or curve are accepted.
    CFlagBase* flag = store->GetFlags().GetFlag(GetFlag());
    if (!flag || !(flag->IsNormal() || flag->IsCutter()))
        return nullptr;
    CDataObj* obj = store->GetObject(flag->GetEdge());
    if (!IsEdge(obj))
        return nullptr;
    if (object)
        *object = obj;
    return flag;
}

float CYardMethod::FractionOn(CDataObj* object, float x, float y)
{
    // The parameter GetNearestPt writes into t is taken as the share of the object's length.
    float t = 0;
    object->GetNearestPt(x, y, t);
    return t;
}

void CYardMethod::PlaceFlag(CFlagBase* flag, CDataObj* object, float t)
{
    // A cut flag placed by a share of its edge is placed by length from
    // here on.
    if (flag->IsCutter())
        static_cast<CCutFlag*>(flag)->SetScale(false);
    // The position is set from the object's start, so an edge direction of 0 is turned to 1 and
    // the flag's side swapped with it.
    if (flag->GetEdgeDir() == 0)
    {
        flag->SetEdgeDir(1);
        flag->SetFlagDir(flag->GetFlagDir() == FLAGDIR_LEFT ? FLAGDIR_RIGHT : FLAGDIR_LEFT);
    }
    // By length: an edge 40 long and t 0.25 put the flag 10 from the start.
    flag->SetPos(object->GetLength() * t);
}

// ---------------------------------------------------------------- 1: normal

void CYardMethod::DoNormalYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base)
        return;
    if (IsFlagYard())
    {
        float fx = 0, fy = 0;
        CFlagBase* flag = TargetFlag(base, nullptr);
        if (!flag || !flag->GetPos(fx, fy, false))
            return;
        ForOtherSizes(b, [&](int i, CDataManage* store) {
            CDataObj* obj = nullptr;
            CFlagBase* sized = TargetFlag(store, &obj);
            float x = 0, y = 0;
            if (!sized || !sized->GetPos(x, y, false))
                return;
            // A point at the flag's place becomes a control point of the
            // edge, and the edge is bent to carry it to the graded place.
            if (obj->IsLine())
                obj = static_cast<CLine*>(obj)->ConvertToSpline();
            CSpline* curve = static_cast<CSpline*>(obj);
            // A failed conversion (null) or no insert position skips the size.
            const int at = curve ? curve->FindInsertPos(x, y) : -1;
            if (at < 0)
                return;
            CPointF* pt = store->GetPM()->NewPoint();
            pt->x(x);
            pt->y(y);
            curve->InsertPoint(at, pt);
            // Graded place = base place + h along the x axis + v along the y axis: base (10, 20),
            // h 1, v -0.5 and plain axes give (11, 19.5).
            const float h = m_table.GetAsFloat(i, 0), v = m_table.GetAsFloat(i, 1);
            const float gx = fx + h * m_xAxisX + v * m_yAxisX, gy = fy + h * m_xAxisY + v * m_yAxisY;
            wxArrayInt done;
            store->DoYard(pt->GetID(), gx, gy, &done);
            // The flag then takes the share of the bent curve nearest the graded place.
            PlaceFlag(sized, curve, FractionOn(curve, gx, gy));
        });
        return;
    }
    const CPointF* p = base->GetPoint(m_target);
    if (!p)
        return;
    // The base coordinates are copied before the loop shows other sizes; each size applies the
    // same sum with its own row.
    const float px = p->x(), py = p->y();
    ForOtherSizes(b, [&](int i, CDataManage* store) {
        const float h = m_table.GetAsFloat(i, 0), v = m_table.GetAsFloat(i, 1);
        wxArrayInt done;
        store->DoYard(m_target, px + h * m_xAxisX + v * m_yAxisX, py + h * m_xAxisY + v * m_yAxisY, &done);
    });
}

// ---------------------------------------------------------------- 2, 3, 4: parallel

void CYardMethod::DoHorzPYard()
{
    DoParallelYard(true);
}

void CYardMethod::DoVertPYard()
{
    DoParallelYard(false);
}

void CYardMethod::DoParallelYard(bool horizontal)
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    // Flag rules are not graded by the parallel methods.
    if (!base || IsFlagYard())
        return;
    const CPointF* p = base->GetPoint(m_target);
    const CDataObj* edge = base->GetObject(m_param1);
    if (!p || !IsEdge(edge))
        return;
    // m_param1 must be a line or curve with the target at one end; its other end is found again in
    // each size by id.
    const CPointF* o = OtherEnd(edge, p);
    if (!o)
        return;
    const float px = p->x(), py = p->y(), ox = o->x(), oy = o->y();
    const int otherId = o->GetID();
    // Offsets run along one axis; the point slides along the other.
    const float ax = horizontal ? m_xAxisX : m_yAxisX, ay = horizontal ? m_xAxisY : m_yAxisY;
    const float sx = horizontal ? m_yAxisX : m_xAxisX, sy = horizontal ? m_yAxisY : m_xAxisY;
    ForOtherSizes(b, [&](int i, CDataManage* store) {
        const CPointF* moved = store->GetPoint(otherId);
        if (!moved)
            return;
        const float dx = moved->x() - ox, dy = moved->y() - oy;
        const float step = m_table.GetAsFloat(i, horizontal ? 0 : 1);
        // q is the base point stepped along the offset axis; the point slides from q along the
        // other axis onto the edge's line shifted by its other end's move, or stays at q if
        // parallel. Base p (0, 0), o (10, 10), plain axes, horizontal, step 2, o moved (0, 1):
        // line y = x + 1 meets x = 2 at (2, 3).
        const float qx = px + step * ax, qy = py + step * ay;
        float x = qx, y = qy;
        if (!LineCross(ox + dx, oy + dy, px + dx, py + dy, qx, qy, qx + sx, qy + sy, x, y))
        {
            x = qx;
            y = qy;
        }
        wxArrayInt done;
        store->DoYard(m_target, x, y, &done);
    });
}

void CYardMethod::DoBothPYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base || IsFlagYard())
        return;
    const CPointF* p = base->GetPoint(m_target);
    const CDataObj* e1 = base->GetObject(m_param1);
    const CDataObj* e2 = base->GetObject(m_param2);
    if (!p || !IsEdge(e1) || !IsEdge(e2))
        return;
    // Both edges must end at the target; each is shifted by how its other end moved, and the point
    // goes where the two shifted lines cross, without using the table.
    const CPointF* o1 = OtherEnd(e1, p);
    const CPointF* o2 = OtherEnd(e2, p);
    if (!o1 || !o2)
        return;
    const float px = p->x(), py = p->y();
    const float o1x = o1->x(), o1y = o1->y(), o2x = o2->x(), o2y = o2->y();
    const int id1 = o1->GetID(), id2 = o2->GetID();
    ForOtherSizes(b, [&](int, CDataManage* store) {
        const CPointF* m1 = store->GetPoint(id1);
        const CPointF* m2 = store->GetPoint(id2);
        if (!m1 || !m2)
            return;
        const float d1x = m1->x() - o1x, d1y = m1->y() - o1y;
        const float d2x = m2->x() - o2x, d2y = m2->y() - o2y;
        float x = px, y = py;
        // p (0, 0), o1 (10, 0) moved (0, 1), o2 (0, 10) moved (2, 0): lines y = 1 and x = 2 give
        // (2, 1); parallel lines keep the base place.
        if (!LineCross(o1x + d1x, o1y + d1y, px + d1x, py + d1y, o2x + d2x, o2y + d2y, px + d2x, py + d2y, x, y))
        {
            x = px;
            y = py;
        }
        wxArrayInt done;
        store->DoYard(m_target, x, y, &done);
    });
}

// ---------------------------------------------------------------- 5: between

void CYardMethod::DoBetweenYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    // Two distinct reference points are needed; the table is not used.
    if (!base || m_param1 == m_param2)
        return;
    const CPointF* a = base->GetPoint(m_param1);
    const CPointF* bp = base->GetPoint(m_param2);
    if (!a || !bp)
        return;
    const int idA = m_param1, idB = m_param2;
    if (IsFlagYard())
    {
        CDataObj* obj = nullptr;
        CFlagBase* flag = TargetFlag(base, &obj);
        float fx = 0, fy = 0;
        if (!flag || !flag->GetPos(fx, fy, false))
            return;
        const float tF = FractionOn(obj, fx, fy);
        const float tA = FractionOn(obj, a->x(), a->y());
        const float tB = FractionOn(obj, bp->x(), bp->y());
        // r is the flag's place between A and B by share of the edge: tA 0.2, tB 0.6, tF 0.3 give
        // 0.25, so a size with 0.1 and 0.5 puts the flag at 0.2. When the shares differ by less
        // than kZero, r is 1 and the flag takes B's share.
        const float r = std::fabs(tB - tA) >= kZero ? (tF - tA) / (tB - tA) : 1.0f;
        ForOtherSizes(b, [&](int, CDataManage* store) {
            const CPointF* a2 = store->GetPoint(idA);
            const CPointF* b2 = store->GetPoint(idB);
            CDataObj* edge = nullptr;
            CFlagBase* sized = TargetFlag(store, &edge);
            if (!a2 || !b2 || !sized)
                return;
            const float ta = FractionOn(edge, a2->x(), a2->y());
            const float tb = FractionOn(edge, b2->x(), b2->y());
            PlaceFlag(sized, edge, ta + (tb - ta) * r);
        });
        return;
    }
    const CPointF* p = base->GetPoint(m_target);
    if (!p)
        return;
    float fx = 0, fy = 0, u = 0;
    // u locates the target's foot on line AB and w is its distance from segment AB, signed by
    // side; each size rebuilds the foot at u along its own AB and hands foot and w to
    // CalcuPtWithSegmentApeak for the target's place.
    CMathOp::PtToLineApeak(p->x(), p->y(), a->x(), a->y(), bp->x(), bp->y(), fx, fy, &u);
    const int side = CMathOp::PtToLineDirect(p->x(), p->y(), a->x(), a->y(), bp->x(), bp->y(), false);
    const float w = float(side) * CMathOp::PtToSegment(p->x(), p->y(), a->x(), a->y(), bp->x(), bp->y());
    ForOtherSizes(b, [&](int, CDataManage* store) {
        const CPointF* a2 = store->GetPoint(idA);
        const CPointF* b2 = store->GetPoint(idB);
        if (!a2 || !b2)
            return;
        const float mx = a2->x() + u * (b2->x() - a2->x()), my = a2->y() + u * (b2->y() - a2->y());
        float x = mx, y = my;
        CMathOp::CalcuPtWithSegmentApeak(a2->x(), a2->y(), b2->x(), b2->y(), mx, my, w, x, y);
        wxArrayInt done;
        store->DoYard(m_target, x, y, &done);
    });
}

// ---------------------------------------------------------------- 6, 7: along an object

void CYardMethod::DoPtDistYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base)
        return;
    const CPointF* r = base->GetPoint(m_param1);
    if (!r)
        return;
    const int idR = m_param1;
    if (IsFlagYard())
    {
        CDataObj* obj = nullptr;
        CFlagBase* flag = TargetFlag(base, &obj);
        float fx = 0, fy = 0;
        if (!flag || !flag->GetPos(fx, fy, false))
            return;
        // The graded distance is the base straight-line distance d0 plus column 0: d0 5 and step
        // 0.5 put the flag 5.5 from the reference, searched backward when the flag lies before the
        // reference on the edge.
        const float d0 = CMathOp::Dist(r->x(), r->y(), fx, fy);
        const bool backward = FractionOn(obj, fx, fy) < FractionOn(obj, r->x(), r->y());
        ForOtherSizes(b, [&](int i, CDataManage* store) {
            const CPointF* r2 = store->GetPoint(idR);
            CDataObj* edge = nullptr;
            CFlagBase* sized = TargetFlag(store, &edge);
            if (!r2 || !sized)
                return;
            // The reference's coordinates, as GetNearestPt leaves them, are where the search
            // starts.
            float rx = r2->x(), ry = r2->y(), t = 0;
            edge->GetNearestPt(rx, ry, t);
            float x = rx, y = ry;
            edge->CatchPtWithLineDist(rx, ry, backward, m_table.GetAsFloat(i, 0) + d0, x, y);
            PlaceFlag(sized, edge, FractionOn(edge, x, y));
        });
        return;
    }
    CPointF* p = base->GetPoint(m_target);
    if (!p)
        return;
    // The object is m_param2 when it exists, else the one of the reference's piece carrying both
    // points.
    CDataObj* obj = base->GetObject(m_param2);
    if (!obj)
        obj = FindObject(base, base->GetPoint(m_param1), p);
    if (!obj)
        return;
    const float d0 = CMathOp::Dist(r->x(), r->y(), p->x(), p->y());
    const bool backward = FractionOn(obj, p->x(), p->y()) < FractionOn(obj, r->x(), r->y());
    const int objId = obj->GetID();
    ForOtherSizes(b, [&](int i, CDataManage* store) {
        CPointF* p2 = store->GetPoint(m_target);
        const CPointF* r2 = store->GetPoint(idR);
        CDataObj* edge = store->GetObject(objId);
        if (!p2 || !r2 || !edge)
            return;
        const float h = m_table.GetAsFloat(i, 0);
        float x = r2->x(), y = r2->y();
        edge->CatchPtWithLineDist(r2->x(), r2->y(), backward, h + d0, x, y);
        // When the target is a control point of a curve, the curve is refitted so that point can
        // travel along or past its end, lengthened by twice the step; a failed refit skips the
        // size.
        if (edge->IsSpline())
        {
            CSpline* curve = static_cast<CSpline*>(edge);
            if (curve->GetPointIndex(p2) >= 0 && !RefitCurveEnd(curve, p2, x, y, 2 * std::fabs(h)))
                return;
        }
        wxArrayInt done;
        // The object, already refitted, is put in done before the move.
        done.Add(objId);
        store->DoYard(m_target, x, y, &done);
    });
}

void CYardMethod::DoSegmentYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base)
        return;
    const CPointF* r = base->GetPoint(m_param1);
    if (!r)
        return;
    const int idR = m_param1;
    if (IsFlagYard())
    {
        CDataObj* obj = nullptr;
        CFlagBase* flag = TargetFlag(base, &obj);
        float fx = 0, fy = 0;
        if (!flag || !flag->GetPos(fx, fy, false))
            return;
        const float tF = FractionOn(obj, fx, fy), tR = FractionOn(obj, r->x(), r->y());
        const bool backward = tF < tR;
        // l0 is the length along the object between reference and target, made positive: length
        // 40, tF 0.75 and tR 0.25 give 20 forward.
        const float l0 = obj->GetLength() * (tF - tR) * (backward ? -1.0f : 1.0f);
        ForOtherSizes(b, [&](int i, CDataManage* store) {
            const CPointF* r2 = store->GetPoint(idR);
            CDataObj* edge = nullptr;
            CFlagBase* sized = TargetFlag(store, &edge);
            if (!r2 || !sized)
                return;
            float rx = r2->x(), ry = r2->y(), t = 0;
            edge->GetNearestPt(rx, ry, t);
            float x = rx, y = ry;
            edge->CatchPtByObjLen(rx, ry, backward, m_table.GetAsFloat(i, 0) + l0, x, y);
            PlaceFlag(sized, edge, FractionOn(edge, x, y));
        });
        return;
    }
    CPointF* p = base->GetPoint(m_target);
    CDataObj* obj = FindObject(base, base->GetPoint(m_param1), p);
    if (!p || !obj)
        return;
    const float tP = FractionOn(obj, p->x(), p->y()), tR = FractionOn(obj, r->x(), r->y());
    const bool backward = tP < tR;
    const float l0 = obj->GetLength() * (tP - tR) * (backward ? -1.0f : 1.0f);
    // The normal at the point in the base size carries the vertical offset.
    float nx = 0, ny = 0;
    // A line's normal is asked at parameter 0; a curve's at the target's knot.
    if (obj->IsSpline())
        obj->GetNormal(static_cast<CSpline*>(obj)->FindKnot(p->x(), p->y()), nx, ny);
    else
        obj->GetNormal(0, nx, ny);
    const int objId = obj->GetID();
    ForOtherSizes(b, [&](int i, CDataManage* store) {
        CPointF* p2 = store->GetPoint(m_target);
        const CPointF* r2 = store->GetPoint(idR);
        CDataObj* edge = store->GetObject(objId);
        if (!p2 || !r2 || !edge)
            return;
        // Column 0 changes the length along the edge; column 1 then moves the target off it along
        // the base normal, so 0.3 with normal (0, 1) lifts it 0.3. done is cleared before that
        // second move.
        const float h = m_table.GetAsFloat(i, 0), v = m_table.GetAsFloat(i, 1);
        float x = r2->x(), y = r2->y();
        edge->CatchPtByObjLen(r2->x(), r2->y(), backward, h + l0, x, y);
        if (edge->IsSpline())
        {
            CSpline* curve = static_cast<CSpline*>(edge);
            if (curve->GetPointIndex(p2) >= 0 && !RefitCurveEnd(curve, p2, x, y, 2 * std::fabs(h)))
                return;
        }
        wxArrayInt done;
        done.Add(objId);
        store->DoYard(m_target, x, y, &done);
        done.Clear();
        if (std::fabs(v) >= kZero)
            store->DoYard(m_target, x + v * nx, y + v * ny, &done);
    });
}

// ---------------------------------------------------------------- 8, 9: meeting an object

void CYardMethod::DoCrossYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base || IsFlagYard())
        return;
    const CPointF* p = base->GetPoint(m_target);
    const CDataObj* c = base->GetObject(m_param1);
    if (!p || !c)
        return;
    // The edge that runs into the point: one that ends there, else any
    // other object through it.
    wxArrayInt users;
    base->GetObjsUsePt(m_target, users);
    CDataObj* edge = nullptr;
    CDataObj* other = nullptr;
    // The search stops at the first user that ends at the point; one that only passes through is
    // kept as a fallback, and c itself never counts.
    for (size_t k = 0; k < users.GetCount() && !edge; ++k)
    {
        CDataObj* obj = base->GetObject(users[k]);
        if (!obj || obj == c)
            continue;
        if (IsEnd(obj, p))
            edge = obj;
        else if (!other)
            other = obj;
    }
    if (!edge)
        edge = other;
    if (!edge)
        return;
    // o is the edge's far end, or its first point when the target is not the first.
    const CPointF* o = edge->Point(0) == p ? edge->Point(edge->NumPoints() - 1) : edge->Point(0);
    if (!o)
        return;
    float vx = 0, vy = 0;
    // Direction o to target and a reach of 1.5 times the edge's length come from the base size; in
    // each size the target goes where the cross object meets the segment that far along it from
    // the edge's own far end, and stays put without a crossing.
    CMathOp::GetVector(o->x(), o->y(), p->x(), p->y(), vx, vy);
    const float reach = 1.5f * edge->GetLength();
    const int edgeId = edge->GetID(), crossId = m_param1;
    ForOtherSizes(b, [&](int, CDataManage* store) {
        CPointF* p2 = store->GetPoint(m_target);
        CDataObj* c2 = store->GetObject(crossId);
        CDataObj* e2 = store->GetObject(edgeId);
        if (!p2 || !c2 || !e2 || e2->NumPoints() < 1)
            return;
        const CPointF* o2 = e2->Point(0) == p2 ? e2->Point(e2->NumPoints() - 1) : e2->Point(0);
        if (!o2)
            return;
        float x = 0, y = 0;
        if (c2->Cross(o2->x(), o2->y(), o2->x() + reach * vx, o2->y() + reach * vy, x, y, true) > 0)
        {
            wxArrayInt done;
            store->DoYard(m_target, x, y, &done);
        }
    });
}

void CYardMethod::DoExtendYard()
{
    int b = -1;
    CDataManage* base = ShowBase(b);
    if (!base || IsFlagYard())
        return;
    const CPointF* p = base->GetPoint(m_target);
    const CDataObj* c = base->GetObject(m_param1);
    if (!p || !c)
        return;
    wxArrayInt users;
    base->GetObjsUsePt(m_target, users);
    const CDataObj* edge = nullptr;
    // Unlike the cross rule, the edge must end at the target.
    for (size_t k = 0; k < users.GetCount() && !edge; ++k)
    {
        const CDataObj* obj = base->GetObject(users[k]);
        if (obj && obj != c && IsEnd(obj, p))
            edge = obj;
    }
    if (!edge)
        return;
    const int edgeId = edge->GetID(), reachId = m_param1;
    ForOtherSizes(b, [&](int, CDataManage* store) {
        CPointF* p2 = store->GetPoint(m_target);
        CDataObj* c2 = store->GetObject(reachId);
        CDataObj* e2 = store->GetObject(edgeId);
        if (!p2 || !c2 || !e2)
            return;
        CPolylineF towards, along;
        // Both objects become polylines lengthened by kCollideReach at each end, so a meeting
        // beyond either end is still found; an empty conversion or no crossing skips the size.
        if (towards.FromVector(c2) < 1 || along.FromVector(e2) < 1)
            return;
        towards.ExtendBegin(kCollideReach);
        towards.ExtendEnd(kCollideReach);
        along.ExtendBegin(kCollideReach);
        along.ExtendEnd(kCollideReach);
        CFloatArray xs, ys;
        if (towards.Cross(along, &xs, &ys) < 1)
            return;
        // Of several crossings the one nearest the target's place in this size wins, and twice
        // that distance is how far a curve edge is lengthened for the refit.
        unsigned nearest = 0;
        float best = CMathOp::Dist(p2->x(), p2->y(), xs[0], ys[0]);
        for (unsigned k = 1; k < xs.GetCount(); ++k)
        {
            const float d = CMathOp::Dist(p2->x(), p2->y(), xs[k], ys[k]);
            if (d < best)
            {
                best = d;
                nearest = k;
            }
        }
        const float x = xs[nearest], y = ys[nearest];
        if (e2->IsSpline() && !RefitCurveEnd(static_cast<CSpline*>(e2), p2, x, y, 2 * best))
            return;
        wxArrayInt done;
        done.Add(edgeId);
        store->DoYard(m_target, x, y, &done);
    });
}

// ---------------------------------------------------------------- 100: align

void CYardMethod::DoAlignYard()
{
    CActionList* history = GetHistory();
    // Align walks the garment's size table rather than the rule's, takes the base from GetBaseSize
    // and never switches the shown size.
    CGarment* garment = m_owner ? m_owner->GetGarment() : nullptr;
    CGrid* sizes = garment ? garment->GetSizeGrid() : nullptr;
    if (!history || !sizes || IsFlagYard())
        return;
    CDataManage* base = history->GetDM(history->GetBaseSize());
    const CPointF* bp = base ? base->GetPoint(m_target) : nullptr;
    if (!bp)
        return;
    // A reference other than the target turns each size as well as shifting it; that reference
    // must then exist in the base.
    const bool turn = m_param1 != m_target;
    const CPointF* r = turn ? base->GetPoint(m_param1) : nullptr;
    if (turn && !r)
        return;
    // The last column of the size table is not visited.
    for (int c = 0; c + 1 < sizes->GetColumnCount(); ++c)
    {
        CDataManage* store = history->GetDM(sizes->GetColumn(c)->GetName());
        if (!store || store == base)
            continue;
        CPointF* p = store->GetPoint(m_target);
        const CPointF* r2 = turn ? store->GetPoint(m_param1) : nullptr;
        if (!p || (turn && !r2))
            continue;
        CPiece* piece = nullptr;
        std::vector<CPointF*> moving;
        // For a target in a piece, every point of the piece's outline, inner lines and holes
        // moves; otherwise the point manager's OffsetWithoutPiece does the move.
        if (store->GetPM()->IsPiecePt(p, &piece) && piece)
        {
            wxArrayInt objects, points;
            for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
                for (size_t i = 0; i < list->GetCount(); ++i)
                    objects.Add((*list)[i]);
            store->GetObjsPts(objects, &points);
            for (size_t i = 0; i < points.GetCount(); ++i)
                if (CPointF* q = store->GetPoint(points[i]))
                    moving.push_back(q);
        }
        // The shift brings the target to its base place: base (10, 10) and size (12, 9) give (-2,
        // 1).
        const float dx = bp->x() - p->x(), dy = bp->y() - p->y();
        if (piece)
            for (CPointF* q : moving)
                q->Offset(dx, dy);
        else
            store->GetPM()->OffsetWithoutPiece(dx, dy);
        if (!turn)
            continue;
        // The angle is taken after the shift, between the base line target to reference and this
        // size's; below kZero nothing turns, else everything moved turns about the target, which
        // stays.
        const float a = CMathOp::SegSegAngle(bp->x(), bp->y(), r->x(), r->y(), p->x(), p->y(), r2->x(), r2->y(), false);
        if (std::fabs(a) < kZero)
            continue;
        if (piece)
        {
            for (CPointF* q : moving)
                if (q != p)
                    q->Rotate(p, a);
        }
        else
            store->GetPM()->RotateWithoutPiece(p, a);
    }
}

// ---------------------------------------------------------------- curve ends and objects

bool CYardMethod::RefitCurveEnd(CSpline* curve, CPointF* pt, float x, float y, float ext)
{
    const int k = curve->GetPointIndex(pt);
    const int n = curve->GetPointCount();
    // pt must be a control point of a curve of at least two points.
    if (k < 0 || n < 2)
        return false;
    std::vector<CPointF*> points;
    for (int i = 0; i < n; ++i)
        points.push_back(curve->GetPoint(i));
    // A curve through one point twice (a closed one) has no end to move.
    {
        std::vector<CPointF*> sorted = points;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return false;
    }
    // The lengthened copy is owned here and deleted before returning.
    CBSpline* extended = curve->ExtendBSpline(ext);
    if (!extended)
        return false;
    // pt sits at (x, y) while knots are found, so its knot gives its new order among the others.
    const float oldX = pt->x(), oldY = pt->y();
    pt->x(x);
    pt->y(y);
    std::vector<float> knots;
    for (CPointF* q : points)
    {
        // Held while the curve lets go of it, so that the store keeps it.
        q->IncrementRefCount();
        knots.push_back(extended->FindKnot(q->x(), q->y()));
    }
    // The curve is emptied and rebuilt from the points in knot order.
    while (curve->GetPointCount() > 0)
        curve->DeletePoint(0);
    // In curve order by knot; a point passes another only on a smaller knot.
    for (size_t i = 1; i < points.size(); ++i)
        for (size_t j = i; j > 0 && knots[j] < knots[j - 1]; --j)
        {
            std::swap(knots[j], knots[j - 1]);
            std::swap(points[j], points[j - 1]);
        }
    // Each point is put on the lengthened curve at its knot, which keeps the shape, then added
    // back and released.
    for (size_t i = 0; i < points.size(); ++i)
    {
        float sx = points[i]->x(), sy = points[i]->y();
        extended->GetSplinePt(knots[i], sx, sy);
        points[i]->x(sx);
        points[i]->y(sy);
        curve->AddPoint(points[i]);
        points[i]->DecrementRefCount();
    }
    CPointManage* store = curve->GetPM();
    auto keepOldEnd = [&](int at) {
        if (!store)
            return;
        CPointF* old = store->NewPoint();
        old->x(oldX);
        old->y(oldY);
        curve->InsertPoint(at, old);
    };
    // Moving the first point: points now before it are the ones passed and are dropped; if the old
    // end's knot on the rebuilt curve is not 0 the curve grew, and a new point at the old place
    // goes in after pt. The last point mirrors this with knot 1.
    if (k == 0)
    {
        while (curve->GetPointCount() > 0 && curve->GetPoint(0) != pt)
            curve->DeletePoint(0);
        if (std::fabs(curve->FindKnot(oldX, oldY)) >= kZero)
            keepOldEnd(1);
    }
    else if (k == n - 1)
    {
        while (curve->GetPointCount() > 0 && curve->GetPoint(curve->GetPointCount() - 1) != pt)
            curve->DeletePoint(curve->GetPointCount() - 1);
        if (std::fabs(curve->FindKnot(oldX, oldY) - 1) >= kZero)
            keepOldEnd(curve->GetPointCount() - 1);
    }
    delete extended;
    // pt goes back to its old place; the caller's DoYard makes the move.
    pt->x(oldX);
    pt->y(oldY);
    return true;
}

CDataObj* CYardMethod::FindObject(CDataManage* store, CPointF* r, CPointF* p)
{
    if (!store || !r || !p)
        return nullptr;
    CPiece* piece = nullptr;
    // Only the piece holding r is searched; r outside any piece gives null.
    if (!store->GetPM()->IsPiecePt(r, &piece) || !piece)
        return nullptr;
    for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
        for (size_t i = 0; i < list->GetCount(); ++i)
        {
            CDataObj* obj = store->GetObject((*list)[i]);
            if (!obj)
                continue;
            // An object qualifies when it uses both points, uses one and passes through the other,
            // or passes through both; the first in list order wins.
            const bool usesR = obj->IsObjectPt(r->GetID()), usesP = obj->IsObjectPt(p->GetID());
            if (usesR && usesP)
                return obj;
            if (usesR && obj->PtOnObject(p->x(), p->y()))
                return obj;
            if (usesP && obj->PtOnObject(r->x(), r->y()))
                return obj;
            if (!usesR && !usesP && obj->PtOnObject(p->x(), p->y()) && obj->PtOnObject(r->x(), r->y()))
                return obj;
        }
    return nullptr;
}

// Circles by centre and a point on them or by centre and radius, and the
// arc that rounds the corner between two lines or splines.
#include <cmath>
#include <memory>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// The arc's end tangents are the objects' tangents stretched by this.
constexpr float kTangentScale = 1.75f;

// True only for a non-null line or spline with at least two points. DoDrawCirque checks both
// objects with this before it adds the arc spline.
bool IsLineOrSpline(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline()) && obj->NumPoints() >= 2;
}

// The point at a length from one end of a line or spline, held onto the
// object, and the object's tangent there. False when the object has no
// curve to measure on.
bool PointAlong(CDataObj* obj, bool fromEnd, float length, float& x, float& y, float& tx, float& ty)
{
    // Measuring starts at the object's last point when fromEnd is set, and at its first point
    // otherwise. If that point is missing, there is nothing to measure from.
    const CPointF* end = obj->Point(fromEnd ? obj->NumPoints() - 1 : 0);
    if (!end)
        return false;
    // CatchPtByObjLen writes the point at that length into x and y. If the result is not a
    // coordinate, the length could not be found on the object.
    obj->CatchPtByObjLen(end->x(), end->y(), fromEnd, length, x, y);
    if (!CMathOp::IsCoordinate(x, y))
        return false;
    // For a spline, the tangent is taken at the knot nearest the caught point. A knot outside the
    // curve's knot range is clamped to the nearer bound, and the point is recomputed there, so x,
    // y and the tangent agree.
    if (obj->IsSpline())
    {
        CSpline* spline = static_cast<CSpline*>(obj);
        CBSpline* curve = spline->GetBSpline();
        if (!curve)
            return false;
        float knot = spline->FindKnot(x, y);
        if (knot < curve->MinKnot() || knot > curve->MaxKnot())
        {
            knot = knot < curve->MinKnot() ? curve->MinKnot() : curve->MaxKnot();
            if (!curve->GetSplinePt(knot, x, y))
                return false;
        }
        return spline->GetTangent(knot, tx, ty);
    }
    // For a line, the nearest-point parameter t is clamped to 0..1 and the point is recomputed by
    // percent. The tangent is then always taken on the segment itself.
    float t = 0;
    obj->GetNearestPt(x, y, t);
    if (t < 0 || t > 1)
    {
        t = t < 0 ? 0.0f : 1.0f;
        obj->GetPtByPercent(t, x, y);
    }
    return obj->GetTangent(t, tx, ty);
}
} // namespace

// In refit mode the two point methods are repaired and written back in the order they were read,
// and nothing is drawn. Otherwise both points are made, and the circle's centre is the first one.
bool CActionList::DoDrawCircle1(RECORD* record, bool refit)
{
    CMemFile file;
    CPtGenMethod centreMethod, onMethod;
    if (!OpenPayload(record, file) || !centreMethod.Load(&file) || !onMethod.Load(&file))
        return false;
    if (refit)
    {
        RepairMethod(centreMethod);
        RepairMethod(onMethod);
        CMemFile out;
        centreMethod.Save(&out);
        onMethod.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CPointF* centre = store ? NewPoint(centreMethod, nullptr) : nullptr;
    if (!centre)
        return false;
    // If the second point cannot be made, the centre made for this step is dropped again. A
    // failing step leaves no made point behind.
    CPointF* on = NewPoint(onMethod, nullptr);
    if (!on)
    {
        DropMadePoint(centre, centreMethod);
        return false;
    }
    // The radius is measured before the on-circle point is dropped, because dropping it may remove
    // it. For example, centre (0,0) and point (3,4) give radius 5.
    const float radius = CMathOp::Dist(centre->x(), centre->y(), on->x(), on->y());
    // Only a point the step made goes again: a caught point of the drawing
    // stays with its rule and flags.
    if (on != centre)
        DropMadePoint(on, onMethod);
    // If the store refuses the circle, the centre is dropped, just as when the second point fails.
    CCircle* circle = store->AddCircle(centre, radius);
    if (!circle)
    {
        DropMadePoint(centre, centreMethod);
        return false;
    }
    circle->SetGenIndex(m_curIndex);
    return true;
}

// The radius is the expression's value plus the table's addition. For example, an expression of 10
// with a table value of -2 gives 8. The radius must be finite and a coordinate before AddCircle is
// tried.
bool CActionList::DoDrawCircle2(RECORD* record, bool refit)
{
    CMemFile file;
    CPtGenMethod centreMethod;
    wxString text;
    CGrid table;
    // The payload holds the centre method and then the number, read by ReadNumber. Refit writes
    // the text and the table back in that same order.
    if (!OpenPayload(record, file) || !centreMethod.Load(&file) || !ReadNumber(file, text, table))
        return false;
    if (refit)
    {
        RepairMethod(centreMethod);
        RepairTable(table);
        CMemFile out;
        centreMethod.Save(&out);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CPointF* centre = store ? NewPoint(centreMethod, nullptr) : nullptr;
    if (!centre)
        return false;
    const float radius = ExpressionValue(text) + TableValue(table);
    CCircle* circle = std::isfinite(radius) && CMathOp::IsCoordinate(radius) ? store->AddCircle(centre, radius) : nullptr;
    if (!circle)
    {
        DropMadePoint(centre, centreMethod);
        return false;
    }
    circle->SetGenIndex(m_curIndex);
    return true;
}

// The payload is read per object: id, end flag, then number, first for object 1 and then for
// object 2. Refit repairs only the two tables and rewrites the ids and flags as they were read.
bool CActionList::DoDrawCirque(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id1 = -1, id2 = -1;
    bool end1 = false, end2 = false;
    wxString text1, text2;
    CGrid table1, table2;
    if (!OpenPayload(record, file) || !file.Read(id1) || !file.Read(end1) || !ReadNumber(file, text1, table1) ||
        !file.Read(id2) || !file.Read(end2) || !ReadNumber(file, text2, table2))
        return false;
    if (refit)
    {
        RepairTable(table1);
        RepairTable(table2);
        CMemFile out;
        out.Write(id1);
        out.Write(end1);
        out.Write(text1);
        table1.Save(&out);
        out.Write(id2);
        out.Write(end2);
        out.Write(text2);
        table2.Save(&out);
        ReplacePayload(record, out);
        return true;
    }

    CDataManage* store = GetDM();
    CDataObj* obj1 = store ? store->GetObject(id1) : nullptr;
    CDataObj* obj2 = store ? store->GetObject(id2) : nullptr;
    if (!IsLineOrSpline(obj1) || !IsLineOrSpline(obj2))
        return false;
    CSpline* arc = store->AddSpline();
    arc->SetGenIndex(m_curIndex);

    // d1 and d2 are the lengths along each object, measured from the end its flag chooses, at
    // which the arc starts and ends.
    const float d1 = ExpressionValue(text1) + TableValue(table1);
    const float d2 = ExpressionValue(text2) + TableValue(table2);
    float x1 = 0, y1 = 0, t1x = 0, t1y = 0, x2 = 0, y2 = 0, t2x = 0, t2y = 0;
    if (!std::isfinite(d1) || !std::isfinite(d2) || !PointAlong(obj1, end1, d1, x1, y1, t1x, t1y) ||
        !PointAlong(obj2, end2, d2, x2, y2, t2x, t2y))
        return false;
    // Both tangents point along the arc: away from object 1, into object 2.
    t1x *= kTangentScale;
    t1y *= kTangentScale;
    t2x *= kTangentScale;
    t2y *= kTangentScale;
    // Each tangent follows its object's own point order. Near object 1's start (end1 false), the
    // tangent is flipped so it points away from object 1. Near object 2's end (end2 true), it is
    // flipped so it points into object 2.
    if (!end1)
    {
        t1x = -t1x;
        t1y = -t1y;
    }
    if (end2)
    {
        t2x = -t2x;
        t2y = -t2y;
    }
    // FromTanget builds a curve between the two points with these end tangents. PickCurve then
    // resamples it over its whole knot range with the same point count. The step fails on fewer
    // than two points or on any point that is not a coordinate.
    CBSpline curve;
    if (!curve.FromTanget(x1, y1, x2, y2, t1x, t1y, t2x, t2y))
        return false;
    const int n = curve.GetPointCount();
    std::unique_ptr<CBSpline> picked(curve.PickCurve(curve.MinKnot(), curve.MaxKnot(), n));
    if (!picked || picked->GetPointCount() < 2)
        return false;
    for (int i = 0; i < picked->GetPointCount(); ++i)
    {
        float x = 0, y = 0;
        if (!picked->GetPoint(i, x, y) || !CMathOp::IsCoordinate(x, y))
            return false;
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        arc->AddPoint(pt);
    }

    // When object 1 belongs to a piece, the arc joins that piece as the same kind of object. In a
    // real piece's frame, it also gets sew edge values of 1 at both ends.
    CPiece* piece = nullptr;
    if (store->IsPieceObj(obj1, &piece) && piece)
    {
        const int kind = piece->GetObjType(obj1);
        piece->AddObject(kind, arc);
        if (kind == CPiece::FRAME && piece->IsPiece())
            piece->SetSewEdge(arc, 1.0f, 1.0f);
    }

    // The objects give up their parts between the chosen end and the arc.
    CPointF* start = arc->GetPoint(0);
    CPointF* finish = arc->GetPoint(arc->GetPointCount() - 1);
    // The arc's end points are held while the objects are split at them and their cut-off parts
    // deleted, and they are released afterwards. DoSplitCutSlot uses the same Hold/Release pair to
    // drop a point that no object took.
    HoldPoint(start);
    HoldPoint(finish);
    // Each object is looked up again by id, then split at the arc's end point. The part between
    // the chosen end and that point is deleted: the second part when atEnd is set, the first part
    // otherwise.
    auto trim = [&](int id, bool atEnd, CPointF* at) {
        CDataObj* obj = store->GetObject(id);
        CDataObj* first = nullptr;
        CDataObj* second = nullptr;
        if (!obj || !funSplit(obj, at, &first, &second, false))
            return;
        CDataObj* gone = atEnd ? second : first;
        if (gone)
            store->DeleteObject(gone->GetID());
    };
    trim(id1, end1, start);
    // Object 2 may have been object 1, split already: then nothing is left
    // under its id.
    trim(id2, end2, finish);
    ReleasePoint(start);
    ReleasePoint(finish);
    // The piece is looked up again by name, and its sew edge is refreshed only if the same piece
    // is still stored under that name after the splits and deletions.
    if (piece && store->GetPiece(piece->GetName()) == piece)
        UpdateSewEdge(piece);
    return true;
}

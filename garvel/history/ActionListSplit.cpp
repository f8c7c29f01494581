// Spline edits (removing and inserting control points, bending and
// setting a spline's length) and splitting objects at a point.
#include <cmath>
#include <memory>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// A circle opens into a spline of this many control points after the first.
constexpr int kCircleSteps = 100;
// A position this near an end (as a fraction of the object) is that end.
constexpr float kEndZone = 0.001f;
} // namespace

// ---------------------------------------------------------------- control points

bool CActionList::DoRemoveSplinePt(RECORD* record)
{
    // The payload holds the object id and then the point id. The point is looked up in the store
    // and then located in the spline. A spline with only 3 points that loses one becomes a line:
    // removing the middle point of a 3-point spline leaves 2 points, which ConvertToLine turns
    // into a line. It returns false if that conversion yields nothing.
    CMemFile file;
    int32_t id = -1, ptId = -1;
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(ptId))
        return false;
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj || !obj->IsSpline())
        return false;
    CSpline* spline = static_cast<CSpline*>(obj);
    const int index = spline->GetPointIndex(store->GetPoint(ptId));
    // A spline keeps two points at least: one point is no object.
    if (index < 0 || spline->GetPointCount() < 3)
        return false;
    spline->DeletePoint(index);
    CDataObj* result = spline;
    if (spline->GetPointCount() == 2)
        result = spline->ConvertToLine();
    RefreshPieceOf(result);
    return result != nullptr;
}

bool CActionList::DoInsertPt(RECORD* record)
{
    CMemFile file;
    int32_t id = -1, index = -1;
    float t = 0;
    // The payload holds the object id, the insert index and t, the position as a fraction along
    // the object.
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(index) || !file.Read(t))
        return false;
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj || !(obj->IsLine() || obj->IsSpline()) || !std::isfinite(t))
        return false;
    float x = 0, y = 0;
    obj->GetPtByPercent(t, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // A line is turned into a spline first, so that it can take a control point.
    CSpline* spline = obj->IsLine() ? static_cast<CLine*>(obj)->ConvertToSpline() : static_cast<CSpline*>(obj);
    if (!spline)
        return false;
    CPointF* pt = store->GetPM()->NewPoint();
    pt->x(x);
    pt->y(y);
    if (!spline->InsertPoint(index, pt))
    {
        // A point that could not be inserted is deleted again, so the point store keeps no loose
        // point.
        store->GetPM()->DeletePoint(pt->GetID());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- lengths of splines

bool CActionList::DoAdjustSplineLen(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1, index = -1;
    float dx = 0, dy = 0;
    wxString text;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(index) || !file.Read(dx) || !file.Read(dy) ||
        !ReadNumber(file, text, table))
        return false;
    // The refit branch writes the fields back in the same order they were read, with the repaired
    // table. The read order above depends on this.
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(id);
        out.Write(index);
        out.Write(dx);
        out.Write(dy);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    // The length is the absolute value of the expression plus the table's value. Non-finite
    // lengths or offsets are refused before any point moves.
    const float length = std::fabs(ExpressionValue(text)) + TableValue(table);
    if (!std::isfinite(length) || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    // Whether the curve reached the length exactly is not asked.
    obj->MovePoint(index, dx, dy, length);
    RefreshPieceOf(obj);
    return true;
}

bool CActionList::DoAdjustSplineLen2(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1;
    wxString text;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(id) || !ReadNumber(file, text, table))
        return false;
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(id);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj || !obj->IsSpline())
        return false;
    // Unlike DoAdjustSplineLen, the expression value is not made absolute here.
    const float length = ExpressionValue(text) + TableValue(table);
    if (!std::isfinite(length))
        return false;
    static_cast<CSpline*>(obj)->ResetLength(length);
    RefreshPieceOf(obj);
    return true;
}

// ---------------------------------------------------------------- splitting

bool CActionList::DoSplitByObj(RECORD* record)
{
    CMemFile file;
    int32_t id = -1, cutterId = -1;
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(cutterId))
        return false;
    // Older records end here; later ones may name the cutter's point that
    // the split point replaces.
    bool repoint = false;
    int32_t ptId = -1;
    // Two int32 fields take 8 bytes, so a longer payload carries the repoint flag and, when it is
    // set, the point id.
    if (file.GetLength() > 8 && (!file.Read(repoint) || (repoint && !file.Read(ptId))))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    CDataObj* obj = store->GetObject(id);
    CDataObj* cutter = store->GetObject(cutterId);
    if (!obj || !cutter || !(obj->IsLine() || obj->IsSpline()) || !(cutter->IsLine() || cutter->IsSpline()))
        return false;
    // The split point is where the object and the cutter cross; without a crossing nothing
    // changes.
    CPointF* p = CrossPoint(id, cutterId);
    if (!p || !funSplit(obj, p, nullptr, nullptr, true))
        return false;
    if (repoint)
        if (CDataObj* still = store->GetObject(cutterId))
            still->ReplacePt(ptId, p->GetID());
    return true;
}

bool CActionList::DoSplitByPt(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1;
    CPtGenMethod method;
    if (!OpenPayload(record, file) || !file.Read(id) || !method.Load(&file))
        return false;
    // The refit branch repairs the method's tables against the size table and rewrites the id and
    // the method in the order they were read.
    if (refit)
    {
        RepairMethod(method);
        CMemFile out;
        out.Write(id);
        method.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    CPointF* p = NewPoint(method, nullptr);
    return p && funSplit(obj, p, nullptr, nullptr, true);
}

// Output pointers are cleared first, so callers see null on any failure. The object's store
// decides whether yard rules are updated; only the base size updates them.
bool CActionList::funSplit(CDataObj* obj, CPointF* p, CDataObj** first, CDataObj** second, bool refresh)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    CDataManage* store = obj ? obj->GetDM() : nullptr;
    if (!p || !store)
        return false;
    const bool base = store->GetSize() == m_baseSize;
    CPiece* piece = store->FindPieceOf(obj);
    const int kind = piece ? piece->GetObjType(obj) : 0;
    const int id = obj->GetID();
    CPointManage* points = store->GetPM();

    if (obj->IsCircle())
    {
        CCircle* circle = static_cast<CCircle*>(obj);
        CSpline* spline = store->AddSpline();
        spline->SetPieceObj(circle->IsPieceObj());
        spline->SetGenIndex(circle->GetGenIndex());
        spline->Select(circle->IsSelected(), circle->IsAlternate());
        spline->CopyProp(circle);
        // t0 is p's fraction on the circle. The spline starts at p and adds 100 points 1% apart,
        // wrapping past 1. With t0 = 0.75, step 26 gives 1.01, which wraps to 0.01, and step 100
        // lands back on 0.75, closing the loop at p's position.
        float x = p->x(), y = p->y(), t0 = 0;
        circle->GetNearestPt(x, y, t0);
        spline->AddPoint(p);
        for (int i = 1; i <= kCircleSteps; ++i)
        {
            float t = t0 + float(i) * 0.01f;
            if (t > 1)
                t -= 1;
            CPointF* pt = points->NewPoint();
            circle->GetPtByPercent(t, x, y);
            pt->x(x);
            pt->y(y);
            spline->AddPoint(pt);
        }
        // The spline takes the circle's place under its id, in its piece
        // too, with the circle's seam where it was an outline.
        float w1 = 0, w2 = 0;
        // The seam is read before DeleteObject, while the circle's id is still known to the piece.
        const bool seamed = piece && kind == CPiece::FRAME && piece->GetSewEdge(id, w1, w2);
        store->DeleteObject(id);
        // The spline takes the circle's id, so anything that refers to that id keeps working.
        spline->SetID(id);
        if (piece)
        {
            piece->AddObject(kind, spline);
            if (seamed)
                piece->SetSewEdge(spline, w1, w2);
        }
        if (first)
            *first = spline;
        if (refresh && piece && kind == CPiece::FRAME)
            UpdateSewEdge(piece);
        return true;
    }
    if (!obj->IsLine() && !obj->IsSpline())
        return false;

    CPointF* s = obj->Point(0);
    CPointF* e = obj->Point(obj->NumPoints() - 1);
    if (!s || !e)
        return false;
    // tp is the fraction along the object of the point nearest p.
    float tp = 0;
    {
        float x = p->x(), y = p->y();
        obj->GetNearestPt(x, y, tp);
    }
    // At an end a line would leave a part of no length (a curve cannot be
    // cut there at all).
    if (obj->IsLine() && (tp <= kEndZone || tp >= 1 - kEndZone))
        return false;
    // Cut the curve first: a spline that cannot be cut there stays whole.
    std::unique_ptr<CBSpline> half1, half2;
    // The curve is cut before any change. If the cut fails, the object is left untouched, and the
    // unique_ptrs free any half on every path.
    if (obj->IsSpline())
    {
        CBSpline* curve = static_cast<CSpline*>(obj)->GetBSpline();
        if (!curve)
            return false;
        CBSpline* a = nullptr;
        CBSpline* b = nullptr;
        const bool both = curve->Split(curve->FindKnot(p->x(), p->y()), &a, &b, 0, 0);
        half1.reset(a);
        half2.reset(b);
        if (!both)
            return false;
    }
    // The original point ids are taken before the spline's points are cleared; the yard rule step
    // below needs them.
    wxArrayInt objectPoints;
    obj->GetPoints(&objectPoints);
    // p is held until just before the original object is deleted; s and e are held while the
    // spline's points are cleared and rebuilt.
    HoldPoint(p);

    CDataObj* part1 = nullptr;
    CDataObj* part2 = nullptr;
    if (obj->IsLine())
    {
        part1 = store->AddLine(s, p);
        part2 = store->AddLine(p, e);
    }
    else
    {
        CSpline* spline = static_cast<CSpline*>(obj);
        HoldPoint(s);
        HoldPoint(e);
        while (spline->GetPointCount() > 0)
            spline->DeletePoint(0);
        // Each part starts and ends on the shared points, so the pieces join at s, p and e. Only
        // the half's inner points are copied as new points: a half with 5 points gives from, 3 new
        // points, to.
        auto build = [&](CPointF* from, const CBSpline& half, CPointF* to) {
            CSpline* made = store->AddSpline();
            made->AddPoint(from);
            const int n = half.GetPointCount();
            for (int k = 1; k + 1 < n; ++k)
            {
                float x = 0, y = 0;
                half.GetPoint(k, x, y);
                CPointF* pt = points->NewPoint();
                pt->x(x);
                pt->y(y);
                made->AddPoint(pt);
            }
            made->AddPoint(to);
            return made;
        };
        part1 = build(s, *half1, p);
        part2 = build(p, *half2, e);
        ReleasePoint(s);
        ReleasePoint(e);
    }
    for (CDataObj* part : {part1, part2})
    {
        part->CopyProp(obj);
        // Both parts are stamped with the current record index and join the piece as the same kind
        // of object.
        part->SetGenIndex(m_curIndex);
        if (piece)
            piece->AddObject(kind, part);
    }
    // Flags on the old object are divided between the two parts.
    store->GetFlags().SplitFlag(id, part1->GetID(), part2->GetID());

    if (base)
        if (CYardManage* rules = GetYM())
            for (CYardMethod* rule : rules->GetAllYards())
            {
                // Only point rules whose point belonged to the original object move. Each moves
                // onto the part that now holds its point.
                const int target = rule->GetPoint();
                if (rule->IsFlagYard() || objectPoints.Index(target) == wxNOT_FOUND)
                    continue;
                if (part1->IsObjectPt(target))
                    rule->ReplaceEdge(id, part1->GetID());
                else if (part2->IsObjectPt(target))
                    rule->ReplaceEdge(id, part2->GetID());
            }

    if (piece && kind == CPiece::FRAME)
    {
        float w1 = 0, w2 = 0;
        piece->GetSewEdge(id, w1, w2);
        // The seam width is interpolated at tp: with w1 = 10, w2 = 20 and tp = 0.25, wm is 12.5,
        // so part1 runs from 10 to 12.5 and part2 from 12.5 to 20.
        const float wm = w1 + (w2 - w1) * tp;
        piece->ReplaceEdge(obj, part1);
        piece->SetSewEdge(part1, w1, wm);
        piece->SetSewEdge(part2, wm, w2);
    }
    ReleasePoint(p);
    // The original is deleted last, after its properties, flags, rules and seam have been carried
    // over.
    store->DeleteObject(id);
    if (first)
        *first = part1;
    if (second)
        *second = part2;
    // The seam is redrawn only on request, and only when the object was an outline of a piece.
    if (refresh && piece && kind == CPiece::FRAME)
        UpdateSewEdge(piece);
    return true;
}

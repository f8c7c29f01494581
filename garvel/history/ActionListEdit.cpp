// What the editing commands share, and the commands that change where
// lines and splines end: trimming between two objects, connecting two
// objects at their crossing, extending to an object, lengthening by or to a
// length, and joining two objects into one spline.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "bspline/BSpline.h"
#include "bspline/BSplineApi.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "garvel/piece/ObjectEnds.h"
#include "garvel/history/PayloadRead.h"

namespace {
constexpr float kTolerance = 0.00001f;
// A circle whose circumference is c has the radius c x this.
constexpr float kRadiusPerLength = 0.5f * 0.3183098861837907f;

bool IsLineOrSpline(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline());
}

} // namespace

// ---------------------------------------------------------------- shared

bool CActionList::ReadIds(CMemFile& file, std::vector<int>& ids)
{
    // Clears first. The count is checked against 4 bytes per id, so a false count fails before the
    // resize.
    ids.clear();
    int32_t n = 0;
    if (!file.Read(n) || n < 0 || int64_t(n) * 4 > Remaining(file))
        return false;
    ids.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t id = 0;
        if (!file.Read(id))
            return false;
        ids[size_t(i)] = id;
    }
    return true;
}

bool CActionList::ReadNames(CMemFile& file, std::vector<wxString>& names)
{
    names.clear();
    int32_t n = 0;
    // Each text takes its count at least.
    if (!file.Read(n) || n < 0 || int64_t(n) * 4 > Remaining(file))
        return false;
    names.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        if (!ReadText(file, names[size_t(i)]))
            return false;
    return true;
}

// With no store the value is 0.
float CActionList::ExpressionValue(const wxString& text) const
{
    CDataManage* store = GetDM();
    return store ? store->GetPM()->Expression(text, false) : 0.0f;
}

// Uses the first row's value for the current size, or 0 when the table has no row.
float CActionList::TableValue(const CGrid& table) const
{
    const CRow* row = table.GetRow(0);
    return row ? row->GetAsFloat(m_curSize) : 0.0f;
}

// Makes the crossing of objects a and b as a new point, computed with no previous point.
CPointF* CActionList::CrossPoint(int a, int b)
{
    CPtGenMethod cross;
    pgmCross* param = static_cast<pgmCross*>(cross.SetKind(pgmCross::Kind));
    param->objId1 = a;
    param->objId2 = b;
    return NewPoint(cross, nullptr);
}

// Deletes a point made by a method once nothing uses it. It clears the last point first if it
// pointed there, so the last point never names a deleted point.
void CActionList::DropMadePoint(CPointF* point, const CPtGenMethod& method)
{
    if (!point)
        return;
    // A caught point without offset is the drawing's own: it stays, used
    // or not.
    const pgmParam* param = method.GetParam();
    if (method.GetKind() == pgmCapPt::Kind && param && std::fabs(param->dx) < kTolerance &&
        std::fabs(param->dy) < kTolerance)
        return;
    if (point->GetRefCount() <= 0 && point->GetPM())
    {
        if (m_lastPoint == point)
            m_lastPoint = nullptr;
        point->GetPM()->DeletePoint(point->GetID());
    }
}

void CActionList::HoldPoint(CPointF* point)
{
    if (point)
        point->IncrementRefCount();
}

void CActionList::ReleasePoint(CPointF* point)
{
    if (point && point->DecrementRefCount() <= 0 && point->GetPM())
        point->GetPM()->DeletePoint(point->GetID());
}

// Rebuilds the spline so that it runs from s to e along the curve given, or along its own curve.
// With ascending set and s lying after e on the curve, the piece is picked from e to s and read
// backwards, so the spline still starts at s.
bool CActionList::RePick(CSpline* spline, CPointF* s, CPointF* e, CBSpline* curve, bool ascending)
{
    if (!spline || !s || !e)
        return false;
    CBSpline* from = curve ? curve : spline->GetBSpline();
    CPointManage* points = spline->GetPM();
    if (!from || !points)
        return false;
    const float ks = from->FindKnot(s->x(), s->y());
    const float ke = from->FindKnot(e->x(), e->y());
    const bool backwards = ascending && ks > ke;
    std::unique_ptr<CBSpline> piece(backwards ? from->PickCurve(ke, ks, 0) : from->PickCurve(ks, ke, 0));
    if (!piece)
        return false;

    // s and e are held while every old point is removed, since either may be one of them. The
    // releases come after both are added again.
    HoldPoint(s);
    HoldPoint(e);
    while (spline->GetPointCount() > 0)
        spline->DeletePoint(0);
    spline->AddPoint(s);
    const int n = piece->GetPointCount();
    // Only the inner points are copied; s and e themselves take the ends. For example, with n = 5
    // the copied points are 1, 2 and 3, or 3, 2 and 1 when reading backwards.
    for (int k = 1; k + 1 < n; ++k)
    {
        float x = 0, y = 0;
        piece->GetPoint(backwards ? n - 1 - k : k, x, y);
        CPointF* pt = points->NewPoint();
        pt->x(x);
        pt->y(y);
        spline->AddPoint(pt);
    }
    spline->AddPoint(e);
    ReleasePoint(s);
    ReleasePoint(e);
    return true;
}

// Updates the sew edge of each piece whose frame holds any of the ids, once per piece.
void CActionList::RefreshPiecesOf(CDataManage* store, const std::vector<int>& ids)
{
    if (!store)
        return;
    for (auto& entry : store->GetPieces())
    {
        CPiece* piece = entry.second;
        for (int id : ids)
            if (piece->IsFrameObj(id))
            {
                UpdateSewEdge(piece);
                break;
            }
    }
}

void CActionList::RefreshPieceOf(CDataObj* obj)
{
    if (obj)
        RefreshPiecesOf(obj->GetDM(), {obj->GetID()});
}

// ---------------------------------------------------------------- trimming between two objects

bool CActionList::DoCutBE(RECORD* record)
{
    // The payload holds the two cutting objects a and b, then the ids to cut. Each line or spline
    // is cut to run from its crossing with a to its crossing with b. A missing object fails the
    // step.
    CMemFile file;
    int32_t a = -1, b = -1;
    std::vector<int> ids;
    if (!OpenPayload(record, file) || !file.Read(a) || !file.Read(b) || !ReadIds(file, ids))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        // Circles keep their shape; no crossing points are made for them.
        if (!IsLineOrSpline(obj))
            continue;
        CPointF* p1 = CrossPoint(id, a);
        CPointF* p2 = p1 ? CrossPoint(id, b) : nullptr;
        if (!p2)
            return false;
        if (obj->IsLine())
        {
            CLine* line = static_cast<CLine*>(obj);
            line->SetPt1(p1);
            line->SetPt2(p2);
        }
        else if (!RePick(static_cast<CSpline*>(obj), p1, p2, nullptr, true))
            return false;
        RefreshPieceOf(obj);
    }
    return true;
}

// ---------------------------------------------------------------- connecting at the crossing

bool CActionList::DoConnect(RECORD* record)
{
    // The payload holds idA, endA, idB and endB. A false flag replaces the object's end with the
    // crossing; a true flag replaces its start. A spline is re-picked to keep the other end.
    CMemFile file;
    int32_t idA = -1, idB = -1;
    bool endA = false, endB = false;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(endA) || !file.Read(idB) || !file.Read(endB))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    CDataObj* a = store->GetObject(idA);
    CDataObj* b = store->GetObject(idB);
    if (!IsLineOrSpline(a) || !IsLineOrSpline(b))
        return false;
    CPointF* p = CrossPoint(idA, idB);
    if (!p)
        return false;
    const std::pair<CDataObj*, bool> ends[2] = {{a, endA}, {b, endB}};
    for (const auto& end : ends)
    {
        CDataObj* obj = end.first;
        if (obj->IsLine())
        {
            CLine* line = static_cast<CLine*>(obj);
            if (!end.second)
                line->SetPt2(p);
            else
                line->SetPt1(p);
        }
        else
        {
            CSpline* spline = static_cast<CSpline*>(obj);
            const bool ok = !end.second ? RePick(spline, FirstPoint(spline), p) : RePick(spline, p, LastPoint(spline));
            if (!ok)
                return false;
        }
        RefreshPieceOf(obj);
    }
    return true;
}

// ---------------------------------------------------------------- extending to an object

bool CActionList::DoCollide(RECORD* record)
{
    CMemFile file;
    int32_t target = -1, n = 0;
    // Each entry is a 4-byte id and a 1-byte flag, hence 5 bytes. All entries are read before any
    // object changes.
    if (!OpenPayload(record, file) || !file.Read(target) || !file.Read(n) || n < 0 ||
        int64_t(n) * 5 > Remaining(file))
        return false;
    std::vector<std::pair<int32_t, bool>> entries(static_cast<size_t>(n));
    for (auto& entry : entries)
        if (!file.Read(entry.first) || !file.Read(entry.second))
            return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    for (const auto& entry : entries)
    {
        CDataObj* obj = store->GetObject(entry.first);
        if (!obj)
            return false;
        // A closed spline or a circle has no end to move.
        if (FirstPoint(obj) == LastPoint(obj) || !IsLineOrSpline(obj))
            continue;
        // A true flag moves the start onto the crossing with the target; a false flag moves the
        // end.
        CPointF* p = CrossPoint(target, entry.first);
        if (!p)
            return false;
        if (obj->IsLine())
        {
            CLine* line = static_cast<CLine*>(obj);
            if (entry.second)
                line->SetPt1(p);
            else
                line->SetPt2(p);
        }
        else
        {
            CSpline* spline = static_cast<CSpline*>(obj);
            const bool ok = entry.second ? RePick(spline, p, LastPoint(spline)) : RePick(spline, FirstPoint(spline), p);
            if (!ok)
                return false;
        }
        RefreshPieceOf(obj);
    }
    return true;
}

// ---------------------------------------------------------------- lengths

bool CActionList::DoAdjustLength(RECORD* record)
{
    // The payload holds an id, atStart and an expression giving d, the length to add. A value that
    // isn't finite fails the step.
    CMemFile file;
    int32_t id = -1;
    bool atStart = false;
    wxString text;
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(atStart) || !ReadText(file, text))
        return false;
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    const float d = ExpressionValue(text);
    if (!std::isfinite(d))
        return false;
    if (obj->IsCircle())
    {
        // The circumference grows by d.
        CCircle* circle = static_cast<CCircle*>(obj);
        // For example, a circumference of 60 with d = 3 becomes 63, giving a radius of about
        // 10.03.
        circle->SetR((d + circle->GetLength()) * kRadiusPerLength);
        return true;
    }
    if (!IsLineOrSpline(obj))
        return false;
    CPointF* m = atStart ? FirstPoint(obj) : LastPoint(obj);
    if (!m)
        return false;
    // A positive d runs beyond the end, a negative one back into the object.
    const bool backward = atStart ? d > 0 : d <= 0;
    float x = 0, y = 0;
    obj->CatchPtByObjLen(m->x(), m->y(), backward, std::fabs(d), x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // The end is replaced by a new point; the old end point is left to its other users.
    CPointF* n = store->GetPM()->NewPoint();
    n->x(x);
    n->y(y);
    m_lastPoint = n;

    if (obj->IsLine())
    {
        CLine* line = static_cast<CLine*>(obj);
        if (atStart)
            line->SetPt1(n);
        else
            line->SetPt2(n);
    }
    else
    {
        CSpline* spline = static_cast<CSpline*>(obj);
        // Lengthening adds N as a new control point beyond the existing end.
        if (d > 0)
        {
            if (atStart)
                spline->InsertPoint(0, n);
            else
                spline->AddPoint(n);
        }
        else
        {
            // N may lie past the curve's end only by rounding; the curve is
            // lengthened so that it is found on it.
            std::unique_ptr<CBSpline> longer(spline->ExtendBSpline(std::fabs(d) + 10));
            if (!longer)
                return false;
            const bool ok = atStart ? RePick(spline, n, LastPoint(spline), longer.get())
                                    : RePick(spline, FirstPoint(spline), n, longer.get());
            if (!ok)
                return false;
        }
    }
    RefreshPieceOf(obj);
    return true;
}

bool CActionList::DoAdjustLength2(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1;
    bool atStart = false;
    wxString text;
    CGrid table;
    // The payload holds an id, atStart, an expression and a table. Here the value is the whole
    // length wanted, not an amount to add.
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(atStart) || !ReadNumber(file, text, table))
        return false;
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(id);
        out.Write(atStart);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!obj)
        return false;
    // The length is the expression's value plus the table's value for the current size.
    const float length = ExpressionValue(text) + TableValue(table);
    if (!std::isfinite(length))
        return false;
    if (obj->IsLine())
    {
        // The existing end point moves: whatever shares it follows.
        CLine* line = static_cast<CLine*>(obj);
        CPointF* a = line->GetPt1();
        CPointF* b = line->GetPt2();
        float tx = 0, ty = 0;
        // The other end stays fixed, and the moved end is placed length along the tangent at
        // parameter 0.
        if (!a || !b || !line->GetTangent(0, tx, ty))
            return false;
        if (atStart)
        {
            a->x(b->x() - length * tx);
            a->y(b->y() - length * ty);
        }
        else
        {
            b->x(a->x() + length * tx);
            b->y(a->y() + length * ty);
        }
    }
    else if (obj->IsSpline())
    {
        CSpline* spline = static_cast<CSpline*>(obj);
        const float now = spline->GetLength();
        // A spline already at the length returns without refreshing any piece.
        if (std::fabs(now - length) < kTolerance)
            return true;
        CPointF* end = atStart ? FirstPoint(spline) : LastPoint(spline);
        if (!end)
            return false;
        // For example, with a length now of 20 and 25 wanted at the start, the walk goes backward
        // by 5. Shortening at the end also walks backward.
        const bool backward = length >= now ? atStart : !atStart;
        float x = 0, y = 0;
        spline->CatchPtByObjLen(end->x(), end->y(), backward, std::fabs(length - now), x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        // Only the end point moves; the other control points stay where they are.
        end->x(x);
        end->y(y);
    }
    else if (obj->IsCircle())
        static_cast<CCircle*>(obj)->SetR(length * kRadiusPerLength);
    else
        return false;
    RefreshPieceOf(obj);
    return true;
}

// ---------------------------------------------------------------- joining into one spline

bool CActionList::DoJoin(RECORD* record)
{
    // The payload holds idA, freeA, idB and freeB. Both objects must be distinct lines or splines.
    // Either both lie in no piece, or both lie in the same piece with the same object type.
    CMemFile file;
    int32_t idA = -1, idB = -1;
    bool freeA = false, freeB = false;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(freeA) || !file.Read(idB) || !file.Read(freeB))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    CDataObj* a = store->GetObject(idA);
    CDataObj* b = store->GetObject(idB);
    if (!IsLineOrSpline(a) || !IsLineOrSpline(b) || a == b)
        return false;
    CPiece* piece = store->FindPieceOf(a);
    CPiece* pieceB = store->FindPieceOf(b);
    // Exactly one of them in a piece fails the step.
    if ((piece == nullptr) != (pieceB == nullptr))
        return false;
    const int kind = piece ? piece->GetObjType(a) : 0;
    if (piece && (piece != pieceB || piece->GetObjType(b) != kind))
        return false;

    // The free ends: the joined spline runs from SA to SB.
    CPointF* sa = freeA ? LastPoint(a) : FirstPoint(a);
    CPointF* sb = freeB ? LastPoint(b) : FirstPoint(b);
    if (!sa || !sb)
        return false;
    std::unique_ptr<CBSpline> lineA, lineB;
    // A line's curve is made only for the join and is owned here; a spline's own curve is used as
    // it is.
    CBSpline* curveA = a->IsLine() ? (lineA.reset(static_cast<CLine*>(a)->GetBSpline()), lineA.get())
                                   : static_cast<CSpline*>(a)->GetBSpline();
    CBSpline* curveB = b->IsLine() ? (lineB.reset(static_cast<CLine*>(b)->GetBSpline()), lineB.get())
                                   : static_cast<CSpline*>(b)->GetBSpline();
    std::unique_ptr<CBSpline> joined(apiJoin(curveA, freeA, curveB, freeB, 0));
    if (!joined)
        return false;

    CSpline* spline = store->AddSpline();
    // The new spline takes A's properties and this step's index, and in a piece it takes A's edge
    // and B's flag edge.
    spline->CopyProp(a);
    spline->SetGenIndex(m_curIndex);
    if (piece)
    {
        piece->AddObject(kind, spline);
        piece->ReplaceEdge(a, spline);
        piece->ReplaceFlagEdge(b, spline);
    }
    // The joined spline reuses SA and SB as its ends and takes the inner points of the joined
    // curve.
    spline->AddPoint(sa);
    const int n = joined->GetPointCount();
    for (int k = 1; k + 1 < n; ++k)
    {
        float x = 0, y = 0;
        joined->GetPoint(k, x, y);
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        spline->AddPoint(pt);
    }
    spline->AddPoint(sb);
    // The temporary curves are released before A and B are deleted.
    joined.reset();
    lineA.reset();
    lineB.reset();
    if (piece)
    {
        // The notches and marks of both go along, each where it stands:
        // S runs over A backwards when it starts at A's last point, and
        // over B backwards when it ends at B's first point.
        CFlagGroup& flags = store->GetFlags();
        flags.CopyFlagInPlace(idA, spline->GetID(), freeA, store);
        flags.CopyFlagInPlace(idB, spline->GetID(), !freeB, store);
    }
    store->DeleteObject(idA);
    store->DeleteObject(idB);
    // Only a frame object changes the sew edge.
    if (piece && kind == CPiece::FRAME)
        UpdateSewEdge(piece);
    return true;
}

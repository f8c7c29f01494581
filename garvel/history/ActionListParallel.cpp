// Objects made from other objects: parallel copies of a line or spline, the
// welt piece between a base line, its parallel and two side lines, and a
// group of objects joined onto another point and direction.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <wx/intl.h>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/history/PayloadRead.h"

namespace {
// More parallel copies than any pattern draws at once: a count beyond it is
// a damaged payload, refused before a copy is made.
constexpr int32_t kMaxParallels = 1000;

// True only for a line or spline with at least two points; null gives false. ParallelCopy relies
// on this, because it reads a line's first two points.
bool IsLineOrSpline(const CDataObj* obj)
{
    return obj && (obj->IsLine() || obj->IsSpline()) && obj->NumPoints() >= 2;
}

// Makes a new managed point at the offset curve's point i. It returns null, and makes nothing,
// when the curve has no such point or the coordinates fail IsCoordinate.
CPointF* PointAt(CPointManage* points, const CBSpline& curve, int i)
{
    float x = 0, y = 0;
    if (!curve.GetPoint(i, x, y) || !CMathOp::IsCoordinate(x, y))
        return nullptr;
    CPointF* pt = points->NewPoint();
    pt->x(x);
    pt->y(y);
    return pt;
}

// A copy of a line or spline at the signed distance w, made of new points;
// null when no offset curve can be made.
CDataObj* ParallelCopy(CDataManage* store, CDataObj* obj, float w, int genIndex)
{
    // A non-finite distance is refused before any curve is built.
    if (!std::isfinite(w))
        return nullptr;
    std::unique_ptr<CBSpline> own;
    CBSpline* curve = nullptr;
    // A line has no spline of its own, so its two ends become a temporary spline held by own and
    // freed on return. Both a false result and a throw from Generate mean no copy.
    if (obj->IsLine())
    {
        own.reset(new CBSpline);
        for (int k = 0; k < 2; ++k)
            own->AddPoint(obj->Point(k)->x(), obj->Point(k)->y());
        try
        {
            if (!own->Generate())
                return nullptr;
        }
        catch (...)
        {
            return nullptr;
        }
        curve = own.get();
    }
    else
        curve = static_cast<CSpline*>(obj)->GetBSpline();
    if (!curve)
        return nullptr;
    // The offset curve is owned here. With fewer than two points it can make neither a line nor a
    // spline.
    std::unique_ptr<CBSpline> offset(curve->Parallel(w, 0));
    if (!offset || offset->GetPointCount() < 2)
        return nullptr;
    CPointManage* points = store->GetPM();
    const int n = offset->GetPointCount();
    // A line's copy takes only the offset's first and last points, so it stays a two-point line.
    if (obj->IsLine())
    {
        CPointF* a = PointAt(points, *offset, 0);
        CPointF* b = a ? PointAt(points, *offset, n - 1) : nullptr;
        if (!b)
        {
            // When the second end cannot be made, the first end already made is deleted so no
            // loose point remains.
            if (a)
                points->DeletePoint(a->GetID());
            return nullptr;
        }
        CLine* line = store->AddLine(a, b);
        if (line)
            line->SetGenIndex(genIndex);
        return line;
    }
    // The spline is added before its points exist, so a point that fails deletes the whole spline
    // object.
    CSpline* spline = store->AddSpline();
    spline->SetGenIndex(genIndex);
    for (int i = 0; i < n; ++i)
    {
        CPointF* pt = PointAt(points, *offset, i);
        if (!pt)
        {
            store->DeleteObject(spline->GetID());
            return nullptr;
        }
        spline->AddPoint(pt);
    }
    return spline;
}
} // namespace

// The payload holds the object id, the side, the distance as an expression and a table, and an
// optional count. Copy k lies at distance times side times k. For example, distance 2, side -1 and
// count 3 give copies at -2, -4 and -6.
bool CActionList::DoParallel(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t id = -1, side = 0, count = 1;
    wxString text;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(id) || !file.Read(side) || !ReadNumber(file, text, table))
        return false;
    // Older payloads end before the count: one copy.
    if (Remaining(file) > 0 && !file.Read(count))
        return false;
    // The refit always writes the count, so an older payload that ended before it gains count 1.
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(id);
        out.Write(side);
        out.Write(text);
        table.Save(&out);
        out.Write(count);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* obj = store ? store->GetObject(id) : nullptr;
    if (!IsLineOrSpline(obj))
        return false;
    const float distance = ExpressionValue(text) + TableValue(table);
    // The farthest copy's offset is checked in double before any copy is made. A count of zero or
    // less is checked with factor 0, and the loop then makes nothing and succeeds.
    if (count > kMaxParallels || !CMathOp::IsCoordinate(double(distance) * side * (count > 0 ? count : 0)))
        return false;
    for (int32_t k = 1; k <= count; ++k)
    {
        const float w = distance * float(side) * float(k);
        CDataObj* copy = ParallelCopy(store, obj, w, m_curIndex);
        // A failed copy ends the step, but the copies made before it stay.
        if (!copy)
            return false;
        copy->CopyProp(obj);
    }
    return true;
}

// The payload holds ids A, B and C, then side and distance. The parallel N of base C is cut at A
// and B, and then the piece is made from the frame A, N, B, C.
bool CActionList::DoWelt(RECORD* record, bool refit)
{
    CMemFile file;
    int32_t idA = -1, idB = -1, idC = -1, side = 0;
    wxString text;
    CGrid table;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !file.Read(idC) || !file.Read(side) ||
        !ReadNumber(file, text, table))
        return false;
    if (refit)
    {
        RepairTable(table);
        CMemFile out;
        out.Write(idA);
        out.Write(idB);
        out.Write(idC);
        out.Write(side);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    CDataObj* base = store ? store->GetObject(idC) : nullptr;
    // When store is null, base is null and the check stops before store is used.
    if (!IsLineOrSpline(base) || !store->GetObject(idA) || !store->GetObject(idB))
        return false;
    const float w = (ExpressionValue(text) + TableValue(table)) * float(side);
    if (!CMathOp::IsCoordinate(w))
        return false;
    CDataObj* parallel = ParallelCopy(store, base, w, m_curIndex);
    if (!parallel)
        return false;
    const int32_t idN = parallel->GetID();

    // The parallel ends at the two side lines.
    {
        // This builds the cut step's payload: A and B, then a list of one object, N. The step's
        // data points into cut's buffer, which lives until the end of this block. N must still
        // exist after the cut.
        CMemFile cut;
        cut.Write(idA);
        cut.Write(idB);
        cut.Write(int32_t(1));
        cut.Write(idN);
        RECORD step;
        step.type = 5;
        step.size = cut.GetLength();
        step.data = cut.GetData();
        if (!DoCutBE(&step) || !store->GetObject(idN))
            return false;
    }

    CPiece welt(store);
    // The piece gets the first name of the form label-number that no piece has yet: label-1, then
    // label-2, and so on.
    const wxString label = wxGetTranslation("Welt");
    int number = 1;
    while (store->GetPiece(wxString::Format("%s-%d", label, number)))
        ++number;
    welt.SetName(wxString::Format("%s-%d", label, number));
    welt.SetMaterial(CPiece::WeltMaterial());
    // The frame order A, N, B, C is the order DoMakePiece closes its neighbours in.
    for (int32_t id : {idA, idN, idB, idC})
        welt.GetFrame().Add(id);
    // The seam width is 1 cm, converted to the drawing's unit.
    welt.SetEdgeData(CUnit::CMTo(1, store->GetUnit()));
    welt.MakeOrgPiece(true);
    welt.MakeMirrorPiece(true);
    welt.SetPieceNum(1);
    welt.SetGrainType(1);
    welt.SetGrainAngle(0);
    // This sets copy mode: DoMakePiece builds the piece from copies of the four objects.
    welt.SaveOldObj(true);
    {
        CMemFile make;
        if (!welt.Save(&make))
            return false;
        // The copies lie where the listed objects are.
        make.Write(0.0f);
        make.Write(0.0f);
        RECORD step;
        step.type = 16;
        step.size = make.GetLength();
        step.data = make.GetData();
        if (!DoMakePiece(&step))
            return false;
    }
    // The piece holds a copy of N, so the cut parallel itself goes.
    store->DeleteObject(idN);
    return true;
}

// The payload holds the object ids, then two or four point ids. The group moves so that S lands on
// T. With four ids, it then turns about T so that the direction S to S2 lies along T to T2.
bool CActionList::DoJoinObjs(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids, pts;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids) || !ReadIds(file, pts))
        return false;
    if (pts.size() != 2 && pts.size() != 4)
        return false;
    // When the third and fourth ids are one point, the pairs trade places. S and T are then the
    // same point, so the group does not move and only turns about it.
    if (pts.size() == 4 && pts[2] == pts[3])
    {
        std::swap(pts[0], pts[2]);
        std::swap(pts[1], pts[3]);
    }
    CPointF* s = store->GetPoint(pts[0]);
    CPointF* t = store->GetPoint(pts[1]);
    CPointF* s2 = pts.size() == 4 ? store->GetPoint(pts[2]) : nullptr;
    CPointF* t2 = pts.size() == 4 ? store->GetPoint(pts[3]) : nullptr;
    if (!s || !t || (pts.size() == 4 && (!s2 || !t2)))
        return false;
    wxArrayInt group;
    std::set<int> inGroup;
    // Duplicate ids are dropped. Any id that names no object fails the step before anything
    // changes.
    for (int id : ids)
    {
        if (!store->GetObject(id))
            return false;
        if (inGroup.insert(id).second)
            group.Add(id);
    }

    // The group lets go of the objects around it: they keep their points
    // in a copy of each shared point.
    wxArrayInt groupPts;
    store->GetObjsPts(group, &groupPts);
    for (size_t i = 0; i < groupPts.GetCount(); ++i)
    {
        const int id = groupPts[i];
        wxArrayInt users;
        store->GetObjsUsePt(id, users);
        CPointF* copy = nullptr;
        for (size_t k = 0; k < users.GetCount(); ++k)
        {
            if (inGroup.count(users[k]))
                continue;
            // A shared point gets one copy, made for its first user outside the group, and every
            // outside user of that point takes it.
            if (!copy)
            {
                copy = store->GetPM()->NewPoint();
                copy->CopyData(store->GetPoint(id));
            }
            store->GetObject(users[k])->ReplacePt(id, copy->GetID());
        }
        if (copy)
            store->GetPM()->DeletePoint(copy->GetID());
    }

    // The shift is T minus S, read before any point moves.
    const float dx = t->x() - s->x(), dy = t->y() - s->y();
    // When S and T are one point the shift is skipped.
    if (s != t)
        for (size_t i = 0; i < groupPts.GetCount(); ++i)
            if (CPointF* pt = store->GetPoint(groupPts[i]))
                pt->Offset(dx, dy);
    if (pts.size() == 4)
    {
        // The angle is taken after the shift, from the points' positions at that time, and each
        // group point turns about T.
        const float angle =
            -CMathOp::SegSegAngle(s->x(), s->y(), s2->x(), s2->y(), t->x(), t->y(), t2->x(), t2->y(), false);
        for (size_t i = 0; i < groupPts.GetCount(); ++i)
            if (CPointF* pt = store->GetPoint(groupPts[i]))
            {
                float x = pt->x(), y = pt->y();
                CMathOp::Rotate(x, y, angle, t->x(), t->y());
                pt->x(x);
                pt->y(y);
            }
    }

    // Joined at T.
    const int sId = s->GetID(), tId = t->GetID();
    std::set<CPiece*> pieces;
    for (size_t i = 0; i < group.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(group[i]);
        CPiece* piece = nullptr;
        store->IsPieceObj(obj, &piece);
        if (obj->IsObjectPt(sId))
        {
            obj->ReplacePt(sId, tId);
            if (piece)
                piece->ReplacePt(sId, tId);
        }
        if (piece)
            pieces.insert(piece);
    }
    for (CPiece* piece : pieces)
        UpdateSewEdge(piece);
    return true;
}

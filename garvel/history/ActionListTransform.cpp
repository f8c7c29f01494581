// Moving, stretching, mirroring and rotating objects and pieces.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/ObjectCopy.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// Degrees to radians (pi over 180), used for the angle of the rotate step and for the grain
// offset.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// A new point of the store with the point's place and grading mark.
CPointF* CopyPoint(CDataManage* store, const CPointF* from)
{
    CPointF* pt = store->GetPM()->NewPoint();
    pt->CopyData(from);
    return pt;
}

void Reflect(CPointF* pt, float x1, float y1, float x2, float y2)
{
    // Reflects the point across the line through (x1,y1) and (x2,y2) and writes the result back
    // into the point.
    float x = pt->x(), y = pt->y();
    CMathOp::SymmetryPt(x, y, x1, y1, x2, y2);
    pt->x(x);
    pt->y(y);
}

// The id of an object's first or last point; -1 when it has none.
int EndPointId(const CDataObj* obj, bool last)
{
    const int n = obj->NumPoints();
    const CPointF* pt = n > 0 ? obj->Point(last ? n - 1 : 0) : nullptr;
    return pt ? pt->GetID() : -1;
}

bool IsEndPoint(const CDataObj* obj, int id)
{
    // A negative id never matches, so the -1 that EndPointId gives for an object with no points is
    // not taken as an end.
    return id >= 0 && (EndPointId(obj, false) == id || EndPointId(obj, true) == id);
}

// The pieces of the store whose outline holds one of the objects.
std::vector<CPiece*> PiecesOfOutline(CDataManage* store, const std::vector<int>& ids)
{
    // A piece is listed once even when several ids lie on its outline; pieces come in the store's
    // order.
    std::vector<CPiece*> pieces;
    for (auto& entry : store->GetPieces())
        for (int id : ids)
            if (entry.second->IsFrameObj(id))
            {
                pieces.push_back(entry.second);
                break;
            }
    return pieces;
}
} // namespace

using ObjectCopy::Mapped;
using ObjectCopy::PointMap;
using ObjectCopy::SwapSlotSide;
using ObjectCopy::TurnBetween;

// ---------------------------------------------------------------- moving

bool CActionList::DoMoveObjects(RECORD* record, bool refit)
{
    CMemFile file;
    std::vector<int> ids;
    CPtGenMethod fromMethod, toMethod;
    bool copy = false;
    wxString text;
    CGrid table;
    // Layout: ids, the from and to point methods, the copy flag, then the distance text with its
    // grading table.
    if (!OpenPayload(record, file) || !ReadIds(file, ids) || !fromMethod.Load(&file) || !toMethod.Load(&file) ||
        !file.Read(copy) || !ReadNumber(file, text, table))
        return false;
    // Refit repairs the methods and the table and rewrites the payload in the same layout; nothing
    // moves.
    if (refit)
    {
        RepairMethod(fromMethod);
        RepairMethod(toMethod);
        RepairTable(table);
        CMemFile out;
        out.Write(int32_t(ids.size()));
        for (int id : ids)
            out.Write(int32_t(id));
        fromMethod.Save(&out);
        toMethod.Save(&out);
        out.Write(copy);
        out.Write(text);
        table.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    if (!store)
        return false;
    wxArrayInt objects, points;
    // Every id must name an object; one missing id fails the step before anything changes.
    for (int id : ids)
    {
        if (!store->GetObject(id))
            return false;
        objects.Add(id);
    }
    store->GetObjsPts(objects, &points);
    // The from and to points are built from their methods and passed back to DropMadePoint once
    // the offset is known.
    CPointF* f = NewPoint(fromMethod, nullptr);
    CPointF* t = f ? NewPoint(toMethod, nullptr) : nullptr;
    if (!f || !t)
        return false;
    float tx = t->x(), ty = t->y();
    // With a distance text, the move goes that far from the from point along the vector from it to
    // the to point, and the to point's own place is not used.
    if (!text.empty())
    {
        const float v = ExpressionValue(text) + TableValue(table);
        float ux = 0, uy = 0;
        CMathOp::GetVector(f->x(), f->y(), t->x(), t->y(), ux, uy);
        tx = f->x() + v * ux;
        ty = f->y() + v * uy;
    }
    const float dx = tx - f->x(), dy = ty - f->y();
    // An infinite or NaN offset stops the step before any point is made.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;

    PointMap map;
    // Every point of the set gets a moved copy; when moving rather than copying, pieces and flags
    // that used the old point are pointed at the copy.
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        const int oldId = points[i];
        CPointF* made = CopyPoint(store, store->GetPoint(oldId));
        made->Offset(dx, dy);
        map[oldId] = made;
        if (!copy)
        {
            for (auto& entry : store->GetPieces())
                if (entry.second->IsPiecePt(oldId))
                    entry.second->ReplacePt(oldId, made->GetID());
            ReplaceFlagPt(store, oldId, made->GetID());
        }
    }
    DropMadePoint(f, fromMethod);
    DropMadePoint(t, toMethod);

    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            continue;
        // Copy: a new object is built on the mapped points, so the originals stay where they are.
        if (copy)
        {
            if (CDataObj* made = ObjectCopy::CopyOnto(store, obj, map))
            {
                made->CopyProp(obj);
                made->SetGenIndex(m_curIndex);
            }
            continue;
        }
        // Move: the object's own points are swapped for their copies; only lines, splines and
        // circles (by their centre) are handled.
        if (obj->IsLine())
        {
            CLine* line = static_cast<CLine*>(obj);
            CPointF* a = Mapped(map, line->GetPt1());
            CPointF* b = Mapped(map, line->GetPt2());
            if (a)
                line->SetPt1(a);
            if (b)
                line->SetPt2(b);
        }
        else if (obj->IsSpline())
        {
            CSpline* spline = static_cast<CSpline*>(obj);
            for (int k = 0; k < spline->GetPointCount(); ++k)
                if (CPointF* pt = Mapped(map, spline->GetPoint(k)))
                    spline->SetPoint(k, pt);
        }
        else if (obj->IsCircle())
        {
            CCircle* circle = static_cast<CCircle*>(obj);
            if (CPointF* pt = Mapped(map, circle->GetPt()))
                circle->SetPt(pt);
        }
    }
    // Seams of pieces whose outline moved are rebuilt; a copy leaves every piece as it was.
    if (!copy)
        for (CPiece* piece : PiecesOfOutline(store, ids))
            UpdateSewEdge(piece);
    return true;
}

// ---------------------------------------------------------------- stretching

bool CActionList::DoStretchObjs(RECORD* record)
{
    CMemFile file;
    float dx = 0, dy = 0;
    std::vector<int> ids, pointIds;
    // Layout: dx, dy, then object ids, then the ids of the points to move.
    if (!OpenPayload(record, file) || !file.Read(dx) || !file.Read(dy) || !ReadIds(file, ids) ||
        !ReadIds(file, pointIds))
        return false;
    CDataManage* store = GetDM();
    if (!store || !std::isfinite(dx) || !std::isfinite(dy))
        return false;

    // An id that names nothing is left out.
    std::vector<CDataObj*> objects;
    for (int id : ids)
        if (CDataObj* obj = store->GetObject(id))
            objects.push_back(obj);
    std::vector<int> kept;
    std::set<int> moving;
    std::vector<int> order;
    // An object is kept when it holds any listed point; the point moves when that object is a line
    // or circle, or when the point is an end of a spline. order keeps first-seen order without
    // duplicates.
    for (int p : pointIds)
        for (CDataObj* obj : objects)
        {
            if (!obj->IsObjectPt(p))
                continue;
            if (std::find(kept.begin(), kept.end(), obj->GetID()) == kept.end())
                kept.push_back(obj->GetID());
            const bool end = obj->IsLine() || obj->IsCircle() || (obj->IsSpline() && IsEndPoint(obj, p));
            if (end && moving.insert(p).second)
                order.push_back(p);
        }
    // An inner point of a spline that is stretched by one of its ends stays.
    std::vector<int> toMove;
    // Example: a spline A–P–B with A listed, and a line in the set holding a listed P: P entered
    // the list through the line but stays, since A moves.
    for (int p : order)
    {
        bool inner = false;
        for (int id : kept)
        {
            const CDataObj* obj = store->GetObject(id);
            if (!obj || !obj->IsSpline() || !obj->IsObjectPt(p))
                continue;
            const int first = EndPointId(obj, false), last = EndPointId(obj, true);
            if (p != first && p != last && (moving.count(first) || moving.count(last)))
                inner = true;
        }
        if (!inner)
            toMove.push_back(p);
    }

    std::vector<std::pair<int, int>> moves;
    for (int p : toMove)
    {
        CPointF* old = store->GetPoint(p);
        if (!old)
            continue;
        CPointF* made = CopyPoint(store, old);
        made->Offset(dx, dy);
        moves.push_back({p, made->GetID()});
        // Pieces take the copy only where the old point has a yard type above zero or is one of
        // their corners; other pieces keep the old point.
        for (auto& entry : store->GetPieces())
        {
            CPiece* piece = entry.second;
            if (piece->IsPiecePt(p) && (old->GetYardType() > 0 || piece->IsCornerPt(p)))
                piece->ReplacePt(p, made->GetID());
        }
    }
    // All copies are made before any MovePoint call; MovePoint then hands each old point over to
    // its copy.
    for (const auto& move : moves)
        store->MovePoint(move.first, move.second, true);
    // Seams are rebuilt for pieces whose outline holds a kept object.
    for (CPiece* piece : PiecesOfOutline(store, kept))
        UpdateSewEdge(piece);
    return true;
}

// ---------------------------------------------------------------- mirroring

bool CActionList::DoMirrorObjsAxis(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<wxString> names;
    int32_t axisId = -1;
    bool flag = false;
    // Layout: ids, piece names, the id of the axis object and a flag.
    if (!OpenPayload(record, file) || !ReadIds(file, ids) || !ReadNames(file, names) || !file.Read(axisId) ||
        !file.Read(flag))
        return false;
    CDataManage* store = GetDM();
    const CDataObj* axis = store ? store->GetObject(axisId) : nullptr;
    // The axis is the straight line through the first and last points of a line or spline, so a
    // curved spline mirrors across its chord.
    if (!axis || !(axis->IsLine() || axis->IsSpline()) || axis->NumPoints() < 2)
        return false;
    CMemFile out;
    out.Write(int32_t(ids.size()));
    for (int id : ids)
        out.Write(int32_t(id));
    out.Write(int32_t(names.size()));
    for (const wxString& name : names)
        out.Write(name);
    out.Write(int32_t(axis->Point(0)->GetID()));
    out.Write(int32_t(axis->Point(axis->NumPoints() - 1)->GetID()));
    out.Write(flag);
    // Rewritten into DoMirrorObjs3's layout, with the axis's two end point ids, and handed on.
    RECORD inner;
    inner.size = out.GetLength();
    inner.data = out.GetData();
    return DoMirrorObjs3(&inner);
}

bool CActionList::DoMirrorObjsPoint(RECORD* record, bool refit)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<wxString> names;
    CPtGenMethod methodA, methodB;
    bool flag = false;
    if (!OpenPayload(record, file) || !ReadIds(file, ids) || !ReadNames(file, names) || !methodA.Load(&file) ||
        !methodB.Load(&file) || !file.Read(flag))
        return false;
    auto write = [&](CMemFile& out) {
        out.Write(int32_t(ids.size()));
        for (int id : ids)
            out.Write(int32_t(id));
        out.Write(int32_t(names.size()));
        for (const wxString& name : names)
            out.Write(name);
    };
    // Refit repairs both methods and rewrites the payload; nothing is mirrored.
    if (refit)
    {
        RepairMethod(methodA);
        RepairMethod(methodB);
        CMemFile out;
        write(out);
        methodA.Save(&out);
        methodB.Save(&out);
        out.Write(flag);
        ReplacePayload(record, out);
        return true;
    }
    // Two points built from the methods carry the axis, and their ids go into a DoMirrorObjs3
    // payload.
    CPointF* a = NewPoint(methodA, nullptr);
    CPointF* b = a ? NewPoint(methodB, nullptr) : nullptr;
    if (!a || !b)
        return false;
    CMemFile out;
    write(out);
    out.Write(int32_t(a->GetID()));
    out.Write(int32_t(b->GetID()));
    out.Write(flag);
    RECORD inner;
    inner.size = out.GetLength();
    inner.data = out.GetData();
    bool ok = false;
    // Any exception from the mirror is caught, so the made points are still passed back to
    // DropMadePoint.
    try
    {
        ok = DoMirrorObjs3(&inner);
    }
    catch (...)
    {
        ok = false;
    }
    DropMadePoint(a, methodA);
    DropMadePoint(b, methodB);
    return ok;
}

bool CActionList::DoMirrorObjs3(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    std::vector<wxString> names;
    int32_t idA = -1, idB = -1;
    bool flag = false;
    if (!OpenPayload(record, file) || !ReadIds(file, ids) || !ReadNames(file, names) || !file.Read(idA) ||
        !file.Read(idB) || !file.Read(flag))
        return false;
    CDataManage* store = GetDM();
    CPointF* a = store ? store->GetPoint(idA) : nullptr;
    CPointF* b = store ? store->GetPoint(idB) : nullptr;
    if (!a || !b)
        return false;
    // Objects go to DoMirrorObjs2 in its own layout: axis ids first, then ids, then the flag.
    if (!ids.empty())
    {
        CMemFile out;
        out.Write(idA);
        out.Write(idB);
        out.Write(int32_t(ids.size()));
        for (int id : ids)
            out.Write(int32_t(id));
        out.Write(flag);
        RECORD objects;
        objects.size = out.GetLength();
        objects.data = out.GetData();
        if (!DoMirrorObjs2(&objects))
            return false;
    }
    // Each named piece is mirrored with CopyMirror; a missing name fails the step after the
    // objects have already been copied.
    for (const wxString& name : names)
    {
        CPiece* piece = store->GetPiece(name);
        if (!piece)
            return false;
        piece->CopyMirror(a, b);
    }
    return true;
}

bool CActionList::DoMirrorObjs2(RECORD* record)
{
    CMemFile file;
    int32_t idA = -1, idB = -1;
    std::vector<int> ids;
    bool flag = false;
    if (!OpenPayload(record, file) || !file.Read(idA) || !file.Read(idB) || !ReadIds(file, ids) || !file.Read(flag))
        return false;
    CDataManage* store = GetDM();
    CPointF* a = store ? store->GetPoint(idA) : nullptr;
    CPointF* b = store ? store->GetPoint(idB) : nullptr;
    if (!a || !b)
        return false;
    // The axis itself is not mirrored onto itself.
    std::vector<CDataObj*> objects;
    wxArrayInt kept;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        // An object counts as the axis when it is a line, or a two-point spline, holding both axis
        // points.
        const bool axis = (obj->IsLine() || (obj->IsSpline() && obj->NumPoints() == 2)) && obj->IsObjectPt(idA) &&
                          obj->IsObjectPt(idB);
        if (axis)
            continue;
        objects.push_back(obj);
        kept.Add(id);
    }
    wxArrayInt points;
    store->GetObjsPts(kept, &points);
    PointMap map;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        CPointF* old = store->GetPoint(points[i]);
        // Axis points reflect onto themselves, so they map to themselves and copies stay joined to
        // the axis.
        if (old == a || old == b)
        {
            map[points[i]] = old;
            continue;
        }
        CPointF* made = CopyPoint(store, old);
        Reflect(made, a->x(), a->y(), b->x(), b->y());
        map[points[i]] = made;
    }
    CFlagGroup& flags = store->GetFlags();
    // Each object gets a mirrored copy on the mapped points, with its properties and its
    // original's gen index; the originals stay.
    for (CDataObj* obj : objects)
    {
        CDataObj* copy = ObjectCopy::CopyOnto(store, obj, map);
        if (!copy)
            continue;
        copy->CopyProp(obj);
        copy->SetGenIndex(obj->GetGenIndex());
        // Mirroring reverses direction, so slot side and flag direction are flipped on the copy,
        // and the copied flags are moved onto its new points.
        SwapSlotSide(copy);
        flags.CopyFlag(obj->GetID(), copy->GetID(), store);
        for (int k = 0; k < obj->NumPoints(); ++k)
            if (const CPointF* pt = obj->Point(k))
                flags.ReplacePt(copy->GetID(), pt->GetID(), map[pt->GetID()]->GetID(), store);
        flags.InvertDir(copy->GetID());
    }
    return true;
}

bool CActionList::DoMirror(RECORD* record)
{
    CMemFile file;
    bool leftRight = false;
    std::vector<int> ids;
    // Layout: the leftRight flag, then ids; every id must name an object.
    if (!OpenPayload(record, file) || !file.Read(leftRight) || !ReadIds(file, ids))
        return false;
    CDataManage* store = GetDM();
    if (!store)
        return false;
    wxArrayInt objects, points;
    for (int id : ids)
    {
        if (!store->GetObject(id))
            return false;
        objects.Add(id);
    }
    store->GetObjsPts(objects, &points);
    // With no points there is nothing to mirror, and the step still succeeds.
    if (points.IsEmpty())
        return true;
    // The mirror line runs through the centre of the points' bounding box, vertical when leftRight
    // and horizontal otherwise. Example: x from 2 to 10 and y from 0 to 4 with leftRight give the
    // line x = 6 from (6,0) to (6,4).
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        const CPointF* pt = store->GetPoint(points[i]);
        if (i == 0)
        {
            minX = maxX = pt->x();
            minY = maxY = pt->y();
        }
        minX = std::min(minX, pt->x());
        maxX = std::max(maxX, pt->x());
        minY = std::min(minY, pt->y());
        maxY = std::max(maxY, pt->y());
    }
    float x1, y1, x2, y2;
    if (leftRight)
    {
        x1 = x2 = (minX + maxX) / 2;
        y1 = minY;
        y2 = maxY;
    }
    else
    {
        y1 = y2 = (minY + maxY) / 2;
        x1 = minX;
        x2 = maxX;
    }
    // A flat set has no extent across the axis: the mirror line is taken
    // along it instead of through one point.
    if (x1 == x2 && y1 == y2)
    {
        if (leftRight)
            y2 = y1 + 1;
        else
            x2 = x1 + 1;
    }
    // Mirrored copies of every point; the objects then take them in place, so the set itself is
    // mirrored, not copied.
    PointMap map;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        CPointF* made = CopyPoint(store, store->GetPoint(points[i]));
        Reflect(made, x1, y1, x2, y2);
        map[points[i]] = made;
    }

    CFlagGroup& flags = store->GetFlags();
    std::vector<CPiece*> pieces;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            continue;
        CPiece* piece = store->FindPieceOf(obj);
        if (piece && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            pieces.push_back(piece);
        wxArrayInt used;
        obj->GetPoints(&used);
        // Only points of this object are replaced, in it, in its piece and in its flags.
        for (size_t k = 0; k < used.GetCount(); ++k)
        {
            const int oldId = used[k];
            auto it = map.find(oldId);
            if (it == map.end())
                continue;
            const int newId = it->second->GetID();
            flags.ReplacePt(id, oldId, newId, store);
            if (piece)
                piece->ReplacePt(oldId, newId);
            obj->ReplacePt(oldId, newId);
        }
        // Mirroring reverses direction, so flag direction and slot side are flipped.
        flags.InvertDir(id);
        SwapSlotSide(obj);
    }
    // Yard rules on the new points are mirrored only at the base size: along x for leftRight,
    // along y otherwise.
    if (store->GetSize() == m_baseSize)
        if (CYardManage* rules = GetYM())
            for (const auto& entry : map)
                if (CYardMethod* rule = rules->GetYard(entry.second))
                {
                    if (leftRight)
                        rule->MirrorX();
                    else
                        rule->MirrorY();
                }
    // Copies that no object took (a point shared only outside the set
    // keeps its old place) go again.
    for (const auto& entry : map)
        if (entry.second->GetRefCount() <= 0)
            store->GetPM()->DeletePoint(entry.second->GetID());
    for (CPiece* piece : pieces)
        UpdateSewEdge(piece);
    return true;
}

// ---------------------------------------------------------------- rotating

namespace {
// What the two rotate commands read: the objects and pieces, the centre
// method and either a from and a to method or an angle, and the copy flag.
struct RotatePayload
{
    std::vector<int> ids;
    std::vector<wxString> names;
    CPtGenMethod centre, from, to;
    float angle = 0;
    bool copy = false;
};
} // namespace

bool CActionList::DoRotateObjsPoint(RECORD* record, bool refit)
{
    CMemFile file;
    RotatePayload p;
    if (!OpenPayload(record, file) || !ReadIds(file, p.ids) || !ReadNames(file, p.names) || !p.centre.Load(&file) ||
        !p.from.Load(&file) || !p.to.Load(&file) || !file.Read(p.copy))
        return false;
    // Refit repairs the three methods and rewrites the payload in the same layout; nothing turns.
    if (refit)
    {
        RepairMethod(p.centre);
        RepairMethod(p.from);
        RepairMethod(p.to);
        CMemFile out;
        out.Write(int32_t(p.ids.size()));
        for (int id : p.ids)
            out.Write(int32_t(id));
        out.Write(int32_t(p.names.size()));
        for (const wxString& name : p.names)
            out.Write(name);
        p.centre.Save(&out);
        p.from.Save(&out);
        p.to.Save(&out);
        out.Write(p.copy);
        ReplacePayload(record, out);
        return true;
    }
    // The angle comes from the from and to points, so the degrees passed are 0.
    return RotateObjs(p.ids, p.names, p.centre, &p.from, &p.to, 0, p.copy);
}

bool CActionList::DoRotateObjsAngle(RECORD* record, bool refit)
{
    CMemFile file;
    RotatePayload p;
    if (!OpenPayload(record, file) || !ReadIds(file, p.ids) || !ReadNames(file, p.names) || !p.centre.Load(&file) ||
        !file.Read(p.angle) || !file.Read(p.copy))
        return false;
    if (refit)
    {
        RepairMethod(p.centre);
        CMemFile out;
        out.Write(int32_t(p.ids.size()));
        for (int id : p.ids)
            out.Write(int32_t(id));
        out.Write(int32_t(p.names.size()));
        for (const wxString& name : p.names)
            out.Write(name);
        p.centre.Save(&out);
        out.Write(p.angle);
        out.Write(p.copy);
        ReplacePayload(record, out);
        return true;
    }
    // A non-finite angle fails here; refit does not check it.
    if (!std::isfinite(p.angle))
        return false;
    return RotateObjs(p.ids, p.names, p.centre, nullptr, nullptr, p.angle, p.copy);
}

bool CActionList::RotateObjs(const std::vector<int>& listed, const std::vector<wxString>& names,
                             CPtGenMethod& centreMethod, CPtGenMethod* fromMethod, CPtGenMethod* toMethod,
                             float degrees, bool copy)
{
    CDataManage* store = GetDM();
    if (!store)
        return false;
    // f is built only when c was, and t only when f was, so an early failure builds no further
    // points.
    CPointF* c = NewPoint(centreMethod, nullptr);
    CPointF* f = c && fromMethod ? NewPoint(*fromMethod, nullptr) : nullptr;
    CPointF* t = f && toMethod ? NewPoint(*toMethod, nullptr) : nullptr;
    if (!c || (fromMethod && (!f || !t)))
        return false;

    std::vector<int> ids = listed;
    std::vector<CPiece*> pieces;
    // Each named piece adds its frame, hole and inner objects to the set; any listed or piece
    // object that is missing fails the step.
    for (const wxString& name : names)
    {
        CPiece* piece = store->GetPiece(name);
        if (!piece)
            return false;
        pieces.push_back(piece);
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            for (size_t i = 0; i < list->GetCount(); ++i)
                ids.push_back((*list)[i]);
    }
    wxArrayInt objects, points;
    for (int id : ids)
    {
        if (!store->GetObject(id))
            return false;
        objects.Add(id);
    }
    store->GetObjsPts(objects, &points);

    std::vector<CPointF*> turning;
    // Copy: points and objects are copied with the current gen index, and only the copies turn;
    // the originals and the named pieces stay as they were.
    if (copy)
    {
        PointMap map;
        for (size_t i = 0; i < points.GetCount(); ++i)
        {
            CPointF* made = CopyPoint(store, store->GetPoint(points[i]));
            made->SetGenIndex(m_curIndex);
            map[points[i]] = made;
            turning.push_back(made);
        }
        for (int id : ids)
        {
            CDataObj* obj = store->GetObject(id);
            if (CDataObj* made = ObjectCopy::CopyOnto(store, obj, map))
            {
                made->CopyProp(obj);
                made->SetGenIndex(m_curIndex);
            }
        }
    }
    else
    {
        // Move: the set's own points turn. The centre is skipped, since turning leaves it where it
        // is.
        const std::set<int> inSet(ids.begin(), ids.end());
        for (size_t i = 0; i < points.GetCount(); ++i)
        {
            CPointF* pt = store->GetPoint(points[i]);
            turning.push_back(pt);
            if (pt == c)
                continue;
            // Objects outside the set keep their shape on a point of their
            // own.
            wxArrayInt users;
            store->GetObjsUsePt(points[i], users);
            // One stay point per shared point, given the place but not CopyData's grading mark, is
            // shared by every outside object that used that point.
            CPointF* stay = nullptr;
            for (size_t k = 0; k < users.GetCount(); ++k)
            {
                if (inSet.count(users[k]))
                    continue;
                if (!stay)
                {
                    stay = store->GetPM()->NewPoint();
                    stay->x(pt->x());
                    stay->y(pt->y());
                }
                store->GetObject(users[k])->ReplacePt(points[i], stay->GetID());
            }
        }
    }

    float radians;
    // TurnBetween gives the turn from the centre-to-from vector to the centre-to-to vector;
    // otherwise the degrees are converted.
    if (fromMethod)
        radians = TurnBetween(f->x() - c->x(), f->y() - c->y(), t->x() - c->x(), t->y() - c->y());
    else
        radians = float(degrees * kRadiansPerDegree);
    for (CPointF* pt : turning)
        pt->Rotate(c, radians);

    if (!copy)
    {
        // Pieces take the turn in degrees: their yard rules (at the base size only), grain angle
        // and label flags turn by it.
        const float turn = float(radians * CMathOp::DegreesPerRadian);
        for (CPiece* piece : pieces)
        {
            if (store->GetSize() == m_baseSize)
                if (CYardManage* rules = GetYM())
                    rules->RotatePieceYard(piece, turn);
            piece->SetGrainAngle(piece->GetGrainAngle() + turn);
            const double g = piece->GetGrainAngle() * kRadiansPerDegree;
            const float half = piece->GetGrainLength() / 2;
            // The grain is re-centred on its new angle: length 60 at 90 degrees gives an offset of
            // about (0, -30).
            piece->SetGrainPos(float(-half * std::cos(g)), float(-half * std::sin(g)));
            store->GetFlags().RotateLabelFlag(piece->GetName(), turn);
            UpdateSewEdge(piece);
        }
    }
    DropMadePoint(c, centreMethod);
    if (fromMethod)
    {
        DropMadePoint(f, *fromMethod);
        DropMadePoint(t, *toMethod);
    }
    return true;
}

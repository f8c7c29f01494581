// The seam commands: widths of outline edges, corner treatments, free seam
// sections, and the simulated sewing of two edges.
#include <cmath>
#include <unordered_set>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/ObjectEnds.h"
#include "garvel/history/PayloadRead.h"

namespace {
// Values whose magnitude is below this count as zero: tangent lengths, chords, rotation angles and
// the distance of a scale from 1.
constexpr float kTolerance = 0.00001f;

// The pieces a command changed, each refreshed once at its end.
class Refresh
{
public:
    // Reserving space keeps the set from rehashing while a command notes up to 100 pieces.
    Refresh() { m_pieces.reserve(100); }
    void Note(CPiece* piece)
    {
        // insert reports second as true only the first time a piece is seen, so m_order holds each
        // piece once, in the order it was first noted.
        if (piece && m_pieces.insert(piece).second)
            m_order.push_back(piece);
    }
    void Run()
    {
        // Run does not clear the lists, so a second call would refresh every piece again.
        for (CPiece* piece : m_order)
            CActionList::UpdateSewEdge(piece);
    }

private:
    std::unordered_set<CPiece*> m_pieces;
    std::vector<CPiece*> m_order;
};

// The unit vector out of the object at one of its ends: against the
// tangent at its start, along it at its end.
bool Outward(CDataObj* obj, bool atStart, float& ux, float& uy)
{
    // Objects other than splines are asked for their tangent at 0 or 1. A spline uses its curve's
    // first or last knot instead, since its parameter runs over the knot range.
    float t = atStart ? 0.0f : 1.0f;
    if (obj->IsSpline())
    {
        CBSpline* curve = static_cast<CSpline*>(obj)->GetBSpline();
        if (!curve)
            return false;
        t = atStart ? curve->MinKnot() : curve->MaxKnot();
    }
    if (!obj->GetTangent(t, ux, uy))
        return false;
    // A zero-length or non-finite tangent gives no direction, so false is returned and the caller
    // leaves the end where it is.
    const float length = std::sqrt(ux * ux + uy * uy);
    if (!std::isfinite(length) || length < kTolerance)
        return false;
    ux /= length;
    uy /= length;
    // The tangent at a start points into the object, so it is turned round. For a line from (0,0)
    // to (2,0), the tangent (1,0) becomes (-1,0) at its start.
    if (atStart)
    {
        ux = -ux;
        uy = -uy;
    }
    return true;
}

// An edge's width entry: object id and, for the two-width form, whether
// it runs forward.
struct EdgeEntry
{
    int32_t id = -1;
    // The default is forward, so DoSetAvgEdge can fill in ids only and still have the two widths
    // applied in the given order.
    bool forward = true;
};

// Both ends of a line or spline take the corner type 2 of this edge.
void ResetCorners(CPiece* piece, CDataObj* obj)
{
    // Objects that are neither lines nor splines keep their corners.
    if (!obj->IsLine() && !obj->IsSpline())
        return;
    for (CPointF* p : {FirstPoint(obj), LastPoint(obj)})
        if (p)
            piece->SetCornerData(p, 2, obj->GetID(), 0);
}

// Ids that name no object, or an object outside any piece, are skipped without error, so this
// always returns true.
bool SetWidths(CDataManage* store, bool resetCorners, float w1, float w2, const std::vector<EdgeEntry>& edges)
{
    Refresh refresh;
    for (const EdgeEntry& edge : edges)
    {
        CDataObj* obj = store->GetObject(edge.id);
        CPiece* piece = nullptr;
        if (!obj || !store->IsPieceObj(obj, &piece) || !piece)
            continue;
        refresh.Note(piece);
        // A backward entry swaps the widths: with w1=1 and w2=3, a forward edge gets (1,3) and a
        // backward one gets (3,1).
        if (edge.forward)
            piece->SetSewEdge(obj, w1, w2);
        else
            piece->SetSewEdge(obj, w2, w1);
        if (resetCorners)
            ResetCorners(piece, obj);
    }
    // Refreshing after the loop updates a piece that has several of the listed edges only once.
    refresh.Run();
    return true;
}
} // namespace

// ---------------------------------------------------------------- widths and corners

bool CActionList::DoSetAvgEdge(RECORD* record)
{
    CMemFile file;
    bool reset = false;
    float width = 0;
    std::vector<int> ids;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(reset) || !file.Read(width) || !ReadIds(file, ids) ||
        !std::isfinite(width))
        return false;
    std::vector<EdgeEntry> edges(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        edges[i].id = ids[i];
    return SetWidths(store, reset, width, width, edges);
}

bool CActionList::DoSetEdge(RECORD* record)
{
    CMemFile file;
    bool reset = false;
    float w1 = 0, w2 = 0;
    int32_t n = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(reset) || !file.Read(w1) || !file.Read(w2) ||
        !file.Read(n) || n < 0 || int64_t(n) * 5 > Remaining(file) || !std::isfinite(w1) || !std::isfinite(w2))
        return false;
    // Every entry is read before any width is set, so a short payload returns false with nothing
    // changed.
    std::vector<EdgeEntry> edges(static_cast<size_t>(n));
    for (EdgeEntry& edge : edges)
        if (!file.Read(edge.id) || !file.Read(edge.forward))
            return false;
    return SetWidths(store, reset, w1, w2, edges);
}

bool CActionList::DoSetCorner(RECORD* record)
{
    CMemFile file;
    uint32_t type = 0;
    float value = 0;
    int32_t n = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(type) || !file.Read(value) || !file.Read(n) || n < 0 ||
        int64_t(n) * 5 > Remaining(file) || !std::isfinite(value))
        return false;
    // Every entry is read before any corner is touched, so a short payload changes nothing.
    std::vector<EdgeEntry> entries(static_cast<size_t>(n));
    for (EdgeEntry& entry : entries)
        if (!file.Read(entry.id) || !file.Read(entry.forward))
            return false;
    Refresh refresh;
    for (const EdgeEntry& entry : entries)
    {
        CDataObj* obj = store->GetObject(entry.id);
        CPiece* piece = nullptr;
        if (!obj || !store->IsPieceObj(obj, &piece) || !piece || !(obj->IsLine() || obj->IsSpline()))
            continue;
        // A forward entry puts the corner at the object's first point, and a backward one at its
        // last.
        CPointF* corner = entry.forward ? FirstPoint(obj) : LastPoint(obj);
        if (!corner)
            continue;
        refresh.Note(piece);
        piece->SetCornerData(corner, type, obj->GetID(), value);
    }
    refresh.Run();
    return true;
}

// ---------------------------------------------------------------- free seam sections

bool CActionList::DoAddMulEdge(RECORD* record, bool refit)
{
    CMemFile file;
    CGrid table;
    wxString name;
    MULEDGE section;
    // The file's failed state is checked as well, so a read that went wrong inside the loads also
    // refuses the record.
    if (!OpenPayload(record, file) || !table.Load(&file) || !ReadText(file, name) || !section.Load(&file) ||
        file.Failed())
        return false;
    if (refit)
    {
        // A proportional length is the same in every size: its table is
        // never read, and the record stays as it is.
        if (section.scale)
            return true;
        // The repaired table is written back with the name and section, in the order they are
        // read.
        RepairTable(table);
        CMemFile out;
        table.Save(&out);
        out.Write(name);
        section.Save(&out);
        ReplacePayload(record, out);
        return true;
    }
    // The section is stamped with the current step index before the piece stores it.
    section.stepIndex = m_curIndex;
    // An absolute length takes the table's value on top of its own, while a proportional one is
    // used unchanged.
    if (!section.scale)
        section.edgeLength += TableValue(table);
    if (!std::isfinite(section.edgeLength))
        return false;
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    // A missing piece or a refused section still returns true. The piece is refreshed only when
    // the section was stored.
    if (piece && piece->SetMulEdge(section.edgeId, &section))
        UpdateSewEdge(piece);
    return true;
}

bool CActionList::DoRemoveMulEdge(RECORD* record)
{
    CMemFile file;
    wxString name;
    int32_t id = -1;
    if (!OpenPayload(record, file) || !ReadText(file, name) || !file.Read(id))
        return false;
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    // As with adding, a missing piece or an unknown id still counts as done, and only a removal
    // that succeeds refreshes the piece.
    if (piece && piece->RemoveMulEdge(id))
        UpdateSewEdge(piece);
    return true;
}

// ---------------------------------------------------------------- simulated sewing

bool CActionList::DoSuture(RECORD* record)
{
    CMemFile file;
    int32_t m = 0;
    CDataManage* store = GetDM();
    // Each seam entry is two int32 ids, two bools and a float: 4+1+4+1+4 = 14 bytes. This bounds m
    // by the bytes left.
    if (!store || !OpenPayload(record, file) || !file.Read(m) || m < 0 || int64_t(m) * 14 > Remaining(file))
        return false;
    struct Seam
    {
        int32_t id1 = -1;
        bool start1 = false;
        int32_t id2 = -1;
        bool start2 = false;
        float distance = 0;
    };
    std::vector<Seam> seams(static_cast<size_t>(m));
    for (Seam& seam : seams)
        if (!file.Read(seam.id1) || !file.Read(seam.start1) || !file.Read(seam.id2) || !file.Read(seam.start2) ||
            !file.Read(seam.distance) || !std::isfinite(seam.distance))
            return false;
    // Part B is read whole before anything moves, so that a damaged entry
    // changes nothing.
    struct Shape
    {
        int32_t id = -1;
        bool straight = true;
        bool mirror = false;
        std::vector<float> xs, ys;
    };
    int32_t k = 0;
    // A shape takes at least an int32 id and a bool, which is five bytes.
    if (!file.Read(k) || k < 0 || int64_t(k) * 5 > Remaining(file))
        return false;
    std::vector<Shape> shapes(static_cast<size_t>(k));
    for (Shape& shape : shapes)
    {
        if (!file.Read(shape.id) || !file.Read(shape.straight))
            return false;
        if (shape.straight)
            continue;
        int32_t p = 0;
        // Each point is two floats, eight bytes, so p is bounded by the bytes left before the
        // vectors are resized.
        if (!file.Read(shape.mirror) || !file.Read(p) || p < 0 || int64_t(p) * 8 > Remaining(file))
            return false;
        shape.xs.resize(size_t(p));
        shape.ys.resize(size_t(p));
        for (int32_t j = 0; j < p; ++j)
            if (!file.Read(shape.xs[size_t(j)]) || !file.Read(shape.ys[size_t(j)]) ||
                !CMathOp::IsCoordinate(shape.xs[size_t(j)], shape.ys[size_t(j)]))
                return false;
        // A shape needs its two ends: fewer points would take the curve's
        // own ends away.
        if (p < 2)
            return false;
    }
    // Every object named must be there, in both parts.
    for (const Seam& seam : seams)
        if (!store->GetObject(seam.id1) || !store->GetObject(seam.id2))
            return false;
    // Both checks run before anything moves, so a missing object returns false with the drawing
    // unchanged.
    for (const Shape& shape : shapes)
        if (!store->GetObject(shape.id))
            return false;

    // Each named end moves by distance along its outward unit vector, and a negative distance
    // moves it inward. For a line from (0,0) to (3,4), the end's direction is (0.6,0.8), so a
    // distance of 2 moves the end by (1.2,1.6).
    for (const Seam& seam : seams)
    {
        CDataObj* a = store->GetObject(seam.id1);
        CPointF* e1 = seam.start1 ? FirstPoint(a) : LastPoint(a);
        float ux = 0, uy = 0;
        if (e1 && Outward(a, seam.start1, ux, uy))
            e1->Offset(seam.distance * ux, seam.distance * uy);
        CDataObj* b = store->GetObject(seam.id2);
        // ux and uy are recomputed for the second object. If Outward fails for it, that end stays
        // put.
        CPointF* e2 = seam.start2 ? FirstPoint(b) : LastPoint(b);
        // A shared end moves once.
        if (e2 && e2 != e1 && Outward(b, seam.start2, ux, uy))
            e2->Offset(seam.distance * ux, seam.distance * uy);
    }

    Refresh refresh;
    for (Shape& shape : shapes)
    {
        CDataObj* obj = store->GetObject(shape.id);
        if (!obj)
            continue;
        CPiece* piece = nullptr;
        // An object outside any piece is still reshaped, but no piece is refreshed for it.
        if (store->IsPieceObj(obj, &piece))
            refresh.Note(piece);
        if (shape.straight)
        {
            // A straight shape turns a spline into a line. A line is left as it is.
            if (obj->IsSpline())
                static_cast<CSpline*>(obj)->ConvertToLine();
            continue;
        }
        const size_t p = shape.xs.size();
        // For a mirrored shape, every point after the first goes through SymmetryPt with the chord
        // from the shape's first point to its last.
        if (shape.mirror)
            for (size_t j = 1; j < p; ++j)
                CMathOp::SymmetryPt(shape.xs[j], shape.ys[j], shape.xs[0], shape.ys[0], shape.xs[p - 1],
                                    shape.ys[p - 1]);
        // A line is converted to a spline to take the shape. An object of any other kind is
        // skipped.
        CSpline* spline = nullptr;
        if (obj->IsLine())
            spline = static_cast<CLine*>(obj)->ConvertToSpline();
        else if (obj->IsSpline())
            spline = static_cast<CSpline*>(obj);
        if (!spline)
            continue;
        // Points are removed at index 1, and added points go in at index 1, so the spline's first
        // and last points stay its ends. Added points start at the first point's place and are
        // positioned below.
        while (spline->GetPointCount() > int(p))
            spline->DeletePoint(1);
        while (spline->GetPointCount() < int(p))
        {
            CPointF* added = store->GetPM()->NewPoint();
            CPointF* first = spline->Point(0);
            if (first)
            {
                added->x(first->x());
                added->y(first->y());
            }
            spline->InsertPoint(1, added);
        }
        CPointF* f = spline->Point(0);
        CPointF* l = spline->Point(int(p) - 1);
        if (!f || !l)
            continue;
        // The shape is fitted to the spline's fixed ends: tx and ty move its first point onto the
        // spline's first point, s is the ratio of the spline's chord to the shape's chord, and
        // angle is the angle between the two chords. For a shape from (0,0) to (4,0) fitted to a
        // spline from (10,10) to (10,12), the shift is (10,10) and s is 0.5.
        const float tx = f->x() - shape.xs[0], ty = f->y() - shape.ys[0];
        const float chord = CMathOp::Dist(shape.xs[0], shape.ys[0], shape.xs[p - 1], shape.ys[p - 1]);
        // A shape whose ends coincide has no chord to compare, so the scale stays at 1.
        const float s = chord < kTolerance ? 1.0f : CMathOp::Dist(f->x(), f->y(), l->x(), l->y()) / chord;
        const float angle = CMathOp::SegSegAngle(f->x(), f->y(), l->x(), l->y(), shape.xs[0], shape.ys[0],
                                                 shape.xs[p - 1], shape.ys[p - 1], false);
        // Only interior points are set. Each is shifted, then rotated and scaled about the
        // spline's first point, and the two ends stay where they are.
        for (size_t j = 1; j + 1 < p; ++j)
        {
            float x = shape.xs[j] + tx, y = shape.ys[j] + ty;
            // A near-zero angle and a scale near 1 are skipped, since they would barely move the
            // point.
            if (std::fabs(angle) >= kTolerance)
                CMathOp::Rotate(x, y, angle, f->x(), f->y());
            if (std::fabs(s - 1) >= kTolerance)
                CMathOp::ScaleTrans(x, y, s, f->x(), f->y());
            if (CPointF* q = spline->Point(int(j)))
            {
                q->x(x);
                q->y(y);
            }
        }
    }
    // Pieces are refreshed once, after all shapes are applied.
    refresh.Run();
    return true;
}

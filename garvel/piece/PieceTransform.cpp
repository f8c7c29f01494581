// Copies of a piece and its transforms: moving, turning, aligning the
// grain, mirroring, mirrored copies and swapping outline and seam line.
#include <cmath>
#include <map>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/ObjectCopy.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/PolylineFBase.h"

namespace {
// Angles in degrees and offsets below this count as no change.
constexpr float kTolerance = 0.00001f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
} // namespace

using ObjectCopy::CopyOnto;
using ObjectCopy::SwapSlotSide;

// ---------------------------------------------------------------- copies

void CPiece::Copy(CPiece* from)
{
    // Makes this piece a copy of from: its settings are assigned from it, then from's outline,
    // holes and inner lines are copied onto new points, with grading rules, flags, seam and fill
    // data moved onto the copies.
    if (!from || from == this || !m_store)
        return;
    CDataManage* store = m_store;
    const bool base = IsBaseSize();
    // The settings, seam and fills as the other piece has them; this piece
    // keeps its name and what its grain follows.
    const wxString name = m_name;
    const bool grainFollows = m_grainFollows;
    const int grainObject = m_grainObject;
    *this = from;
    m_name = name;
    m_grainFollows = grainFollows;
    m_grainObject = grainObject;
    // Cleared so that only the copies made below are listed.
    m_frame.Clear();
    m_hole.Clear();
    m_inner.Clear();

    const wxArrayInt* lists[3] = {&from->m_frame, &from->m_hole, &from->m_inner};
    const int kinds[3] = {FRAME, HOLE, INNER};
    wxArrayInt ids, points;
    for (const wxArrayInt* list : lists)
        for (size_t i = 0; i < list->GetCount(); ++i)
            ids.Add((*list)[i]);
    store->GetObjsPts(ids, &points);
    ObjectCopy::PointMap map;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        const CPointF* old = store->GetPoint(points[i]);
        CPointF* made = store->GetPM()->NewPoint();
        made->CopyData(old);
        map[points[i]] = made;
        // The seam data taken from the other piece is moved onto the new point IDs.
        m_sewEdge.ReplacePt(points[i], made->GetID());
    }

    // The grading rules of the copied points, for the copies.
    std::vector<CYardMethod*> rules;
    // Rules are only copied at base size.
    CYardManage* manager = base ? store->GetYM() : nullptr;
    if (manager)
    {
        const int count = manager->GetCount();
        for (int i = 0; i < count; ++i)
        {
            CYardMethod* rule = manager->FromIndex(i);
            const int target = rule ? rule->GetPoint() : -1;
            auto it = map.find(target);
            // Only rules whose point is one of from's copied points and belongs to from get a
            // copy.
            if (target < 0 || it == map.end() || !from->IsPiecePt(target))
                continue;
            CYardMethod* made = manager->NewYard(it->second);
            if (!made)
                continue;
            // The copy's point references are moved to the new points at once; its edge references
            // follow as each object is copied.
            made->Copy(*rule, 1);
            for (const auto& pair : map)
                made->ReplacePt(pair.first, pair.second->GetID());
            rules.push_back(made);
        }
    }

    CFlagGroup& flags = store->GetFlags();
    std::map<int, int> objects;
    for (int k = 0; k < 3; ++k)
    {
        const wxArrayInt list = *lists[k];
        for (size_t i = 0; i < list.GetCount(); ++i)
        {
            CDataObj* old = store->GetObject(list[i]);
            CDataObj* made = old ? CopyOnto(store, old, map) : nullptr;
            if (!made)
                continue;
            made->CopyProp(old);
            made->SetGenIndex(old->GetGenIndex());
            AddObject(kinds[k], made);
            const int oldId = old->GetID(), newId = made->GetID();
            objects[oldId] = newId;
            // The seam, flags and fills follow each object to its copy, and so do the copied
            // rules' edge references.
            m_sewEdge.ReplaceEdge(oldId, newId, false);
            flags.CopyFlag(oldId, newId, store);
            wxArrayInt used;
            old->GetPoints(&used);
            for (size_t p = 0; p < used.GetCount(); ++p)
            {
                const int to = map[used[p]]->GetID();
                flags.ReplacePt(newId, used[p], to, store);
                m_fill.ReplacePt(used[p], to);
            }
            for (CYardMethod* rule : rules)
                rule->ReplaceEdge(oldId, newId);
        }
    }
    // Flags kept under the other piece's name are copied to this piece's name.
    flags.CopyFlag(from->m_name, m_name);
    for (const auto& pair : objects)
        flags.ReplaceDirFlagEdge(this, pair.first, pair.second);
}

// Makes a new piece, named after this one with "-temp_ccopy" added, holding copies of the outline
// edges only, each on new points; the caller gets it and nothing here deletes it.
CPiece* CPiece::CopyOnlyFrame()
{
    if (!m_store)
        return nullptr;
    CDataManage* store = m_store;
    CPiece* copy = store->AddPiece(m_name + "-temp_ccopy");
    // If AddPiece gives back this piece itself, it is returned unchanged.
    if (copy == this)
        return copy;
    wxArrayInt points;
    store->GetObjsPts(m_frame, &points);
    ObjectCopy::PointMap map;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        CPointF* made = store->GetPM()->NewPoint();
        made->CopyData(store->GetPoint(points[i]));
        map[points[i]] = made;
    }
    const wxArrayInt frame = m_frame;
    for (size_t i = 0; i < frame.GetCount(); ++i)
        if (CDataObj* old = store->GetObject(frame[i]))
            if (CDataObj* made = CopyOnto(store, old, map))
                copy->AddObject(FRAME, made);
    return copy;
}

// ---------------------------------------------------------------- moving and turning

void CPiece::Offset(float dx, float dy)
{
    // A move below kTolerance on both axes leaves everything, fills included, as it is.
    if (std::fabs(dx) < kTolerance && std::fabs(dy) < kTolerance)
        return;
    wxArrayInt points;
    GetAllPoints(points);
    for (size_t i = 0; i < points.GetCount(); ++i)
        if (CPointF* pt = m_store->GetPoint(points[i]))
            pt->Offset(dx, dy);
    m_sewEdge.Offset(dx, dy);
    // The fills are made again where the piece now is, exactly as reading
    // the piece back makes them; lines moved one by one would differ from
    // those in their last bits, and an undo snapshot would then not give
    // the size back as it was.
    m_fill.GenData();
}

// Turns every point by angle degrees about the centre of the bounding box and adds angle to the
// grain angle; label flags and, at base size, grading rules turn with it.
void CPiece::Rotate(float angle)
{
    if (std::fabs(angle) < kTolerance || !m_store)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The box is read before any point moves, so every point turns about the same centre.
    GetBoundBox(minX, minY, maxX, maxY);
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const float radians = float(angle * kRadiansPerDegree);
    wxArrayInt points;
    GetAllPoints(points);
    for (size_t i = 0; i < points.GetCount(); ++i)
        if (CPointF* pt = m_store->GetPoint(points[i]))
            pt->Rotate(cx, cy, radians);
    m_grainAngle += angle;
    // The grain line stays centred on the box.
    const double g = m_grainAngle * kRadiansPerDegree;
    // E.g. a grain of length 20 at 90 degrees sits at about (0, -10).
    m_grainX = float(-m_grainLength / 2 * std::cos(g));
    m_grainY = float(-m_grainLength / 2 * std::sin(g));
    m_store->GetFlags().RotateLabelFlag(m_name, angle);
    if (IsBaseSize())
        if (CYardManage* rules = m_store->GetYM())
            rules->RotatePieceYard(this, angle);
    // The seam is made again after the points have moved.
    UpdateSewEdge();
}

// Turns the piece so its grain lies on the nearest horizontal (0 or 180) or vertical (90 or 270)
// direction, keeping the sign of the angle; ties go to 0 and to 270. E.g. -100 degrees with
// horizontal set gives a target of -180 and a turn of -80.
void CPiece::AdjustDirect(bool horizontal)
{
    if (!std::isfinite(m_grainAngle))
        return;
    // Whole turns first (exactly), so that rounding has an integer range
    // to work in whatever angle the piece was given.
    m_grainAngle = std::fmod(m_grainAngle, 360.0f);
    const long n = std::lround(m_grainAngle);
    // After fmod only rounding to plus or minus 360 leaves a whole turn: 359.7 rounds to 360, the
    // angle becomes about -0.3, e is 0 and a horizontal target of 0 needs a turn of 0.3.
    m_grainAngle -= float(360 * (n / 360));
    const int s = n < 0 ? -1 : 1;
    const long e = std::labs(n) % 360;
    int t;
    if (horizontal)
        t = e <= 90 || e >= 270 ? 0 : 180;
    else
        t = e == 0 || e >= 180 ? 270 : 90;
    const float target = float(s * t);
    const float turn = target - m_grainAngle;
    Rotate(turn);
    // Only when Rotate has turned the piece are the angle and grain position set exactly.
    if (std::fabs(turn) >= kTolerance)
    {
        // Exactly on the axis, whatever the float sums left.
        m_grainAngle = target;
        const double g = m_grainAngle * kRadiansPerDegree;
        m_grainX = float(-m_grainLength / 2 * std::cos(g));
        m_grainY = float(-m_grainLength / 2 * std::sin(g));
    }
}

// ---------------------------------------------------------------- mirroring

void CPiece::Mirror(CPointF* a, CPointF* b)
{
    // Reflects every point of the piece's objects in the line through a and b. Every object's
    // direction flags are inverted and its slot side swapped, and at base size the grading rules
    // are mirrored along the direction from a to b.
    if (!a || !b || !m_store)
        return;
    const bool base = IsBaseSize();
    wxArrayInt ids, points;
    for (const wxArrayInt* list : {&m_frame, &m_inner, &m_hole})
        for (size_t i = 0; i < list->GetCount(); ++i)
            ids.Add((*list)[i]);
    m_store->GetObjsPts(ids, &points);
    CFlagGroup& flags = m_store->GetFlags();
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (CDataObj* obj = m_store->GetObject(ids[i]))
        {
            flags.InvertDir(ids[i]);
            SwapSlotSide(obj);
        }
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        CPointF* pt = m_store->GetPoint(points[i]);
        // a and b lie on the axis and give its coordinates; left out, they keep their exact place
        // and the axis cannot drift while the loop runs.
        if (!pt || pt == a || pt == b)
            continue;
        float x = pt->x(), y = pt->y();
        CMathOp::SymmetryPt(x, y, a->x(), a->y(), b->x(), b->y());
        pt->x(x);
        pt->y(y);
    }
    if (base)
        if (CYardManage* rules = m_store->GetYM())
        {
            float ux = 0, uy = 0;
            CMathOp::GetVector(a->x(), a->y(), b->x(), b->y(), ux, uy);
            rules->MirrorPieceYard(this, ux, uy);
        }
    UpdateSewEdge();
}

CPiece* CPiece::CopyMirror(CPointF* a, CPointF* b)
{
    if (!a || !b || !m_store)
        return nullptr;
    CDataManage* store = m_store;
    wxString stem = m_name, name;
    // Tries stem plus A to Z, then adds "#" to the stem: for Back with BackA taken the name is
    // BackB, and with all 26 taken it is Back#A.
    for (bool found = false; !found; stem += "#")
        for (char letter = 'A'; letter <= 'Z' && !found; ++letter)
        {
            name = wxString::Format("%s%c", stem, letter);
            found = store->GetPiece(name) == nullptr;
        }

    int edge = -1;
    // The first outline edge with both a and b as corners is the one the copy can be joined along.
    for (size_t i = 0; i < m_frame.GetCount() && edge < 0; ++i)
    {
        const CDataObj* obj = store->GetObject(m_frame[i]);
        if (obj && obj->IsCornerPt(a->GetID()) && obj->IsCornerPt(b->GetID()))
            edge = int(i);
    }
    CPiece* copy = store->AddPiece(name);
    copy->Copy(this);
    copy->Mirror(a, b);
    // Without such an edge, or when the copy's outline is shorter, the mirrored piece is returned
    // on its own.
    if (edge < 0 || size_t(edge) >= copy->m_frame.GetCount())
        return copy;
    const CDataObj* along = store->GetObject(m_frame[size_t(edge)]);
    // Only a spline with more than two points counts as curved for Combine.
    const bool curved = along && along->IsSpline() && static_cast<const CSpline*>(along)->GetPointCount() > 2;
    // The copy's edge at the same index is joined to this piece's edge, after which the copy is
    // deleted and this piece returned.
    Combine(copy, m_frame[size_t(edge)], true, copy->m_frame[size_t(edge)], true, curved);
    store->DeletePiece(name);
    return this;
}

// ---------------------------------------------------------------- outline and seam line

void CPiece::SwapEdge()
{
    if (!m_store)
        return;
    CDataManage* store = m_store;
    CFlagGroup& flags = store->GetFlags();
    // Where the cutter marks stand before any edge moves.
    struct Place
    {
        float x = 0, y = 0;
    };
    // One place per flag index; flags that are not cutters, or whose position cannot be read, keep
    // (0, 0).
    std::vector<Place> places(size_t(flags.GetCount()));
    for (int i = 0; i < flags.GetCount(); ++i)
    {
        CFlagBase* flag = flags.GetFlag(i);
        if (flag->IsCutter() && !flag->GetPos(places[size_t(i)].x, places[size_t(i)].y, false))
            places[size_t(i)] = Place();
    }

    const wxArrayInt frame = m_frame;
    for (size_t f = 0; f < frame.GetCount(); ++f)
    {
        const int id = frame[f];
        float w1 = 0, w2 = 0;
        CSewEdgeData* seam = GetSewEdge(id);
        CDataObj* obj = store->GetObject(id);
        if (!seam || !obj || !GetSewEdge(id, w1, w2) || !(obj->IsLine() || obj->IsSpline()))
            continue;
        const int n = seam->GetCount();
        if (n < 2)
            continue;
        // The indexes of the cutter marks on this edge.
        std::vector<int> marks;
        for (int i = 0; i < flags.GetCount(); ++i)
            if (flags.GetFlag(i)->IsCutter() && flags.GetFlag(i)->GetEdge() == id)
                marks.push_back(i);

        // The edge needs one point per seam point, so a line becomes a spline and the spline's
        // count is reset to n.
        if (obj->NumPoints() != n)
        {
            CSpline* spline = obj->IsLine() ? static_cast<CLine*>(obj)->ConvertToSpline() : static_cast<CSpline*>(obj);
            if (!spline || !spline->ResetPointCount(n))
                continue;
            // The object is looked up by ID again and must now have n points.
            obj = store->GetObject(id);
            if (!obj || obj->NumPoints() != n)
                continue;
        }
        // The seam as it stands now; should it have changed its count, the
        // points are spread evenly along it.
        seam = GetSewEdge(id);
        CPolylineFBase line;
        if (seam)
            seam->GetPolyline(line);
        // Seam points are taken one to one when counts match; otherwise spread by length, e.g. n =
        // 3 on a seam of length 10 puts them at 0, 5 and 10.
        const bool direct = seam && seam->GetCount() == n;
        const float length = line.Length();
        for (int k = 0; k < n; ++k)
        {
            float x = 0, y = 0;
            if (direct)
                seam->GetData(k, x, y);
            else if (!line.GetPoint(length * float(k) / float(n - 1), x, y, false))
                continue;
            CPointF* pt = obj->Point(k);
            pt->x(x);
            pt->y(y);
        }
        SetSewEdge(id, -w1, -w2);

        const float edgeLength = obj->GetLength();
        for (int i : marks)
        {
            CCutFlag* mark = static_cast<CCutFlag*>(flags.GetFlag(i));
            float x = places[size_t(i)].x, y = places[size_t(i)].y, t = 0;
            // Each mark moves to the foot of its old place on the moved edge; t is kept as a share
            // when the mark is scaled, otherwise made a length, and counted from the other end
            // when GetEdgeDir is 0.
            obj->GetNearestPt(x, y, t);
            mark->SetTail(0);
            const bool fromStart = mark->GetEdgeDir() != 0;
            if (mark->GetScale())
                mark->SetPos(fromStart ? t : 1 - t);
            else
                mark->SetPos(fromStart ? edgeLength * t : edgeLength * (1 - t));
        }
    }
    // The seams of the whole piece are made again once every edge has moved.
    UpdateSewEdge();
}

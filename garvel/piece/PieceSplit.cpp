// Cutting a piece in two along a line or curve that runs across it.
#include <cmath>
#include <map>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/ObjectCopy.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "garvel/piece/ObjectEnds.h"

namespace {
// Parameters closer than this to 0 or 1 count as an end of an edge, and tangents shorter than this
// are left unscaled.
constexpr float kTolerance = 0.00001f;
// How far back along the cutter its inside is looked for.
constexpr float kInsideProbe = 0.3f;
// The share of the smaller side of its box that a new grain line takes.
constexpr float kGrainShare = 0.6666667f;
// Multiplies a grain angle in degrees to give the radians that std::cos and std::sin take.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The parameter of the point's foot on the object, 0 to 1.
float ParamOn(CDataObj* obj, float x, float y)
{
    // t starts at 0 and is returned as GetNearestPt leaves it.
    float t = 0;
    obj->GetNearestPt(x, y, t);
    return t;
}

bool OnObject(CDataObj* obj, const CPointF* pt)
{
    // A null point counts as off the object, so callers need not test it first.
    return pt && obj->PtOnObject(pt->x(), pt->y());
}

bool IsEndOf(const CDataObj* obj, const CPointF* pt)
{
    // Tests by point ID, not by position: another point lying at the same place as a corner does
    // not count.
    return obj && pt && obj->IsCornerPt(pt->GetID());
}

CActionList* HistoryOf(CDataManage* store)
{
    // Either link of the chain may be missing; the result is then null, which every caller treats
    // as failure.
    CGarment* garment = store ? store->GetGarment() : nullptr;
    return garment ? garment->GetActionList() : nullptr;
}
} // namespace

// Splits edge where the cutter meets it and, if trimCut is set, cuts the cutter at that point and
// keeps only its part inside the piece. pointId receives the ID of the point the edge was split
// at, or -1. In the two-ends case, pointId or farPointId receives only the ID of the point that
// failed to split. Cut, start and end are in-out: after trimming they name the kept part and its
// new end.
bool CPiece::SplitAndJoin(CDataObj* edge, CDataObj** cut, CPointF** start, CPointF** end, bool trimCut,
                          int& pointId, int& farPointId)
{
    // Both IDs start at -1, which Split reads as no point to give a grading rule.
    pointId = -1;
    farPointId = -1;
    CDataManage* store = m_store;
    CActionList* history = HistoryOf(store);
    // Every pointer, including what cut, start and end point at, must be set; splits and new
    // points go through the garment's action list.
    if (!history || !edge || !cut || !*cut || !start || !end || !*start || !*end)
        return false;
    CPointF* s = *start;
    CPointF* e = *end;

    // Both ends on the one edge: it becomes three parts, in its order.
    if (OnObject(edge, s) && OnObject(edge, e))
    {
        // The end with the smaller parameter along the edge is split first, so the other end lies
        // on the second part. E.g. s at t=0.7 and e at t=0.2: e is split first, then s is split on
        // the remaining part.
        CPointF* nearPt = s;
        CPointF* farPt = e;
        if (ParamOn(edge, e->x(), e->y()) < ParamOn(edge, s->x(), s->y()))
            std::swap(nearPt, farPt);
        CDataObj* first = nullptr;
        CDataObj* second = nullptr;
        if (!history->funSplit(edge, nearPt, &first, &second, false))
        {
            pointId = nearPt->GetID();
            return false;
        }
        CDataObj* rest = second;
        // The second part of the first split is the one split again at the far point.
        if (!rest || !history->funSplit(rest, farPt, &first, &second, false))
        {
            farPointId = farPt->GetID();
            return false;
        }
        // This success leaves both pointId and farPointId at -1.
        return true;
    }

    // With one cutter end on the edge that end is used; otherwise a new point is made at the
    // crossing of edge and cutter.
    CPointF* p = nullptr;
    if (OnObject(edge, s))
        p = s;
    else if (OnObject(edge, e))
        p = e;
    else
    {
        CPtGenMethod method;
        // The new point is given by a crossing method on the edge's and the cutter's IDs, not by
        // fixed coordinates.
        pgmCross* param = static_cast<pgmCross*>(method.SetKind(pgmCross::Kind));
        param->objId1 = edge->GetID();
        param->objId2 = (*cut)->GetID();
        p = history->NewPoint(method, nullptr);
        // No crossing point could be made; nothing has changed yet, so false is returned with
        // pointId still -1.
        if (!p)
            return false;
    }

    // A parameter within kTolerance of 0 or 1 puts p on an end of the edge, where a split would
    // leave a part of zero length.
    const float t = ParamOn(edge, p->x(), p->y());
    if (std::fabs(t) < kTolerance || std::fabs(1 - t) < kTolerance)
    {
        // On an end of the edge: the crossing point takes that end's place.
        CPointF* q = std::fabs(t) < kTolerance ? FirstPoint(edge) : LastPoint(edge);
        // If that end already is p there is nothing to replace.
        if (q && q != p)
        {
            const int qId = q->GetID(), pId = p->GetID();
            // The piece's own references are switched first, then those of each object in the
            // store that uses the old end, so they all go through p.
            ReplacePt(qId, pId);
            wxArrayInt users;
            store->GetObjsUsePt(qId, users);
            for (size_t i = 0; i < users.GetCount(); ++i)
                if (CDataObj* user = store->GetObject(users[i]))
                    user->ReplacePt(qId, pId);
        }
    }
    else
    {
        CDataObj* first = nullptr;
        CDataObj* second = nullptr;
        if (!history->funSplit(edge, p, &first, &second, false))
        {
            // A crossing point made here is deleted again on failure; the cutter's own ends are
            // kept.
            if (p != s && p != e)
                store->GetPM()->DeletePoint(p->GetID());
            return false;
        }
    }
    pointId = p->GetID();
    // No trimming when not asked for, or when p is a cutter end, since the cutter then already
    // ends on the outline.
    if (!trimCut || p == s || p == e)
        return true;

    // The cutter ends at the outline: the part outside goes.
    CDataObj* first = nullptr;
    CDataObj* second = nullptr;
    // Both parts must exist; otherwise the crossing point is deleted and failure is reported with
    // pointId back at -1.
    if (!history->funSplit(*cut, p, &first, &second, false) || !first || !second)
    {
        store->GetPM()->DeletePoint(p->GetID());
        pointId = -1;
        return false;
    }
    float dx = 0, dy = 0;
    // The tangent at parameter 1 of the first part runs along the cutter at p; it is made unit
    // length unless it is nearly zero.
    first->GetTangent(1.0f, dx, dy);
    const float len = std::hypot(dx, dy);
    if (len > kTolerance)
    {
        dx /= len;
        dy /= len;
    }
    // The probe lies kInsideProbe back from p on the first part's side. E.g. p at (10,0) with
    // tangent (1,0) probes (9.7,0): if that is inside, the first part stays and p becomes its end,
    // otherwise the second part stays and p becomes its start.
    if (PtInPiece(p->x() - kInsideProbe * dx, p->y() - kInsideProbe * dy))
    {
        store->DeleteObject(second->GetID());
        *cut = first;
        *end = p;
    }
    else
    {
        store->DeleteObject(first->GetID());
        *cut = second;
        *start = p;
    }
    return true;
}

// The outputs are cleared before the lookup, so a failed lookup leaves them null.
bool CPiece::Split(int objectId, CPiece** first, CPiece** second)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    return m_store && Split(m_store->GetObject(objectId), first, second);
}

// Cuts the piece in two along a line or spline with at least two points: the outline and inner
// lines are split where it crosses them, two new pieces get the outline runs on either side and
// the inner lines by side, then each takes copies of its objects and this piece's settings. The
// halves are moved apart and the cutter is deleted; this piece stays as it was apart from the
// splits.
bool CPiece::Split(CDataObj* cut, CPiece** first, CPiece** second)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    CDataManage* store = m_store;
    if (!store || !cut || !(cut->IsLine() || cut->IsSpline()) || cut->NumPoints() < 2)
        return false;
    CGarment* garment = store->GetGarment();
    CActionList* history = HistoryOf(store);
    if (!garment || !history)
        return false;
    // Grading rules are only touched in free-hand mode (no action list), at the action list's base
    // size, and with a rule manager present.
    const bool base = history->GetBaseSize() == store->GetSize();
    const bool freeHand = !garment->IsUseActList();
    CYardManage* rules = store->GetYM();
    const bool makeRules = freeHand && base && rules;

    if (makeRules)
    {
        wxArrayInt points;
        // Every point of the outline, inner lines and holes that already has a rule gets
        // ForceGenYard before any edge changes.
        for (const wxArrayInt* list : {&m_frame, &m_inner, &m_hole})
        {
            wxArrayInt some;
            store->GetObjsPts(*list, &some);
            for (size_t i = 0; i < some.GetCount(); ++i)
                points.Add(some[i]);
        }
        for (size_t i = 0; i < points.GetCount(); ++i)
            if (rules->GetYard(points[i]))
                rules->ForceGenYard(points[i]);
    }

    // The cutter's ends; SplitAndJoin moves them to the crossing points as it trims the cutter.
    CPointF* s = FirstPoint(cut);
    CPointF* e = LastPoint(cut);

    // The outline crossings: the cutter is trimmed to the piece as it goes.
    const wxArrayInt frame = m_frame;
    for (size_t i = 0; i < frame.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(frame[i]);
        float x = 0, y = 0;
        // Edges that already have a cutter end as a corner are skipped, since the cutter meets
        // them there; so are edges it does not cross.
        if (!obj || IsEndOf(obj, s) || IsEndOf(obj, e) || obj->Cross(cut, x, y, false) == 0)
            continue;
        // The IDs are read before the split, because SplitAndJoin may replace cut with its kept
        // part.
        const int objId = obj->GetID(), cutId = cut->GetID();
        int a = -1, b = -1;
        if (!SplitAndJoin(obj, &cut, &s, &e, true, a, b))
            return false;
        if (makeRules)
        {
            // Each point the edge was split at gets a rule on the edge and the cutter as they were
            // before the split.
            if (a != -1)
                rules->GenYard(a, objId, cutId);
            if (b != -1)
                rules->GenYard(b, objId, cutId);
        }
    }

    // The inner lines it crosses are split, not trimmed.
    const wxArrayInt inner = m_inner;
    for (size_t i = 0; i < inner.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(inner[i]);
        float x = 0, y = 0;
        // The cutter itself, and inner lines already holding one of its ends, are passed by.
        if (!obj || obj == cut || obj->IsObjectPt(s->GetID()) || obj->IsObjectPt(e->GetID()) ||
            obj->Cross(cut, x, y, false) == 0)
            continue;
        // A crossing at an end of the inner line needs no split.
        const float t = ParamOn(obj, x, y);
        if (std::fabs(t) < kTolerance || std::fabs(1 - t) < kTolerance)
            continue;
        const int objId = obj->GetID(), cutId = cut->GetID();
        int a = -1, b = -1;
        if (!SplitAndJoin(obj, &cut, &s, &e, false, a, b))
            return false;
        if (makeRules)
        {
            if (a != -1)
                rules->GenYard(a, objId, cutId);
            if (b != -1)
                rules->GenYard(b, objId, cutId);
        }
    }

    CPiece* halves[2] = {nullptr, nullptr};
    // A name is the piece name plus A or B, the letter repeated until unused: for piece Front with
    // FrontA taken, the first half is FrontAA.
    const char* suffixes[2] = {"A", "B"};
    for (int k = 0; k < 2; ++k)
    {
        wxString name = m_name + suffixes[k];
        while (store->GetPiece(name))
            name += suffixes[k];
        halves[k] = store->AddPiece(name);
        if (!halves[k])
            return false;
    }

    // The outline falls into the run from S to E on either side of the cut.
    wxArrayInt work = m_frame;
    wxArrayInt runs[2];
    for (size_t i = 0; i < work.GetCount() && runs[1].IsEmpty();)
    {
        CDataObj* obj = store->GetObject(work[i]);
        if (obj && obj != cut && IsEndOf(obj, s))
        {
            runs[runs[0].IsEmpty() ? 0 : 1].Add(work[i]);
            work.RemoveAt(i);
        }
        else
            ++i;
    }
    // Without an edge on each side of S the outline cannot be divided.
    if (runs[0].IsEmpty() || runs[1].IsEmpty())
        return false;
    for (int k = 0; k < 2; ++k)
    {
        // The cutter heads each run, so the run's first edge from S sits at index 1, where the
        // walk begins.
        runs[k].Insert(cut->GetID(), 0);
        // The first run may already end at E; the second looks on at
        // least once.
        CDataObj* last = store->GetObject(runs[k][1]);
        // Each pass appends the first edge in work that connects to the last one and removes it
        // from work; the walk stops when nothing connects or the last edge ends at E.
        for (bool found = true, once = k == 1; found && (once || !IsEndOf(last, e)); once = false)
        {
            found = false;
            for (size_t i = 0; i < work.GetCount(); ++i)
            {
                CDataObj* obj = store->GetObject(work[i]);
                if (!obj || obj == cut || !last->IsConnect(obj))
                    continue;
                runs[k].Add(work[i]);
                work.RemoveAt(i);
                last = obj;
                found = true;
                break;
            }
        }
    }
    // The halves first list this piece's own objects by ID; TakeCopiesFrom then swaps them for
    // copies.
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < runs[k].GetCount(); ++i)
            halves[k]->AddObject(FRAME, runs[k][i]);
    for (size_t i = 0; i < m_inner.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(m_inner[i]);
        if (!obj || obj == cut)
            continue;
        float x = 0, y = 0;
        obj->GetPtByPercent(0.5f, x, y);
        // An inner line goes by its midpoint: inside half A's outline puts it in A, anywhere else
        // in B.
        halves[halves[0]->PtInPiece(x, y) ? 0 : 1]->AddObject(INNER, m_inner[i]);
    }

    // The cutter heads both outlines, so each half gets its own copy of it.
    for (CPiece* half : halves)
        half->TakeCopiesFrom(this, cut->GetID(), base);

    float centres[2][2] = {{0, 0}, {0, 0}};
    for (int k = 0; k < 2; ++k)
    {
        CPiece* half = halves[k];
        half->SetMaterial(m_material);
        half->MakeOrgPiece(m_cutDrawn);
        half->MakeMirrorPiece(m_cutMirrored);
        half->SetPieceNum(m_count);
        half->SetShrink(m_shrinkX, m_shrinkY);
        half->SetGrainType(m_grainType);
        half->SetGrainAngle(m_grainAngle);
        half->m_textHeight = m_textHeight;
        half->SetTextAngle(m_textAngle);

        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        half->GetBoundBox(minX, minY, maxX, maxY);
        // The grain takes two thirds of the box's shorter side and is centred on it. E.g. a 30 by
        // 60 box gives a length of 20; at 0 degrees the position is (-10, 0).
        const float length = kGrainShare * std::min(maxX - minX, maxY - minY);
        const double angle = m_grainAngle * kRadiansPerDegree;
        half->SetGrainLength(length);
        half->SetGrainPos(float(-std::cos(angle) * length / 2), float(-std::sin(angle) * length / 2));
        half->UpdateSewEdge();
        centres[k][0] = (minX + maxX) / 2;
        centres[k][1] = (minY + maxY) / 2;
    }

    // Five centimetres apart each, along the line through the box centres.
    float ux = 0, uy = 0;
    // The vector runs from B's box centre to A's; A moves d along it and B d the other way.
    CMathOp::GetVector(centres[1][0], centres[1][1], centres[0][0], centres[0][1], ux, uy);
    // CMTo gives 5 cm in the store's unit.
    const float d = CUnit::CMTo(5.0f, store->GetUnit());
    halves[0]->Offset(d * ux, d * uy);
    halves[1]->Offset(-d * ux, -d * uy);

    if (first)
        *first = halves[0];
    if (second)
        *second = halves[1];
    // The cutter itself goes only once both halves hold their own copies of it.
    store->DeleteObject(cut->GetID());
    return true;
}

// Replaces every object this piece lists, and every point they use, by new copies, then carries
// over from source its flags, seams, sections, corner data and, at base size, grading rules. The
// cutter's copy gets a 1 cm seam on both sides.
void CPiece::TakeCopiesFrom(CPiece* source, int cutId, bool base)
{
    CDataManage* store = m_store;
    CYardManage* rules = base ? store->GetYM() : nullptr;
    CFlagGroup& flags = store->GetFlags();
    const wxArrayInt* lists[3] = {&m_frame, &m_hole, &m_inner};
    wxArrayInt ids, points;
    for (const wxArrayInt* list : lists)
        for (size_t i = 0; i < list->GetCount(); ++i)
            ids.Add((*list)[i]);
    store->GetObjsPts(ids, &points);

    ObjectCopy::PointMap map;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        // One new point per old point ID; CopyOnto builds each copied object on the new points
        // through this map, so copies that shared a point still share one.
        CPointF* made = store->GetPM()->NewPoint();
        made->CopyData(store->GetPoint(points[i]));
        map[points[i]] = made;
    }

    std::map<int, int> copies;
    wxArrayInt newLists[3];
    const int kinds[3] = {FRAME, HOLE, INNER};
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < lists[k]->GetCount(); ++i)
        {
            const int oldId = (*lists[k])[i];
            CDataObj* old = store->GetObject(oldId);
            CDataObj* made = old ? ObjectCopy::CopyOnto(store, old, map) : nullptr;
            // Objects that are missing or fail to copy are left out of the new lists.
            if (!made)
                continue;
            made->CopyProp(old);
            made->SetGenIndex(old->GetGenIndex());
            copies[oldId] = made->GetID();
            newLists[k].Add(made->GetID());
        }
    // The old outline IDs are kept to read source's seams and sections by.
    const wxArrayInt oldFrame = m_frame;
    m_frame.Clear();
    m_hole.Clear();
    m_inner.Clear();
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < newLists[k].GetCount(); ++i)
            AddObject(kinds[k], newLists[k][i]);
    // For each copied object its flags are copied, direction flags moved to the new edge, and
    // every old point ID in them replaced by its copy's.
    for (const auto& pair : copies)
    {
        flags.CopyFlag(pair.first, pair.second, store);
        flags.ReplaceDirFlagEdge(this, pair.first, pair.second);
        for (const auto& pt : map)
            flags.ReplacePt(pair.second, pt.first, pt.second->GetID(), store);
    }

    // Seams: the cut gets a centimetre, every other edge what it had.
    auto cutCopy = copies.find(cutId);
    if (cutCopy != copies.end())
    {
        const float width = CUnit::CMTo(1.0f, store->GetUnit());
        SetSewEdge(cutCopy->second, width, width);
    }
    for (size_t i = 0; i < oldFrame.GetCount(); ++i)
    {
        auto found = copies.find(oldFrame[i]);
        // Only edges that were copied and are not the cutter take over source's seam and section
        // data.
        if (found == copies.end() || oldFrame[i] == cutId)
            continue;
        float w1 = 0, w2 = 0;
        if (source->GetSewEdge(oldFrame[i], w1, w2))
            SetSewEdge(found->second, w1, w2);
        MULEDGE section;
        if (source->GetMulEdge(oldFrame[i], &section))
            SetMulEdge(found->second, &section);
    }

    for (const auto& pt : map)
    {
        unsigned long type = 0;
        int objectId = -1;
        float value = 0;
        if (source->GetCornerData(pt.first, type, objectId, value))
        {
            // A corner's object reference moves to the copy when that object was copied; otherwise
            // the old ID stays.
            auto found = copies.find(objectId);
            SetCornerData(pt.second->GetID(), type, found != copies.end() ? found->second : objectId, value);
        }
        if (rules)
            rules->CopyYard(pt.first, pt.second->GetID());
    }
}

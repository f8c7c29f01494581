// Pleats: a piece opened along lines drawn across it, the gaps closed by
// the pleat's underlay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/ObjectCopy.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"
#include "output/PolylineFBase.h"
#include "garvel/piece/ObjectEnds.h"

namespace {
// Cuts a piece open along chosen lines and spreads its outline apart at each cut to form pleats,
// with the gap closed by an underlay. SinglePlait copies each chosen line into a companion and
// puts a straight working line in its place. PreparePlaitData then lengthens the working lines,
// finds the two outline groups they cross and turns both groups into chains running the same way,
// and sorts the lines along side A. PleatLines splits both sides at each line and opens the cut,
// then shifts or turns the outline beyond it (gathered by FindDirectPts) and builds the underlay
// tip, inner lines and closing edges. SinglePlait may finally replace each side with one spline
// and trim the inner lines to it, then deletes every temporary object; DoublePlait and ThreePlait
// build nothing.
constexpr float kTolerance = 0.00001f;
// Working lines reach this far beyond their ends.
constexpr float kReach = 0.1f;
// Clockwise quarter turn, as the float the normal is turned by.
constexpr float kQuarterTurn = -1.5707964f;
// The steps the pleat runs directly: trimming between two objects and
// extending to an object.
constexpr int kCutBetween = 5;
constexpr int kExtendTo = 7;

// A new point from the store's point manager holding pt's data, so an object can take it without
// sharing pt itself.
CPointF* CopyOf(CDataManage* store, const CPointF* pt)
{
    CPointF* made = store->GetPM()->NewPoint();
    made->CopyData(pt);
    return made;
}

// The midpoint of a and b; for (0,0) and (4,2) it gives (2,1).
void Mid(const CPointF* a, const CPointF* b, float& x, float& y)
{
    x = (a->x() + b->x()) / 2;
    y = (a->y() + b->y()) / 2;
}

// Reverses a group: its order, and every object's direction.
void ReverseGroup(CDataManage* store, wxArrayInt* group)
{
    // Reversing the order and inverting each object together keeps neighbours joined end to start,
    // so the group stays a connected chain running the other way.
    std::reverse(group->begin(), group->end());
    for (size_t i = 0; i < group->GetCount(); ++i)
        if (CDataObj* obj = store->GetObject((*group)[i]))
            obj->Invert();
}

// The tip of an underlay on obj: the two marks mirrored across the fold
// edge p-q, where obj meets the line through them, mirrored back; the
// fallback when it does not meet it.
void Tip(CDataObj* obj, const CPointF* p, const CPointF* q, float m1x, float m1y, float m2x, float m2y, float fx,
         float fy, float& x, float& y)
{
    // The marks are value parameters, so only these local copies are mirrored across the line
    // through p and q.
    CMathOp::SymmetryPt(m1x, m1y, p->x(), p->y(), q->x(), q->y());
    CMathOp::SymmetryPt(m2x, m2y, p->x(), p->y(), q->x(), q->y());
    float cx = 0, cy = 0;
    // A positive result is taken as a crossing, with its point returned in cx, cy; that point is
    // mirrored back into place before use.
    if (obj && obj->Cross(m1x, m1y, m2x, m2y, cx, cy, true) > 0)
    {
        CMathOp::SymmetryPt(cx, cy, p->x(), p->y(), q->x(), q->y());
        x = cx;
        y = cy;
    }
    else
    {
        x = fx;
        y = fy;
    }
}

// Runs a step's command on the payload without recording it.
void RunDirectly(CActionList* history, int type, CMemFile& payload)
{
    // The length is read before Detach passes the buffer to the record.
    const int length = payload.GetLength();
    RECORD record;
    record.type = type;
    record.size = length;
    record.data = payload.Detach();
    // Only kCutBetween goes to DoCutBE; any other type, kExtendTo included, runs through
    // DoCollide.
    if (type == kCutBetween)
        history->DoCutBE(&record);
    else
        history->DoCollide(&record);
    // Once the command has run, the detached buffer belongs to this function and is released here.
    free(record.data);
}

// Lowers a point's use count again and lets it go when nothing uses it.
void Release(CDataManage* store, CPointF* pt)
{
    if (!pt)
        return;
    // One use is dropped first; the point is deleted only when no object in the store lists it
    // among its points.
    pt->DecrementRefCount();
    wxArrayInt users;
    if (store->GetObjsUsePt(pt->GetID(), users) == 0)
        store->GetPM()->DeletePoint(pt->GetID());
}
} // namespace

// ---------------------------------------------------------------- groups

void CPiece::MakePlaitABGroup(wxArrayInt* groupA, wxArrayInt* groupB)
{
    // Nothing is reordered without both groups, or when each side is a single object and so
    // already a run on its own.
    if (!groupA || !groupB || (groupA->GetCount() == 1 && groupB->GetCount() == 1))
        return;
    // Sorting the frame in a chain puts the outline in order; order then maps each chain index to
    // its object id, and an index that gets no object is left at -1.
    CObjChain chain(m_store);
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
        chain.AddObject(m_frame[i]);
    chain.Sort();
    std::vector<int> order;
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
    {
        const int at = chain.IndexOf(m_frame[i]);
        if (at < 0)
            continue;
        if (size_t(at) >= order.size())
            order.resize(size_t(at) + 1, -1);
        order[size_t(at)] = m_frame[i];
    }
    const int n = int(order.size());
    // Finds the lowest and highest chain index among a group's members and skips objects that are
    // not on the chain; both stay -1 when no member is found.
    auto ends = [&](const wxArrayInt* group, int& first, int& last) {
        first = last = -1;
        for (size_t i = 0; i < group->GetCount(); ++i)
        {
            const int at = chain.IndexOf((*group)[i]);
            if (at < 0)
                continue;
            first = first < 0 ? at : std::min(first, at);
            last = std::max(last, at);
        }
    };
    int a1 = -1, a2 = -1, b1 = -1, b2 = -1;
    ends(groupA, a1, a2);
    ends(groupB, b1, b2);
    // A run copies every chain object from `from` to `to`, so members at indexes 2 and 4 give the
    // objects at 2, 3 and 4, gaps filled.
    auto run = [&](int from, int to, wxArrayInt* out) {
        out->Clear();
        if (from < 0 || to < 0)
            return;
        for (int k = from; k <= to; ++k)
            out->Add(order[size_t(k)]);
    };
    // From `from` to the end of the closed chain, then from its start to
    // `to`.
    auto around = [&](int from, int to, wxArrayInt* out) {
        out->Clear();
        if (from < 0 || to < 0)
            return;
        for (int k = from; k < n; ++k)
            out->Add(order[size_t(k)]);
        for (int k = 0; k <= to; ++k)
            out->Add(order[size_t(k)]);
    };
    // When A's span lies inside B's span, B is the stretch that crosses the chain's start: with B
    // at 0 and 9 of ten objects and A at 4..5, B becomes the objects at 9 then 0. When A starts
    // before B and ends at or after it, A is the one that wraps.
    if (a1 >= b1 && a2 <= b2)
    {
        run(a1, a2, groupA);
        around(b2, b1, groupB);
    }
    else if (a1 > b1)
    {
        run(a1, a2, groupA);
        run(b1, b2, groupB);
    }
    else if (a2 >= b2)
    {
        around(a2, a1, groupA);
        run(b1, b2, groupB);
    }
    else
    {
        run(a1, a2, groupA);
        run(b1, b2, groupB);
    }
    chain.Clear();
}

// On success the lines, flags and companions are reordered together and both groups are rewritten
// as ordered chains. Lines may already have been lengthened or inverted when it returns false.
bool CPiece::PreparePlaitData(wxArrayInt* lines, wxArrayInt* flags, wxArrayInt* groupA, wxArrayInt* groupB,
                              bool keepOrder, wxArrayInt* companions)
{
    CDataManage* store = m_store;
    if (!store || !lines || !flags || !groupA || !groupB || lines->GetCount() != flags->GetCount())
        return false;
    const size_t count = lines->GetCount();
    std::vector<CDataObj*> work(count);
    for (size_t i = 0; i < count; ++i)
    {
        work[i] = store->GetObject((*lines)[i]);
        if (!work[i] || work[i]->NumPoints() < 2)
            return false;
    }
    auto companion = [&](size_t i) -> CDataObj* {
        return companions && i < companions->GetCount() ? store->GetObject((*companions)[i]) : nullptr;
    };

    // All lines run the same way.
    for (size_t i = 1; i < count; ++i)
    {
        const CPointF* a0 = FirstPoint(work[i - 1]);
        const CPointF* an = LastPoint(work[i - 1]);
        const CPointF* b0 = FirstPoint(work[i]);
        const CPointF* bn = LastPoint(work[i]);
        const float angle = std::fabs(
            CMathOp::SegSegAngle(a0->x(), a0->y(), an->x(), an->y(), b0->x(), b0->y(), bn->x(), bn->y(), true));
        if (angle > 90)
        {
            // The flag names the line's starting end, so it flips with the inversion; the
            // companion is inverted too so that it still matches its line.
            work[i]->Invert();
            (*flags)[i] = (*flags)[i] ? 0 : 1;
            if (CDataObj* c = companion(i))
                c->Invert();
        }
    }
    // A little longer at both ends, to be sure to cross the outline.
    for (CDataObj* line : work)
    {
        CPointF* p0 = FirstPoint(line);
        CPointF* pn = LastPoint(line);
        float ux = 0, uy = 0;
        CMathOp::GetVector(p0->x(), p0->y(), pn->x(), pn->y(), ux, uy);
        p0->Offset(-kReach * ux, -kReach * uy);
        pn->Offset(kReach * ux, kReach * uy);
    }
    groupA->Clear();
    groupB->Clear();
    // Frame objects that the half from the midpoint to the start crosses go to A, and those that
    // the half to the end crosses go to B. An object that both halves cross goes only to A, and an
    // object is never added twice.
    for (CDataObj* line : work)
    {
        const CPointF* p0 = FirstPoint(line);
        const CPointF* pn = LastPoint(line);
        float mx = 0, my = 0;
        Mid(p0, pn, mx, my);
        for (size_t k = 0; k < m_frame.GetCount(); ++k)
        {
            CDataObj* obj = store->GetObject(m_frame[k]);
            float x = 0, y = 0;
            if (!obj)
                continue;
            if (obj->Cross(mx, my, p0->x(), p0->y(), x, y, false) > 0)
            {
                if (groupA->Index(m_frame[k]) == wxNOT_FOUND)
                    groupA->Add(m_frame[k]);
            }
            else if (obj->Cross(mx, my, pn->x(), pn->y(), x, y, false) > 0)
            {
                if (groupB->Index(m_frame[k]) == wxNOT_FOUND)
                    groupB->Add(m_frame[k]);
            }
        }
    }
    // A pleat needs outline on both sides of the lines; the check repeats after MakePlaitABGroup,
    // which can empty a group.
    if (groupA->IsEmpty() || groupB->IsEmpty())
        return false;
    MakePlaitABGroup(groupA, groupB);
    if (groupA->IsEmpty() || groupB->IsEmpty())
        return false;

    // Each group as one chain in its own direction, from its start to its
    // end.
    CPointF* starts[2] = {nullptr, nullptr};
    CPointF* endsOf[2] = {nullptr, nullptr};
    wxArrayInt* groups[2] = {groupA, groupB};
    // The head is inverted when the second object holds its first point, so that it ends at the
    // joint. Each later object must start at the running end or is inverted to do so, and a gap
    // makes the whole preparation fail.
    for (int g = 0; g < 2; ++g)
    {
        wxArrayInt& group = *groups[g];
        CDataObj* head = store->GetObject(group[0]);
        if (!head || head->NumPoints() < 2)
            return false;
        CPointF* current = nullptr;
        if (group.GetCount() == 1)
        {
            starts[g] = FirstPoint(head);
            current = LastPoint(head);
        }
        else
        {
            CDataObj* next = store->GetObject(group[1]);
            if (!next)
                return false;
            if (next->IsObjectPt(FirstPoint(head)->GetID()))
            {
                head->Invert();
                starts[g] = FirstPoint(head);
                current = LastPoint(head);
            }
            else if (next->IsObjectPt(LastPoint(head)->GetID()))
            {
                starts[g] = FirstPoint(head);
                current = LastPoint(head);
            }
            else
                return false;
        }
        for (size_t k = 1; k < group.GetCount(); ++k)
        {
            CDataObj* obj = store->GetObject(group[k]);
            if (!obj || obj->NumPoints() < 2)
                return false;
            if (FirstPoint(obj) == current)
                current = LastPoint(obj);
            else if (LastPoint(obj) == current)
            {
                obj->Invert();
                current = LastPoint(obj);
            }
            else
                return false;
        }
        endsOf[g] = current;
    }
    // B is reversed to run the way A runs. When both of B's ends lie on A's chord, the angle
    // between the chords decides this. Otherwise the joins as-bs and ae-be cross like an X only
    // when B runs against A.
    const CPointF* as = starts[0];
    const CPointF* ae = endsOf[0];
    const CPointF* bs = starts[1];
    const CPointF* be = endsOf[1];
    const bool onLine = CMathOp::PtOnSegment(bs->x(), bs->y(), as->x(), as->y(), ae->x(), ae->y(), 0.01f, true) &&
                        CMathOp::PtOnSegment(be->x(), be->y(), as->x(), as->y(), ae->x(), ae->y(), 0.01f, true);
    if ((onLine && CMathOp::SegSegAngle(bs->x(), bs->y(), be->x(), be->y(), as->x(), as->y(), ae->x(), ae->y(),
                                        true) > 90) ||
        (!onLine && CMathOp::IsSegCrossed(as->x(), as->y(), bs->x(), bs->y(), ae->x(), ae->y(), be->x(), be->y())))
        ReverseGroup(store, groupB);

    // Along the A side, in order.
    std::vector<float> t(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CPointF* p0 = FirstPoint(work[i]);
        float fx = 0, fy = 0;
        CMathOp::PtToLineApeak(p0->x(), p0->y(), as->x(), as->y(), ae->x(), ae->y(), fx, fy, &t[i]);
    }
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return t[a] < t[b]; });
    // Copies are taken first because the arrays are overwritten in place.
    const wxArrayInt oldLines = *lines, oldFlags = *flags;
    const wxArrayInt oldCompanions = companions ? *companions : wxArrayInt();
    for (size_t i = 0; i < count; ++i)
    {
        (*lines)[i] = oldLines[order[i]];
        (*flags)[i] = oldFlags[order[i]];
        if (companions && order[i] < oldCompanions.GetCount() && i < companions->GetCount())
            (*companions)[i] = oldCompanions[order[i]];
    }

    // Without keepOrder the groups and all three arrays are reversed, so the pleats are worked
    // from the other end of side A.
    if (!keepOrder)
    {
        ReverseGroup(store, groupA);
        ReverseGroup(store, groupB);
        std::reverse(lines->begin(), lines->end());
        std::reverse(flags->begin(), flags->end());
        if (companions)
            std::reverse(companions->begin(), companions->end());
    }
    return true;
}

// Collects the points of the outline walked from the object holding both from and to onward to
// stop, together with the inner points that lie inside that stretch. No such first object gives an
// empty result.
void CPiece::FindDirectPts(CPointF* from, CPointF* to, CPointF* stop, wxArrayInt& pointIds)
{
    pointIds.Clear();
    CDataManage* store = m_store;
    if (!store || !from || !to)
        return;
    wxArrayInt rest = m_frame;
    wxArrayInt walked;
    for (size_t i = 0; i < rest.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(rest[i]);
        if (obj && obj->IsObjectPt(from->GetID()) && obj->IsObjectPt(to->GetID()))
        {
            walked.Add(rest[i]);
            rest.RemoveAt(i);
            break;
        }
    }
    if (walked.IsEmpty())
        return;
    // Each step takes the first unused frame object touching the current point and moves to its
    // other end; the walk ends at stop or at a dead end.
    CPointF* current = to;
    while (current != stop)
    {
        bool found = false;
        for (size_t i = 0; i < rest.GetCount(); ++i)
        {
            CDataObj* obj = store->GetObject(rest[i]);
            if (!obj || !obj->IsObjectPt(current->GetID()) || obj->NumPoints() < 2)
                continue;
            walked.Add(rest[i]);
            rest.RemoveAt(i);
            current = FirstPoint(obj) == current ? LastPoint(obj) : FirstPoint(obj);
            found = true;
            break;
        }
        if (!found)
            break;
    }
    store->GetObjsPts(walked, &pointIds);

    // The walked objects are sorted into a polyline, which serves only as the area the inner
    // points are tested against.
    CObjChain chain(store);
    for (size_t i = 0; i < walked.GetCount(); ++i)
        chain.AddObject(walked[i]);
    chain.Sort();
    CPolylineFBase outline;
    chain.MakePolyline(&outline);
    auto add = [&](const CPointF* pt) {
        if (pt && pointIds.Index(pt->GetID()) == wxNOT_FOUND)
            pointIds.Add(pt->GetID());
    };
    for (size_t i = 0; i < m_inner.GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject(m_inner[i]);
        if (!obj || obj->NumPoints() < 1)
            continue;
        // A circle is judged by its first point alone.
        if (obj->IsCircle())
        {
            if (outline.PtInPoly(obj->Point(0)->x(), obj->Point(0)->y()))
                add(obj->Point(0));
            continue;
        }
        const int n = obj->NumPoints();
        if (n < 2)
            continue;
        const CPointF* p0 = FirstPoint(obj);
        const CPointF* pn = LastPoint(obj);
        float ux = 0, uy = 0;
        CMathOp::GetVector(p0->x(), p0->y(), pn->x(), pn->y(), ux, uy);
        // The ends are tested a little inside, off the outline.
        if (outline.PtInPoly(p0->x() + kReach * ux, p0->y() + kReach * uy))
            add(p0);
        if (outline.PtInPoly(pn->x() - kReach * ux, pn->y() - kReach * uy))
            add(pn);
        // Points between the ends are tested where they are; only the two ends are pulled inward.
        for (int k = 1; k + 1 < n; ++k)
            if (outline.PtInPoly(obj->Point(k)->x(), obj->Point(k)->y()))
                add(obj->Point(k));
    }
}

// ---------------------------------------------------------------- pleats

bool CPiece::DoublePlait(int, float, float, float, bool, bool, bool, bool, bool, wxArrayInt*, wxArrayInt*)
{
    // Always reports failure and changes nothing.
    return false;
}

bool CPiece::ThreePlait(int, float, float, float, bool, bool, bool, bool, bool, wxArrayInt*, wxArrayInt*)
{
    // Always reports failure and changes nothing.
    return false;
}

bool CPiece::SinglePlait(int type, float depth, float lengthA, float lengthB, bool keepOrder, bool showInnerLines,
                         bool counterclockwise, bool smoothA, bool smoothB, wxArrayInt* lineIds, wxArrayInt* fromStart)
{
    CDataManage* store = m_store;
    CGarment* garment = store ? store->GetGarment() : nullptr;
    CActionList* history = garment ? garment->GetActionList() : nullptr;
    // Every chosen line needs its own fromStart entry, and the history is needed to make points
    // and run steps.
    if (!history || !lineIds || !fromStart || lineIds->GetCount() != fromStart->GetCount())
        return false;

    // A table of the sizes with nothing to add, for the depth of the inner
    // lines.
    CGrid table;
    if (CGrid* sizes = garment->GetSizeGrid())
    {
        const int columns = sizes->GetColumnCount();
        for (int c = 0; c + 1 < columns; ++c)
        {
            CColumn* column = sizes->GetColumn(c);
            CColumn* made = table.AddColumn(column->GetName(), 60);
            if (made && column->IsPrimary())
                made->SetAsPrimary(true);
        }
    }
    table.AddRow(wxGetTranslation("Yard data"), 20);

    wxArrayInt companions, lines, flags;
    // A chosen line or spline is kept as a companion copy with its own points, so its shape can
    // give the inner lines their form. The original leaves the piece and a straight working line
    // between copies of its ends takes its place. Any other object, or one with fewer than two
    // points, is skipped.
    for (size_t i = 0; i < lineIds->GetCount(); ++i)
    {
        CDataObj* obj = store->GetObject((*lineIds)[i]);
        if (!obj || !(obj->IsLine() || obj->IsSpline()) || obj->NumPoints() < 2)
            continue;
        ObjectCopy::PointMap map;
        for (int k = 0; k < obj->NumPoints(); ++k)
            map[obj->Point(k)->GetID()] = CopyOf(store, obj->Point(k));
        CDataObj* copy = ObjectCopy::CopyOnto(store, obj, map);
        if (!copy)
            continue;
        companions.Add(copy->GetID());
        RemoveObject(obj->GetID());
        CLine* line = store->AddLine(CopyOf(store, FirstPoint(obj)), CopyOf(store, LastPoint(obj)));
        lines.Add(line->GetID());
        flags.Add((*fromStart)[i] ? 1 : 0);
    }

    // Side objects that a spline replaces; they are deleted only after the splines hold their
    // points.
    std::vector<int> doomed;
    int made = 0;
    CSpline* sa = nullptr;
    CSpline* sb = nullptr;
    wxArrayInt groupA, groupB;
    if (!lines.IsEmpty() && PreparePlaitData(&lines, &flags, &groupA, &groupB, keepOrder, &companions))
    {
        // The splines exist before pleating and are stamped with the current history step.
        if (smoothA)
        {
            sa = store->AddSpline();
            sa->SetGenIndex(history->GetCurIndex());
        }
        if (smoothB)
        {
            sb = store->AddSpline();
            sb->SetGenIndex(history->GetCurIndex());
        }
        std::vector<int> sideA, sideB, innerLines;
        // If PleatLines throws, made keeps 0 and the call reports failure; the splines are removed
        // and no inner line is trimmed.
        try
        {
            made = PleatLines(type, depth, lengthA, lengthB, showInnerLines, counterclockwise, smoothA, smoothB, lines,
                              flags, companions, groupA, groupB, table, sideA, sideB, innerLines);
        }
        catch (...)
        {
            if (sa)
                store->DeleteObject(sa->GetID());
            if (sb)
                store->DeleteObject(sb->GetID());
            sa = sb = nullptr;
            innerLines.clear();
        }
        // The smoothed sides: one spline through every point of the side.
        CSpline* splines[2] = {sa, sb};
        std::vector<int>* sides[2] = {&sideA, &sideB};
        const wxArrayInt* rests[2] = {&groupA, &groupB};
        // A smoothed side takes the objects PleatLines dropped from it followed by what remains of
        // its group. A point equal to the spline's last one is skipped, so a joint shared by
        // neighbours goes in once.
        for (int g = 0; g < 2; ++g)
        {
            if (!splines[g])
                continue;
            for (size_t i = 0; i < rests[g]->GetCount(); ++i)
                sides[g]->push_back((*rests[g])[i]);
            for (int id : *sides[g])
            {
                CDataObj* obj = store->GetObject(id);
                for (int k = 0; obj && k < obj->NumPoints(); ++k)
                    if (splines[g]->GetPointCount() == 0 ||
                        splines[g]->GetPoint(splines[g]->GetPointCount() - 1) != obj->Point(k))
                        splines[g]->AddPoint(obj->Point(k));
                doomed.push_back(id);
            }
            AddObject(FRAME, splines[g]);
            SetSewEdge(splines[g], 1.0f, 1.0f);
        }
        if (!innerLines.empty() && (sa || sb))
        {
            CMemFile payload;
            if (sa && sb)
            {
                payload.Write(int32_t(sa->GetID()));
                payload.Write(int32_t(sb->GetID()));
                payload.Write(int32_t(innerLines.size()));
                for (int id : innerLines)
                    payload.Write(int32_t(id));
                RunDirectly(history, kCutBetween, payload);
            }
            else
            {
                payload.Write(int32_t(sa ? sa->GetID() : sb->GetID()));
                payload.Write(int32_t(innerLines.size()));
                for (int id : innerLines)
                {
                    payload.Write(int32_t(id));
                    payload.Write(sa != nullptr);
                }
                RunDirectly(history, kExtendTo, payload);
            }
        }
    }

    // Cleanup runs whether or not preparation succeeded: the replaced side objects, the companions
    // and the working lines all go.
    for (int id : doomed)
        store->DeleteObject(id);
    for (size_t i = 0; i < companions.GetCount(); ++i)
        store->DeleteObject(companions[i]);
    for (size_t i = 0; i < lines.GetCount(); ++i)
        store->DeleteObject(lines[i]);
    UpdateSewEdge();
    // No pleat made: the caller must not take it for one.
    return made > 0;
}

// Returns how many lines were pleated. groupA and groupB shrink as lines are worked, and each
// smoothed side's dropped objects are collected for its spline.
int CPiece::PleatLines(int type, float depth, float lengthA, float lengthB, bool showInnerLines,
                       bool counterclockwise, bool smoothA, bool smoothB, const wxArrayInt& lines,
                       const wxArrayInt& flags, const wxArrayInt& companions, wxArrayInt& groupA, wxArrayInt& groupB,
                       const CGrid& table, std::vector<int>& sideA, std::vector<int>& sideB,
                       std::vector<int>& innerLines)
{
    CDataManage* store = m_store;
    CActionList* history = store->GetGarment()->GetActionList();
    // Type 1 folds the underlay both ways about its middle; any other type folds it once.
    const bool symmetric = type == 1;
    const int step = history->GetCurIndex();
    int made = 0;
    // The side of the moving part, from the first pleat that gets there.
    int side = 0;
    bool sideTaken = false;

    for (size_t i = 0; i < lines.GetCount(); ++i)
    {
        CDataObj* line = store->GetObject(lines[i]);
        if (!line)
            continue;
        // a is the opening on side A and b on side B; flags swap them, so a flag of 1 gives a =
        // lengthA and a flag of 0 gives a = lengthB.
        const float a = flags[i] ? lengthA : lengthB;
        const float b = flags[i] ? lengthB : lengthA;

        // Where the line crosses each side: split there, or run through a
        // corner of two objects of the side.
        struct Cut
        {
            CPointF* p = nullptr;
            CDataObj* first = nullptr;
            CDataObj* second = nullptr;
        };
        bool missing = false;
        // Finds the first group object the line crosses. If a later object also crosses, the line
        // runs through their joint and that shared point becomes the cut without splitting
        // anything. Otherwise a pgmCross point splits the object, and the two parts take its place
        // in the group, in order.
        auto cross = [&](wxArrayInt& group, Cut& cut) -> bool {
            size_t at = group.GetCount();
            CDataObj* obj = nullptr;
            for (size_t k = 0; k < group.GetCount(); ++k)
            {
                CDataObj* candidate = store->GetObject(group[k]);
                if (!candidate)
                {
                    // An id the store lacks stops all remaining lines, while a line that simply
                    // misses a side is skipped.
                    missing = true;
                    return false;
                }
                float x = 0, y = 0;
                if (line->Cross(candidate, x, y, false) > 0)
                {
                    obj = candidate;
                    at = k;
                    break;
                }
            }
            if (!obj)
                return false;
            for (size_t k = at + 1; k < group.GetCount(); ++k)
            {
                CDataObj* other = store->GetObject(group[k]);
                float x = 0, y = 0;
                if (!other || line->Cross(other, x, y, false) == 0)
                    continue;
                if (other->IsObjectPt(LastPoint(obj)->GetID()))
                {
                    cut.p = LastPoint(obj);
                    cut.first = obj;
                    cut.second = other;
                }
                else
                {
                    cut.p = LastPoint(other);
                    cut.first = other;
                    cut.second = obj;
                }
                return true;
            }
            CPtGenMethod method;
            pgmCross* param = static_cast<pgmCross*>(method.SetKind(pgmCross::Kind));
            param->objId1 = obj->GetID();
            param->objId2 = line->GetID();
            cut.p = history->NewPoint(method, nullptr);
            if (!cut.p)
                return false;
            if (!history->funSplit(obj, cut.p, &cut.first, &cut.second, false) || !cut.first || !cut.second)
            {
                // A failed split leaves the group as it was and deletes the new point.
                store->GetPM()->DeletePoint(cut.p->GetID());
                return false;
            }
            group.RemoveAt(at);
            group.Insert(cut.second->GetID(), at);
            group.Insert(cut.first->GetID(), at);
            return true;
        };
        Cut ca, cb;
        if (!cross(groupA, ca))
        {
            if (missing)
                break;
            continue;
        }
        if (!cross(groupB, cb))
        {
            if (missing)
                break;
            continue;
        }
        CPointF* pa = ca.p;
        CPointF* pb = cb.p;

        // The ends open: each side of the cut gets its own point.
        auto open = [&](float width, const Cut& cut, CPointF*& p1, CPointF*& p2) {
            p1 = p2 = cut.p;
            if (std::fabs(width) < kTolerance)
                return;
            cut.p->IncrementRefCount();
            p1 = CopyOf(store, cut.p);
            p2 = CopyOf(store, cut.p);
            cut.first->ReplacePt(cut.p->GetID(), p1->GetID());
            cut.second->ReplacePt(cut.p->GetID(), p2->GetID());
        };
        CPointF *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
        open(a, ca, a1, a2);
        open(b, cb, b1, b2);

        // What lies before the cut is done with.
        auto drop = [&](wxArrayInt& group, CDataObj* until, bool smooth, std::vector<int>& collected) {
            while (!group.IsEmpty() && group[0] != until->GetID())
            {
                if (smooth)
                    collected.push_back(group[0]);
                group.RemoveAt(0);
            }
        };
        drop(groupA, ca.second, smoothA, sideA);
        drop(groupB, cb.second, smoothB, sideB);

        // The moving part is the outline from the second part of the A cut on to b2 and the inner
        // points within it, plus both ends of every later working line so they move with it. A cut
        // point left unopened by a zero width stays put.
        wxArrayInt moving;
        FindDirectPts(a2, LastPoint(ca.second), b2, moving);
        for (size_t j = i + 1; j < lines.GetCount(); ++j)
            if (CDataObj* later = store->GetObject(lines[j]))
            {
                moving.Add(FirstPoint(later)->GetID());
                moving.Add(LastPoint(later)->GetID());
            }
        for (CPointF* fixed : {pa == a2 ? pa : nullptr, pb == b2 ? pb : nullptr})
            if (fixed && moving.Index(fixed->GetID()) != wxNOT_FOUND)
                moving.Remove(fixed->GetID());
        std::vector<CPointF*> halves;
        // In a symmetric pleat the middle point of an opened cut moves only half the way.
        if (symmetric)
        {
            if (std::fabs(a) >= kTolerance)
                halves.push_back(pa);
            if (std::fabs(b) >= kTolerance)
                halves.push_back(pb);
        }

        // The side is taken once from a point 10% along the A cut's second part, so every pleat
        // opens toward the same side.
        if (!sideTaken)
        {
            float x = 0, y = 0;
            ca.second->GetPtByPercent(0.1f, x, y);
            side = CMathOp::PtToLineDirect_New(x, y, a1->x(), a1->y(), b1->x(), b1->y());
            sideTaken = true;
        }

        std::set<int> done;
        // The done set moves each point once, fully for moving points and by half for the middle
        // points.
        auto each = [&](auto&& move) {
            for (size_t k = 0; k < moving.GetCount(); ++k)
                if (done.insert(moving[k]).second)
                    if (CPointF* pt = store->GetPoint(moving[k]))
                        move(pt, 1.0f);
            for (CPointF* pt : halves)
                if (done.insert(pt->GetID()).second)
                    move(pt, 0.5f);
        };
        // Equal widths shift the part straight: with a = b = 2 and side 1, each moving point goes
        // 2 along the quarter-turned direction of a1 to b1, and a middle point goes 1.
        if (std::fabs(a - b) < kTolerance)
        {
            float nx = 0, ny = 0;
            CMathOp::GetVector(a1->x(), a1->y(), b1->x(), b1->y(), nx, ny);
            CMathOp::Rotate(nx, ny, kQuarterTurn, 0.0f, 0.0f);
            const float d = float(side) * a;
            each([&](CPointF* pt, float share) { pt->Offset(share * d * nx, share * d * ny); });
        }
        else
        {
            // Unequal widths turn the part about the point on line a1-b1 where the opening shrinks
            // to zero. With length 10, a = 3 and b = 1, t = 10*1/2 + 10 = 15, which puts the
            // centre 5 beyond b1. The angle is the one TriangleAngle gives for legs t, t and base
            // |a|.
            const float length = CMathOp::Dist(a1->x(), a1->y(), b1->x(), b1->y());
            float ux = 0, uy = 0;
            CMathOp::GetVector(a1->x(), a1->y(), b1->x(), b1->y(), ux, uy);
            float cx = 0, cy = 0, angle = 0;
            if (std::fabs(a) > std::fabs(b))
            {
                const float t = length * b / (a - b) + length;
                cx = a1->x() + t * ux;
                cy = a1->y() + t * uy;
                angle = CMathOp::TriangleAngle(t, t, std::fabs(a), false);
                if (a < 0)
                    angle = -angle;
            }
            else
            {
                // The mirror case: with a = 1 and b = 3 the centre lies 15 back from b1, 5 before
                // a1, and the angle's sign is flipped.
                const float t = length * a / (b - a) + length;
                cx = b1->x() - t * ux;
                cy = b1->y() - t * uy;
                angle = -CMathOp::TriangleAngle(t, t, std::fabs(b), false);
                if (b < 0)
                    angle = -angle;
            }
            const float turn = float(side) * angle;
            each([&](CPointF* pt, float share) { pt->Rotate(cx, cy, share * turn); });
        }

        // The underlay.
        CPointF *sa1 = pa, *sa2 = pa, *sb1 = pb, *sb2 = pb;
        // In a single fold the kept cut points become the tips. Their marks are the midpoints of
        // the opened pairs, mirrored about the fold edge on the side counterclockwise picks, and a
        // missed crossing leaves a tip at its mark.
        if (!symmetric)
        {
            float max = 0, may = 0, mbx = 0, mby = 0;
            Mid(a1, a2, max, may);
            Mid(b1, b2, mbx, mby);
            const CPointF* p = counterclockwise ? a1 : a2;
            const CPointF* q = counterclockwise ? b1 : b2;
            CDataObj* objA = counterclockwise ? ca.first : ca.second;
            CDataObj* objB = counterclockwise ? cb.first : cb.second;
            float x = 0, y = 0;
            if (std::fabs(a) >= kTolerance)
            {
                Tip(objA, p, q, max, may, mbx, mby, max, may, x, y);
                pa->x(x);
                pa->y(y);
            }
            if (std::fabs(b) >= kTolerance)
            {
                Tip(objB, p, q, max, may, mbx, mby, mbx, mby, x, y);
                pb->x(x);
                pb->y(y);
            }
        }
        else
        {
            // The two folds: marks halfway to the middle on either side.
            float m1ax = 0, m1ay = 0, m1bx = 0, m1by = 0, m2ax = 0, m2ay = 0, m2bx = 0, m2by = 0;
            Mid(a1, pa, m1ax, m1ay);
            Mid(b1, pb, m1bx, m1by);
            Mid(pa, a2, m2ax, m2ay);
            Mid(pb, b2, m2bx, m2by);
            auto tipPoint = [&](CDataObj* obj, const CPointF* p, const CPointF* q, bool first, float fx, float fy) {
                float x = 0, y = 0;
                if (first)
                    Tip(obj, p, q, m1ax, m1ay, m1bx, m1by, fx, fy, x, y);
                else
                    Tip(obj, p, q, m2ax, m2ay, m2bx, m2by, fx, fy, x, y);
                CPointF* pt = store->GetPM()->NewPoint();
                pt->x(x);
                pt->y(y);
                return pt;
            };
            if (std::fabs(a) >= kTolerance)
            {
                sa1 = tipPoint(ca.first, a1, b1, true, m1ax, m1ay);
                sa2 = tipPoint(ca.second, a2, b2, false, m2ax, m2ay);
            }
            if (std::fabs(b) >= kTolerance)
            {
                sb1 = tipPoint(cb.first, a1, b1, true, m1bx, m1by);
                sb2 = tipPoint(cb.second, a2, b2, false, m2bx, m2by);
            }
        }

        // Inner lines join the middles, both fold edges and, in a symmetric pleat, the tips.
        if (showInnerLines)
        {
            std::vector<std::pair<CPointF*, CPointF*>> pairs = {{pa, pb}, {a1, b1}, {a2, b2}};
            if (symmetric)
            {
                pairs.push_back({sa1, sb1});
                pairs.push_back({sa2, sb2});
            }
            CDataObj* shape = i < companions.GetCount() ? store->GetObject(companions[i]) : nullptr;
            for (const auto& pair : pairs)
            {
                CPointF* x = pair.first;
                CPointF* y = pair.second;
                CDataObj* inner = nullptr;
                // Without a depth an inner line spans the pair, straight or shaped like the
                // companion spline morphed onto the pair's ends.
                if (depth <= 0)
                {
                    if (!shape || shape->IsLine())
                        inner = store->AddLine(x, y);
                    else
                    {
                        CSpline* spline = store->AddSpline();
                        for (int k = 0; k < shape->NumPoints(); ++k)
                            spline->AddPoint(CopyOf(store, shape->Point(k)));
                        spline->Morph(x, y, false);
                        inner = spline;
                    }
                }
                else
                {
                    // A positive depth sets a pgmDirLen point going from the pair's start end
                    // toward the other end, its length written as text (1.5 gives "1.500000") and
                    // read against the table; the line runs from that point to the other end.
                    CPointF* nearPt = flags[i] ? x : y;
                    CPointF* farPt = flags[i] ? y : x;
                    CPtGenMethod method;
                    pgmDirLen* param = static_cast<pgmDirLen*>(method.SetKind(pgmDirLen::Kind));
                    pgmCapPt* target = static_cast<pgmCapPt*>(param->dirPt.SetKind(pgmCapPt::Kind));
                    target->ptId = farPt->GetID();
                    char text[64];
                    snprintf(text, sizeof text, "%f", double(depth));
                    param->lenText = text;
                    param->lenTable = table;
                    CPointF* d = history->NewPoint(method, nearPt);
                    if (d)
                        inner = flags[i] ? static_cast<CDataObj*>(store->AddLine(x, d))
                                         : static_cast<CDataObj*>(store->AddLine(d, y));
                }
                if (!inner)
                    continue;
                inner->SetGenIndex(step);
                AddObject(INNER, inner);
                // Inner lines are kept for trimming only when a side is smoothed.
                if (smoothA || smoothB)
                    innerLines.push_back(inner->GetID());
            }
        }

        // The gaps close with the underlay, with the seam of the side.
        auto close = [&](float width, bool smooth, CDataObj* seamOf, const std::vector<CPointF*>& path) {
            if (smooth || std::fabs(width) < kTolerance)
                return;
            float w1 = 0, w2 = 0;
            GetSewEdge(seamOf, w1, w2);
            for (size_t k = 0; k + 1 < path.size(); ++k)
            {
                CLine* edge = store->AddLine(path[k], path[k + 1]);
                edge->SetGenIndex(step);
                AddObject(FRAME, edge);
                SetSewEdge(edge, w1, w2);
            }
        };
        if (symmetric)
        {
            close(a, smoothA, ca.first, {a1, sa1, pa, sa2, a2});
            close(b, smoothB, cb.first, {b1, sb1, pb, sb2, b2});
        }
        else
        {
            close(a, smoothA, ca.first, {a1, pa, a2});
            close(b, smoothB, cb.first, {b1, pb, b2});
        }
        // Drops the use that open added; the point goes if nothing took it.
        if (std::fabs(a) >= kTolerance)
            Release(store, pa);
        if (std::fabs(b) >= kTolerance)
            Release(store, pb);
        // Tips nobody took (a smoothed side) go again.
        for (CPointF* tip : {sa1, sa2, sb1, sb2})
            if (tip != pa && tip != pb && store->GetPoint(tip->GetID()) == tip)
            {
                wxArrayInt users;
                if (store->GetObjsUsePt(tip->GetID(), users) == 0)
                    store->GetPM()->DeletePoint(tip->GetID());
            }
        ++made;
    }
    return made;
}

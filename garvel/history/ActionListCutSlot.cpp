// Cut slots: setting the slot data of objects, making crossing slots one
// hollow cutting contour, shifting a slot to its other side, removing and
// splitting slots.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/PolylineOffset.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/FloatArray.h"
#include "output/PolylineFArray.h"

namespace {
// Widths and lengths below this count as zero.
constexpr float kZero = 0.00001f;
// Points along a contour closer than this are one point.
constexpr float kOnContour = 0.001f;
// Cuts at crossings beyond this mean the contours are degenerate.
constexpr int kMaxCuts = 20000;

// The slot fields as they are read from the payload. An align of 0 makes ApplySlot ignore side.
struct SlotValues
{
    int32_t align = 0;
    float width = 0;
    float side = 0;
    float startExt = 0;
    float endExt = 0;
    bool roundEnds = false;
};

// The slot fields of a step-95 payload; the round-ends field only behind
// the marker (older payloads have none).
bool ReadSlotValues(CMemFile& file, SlotValues& v)
{
    // The fields are read in this order: align, width, side, start extension, end extension. Any
    // length that is not a coordinate rejects the payload.
    if (!file.Read(v.align) || !file.Read(v.width) || !file.Read(v.side) || !file.Read(v.startExt) ||
        !file.Read(v.endExt))
        return false;
    if (!CMathOp::IsCoordinate(v.width) || !CMathOp::IsCoordinate(v.side) || !CMathOp::IsCoordinate(v.startExt) ||
        !CMathOp::IsCoordinate(v.endExt))
        return false;
    // When the marker is present, the round-ends flag must follow it. Without the marker,
    // roundEnds stays false.
    if (file.ReadOptionalMarker() && !file.Read(v.roundEnds))
        return false;
    return true;
}

// Switches the object's slot on and initialises it. With align 0 the side is half the width: for
// example, a width of 4 gives a side of 2. Any other align uses the recorded side.
void ApplySlot(CDataObj* obj, const SlotValues& v)
{
    obj->Slot(true);
    obj->GetSlot()->Init(v.align, v.width, v.align == 0 ? v.width / 2 : v.side, v.startExt, v.endExt, v.roundEnds);
}

// Slots that share a point with the listed objects, not listed themselves,
// shape their joints again.
void RefreshSlotNeighbours(CDataManage* store, const std::vector<int>& ids)
{
    // The points of all listed objects are gathered first. Every object that uses one of them, is
    // not listed and is a slot regenerates its data, once for each point it shares.
    wxArrayInt list, points;
    for (int id : ids)
        list.Add(id);
    store->GetObjsPts(list, &points);
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        wxArrayInt users;
        store->GetObjsUsePt(points[i], users);
        for (size_t u = 0; u < users.GetCount(); ++u)
        {
            if (list.Index(users[u]) != wxNOT_FOUND)
                continue;
            CDataObj* obj = store->GetObject(users[u]);
            if (obj && obj->IsSlot())
                obj->GenData(true, false);
        }
    }
}

// True when the point lies within kOnContour of either end. It is also true when an end cannot be
// read, so CutAtPoints then skips that piece.
bool NearEnd(const CPolylineFBase& poly, float x, float y)
{
    float sx = 0, sy = 0, ex = 0, ey = 0;
    if (!poly.GetPoint(0, sx, sy) || !poly.GetPoint(poly.GetCount() - 1, ex, ey))
        return true;
    return CMathOp::Dist(x, y, sx, sy) <= kOnContour || CMathOp::Dist(x, y, ex, ey) <= kOnContour;
}

// A contour cut at crossing points: a closed one (not opened yet) is first
// opened at the first point; every further point splits the piece that
// holds it. No piece is cut at its own ends. False when no cut was made.
bool CutAtPoints(const CPolylineFBase& contour, bool opened, const CFloatArray& xs, const CFloatArray& ys,
                 std::vector<CPolylineFBase>& pieces)
{
    // When a closed contour is opened, the result is after followed by before without before's
    // first point, so it runs from the first crossing round to it again. If that cut fails, the
    // contour is kept whole.
    pieces.clear();
    unsigned k = 0;
    bool cut = false;
    if (!opened && contour.IsClosed() && xs.GetCount() > 0)
    {
        CPolylineFBase before, after;
        if (contour.CutByPoint(xs[0], ys[0], before, after, kOnContour) && before.GetCount() >= 2 &&
            after.GetCount() >= 2)
        {
            CPolylineFBase open = after;
            for (int i = 1; i < before.GetCount(); ++i)
            {
                float x = 0, y = 0;
                before.GetPoint(i, x, y);
                open.AddPoint(x, y);
            }
            pieces.push_back(open);
            cut = true;
        }
        else
            pieces.push_back(contour);
        // The first crossing is used up by the opening, even when the opening failed.
        k = 1;
    }
    else
        pieces.push_back(contour);
    // Each further crossing splits only the first piece that holds it away from its ends, and the
    // break stops it there. The new second part is inserted right after the first, so the pieces
    // keep their order along the contour.
    for (; k < xs.GetCount(); ++k)
    {
        for (size_t p = 0; p < pieces.size(); ++p)
        {
            if (NearEnd(pieces[p], xs[k], ys[k]))
                continue;
            CPolylineFBase before, after;
            if (!pieces[p].CutByPoint(xs[k], ys[k], before, after, kOnContour) || before.GetCount() < 2 ||
                after.GetCount() < 2)
                continue;
            pieces[p] = before;
            pieces.insert(pieces.begin() + std::ptrdiff_t(p) + 1, after);
            cut = true;
            break;
        }
    }
    return cut;
}

// The piece without its two ends, and a midpoint for a piece of two points.
CPolylineFBase InnerPart(CPolylineFBase& piece)
{
    // The piece is changed in place: a two-point piece gets its midpoint inserted, so there is an
    // inner point to test. For example, (0,0)-(2,0) gains (1,0), and the inner part is just (1,0).
    if (piece.GetCount() == 2)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece.GetPoint(0, x1, y1);
        piece.GetPoint(1, x2, y2);
        piece.InsertPoint(1, (x1 + x2) / 2, (y1 + y2) / 2);
    }
    CPolylineFBase inner;
    for (int i = 1; i + 1 < piece.GetCount(); ++i)
    {
        float x = 0, y = 0;
        piece.GetPoint(i, x, y);
        inner.AddPoint(x, y);
    }
    return inner;
}
} // namespace

// Every listed id must exist. A missing id stops the step, with the objects before it already set
// as slots.
bool CActionList::DoCutSlot(RECORD* record)
{
    CMemFile file;
    SlotValues v;
    std::vector<int> ids;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadSlotValues(file, v) || !ReadIds(file, ids))
        return false;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            return false;
        ApplySlot(obj, v);
    }
    RefreshSlotNeighbours(store, ids);
    return true;
}

// The fall-backs pass the same record to DoCutSlot, which opens the payload again from its start.
// The hollow flag is read only after the ids.
bool CActionList::DoCutSlot2(RECORD* record)
{
    CMemFile file;
    SlotValues v;
    std::vector<int> ids;
    bool hollow = false;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadSlotValues(file, v) || !ReadIds(file, ids))
        return false;
    // Without width or with one object the hollow flag is not read.
    if (std::fabs(v.width) < kZero || ids.size() == 1)
        return DoCutSlot(record);
    if (!file.Read(hollow))
        return false;
    if (!hollow)
        return DoCutSlot(record);

    // Slots that cross no other listed slot stay ordinary slots.
    std::vector<int> isolated, crossing;
    // A slot counts as crossing when Cross reports at least one crossing with any other listed
    // object. All the others are isolated.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        CDataObj* obj = store->GetObject(ids[i]);
        bool crosses = false;
        for (size_t j = 0; obj && j < ids.size() && !crosses; ++j)
        {
            CDataObj* other = j == i ? nullptr : store->GetObject(ids[j]);
            float x = 0, y = 0;
            crosses = other && obj->Cross(other, x, y, false) > 0;
        }
        (crosses ? crossing : isolated).push_back(ids[i]);
    }
    // The isolated slots are written out as a fresh step-95 payload, with the marker and
    // round-ends, and run through DoCutSlot. The record points at out's buffer, which lives until
    // that call returns.
    if (!isolated.empty())
    {
        CMemFile out;
        out.Write(v.align);
        out.Write(v.width);
        out.Write(v.side);
        out.Write(v.startExt);
        out.Write(v.endExt);
        out.Write(OPTIONAL_FIELD_MARKER);
        out.Write(v.roundEnds);
        out.Write(int32_t(isolated.size()));
        for (int id : isolated)
            out.Write(int32_t(id));
        RECORD slots;
        slots.type = 95;
        slots.size = out.GetLength();
        slots.data = out.GetData();
        if (!DoCutSlot(&slots))
            return false;
    }
    if (crossing.empty())
        return true;

    // Each crossing slot's own closed contour.
    std::vector<CPolylineFBase> contours;
    std::vector<int> remaining;
    for (int id : crossing)
    {
        // Ids the store no longer has are skipped here. Each remaining slot is set up and
        // regenerated so that its outlines exist.
        CDataObj* obj = store->GetObject(id);
        if (!obj)
            continue;
        remaining.push_back(id);
        ApplySlot(obj, v);
        obj->GenData(true, true);
        CPolylineFArray* outlines = obj->GetData();
        if (outlines->GetCount() < 2u)
            return false;
        // Outline 1 is taken as the slot's contour, and outlines from 2 on are joined into it by
        // Connected. The scan restarts after each join, since a joined contour can now reach
        // pieces it missed before. Any leftover piece, or a contour that is not closed, fails the
        // step.
        CPolylineFBase contour = (*outlines)[1];
        std::vector<CPolylineFBase> rest;
        for (unsigned i = 2; i < outlines->GetCount(); ++i)
            rest.push_back((*outlines)[i]);
        for (size_t r = 0; r < rest.size();)
        {
            if (contour.Connected(rest[r]))
            {
                rest.erase(rest.begin() + std::ptrdiff_t(r));
                r = 0;
            }
            else
                ++r;
        }
        if (!rest.empty() || !contour.IsClosed())
            return false;
        contours.push_back(contour);
    }
    // These copies, offset by -kOnContour, serve only the inside test further down. The contours
    // that get cut keep their own size.
    std::vector<CPolylineFBase> shrunk = contours;
    for (CPolylineFBase& s : shrunk)
        ShrinkOutPolylineF(&s, -kOnContour);

    // Every contour cut at its crossings with every other.
    std::vector<CPolylineFBase>& c = contours;
    // opened marks the pieces that came from cuts, so CutAtPoints never opens them a second time.
    std::vector<bool> opened(c.size(), false);
    int cuts = 0;
    for (size_t i = 0; i < c.size(); ++i)
    {
        for (size_t j = i + 1; j < c.size();)
        {
            CFloatArray xi, yi, xj, yj;
            // Each pair needs crossings from both sides, because each contour is cut at the points
            // Cross gives for it.
            if (c[i].Cross(c[j], &xi, &yi) <= 0 || c[j].Cross(c[i], &xj, &yj) <= 0)
            {
                ++j;
                continue;
            }
            std::vector<CPolylineFBase> pi, pj;
            const bool cutI = CutAtPoints(c[i], opened[i], xi, yi, pi);
            const bool cutJ = CutAtPoints(c[j], opened[j], xj, yj, pj);
            if (!cutI && !cutJ)
            {
                ++j;
                continue;
            }
            // Past kMaxCuts the cutting is taken as endless, and the step fails.
            if (++cuts > kMaxCuts)
                return false;
            // j is erased before i because j > i, which keeps i's index valid. The pieces go to
            // the end of the list, the contour now at i starts over with j = i + 1, and the loop
            // stops once i runs past the list.
            c.erase(c.begin() + std::ptrdiff_t(j));
            opened.erase(opened.begin() + std::ptrdiff_t(j));
            c.erase(c.begin() + std::ptrdiff_t(i));
            opened.erase(opened.begin() + std::ptrdiff_t(i));
            for (const auto* part : {&pi, &pj})
                for (const CPolylineFBase& p : *part)
                {
                    c.push_back(p);
                    opened.push_back(true);
                }
            j = i + 1;
            if (i >= c.size())
                break;
        }
    }

    // Pieces that run inside another slot go.
    for (size_t i = 0; i < c.size();)
    {
        // A piece with fewer than two points goes. Any other piece goes when its inner part lies
        // inside one of the offset slot contours.
        bool inside = c[i].GetCount() < 2;
        if (!inside)
        {
            const CPolylineFBase inner = InnerPart(c[i]);
            for (const CPolylineFBase& s : shrunk)
                if (inner.GetCount() > 0 && s.PolyInPoly(inner))
                {
                    inside = true;
                    break;
                }
        }
        if (inside)
            c.erase(c.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // The pieces left join into the outline of the union.
    for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = i + 1; j < c.size();)
        {
            // After each join, j restarts at i + 1, since the longer piece may now connect to one
            // that was passed over.
            if (c[i].Connected(c[j]))
            {
                c.erase(c.begin() + std::ptrdiff_t(j));
                j = i + 1;
            }
            else
                ++j;
        }
    // A piece that lies inside another closed piece goes, so only the outer outline is left.
    for (size_t i = 0; i < c.size();)
    {
        bool nested = false;
        for (size_t j = 0; j < c.size() && !nested; ++j)
            nested = j != i && c[j].IsClosed() && c[j].PolyInPoly(c[i]);
        if (nested)
            c.erase(c.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }

    // The new splines join the piece of the first remaining slot, found before the slots are
    // deleted. Each spline uses only its points, is tagged with the step index and has cutting
    // enabled.
    CPiece* piece = nullptr;
    if (!remaining.empty())
        store->IsPieceObj(remaining.front(), &piece);
    for (int id : remaining)
        store->DeleteObject(id);
    for (const CPolylineFBase& poly : c)
    {
        CSpline* spline = store->AddSpline();
        spline->OnlyUsePts(true);
        spline->SetGenIndex(m_curIndex);
        spline->EnableCut(true);
        for (int i = 0; i < poly.GetCount(); ++i)
        {
            float x = 0, y = 0;
            poly.GetPoint(i, x, y);
            CPointF* pt = store->GetPM()->NewPoint();
            pt->x(x);
            pt->y(y);
            spline->AddPoint(pt);
        }
        if (piece)
            piece->AddObject(CPiece::INNER, spline);
    }
    return true;
}

// Non-slots are skipped. Kind 1 and kind 2 swap, any other kind stays as it is, and every slot is
// regenerated.
bool CActionList::DoShiftCutSlot(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids))
        return false;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj || !obj->IsSlot())
            continue;
        CUTSLOT* slot = obj->GetSlot();
        if (slot->kind == 1)
            slot->kind = 2;
        else if (slot->kind == 2)
            slot->kind = 1;
        obj->GenData(true, false);
    }
    RefreshSlotNeighbours(store, ids);
    return true;
}

// Non-slots are skipped. Each slot is switched off and the object regenerated, and then its
// neighbouring slots shape their joints again.
bool CActionList::DoDeleteCutSlot(RECORD* record)
{
    CMemFile file;
    std::vector<int> ids;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !ReadIds(file, ids))
        return false;
    for (int id : ids)
    {
        CDataObj* obj = store->GetObject(id);
        if (!obj || !obj->IsSlot())
            continue;
        obj->Slot(false);
        obj->GenData(true, false);
    }
    RefreshSlotNeighbours(store, ids);
    return true;
}

// position is a fraction of the object's length, and the gap is taken as its absolute value.
bool CActionList::DoSplitCutSlot(RECORD* record)
{
    CMemFile file;
    int32_t id = -1;
    float position = 0, gap = 0;
    CDataManage* store = GetDM();
    if (!store || !OpenPayload(record, file) || !file.Read(id) || !file.Read(position) || !file.Read(gap) ||
        !std::isfinite(position) || !CMathOp::IsCoordinate(gap))
        return false;
    CDataObj* obj = store->GetObject(id);
    if (!obj || !obj->IsSlot() || !(obj->IsLine() || obj->IsSpline()))
        return false;
    gap = std::fabs(gap);
    const float length = obj->GetLength();
    if (!(length > kZero) || !std::isfinite(length))
        return false;
    // The gap must lie wholly inside the object; the negated comparisons also reject NaN. For
    // example, length 100, position 0.5 and gap 10 give d = 50, with 0.45 > 0 and 0.55 < 1.
    // Position 0.02 gives (2 - 5) / 100 < 0 and is rejected.
    const float d = length * position;
    if (!((d - gap / 2) / length > 0) || !((d + gap / 2) / length < 1))
        return false;

    auto pointAt = [&](CDataObj* on, float fraction) {
        float x = 0, y = 0;
        on->GetPtByPercent(fraction, x, y);
        if (!CMathOp::IsCoordinate(x, y))
            return static_cast<CPointF*>(nullptr);
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        return pt;
    };
    // A point no object took goes again.
    auto drop = [&](CPointF* pt) {
        if (pt)
        {
            HoldPoint(pt);
            ReleasePoint(pt);
        }
    };
    CDataObj* first = nullptr;
    CDataObj* second = nullptr;
    // The middle split must give two parts. The first part is then cut gap/2 before its end: for a
    // 50-long part and a gap of 10, that is at 45/50 = 0.9. Its tail is deleted, and the new end
    // gets no end extension.
    CPointF* middle = pointAt(obj, position);
    if (!middle || !funSplit(obj, middle, &first, &second, false) || !first || !second)
    {
        drop(middle);
        return false;
    }
    const int secondId = second->GetID();
    const float len1 = first->GetLength();
    CDataObj* keep1 = nullptr;
    CDataObj* gone1 = nullptr;
    CPointF* p1 = len1 > kZero ? pointAt(first, (len1 - gap / 2) / len1) : nullptr;
    if (!p1 || !funSplit(first, p1, &keep1, &gone1, false) || !keep1 || !gone1)
    {
        drop(p1);
        return false;
    }
    store->DeleteObject(gone1->GetID());
    keep1->GetSlot()->endExt = 0;
    keep1->GenData(true, false);

    // The second part is looked up again by id, because splitting the first part and deleting its
    // tail may have changed the objects.
    second = store->GetObject(secondId);
    const float len2 = second ? second->GetLength() : 0;
    CDataObj* gone2 = nullptr;
    CDataObj* keep2 = nullptr;
    // The second part is cut at gap/2 from its start, for example 5/50 = 0.1. Its head is deleted,
    // and the new start gets no start extension.
    CPointF* p2 = len2 > kZero ? pointAt(second, (gap / 2) / len2) : nullptr;
    if (!p2 || !funSplit(second, p2, &gone2, &keep2, false) || !gone2 || !keep2)
    {
        drop(p2);
        return false;
    }
    store->DeleteObject(gone2->GetID());
    keep2->GetSlot()->startExt = 0;
    keep2->GenData(true, false);
    return true;
}

// Fan spreading of an edge about a base line.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/history/ExpandSupport.h"

using namespace ExpandSupport;

namespace {
// Fans an edge open about a base line along a set of cut lines; the two ends of the base's first
// object act as hinges and stay fixed. DoExpandExt reads the step, renews and orients the cut
// lines, orients the base against the edge, and sorts the cuts along the base. FanOut then splits
// edge and base at each cut in turn and turns the part before the cut about one hinge and the part
// after about the other. The angle comes from CalcuExpandAngle for the wanted gap, and the gap may
// be closed with a dart fold. ExpandJoint finds or makes the split point on each run.
constexpr double kRadiansPerDegree = 0.017453292519943295;
} // namespace

// Finds the turn theta that, applied to p about k1 and reversed about k2, puts the two images of p
// d apart; s picks the turning direction from the orientation of the triangle k1, p, k2. A coarse
// scan in 5-degree steps up to 175 degrees brackets the first step whose gap reaches d, and
// bisection then narrows the bracket.
float CActionList::CalcuExpandAngle(float d, float px, float py, float k1x, float k1y, float k2x, float k2y)
{
    const float s = CMathOp::TriangleArea(k1x, k1y, px, py, k2x, k2y, false) > 0 ? -1.0f : 1.0f;
    auto gap = [&](float theta) {
        float x1 = px, y1 = py, x2 = px, y2 = py;
        CMathOp::Rotate(x1, y1, theta, k1x, k1y);
        CMathOp::Rotate(x2, y2, -theta, k2x, k2y);
        return CMathOp::Dist(x1, y1, x2, y2);
    };
    float lo = 0, hi = 0;
    bool reached = false;
    for (int i = 0; i <= 35; ++i)
    {
        const float theta = float(i * 5 * kRadiansPerDegree) * s;
        if (gap(theta) >= d)
        {
            hi = theta;
            reached = true;
            break;
        }
        lo = theta;
    }
    // No step reaching d gives 0, and so does d at or below zero, since at theta 0 both images
    // coincide and the gap 0 already reaches d.
    if (!reached || std::fabs(hi) < kTolerance)
        return 0;
    // Each halving keeps the bound that still reaches d; the bounds meet
    // well within a hundred halvings of 5 degrees.
    float theta = (lo + hi) / 2;
    for (int guard = 0; guard < 100; ++guard)
    {
        // Example: the gap falls short at 10 degrees and reaches d at 15, so lo is 10, hi is 15,
        // and the first midpoint is 12.5.
        theta = (lo + hi) / 2;
        const float g = gap(theta);
        // Stops once the gap is within 0.001 of d or the bracket is narrower than kTolerance;
        // after 100 halvings the last midpoint is returned as it stands.
        if (std::fabs(g - d) < 0.001f)
            return theta;
        if (g >= d)
            hi = theta;
        else
            lo = theta;
        if (std::fabs(lo - hi) < kTolerance)
            return theta;
    }
    return theta;
}

// ---------------------------------------------------------------- fan spreading

namespace {
struct ExtCut
{
    // id is the cut line, replaced by a fresh line before use; amount plus the table's value is
    // the wanted gap; foot is the parameter along the base of the cut start's foot, used only for
    // sorting and not stored.
    int id = -1;
    float amount = 0;
    CGrid table;
    float foot = 0;
};

struct ExtPayload
{
    std::vector<int> edge;
    int32_t base = -1;
    std::vector<ExtCut> cuts;
    bool dartHill = false, smooth = false, inner = false;

    bool Read(CMemFile& file)
    {
        // Each cut takes at least its 4-byte id and 4-byte amount, so a count needing more than
        // Remaining allows is refused before the resize.
        int32_t m = 0;
        if (!ReadIdList(file, edge) || !file.Read(base) || !file.Read(m) || m < 0 ||
            int64_t(m) * 8 > Remaining(file))
            return false;
        cuts.resize(size_t(m));
        for (ExtCut& cut : cuts)
        {
            int32_t id = 0;
            if (!file.Read(id) || !file.Read(cut.amount) || !cut.table.Load(&file))
                return false;
            cut.id = id;
        }
        return file.Read(dartHill) && file.Read(smooth) && file.Read(inner);
    }
    void Write(CMemFile& file) const
    {
        // Same order as Read; foot is not written.
        WriteIdList(file, edge);
        file.Write(base);
        file.Write(int32_t(cuts.size()));
        for (const ExtCut& cut : cuts)
        {
            file.Write(int32_t(cut.id));
            file.Write(cut.amount);
            cut.table.Save(&file);
        }
        file.Write(dartHill);
        file.Write(smooth);
        file.Write(inner);
    }
};
} // namespace

// Gives the point where cut crosses run[index], with before and after the ids of the objects that
// meet there, in run order. Done leaves either an existing joint, with the run unchanged, or a new
// split whose two parts replace run[index] in place. Skip means no split could be made, and Fail
// means an object id does not resolve.
CActionList::JointResult CActionList::ExpandJoint(CDataManage* store, std::vector<int>& run, size_t index,
                                                  CDataObj* cut, CPointF*& x, int& before, int& after)
{
    CDataObj* obj = store->GetObject(run[index]);
    if (!obj)
        return JointResult::Fail;
    // Through a joint: the cut also crosses a neighbour that shares an end.
    for (size_t j = 0; j < run.size(); ++j)
    {
        if (j == index)
            continue;
        CDataObj* other = store->GetObject(run[j]);
        if (!other)
            return JointResult::Fail;
        float cx = 0, cy = 0;
        // Only run objects that the cut also crosses are checked for sharing an end with
        // run[index]; the shared end then becomes the split point.
        if (cut->Cross(other, cx, cy, false) <= 0)
            continue;
        if (LastPoint(obj) == FirstPoint(other))
        {
            x = LastPoint(obj);
            before = obj->GetID();
            after = other->GetID();
            return JointResult::Done;
        }
        if (LastPoint(other) == FirstPoint(obj))
        {
            x = FirstPoint(obj);
            before = other->GetID();
            after = obj->GetID();
            return JointResult::Done;
        }
    }
    x = CrossPoint(obj->GetID(), cut->GetID());
    // The crossing is the step's own point: it goes when the cut is made.
    if (m_lastPoint == x)
        m_lastPoint = nullptr;
    CDataObj* first = nullptr;
    CDataObj* second = nullptr;
    if (!x || !funSplit(obj, x, &first, &second, false) || !first || !second)
    {
        // A crossing point that no object took is deleted again, so a skipped cut leaves no stray
        // point.
        if (x && x->GetRefCount() <= 0)
            store->GetPM()->DeletePoint(x->GetID());
        x = nullptr;
        return JointResult::Skip;
    }
    before = first->GetID();
    after = second->GetID();
    // The run stays in order: the part before x at index, the part after it right behind.
    run[index] = before;
    run.insert(run.begin() + std::ptrdiff_t(index) + 1, after);
    return JointResult::Done;
}

// Replays one fan-spreading record; refit only repairs each cut's table and rewrites the payload.
// Once FanOut succeeds the cut lines are deleted, and with smooth the edge objects are deleted
// too.
bool CActionList::DoExpandExt(RECORD* record, bool refit)
{
    CMemFile file;
    ExtPayload in;
    if (!OpenPayload(record, file) || !in.Read(file))
        return false;
    if (refit)
    {
        for (ExtCut& cut : in.cuts)
            RepairTable(cut.table);
        CMemFile out;
        in.Write(out);
        ReplacePayload(record, out);
        return true;
    }
    CDataManage* store = GetDM();
    if (!store)
        return false;
    const int m = int(in.cuts.size());

    // Fresh straight cut lines, a little longer, so that they surely cross.
    for (ExtCut& cut : in.cuts)
    {
        CDataObj* old = store->GetObject(cut.id);
        // Each cut must be a line or spline with both ends and a finite amount; it is replaced by
        // a straight line between copies of its ends.
        if (!IsLineOrSpline(old) || !FirstPoint(old) || !LastPoint(old) || !std::isfinite(cut.amount))
            return false;
        CPointF* s = store->GetPM()->NewPoint();
        CPointF* e = store->GetPM()->NewPoint();
        s->CopyData(FirstPoint(old));
        e->CopyData(LastPoint(old));
        CLine* line = NewLine(store, s, e, m_curIndex);
        store->DeleteObject(cut.id);
        cut.id = line->GetID();
        float ux = 0, uy = 0;
        CMathOp::GetVector(s->x(), s->y(), e->x(), e->y(), ux, uy);
        // Each end is pushed out by 0.1 of the direction vector, so the cut still crosses an edge
        // or base that ends just at it.
        s->Offset(-0.1f * ux, -0.1f * uy);
        e->Offset(0.1f * ux, 0.1f * uy);
    }
    // If the lines joining consecutive cuts' starts and ends cross, the later cut points the other
    // way and is inverted, so all cuts run the same way as the first.
    for (int i = 1; i < m; ++i)
    {
        CDataObj* prev = store->GetObject(in.cuts[size_t(i - 1)].id);
        CDataObj* cur = store->GetObject(in.cuts[size_t(i)].id);
        const Xy s1 = At(FirstPoint(prev)), s2 = At(FirstPoint(cur));
        const Xy e1 = At(LastPoint(prev)), e2 = At(LastPoint(cur));
        if (CMathOp::IsSegCrossed(s1.x, s1.y, s2.x, s2.y, e1.x, e1.y, e2.x, e2.y))
            cur->Invert();
    }

    std::vector<int> edge = in.edge, base{in.base};
    if (!OrientRun(store, edge) || !OrientRun(store, base))
        return false;
    {
        const Xy s1 = At(RunStart(store, edge)), e1 = At(RunEnd(store, edge));
        const Xy s2 = At(RunStart(store, base)), e2 = At(RunEnd(store, base));
        // When both base ends lie on the edge's segment, the two are compared by angle and the
        // base is reversed if they differ by more than 90 degrees; otherwise the crossing test
        // used for the cuts decides.
        const bool inLine = CMathOp::PtOnSegment(s2.x, s2.y, s1.x, s1.y, e1.x, e1.y, 0.01f, true) &&
                            CMathOp::PtOnSegment(e2.x, e2.y, s1.x, s1.y, e1.x, e1.y, 0.01f, true);
        const bool reverse =
            inLine ? std::fabs(CMathOp::SegSegAngle(s1.x, s1.y, e1.x, e1.y, s2.x, s2.y, e2.x, e2.y, true)) > 90
                   : CMathOp::IsSegCrossed(s1.x, s1.y, s2.x, s2.y, e1.x, e1.y, e2.x, e2.y);
        if (reverse && !ReverseRun(store, base))
            return false;
    }
    {
        const Xy s2 = At(RunStart(store, base)), e2 = At(RunEnd(store, base));
        for (ExtCut& cut : in.cuts)
        {
            const Xy s = At(FirstPoint(store->GetObject(cut.id)));
            float fx = 0, fy = 0, t = 0;
            // t is the foot's parameter along the base, so the cuts sort from the base start to
            // its end; stable_sort keeps payload order for equal feet.
            CMathOp::PtToLineApeak(s.x, s.y, s2.x, s2.y, e2.x, e2.y, fx, fy, &t);
            cut.foot = t;
        }
        std::stable_sort(in.cuts.begin(), in.cuts.end(),
                         [](const ExtCut& a, const ExtCut& b) { return a.foot < b.foot; });
    }

    CDataObj* firstBase = store->GetObject(base.front());
    // K and N are the ends of the base's first object: they stay fixed while the parts before and
    // after each cut turn about them.
    CPointF* hingeK = FirstPoint(firstBase);
    CPointF* hingeN = LastPoint(firstBase);
    Hold(hingeK);
    Hold(hingeN);
    std::vector<int> cutIds;
    std::vector<float> amounts;
    for (const ExtCut& cut : in.cuts)
    {
        cutIds.push_back(cut.id);
        // The opening for each cut is its amount plus its table's value.
        amounts.push_back(cut.amount + TableValue(cut.table));
    }
    const bool ok = FanOut(store, cutIds, amounts, edge, base, hingeK, hingeN, in.dartHill, in.smooth, in.inner);
    Release(hingeK);
    Release(hingeN);
    if (!ok)
        return false;

    // With smooth, the edge objects' points, in run order, become one spline, and the objects are
    // deleted.
    if (in.smooth)
    {
        CSpline* spline = store->AddSpline();
        spline->SetGenIndex(m_curIndex);
        for (int id : edge)
            if (const CDataObj* obj = store->GetObject(id))
                for (int k = 0; k < obj->NumPoints(); ++k)
                    spline->AddPoint(obj->Point(k));
        for (int id : edge)
            store->DeleteObject(id);
    }
    for (const ExtCut& cut : in.cuts)
        store->DeleteObject(cut.id);
    return true;
}

// Works through the cuts in sorted order. Each cut that crosses both runs splits them, gives each
// side its own copy of both split points, and turns the two sides apart. edge and base grow as
// their objects are split and dart lines are added, so later cuts search the updated runs.
bool CActionList::FanOut(CDataManage* store, const std::vector<int>& cuts, const std::vector<float>& amounts,
                         std::vector<int>& edge,
                         std::vector<int>& base, CPointF* hingeK, CPointF* hingeN, bool dartHill, bool smooth,
                         bool inner)
{
    const int m = int(cuts.size());
    for (int c = 0; c < m; ++c)
    {
        CDataObj* cut = store->GetObject(cuts[size_t(c)]);
        if (!cut)
            return false;
        // The first object of each run that the cut line crosses.
        size_t found[2] = {0, 0};
        std::vector<int>* runs[2] = {&edge, &base};
        bool crosses[2] = {false, false};
        // Each run is searched from its start, stopping at the first object the cut crosses.
        for (int r = 0; r < 2; ++r)
            for (size_t j = 0; j < runs[r]->size() && !crosses[r]; ++j)
            {
                CDataObj* obj = store->GetObject((*runs[r])[j]);
                if (!obj)
                    return false;
                float x = 0, y = 0;
                if (cut->Cross(obj, x, y, false) > 0)
                {
                    found[r] = j;
                    crosses[r] = true;
                }
            }
        // A cut that misses either run is skipped, as is one that ExpandJoint could not split.
        if (!crosses[0] || !crosses[1])
            continue;
        CPointF* at[2] = {nullptr, nullptr};
        int before[2] = {-1, -1}, after[2] = {-1, -1};
        bool skip = false;
        for (int r = 0; r < 2 && !skip; ++r)
        {
            const JointResult result = ExpandJoint(store, *runs[r], found[r], cut, at[r], before[r], after[r]);
            if (result == JointResult::Fail)
                return false;
            skip = result == JointResult::Skip;
        }
        if (skip)
            continue;

        // Each side of the cut gets its own copy of the cut points.
        CPointF* copies[2][2]; // [run][before, after]
        for (int r = 0; r < 2; ++r)
        {
            // at[r] is held because after ReplacePt neither neighbour refers to it, yet its
            // position is the p given to CalcuExpandAngle and, with a dart, it becomes the fold
            // tip.
            Hold(at[r]);
            CDataObj* b = store->GetObject(before[r]);
            CDataObj* a = store->GetObject(after[r]);
            if (!b || !a)
            {
                Release(at[0]);
                Release(at[1]);
                return false;
            }
            copies[r][0] = NewPointAt(store, at[r]->x(), at[r]->y());
            copies[r][1] = NewPointAt(store, at[r]->x(), at[r]->y());
            b->ReplacePt(at[r]->GetID(), copies[r][0]->GetID());
            a->ReplacePt(at[r]->GetID(), copies[r][1]->GetID());
        }
        // xb and xa are the edge's copies before and after the cut; vb and va are the base's.
        CPointF* xb = copies[0][0];
        CPointF* xa = copies[0][1];
        CPointF* vb = copies[1][0];
        CPointF* va = copies[1][1];
        // inner draws the cut on both sides, xb to vb and xa to va; without smooth or dartHill the
        // edge gap is bridged by a straight line, and the base gap is always bridged.
        if (inner)
        {
            NewLine(store, xb, vb, m_curIndex);
            NewLine(store, xa, va, m_curIndex);
        }
        if (!smooth && !dartHill)
            NewLine(store, xb, xa, m_curIndex);
        NewLine(store, vb, va, m_curIndex);

        // What lies before the cut turns about K, what lies after it about N.
        std::set<int> beforeSet, afterSet;
        for (int r = 0; r < 2; ++r)
        {
            const std::vector<int>& run = *runs[r];
            const auto split = std::find(run.begin(), run.end(), after[r]);
            const std::set<int> pb = PointsOf(store, std::vector<int>(run.begin(), split));
            const std::set<int> pa = PointsOf(store, std::vector<int>(split, run.end()));
            beforeSet.insert(pb.begin(), pb.end());
            afterSet.insert(pa.begin(), pa.end());
        }
        // Cut lines not yet used lie in the after part and turn with it.
        for (int later = c + 1; later < m; ++later)
        {
            const std::set<int> pl = PointsOf(store, {cuts[size_t(later)]});
            afterSet.insert(pl.begin(), pl.end());
        }
        // The hinge points stay put: K is dropped from the part turning about K, and N from the
        // part turning about N.
        beforeSet.erase(hingeK->GetID());
        afterSet.erase(hingeN->GetID());

        const float amount = amounts[size_t(c)];
        // The angle is found for the wanted gap at the edge crossing at[0] between K and N; a
        // non-finite amount gives no turn, leaving the split and the lines but opening nothing.
        const float theta = std::isfinite(amount) ? CalcuExpandAngle(amount, at[0]->x(), at[0]->y(), hingeK->x(),
                                                                     hingeK->y(), hingeN->x(), hingeN->y())
                                                  : 0.0f;
        bool folded = true;
        if (std::fabs(theta) >= kTolerance)
        {
            const float kx = hingeK->x(), ky = hingeK->y(), nx = hingeN->x(), ny = hingeN->y();
            for (int id : beforeSet)
                if (CPointF* pt = store->GetPoint(id))
                    pt->Rotate(kx, ky, theta);
            for (int id : afterSet)
                if (CPointF* pt = store->GetPoint(id))
                    pt->Rotate(nx, ny, -theta);
            if (dartHill && !smooth)
            {
                // The first half of the cuts fold from the after side and the rest from the before
                // side: for m = 4, cuts 0 and 1 use xa, va and after[0], while cuts 2 and 3 use
                // xb, vb and before[0].
                const bool afterSide = c < m / 2;
                const Xy from = At(afterSide ? xa : xb), to = At(afterSide ? va : vb);
                Xy tip;
                folded = FoldTip(store->GetObject(afterSide ? after[0] : before[0]), Mid(At(xb), At(xa)),
                                 Mid(At(vb), At(va)), from, to, tip);
                if (folded)
                {
                    // The held crossing point becomes the dart tip, joined to xb and xa by two new
                    // lines.
                    CPointF* x = at[0];
                    x->x(tip.x);
                    x->y(tip.y);
                    const int l1 = NewLine(store, xb, x, m_curIndex)->GetID();
                    const int l2 = NewLine(store, x, xa, m_curIndex)->GetID();
                    const auto where = std::find(edge.begin(), edge.end(), after[0]);
                    // Inserted ahead of after[0], so the edge reads before, l1, l2, after[0], and
                    // a later smooth spline follows the dart.
                    edge.insert(edge.insert(where, l1) + 1, l2);
                }
            }
        }
        Release(at[0]);
        Release(at[1]);
        if (!folded)
            return false;
    }
    return true;
}

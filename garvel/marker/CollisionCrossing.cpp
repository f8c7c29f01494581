// The collision test: which edges of two engines cross, by the runs of
// their edges where both contours are regular, which contour lies inside
// another, and the single edge and point tests behind them.
#include "garvel/marker/Collision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "garvel/marker/CollisionShared.h"

namespace CollisionShared
{
namespace {
bool WithinBox(const _PointF& p, const _PointF& a, const _PointF& b)
{
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
           p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

// Two segments on one line (or of no length): whether they share a point.
bool CollinearMeet(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1)
{
    const bool pointA = a0 == a1;
    const bool pointB = b0 == b1;
    if (pointA && pointB)
        return a0 == b0;
    if (pointA)
        return Orient(b0, b1, a0) == 0 && WithinBox(a0, b0, b1);
    if (pointB)
        return WithinBox(b0, a0, a1);
    // On one line the boxes overlap exactly when the segments do.
    return std::max(std::min(a0.x, a1.x), std::min(b0.x, b1.x)) <= std::min(std::max(a0.x, a1.x), std::max(b0.x, b1.x)) &&
           std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y)) <= std::min(std::max(a0.y, a1.y), std::max(b0.y, b1.y));
}

// Whether the closed segments meet. Both crossing parameters lie in [0, 1]
// exactly when each segment's line separates (or touches) the other's ends;
// the side tests are exact, so no rounding turns a touch into a miss. When
// both ends of b lie on a's line, *onALine (if given) becomes true.
bool SegmentsMeet(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1, bool collinear,
                  bool* onALine = nullptr)
{
    const int o1 = Orient(a0, a1, b0);
    const int o2 = Orient(a0, a1, b1);
    if (o1 * o2 > 0)
        return false;
    if (o1 == 0 && o2 == 0)
    {
        if (onALine)
            *onALine = true;
        return collinear && CollinearMeet(a0, a1, b0, b1);
    }
    // Not both on a's line and not on one side: the lines are not parallel.
    const int o3 = Orient(b0, b1, a0);
    const int o4 = Orient(b0, b1, a1);
    return o3 * o4 <= 0;
}

// Where the line of a crosses the line of b. clamp keeps the point on a when
// the segments are known to meet, so that the rounding of nearly parallel
// edges cannot throw it far off.
_PointF CrossingPoint(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1, bool clamp)
{
    const double dxa = double(a1.x) - a0.x;
    const double dya = double(a1.y) - a0.y;
    const double dxb = double(b1.x) - b0.x;
    const double dyb = double(b1.y) - b0.y;
    const double den = dxa * dyb - dya * dxb;
    const double num = dxb * (double(a0.y) - b0.y) - dyb * (double(a0.x) - b0.x);
    if (den != 0)
    {
        double t = num / den;
        if (clamp)
            t = std::min(1.0, std::max(0.0, t));
        return _PointF(float(a0.x + t * dxa), float(a0.y + t * dya));
    }
    if (num == 0)
    {
        return _PointF(float((double(a0.x) + a1.x + b0.x + b1.x) / 4),
                       float((double(a0.y) + a1.y + b0.y + b1.y) / 4));
    }
    return a0;
}

_PointF UnitNormal(const _PointF& p0, const _PointF& p1)
{
    const double dx = double(p1.x) - p0.x;
    const double dy = double(p1.y) - p0.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return _PointF();
    return _PointF(float(-dy / len), float(dx / len));
}

// What a crossing record is to hold, from the engine's options.
struct CrossingOptions
{
    bool fast;
    bool cross;
    bool crossNormal;
    bool meta;
};

// The crossing of edge (a0, a1), vertices ia0 and ia1 of A, with edge e of
// B, holding what the options ask for.
CCollisionPoint Crossing(const _PointF& a0, const _PointF& a1, const _PointF& b0, const _PointF& b1,
                         unsigned int ia0, unsigned int ia1, const EdgeBox& e, const CrossingOptions& options)
{
    CCollisionPoint crossing;
    if (options.cross)
        crossing.point = CrossingPoint(a0, a1, b0, b1, true);
    if (options.crossNormal)
        crossing.normal = UnitNormal(b0, b1);
    if (options.meta)
    {
        crossing.aStart = ia0;
        crossing.aEnd = ia1;
        crossing.bStart = e.start;
        crossing.bEnd = e.end;
        crossing.orientation = CrossSign(a0, a1, b0, b1) > 0;
    }
    return crossing;
}

bool CirclesMeet(const CContour& a, const CContour& b)
{
    for (const COutlineCircle& p : a.circles)
    {
        for (const COutlineCircle& q : b.circles)
        {
            if (p.Collide(q))
                return true;
        }
    }
    return false;
}

// Edge crossings of two contours, with useCircles only where their outline
// circles meet. In fast mode the first crossing ends the test; otherwise a
// contour pair with crossings is appended to out.
bool EdgesCross(const CContour& a, const CContour& b, bool useCircles, const CrossingOptions& options,
                std::vector<CCollidingContours>& out)
{
    const std::vector<_PointF>& va = a.vertices;
    const std::vector<_PointF>& vb = b.vertices;
    const unsigned int nA = unsigned(va.size());
    const unsigned int nB = unsigned(vb.size());
    if (nA == 0 || nB == 0)
        return false;

    CCollidingContours record(&a, &b, false);
    bool boxKnown = false;
    // Where the boxes of the two contours overlap: every crossing lies
    // there, so only edges that reach into it are compared.
    Box common;
    // The edges of B's run that reach into it, with their boxes, in B's
    // order. Kept from call to call, so that only a run longer than any
    // before costs an allocation.
    static thread_local std::vector<EdgeBox> nearby;
    for (const COutlineCircle& p : a.circles)
    {
        for (const COutlineCircle& q : b.circles)
        {
            if (useCircles && !p.Collide(q))
                continue;
            if (!boxKnown)
            {
                const Box boxA = BoxOf(va);
                const Box boxB = BoxOf(vb);
                if (!boxA.Meets(boxB))
                    return false;
                common.minX = std::max(boxA.minX, boxB.minX);
                common.minY = std::max(boxA.minY, boxB.minY);
                common.maxX = std::min(boxA.maxX, boxB.maxX);
                common.maxY = std::min(boxA.maxY, boxB.maxY);
                boxKnown = true;
            }
            if (q.end > q.begin && q.end - q.begin > nearby.size())
                nearby.resize(q.end - q.begin);
            EdgeBox* candidates = nearby.data();
            size_t count = 0;
            for (unsigned int j = q.begin; j < q.end; ++j)
            {
                EdgeBox& e = candidates[count];
                e.start = j % nB;
                e.end = (j + 1) % nB;
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                e.minX = std::min(b0.x, b1.x);
                e.minY = std::min(b0.y, b1.y);
                e.maxX = std::max(b0.x, b1.x);
                e.maxY = std::max(b0.y, b1.y);
                if (e.Meets(common))
                    ++count;
            }
            if (count == 0)
                continue;

            for (unsigned int i = p.begin; i < p.end; ++i)
            {
                const unsigned int ia0 = i % nA;
                const unsigned int ia1 = (i + 1) % nA;
                const _PointF& a0 = va[ia0];
                const _PointF& a1 = va[ia1];
                Box edgeA;
                edgeA.Add(a0);
                edgeA.Add(a1);
                if (!edgeA.Meets(common))
                    continue;
                for (size_t k = 0; k < count; ++k)
                {
                    const EdgeBox& e = candidates[k];
                    if (!e.Meets(edgeA))
                        continue;
                    const _PointF& b0 = vb[e.start];
                    const _PointF& b1 = vb[e.end];
                    if (!SegmentsMeet(a0, a1, b0, b1, false))
                        continue;
                    if (options.fast)
                        return true;
                    record.points.push_back(Crossing(a0, a1, b0, b1, ia0, ia1, e, options));
                }
            }
        }
    }
    if (record.points.empty())
        return false;
    out.push_back(std::move(record));
    return true;
}

// Even-odd rule; never inside a noInside contour.
bool InsideContour(const _PointF& p, const CContour& contour)
{
    if (contour.noInside)
        return false;
    // The engine's one circle covers every edge: a point outside it is
    // outside the contour.
    bool near = false;
    for (const COutlineCircle& c : contour.circles)
    {
        if (COutlineCircle::WithinReach(p, c.center, c.radius))
        {
            near = true;
            break;
        }
    }
    if (!near)
        return false;

    // Even-odd count along the ray to the right of p. An edge counts when
    // one end lies above p and the other at or below it, so a ray through a
    // vertex counts the two edges there once when the outline passes through
    // and not at all when it turns back, and an edge along the ray never
    // counts.
    const std::vector<_PointF>& v = contour.vertices;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    {
        const _PointF& u = v[j];
        const _PointF& w = v[i];
        if ((u.y > p.y) == (w.y > p.y))
            continue;
        // The crossing lies right of p when p is left of an upward edge or
        // right of a downward one.
        const int side = Orient(u, w, p);
        if (w.y > u.y ? side > 0 : side < 0)
            inside = !inside;
    }
    return inside;
}

// The runs of B that reach into the common box of two contours, by the
// cells of an 8 x 8 grid over that box that their boxes touch: each cell a
// bit for every run. A box that meets a run's box shares a cell with it,
// since the cell of a coordinate never decreases as the coordinate grows.
// Few runs are cheaper to look at one by one, and more than 64 do not fit:
// then there is no grid, and every run is looked at.
class RunCells
{
public:
    RunCells(const Box& common, const std::vector<const EdgeRun*>& runs) : m_runs(runs.data())
    {
        m_count = runs.size();
        m_all = m_count < 8 || m_count > 64;
        if (m_all)
            return;
        const double w = double(common.maxX) - common.minX;
        const double h = double(common.maxY) - common.minY;
        m_minX = common.minX;
        m_minY = common.minY;
        m_scaleX = w > 0 ? Side / w : 0;
        m_scaleY = h > 0 ? Side / h : 0;
        for (uint64_t& c : m_cells)
            c = 0;
        for (size_t k = 0; k < runs.size(); ++k)
        {
            const uint64_t bit = uint64_t(1) << k;
            Visit(runs[k]->box, [&](int cell) { m_cells[cell] |= bit; });
        }
    }

    // The runs that share a cell with the box, one bit each in B's order;
    // Run gives the run of the lowest bit.
    uint64_t Near(const Box& box) const
    {
        if (m_all)
            return 0;
        uint64_t near = 0;
        Visit(box, [&](int cell) { near |= m_cells[cell]; });
        return near;
    }
    const EdgeRun* Run(uint64_t near) const { return m_runs[__builtin_ctzll(near)]; }

    // Without a grid: every run, in order.
    bool All() const { return m_all; }
    size_t Count() const { return m_count; }
    const EdgeRun* At(size_t k) const { return m_runs[k]; }

private:
    static constexpr int Side = 8;

    template <typename F> void Visit(const Box& box, F&& f) const
    {
        const int c0 = CellOf(double(box.minX) - m_minX, m_scaleX, Side);
        const int c1 = CellOf(double(box.maxX) - m_minX, m_scaleX, Side);
        const int r0 = CellOf(double(box.minY) - m_minY, m_scaleY, Side);
        const int r1 = CellOf(double(box.maxY) - m_minY, m_scaleY, Side);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                f(r * Side + c);
    }

    const EdgeRun* const* m_runs;
    uint64_t m_cells[Side * Side];
    double m_minX = 0;
    double m_minY = 0;
    double m_scaleX = 0;
    double m_scaleY = 0;
    bool m_all = false;
    size_t m_count = 0;
};

// EdgesCross for two regular contours whose circles meet: the same
// crossings in the same order (along A, and for each edge of A along B).
// Two edges that meet share a point, which lies in the box common to both
// contours and in the boxes of both edges' runs; so each run of A that
// reaches into the common box is compared only with the edges of B's runs
// that reach into the same part of it. Every pair of edges that share a
// point is compared, and alongOneLine tells whether one of them had both
// ends of B's edge on A's line.
bool EdgesCrossByRuns(const ContourExtent& ea, const ContourExtent& eb, const EdgeRun* runsA, const EdgeRun* runsB,
                      const CrossingOptions& options, Scratch& scratch, std::vector<CCollidingContours>& out,
                      bool& alongOneLine)
{
    alongOneLine = false;
    const std::vector<_PointF>& va = ea.contour->vertices;
    const std::vector<_PointF>& vb = eb.contour->vertices;
    const unsigned int nA = unsigned(va.size());
    const unsigned int nB = unsigned(vb.size());
    if (nA == 0 || nB == 0 || !ea.box.Meets(eb.box))
        return false;
    Box common;
    common.minX = std::max(ea.box.minX, eb.box.minX);
    common.minY = std::max(ea.box.minY, eb.box.minY);
    common.maxX = std::min(ea.box.maxX, eb.box.maxX);
    common.maxY = std::min(ea.box.maxY, eb.box.maxY);

    scratch.runs.clear();
    for (size_t r = 0; r < eb.runCount; ++r)
    {
        if (runsB[r].box.Meets(common))
            scratch.runs.push_back(&runsB[r]);
    }
    if (scratch.runs.empty())
        return false;
    // Up to 64 of them are sorted into the cells of a grid over the common
    // box, so that a run of A looks only at those that share a cell with
    // it, still in B's order.
    const RunCells cells(common, scratch.runs);

    CCollidingContours record(ea.contour, eb.contour, false);
    if (!options.fast && !scratch.spare.empty())
    {
        record.points.swap(scratch.spare.back());
        scratch.spare.pop_back();
    }
    // The list goes back to the spare ones when no crossing is found.
    auto giveBack = [&] {
        if (record.points.capacity() > 0)
            scratch.spare.push_back(std::move(record.points));
    };
    for (size_t r = 0; r < ea.runCount; ++r)
    {
        const EdgeRun& runA = runsA[r];
        if (!runA.box.Meets(common))
            continue;
        Box reach;
        reach.minX = std::max(runA.box.minX, common.minX);
        reach.minY = std::max(runA.box.minY, common.minY);
        reach.maxX = std::min(runA.box.maxX, common.maxX);
        reach.maxY = std::min(runA.box.maxY, common.maxY);
        scratch.edges.clear();
        auto gather = [&](const EdgeRun* runB) {
            if (!runB->box.Meets(reach))
                return;
            for (unsigned int j = runB->begin; j < runB->end; ++j)
            {
                EdgeBox e;
                e.start = j;
                e.end = j + 1 == nB ? 0 : j + 1;
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                e.minX = std::min(b0.x, b1.x);
                e.minY = std::min(b0.y, b1.y);
                e.maxX = std::max(b0.x, b1.x);
                e.maxY = std::max(b0.y, b1.y);
                if (e.Meets(reach))
                    scratch.edges.push_back(e);
            }
        };
        if (cells.All())
            for (size_t k = 0; k < cells.Count(); ++k)
                gather(cells.At(k));
        else
            for (uint64_t near = cells.Near(reach); near != 0; near &= near - 1)
                gather(cells.Run(near));
        if (scratch.edges.empty())
            continue;
        const EdgeBox* candidates = scratch.edges.data();
        scratch.lanes.Fill(scratch.edges);
        for (unsigned int i = runA.begin; i < runA.end; ++i)
        {
            const unsigned int ia0 = i;
            const unsigned int ia1 = i + 1 == nA ? 0 : i + 1;
            const _PointF& a0 = va[ia0];
            const _PointF& a1 = va[ia1];
            Box edgeA;
            edgeA.Add(a0);
            edgeA.Add(a1);
            if (!edgeA.Meets(reach))
                continue;
            bool stop = false;
            scratch.lanes.ForEachMeeting(edgeA, [&](size_t k) {
                const EdgeBox& e = candidates[k];
                const _PointF& b0 = vb[e.start];
                const _PointF& b1 = vb[e.end];
                if (!SegmentsMeet(a0, a1, b0, b1, false, &alongOneLine))
                    return true;
                if (options.fast)
                    return !(stop = true);
                record.points.push_back(Crossing(a0, a1, b0, b1, ia0, ia1, e, options));
                return true;
            });
            if (stop)
                return true;
        }
    }
    if (record.points.empty())
    {
        giveBack();
        return false;
    }
    out.push_back(std::move(record));
    return true;
}

// InsideContour for a regular contour: the runs that lie wholly above or
// below the ray, or wholly left of p, hold no edge that counts.
bool InsideByRuns(const _PointF& p, const ContourExtent& e, const EdgeRun* runs)
{
    const CContour& contour = *e.contour;
    if (contour.noInside)
        return false;
    if (!COutlineCircle::WithinReach(p, contour.circles[0].center, contour.circles[0].radius))
        return false;
    const std::vector<_PointF>& v = contour.vertices;
    const unsigned int n = unsigned(v.size());
    bool inside = false;
    for (size_t r = 0; r < e.runCount; ++r)
    {
        const EdgeRun& run = runs[r];
        if (run.box.maxY <= p.y || run.box.minY > p.y || run.box.maxX < p.x)
            continue;
        for (unsigned int k = run.begin; k < run.end; ++k)
        {
            const _PointF& u = v[k];
            const _PointF& w = v[k + 1 == n ? 0 : k + 1];
            if ((u.y > p.y) == (w.y > p.y))
                continue;
            const int side = Orient(u, w, p);
            if (w.y > u.y ? side > 0 : side < 0)
                inside = !inside;
        }
    }
    return inside;
}
} // namespace
} // namespace CollisionShared

bool CCollision::Collide(const CCollision& other, bool reset)
{
    return Test(other, reset, m_collisionInfo, nullptr);
}

void CCollision::PrepareProbes() const
{
    Index();
    m_index->GridReady();
}

bool CCollision::Probe(const CCollision& other, CProbe& probe) const
{
    if (!probe.m_work)
        probe.m_work.reset(new CWork);
    return Test(other, true, probe.m_records, probe.m_work.get());
}

CCollision::CProbe::CProbe() = default;
CCollision::CProbe::~CProbe() = default;

void CCollision::CWorkFree::operator()(CWork* work) const
{
    delete work;
}

bool CCollision::Test(const CCollision& other, bool reset, std::vector<CCollidingContours>& records,
                      CWork* work) const
{
    if (reset)
    {
        CWork* keeper = work ? work : m_index ? &m_index->work : nullptr;
        if (keeper)
            for (CCollidingContours& record : records)
                if (record.points.capacity() > 0)
                {
                    record.points.clear();
                    keeper->scratch.spare.push_back(std::move(record.points));
                }
        records.clear();
    }
    const double reach = double(m_bound.radius) + other.m_bound.radius;
    if (!COutlineCircle::WithinReach(m_bound.center, other.m_bound.center, reach))
        return false;

    const bool insideTest = m_insideTest || other.m_insideTest;
    const CollisionShared::CrossingOptions options{m_fastCollision, m_calcuCross, m_calcuCrossNormal, m_calcuMeta};
    const CIndex& mine = Index();
    const CIndex& theirs = other.Index();
    CollisionShared::Scratch& scratch = (work ? work : &m_index->work)->scratch;
    // Which contours each record is of, for the depths.
    const bool depths = !m_fastCollision && m_calcuDepth && reset;
    scratch.records.clear();
    bool collided = false;
    // One contour of this engine against every contour of the other; true
    // when a collision in fast mode ends the test.
    auto test = [&](const CollisionShared::ContourExtent& ea) {
        // Apart from every contour of the other engine.
        if (ea.regular && theirs.allRegular && !ea.box.Meets(theirs.all))
            return false;
        const CContour& a = *ea.contour;
        if (!a.enabled)
            return false;
        const CollisionShared::EdgeRun* runsA = mine.runs.data() + ea.firstRun;
        for (const CollisionShared::ContourExtent& eb : theirs.contours)
        {
            // Boxes apart: no crossing and no vertex inside the other.
            if (CollisionShared::Apart(ea, eb))
                continue;
            const CContour& b = *eb.contour;
            if (!b.enabled)
                continue;
            const CollisionShared::EdgeRun* runsB = theirs.runs.data() + eb.firstRun;
            const bool byRuns = ea.regular && eb.regular;
            const size_t before = records.size();
            // Unknown unless the runs' test tells.
            bool alongOneLine = true;
            auto noteRecords = [&] {
                if (depths)
                    for (size_t k = before; k < records.size(); ++k)
                        scratch.records.push_back({&ea, runsA, &eb, runsB, alongOneLine});
            };
            // Contours whose circles all miss have no crossing to look for.
            if (CollisionShared::CirclesMeet(a, b) &&
                (byRuns ? CollisionShared::EdgesCrossByRuns(ea, eb, runsA, runsB, options, scratch, records,
                                                            alongOneLine)
                        : CollisionShared::EdgesCross(a, b, true, options, records)))
            {
                if (m_fastCollision)
                    return true;
                collided = true;
                noteRecords();
                continue;
            }
            if (!insideTest)
                continue;
            if (!a.vertices.empty() &&
                (byRuns ? CollisionShared::InsideByRuns(a.vertices.front(), eb, runsB)
                        : CollisionShared::InsideContour(a.vertices.front(), b)))
            {
                if (m_fastCollision)
                    return true;
                records.emplace_back(&a, &b, true);
                collided = true;
            }
            if (!b.vertices.empty() &&
                (byRuns ? CollisionShared::InsideByRuns(b.vertices.front(), ea, runsA)
                        : CollisionShared::InsideContour(b.vertices.front(), a)))
            {
                if (m_fastCollision)
                    return true;
                records.emplace_back(&a, &b, true);
                collided = true;
            }
            noteRecords();
        }
        return false;
    };
    // Of many contours only those near the other engine's box, still in
    // the engine's order; the others are apart from all of it.
    if (theirs.allRegular && m_index->GridReady())
    {
        m_index->grid.Near(theirs.all, scratch.near);
        for (const unsigned int k : scratch.near)
        {
            if (test(mine.contours[k]))
                return true;
        }
    }
    else
    {
        for (const CollisionShared::ContourExtent& ea : mine.contours)
        {
            if (test(ea))
                return true;
        }
    }
    if (!records.empty() && m_calcuDepth && reset)
        CollisionShared::Depths(records,
                                depths && scratch.records.size() == records.size() ? &scratch.records : nullptr,
                                scratch.stretch);
    return collided;
}

bool CCollision::ContoursCollide(const CContour& a, const CContour& b, bool useCircles)
{
    const CollisionShared::CrossingOptions options{m_fastCollision, m_calcuCross, m_calcuCrossNormal, m_calcuMeta};
    return CollisionShared::EdgesCross(a, b, useCircles, options, m_collisionInfo);
}

bool CCollision::point_inside_contour(const _PointF& p, const CContour& contour)
{
    return CollisionShared::InsideContour(p, contour);
}

bool CCollision::point_inside(const _PointF& p) const
{
    if (!COutlineCircle::WithinReach(p, m_bound.center, m_bound.radius))
        return false;
    for (const CContour& c : m_contours)
    {
        if (CollisionShared::InsideContour(p, c))
            return true;
    }
    return false;
}

bool CCollision::intersects(const float* a, const float* b, bool collinear)
{
    return CollisionShared::SegmentsMeet(_PointF(a[0], a[1]), _PointF(a[2], a[3]), _PointF(b[0], b[1]),
                                         _PointF(b[2], b[3]), collinear);
}

_PointF CCollision::get_intersection(const float* a, const float* b)
{
    return CollisionShared::CrossingPoint(_PointF(a[0], a[1]), _PointF(a[2], a[3]), _PointF(b[0], b[1]),
                                          _PointF(b[2], b[3]), false);
}

_PointF CCollision::normal(const float* segment)
{
    return CollisionShared::UnitNormal(_PointF(segment[0], segment[1]), _PointF(segment[2], segment[3]));
}

_PointF CCollision::midpoint(const _PointF& p, const _PointF& q)
{
    return _PointF(float((double(p.x) + q.x) / 2), float((double(p.y) + q.y) / 2));
}

bool CCollision::line_bounding_box_overlap(const std::vector<_PointF>& va, const std::vector<_PointF>& vb,
                                           unsigned int ia0, unsigned int ib0,
                                           unsigned int ia1, unsigned int ib1)
{
    CollisionShared::Box a;
    a.Add(va[ia0]);
    a.Add(va[ia1]);
    CollisionShared::Box b;
    b.Add(vb[ib0]);
    b.Add(vb[ib1]);
    return a.Meets(b);
}

// CPolylineFBase: crossings with segments, lines, rays and other polylines.
#include "output/PolylineFBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "output/FloatArray.h"
#include "output/PolylineFMath.h"

using namespace PolylineFMath;

namespace {

// A crossing of segment p (parameter t in [0, 1]) with q (parameter u).
struct Hit
{
    double t;
    double u;
    Pt at;
};

// Crossings of segment p0-p1 with q0-q1 taken over the parameter range
// [uMin, uMax] of q (0..1 a segment, 0..inf a ray, -inf..inf a line).
// Collinear overlaps give the two ends of the common part. Returns how many
// of out (room for two) were filled.
int SegmentHits(const Pt& p0, const Pt& p1, const Pt& q0, const Pt& q1, double uMin, double uMax, Hit* out)
{
    const double rx = p1.x - p0.x;
    const double ry = p1.y - p0.y;
    const double sx = q1.x - q0.x;
    const double sy = q1.y - q0.y;
    const double lr = std::hypot(rx, ry);
    const double ls = std::hypot(sx, sy);
    if (!(lr > 0) || !(ls > 0) || !std::isfinite(lr) || !std::isfinite(ls))
        return 0;
    const double wx = q0.x - p0.x;
    const double wy = q0.y - p0.y;
    const double den = Det(rx, ry, sx, sy);
    if (std::fabs(den) > 1e-12 * lr * ls)
    {
        const double t = Det(wx, wy, sx, sy) / den;
        const double u = Det(wx, wy, rx, ry) / den;
        if (!(t >= -ParamSlack && t <= 1 + ParamSlack))
            return 0;
        if (!(u >= uMin - ParamSlack && u <= uMax + ParamSlack))
            return 0;
        const double tc = std::clamp(t, 0.0, 1.0);
        out[0] = {tc, u, Lerp(p0, p1, tc)};
        return 1;
    }
    // Parallel: only a common line gives crossings. The margin grows with
    // the coordinates, as their rounding does.
    const double scale = 1 + std::max({std::fabs(p0.x), std::fabs(p0.y), std::fabs(p1.x), std::fabs(p1.y),
                                       std::fabs(q0.x), std::fabs(q0.y)});
    if (std::fabs(Det(rx, ry, wx, wy)) / lr > 1e-9 * scale)
        return 0;
    const double a = (wx * rx + wy * ry) / (lr * lr);
    const double b = (sx * rx + sy * ry) / (lr * lr);
    double lo = a + uMin * b;
    double hi = a + uMax * b;
    if (lo > hi)
        std::swap(lo, hi);
    lo = std::max(lo, 0.0);
    hi = std::min(hi, 1.0);
    if (lo > hi + ParamSlack)
        return 0;
    if (lo > hi)
        lo = hi;
    out[0] = {lo, (lo - a) / b, Lerp(p0, p1, lo)};
    if ((hi - lo) * lr <= Coincide)
        return 1;
    out[1] = {hi, (hi - a) / b, Lerp(p0, p1, hi)};
    return 2;
}

struct Box
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void Add(const Pt& p)
    {
        if (!Finite(p))
            return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Widened by what SegmentHits lets through at segment ends; a box
    // without any finite point stays empty.
    void Widen()
    {
        if (minX > maxX)
            return;
        const double d = Coincide + 1e-6 * (1 + (maxX - minX) + (maxY - minY));
        minX -= d;
        minY -= d;
        maxX += d;
        maxY += d;
    }
    bool Meets(const Box& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

Box SegmentBox(const Pt& a, const Pt& b)
{
    Box box;
    box.Add(a);
    box.Add(b);
    box.Widen();
    return box;
}

// The segments of a polyline grouped in runs with one box each.
struct Runs
{
    explicit Runs(std::vector<Pt> points) : p(std::move(points))
    {
        const int segments = int(p.size()) - 1;
        for (int first = 0; first < segments; first += RunLength)
        {
            const int last = std::min(first + RunLength, segments);
            Box box;
            for (int i = first; i <= last; ++i)
                box.Add(p[size_t(i)]);
            box.Widen();
            start.push_back(first);
            boxes.push_back(box);
        }
        start.push_back(std::max(segments, 0));
    }

    std::vector<Pt> p;
    std::vector<int> start;
    std::vector<Box> boxes;
};

// A crossing of segment i of one polyline with segment j of another.
struct PairHit
{
    int i;
    int j;
    double t;
    double u;
    Pt at;
};

std::vector<PairHit> AllHits(const Runs& a, const Runs& b)
{
    std::vector<PairHit> hits;
    for (size_t ra = 0; ra < a.boxes.size(); ++ra)
    {
        for (size_t rb = 0; rb < b.boxes.size(); ++rb)
        {
            if (!a.boxes[ra].Meets(b.boxes[rb]))
                continue;
            for (int i = a.start[ra]; i < a.start[ra + 1]; ++i)
            {
                const Pt& p0 = a.p[size_t(i)];
                const Pt& p1 = a.p[size_t(i) + 1];
                const Box sa = SegmentBox(p0, p1);
                if (!sa.Meets(b.boxes[rb]))
                    continue;
                for (int j = b.start[rb]; j < b.start[rb + 1]; ++j)
                {
                    const Pt& q0 = b.p[size_t(j)];
                    const Pt& q1 = b.p[size_t(j) + 1];
                    if (!sa.Meets(SegmentBox(q0, q1)))
                        continue;
                    Hit h[2];
                    const int k = SegmentHits(p0, p1, q0, q1, 0, 1, h);
                    for (int m = 0; m < k; ++m)
                        hits.push_back({i, j, h[m].t, h[m].u, h[m].at});
                }
            }
        }
    }
    return hits;
}

} // namespace

// Crossings are reported once per place: a segment passing through a vertex
// meets both segments there, and those finds (closer than Coincide) are
// merged, so that callers pairing crossings along a hatch line stay in step.
int CPolylineFBase::Cross(float x1, float y1, float x2, float y2, CFloatArray* xs, CFloatArray* ys) const
{
    const Pt q0{x1, y1};
    const Pt q1{x2, y2};
    if (!Finite(q0) || !Finite(q1))
        return 0;
    const Box sb = SegmentBox(q0, q1);
    std::vector<Hit> hits;
    for (size_t i = 0; i + 1 < m_x.size(); ++i)
    {
        const Pt p0{m_x[i], m_y[i]};
        const Pt p1{m_x[i + 1], m_y[i + 1]};
        if (!SegmentBox(p0, p1).Meets(sb))
            continue;
        Hit h[2];
        const int k = SegmentHits(p0, p1, q0, q1, 0, 1, h);
        hits.insert(hits.end(), h, h + k);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.u < b.u; });
    int count = 0;
    Pt last{0, 0};
    for (const Hit& h : hits)
    {
        if (count > 0 && Dist(last, h.at) < Coincide)
            continue;
        last = h.at;
        ++count;
        if (xs)
            xs->Add(ToFloat(h.at.x));
        if (ys)
            ys->Add(ToFloat(h.at.y));
    }
    return count;
}

int CPolylineFBase::Cross(const CPolylineFBase& other, CFloatArray* xs, CFloatArray* ys) const
{
    if (m_x.size() < 2 || other.m_x.size() < 2)
        return 0;
    std::vector<PairHit> hits = AllHits(Runs(PointsOf(m_x, m_y)), Runs(PointsOf(other.m_x, other.m_y)));
    // Along this polyline; where several crossings share a place on it,
    // along the other.
    std::sort(hits.begin(), hits.end(), [](const PairHit& a, const PairHit& b) {
        if (a.i != b.i)
            return a.i < b.i;
        if (a.t != b.t)
            return a.t < b.t;
        if (a.j != b.j)
            return a.j < b.j;
        return a.u < b.u;
    });
    std::vector<Pt> kept;
    for (const PairHit& h : hits)
        if (kept.empty() || Dist(kept.back(), h.at) >= Coincide)
            kept.push_back(h.at);
    // A closed polyline meets a crossing at its seam at both ends.
    if (kept.size() > 1 && Dist(kept.front(), kept.back()) < Coincide)
        kept.pop_back();
    for (const Pt& p : kept)
    {
        if (xs)
            xs->Add(ToFloat(p.x));
        if (ys)
            ys->Add(ToFloat(p.y));
    }
    return int(kept.size());
}

namespace {

// The arc length at every point, segments without a finite length counting 0.
std::vector<double> ArcLengths(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::vector<double> s(xs.size(), 0.0);
    for (size_t i = 1; i < xs.size(); ++i)
    {
        const double len = SegmentLength(xs, ys, i - 1, i);
        s[i] = s[i - 1] + (std::isfinite(len) ? len : 0.0);
    }
    return s;
}

} // namespace

// The crossing nearest both chosen ends together: the one with the smallest
// sum of its distances along each polyline from that polyline's chosen end,
// so both choices count and the answer does not depend on how the lines are
// split into segments. On equal sums the one nearer this polyline's end.
bool CPolylineFBase::Cross(bool atStart, bool otherAtStart, const CPolylineFBase& other, float& x, float& y) const
{
    if (m_x.size() < 2 || other.m_x.size() < 2)
        return false;
    const std::vector<PairHit> hits = AllHits(Runs(PointsOf(m_x, m_y)), Runs(PointsOf(other.m_x, other.m_y)));
    if (hits.empty())
        return false;
    const std::vector<double> sa = ArcLengths(m_x, m_y);
    const std::vector<double> sb = ArcLengths(other.m_x, other.m_y);
    const auto along = [](const std::vector<double>& s, int i, double t, bool fromStart) {
        const double d = s[size_t(i)] + t * (s[size_t(i) + 1] - s[size_t(i)]);
        return fromStart ? d : s.back() - d;
    };
    const PairHit* best = nullptr;
    double bestSum = 0;
    double bestThis = 0;
    for (const PairHit& h : hits)
    {
        const double here = along(sa, h.i, h.t, atStart);
        const double sum = here + along(sb, h.j, h.u, otherAtStart);
        if (!best || sum < bestSum - Coincide || (sum < bestSum + Coincide && here < bestThis))
        {
            best = &h;
            bestSum = sum;
            bestThis = here;
        }
    }
    x = ToFloat(best->at.x);
    y = ToFloat(best->at.y);
    return true;
}

// The line through the two points is taken whole, not as a segment.
bool CPolylineFBase::Cross(bool nearStart, float x1, float y1, float x2, float y2, float& x, float& y) const
{
    const Pt q0{x1, y1};
    const Pt q1{x2, y2};
    const int n = int(m_x.size());
    if (n < 2 || !Finite(q0) || !Finite(q1) || Dist(q0, q1) <= 0)
        return false;
    const double inf = std::numeric_limits<double>::infinity();
    for (int k = 0; k + 1 < n; ++k)
    {
        const int i = nearStart ? k : n - 2 - k;
        Hit h[2];
        const int found = SegmentHits({m_x[size_t(i)], m_y[size_t(i)]}, {m_x[size_t(i) + 1], m_y[size_t(i) + 1]}, q0,
                                      q1, -inf, inf, h);
        if (found == 0)
            continue;
        const Hit& pick = (found == 2 && (nearStart ? h[1].t < h[0].t : h[1].t > h[0].t)) ? h[1] : h[0];
        x = ToFloat(pick.at.x);
        y = ToFloat(pick.at.y);
        return true;
    }
    return false;
}

bool CPolylineFBase::Ray(float x, float y, float dx, float dy, float& ox, float& oy) const
{
    const Pt q0{x, y};
    const Pt q1{double(x) + dx, double(y) + dy};
    const double len = std::hypot(double(dx), double(dy));
    if (!Finite(q0) || !Finite(q1) || !(len > 0))
        return false;
    const double inf = std::numeric_limits<double>::infinity();
    bool found = false;
    double bestU = inf;
    Pt best{0, 0};
    for (size_t i = 0; i + 1 < m_x.size(); ++i)
    {
        Hit h[2];
        const int k = SegmentHits({m_x[i], m_y[i]}, {m_x[i + 1], m_y[i + 1]}, q0, q1, 0, inf, h);
        for (int m = 0; m < k; ++m)
        {
            if (h[m].u * len > RayStart && h[m].u < bestU)
            {
                bestU = h[m].u;
                best = h[m].at;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    ox = ToFloat(best.x);
    oy = ToFloat(best.y);
    return true;
}

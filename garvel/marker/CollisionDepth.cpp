// How deep two colliding contours run into each other: the farthest points
// from the chords between paired crossings, passing over the runs of edges
// that cannot hold one, and the depth where edges lie along one line.
#include "garvel/marker/Collision.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/CollisionShared.h"

namespace CollisionShared
{
namespace {
double Dist(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// CMathOp::PtToSegment from many points to one chord: what depends on the
// chord alone is worked out once, the rest with the same operations in the
// same order, so every distance is the same float.
class ChordDistance
{
public:
    ChordDistance(const _PointF& c1, const _PointF& c2)
        : m_x1(c1.x), m_y1(c1.y), m_dx(double(c2.x) - c1.x), m_dy(double(c2.y) - c1.y)
    {
        const double len = Dist(m_x1, m_y1, c2.x, c2.y);
        m_point = len < CMathOp::Tolerance;
        m_len2 = len * len;
        m_len = std::sqrt(m_len2);
        m_nx = -m_dy / m_len;
        m_ny = m_dx / m_len;
        m_base = std::max(std::fabs(m_x1), std::fabs(m_y1)) + std::fabs(m_dx) + std::fabs(m_dy);
    }

    // The squared distance in double; the distance is the float of its
    // square root, which never shrinks as the square grows.
    double Squared(const _PointF& p) const
    {
        const double x = p.x;
        const double y = p.y;
        double dx, dy;
        if (m_point)
        {
            dx = m_x1 - x;
            dy = m_y1 - y;
        }
        else
        {
            const double t = ((x - m_x1) * m_dx + (y - m_y1) * m_dy) / m_len2;
            dx = m_x1 + t * m_dx - x;
            dy = m_y1 + t * m_dy - y;
        }
        return dx * dx + dy * dy;
    }

    // More than the distance Squared gives any point of the box, rounding
    // included: a distance to a line or a point is greatest at a corner of
    // a box, here bounded from the box's middle and half sides.
    double Above(const Box& box) const
    {
        const double cx = (double(box.minX) + box.maxX) / 2;
        const double cy = (double(box.minY) + box.maxY) / 2;
        const double hw = (double(box.maxX) - box.minX) / 2;
        const double hh = (double(box.maxY) - box.minY) / 2;
        double far;
        if (m_point)
            far = std::hypot(std::fabs(cx - m_x1) + hw, std::fabs(cy - m_y1) + hh);
        else
            far = std::fabs(m_nx * (cx - m_x1) + m_ny * (cy - m_y1)) + std::fabs(m_nx) * hw + std::fabs(m_ny) * hh;
        const double size = m_base + std::max(std::fabs(cx), std::fabs(cy)) + hw + hh;
        return far * (1 + 1e-9) + 1e-12 * (1 + size);
    }

    // Whether the distance Squared gives p is less than limit for sure, as
    // Above of the box that is the point p would tell, without a division:
    // the distance to the chord's line is |cross| / len, kept with margins
    // that hold the rounding of this product and of Squared alike.
    bool Nearer(const _PointF& p, double limit) const
    {
        if (m_point)
            return false;
        const double x = p.x;
        const double y = p.y;
        const double cross = std::fabs((x - m_x1) * m_dy - (y - m_y1) * m_dx);
        const double size = m_base + std::max(std::fabs(x), std::fabs(y));
        return cross * (1 + 2e-9) < (limit - 1e-12 * (1 + size)) * m_len;
    }

private:
    double m_x1;
    double m_y1;
    double m_dx;
    double m_dy;
    double m_len2 = 0;
    double m_len = 0;
    // The unit normal of the chord, and the part of the size of any
    // reckoning with it that comes from the chord.
    double m_nx = 0;
    double m_ny = 0;
    double m_base = 0;
    bool m_point = false;
};

// The point farthest from a chord; of equally far points the first.
struct Farthest
{
    float distance = -FLT_MAX;
    // The square behind distance: a point whose square is no greater is no
    // farther, and its root need not be taken.
    double squared = -1;
    _PointF at;

    void Offer(const _PointF& p, const ChordDistance& chord)
    {
        const double d2 = chord.Squared(p);
        if (d2 <= squared)
            return;
        const float d = float(std::sqrt(d2));
        if (d > distance)
        {
            distance = d;
            squared = d2;
            at = p;
        }
    }
};

// Offers the vertices from..to (not to itself, going round) of a contour.
// The farthest point is the first of those whose distance, as a float, is
// the greatest; so with the contour's runs, a run that lies wholly in the
// stretch and holds no point as far as the farthest point of the most
// promising run is passed over: none of its vertices could be that point.
// Runs are bounded four at a time first, by the box around them, so that
// a long stretch is passed over a group at a time.
void OfferStretch(Farthest& far, const std::vector<_PointF>& v, unsigned int from, unsigned int to,
                  const ChordDistance& chord, const ContourExtent* extent, const EdgeRun* runs, StretchRuns& work)
{
    constexpr size_t Group = 4;
    const unsigned int n = unsigned(v.size());
    if (!extent || !extent->regular || extent->runCount == 0 || !extent->contour ||
        &extent->contour->vertices != &v)
        runs = nullptr;
    auto remaining = [&](unsigned int i) { return to >= i ? to - i : to + n - i; };
    auto whole = [&](unsigned int i) -> const EdgeRun* {
        if (!runs || i % RunLength != 0)
            return nullptr;
        const EdgeRun& run = runs[i / RunLength];
        return run.end - run.begin <= remaining(i) ? &run : nullptr;
    };
    auto next = [&](unsigned int i) { return i + 1 == n ? 0u : i + 1; };
    auto after = [&](const EdgeRun* run) { return run->end == n ? 0u : run->end; };
    // Below the float distance of the farthest point of the run with the
    // greatest bound (in the group with the greatest bound), no vertex
    // comes out as far as that point. The stretch is a head of single
    // vertices up to the first whole run, the whole runs, and a tail.
    work.runs.clear();
    work.groupBounds.clear();
    double below = -1;
    unsigned int headEnd = to;
    unsigned int tailStart = to;
    if (runs)
    {
        unsigned int i = from;
        while (i != to && !whole(i))
            i = next(i);
        headEnd = i;
        while (const EdgeRun* run = i != to ? whole(i) : nullptr)
        {
            work.runs.push_back(run);
            i = after(run);
        }
        tailStart = i;
        const size_t count = work.runs.size();
        work.bounds.assign(count, -1);
        size_t bestGroup = count;
        double most = -1;
        for (size_t g = 0; g * Group < count; ++g)
        {
            Box box;
            for (size_t k = g * Group; k < std::min(count, (g + 1) * Group); ++k)
            {
                box.Add(_PointF(work.runs[k]->box.minX, work.runs[k]->box.minY));
                box.Add(_PointF(work.runs[k]->box.maxX, work.runs[k]->box.maxY));
            }
            work.groupBounds.push_back(chord.Above(box));
            if (work.groupBounds.back() > most)
            {
                most = work.groupBounds.back();
                bestGroup = g;
            }
        }
        if (bestGroup < count)
        {
            const EdgeRun* best = nullptr;
            double top = -1;
            for (size_t k = bestGroup * Group; k < std::min(count, (bestGroup + 1) * Group); ++k)
            {
                work.bounds[k] = chord.Above(work.runs[k]->box);
                if (work.bounds[k] > top)
                {
                    top = work.bounds[k];
                    best = work.runs[k];
                }
            }
            double seed = -1;
            for (unsigned int k = best->begin; k < best->end; ++k)
                seed = std::max(seed, chord.Squared(v[k]));
            below = double(std::nextafter(float(std::sqrt(seed)), 0.0f));
        }
    }
    // A single point that lies nearer than the farthest so far is passed
    // over without working out its distance.
    auto offer = [&](unsigned int k) {
        if (!chord.Nearer(v[k], std::max(below, double(far.distance))))
            far.Offer(v[k], chord);
    };
    for (unsigned int i = from; i != headEnd; i = next(i))
        offer(i);
    // A run (or a group of them) whose points all lie nearer than the
    // farthest point so far is passed over too: a point as far as that one,
    // coming after it, would not be taken.
    const size_t count = work.runs.size();
    for (size_t r = 0; r < count;)
    {
        const double limit = std::max(below, double(far.distance));
        if (r % Group == 0 && work.groupBounds[r / Group] < limit)
        {
            r = std::min(count, r + Group);
            continue;
        }
        const EdgeRun* run = work.runs[r];
        if (work.bounds[r] < 0)
            work.bounds[r] = chord.Above(run->box);
        if (work.bounds[r++] < limit)
            continue;
        for (unsigned int k = run->begin; k < run->end; ++k)
            offer(k);
    }
    for (unsigned int i = tailStart; i != to; i = next(i))
        offer(i);
}

// ---- depth where edges of the two contours lie along one line
//
// Edges that overlap along a line do not cross, and the touches at the ends
// of the shared stretch pair up across it, so the crossings say nothing of
// how deep the contours run into each other there. The depth is then taken
// as for B grown and for B shrunk by a hair, where every meeting is a true
// crossing again, and the smaller of the two is the answer: the thickness
// of the overlap a user measures.

struct Point2
{
    double x = 0, y = 0;
};

// The nearest edge from edge i, stepping by step (+1 or -1), that has a
// length; i itself when it has one. n when there is none.
unsigned int EdgeWithLength(const std::vector<_PointF>& v, unsigned int i, int step)
{
    const unsigned int n = unsigned(v.size());
    for (unsigned int k = 0; k < n; ++k)
    {
        const unsigned int e = (i + n + unsigned(step) * k) % n;
        if (!(v[e] == v[(e + 1) % n]))
            return e;
    }
    return n;
}

// Whether edge i of a and edge j of b lie on one line and share a stretch
// of some length. Edges on one line that share no point never pass: each
// rounded measure along a's edge is monotone in the exact one, so an edge
// wholly beyond an end of a measures beyond it.
bool OverlapAlongALine(const std::vector<_PointF>& a, unsigned int i, const std::vector<_PointF>& b, unsigned int j)
{
    const _PointF& a0 = a[i];
    const _PointF& a1 = a[(i + 1) % a.size()];
    const _PointF& b0 = b[j];
    const _PointF& b1 = b[(j + 1) % b.size()];
    if (a0 == a1 || b0 == b1 || Orient(a0, a1, b0) != 0 || Orient(a0, a1, b1) != 0)
        return false;
    const double dx = double(a1.x) - a0.x, dy = double(a1.y) - a0.y;
    const auto along = [&](const _PointF& p) { return (double(p.x) - a0.x) * dx + (double(p.y) - a0.y) * dy; };
    const double lo = std::max(0.0, std::min(along(b0), along(b1)));
    const double hi = std::min(dx * dx + dy * dy, std::max(along(b0), along(b1)));
    return hi > lo;
}

// Whether any crossing of the record lies where the contours share a
// stretch of a line: the shared edges are those of the crossing or their
// neighbours.
bool SharesALine(const CCollidingContours& record)
{
    const std::vector<_PointF>& va = record.contourA->vertices;
    const std::vector<_PointF>& vb = record.contourB->vertices;
    const unsigned int nA = unsigned(va.size()), nB = unsigned(vb.size());
    if (nA < 2 || nB < 2)
        return false;
    for (const CCollisionPoint& c : record.points)
    {
        unsigned int edgesA[3] = {EdgeWithLength(va, c.aStart % nA, 1), EdgeWithLength(va, (c.aStart + nA - 1) % nA, -1),
                                  EdgeWithLength(va, (c.aStart + 1) % nA, 1)};
        unsigned int edgesB[3] = {EdgeWithLength(vb, c.bStart % nB, 1), EdgeWithLength(vb, (c.bStart + nB - 1) % nB, -1),
                                  EdgeWithLength(vb, (c.bStart + 1) % nB, 1)};
        for (unsigned int i : edgesA)
            for (unsigned int j : edgesB)
                if (i < nA && j < nB && OverlapAlongALine(va, i, vb, j))
                    return true;
    }
    return false;
}

// The vertices of a contour with every edge moved outward by d (inward when
// negative), each vertex to where the lines of its two edges now meet.
// Coinciding vertices move together; where the two edges run (almost)
// straight on or back, the vertex moves along the first edge's normal.
std::vector<Point2> Grown(const std::vector<_PointF>& v, double d)
{
    const size_t n = v.size();
    double area = 0;
    for (size_t k = 0; k < n; ++k)
        area += double(v[k].x) * v[(k + 1) % n].y - double(v[(k + 1) % n].x) * v[k].y;
    // Outward is left of the edges of a clockwise contour.
    const double side = area < 0 ? 1 : -1;
    std::vector<Point2> out(n);
    for (size_t k = 0; k < n; ++k)
    {
        size_t p = (k + n - 1) % n;
        while (p != k && v[p] == v[k])
            p = (p + n - 1) % n;
        size_t q = (k + 1) % n;
        while (q != k && v[q] == v[k])
            q = (q + 1) % n;
        out[k] = {v[k].x, v[k].y};
        if (p == k || q == k)
            continue;
        double ux = double(v[k].x) - v[p].x, uy = double(v[k].y) - v[p].y;
        double wx = double(v[q].x) - v[k].x, wy = double(v[q].y) - v[k].y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        // Normals of the edge into the vertex and of the edge out of it.
        const double n1x = -side * uy / lu, n1y = side * ux / lu;
        const double n2x = -side * wy / lw, n2y = side * wx / lw;
        const double cosine = n1x * n2x + n1y * n2y;
        if (cosine > -0.9)
        {
            out[k].x += d * (n1x + n2x) / (1 + cosine);
            out[k].y += d * (n1y + n2y) / (1 + cosine);
        }
        else
        {
            out[k].x += d * n1x;
            out[k].y += d * n1y;
        }
    }
    return out;
}

struct Crossing2
{
    Point2 point;
    bool orientation = false;
    unsigned int aEnd = 0, bEnd = 0;
};

// Distance of p from the line through c1 and c2 (from c1 when they meet).
double FromLine(const Point2& p, const Point2& c1, const Point2& c2)
{
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return std::hypot(p.x - c1.x, p.y - c1.y);
    return std::fabs((p.x - c1.x) * dy - (p.y - c1.y) * dx) / len;
}

struct DepthOf
{
    bool crossed = false;
    double depth = 0;
    Point2 start, end, normal;
};

// The depth rule over A and the moved B: crossings along A in A's order,
// paired and measured as for any record.
DepthOf DepthAgainst(const std::vector<_PointF>& va, const std::vector<Point2>& vb)
{
    const unsigned int nA = unsigned(va.size()), nB = unsigned(vb.size());
    std::vector<Crossing2> pts;
    for (unsigned int i = 0; i < nA; ++i)
    {
        const Point2 a0{va[i].x, va[i].y}, a1{va[(i + 1) % nA].x, va[(i + 1) % nA].y};
        const double dax = a1.x - a0.x, day = a1.y - a0.y;
        if (dax == 0 && day == 0)
            continue;
        for (unsigned int j = 0; j < nB; ++j)
        {
            const Point2& b0 = vb[j];
            const Point2& b1 = vb[(j + 1) % nB];
            const double dbx = b1.x - b0.x, dby = b1.y - b0.y;
            if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::min(a0.x, a1.x) > std::max(b0.x, b1.x) ||
                std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::min(a0.y, a1.y) > std::max(b0.y, b1.y))
                continue;
            const double den = dax * dby - day * dbx;
            if (den == 0)
                continue;
            const double ex = a0.x - b0.x, ey = a0.y - b0.y;
            const double s = (dax * ey - day * ex) / den;
            const double t = (dbx * ey - dby * ex) / den;
            if (s < 0 || s > 1 || t < 0 || t > 1)
                continue;
            Crossing2 c;
            c.point = {a0.x + t * dax, a0.y + t * day};
            c.orientation = den > 0;
            c.aEnd = (i + 1) % nA;
            c.bEnd = (j + 1) % nB;
            pts.push_back(c);
        }
    }
    DepthOf out;
    if (pts.empty())
        return out;
    out.crossed = true;
    if (pts.size() % 2 == 1)
    {
        Crossing2 twin = pts.back();
        twin.orientation = !twin.orientation;
        pts.push_back(twin);
    }
    const size_t n = pts.size();
    for (size_t k = 0; k < n; k += 2)
        if (!pts[k].orientation)
            std::swap(pts[k], pts[(k + 1) % n]);
    double sx = 0, sy = 0;
    for (size_t k = 0; k < n; k += 2)
    {
        const size_t ip = pts[k].orientation ? k : k + 1;
        const Point2& p = pts[ip].point;
        const Point2& q = pts[(ip + 1) % n].point;
        sx += p.y - q.y;
        sy += q.x - p.x;
    }
    const double len = std::hypot(sx, sy);
    if (len > 0)
        out.normal = {sx / len, sy / len};
    for (size_t k = 0; k < n; k += 2)
    {
        const Crossing2& c1 = pts[k];
        const Crossing2& c2 = pts[(k + 1) % n];
        double dA = FromLine(c1.point, c1.point, c2.point), dB = dA;
        Point2 onA = c1.point, onB = c1.point;
        for (unsigned int i = c1.aEnd % nA; i != c2.aEnd % nA; i = (i + 1) % nA)
        {
            const Point2 p{va[i].x, va[i].y};
            const double d = FromLine(p, c1.point, c2.point);
            if (d > dA)
            {
                dA = d;
                onA = p;
            }
        }
        for (unsigned int j = c2.bEnd % nB; j != c1.bEnd % nB; j = (j + 1) % nB)
        {
            const double d = FromLine(vb[j], c1.point, c2.point);
            if (d > dB)
            {
                dB = d;
                onB = vb[j];
            }
        }
        if (dA + dB > out.depth)
        {
            out.depth = dA + dB;
            out.start = onA;
            out.end = onB;
        }
    }
    return out;
}

// The depth of a record whose contours share a stretch of a line.
void DepthAlongALine(CCollidingContours& record)
{
    const std::vector<_PointF>& va = record.contourA->vertices;
    const std::vector<_PointF>& vb = record.contourB->vertices;
    double scale = 1;
    for (const std::vector<_PointF>* v : {&va, &vb})
        for (const _PointF& p : *v)
            scale = std::max(scale, std::max(std::fabs(double(p.x)), std::fabs(double(p.y))));
    // Far below a float's step at that size, far above a double's.
    const double hair = scale * 1e-9;
    const DepthOf grown = DepthAgainst(va, Grown(vb, hair));
    const DepthOf shrunk = DepthAgainst(va, Grown(vb, -hair));
    // Where one of the two leaves no crossing the contours only touched
    // there: the other answers, a hair for pieces laid edge to edge, never
    // the nought of a contour lying inside another without touching it.
    const bool takeShrunk = shrunk.crossed && (!grown.crossed || shrunk.depth <= grown.depth);
    const DepthOf& best = takeShrunk ? shrunk : grown;
    record.depth = float(best.depth);
    record.depthStart = _PointF(float(best.start.x), float(best.start.y));
    record.depthEnd = _PointF(float(best.end.x), float(best.end.y));
    if (best.normal.x != 0 || best.normal.y != 0)
        record.normal = _PointF(float(best.normal.x), float(best.normal.y));
}
} // namespace

// Normal, depth and depth points of every record, from its crossings. With
// the runs of the records' contours (record by record, from the same
// test) runs that cannot hold a farther point are passed over.
void Depths(std::vector<CCollidingContours>& records, const std::vector<RecordRuns>* runs, StretchRuns& work)
{
    for (size_t r = 0; r < records.size(); ++r)
    {
        CCollidingContours& record = records[r];
        const RecordRuns* known = runs && r < runs->size() ? &(*runs)[r] : nullptr;
        std::vector<CCollisionPoint>& pts = record.points;
        if (pts.empty())
            continue;
        // The crossings go in pairs, where B enters A and where it leaves;
        // a touch without its partner gets a mirrored twin.
        if (pts.size() % 2 == 1)
        {
            CCollisionPoint twin = pts.back();
            twin.orientation = !twin.orientation;
            pts.push_back(twin);
        }
        const size_t n = pts.size();
        for (size_t k = 0; k < n; k += 2)
        {
            if (!pts[k].orientation)
                std::swap(pts[k], pts[(k + 1) % n]);
        }

        double sx = 0;
        double sy = 0;
        for (size_t k = 0; k < n; k += 2)
        {
            const size_t ip = pts[k].orientation ? k : k + 1;
            const _PointF& p = pts[ip].point;
            const _PointF& q = pts[(ip + 1) % n].point;
            sx += double(p.y) - q.y;
            sy += double(q.x) - p.x;
        }
        const double len = std::hypot(sx, sy);
        // Crossings that cancel leave no direction; nothing reads it then.
        record.normal = len > 0 ? _PointF(float(sx / len), float(sy / len)) : _PointF();
        record.depth = 0;

        if (!record.contourA || !record.contourB)
            continue;
        const std::vector<_PointF>& va = record.contourA->vertices;
        const std::vector<_PointF>& vb = record.contourB->vertices;
        const unsigned int nA = unsigned(va.size());
        const unsigned int nB = unsigned(vb.size());
        if (nA == 0 || nB == 0)
            continue;
        for (size_t k = 0; k < n; k += 2)
        {
            const CCollisionPoint& c1 = pts[k];
            const CCollisionPoint& c2 = pts[(k + 1) % n];
            const ChordDistance chord(c1.point, c2.point);
            Farthest onA;
            onA.Offer(c1.point, chord);
            OfferStretch(onA, va, c1.aEnd % nA, c2.aEnd % nA, chord, known ? known->a : nullptr,
                         known ? known->runsA : nullptr, work);
            Farthest onB;
            onB.Offer(c1.point, chord);
            OfferStretch(onB, vb, c2.bEnd % nB, c1.bEnd % nB, chord, known ? known->b : nullptr,
                         known ? known->runsB : nullptr, work);
            if (onA.distance + onB.distance > record.depth)
            {
                record.depth = onA.distance + onB.distance;
                record.depthStart = onA.at;
                record.depthEnd = onB.at;
            }
        }
        // Edges that share a stretch of a line share a point, so the runs'
        // test compared them and saw B's edge on A's line; where it saw no
        // such pair there is none to look for.
        if ((!known || known->alongOneLine) && SharesALine(record))
            DepthAlongALine(record);
    }
}
} // namespace CollisionShared

void CCollision::calculate_penetration_depth(std::vector<CCollidingContours>& records)
{
    CollisionShared::StretchRuns work;
    CollisionShared::Depths(records, nullptr, work);
}

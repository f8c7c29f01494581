#pragma once

// What the sources of the collision engine share: the exact side tests,
// the boxes and circles of contours, the runs of edges the engine measures
// its contours by, the working lists of a test, and the index an engine
// keeps of its contours. Internal to the library.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "garvel/marker/Collision.h"

namespace CollisionShared
{
inline constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

// Half an ulp of 1.0 in double, and the bound on the rounding error of a
// determinant (p1 - p0) x (p3 - p2) evaluated in double relative to the sum
// of the magnitudes of its two products (Shewchuk's first-stage bound).
inline constexpr double Epsilon = 1.1102230246251565e-16;
inline constexpr double CrossErrorBound = (3.0 + 16.0 * Epsilon) * Epsilon;

// How far the circles and the bound reach beyond the box of their vertices.
inline constexpr double DiscMargin = 0.01;

inline int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The sign of the exact sum of at most eight terms, each of them exact (a
// product of two floats always is in double). Error-free additions grow a
// non-overlapping expansion of the sum; its largest nonzero component carries
// the sign of the whole.
inline int SignOfExactSum(const double* terms, int count)
{
    double e[8];
    int m = 0;
    for (int k = 0; k < count; ++k)
    {
        double q = terms[k];
        for (int i = 0; i < m; ++i)
        {
            const double s = q + e[i];
            const double bv = s - q;
            const double av = s - bv;
            e[i] = (q - av) + (e[i] - bv);
            q = s;
        }
        e[m++] = q;
    }
    for (int i = m - 1; i >= 0; --i)
    {
        if (e[i] != 0)
            return Sign(e[i]);
    }
    return 0;
}

// CrossSign where double precision cannot tell: the sign of the exact sum
// of the eight products.
[[gnu::noinline]] inline int ExactCrossSign(const _PointF& p0, const _PointF& p1, const _PointF& p2,
                                            const _PointF& p3)
{
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double terms[8] = {x1 * y3, -x1 * y2, -x0 * y3, x0 * y2,
                             -y1 * x3, y1 * x2, y0 * x3, -y0 * x2};
    return SignOfExactSum(terms, 8);
}

// The sign of (p1 - p0) x (p3 - p2), exact. Double precision decides almost
// every case; only near-zero results, where a float engine would say
// "crossing" for edges a hair apart, take the exact sum. Called for every
// pair of edges compared, so kept inline wherever it is called.
[[gnu::always_inline]] inline int CrossSign(const _PointF& p0, const _PointF& p1, const _PointF& p2,
                                            const _PointF& p3)
{
    const double left = (double(p1.x) - p0.x) * (double(p3.y) - p2.y);
    const double right = (double(p1.y) - p0.y) * (double(p3.x) - p2.x);
    const double det = left - right;
    double sum;
    if (left > 0)
    {
        if (right <= 0)
            return 1;
        sum = left + right;
    }
    else if (left < 0)
    {
        if (right >= 0)
            return -1;
        sum = -left - right;
    }
    else
        return -Sign(right);
    const double bound = CrossErrorBound * sum;
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    return ExactCrossSign(p0, p1, p2, p3);
}

// 1 when c lies left of the line from a to b, -1 right of it, 0 on it.
inline int Orient(const _PointF& a, const _PointF& b, const _PointF& c)
{
    return CrossSign(a, b, a, c);
}

struct Box
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;

    void Add(const _PointF& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
    bool Meets(const Box& o) const
    {
        return maxX >= o.minX && minX <= o.maxX && o.minY <= maxY && o.maxY >= minY;
    }
};

// An edge of a contour, by the indices of its two vertices, and its box.
struct EdgeBox
{
    unsigned int start;
    unsigned int end;
    float minX;
    float minY;
    float maxX;
    float maxY;

    bool Meets(const Box& o) const
    {
        return maxX >= o.minX && minX <= o.maxX && o.minY <= maxY && o.maxY >= minY;
    }
};

inline Box BoxOf(const std::vector<_PointF>& points)
{
    Box box;
    for (const _PointF& p : points)
        box.Add(p);
    return box;
}

// The circumcircle of the box with extra added to its radius. The radius is
// measured from the centre as rounded to float and rounded up itself, so the
// circle encloses the box whatever the size of the coordinates.
inline CCollision::CCircleF DiscOfBox(Box box, double extra)
{
    if (box.Empty())
    {
        box = Box();
        box.Add(_PointF(0, 0));
    }
    CCollision::CCircleF disc;
    disc.center = _PointF(float((double(box.minX) + box.maxX) / 2), float((double(box.minY) + box.maxY) / 2));
    const double cx = disc.center.x;
    const double cy = disc.center.y;
    const double rx = std::max(cx - box.minX, box.maxX - cx);
    const double ry = std::max(cy - box.minY, box.maxY - cy);
    const double r = std::hypot(rx, ry) + extra;
    disc.radius = float(r);
    if (double(disc.radius) < r)
        disc.radius = std::nextafter(disc.radius, FLT_MAX);
    return disc;
}

// One outline circle around all edges: the bounding disc of the vertices
// widened once more, so that it reaches half the box diagonal plus 0.02.
inline void GiveCircle(CContour& contour, const Box& box)
{
    const CCollision::CCircleF disc = DiscOfBox(box, 2 * DiscMargin);
    COutlineCircle circle;
    circle.center = disc.center;
    circle.radius = disc.radius;
    circle.begin = 0;
    circle.end = unsigned(contour.vertices.size());
    contour.circles.assign(1, circle);
}

inline void GiveCircle(CContour& contour)
{
    GiveCircle(contour, BoxOf(contour.vertices));
}

// ---------------------------------------------------------------- extents

// Edges per run: few enough that a run's box hugs its stretch of outline,
// enough that a long outline is stood for by few boxes.
inline constexpr unsigned int RunLength = 8;

// A run of consecutive edges [begin, end) of one contour and the box of
// their end points.
struct EdgeRun
{
    Box box;
    unsigned int begin;
    unsigned int end;
};

// What the index knows of one contour, and what it was measured from.
struct ContourExtent
{
    const CContour* contour = nullptr;
    Box box;
    // Every vertex a finite number and the engine's one outline circle
    // around all edges. Only then do the boxes decide exactly what the full
    // walk over the edges would; any other contour takes the full walk.
    bool regular = false;
    size_t firstRun = 0;
    size_t runCount = 0;
};

inline void Measure(const CContour& c, ContourExtent& e, std::vector<EdgeRun>& runs)
{
    const std::vector<_PointF>& v = c.vertices;
    const unsigned int n = unsigned(v.size());
    e.contour = &c;
    e.box = BoxOf(v);
    e.regular = c.circles.size() == 1 && c.circles[0].begin == 0 && c.circles[0].end == n;
    for (const _PointF& p : v)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            e.regular = false;
            break;
        }
    }
    e.firstRun = runs.size();
    e.runCount = 0;
    if (!e.regular)
        return;
    for (unsigned int begin = 0; begin < n; begin += RunLength)
    {
        EdgeRun run;
        run.begin = begin;
        run.end = std::min(n, begin + RunLength);
        for (unsigned int k = run.begin; k < run.end; ++k)
            run.box.Add(v[k]);
        run.box.Add(v[run.end % n]);
        runs.push_back(run);
        ++e.runCount;
    }
}

// Whether the two extents stand for contours that cannot meet: two regular
// contours whose boxes are apart have no crossing, and neither has a
// vertex inside the other.
inline bool Apart(const ContourExtent& a, const ContourExtent& b)
{
    return a.regular && b.regular && !a.box.Meets(b.box);
}

// What the index knows of a record's two contours, and where their runs
// start; and whether the test met a pair of their edges lying along one
// line (false only where the runs' test compared every pair of edges that
// share a point and met none along one line: then no two edges share a
// stretch of a line, and the depth need not look for one).
struct RecordRuns
{
    const ContourExtent* a;
    const EdgeRun* runsA;
    const ContourExtent* b;
    const EdgeRun* runsB;
    bool alongOneLine;
};

// The boxes of the candidate edges of a run four to a block, so that the
// box of an edge is tested against four of them at once; the last block is
// filled up with boxes that meet nothing.
class BoxLanes
{
public:
    void Fill(const std::vector<EdgeBox>& edges)
    {
        const size_t n = edges.size();
        m_count = (n + 3) / 4 * 4;
        for (std::vector<float>* lane : {&m_minX, &m_minY, &m_maxX, &m_maxY})
            if (lane->size() < m_count)
                lane->resize(m_count);
        for (size_t k = 0; k < m_count; ++k)
        {
            const bool real = k < n;
            m_minX[k] = real ? edges[k].minX : FLT_MAX;
            m_minY[k] = real ? edges[k].minY : FLT_MAX;
            m_maxX[k] = real ? edges[k].maxX : -FLT_MAX;
            m_maxY[k] = real ? edges[k].maxY : -FLT_MAX;
        }
    }

    // f (k) for every box k that meets box (EdgeBox::Meets), in order,
    // while f returns true.
    template <typename F> void ForEachMeeting(const Box& box, F&& f) const
    {
#if defined(__SSE2__)
        const __m128 minX = _mm_set1_ps(box.minX);
        const __m128 minY = _mm_set1_ps(box.minY);
        const __m128 maxX = _mm_set1_ps(box.maxX);
        const __m128 maxY = _mm_set1_ps(box.maxY);
        for (size_t k = 0; k < m_count; k += 4)
        {
            __m128 meets = _mm_and_ps(_mm_cmple_ps(minX, _mm_loadu_ps(&m_maxX[k])),
                                      _mm_cmple_ps(_mm_loadu_ps(&m_minX[k]), maxX));
            meets = _mm_and_ps(meets, _mm_cmple_ps(minY, _mm_loadu_ps(&m_maxY[k])));
            meets = _mm_and_ps(meets, _mm_cmple_ps(_mm_loadu_ps(&m_minY[k]), maxY));
            for (int bits = _mm_movemask_ps(meets); bits != 0; bits &= bits - 1)
                if (!f(k + size_t(__builtin_ctz(unsigned(bits)))))
                    return;
        }
#else
        for (size_t k = 0; k < m_count; ++k)
            if (m_maxX[k] >= box.minX && m_minX[k] <= box.maxX && box.minY <= m_maxY[k] && box.maxY >= m_minY[k] &&
                !f(k))
                return;
#endif
    }

private:
    std::vector<float> m_minX, m_minY, m_maxX, m_maxY;
    size_t m_count = 0;
};

// The runs that lie wholly in a stretch of outline, in the order of the
// walk, four to a group; the bound of each group and, once worked out, of
// each run (negative before).
struct StretchRuns
{
    std::vector<const EdgeRun*> runs;
    std::vector<double> bounds;
    std::vector<double> groupBounds;
};

// Working lists of one test, kept from call to call so that a test
// allocates nothing once it has seen its longest contour.
struct Scratch
{
    std::vector<const EdgeRun*> runs;
    std::vector<EdgeBox> edges;
    BoxLanes lanes;
    std::vector<unsigned int> near;
    // The contours of each record of a test that began empty.
    std::vector<RecordRuns> records;
    // The whole runs of a stretch in the depth search and their bounds.
    StretchRuns stretch;
    // Crossing lists of records a reset dropped, kept for the records to
    // come, so that a record takes no allocation once tests have run.
    std::vector<std::vector<CCollisionPoint>> spare;
};

// The cell of a grid of count cells that an offset from the grid's start
// falls in, scale cells a unit; never decreasing as the offset grows, and
// the first or last cell for offsets before or beyond the grid.
inline int CellOf(double offset, double scale, int count)
{
    const double v = offset * scale;
    if (!(v > 0))
        return 0;
    return v >= count ? count - 1 : int(v);
}

// Normal, depth and depth points of every record, from its crossings
// (CollisionDepth.cpp).
void Depths(std::vector<CCollidingContours>& records, const std::vector<RecordRuns>* runs, StretchRuns& work);

// The contours of an engine by the cells of a grid over their common box
// that their boxes touch, each cell's list in the engine's order. A box
// that meets a contour's box shares a cell with it, since the cell of a
// coordinate never decreases as the coordinate grows.
class ContourGrid
{
public:
    bool built = false;

    // usable stays false for too few contours or irregular ones.
    void Build(const std::vector<ContourExtent>& contours, const Box& all, bool allRegular)
    {
        built = true;
        m_usable = false;
        const size_t n = contours.size();
        if (n < MinContours || !allRegular || all.Empty())
            return;
        double sumW = 0, sumH = 0;
        for (const ContourExtent& e : contours)
        {
            if (e.box.Empty())
                continue;
            sumW += double(e.box.maxX) - e.box.minX;
            sumH += double(e.box.maxY) - e.box.minY;
        }
        m_all = all;
        const double w = double(all.maxX) - all.minX;
        const double h = double(all.maxY) - all.minY;
        // Cells about the size of a contour, at most four per contour.
        m_cols = Cells(w, sumW / double(n));
        m_rows = Cells(h, sumH / double(n));
        while (size_t(m_cols) * size_t(m_rows) > 4 * n)
        {
            m_cols = std::max(1, m_cols / 2);
            m_rows = std::max(1, m_rows / 2);
        }
        m_scaleX = w > 0 ? m_cols / w : 0;
        m_scaleY = h > 0 ? m_rows / h : 0;
        m_start.assign(size_t(m_cols) * size_t(m_rows) + 1, 0);
        for (const ContourExtent& e : contours)
            Visit(e.box, [&](size_t cell) { ++m_start[cell + 1]; });
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_items.assign(m_start.back(), 0);
        std::vector<unsigned int> fill(m_start.begin(), m_start.end() - 1);
        for (size_t k = 0; k < n; ++k)
            Visit(contours[k].box, [&](size_t cell) { m_items[fill[cell]++] = unsigned(k); });
        m_usable = true;
    }

    bool Usable() const { return m_usable; }

    // The contours whose cells the box touches, in the engine's order.
    // Asked once by every test: kept inline in the test (GCC no longer
    // inlines it by itself, since the grid is not the test's file's own).
    [[gnu::always_inline]] void Near(const Box& box, std::vector<unsigned int>& out) const
    {
        out.clear();
        if (!box.Meets(m_all))
            return;
        Visit(box, [&](size_t cell) {
            out.insert(out.end(), m_items.begin() + m_start[cell], m_items.begin() + m_start[cell + 1]);
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    static constexpr size_t MinContours = 16;

    static int Cells(double extent, double mean)
    {
        if (!(extent > 0) || !(mean > 0))
            return 1;
        return int(std::min(256.0, std::max(1.0, std::floor(extent / mean))));
    }

    template <typename F>
    [[gnu::always_inline]] void Visit(const Box& box, F&& f) const
    {
        if (box.Empty())
            return;
        const int c0 = CellOf(double(box.minX) - m_all.minX, m_scaleX, m_cols);
        const int c1 = CellOf(double(box.maxX) - m_all.minX, m_scaleX, m_cols);
        const int r0 = CellOf(double(box.minY) - m_all.minY, m_scaleY, m_rows);
        const int r1 = CellOf(double(box.maxY) - m_all.minY, m_scaleY, m_rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                f(size_t(r) * size_t(m_cols) + size_t(c));
    }

    bool m_usable = false;
    Box m_all;
    int m_cols = 1;
    int m_rows = 1;
    double m_scaleX = 0;
    double m_scaleY = 0;
    std::vector<unsigned int> m_start;
    std::vector<unsigned int> m_items;
};
} // namespace CollisionShared

struct CCollision::CWork
{
    CollisionShared::Scratch scratch;
};

struct CCollision::CIndex
{
    std::vector<CollisionShared::ContourExtent> contours;
    std::vector<CollisionShared::EdgeRun> runs;
    // The working memory of the engine's own tests.
    CWork work;
    // Built on the first test that needs it; dropped by any move or change.
    CollisionShared::ContourGrid grid;

    bool GridReady()
    {
        if (!grid.built)
            grid.Build(contours, all, allRegular);
        return grid.Usable();
    }
    // The box around all contours, and whether all of them are regular.
    CollisionShared::Box all;
    bool allRegular = true;

    void Include(const CollisionShared::ContourExtent& e)
    {
        allRegular = allRegular && e.regular;
        if (!e.box.Empty())
        {
            all.Add(_PointF(e.box.minX, e.box.minY));
            all.Add(_PointF(e.box.maxX, e.box.maxY));
        }
    }
    // Drops the extent of contour k, which the engine has just erased from
    // its contours; the extents after it point at their contours' new
    // places and the boxes around all are taken again.
    void Remove(size_t k, const std::deque<CContour>& remaining)
    {
        const CollisionShared::ContourExtent gone = contours[k];
        runs.erase(runs.begin() + std::ptrdiff_t(gone.firstRun),
                   runs.begin() + std::ptrdiff_t(gone.firstRun + gone.runCount));
        contours.erase(contours.begin() + std::ptrdiff_t(k));
        all = CollisionShared::Box();
        allRegular = true;
        grid.built = false;
        for (size_t j = 0; j < contours.size(); ++j)
        {
            CollisionShared::ContourExtent& e = contours[j];
            e.contour = &remaining[j];
            if (e.firstRun > gone.firstRun)
                e.firstRun -= gone.runCount;
            Include(e);
        }
    }
};

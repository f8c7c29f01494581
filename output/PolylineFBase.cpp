#include "output/PolylineFBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "output/FloatArray.h"
#include "output/PolylineFArray.h"

void CPolylineFBase::AddPoint(float x, float y)
{
    m_x.push_back(x);
    m_y.push_back(y);
}

void CPolylineFBase::InsertPoint(int i, float x, float y)
{
    if (i < 0)
        i = 0;
    if (i > GetCount())
        i = GetCount();
    m_x.insert(m_x.begin() + i, x);
    m_y.insert(m_y.begin() + i, y);
}

void CPolylineFBase::RemovePoint(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x.erase(m_x.begin() + i);
    m_y.erase(m_y.begin() + i);
}

void CPolylineFBase::SetPoint(int i, float x, float y)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x[size_t(i)] = x;
    m_y[size_t(i)] = y;
}

bool CPolylineFBase::GetPoint(int i, float& x, float& y) const
{
    if (i < 0 || i >= GetCount())
        return false;
    x = m_x[size_t(i)];
    y = m_y[size_t(i)];
    return true;
}

void CPolylineFBase::Destroy()
{
    m_x.clear();
    m_y.clear();
}

void CPolylineFBase::Append(const CPolylineFBase& other)
{
    if (&other == this)
    {
        const CPolylineFBase copy(other);
        Append(copy);
        return;
    }
    m_x.insert(m_x.end(), other.m_x.begin(), other.m_x.end());
    m_y.insert(m_y.end(), other.m_y.begin(), other.m_y.end());
}

void CPolylineFBase::Invert()
{
    std::reverse(m_x.begin(), m_x.end());
    std::reverse(m_y.begin(), m_y.end());
}

// ---- geometry, crossings, cuts, drawing and line styles
//
// Everything below computes in double and rounds to float only when a value
// is handed back: callers chain cuts, crossings and joins, and float
// arithmetic in between would let the pieces drift apart. Points that are
// not finite never take part in a measure or a crossing; they must not
// crash, loop or poison a sort.

namespace {

// Two points closer than this are one point: a crossing seen from both
// segments at a vertex, or a cut landing on a vertex. Far below what a
// pattern, a plotter or a cutter can resolve, far above the rounding of
// double arithmetic on float coordinates.
constexpr double Coincide = 0.00001;
// Slack on segment parameters, so that a crossing exactly at a vertex is
// found from both segments however the division rounds; the two finds are
// merged afterwards.
constexpr double ParamSlack = 1e-9;
// Ends this close make a polyline closed, and let two polylines be joined.
// Callers join and close their lines with this same margin.
constexpr double ClosedGap = 0.001;
// A ray does not meet the polyline at its own origin.
constexpr double RayStart = 0.000001;
// Segments shorter than this carry no direction for the line styles.
constexpr double Collapsed = 1e-7;
// A pattern that would repeat more often than this along one line is finer
// than any output shows and would only fill memory; it is drawn solid.
constexpr double MaxRepeats = 1000000;
// A mitre reaching further than this many offsets from its corner is
// bevelled instead, so a sharp turn does not throw a spike.
constexpr double MitreLimit = 4;
constexpr double DegToRad = 0.017453292519943295;
// Runs of segments share one bounding box, so that crossing two long
// polylines only compares segments whose runs overlap.
constexpr int RunLength = 16;

struct Pt
{
    double x;
    double y;
};

bool Finite(const Pt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double Det(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

double Dist(const Pt& a, const Pt& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

Pt Lerp(const Pt& a, const Pt& b, double t)
{
    // The ends exactly, so a crossing at a vertex is that vertex.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Rounds a double to the float nearest to it. Values beyond the float range
// become infinite here: a plain conversion of them is undefined.
float ToFloat(double v)
{
    const double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::infinity();
    if (v < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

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

std::vector<Pt> PointsOf(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::vector<Pt> pts(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        pts[i] = {xs[i], ys[i]};
    return pts;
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

// Where a polyline is cut: on segment seg (from point seg to seg + 1) at
// parameter t, at the point (x, y).
struct Station
{
    int seg;
    double t;
    float x;
    float y;
};

// A place on segment i; with snap, one within Coincide of a vertex is the
// vertex itself, so a cut never leaves a near-duplicate point.
Station OnSegment(const std::vector<float>& xs, const std::vector<float>& ys, int i, double t, double len, bool snap)
{
    const size_t a = size_t(i);
    if (t <= 0 || (snap && t * len < Coincide))
        return {i, 0, xs[a], ys[a]};
    if (t >= 1 || (snap && (1 - t) * len < Coincide))
        return {i, 1, xs[a + 1], ys[a + 1]};
    const Pt p = Lerp({xs[a], ys[a]}, {xs[a + 1], ys[a + 1]}, t);
    return {i, t, ToFloat(p.x), ToFloat(p.y)};
}

double SegmentLength(const std::vector<float>& xs, const std::vector<float>& ys, size_t i, size_t j)
{
    return std::hypot(double(xs[j]) - xs[i], double(ys[j]) - ys[i]);
}

// Segments without a finite length are left out, as the walks along the
// polyline step over them.
double TotalLength(const std::vector<float>& xs, const std::vector<float>& ys)
{
    double sum = 0;
    for (size_t i = 1; i < xs.size(); ++i)
    {
        const double len = SegmentLength(xs, ys, i - 1, i);
        if (std::isfinite(len))
            sum += len;
    }
    return sum;
}

// The place at arc length d from the start, d clamped to the polyline.
// Needs at least one point. Segments of no (or no finite) length are
// stepped over.
Station StationAtLength(const std::vector<float>& xs, const std::vector<float>& ys, double d, bool snap)
{
    const int n = int(xs.size());
    if (!(d > 0))
        return {0, 0, xs[0], ys[0]};
    double acc = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double len = SegmentLength(xs, ys, size_t(i), size_t(i) + 1);
        if (!(len > 0) || !std::isfinite(len))
            continue;
        if (acc + len >= d)
            return OnSegment(xs, ys, i, (d - acc) / len, len, snap);
        acc += len;
    }
    if (n < 2)
        return {0, 0, xs[0], ys[0]};
    return {n - 2, 1, xs[size_t(n) - 1], ys[size_t(n) - 1]};
}

// The first place from the start lying within tol of (x, y): the foot of
// the perpendicular on the first segment near enough.
bool StationAtPoint(const std::vector<float>& xs, const std::vector<float>& ys, float x, float y, float tolerance,
                    Station& st)
{
    const int n = int(xs.size());
    const Pt q{x, y};
    if (n == 0 || !Finite(q))
        return false;
    const double tol = tolerance >= 0 ? double(tolerance) : 0.0;
    if (n == 1)
    {
        if (!(Dist({xs[0], ys[0]}, q) <= tol))
            return false;
        st = {0, 0, xs[0], ys[0]};
        return true;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        const Pt a{xs[size_t(i)], ys[size_t(i)]};
        const Pt b{xs[size_t(i) + 1], ys[size_t(i) + 1]};
        if (!Finite(a) || !Finite(b))
            continue;
        const double len = Dist(a, b);
        double t = 0;
        if (len > 0)
            t = std::clamp(((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / (len * len), 0.0, 1.0);
        if (Dist(Lerp(a, b, t), q) <= tol)
        {
            st = OnSegment(xs, ys, i, t, len, true);
            return true;
        }
    }
    return false;
}

// The circle through three points; false when they lie on one line.
bool Circumcircle(const Pt& a, const Pt& b, const Pt& c, Pt& centre, double& r)
{
    const double bx = b.x - a.x;
    const double by = b.y - a.y;
    const double cx = c.x - a.x;
    const double cy = c.y - a.y;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double d = 2 * Det(bx, by, cx, cy);
    if (!(std::fabs(d) > 1e-12 * (b2 + c2)))
        return false;
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    centre = {a.x + ux, a.y + uy};
    r = std::hypot(ux, uy);
    return std::isfinite(r);
}

// ---- line styles

// A polyline as the line styles walk it: finite points only, no collapsed
// segments, and the arc length at every point.
struct Path
{
    explicit Path(const std::vector<Pt>& points)
    {
        for (const Pt& q : points)
        {
            if (!Finite(q))
                continue;
            if (!p.empty() && Dist(p.back(), q) < Collapsed)
                continue;
            const double step = p.empty() ? 0 : Dist(p.back(), q);
            if (!std::isfinite(step))
                continue;
            s.push_back(s.empty() ? 0 : s.back() + step);
            p.push_back(q);
        }
        if (!s.empty() && !std::isfinite(s.back()))
        {
            p.clear();
            s.clear();
        }
    }

    bool Usable() const { return p.size() >= 2; }
    double Length() const { return s.empty() ? 0 : s.back(); }
    bool Closed() const { return p.size() >= 4 && Dist(p.front(), p.back()) < ClosedGap; }

    // The segment holding arc length d (the later one at a vertex).
    size_t SegmentAt(double d) const
    {
        const size_t k = size_t(std::upper_bound(s.begin(), s.end(), d) - s.begin());
        return std::min(std::max<size_t>(k, 1), p.size() - 1) - 1;
    }
    Pt PointAt(double d) const
    {
        const size_t i = SegmentAt(d);
        return Lerp(p[i], p[i + 1], (d - s[i]) / (s[i + 1] - s[i]));
    }
    // The unit normal to the left of the direction of travel at d.
    Pt LeftAt(double d) const
    {
        const size_t i = SegmentAt(d);
        const double len = s[i + 1] - s[i];
        return {-(p[i + 1].y - p[i].y) / len, (p[i + 1].x - p[i].x) / len};
    }
    // The part between arc lengths a < b, through every vertex between.
    std::vector<Pt> Sub(double a, double b) const
    {
        std::vector<Pt> out{PointAt(a)};
        for (size_t k = SegmentAt(a) + 1; k < p.size() && s[k] < b; ++k)
            out.push_back(p[k]);
        out.push_back(PointAt(b));
        return out;
    }

    std::vector<Pt> p;
    std::vector<double> s;
};

using Pieces = std::vector<std::vector<Pt>>;

// A length argument of a style: negative and non-finite ones count as 0.
double Sane(float v)
{
    return std::isfinite(v) && v > 0 ? double(v) : 0.0;
}

// Whether something repeated every `step` fits along the path.
bool Repeatable(const Path& path, double step)
{
    return step > 0 && path.Length() / step <= MaxRepeats;
}

// The pieces drawn by a pattern of lengths (on, off, on, off, ...) that runs
// on across the vertices. A pattern without gaps, or too fine to show, is
// the whole path; one without dashes draws nothing.
void Dashes(const Path& path, const std::vector<double>& pattern, Pieces& out)
{
    if (!path.Usable())
        return;
    double on = 0;
    double off = 0;
    for (size_t k = 0; k < pattern.size(); ++k)
        (k % 2 == 0 ? on : off) += pattern[k];
    if (off <= 0 || !Repeatable(path, on + off))
    {
        out.push_back(path.p);
        return;
    }
    if (on <= 0)
        return;
    const double total = path.Length();
    double pos = 0;
    for (size_t k = 0; pos < total; k = (k + 1) % pattern.size())
    {
        const double end = std::min(pos + pattern[k], total);
        if (k % 2 == 0 && end > pos)
            out.push_back(path.Sub(pos, end));
        pos = end;
    }
}

// The point d to the left of p between the unit normals a (before p) and b
// (after it): the mitre, or both bevel points when the mitre is too long.
void Join(const Pt& p, const Pt& a, const Pt& b, double d, std::vector<Pt>& out)
{
    const double k = 1 + (a.x * b.x + a.y * b.y);
    if (k < 2 / (MitreLimit * MitreLimit))
    {
        out.push_back({p.x + d * a.x, p.y + d * a.y});
        out.push_back({p.x + d * b.x, p.y + d * b.y});
        return;
    }
    out.push_back({p.x + d * (a.x + b.x) / k, p.y + d * (a.y + b.y) / k});
}

// The parallel at distance d to the left (right when d < 0), mitred at the
// vertices and closed again when the path is.
std::vector<Pt> Parallel(const Path& path, double d)
{
    const std::vector<Pt>& p = path.p;
    const size_t n = p.size();
    std::vector<Pt> normals(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const double len = path.s[i + 1] - path.s[i];
        normals[i] = {-(p[i + 1].y - p[i].y) / len, (p[i + 1].x - p[i].x) / len};
    }
    std::vector<Pt> out;
    if (path.Closed())
        Join(p[0], normals[n - 2], normals[0], d, out);
    else
        out.push_back({p[0].x + d * normals[0].x, p[0].y + d * normals[0].y});
    for (size_t i = 1; i + 1 < n; ++i)
        Join(p[i], normals[i - 1], normals[i], d, out);
    if (path.Closed())
        out.push_back(out.front());
    else
        out.push_back({p[n - 1].x + d * normals[n - 2].x, p[n - 1].y + d * normals[n - 2].y});
    return out;
}

} // namespace

bool CPolylineFBase::GetPoint(float d, float& x, float& y, bool fromEnd) const
{
    if (m_x.empty())
        return false;
    if (!fromEnd)
    {
        const Station st = StationAtLength(m_x, m_y, d, false);
        x = st.x;
        y = st.y;
        return true;
    }
    // Walked from the end rather than at Length() - d, which would lose the
    // small distances near the end to the rounding of the total.
    const std::vector<float> rx(m_x.rbegin(), m_x.rend());
    const std::vector<float> ry(m_y.rbegin(), m_y.rend());
    const Station st = StationAtLength(rx, ry, d, false);
    x = st.x;
    y = st.y;
    return true;
}

float CPolylineFBase::Length() const
{
    return ToFloat(TotalLength(m_x, m_y));
}

void CPolylineFBase::Offset(float dx, float dy)
{
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        m_x[i] += dx;
        m_y[i] += dy;
    }
}

void CPolylineFBase::Rotate(float degrees, float cx, float cy)
{
    double c = 0;
    double s = 0;
    // Quarter turns are exact, so turning a text or a piece by 90 or 180
    // degrees leaves no crumbs on the coordinates.
    const double quarters = double(degrees) / 90;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e9)
    {
        const int q = int(std::fmod(quarters, 4.0) + 4) % 4;
        const int cs[4] = {1, 0, -1, 0};
        c = cs[q];
        s = cs[(q + 3) % 4];
    }
    else
    {
        c = std::cos(double(degrees) * DegToRad);
        s = std::sin(double(degrees) * DegToRad);
    }
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        const double x = double(m_x[i]) - cx;
        const double y = double(m_y[i]) - cy;
        m_x[i] = ToFloat(cx + x * c - y * s);
        m_y[i] = ToFloat(cy + x * s + y * c);
    }
}

bool CPolylineFBase::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = std::numeric_limits<float>::max();
    minY = std::numeric_limits<float>::max();
    maxX = -std::numeric_limits<float>::max();
    maxY = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        if (!std::isfinite(m_x[i]) || !std::isfinite(m_y[i]))
            continue;
        minX = std::min(minX, m_x[i]);
        minY = std::min(minY, m_y[i]);
        maxX = std::max(maxX, m_x[i]);
        maxY = std::max(maxY, m_y[i]);
    }
    return minX <= maxX;
}

bool CPolylineFBase::GetBaryCenter(float& x, float& y) const
{
    if (m_x.empty())
        return false;
    double sx = 0;
    double sy = 0;
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        sx += m_x[i];
        sy += m_y[i];
    }
    x = ToFloat(sx / double(m_x.size()));
    y = ToFloat(sy / double(m_y.size()));
    return true;
}

// The smallest circle holding every point (Welzl's method, in its iterative
// form). The points are first shuffled, always the same way: in their own
// order, which follows the line, the method would slow to cubic time.
bool CPolylineFBase::GetCircle(float& cx, float& cy, float& r) const
{
    std::vector<Pt> pts;
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        const Pt p{m_x[i], m_y[i]};
        if (Finite(p))
            pts.push_back(p);
    }
    if (pts.empty())
        return false;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (size_t i = pts.size(); i > 1; --i)
    {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::swap(pts[i - 1], pts[size_t(seed % i)]);
    }
    Pt c = pts[0];
    double rad = 0;
    const auto outside = [&](const Pt& p) { return Dist(c, p) > rad + 1e-9 * (1 + rad); };
    for (size_t i = 1; i < pts.size(); ++i)
    {
        if (!outside(pts[i]))
            continue;
        c = pts[i];
        rad = 0;
        for (size_t j = 0; j < i; ++j)
        {
            if (!outside(pts[j]))
                continue;
            c = {(pts[i].x + pts[j].x) / 2, (pts[i].y + pts[j].y) / 2};
            rad = Dist(pts[i], pts[j]) / 2;
            for (size_t k = 0; k < j; ++k)
            {
                if (!outside(pts[k]))
                    continue;
                if (!Circumcircle(pts[i], pts[j], pts[k], c, rad))
                {
                    // On one line: the two points furthest apart span it.
                    const Pt* a = &pts[i];
                    const Pt* b = &pts[j];
                    if (Dist(pts[i], pts[k]) > Dist(*a, *b))
                        b = &pts[k];
                    if (Dist(pts[j], pts[k]) > Dist(*a, *b))
                    {
                        a = &pts[j];
                        b = &pts[k];
                    }
                    c = {(a->x + b->x) / 2, (a->y + b->y) / 2};
                    rad = Dist(*a, *b) / 2;
                }
            }
        }
    }
    // The radius is measured again from the rounded centre and rounded up,
    // so that every point really lies within the circle handed back.
    cx = ToFloat(c.x);
    cy = ToFloat(c.y);
    double far = 0;
    for (const Pt& p : pts)
        far = std::max(far, Dist({cx, cy}, p));
    r = ToFloat(far);
    if (double(r) < far)
        r = std::nextafter(r, std::numeric_limits<float>::infinity());
    return true;
}

bool CPolylineFBase::IsClosed() const
{
    if (m_x.size() < 2)
        return false;
    return SegmentLength(m_x, m_y, 0, m_x.size() - 1) < ClosedGap;
}

float CPolylineFBase::Orientation() const
{
    const size_t n = m_x.size();
    if (n < 3)
        return 0;
    // Measured from the first point, which keeps the products small for a
    // polygon lying far from the origin.
    const double ox = m_x[0];
    const double oy = m_y[0];
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const size_t j = (i + 1) % n;
        sum += Det(m_x[i] - ox, m_y[i] - oy, m_x[j] - ox, m_y[j] - oy);
    }
    return ToFloat(sum);
}

bool CPolylineFBase::PtInPoly(float x, float y) const
{
    const size_t n = m_x.size();
    if (n < 3 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const double xi = m_x[i];
        const double yi = m_y[i];
        const double xj = m_x[j];
        const double yj = m_y[j];
        if ((yi > y) != (yj > y))
        {
            const double xc = xi + (y - yi) * (xj - xi) / (yj - yi);
            if (x < xc)
                inside = !inside;
        }
    }
    return inside;
}

bool CPolylineFBase::PolyInPoly(const CPolylineFBase& other) const
{
    if (other.m_x.empty())
        return false;
    for (size_t i = 0; i < other.m_x.size(); ++i)
        if (!PtInPoly(other.m_x[i], other.m_y[i]))
            return false;
    return true;
}

void CPolylineFBase::Morph(float x1, float y1, float x2, float y2, bool mirror)
{
    const size_t n = m_x.size();
    if (n < 2)
        return;
    const Pt p0{m_x[0], m_y[0]};
    const Pt pn{m_x[n - 1], m_y[n - 1]};
    const Pt q0{x1, y1};
    const Pt q1{x2, y2};
    const double oldChord = Dist(p0, pn);
    const double newChord = Dist(q0, q1);
    const double s = oldChord >= 0.000001 ? newChord / oldChord : 1.0;
    // The signed turn from the old chord's direction to the new one's.
    double a = 0;
    if (oldChord > 0 && newChord > 0)
    {
        const double ox = pn.x - p0.x;
        const double oy = pn.y - p0.y;
        const double nx = q1.x - q0.x;
        const double ny = q1.y - q0.y;
        a = std::atan2(Det(ox, oy, nx, ny), ox * nx + oy * ny);
    }
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    for (size_t i = 1; i + 1 < n; ++i)
    {
        double x = double(m_x[i]) + (q0.x - p0.x);
        double y = double(m_y[i]) + (q0.y - p0.y);
        if (std::fabs(a) >= 0.000001)
        {
            const double rx = x - q0.x;
            const double ry = y - q0.y;
            x = q0.x + rx * ca - ry * sa;
            y = q0.y + rx * sa + ry * ca;
        }
        if (std::fabs(s - 1) >= 0.000001)
        {
            x = q0.x + (x - q0.x) * s;
            y = q0.y + (y - q0.y) * s;
        }
        if (mirror && newChord > 0)
        {
            // Reflected across the line through the new ends.
            const double ux = (q1.x - q0.x) / newChord;
            const double uy = (q1.y - q0.y) / newChord;
            const double along = (x - q0.x) * ux + (y - q0.y) * uy;
            const double fx = q0.x + along * ux;
            const double fy = q0.y + along * uy;
            x = 2 * fx - x;
            y = 2 * fy - y;
        }
        m_x[i] = ToFloat(x);
        m_y[i] = ToFloat(y);
    }
    m_x[0] = x1;
    m_y[0] = y1;
    m_x[n - 1] = x2;
    m_y[n - 1] = y2;
}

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

namespace {

// The two parts of a polyline at a station: the head up to and including
// the cut point, the rest from the cut point on. The cut point is not
// repeated where it is a vertex already.
void SplitAt(const std::vector<float>& xs, const std::vector<float>& ys, const Station& st, CPolylineFBase& head,
             CPolylineFBase& rest)
{
    const size_t n = xs.size();
    const size_t seg = size_t(st.seg);
    for (size_t i = 0; i <= seg && i < n; ++i)
        head.AddPoint(xs[i], ys[i]);
    if (!(xs[seg] == st.x && ys[seg] == st.y))
        head.AddPoint(st.x, st.y);
    rest.AddPoint(st.x, st.y);
    size_t from = seg + 1;
    if (from < n && xs[from] == st.x && ys[from] == st.y)
        ++from;
    for (size_t i = from; i < n; ++i)
        rest.AddPoint(xs[i], ys[i]);
}

// An empty polyline with the flags of the source.
CPolylineFBase EmptyLike(const CPolylineFBase& source)
{
    CPolylineFBase p;
    p.SetFlag(source.GetFlag());
    p.SetOutline(source.IsOutline());
    return p;
}

} // namespace

namespace {

// Empties the outputs of a cut that could not be made. A caller cutting a
// piece "in place" passes it as an output; a cut that fails must not wipe it.
void EmptyOutputs(const CPolylineFBase& source, CPolylineFBase& head, CPolylineFBase& rest)
{
    if (&head != &source)
        head = EmptyLike(source);
    if (&rest != &source)
        rest = EmptyLike(source);
}

// Both parts are built aside first: either output may be the source itself.
void CutAt(const CPolylineFBase& source, const std::vector<float>& xs, const std::vector<float>& ys,
           const Station& st, CPolylineFBase& head, CPolylineFBase& rest)
{
    CPolylineFBase a = EmptyLike(source);
    CPolylineFBase b = EmptyLike(source);
    SplitAt(xs, ys, st, a, b);
    head = std::move(a);
    rest = std::move(b);
}

} // namespace

// Lengths and fractions beyond the ends are clamped: the cut then falls on
// an end, one part is the whole polyline and the other its end point.
bool CPolylineFBase::CutByScale(float fraction, CPolylineFBase& head, CPolylineFBase& rest) const
{
    if (m_x.empty() || std::isnan(fraction))
    {
        EmptyOutputs(*this, head, rest);
        return false;
    }
    CutAt(*this, m_x, m_y, StationAtLength(m_x, m_y, double(fraction) * TotalLength(m_x, m_y), true), head, rest);
    return true;
}

bool CPolylineFBase::CutByLength(float length, CPolylineFBase& head, CPolylineFBase& rest) const
{
    if (m_x.empty() || std::isnan(length))
    {
        EmptyOutputs(*this, head, rest);
        return false;
    }
    CutAt(*this, m_x, m_y, StationAtLength(m_x, m_y, length, true), head, rest);
    return true;
}

bool CPolylineFBase::CutByPoint(float x, float y, CPolylineFBase& before, CPolylineFBase& after, float tolerance) const
{
    Station st{};
    if (!StationAtPoint(m_x, m_y, x, y, tolerance, st))
    {
        EmptyOutputs(*this, before, after);
        return false;
    }
    CutAt(*this, m_x, m_y, st, before, after);
    return true;
}

bool CPolylineFBase::Before(float x, float y, float tolerance)
{
    CPolylineFBase head;
    CPolylineFBase rest;
    if (!CutByPoint(x, y, head, rest, tolerance))
        return false;
    m_x.swap(head.m_x);
    m_y.swap(head.m_y);
    return true;
}

bool CPolylineFBase::After(float x, float y, float tolerance)
{
    CPolylineFBase head;
    CPolylineFBase rest;
    if (!CutByPoint(x, y, head, rest, tolerance))
        return false;
    m_x.swap(rest.m_x);
    m_y.swap(rest.m_y);
    return true;
}

namespace {

// The point d beyond end point e, along the direction from the nearest
// distinct point before it; the end point itself when there is no such
// direction, so the caller's count of added points still holds.
Pt Beyond(const std::vector<float>& xs, const std::vector<float>& ys, bool atStart, float d)
{
    const size_t n = xs.size();
    const size_t e = atStart ? 0 : n - 1;
    const Pt end{xs[e], ys[e]};
    if (!std::isfinite(d) || !Finite(end))
        return end;
    for (size_t k = 1; k < n; ++k)
    {
        const size_t i = atStart ? k : n - 1 - k;
        const Pt from{xs[i], ys[i]};
        const double len = Dist(from, end);
        if (len > 0 && std::isfinite(len))
            return {end.x + d * (end.x - from.x) / len, end.y + d * (end.y - from.y) / len};
    }
    return end;
}

} // namespace

void CPolylineFBase::ExtendBegin(float d)
{
    if (m_x.empty())
        return;
    const Pt p = Beyond(m_x, m_y, true, d);
    InsertPoint(0, ToFloat(p.x), ToFloat(p.y));
}

void CPolylineFBase::ExtendEnd(float d)
{
    if (m_x.empty())
        return;
    const Pt p = Beyond(m_x, m_y, false, d);
    AddPoint(ToFloat(p.x), ToFloat(p.y));
}

// This polyline keeps its direction, its flags and its own point at the
// joint; the other's joint point is dropped. Its end is tried before its
// start, the other's start before its end.
bool CPolylineFBase::Connected(const CPolylineFBase& other)
{
    if (&other == this || m_x.empty() || other.m_x.empty())
        return false;
    const size_t n = m_x.size();
    const size_t m = other.m_x.size();
    const Pt a0{m_x[0], m_y[0]};
    const Pt an{m_x[n - 1], m_y[n - 1]};
    const Pt b0{other.m_x[0], other.m_y[0]};
    const Pt bn{other.m_x[m - 1], other.m_y[m - 1]};
    // The other's points in the order they join on, without its joint point
    // (the first of them at our end, the last at our start).
    const auto join = [&](bool atEnd, bool reversed) {
        std::vector<float> xs(other.m_x);
        std::vector<float> ys(other.m_y);
        if (reversed)
        {
            std::reverse(xs.begin(), xs.end());
            std::reverse(ys.begin(), ys.end());
        }
        xs.erase(atEnd ? xs.begin() : xs.end() - 1);
        ys.erase(atEnd ? ys.begin() : ys.end() - 1);
        m_x.insert(atEnd ? m_x.end() : m_x.begin(), xs.begin(), xs.end());
        m_y.insert(atEnd ? m_y.end() : m_y.begin(), ys.begin(), ys.end());
        return true;
    };
    if (Dist(an, b0) < ClosedGap)
        return join(true, false);
    if (Dist(an, bn) < ClosedGap)
        return join(true, true);
    if (Dist(a0, bn) < ClosedGap)
        return join(false, false);
    if (Dist(a0, b0) < ClosedGap)
        return join(false, true);
    return false;
}

// Only vertices are emitted, no state is touched: the strip is recorded into
// display lists under the caller's colour, stipple and width. A point that
// is not finite breaks the strip.
void CPolylineFBase::Draw(float scale) const
{
    size_t i = 0;
    const size_t n = m_x.size();
    while (i < n)
    {
        size_t end = i;
        while (end < n && std::isfinite(m_x[end] * scale) && std::isfinite(m_y[end] * scale))
            ++end;
        if (end - i >= 2)
        {
            glBegin(GL_LINE_STRIP);
            for (size_t k = i; k < end; ++k)
                glVertex2f(m_x[k] * scale, m_y[k] * scale);
            glEnd();
        }
        i = end + 1;
    }
}

namespace {

// Half away from zero, as the model's own device drawing rounds; clamped
// into what device coordinates can hold.
int DeviceCoord(double v)
{
    return int(std::round(std::clamp(v, -1e9, 1e9)));
}

} // namespace

void CPolylineFBase::Draw(wxDC* dc, float scale) const
{
    if (!dc)
        return;
    std::vector<wxPoint> run;
    const auto flush = [&]() {
        if (run.size() >= 2)
            dc->DrawLines(int(run.size()), run.data());
        run.clear();
    };
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        const double x = double(m_x[i]) * scale;
        const double y = double(m_y[i]) * scale;
        if (!std::isfinite(x) || !std::isfinite(y))
        {
            flush();
            continue;
        }
        run.emplace_back(DeviceCoord(x), DeviceCoord(y));
    }
    flush();
}

// ---- line styles. Each maker appends pieces to out, carrying this
// polyline's flags, and leaves this polyline alone. Patterns run on across
// vertices; points that are not finite and collapsed segments are left out.

namespace {

void Emit(const CPolylineFBase& source, const Pieces& pieces, CPolylineFArray* out)
{
    for (const std::vector<Pt>& piece : pieces)
    {
        if (piece.size() < 2)
            continue;
        CPolylineFBase p = EmptyLike(source);
        for (const Pt& q : piece)
            p.AddPoint(ToFloat(q.x), ToFloat(q.y));
        out->Add(p);
    }
}

// The dot of the dotted styles: half a gap, so it stays a dot between
// its gaps.
std::vector<double> DottedPattern(double dash, double gap, int dots)
{
    std::vector<double> pattern{dash, gap};
    for (int i = 0; i < dots; ++i)
    {
        pattern.push_back(gap / 2);
        pattern.push_back(gap);
    }
    return pattern;
}

// The dashed styles: the pieces of the pattern along the points.
void EmitDashes(const CPolylineFBase& source, const std::vector<Pt>& points, const std::vector<double>& pattern,
                CPolylineFArray* out)
{
    if (!out)
        return;
    Pieces pieces;
    Dashes(Path(points), pattern, pieces);
    Emit(source, pieces, out);
}

} // namespace

void CPolylineFBase::MakeDashLine(CPolylineFArray* out, float dash, float gap)
{
    EmitDashes(*this, PointsOf(m_x, m_y), {Sane(dash), Sane(gap)}, out);
}

void CPolylineFBase::MakeDotDashLine(CPolylineFArray* out, float dash, float gap)
{
    EmitDashes(*this, PointsOf(m_x, m_y), DottedPattern(Sane(dash), Sane(gap), 1), out);
}

void CPolylineFBase::MakeDotDotDashLine(CPolylineFArray* out, float dash, float gap)
{
    EmitDashes(*this, PointsOf(m_x, m_y), DottedPattern(Sane(dash), Sane(gap), 2), out);
}

// Links like a chain stitch: lozenges `length` long and half as wide, end to
// end along the line, each a closed polyline; a last, shorter link takes up
// what is left.
void CPolylineFBase::MakeChainLine(CPolylineFArray* out, float length)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double len = Sane(length);
    Pieces pieces;
    if (!Repeatable(path, len))
    {
        pieces.push_back(path.p);
        Emit(*this, pieces, out);
        return;
    }
    const double total = path.Length();
    for (double s = 0; s < total - Coincide; s += len)
    {
        const double e = std::min(s + len, total);
        const double mid = (s + e) / 2;
        const double w = (e - s) / 4;
        const Pt a = path.PointAt(s);
        const Pt b = path.PointAt(e);
        const Pt m = path.PointAt(mid);
        const Pt n = path.LeftAt(mid);
        pieces.push_back({a, {m.x + w * n.x, m.y + w * n.y}, b, {m.x - w * n.x, m.y - w * n.y}, a});
    }
    Emit(*this, pieces, out);
}

// A zig-zag of amplitude wave / 2 turning every wave / 2 along the line,
// first to the left; it starts and ends on the line.
void CPolylineFBase::MakeWaveLine(CPolylineFArray* out, float wave)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double h = Sane(wave) / 2;
    std::vector<Pt> zig{path.p.front()};
    if (Repeatable(path, h))
    {
        double side = 1;
        for (double s = h / 2; s < path.Length(); s += h, side = -side)
        {
            const Pt p = path.PointAt(s);
            const Pt n = path.LeftAt(s);
            zig.push_back({p.x + side * h * n.x, p.y + side * h * n.y});
        }
        zig.push_back(path.p.back());
    }
    else
        zig = path.p;
    Emit(*this, Pieces{zig}, out);
}

// The line itself and ticks `length` apart, half as long, standing to the
// left of the direction of travel.
void CPolylineFBase::MakeWallLine(CPolylineFArray* out, float length)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double len = Sane(length);
    Pieces pieces{path.p};
    if (Repeatable(path, len))
    {
        for (double s = len / 2; s < path.Length(); s += len)
        {
            const Pt p = path.PointAt(s);
            const Pt n = path.LeftAt(s);
            pieces.push_back({p, {p.x + len / 2 * n.x, p.y + len / 2 * n.y}});
        }
    }
    Emit(*this, pieces, out);
}

// The double lines lie at space / 2 either side of the line, so the style
// keeps the line's place: the left one first, then the right one.
void CPolylineFBase::MakeDoubleSolidLine(CPolylineFArray* out, float space)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double half = Sane(space) / 2;
    Emit(*this, Pieces{Parallel(path, half), Parallel(path, -half)}, out);
}

void CPolylineFBase::MakeDoubleDashLine(CPolylineFArray* out, float space, float dash, float gap)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double half = Sane(space) / 2;
    Pieces pieces;
    Dashes(Path(Parallel(path, half)), {Sane(dash), Sane(gap)}, pieces);
    Dashes(Path(Parallel(path, -half)), {Sane(dash), Sane(gap)}, pieces);
    Emit(*this, pieces, out);
}

// Solid on the left, dashed on the right.
void CPolylineFBase::MakeSolidDashLine(CPolylineFArray* out, float space, float dash, float gap)
{
    if (!out)
        return;
    const Path path(PointsOf(m_x, m_y));
    if (!path.Usable())
        return;
    const double half = Sane(space) / 2;
    Pieces pieces{Parallel(path, half)};
    Dashes(Path(Parallel(path, -half)), {Sane(dash), Sane(gap)}, pieces);
    Emit(*this, pieces, out);
}

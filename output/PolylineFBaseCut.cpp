// CPolylineFBase: cutting in two, trimming, extending and joining.
#include "output/PolylineFBase.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "output/PolylineFMath.h"

using namespace PolylineFMath;

namespace {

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

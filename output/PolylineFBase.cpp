// CPolylineFBase: its points, measures and transforms, and drawing it.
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

#include "output/PolylineFMath.h"

using namespace PolylineFMath;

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

namespace {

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

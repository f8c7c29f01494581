// Drawing a marker: edge lines, the table grid and the placed instances.
#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"

namespace {
// More grid lines than this across one view draw none: a spacing that
// small is no grid anyone can see, and the loop would run for ever.
constexpr double MostLines = 100000;

struct View
{
    double x1, y1, x2, y2;
};

void Segment(double x1, double y1, double x2, double y2)
{
    glVertex2d(x1, y1);
    glVertex2d(x2, y2);
}

// The lattice indexes k whose line o + k × s lies in [lo, hi]; false when
// there are too many or the values are no numbers.
bool Range(double o, double s, double lo, double hi, double& k1, double& k2)
{
    if (s == 0 || !std::isfinite(o) || !std::isfinite(s) || !(lo <= hi))
        return false;
    double a = (lo - o) / s, b = (hi - o) / s;
    if (a > b)
        std::swap(a, b);
    k1 = std::ceil(a);
    k2 = std::floor(b);
    return std::isfinite(k1) && std::isfinite(k2) && k2 - k1 <= MostLines;
}

// Lines at o + k × s for k >= 0 only, from the last at or before lo (along
// the spacing's way) up to hi.
bool HalfRange(double o, double s, double lo, double hi, double& k1, double& k2)
{
    if (s == 0 || !std::isfinite(o) || !std::isfinite(s) || !(lo <= hi))
        return false;
    if (s > 0)
    {
        k1 = std::max(0.0, std::floor((lo - o) / s));
        k2 = std::floor((hi - o) / s);
    }
    else
    {
        // Lines run to the left of o: the view holds k from (hi - o) / s.
        k1 = std::max(0.0, std::ceil((hi - o) / s));
        k2 = std::floor((lo - o) / s);
    }
    return std::isfinite(k1) && std::isfinite(k2) && k2 - k1 <= MostLines;
}

void Verticals(const View& v, double ox, double sx)
{
    double k1, k2;
    if (!HalfRange(ox, sx, v.x1, v.x2, k1, k2))
        return;
    for (double k = k1; k <= k2; ++k)
        Segment(ox + k * sx, v.y1, ox + k * sx, v.y2);
}

void Horizontals(const View& v, double oy, double sy)
{
    double k1, k2;
    if (!HalfRange(oy, sy, v.y1, v.y2, k1, k2))
        return;
    for (double k = k1; k <= k2; ++k)
        Segment(v.x1, oy + k * sy, v.x2, oy + k * sy);
}

// The part of the line through (ax, ay) with direction (dx, dy) inside the
// view.
void ClippedLine(const View& v, double ax, double ay, double dx, double dy)
{
    double t1 = -INFINITY, t2 = INFINITY;
    auto slab = [&](double a, double d, double lo, double hi) {
        if (d == 0)
            return a >= lo && a <= hi;
        double u = (lo - a) / d, w = (hi - a) / d;
        if (u > w)
            std::swap(u, w);
        t1 = std::max(t1, u);
        t2 = std::min(t2, w);
        return true;
    };
    if (!slab(ax, dx, v.x1, v.x2) || !slab(ay, dy, v.y1, v.y2) || !(t1 < t2))
        return;
    Segment(ax + t1 * dx, ay + t1 * dy, ax + t2 * dx, ay + t2 * dy);
}

// Rising lines y = q (x - (ox + k sx)) and falling lines y = (oy + k sy) - q x.
void Diagonals(const View& v, double ox, double oy, double sx, double sy)
{
    const double q = sy / sx;
    const double xs[4] = {v.x1, v.x2, v.x2, v.x1}, ys[4] = {v.y1, v.y1, v.y2, v.y2};
    double c1 = INFINITY, c2 = -INFINITY, d1 = INFINITY, d2 = -INFINITY;
    for (int i = 0; i < 4; ++i)
    {
        const double c = xs[i] - ys[i] / q, d = ys[i] + q * xs[i];
        c1 = std::min(c1, c);
        c2 = std::max(c2, c);
        d1 = std::min(d1, d);
        d2 = std::max(d2, d);
    }
    double k1, k2;
    if (Range(ox, sx, c1, c2, k1, k2))
        for (double k = k1; k <= k2; ++k)
            ClippedLine(v, ox + k * sx, 0, 1, q);
    if (Range(oy, sy, d1, d2, k1, k2))
        for (double k = k1; k <= k2; ++k)
            ClippedLine(v, 0, oy + k * sy, 1, -q);
}

bool Odd(double k)
{
    return std::fmod(std::fabs(k), 2.0) == 1.0;
}

// Bricks in rows (rows true: lines along x, joints along y) or in columns.
// a is the coordinate across the rows, b the one along them.
void Bricks(const View& v, bool rows, double oa, double sa, double ob, double sb)
{
    const double a1 = rows ? v.y1 : v.x1, a2 = rows ? v.y2 : v.x2;
    const double b1 = rows ? v.x1 : v.y1, b2 = rows ? v.x2 : v.y2;
    auto line = [rows](double a, double bFrom, double bTo) {
        if (rows)
            Segment(bFrom, a, bTo, a);
        else
            Segment(a, bFrom, a, bTo);
    };
    double k1, k2;
    if (!Range(oa, sa, a1, a2, k1, k2))
        return;
    for (double k = k1; k <= k2; ++k)
        line(oa + k * sa, b1, b2);
    // The rows the view meets: from the one whose line k lies at or before
    // a1 to the last line within the view.
    const double lo = std::min(std::floor((a1 - oa) / sa), std::floor((a2 - oa) / sa));
    const double hi = std::max(std::floor((a1 - oa) / sa), std::floor((a2 - oa) / sa));
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > MostLines)
        return;
    for (double k = lo - 1; k <= hi + 1; ++k)
    {
        const double from = std::max(std::min(oa + k * sa, oa + (k + 1) * sa), a1);
        const double to = std::min(std::max(oa + k * sa, oa + (k + 1) * sa), a2);
        if (!(from < to))
            continue;
        const double shift = Odd(k) ? sb / 2 : 0;
        double m1, m2;
        if (!Range(ob + shift, sb, b1, b2, m1, m2))
            continue;
        for (double m = m1; m <= m2; ++m)
        {
            const double b = ob + shift + m * sb;
            if (rows)
                Segment(b, from, b, to);
            else
                Segment(from, b, to, b);
        }
    }
}
} // namespace

void COneMark::DrawTableGrid(float x1, float y1, float x2, float y2)
{
    View v{std::max(double(x1), 0.0), std::max(double(y1), 0.0),
           std::min(double(x2), double(m_markLength2) * 100 + 50), std::min(double(y2), double(m_width) * 100)};
    if (m_gridType <= 0 || m_gridType > 6 || !(v.x1 < v.x2) || !(v.y1 < v.y2))
        return;
    const double sx = m_gridSpaceX, sy = m_gridSpaceY, ox = m_gridOffsetX, oy = m_gridOffsetY;
    glColor3f(1.0f / 3, 1.0f / 3, 0);
    glBegin(GL_LINES);
    switch (m_gridType)
    {
    case 1:
        Verticals(v, ox, sx);
        break;
    case 2:
        Horizontals(v, oy, sy);
        break;
    case 3:
        Verticals(v, ox, sx);
        Horizontals(v, oy, sy);
        break;
    case 4:
        if (sx != 0 && sy != 0)
            Diagonals(v, ox, oy, sx, sy);
        break;
    case 5:
        if (sx != 0 && sy != 0)
            Bricks(v, true, oy, sy, ox, sx);
        break;
    case 6:
        if (sx != 0 && sy != 0)
            Bricks(v, false, ox, sx, oy, sy);
        break;
    default:
        break;
    }
    glEnd();
}

void COneMark::Draw(float x1, float y1, float x2, float y2)
{
    glColor3f(1, 0, 1);
    glBegin(GL_LINES);
    for (size_t k = 0; k < m_edgeLines.GetCount(); ++k)
    {
        const float x = m_edgeLines[k];
        glVertex2f(x, 0);
        glVertex2f(x, m_width * 100);
    }
    glEnd();

    DrawTableGrid(x1, y1, x2, y2);

    const CMarkData defaults;
    const CMarkData& t = m_markData ? *m_markData : defaults;
    const CCurMarkPieces* hand = m_markData ? m_markData->GetCurPieces() : nullptr;
    for (size_t r = 0; r < m_markInfo.GetCount(); ++r)
        for (size_t i = 0; i < m_markInfo[r]->methods.GetCount(); ++i)
        {
            bool held = false;
            for (size_t h = 0; hand && h < hand->GetCount() && !held; ++h)
                held = (*hand)[h].piece == m_markInfo[r]->piece && (*hand)[h].index == int(i);
            if (held)
                continue;
            const CPieceData* p = GetPieceData(int(r), int(i), true);
            if (!p)
                continue;
            float minX, minY, maxX, maxY;
            p->GetBoundBox2(minX, minY, maxX, maxY);
            if (x1 < maxX && x2 > minX && y1 < maxY && y2 > minY)
                p->Draw(t.IsShowSew(), t.IsShowFrame(), t.IsShowInner(), t.IsFillPiece(), t.IsShowGarment(),
                        t.IsShowMaterial(), t.IsShowName(), t.IsShowSize(), t.IsShowShrink(), t.IsShowGrain());
        }
}

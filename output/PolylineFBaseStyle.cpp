// CPolylineFBase: the line styles (dashed, dotted, chain, wave, wall and
// double lines), each made as a set of plain polylines.
#include "output/PolylineFBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "output/PolylineFArray.h"
#include "output/PolylineFMath.h"

using namespace PolylineFMath;

namespace {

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

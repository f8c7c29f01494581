/*
 * Builds the no-fit polygon of a moving shape's region against a fixed shape's region in integer
 * units, then measures offsets of the moving shape against it in the caller's unit. Build, or
 * BuildMoved, which copies another polygon under a sign and a shift, fills m_paths. Load then
 * turns m_paths into edges and a box and builds two accelerators for Query. The first is a grid
 * whose cells list their crossing edges first and then nearby edges sorted by a lower bound on
 * distance. The second is a coarse raster of outside marks and depth floors. Load must follow
 * every change to m_paths, since both accelerators are derived from its edges.
 */
#include "layrun/nest/NoFitPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

using namespace ClipperLib;

void CNoFitPolygon::Build(const CNestShape& fixed, const CNestShape& moving, double scale)
{
    const ClipperLib::Paths& a = fixed.Region();
    // Negating every point of the moving region gives -B, the reflection of the moving region
    // through the origin.
    ClipperLib::Paths negated = moving.Region();
    for (Path& ring : negated)
    {
        for (IntPoint& p : ring)
            p = IntPoint(-p.X, -p.Y);
    }
    // A meets B + t exactly when their outlines meet, or a ring of one lies
    // inside the other: the sum of the outlines, A moved by a point of -B,
    // and -B moved by a point of A.
    Clipper all;
    for (const Path& ring : negated)
    {
        ClipperLib::Paths swept;
        // Sweeps each ring of -B along the closed rings of the fixed region.
        MinkowskiSum(ring, a, swept, true);
        all.AddPaths(swept, ptSubject, true);
    }
    // The sweep alone covers only outlines meeting, so whole copies of -B placed at one point of A
    // add the offsets where one region lies inside the other.
    if (!a.empty() && !a.front().empty())
    {
        ClipperLib::Paths moved = negated;
        const IntPoint at = a.front().front();
        for (Path& ring : moved)
        {
            for (IntPoint& p : ring)
                p = IntPoint(p.X + at.X, p.Y + at.Y);
        }
        all.AddPaths(moved, ptSubject, true);
    }
    m_paths.clear();
    all.Execute(ctUnion, m_paths, pftNonZero, pftNonZero);
    // The union of many small parts can leave slivers between nearly equal
    // edges, read as holes or cracks. Grown and shrunk again by a few units
    // the polygon closes them; it only ever gains area, so no overlap is
    // lost. A hole still thinner than a few units is no pocket either.
    {
        ClipperOffset grow(2.0);
        grow.AddPaths(m_paths, jtMiter, etClosedPolygon);
        ClipperLib::Paths grown;
        // Grown by 16 units and then shrunk by 16, which closes cracks narrower than about 32
        // units.
        grow.Execute(grown, 16);
        ClipperOffset shrink(2.0);
        shrink.AddPaths(grown, jtMiter, etClosedPolygon);
        m_paths.clear();
        shrink.Execute(m_paths, -16);
    }
    ClipperLib::Paths kept;
    for (Path& ring : m_paths)
    {
        const double area = Area(ring);
        // Rings of negative area are the holes of Clipper's output.
        if (area < 0)
        {
            double perimeter = 0;
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                perimeter += std::hypot(double(ring[i].X - ring[j].X), double(ring[i].Y - ring[j].Y));
            // 2·area/perimeter is about the width of a thin hole, so holes under roughly 64 units
            // wide are dropped. E.g. a hole 10 units wide and 1000 long has area about 10000 and
            // perimeter about 2020, and 20000 < 129280. Dropping a hole only enlarges the polygon.
            if (-2 * area < 64 * perimeter)
                continue;
        }
        kept.push_back(std::move(ring));
    }
    m_paths.swap(kept);
    Load(scale);
}

void CNoFitPolygon::BuildMoved(const CNoFitPolygon& other, int sign, cInt dx, cInt dy, double scale)
{
    // Each point becomes sign·p + (dx, dy); a sign of -1 reflects the copy through the origin
    // before the shift.
    m_paths = other.m_paths;
    for (Path& ring : m_paths)
    {
        for (IntPoint& p : ring)
            p = IntPoint(sign * p.X + dx, sign * p.Y + dy);
    }
    Load(scale);
}

void CNoFitPolygon::Load(double scale)
{
    m_edges.clear();
    m_minX = m_minY = std::numeric_limits<double>::infinity();
    m_maxX = m_maxY = -m_minX;
    for (const Path& ring : m_paths)
    {
        // Rings of fewer than three points are ignored.
        if (ring.size() < 3)
            continue;
        for (size_t i = 0; i < ring.size(); ++i)
        {
            const IntPoint& p = ring[i];
            // The last vertex joins back to the first, closing each ring.
            const IntPoint& q = ring[(i + 1) % ring.size()];
            Edge e;
            e.side = 0;
            e.order = 0;
            e.near2 = 0;
            e.ax = double(p.X) / scale;
            e.ay = double(p.Y) / scale;
            e.dx = double(q.X) / scale - e.ax;
            e.dy = double(q.Y) / scale - e.ay;
            const double len2 = e.dx * e.dx + e.dy * e.dy;
            // A zero-length edge gets an inverse of 0, so its projection parameter is 0 and
            // distances measure to its start.
            e.inverse = len2 > 0 ? 1 / len2 : 0;
            m_edges.push_back(e);
            // Only edge starts are scanned for the box, which is enough because every vertex
            // starts one edge.
            m_minX = std::min(m_minX, e.ax);
            m_minY = std::min(m_minY, e.ay);
            m_maxX = std::max(m_maxX, e.ax);
            m_maxY = std::max(m_maxY, e.ay);
        }
    }
    // With no edges the box collapses to the origin.
    if (m_edges.empty())
        m_minX = m_minY = m_maxX = m_maxY = 0;
    BuildGrid();
    BuildFloor();
}

namespace {
// Squared point-to-segment distance using the edge's precomputed inverse squared length.
double SegmentDistance2(double x, double y, double ax, double ay, double dx, double dy, double inverse)
{
    const double px = x - ax;
    const double py = y - ay;
    double t = (px * dx + py * dy) * inverse;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = px - t * dx;
    const double ey = py - t * dy;
    return ex * ex + ey * ey;
}

int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Twice the signed area of abc: positive when c lies left of a→b, zero when collinear.
double Orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether the closed segment from (x0, y0) by (dx, dy) meets the box.
// The squared distance of a segment to a box it does not meet: that of an
// end of the segment to the box or of a corner of the box to the segment.
double SegmentBoxDistance2(double ax, double ay, double dx, double dy, double inverse, double bx0, double by0,
                           double bx1, double by1)
{
    auto toBox = [&](double x, double y) {
        const double ex = x < bx0 ? bx0 - x : (x > bx1 ? x - bx1 : 0);
        const double ey = y < by0 ? by0 - y : (y > by1 ? y - by1 : 0);
        return ex * ex + ey * ey;
    };
    // An end of the segment inside the box gives 0.
    return std::min({toBox(ax, ay), toBox(ax + dx, ay + dy), SegmentDistance2(bx0, by0, ax, ay, dx, dy, inverse),
                     SegmentDistance2(bx1, by0, ax, ay, dx, dy, inverse),
                     SegmentDistance2(bx0, by1, ax, ay, dx, dy, inverse),
                     SegmentDistance2(bx1, by1, ax, ay, dx, dy, inverse)});
}

// Liang–Barsky clipping: each box side narrows the parameter range [t0, t1], and an empty range
// means no contact.
bool SegmentMeetsBox(double x0, double y0, double dx, double dy, double bx0, double by0, double bx1, double by1)
{
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
    for (int i = 0; i < 4; ++i)
    {
        // A segment parallel to this side misses the box when it lies beyond that side.
        if (p[i] == 0)
        {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}
} // namespace

// Even-odd crossing test along a ray toward +x. The half-open rule (y0 > y) != (y1 > y) counts a
// vertex at height y once and never takes a horizontal edge, so dy is never zero in the division.
bool CNoFitPolygon::InsideByRay(double x, double y) const
{
    bool inside = false;
    for (const Edge& e : m_edges)
    {
        const double y0 = e.ay;
        const double y1 = e.ay + e.dy;
        if ((y0 > y) != (y1 > y))
        {
            const double cx = e.ax + (y - y0) * e.dx / e.dy;
            if (x < cx)
                inside = !inside;
        }
    }
    return inside;
}

void CNoFitPolygon::BuildGrid()
{
    m_grid.clear();
    m_cellEdges.clear();
    m_cells = 0;
    const size_t n = m_edges.size();
    // Below 8 edges, or with a flat box, no grid is built; m_cells stays 0 and queries scan every
    // edge.
    if (n < 8 || !(m_maxX > m_minX) || !(m_maxY > m_minY))
        return;
    // About 2√n cells per side, clamped to 2..32; e.g. 100 edges give 20 by 20 cells.
    m_cells = std::clamp(int(2 * std::sqrt(double(n))), 2, 32);
    m_cellW = (m_maxX - m_minX) / m_cells;
    m_cellH = (m_maxY - m_minY) / m_cells;
    m_cellInvW = 1 / m_cellW;
    m_cellInvH = 1 / m_cellH;
    const double size = std::hypot(m_cellW, m_cellH);
    m_grid.reserve(size_t(m_cells) * size_t(m_cells));
    m_cellEdges.reserve(size_t(m_cells) * size_t(m_cells) * 6);
    std::vector<uint32_t> others;
    for (int cy = 0; cy < m_cells; ++cy)
    {
        for (int cx = 0; cx < m_cells; ++cx)
        {
            const double x0 = m_minX + cx * m_cellW;
            const double y0 = m_minY + cy * m_cellH;
            const double x1 = x0 + m_cellW;
            const double y1 = y0 + m_cellH;
            // A reference point of the cell that no edge passes close by.
            double rx = 0;
            double ry = 0;
            double nearest2 = 0;
            for (int attempt = 0; attempt < 8; ++attempt)
            {
                // The first attempt uses the cell centre; the others use fixed offsets of up to
                // 0.37 of a cell from it.
                const double fx = 0.5 + 0.37 * std::sin(1.7 * attempt + 0.3) * (attempt > 0);
                const double fy = 0.5 + 0.37 * std::cos(2.3 * attempt + 0.1) * (attempt > 0);
                rx = x0 + fx * m_cellW;
                ry = y0 + fy * m_cellH;
                nearest2 = std::numeric_limits<double>::infinity();
                for (const Edge& e : m_edges)
                    nearest2 = std::min(nearest2, SegmentDistance2(rx, ry, e.ax, e.ay, e.dx, e.dy, e.inverse));
                // A point farther than 1e-6 of the cell diagonal from every edge gives nonzero
                // side signs; after eight attempts the last point is kept regardless.
                if (std::sqrt(nearest2) > 1e-6 * size)
                    break;
            }
            const double nearest = std::sqrt(nearest2);
            const double spread = std::max({std::hypot(rx - x0, ry - y0), std::hypot(rx - x1, ry - y0),
                                            std::hypot(rx - x0, ry - y1), std::hypot(rx - x1, ry - y1)});
            // A point of the cell lies at most nearest + spread from the
            // outline, so its nearest edge lies at most nearest + 2 spread
            // from the reference point.
            const double reach = nearest + 2 * spread + 1e-9 * size;
            Cell cell;
            cell.refX = rx;
            cell.refY = ry;
            cell.first = uint32_t(m_cellEdges.size());
            others.clear();
            for (size_t i = 0; i < n; ++i)
            {
                const Edge& e = m_edges[i];
                // Edges meeting the cell are listed first with the side the reference point lies
                // on, for InsideByCell.
                if (SegmentMeetsBox(e.ax, e.ay, e.dx, e.dy, x0, y0, x1, y1))
                {
                    m_cellEdges.push_back(e);
                    m_cellEdges.back().side = int8_t(Sign(Orient(e.ax, e.ay, e.ax + e.dx, e.ay + e.dy, rx, ry)));
                }
                else if (SegmentDistance2(rx, ry, e.ax, e.ay, e.dx, e.dy, e.inverse) <= reach * reach)
                    others.push_back(uint32_t(i));
            }
            cell.crossing = uint32_t(m_cellEdges.size() - cell.first);
            // How near each other edge can come to a point of the cell, a
            // little less for the rounding of the cell's bounds, nearest
            // first.
            const size_t from = m_cellEdges.size();
            // order is a 16-bit, 1-based position, so larger lists stay unsorted with bounds of 0
            // and the scan never stops early on them.
            const bool sorted = others.size() < 65535;
            for (uint32_t i : others)
            {
                Edge e = m_edges[i];
                if (!sorted)
                {
                    m_cellEdges.push_back(e);
                    continue;
                }
                // Later positions follow edge index, so ties in Escape go to the lower index;
                // crossing edges keep order 0 and win ties.
                e.order = uint16_t(m_cellEdges.size() - from + 1);
                const double near = std::sqrt(SegmentBoxDistance2(e.ax, e.ay, e.dx, e.dy, e.inverse, x0, y0, x1, y1)) -
                                    1e-9 * size;
                const float near2 = near > 0 ? float(near * near) : 0.0f;
                // The bound is stored as a float, stepped down when rounding raised it, so it
                // never exceeds the true squared distance.
                e.near2 = double(near2) > near * near ? std::nextafter(near2, 0.0f) : near2;
                m_cellEdges.push_back(e);
            }
            // The sort starts past the crossing edges, which stay in front; stability keeps equal
            // bounds in index order.
            std::stable_sort(m_cellEdges.begin() + std::ptrdiff_t(from), m_cellEdges.end(),
                             [](const Edge& a, const Edge& b) { return a.near2 < b.near2; });
            cell.count = uint32_t(m_cellEdges.size() - cell.first);
            // The reference point's inside flag is the start from which InsideByCell counts
            // crossings.
            cell.inside = InsideByRay(rx, ry) ? 1 : 0;
            m_grid.push_back(cell);
        }
    }
}

void CNoFitPolygon::BuildFloor()
{
    // Divides the box into FloorSide by FloorSide raster cells, judged from their centres. A cell
    // whose centre lies farther than half its diagonal from every edge lies wholly on one side:
    // Apart marks it outside, and an inside cell stores a depth floor in units of m_floorUnit.
    // Every other cell stays 0.
    const double w = (m_maxX - m_minX) / FloorSide;
    const double h = (m_maxY - m_minY) / FloorSide;
    m_floor.assign(size_t(FloorSide) * FloorSide, 0);
    m_floorInvW = m_floorInvH = m_floorUnit = 0;
    if (m_edges.empty() || !(w > 0) || !(h > 0))
        return;
    m_floorInvW = 1 / w;
    m_floorInvH = 1 / h;
    const double extent = std::max(m_maxX - m_minX, m_maxY - m_minY);
    // No depth exceeds half the extent.
    m_floorUnit = extent / 2 / (Apart - 1);
    // Every point of a raster cell lies within half its diagonal of the centre, so its depth is at
    // least nearest - half.
    const double half = 0.5 * std::hypot(w, h);
    const double slack = 1e-9 * extent;
    for (int fy = 0; fy < FloorSide; ++fy)
    {
        for (int fx = 0; fx < FloorSide; ++fx)
        {
            const double x = m_minX + (fx + 0.5) * w;
            const double y = m_minY + (fy + 0.5) * h;
            const Edge* edges = m_edges.data();
            size_t count = m_edges.size();
            // With a grid, the cell's list holds the nearest edge to the centre.
            const Cell* cell = m_cells > 0 ? &m_grid[CellAt(x, y)] : nullptr;
            const bool inside = Inside(cell, x, y);
            if (cell)
            {
                // The cell's list holds the nearest edge to any of its points.
                edges = m_cellEdges.data() + cell->first;
                count = cell->count;
            }
            double nearest2 = std::numeric_limits<double>::infinity();
            for (size_t k = 0; k < count; ++k)
                nearest2 = std::min(nearest2, SegmentDistance2(x, y, edges[k].ax, edges[k].ay, edges[k].dx,
                                                               edges[k].dy, edges[k].inverse));
            const double nearest = std::sqrt(nearest2);
            uint8_t& q = m_floor[size_t(fy) * FloorSide + size_t(fx)];
            if (nearest > half + slack)
            {
                if (!inside)
                    q = Apart;
                else
                {
                    const double low = nearest - half - slack;
                    int units = std::min(int(Apart) - 1, int(low / m_floorUnit));
                    // Steps units down until units · m_floorUnit ≤ low holds despite rounding, so
                    // the floor never overstates the depth.
                    while (units > 0 && units * m_floorUnit > low)
                        --units;
                    q = uint8_t(units);
                }
            }
        }
    }
}

// Counts crossings of the segment from the cell's reference point to (x, y) with the cell's
// crossing edges, starting from the reference point's flag. With (x, y) in the cell, any edge
// crossing that segment meets the cell and is listed. Returns -1 for any zero orientation, a touch
// or collinear case, leaving the decision to the ray test.
inline __attribute__((always_inline)) int CNoFitPolygon::InsideByCell(const Cell& cell, double x, double y) const
{
    const double rx = cell.refX;
    const double ry = cell.refY;
    int inside = int(cell.inside);
    const Edge* edges = m_cellEdges.data() + cell.first;
    for (uint32_t k = 0; k < cell.crossing; ++k)
    {
        const Edge& e = edges[k];
        const double bx = e.ax + e.dx;
        const double by = e.ay + e.dy;
        const int o1 = e.side;
        const int o2 = Sign(Orient(e.ax, e.ay, bx, by, x, y));
        // Both ends strictly on the same side of the edge: no crossing.
        if (o1 * o2 > 0)
            continue;
        const int o3 = Sign(Orient(rx, ry, x, y, e.ax, e.ay));
        const int o4 = Sign(Orient(rx, ry, x, y, bx, by));
        // Both edge ends strictly on the same side of the segment: no crossing.
        if (o3 * o4 > 0)
            continue;
        if (o1 == 0 || o2 == 0 || o3 == 0 || o4 == 0)
            return -1;
        inside ^= 1;
    }
    return inside;
}

inline __attribute__((always_inline)) bool CNoFitPolygon::Inside(const Cell* cell, double x, double y) const
{
    if (cell)
    {
        const int by = InsideByCell(*cell, x, y);
        if (by >= 0)
            return by > 0;
    }
    return InsideByRay(x, y);
}

double CNoFitPolygon::Depth(double x, double y) const
{
    return Query<false>(x, y, nullptr, nullptr);
}

double CNoFitPolygon::Escape(double x, double y, double& toX, double& toY) const
{
    // An offset outside the polygon returns depth 0 and leaves the escape point at (x, y).
    toX = x;
    toY = y;
    return Query<true>(x, y, &toX, &toY);
}

template <bool Point> double CNoFitPolygon::Query(double x, double y, double* toX, double* toY) const
{
    // Offsets outside the box are apart and have depth 0.
    if (!InBox(x, y))
        return 0;
    // The raster tells most offsets apart, and those deep inside.
    const double floor = FloorAt(x, y);
    // A negative raster value marks the offset as surely outside.
    if (floor < 0)
        return 0;
    // A positive floor already proves the offset is inside, so the point-in-polygon test is
    // skipped.
    const bool known = floor > 0;
    const Edge* edges = m_edges.data();
    size_t count = m_edges.size();
    const Cell* cell = m_cells > 0 ? &m_grid[CellAt(x, y)] : nullptr;
    if (!known && !Inside(cell, x, y))
        return 0;
    if (cell)
    {
        edges = m_cellEdges.data() + cell->first;
        count = cell->count;
    }
    double best = std::numeric_limits<double>::infinity();
    size_t nearest = 0;
    double nearestT = 0;
    for (size_t k = 0; k < count; ++k)
    {
        const Edge& e = edges[k];
        // This edge and those after it lie no nearer (for the nearest
        // point, no nearer and none taken in place of an equally near one).
        if (Point ? double(e.near2) > best : double(e.near2) >= best)
            break;
        const double px = x - e.ax;
        const double py = y - e.ay;
        double t = (px * e.dx + py * e.dy) * e.inverse;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double ex = px - t * e.dx;
        const double ey = py - t * e.dy;
        const double d2 = ex * ex + ey * ey;
        if (d2 < best || (Point && d2 == best && e.order < edges[nearest].order))
        {
            best = d2;
            if (Point)
            {
                nearest = k;
                nearestT = t;
            }
        }
    }
    // The escape point is the foot of the nearest edge at its clamped parameter.
    if (Point && count > 0)
    {
        *toX = edges[nearest].ax + nearestT * edges[nearest].dx;
        *toY = edges[nearest].ay + nearestT * edges[nearest].dy;
    }
    // For an inside offset, the distance to the nearest edge is the depth.
    return std::sqrt(best);
}

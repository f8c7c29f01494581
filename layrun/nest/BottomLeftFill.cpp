/*
 * Places items one by one at the leftmost, then lowest, position where they overlap nothing, using
 * the no-fit polygons the model holds between shapes. An item whose state has a shape below zero
 * is not yet placed. Place treats the model's fixed parts and every other placed item as
 * obstacles, and Overlap measures penetration against the same set. Fill drives Place in the given
 * order.
 */
#include "layrun/nest/BottomLeftFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ClipperLib;

double CBottomLeftFill::Overlap(const std::vector<NESTSTATE>& state, int item, int shape, double x, double y) const
{
    // The result is the sum of penetration depths above the tolerance, so 0 means the shape fits
    // at (x, y) without touching anything by more than the tolerance.
    double sum = 0;
    const double tolerance = m_model.Tolerance();
    for (const NESTFIXED& f : m_model.Fixed())
    {
        const double d = m_model.Nfp(f.shape, shape).Depth(x - f.x, y - f.y);
        if (d > tolerance)
            sum += d;
    }
    for (size_t j = 0; j < state.size(); ++j)
    {
        if (int(j) == item || state[j].shape < 0)
            continue;
        const double d = m_model.Nfp(state[j].shape, shape).Depth(x - state[j].x, y - state[j].y);
        if (d > tolerance)
            sum += d;
    }
    return sum;
}

bool CBottomLeftFill::Fill(const std::vector<int>& order, std::vector<NESTSTATE>& state,
                           const std::atomic<bool>* stop) const
{
    // Already placed items are skipped, and an item Place cannot fit stays unplaced while Fill
    // still returns true; only a raised stop gives false.
    for (int item : order)
    {
        if (stop && stop->load())
            return false;
        if (state[size_t(item)].shape < 0)
            Place(state, item);
    }
    return true;
}

bool CBottomLeftFill::Place(std::vector<NESTSTATE>& state, int item) const
{
    const double scale = m_model.Scale();
    const double tolerance = m_model.Tolerance();
    struct Obstacle
    {
        int shape;
        double x;
        double y;
    };
    std::vector<Obstacle> obstacles;
    for (const NESTFIXED& f : m_model.Fixed())
        obstacles.push_back({f.shape, f.x, f.y});
    for (size_t j = 0; j < state.size(); ++j)
    {
        if (int(j) != item && state[j].shape >= 0)
            obstacles.push_back({state[j].shape, state[j].x, state[j].y});
    }

    bool found = false;
    NESTSTATE best;
    for (int shape : m_model.Items()[size_t(item)].shapes)
    {
        const CNestShape& s = m_model.Shape(shape);
        // yMax is the highest bottom edge that keeps the shape below Top, so a shape taller than
        // the band is skipped.
        const double yMax = m_model.Top() - s.Height();
        if (yMax < m_model.Bottom())
            continue;
        // Right of every no-fit polygon the whole band is free.
        double right = m_model.Left();
        for (const Obstacle& o : obstacles)
            right = std::max(right, o.x + m_model.Nfp(o.shape, shape).MaxX());
        // The margin keeps the fallback position clear of the rightmost polygon edge.
        right += 2 * tolerance;

        // The band is rounded inward onto the integer grid, so its corners never lie outside the
        // bounds.
        const cInt x0 = cInt(std::ceil(m_model.Left() * scale));
        const cInt x1 = std::max(x0, cInt(std::floor(right * scale)));
        const cInt y0 = cInt(std::ceil(m_model.Bottom() * scale));
        const cInt y1 = std::max(y0, cInt(std::floor(yMax * scale)));
        Clipper clipper;
        bool any = false;
        for (const Obstacle& o : obstacles)
        {
            const CNoFitPolygon& nfp = m_model.Nfp(o.shape, shape);
            // Polygons lying wholly above or below the band cannot cut it and are left out.
            if (o.y + nfp.MaxY() < m_model.Bottom() || o.y + nfp.MinY() > yMax)
                continue;
            const cInt dx = cInt(std::llround(o.x * scale));
            const cInt dy = cInt(std::llround(o.y * scale));
            Paths moved = nfp.Paths();
            for (Path& ring : moved)
            {
                for (IntPoint& p : ring)
                    p = IntPoint(p.X + dx, p.Y + dy);
            }
            clipper.AddPaths(moved, ptClip, true);
            any = true;
        }
        std::vector<IntPoint> candidates;
        // A band under two grid units tall is treated as the line along the bottom, and the free
        // parts of that line give the candidates.
        if (y1 - y0 >= 2)
        {
            const Path band{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            if (!any)
                candidates.push_back(band[0]);
            else
            {
                clipper.AddPath(band, ptSubject, true);
                Paths free;
                // The band minus the union of the moved polygons is the free area, and its
                // vertices become the candidates.
                clipper.Execute(ctDifference, free, pftNonZero, pftNonZero);
                for (const Path& ring : free)
                    candidates.insert(candidates.end(), ring.begin(), ring.end());
            }
        }
        else
        {
            // No room across: the free places lie on one line.
            const Path line{{x0, y0}, {x1, y0}};
            if (!any)
                candidates.push_back(line[0]);
            else
            {
                clipper.AddPath(line, ptSubject, false);
                PolyTree tree;
                clipper.Execute(ctDifference, tree, pftNonZero, pftNonZero);
                Paths open;
                OpenPathsFromPolyTree(tree, open);
                for (const Path& p : open)
                    candidates.insert(candidates.end(), p.begin(), p.end());
            }
        }
        // Sorting by x then y makes the first candidate that fits the leftmost-lowest one. The
        // loop stops once x passes the best of the earlier shapes by more than the tolerance.
        std::sort(candidates.begin(), candidates.end(), [](const IntPoint& a, const IntPoint& b) {
            return a.X < b.X || (a.X == b.X && a.Y < b.Y);
        });
        NESTSTATE pick;
        bool picked = false;
        for (const IntPoint& c : candidates)
        {
            const double x = std::max(m_model.Left(), double(c.X) / scale);
            // Rounding to the grid may put a point just outside the bounds, and clamping brings it
            // back.
            const double y = std::clamp(double(c.Y) / scale, m_model.Bottom(), yMax);
            if (found && x > best.x + tolerance)
                break;
            if (Overlap(state, item, shape, x, y) == 0)
            {
                pick = {shape, x, y};
                picked = true;
                break;
            }
        }
        if (!picked)
            pick = {shape, std::max(right, m_model.Left()), m_model.Bottom()};
        // Left comes first, then low: with tolerance 0.01 and best at (10, 5), a pick at (10.005,
        // 2) wins and a pick at (10.02, 0) does not.
        if (!found || pick.x < best.x - tolerance || (pick.x <= best.x + tolerance && pick.y < best.y))
        {
            best = pick;
            found = true;
        }
    }
    // The result is false only when no shape of the item fits the band's height.
    if (!found)
        return false;
    state[size_t(item)] = best;
    return true;
}

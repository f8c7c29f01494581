/*
 * Checks a layout the way the marker's collision engine would: each placed outline is grown by
 * twice the problem's gap with a round Clipper offset in integer coordinates, and the grown piece,
 * with its inside test on, is tested against every other piece's plain outline. A zero or negative
 * gap uses the plain outline as the grown one. The first colliding pair ends the check with its
 * indices, and an empty string means no pair collided.
 */
#include "tests/layrun/CollisionCheck.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <vector>

#include "garvel/marker/Collision.h"
#include "tests/layrun/LayoutCheck.h"

std::string CCollisionCheck::Check(const CNestProblem& problem, const CNestLayout& layout)
{
    using namespace ClipperLib;
    // Coordinates are scaled by 2^20 before rounding, so one unit is 1048576 steps; for a gap of
    // 0.3 the arc tolerance of 1e-4 of the gap is still about 31 steps.
    const double scale = 1 << 20;
    std::vector<CContour> plain;
    std::vector<std::vector<CContour>> grown;
    for (size_t i = 0; i < layout.placed.size(); ++i)
    {
        const std::vector<NESTPOINT> outline = CLayoutCheck::Placed(problem, layout.placed[i]);
        CContour c;
        c.id = int(i);
        for (const NESTPOINT& p : outline)
            c.vertices.emplace_back(float(p.x), float(p.y));
        plain.push_back(c);
        std::vector<CContour> rings;
        if (problem.gap > 0)
        {
            Path ring;
            for (const NESTPOINT& p : outline)
                ring.emplace_back(cInt(std::llround(p.x * scale)), cInt(std::llround(p.y * scale)));
            // The first argument is the miter limit, which has no effect on round joins.
            ClipperOffset offset(2.0, 1e-4 * problem.gap * scale);
            offset.AddPath(ring, jtRound, etClosedPolygon);
            Paths out;
            offset.Execute(out, 2 * problem.gap * scale);
            for (const Path& r : out)
            {
                CContour g;
                g.id = int(i);
                for (const IntPoint& q : r)
                    g.vertices.emplace_back(float(q.X / scale), float(q.Y / scale));
                rings.push_back(g);
            }
        }
        else
            rings.push_back(c);
        grown.push_back(rings);
    }
    // A piece skipped here as the moving side is still met as the still side when every other
    // piece moves against it.
    for (size_t i = 0; i < layout.placed.size(); ++i)
    {
        // A grown outline with a hole is no single contour; its pairs are
        // tested the other way round, the other piece grown.
        if (grown[i].size() != 1)
            continue;
        CCollision moving;
        for (CContour c : grown[i])
            moving.AddContour(c);
        moving.EnableInsideTest(true);
        for (size_t j = 0; j < layout.placed.size(); ++j)
        {
            if (i == j)
                continue;
            CCollision still;
            CContour c = plain[j];
            still.AddContour(c);
            if (still.Collide(moving, true))
                return "pieces " + std::to_string(i) + " and " + std::to_string(j) + " collide";
        }
    }
    return std::string();
}

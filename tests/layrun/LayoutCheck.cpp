/*
 * Rebuilds each placement's outline from its piece and checks a layout with polygon clipping
 * alone. Placed mirrors the outline across the x axis when flipped, turns it, then moves it so its
 * lowest x and y land on the placement's x and y. Check builds every outline through Placed, stops
 * at the first point outside the margins or a stated length unlike the furthest x reached, then
 * scales the outlines to integers, grows each by the gap and compares every pair whose boxes meet
 * by their shared area. The first fault is returned as text, and an empty string means the layout
 * passed.
 */
#include "tests/layrun/LayoutCheck.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace ClipperLib;

std::vector<NESTPOINT> CLayoutCheck::Placed(const CNestProblem& problem, const NESTPLACED& placed)
{
    std::vector<NESTPOINT> out;
    // An index outside the problem's pieces gives an empty outline, which Check reports as a
    // placement naming no piece.
    if (placed.piece < 0 || size_t(placed.piece) >= problem.pieces.size())
        return out;
    const long double a = (long double)placed.angle * 3.14159265358979323846264338327950288L / 180.0L;
    long double c = std::cos(a);
    long double s = std::sin(a);
    // Whole quarter turns exactly.
    const long double q = placed.angle / 90.0L;
    // Whole quarter turns take exact 0 and ±1 instead of sine and cosine values only near zero;
    // for example, 270 degrees gives q 3, so c is 0 and s is -1.
    if (q == std::round(q))
    {
        // The double modulo keeps k in 0 to 3 for negative turns: -90 gives -1 % 4 = -1, then +4
        // gives 3.
        const long k = ((long(std::llround(q)) % 4) + 4) % 4;
        c = k == 0 ? 1 : (k == 2 ? -1 : 0);
        s = k == 1 ? 1 : (k == 3 ? -1 : 0);
    }
    // The least turned x and y are taken so the outline's lower left corner can be moved onto the
    // placement's x and y.
    long double minX = 1e300L, minY = 1e300L;
    std::vector<std::pair<long double, long double>> turned;
    for (const NESTPOINT& p : problem.pieces[size_t(placed.piece)].outline)
    {
        const long double y = placed.flip ? -(long double)p.y : (long double)p.y;
        const long double x = p.x;
        turned.emplace_back(x * c - y * s, x * s + y * c);
        minX = std::min(minX, turned.back().first);
        minY = std::min(minY, turned.back().second);
    }
    for (const auto& [x, y] : turned)
        out.push_back({double(x - minX + placed.x), double(y - minY + placed.y)});
    return out;
}

std::string CLayoutCheck::Check(const CNestProblem& problem, const CNestLayout& layout, double areaTolerance,
                                double lengthTolerance)
{
    std::ostringstream fault;
    std::vector<std::vector<NESTPOINT>> outlines;
    // Reach starts at the strip width and grows to the largest absolute coordinate, which bounds
    // the integer scale below.
    double reach = problem.width;
    double usedLength = 0;
    for (size_t i = 0; i < layout.placed.size(); ++i)
    {
        outlines.push_back(Placed(problem, layout.placed[i]));
        if (outlines.back().empty())
            return "placement " + std::to_string(i) + " names no piece";
        for (const NESTPOINT& p : outlines.back())
        {
            reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
            usedLength = std::max(usedLength, p.x);
            if (p.x < problem.marginLeft - lengthTolerance || p.y < problem.marginBottom - lengthTolerance ||
                p.y > problem.width - problem.marginTop + lengthTolerance)
            {
                fault << "placement " << i << " leaves the cloth at (" << p.x << ", " << p.y << ")";
                return fault.str();
            }
        }
    }
    if (std::fabs(usedLength - layout.length) > lengthTolerance)
    {
        fault << "the layout gives its length as " << layout.length << ", its pieces reach " << usedLength;
        return fault.str();
    }

    // This is the largest power of two keeping coordinates under 1e9: a reach of 150 gives
    // log2(1e9/151), about 22.66, so the scale is 2^22.
    const double scale = std::ldexp(1.0, int(std::floor(std::log2(1e9 / (reach + 1)))));
    std::vector<Paths> grown;
    std::vector<IntRect> boxes;
    for (const std::vector<NESTPOINT>& outline : outlines)
    {
        Path ring;
        for (const NESTPOINT& p : outline)
            ring.emplace_back(cInt(std::llround(p.x * scale)), cInt(std::llround(p.y * scale)));
        Paths region;
        // Even-odd simplifying splits an outline drawn with a cut to its hole into rings that do
        // not cross themselves.
        SimplifyPolygon(ring, region, pftEvenOdd);
        if (problem.gap > 0)
        {
            // The arc tolerance is a thousandth of the scaled gap, and each outline grows by the
            // whole gap.
            ClipperOffset offset(2.0, problem.gap * scale * 1e-3);
            offset.AddPaths(region, jtRound, etClosedPolygon);
            offset.Execute(region, problem.gap * scale);
        }
        grown.push_back(region);
        IntRect box{0, 0, 0, 0};
        bool first = true;
        for (const Path& r : region)
        {
            for (const IntPoint& p : r)
            {
                if (first)
                    box = {p.X, p.Y, p.X, p.Y};
                first = false;
                box.left = std::min(box.left, p.X);
                box.top = std::min(box.top, p.Y);
                box.right = std::max(box.right, p.X);
                box.bottom = std::max(box.bottom, p.Y);
            }
        }
        boxes.push_back(box);
    }
    for (size_t i = 0; i < grown.size(); ++i)
    {
        for (size_t j = i + 1; j < grown.size(); ++j)
        {
            // Boxes that only touch or lie apart can share no area, so the clipping for that pair
            // is skipped.
            if (boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top)
                continue;
            Clipper c;
            c.AddPaths(grown[i], ptSubject, true);
            c.AddPaths(grown[j], ptClip, true);
            Paths common;
            c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
            double area = 0;
            for (const Path& r : common)
                area += Area(r);
            // Ring areas are summed in scaled units and divided by scale squared to return to
            // problem units before the tolerance test.
            area = std::fabs(area) / (scale * scale);
            if (area > areaTolerance)
            {
                fault << "placements " << i << " and " << j << " overlap by an area of " << area;
                return fault.str();
            }
        }
    }
    return std::string();
}

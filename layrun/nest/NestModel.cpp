/*
 * Turns a nesting problem into the model the search works on. Prepare clamps the margins, picks an
 * integer scale and a gap slack, and builds one shared shape per piece, angle and flip through
 * ShapeOf. It then sets the kept instances and the items, each with the orientations that fit
 * across the band, works out the area and the lower bound of the length, and builds the no-fit
 * polygons on a pool of threads. Prepare must run first: ShapeOf reads the problem it stores, and
 * Verify and CheckKept read the shapes, scale, margins and tolerance it sets. Verify checks a
 * layout on the pieces' bodies by integer clipping, and CheckKept checks the kept instances
 * against each other and the cloth.
 */
#include "layrun/nest/NestModel.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include <polyclipping/clipper.hpp>

using ClipperLib::cInt;

namespace {
// Shapes of more vertices are simplified outwards before the no-fit
// polygons are made (their cost grows with the product of the counts).
constexpr size_t VertexBudget = 48;

double NormalAngle(double a)
{
    // fmod keeps the sign of a, so -90 stays -90 and is lifted to 270; a value a hair under 360 is
    // folded to 0 so that it matches the shape built at 0.
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360.0;
    if (a >= 360.0 - 1e-9)
        a = 0;
    return a;
}
} // namespace

int CNestModel::ShapeOf(int piece, double angle, bool flip, std::string& error)
{
    angle = NormalAngle(angle);
    // Shapes are shared: the same piece, flip and normalised angle (within 1e-9) return the index
    // already built, so 450 and 90 give one shape.
    for (size_t i = 0; i < m_shapes.size(); ++i)
    {
        const CNestShape& s = m_shapes[i];
        if (s.piece == piece && s.flip == flip && std::fabs(s.angle - angle) < 1e-9)
            return int(i);
    }
    CNestShape shape;
    const NESTPIECE& p = m_problem->pieces[size_t(piece)];
    // Build takes the gap, grow and scale set by Prepare, so ShapeOf only runs after those are
    // set; a failed build leaves m_shapes unchanged.
    if (!shape.Build(p.outline, angle, flip, m_gap, m_grow, m_scale, VertexBudget))
    {
        error = "the outline of piece " + std::to_string(piece) + (p.name.empty() ? "" : " (" + p.name + ")") +
                " has no area";
        return -1;
    }
    shape.piece = piece;
    m_shapes.push_back(std::move(shape));
    return int(m_shapes.size() - 1);
}

bool CNestModel::Prepare(const CNestProblem& problem, int threads, const std::atomic<bool>* stop, std::string& error,
                         double keptTolerance)
{
    // Every list is rebuilt, so the model can be prepared again; the problem is kept by pointer
    // and read later by ShapeOf and CheckKept.
    m_keptConflict = false;
    m_problem = &problem;
    m_shapes.clear();
    m_nfp.clear();
    m_items.clear();
    m_fixed.clear();
    m_dropped.clear();

    // Negative margins count as zero, and the usable band runs from m_bottom up to m_top: width
    // 150 with margins 5 and 5 gives 5 to 145.
    m_left = std::max(0.0, problem.marginLeft);
    m_bottom = std::max(0.0, problem.marginBottom);
    m_top = problem.width - std::max(0.0, problem.marginTop);
    if (!std::isfinite(problem.width) || !std::isfinite(m_top) || !std::isfinite(m_left) || m_top <= m_bottom)
    {
        error = "the cloth leaves no room between its margins";
        return false;
    }
    const double gap = std::isfinite(problem.gap) ? std::max(0.0, problem.gap) : 0.0;

    // The scale keeps every integer coordinate of the region arithmetic
    // within the library's fast range over the longest strip the pieces
    // could need, laid one after another.
    double longest = m_left;
    double area = 0;
    for (const NESTPIECE& p : problem.pieces)
    {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        double twice = 0;
        // j trails i around the ring, so the sum is the shoelace formula, twice the signed area
        // whatever the winding; an empty outline never enters the loop and is skipped below.
        for (size_t i = 0, j = p.outline.size() - 1; i < p.outline.size(); j = i++)
        {
            minX = std::min(minX, p.outline[i].x);
            minY = std::min(minY, p.outline[i].y);
            maxX = std::max(maxX, p.outline[i].x);
            maxY = std::max(maxY, p.outline[i].y);
            twice += p.outline[j].x * p.outline[i].y - p.outline[i].x * p.outline[j].y;
        }
        if (p.outline.empty())
            continue;
        const double diagonal = std::hypot(maxX - minX, maxY - minY) + 2 * gap;
        if (!std::isfinite(diagonal))
        {
            error = "piece " + std::to_string(&p - problem.pieces.data()) + " has coordinates out of range";
            return false;
        }
        // Each instance may add its diagonal plus the gap on both sides; a negative count adds
        // nothing.
        longest += std::max(0, p.count) * diagonal;
        area += std::max(0, p.count) * std::fabs(twice) / 2;
    }
    for (const NESTPLACED& k : problem.kept)
        longest = std::max(longest, std::fabs(k.x) + std::fabs(k.y));
    longest += problem.width;
    m_scale = 1e5;
    // Example: a longest of 10000 gives 1e9 at 1e5, which is too much, and 1e8 at 1e4, which
    // stays; the scale never falls below 1e-3.
    while (m_scale > 1e-3 && longest * m_scale > 4e8)
        m_scale /= 10;
    // Room for the rounding of this engine, of the six decimals a session
    // file keeps and of the single precision the marker computes in.
    const double typical = std::max(problem.width, area / std::max(problem.width, 1e-9) * 1.5);
    // At scale 1e4 the last term is 0.004, so the slack is at least that much. Shapes grow by the
    // gap plus the slack, and the checks allow a quarter of it.
    const double slack = std::max({1e-3, 4e-7 * typical, 40.0 / m_scale});
    m_gap = gap;
    m_grow = gap + slack;
    m_tolerance = slack / 4;

    auto validPiece = [&](int piece) { return piece >= 0 && size_t(piece) < problem.pieces.size(); };
    for (const NESTPLACED& k : problem.kept)
    {
        // Kept entries that name no piece are skipped rather than refused.
        if (!validPiece(k.piece))
            continue;
        NESTFIXED f;
        f.piece = k.piece;
        f.shape = ShapeOf(k.piece, k.angle, k.flip, error);
        if (f.shape < 0)
            return false;
        f.x = k.x;
        f.y = k.y;
        m_fixed.push_back(f);
    }

    if (keptTolerance >= 0 && !CheckKept(keptTolerance, error))
    {
        m_keptConflict = true;
        return false;
    }

    const double usable = m_top - m_bottom;
    // Starts are handed out per piece in the order given: the c-th instance of a piece takes the
    // c-th start of that piece, and surplus starts go unused.
    std::vector<size_t> nextStart(problem.pieces.size(), 0);
    std::vector<std::vector<const NESTPLACED*>> starts(problem.pieces.size());
    for (const NESTPLACED& s : problem.start)
    {
        if (validPiece(s.piece))
            starts[size_t(s.piece)].push_back(&s);
    }
    for (size_t pi = 0; pi < problem.pieces.size(); ++pi)
    {
        const NESTPIECE& p = problem.pieces[pi];
        std::vector<double> angles;
        for (double a : p.angles)
        {
            if (!std::isfinite(a))
                continue;
            a = NormalAngle(a);
            // Angles that are equal after normalising, such as 0 and 360, yield one shape.
            if (std::none_of(angles.begin(), angles.end(), [&](double b) { return std::fabs(a - b) < 1e-9; }))
                angles.push_back(a);
        }
        if (angles.empty())
            angles.push_back(0);
        for (int c = 0; c < p.count; ++c)
        {
            NESTITEM item;
            item.piece = int(pi);
            for (double a : angles)
            {
                const int s = ShapeOf(int(pi), a, false, error);
                if (s < 0)
                    return false;
                // Only orientations whose height fits between the margins are offered; an item
                // with none that fit is dropped, and its piece is recorded once for each such
                // instance.
                if (m_shapes[size_t(s)].Height() <= usable)
                    item.shapes.push_back(s);
            }
            if (nextStart[pi] < starts[pi].size())
            {
                const NESTPLACED& s = *starts[pi][nextStart[pi]++];
                const int shape = ShapeOf(int(pi), s.angle, s.flip, error);
                if (shape < 0)
                    return false;
                // A start whose shape is too tall is consumed but ignored; a start with a
                // non-finite place still adds its shape but sets no start.
                if (m_shapes[size_t(shape)].Height() <= usable)
                {
                    if (std::find(item.shapes.begin(), item.shapes.end(), shape) == item.shapes.end())
                        item.shapes.push_back(shape);
                    item.hasStart = std::isfinite(s.x) && std::isfinite(s.y);
                    item.startShape = shape;
                    item.startX = s.x;
                    item.startY = s.y;
                }
            }
            if (item.shapes.empty())
                m_dropped.push_back(int(pi));
            else
                m_items.push_back(std::move(item));
        }
    }

    // Bounds of the result.
    m_totalArea = 0;
    // The right edges of the kept shapes and each item's narrowest orientation at the left margin
    // bound the length from below. So does the area of every piece spread over the usable band:
    // area 3000 over a band of 100 gives m_left + 30.
    m_fixedLength = m_left;
    for (const NESTFIXED& f : m_fixed)
    {
        m_totalArea += m_shapes[size_t(f.shape)].Area();
        m_fixedLength = std::max(m_fixedLength, f.x + m_shapes[size_t(f.shape)].Width());
    }
    double itemArea = 0;
    m_lowerBound = m_fixedLength;
    for (const NESTITEM& item : m_items)
    {
        double narrowest = 1e300;
        for (int s : item.shapes)
            narrowest = std::min(narrowest, m_shapes[size_t(s)].Width());
        itemArea += m_shapes[size_t(item.shapes.front())].Area();
        m_lowerBound = std::max(m_lowerBound, m_left + narrowest);
    }
    m_totalArea += itemArea;
    double fixedInside = 0;
    for (const NESTFIXED& f : m_fixed)
        fixedInside += m_shapes[size_t(f.shape)].Area();
    m_lowerBound = std::max(m_lowerBound, m_left + (itemArea + fixedInside) / usable);

    // The no-fit polygons: every shape against every shape an item may take.
    const size_t n = m_shapes.size();
    // Only shapes an item may take move. Jobs need moving[b], and the reversed entry is built only
    // when a moves, so entries whose second shape is fixed stay empty.
    std::vector<char> moving(n, 0);
    for (const NESTITEM& item : m_items)
    {
        for (int s : item.shapes)
            moving[size_t(s)] = 1;
    }
    m_nfp.assign(n * n, CNoFitPolygon());
    // The polygon of two shapes turned by half a turn each is the first
    // one's turned and moved, and that of the shapes the other way round is
    // its reflection: of the four only one is built.
    std::vector<int> twin(n, -1);
    // ShapeOf merges equal angles, so each shape has at most one twin.
    for (size_t a = 0; a < n; ++a)
    {
        for (size_t b = 0; b < n; ++b)
        {
            const CNestShape& sa = m_shapes[a];
            const CNestShape& sb = m_shapes[b];
            if (a != b && sa.piece == sb.piece && sa.flip == sb.flip &&
                std::fabs(NormalAngle(sa.angle + 180) - sb.angle) < 1e-9)
                twin[a] = int(b);
        }
    }
    struct Job
    {
        size_t a;
        size_t b;
    };
    std::vector<Job> jobs;
    std::vector<char> planned(n * n, 0);
    for (size_t a = 0; a < n; ++a)
    {
        for (size_t b = 0; b < n; ++b)
        {
            if (!moving[b] || planned[a * n + b])
                continue;
            jobs.push_back({a, b});
            // The reversed pair and the twin pairs are marked with the job, so no later job plans
            // them again.
            planned[a * n + b] = planned[b * n + a] = 1;
            if (twin[a] >= 0 && twin[b] >= 0)
            {
                const size_t ta = size_t(twin[a]);
                const size_t tb = size_t(twin[b]);
                planned[ta * n + tb] = planned[tb * n + ta] = 1;
            }
        }
    }
    std::atomic<size_t> next{0};
    // Jobs are drawn from a shared counter; a raised stop ends each thread at its next job, and
    // Prepare then reports the stop.
    auto work = [&]() {
        for (size_t j = next++; j < jobs.size(); j = next++)
        {
            if (stop && stop->load())
                return;
            const size_t a = jobs[j].a;
            const size_t b = jobs[j].b;
            CNoFitPolygon& nfp = m_nfp[a * n + b];
            nfp.Build(m_shapes[a], m_shapes[b], m_scale);
            if (a != b && moving[a])
                m_nfp[b * n + a].BuildMoved(nfp, -1, 0, 0, m_scale);
            if (twin[a] >= 0 && twin[b] >= 0)
            {
                const size_t ta = size_t(twin[a]);
                const size_t tb = size_t(twin[b]);
                // The shift between the twin polygon and the turned one comes from the difference
                // in the two shapes' sizes, rounded to the integer grid.
                const cInt dx = cInt(std::llround((m_shapes[a].Width() - m_shapes[b].Width()) * m_scale));
                const cInt dy = cInt(std::llround((m_shapes[a].Height() - m_shapes[b].Height()) * m_scale));
                // A twin entry is skipped when it is the job's own entry, as when a and b are each
                // other's twins.
                if (moving[tb] && (ta != a || tb != b))
                    m_nfp[ta * n + tb].BuildMoved(nfp, -1, dx, dy, m_scale);
                if (moving[ta] && ta != tb && (tb != a || ta != b))
                    m_nfp[tb * n + ta].BuildMoved(nfp, 1, -dx, -dy, m_scale);
            }
        }
    };
    const int count = std::max(1, std::min<int>(threads, int(jobs.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < count; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    if (stop && stop->load())
    {
        error = "stopped";
        return false;
    }
    return true;
}

bool CNestModel::Verify(const std::vector<NESTSTATE>& state, std::string& fault) const
{
    using namespace ClipperLib;
    struct Placed
    {
        const CNestShape* shape;
        cInt dx;
        cInt dy;
        double minX, minY, maxX, maxY;
    };
    std::vector<Placed> all;
    // Boxes are widened by the gap and twice the tolerance, so any pair that could come within
    // that reach gets the exact test.
    const double reach = m_gap + 2 * m_tolerance;
    auto add = [&](int shape, double x, double y) {
        const CNestShape& s = m_shapes[size_t(shape)];
        all.push_back({&s, cInt(std::llround(x * m_scale)), cInt(std::llround(y * m_scale)), x - reach, y - reach,
                       x + s.Width() + reach, y + s.Height() + reach});
    };
    for (const NESTFIXED& f : m_fixed)
        add(f.shape, f.x, f.y);
    if (state.size() != m_items.size())
    {
        fault = "the layout does not hold every item";
        return false;
    }
    for (size_t i = 0; i < state.size(); ++i)
    {
        const NESTSTATE& s = state[i];
        if (s.shape < 0 || !std::isfinite(s.x) || !std::isfinite(s.y))
        {
            fault = "item " + std::to_string(i) + " is not laid";
            return false;
        }
        const CNestShape& shape = m_shapes[size_t(s.shape)];
        // Only the left, bottom and top are checked, each with the tolerance; the strip has no
        // right end.
        if (s.x < m_left - m_tolerance || s.y < m_bottom - m_tolerance ||
            s.y + shape.Height() > m_top + m_tolerance)
        {
            fault = "item " + std::to_string(i) + " leaves the cloth";
            return false;
        }
        add(s.shape, s.x, s.y);
    }
    const size_t kept = m_fixed.size();
    for (size_t i = 0; i < all.size(); ++i)
    {
        // Starting j at kept skips pairs of two kept pieces, which CheckKept covers. A fault
        // counts the kept pieces first, so item k is reported as kept + k.
        for (size_t j = std::max(i + 1, kept); j < all.size(); ++j)
        {
            const Placed& a = all[i];
            const Placed& b = all[j];
            if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY)
                continue;
            Clipper c;
            for (const Placed* p : {&a, &b})
            {
                // Each body is moved on the integer grid by its rounded, scaled place; only an
                // intersection of positive area fails, so bodies that merely touch pass.
                ClipperLib::Paths moved = p->shape->Body();
                for (Path& ring : moved)
                {
                    for (IntPoint& q : ring)
                        q = IntPoint(q.X + p->dx, q.Y + p->dy);
                }
                c.AddPaths(moved, p == &a ? ptSubject : ptClip, true);
            }
            ClipperLib::Paths common;
            c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
            double area = 0;
            for (const Path& r : common)
                area += std::fabs(Area(r));
            if (area > 0)
            {
                fault = "pieces " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
                return false;
            }
        }
    }
    return true;
}

bool CNestModel::CheckKept(double tolerance, std::string& error)
{
    using namespace ClipperLib;
    auto describe = [&](const NESTFIXED& f) {
        const NESTPIECE& p = m_problem->pieces[size_t(f.piece)];
        return "piece " + std::to_string(f.piece) + (p.name.empty() ? std::string() : " (" + p.name + ")");
    };
    // The outlines themselves, shrunk by half the tolerance: two of them
    // meet only where the pieces overlap deeper than it.
    std::vector<Paths> inner;
    for (const NESTFIXED& f : m_fixed)
    {
        const CNestShape& s = m_shapes[size_t(f.shape)];
        // Kept pieces are checked against the whole cloth, from 0 to the width, not against the
        // margins.
        if (f.x < -tolerance || f.y < -tolerance || f.y + s.Height() > m_problem->width + tolerance)
        {
            error = "the kept " + describe(f) + " lies off the cloth";
            return false;
        }
        Path ring;
        for (const NESTPOINT& p : s.Outline())
            ring.emplace_back(cInt(std::llround((p.x + f.x) * m_scale)), cInt(std::llround((p.y + f.y) * m_scale)));
        Paths region;
        SimplifyPolygon(ring, region, pftEvenOdd);
        ClipperOffset shrink(2.0);
        shrink.AddPaths(region, jtMiter, etClosedPolygon);
        Paths out;
        // Example: a tolerance of 0.5 at scale 1e4 moves every edge 2500 units inwards;
        // SimplifyPolygon has already resolved self-crossings with even-odd filling.
        shrink.Execute(out, -tolerance / 2 * m_scale);
        inner.push_back(out);
    }
    for (size_t i = 0; i < inner.size(); ++i)
    {
        const CNestShape& a = m_shapes[size_t(m_fixed[i].shape)];
        for (size_t j = i + 1; j < inner.size(); ++j)
        {
            const CNestShape& b = m_shapes[size_t(m_fixed[j].shape)];
            // The box test uses the unshrunk sizes, so only pairs whose outlines cannot meet are
            // skipped.
            if (m_fixed[i].x + a.Width() <= m_fixed[j].x || m_fixed[j].x + b.Width() <= m_fixed[i].x ||
                m_fixed[i].y + a.Height() <= m_fixed[j].y || m_fixed[j].y + b.Height() <= m_fixed[i].y)
                continue;
            Clipper c;
            c.AddPaths(inner[i], ptSubject, true);
            c.AddPaths(inner[j], ptClip, true);
            Paths common;
            c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
            if (!common.empty())
            {
                error = "the kept " + describe(m_fixed[i]) + " and " + describe(m_fixed[j]) + " overlap";
                return false;
            }
        }
    }
    return true;
}

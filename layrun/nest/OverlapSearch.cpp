/*
 * Reduces the overlap among items laid on a strip of given length by moving one item at a time to
 * the sampled and refined place where its weighted overlap with the others is least. Items come
 * first in the arrays of shapes and places, and fixed pieces follow them. A uniform grid of padded
 * boxes finds the neighbours, and no-fit polygon depths measure each overlap. m_overlap and
 * m_partners hold each item's current overlaps, mirrored for pairs of items, and must be refreshed
 * after every move; m_weight makes pairs that stay overlapped costlier. Separate drives the rounds
 * at a fixed length, Shrink restarts from a state at a shorter one, and Disrupt shakes a state by
 * trading two large items.
 */
#include "layrun/nest/OverlapSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Serves as no bound in Evaluate and as the coordinates of the inverted box of an unplaced piece.
constexpr double Infinity = std::numeric_limits<double>::infinity();
// How many of the best sampled places are refined.
constexpr size_t Refined = 3;
// Random places over the whole strip, per fitting shape, in a wide Improve.
constexpr int WideSamples = 40;
// Random places near the item's own, per fitting shape, in every Improve.
constexpr int NearSamples = 20;
// Near samples and the refining around a place look this far (in the size
// of the item) to either side.
constexpr double Reach = 0.5;
// The descent around a place starts with steps of this share of the item's
// size and ends below the second; a step that pays is doubled for the next
// one (up to the first).
constexpr double FirstStep = 0.25;
constexpr double LastStep = 1e-3;
constexpr double StepGrowth = 2;
// The overlap of two pieces counts more the larger they are: it is scaled
// by each one's area, relative to the typical piece (the geometric mean of
// the shapes' areas), to this power. Small pieces are then moved into
// overlaps more readily than large ones.
constexpr double SizeWeight = 0.25;
// A pair that stays overlapped grows heavier each round by a factor from
// the first figure (the shallowest overlap) to the second (the deepest);
// the others grow lighter, down to 1.
constexpr double WeightGrowth = 1.1;
constexpr double WeightGrowthDeepest = 1.6;
constexpr double WeightDecay = 0.95;
// No pair grows heavier than this: a pair that stays overlapped through
// many rounds would otherwise outweigh every other overlap so far that the
// search lays its items anywhere else, however deep, and for hundreds of
// rounds after it comes free.
constexpr double WeightCap = 100;
// Depths below this share of the pieces' mean size count more than they
// are: a piece barely inside another is worth moving all the same.
constexpr double SmallOverlap = 0.03;
} // namespace

COverlapSearch::Random::Random(uint64_t seed)
{
    // Spread the seed over the state (splitmix64).
    for (uint64_t& word : m_s)
    {
        // The seed advances before each word, so the four words are mixed from four different
        // values.
        seed += 0x9e3779b97f4a7c15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        word = z ^ (z >> 31);
    }
}

uint64_t COverlapSearch::Random::operator()()
{
    // Rotation left by k bits; k is 7 or 45 here, so neither shift reaches 64.
    auto rotate = [](uint64_t v, int k) { return (v << k) | (v >> (64 - k)); };
    // The output is taken from the second word before the state is stepped.
    const uint64_t result = rotate(m_s[1] * 5, 7) * 9;
    const uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotate(m_s[3], 45);
    return result;
}

// Every item starts unplaced (shape -1, which SetBox turns into an empty box), and fixed pieces
// take their given places after the items. Only items have overlap rows, each as long as all
// pieces, and every weight starts at 1.
COverlapSearch::COverlapSearch(const CNestModel& model, uint64_t seed) : m_model(model), m_random(seed)
{
    m_items = int(model.Items().size());
    m_all = m_items + int(model.Fixed().size());
    m_state.assign(size_t(m_items), NESTSTATE());
    m_shape.assign(size_t(m_all), -1);
    m_x.assign(size_t(m_all), 0);
    m_y.assign(size_t(m_all), 0);
    for (size_t f = 0; f < model.Fixed().size(); ++f)
    {
        const NESTFIXED& k = model.Fixed()[f];
        m_shape[size_t(m_items) + f] = k.shape;
        m_x[size_t(m_items) + f] = k.x;
        m_y[size_t(m_items) + f] = k.y;
    }
    m_overlap.assign(size_t(m_items) * size_t(m_all), 0);
    m_weight.assign(size_t(m_items) * size_t(m_all), 1);
    m_partners.assign(size_t(m_items), std::vector<int>());
    for (std::vector<int>& p : m_partners)
        p.reserve(16);
    // Padding added to every side of each piece's box.
    m_boxSlack = 64 / model.Scale();
    double size = 0;
    for (const NESTITEM& item : model.Items())
        size += std::sqrt(model.Shape(item.shapes.front()).Area());
    // SmallOverlap times the mean square root of the items' first-shape areas: with a mean root of
    // 50 it is 1.5.
    m_small = m_items > 0 ? SmallOverlap * size / m_items : 0;
    m_box.assign(size_t(m_all), BOX{0, 0, 0, 0});
    const int shapes = model.ShapeCount();
    // Areas are floored at a tiny positive value, so a shape of no area does not take the
    // logarithm of 0.
    auto logArea = [&](int shape) { return std::log(std::max(model.Shape(shape).Area(), 1e-300)); };
    double meanLog = 0;
    for (int shape = 0; shape < shapes; ++shape)
        meanLog += logArea(shape) / shapes;
    m_factor.resize(size_t(shapes));
    for (int shape = 0; shape < shapes; ++shape)
        m_factor[size_t(shape)] = std::exp(SizeWeight * (logArea(shape) - meanLog));
    // One more than Refined, since offer inserts before it drops the last.
    m_top.reserve(Refined + 1);
    RebuildGrid();
}

// Sets the grid's range from the current places and length, then registers every piece's box anew;
// Load calls it for each state it takes.
void COverlapSearch::RebuildGrid()
{
    // Cells about as large as an average piece, over the strip as far as
    // any piece reaches.
    double reach = 0;
    double size = 0;
    int counted = 0;
    // The right end is the furthest of the strip length, the fixed pieces' length and each placed
    // piece's x plus its region width.
    double right = std::max(m_length, m_model.FixedLength());
    for (int k = 0; k < m_all; ++k)
    {
        if (m_shape[size_t(k)] < 0)
            continue;
        const CNestShape& s = m_model.Shape(m_shape[size_t(k)]);
        const double w = s.RegionMaxX() - s.RegionMinX();
        const double h = s.RegionMaxY() - s.RegionMinY();
        reach = std::max({reach, w, h});
        size += std::max(w, h);
        ++counted;
        right = std::max(right, m_x[size_t(k)] + w);
    }
    // With pieces whose larger sides are 10 and 30, cells are 20 wide; with no placed piece they
    // are 1. The range is widened by the largest side on every side.
    const double cell = counted > 0 ? size / counted : 1.0;
    m_grid.Reset(m_model.Left() - reach, m_model.Bottom() - reach, right + reach, m_model.Top() + reach, cell,
                 m_all);
    for (int k = 0; k < m_all; ++k)
        SetBox(k);
}

void COverlapSearch::SetBox(int k)
{
    // Whatever moves, the neighbours gathered may have changed.
    m_nearItem = -1;
    BOX& b = m_box[size_t(k)];
    // An unplaced piece gets an inverted box, which fails every overlap test against it, and a
    // likewise inverted entry in the grid.
    if (m_shape[size_t(k)] < 0)
    {
        b = {Infinity, Infinity, -Infinity, -Infinity};
        m_grid.Set(k, 1, 1, 0, 0);
        return;
    }
    const CNestShape& s = m_model.Shape(m_shape[size_t(k)]);
    // The shape's region at its place, padded by m_boxSlack on each side.
    b.minX = m_x[size_t(k)] + s.RegionMinX() - m_boxSlack;
    b.minY = m_y[size_t(k)] + s.RegionMinY() - m_boxSlack;
    b.maxX = m_x[size_t(k)] + s.RegionMaxX() + m_boxSlack;
    b.maxY = m_y[size_t(k)] + s.RegionMaxY() + m_boxSlack;
    m_grid.Set(k, b.minX, b.minY, b.maxX, b.maxY);
}

// Reads the stop flag and the clock only on the first call and every 16th after it, and flushes
// the evaluation count into the shared counter at those calls; once stopped, it stays stopped.
bool COverlapSearch::Stopped()
{
    if (m_stopped)
        return true;
    if ((++m_checks & 15) == 0 || m_checks == 1)
    {
        if (m_moves)
            m_moves->fetch_add(m_evaluations, std::memory_order_relaxed);
        m_evaluations = 0;
        if ((m_stop && m_stop->load(std::memory_order_relaxed)) || Clock::now() >= m_deadline)
            m_stopped = true;
    }
    return m_stopped;
}

bool COverlapSearch::Beaten() const
{
    // The shared rival length is already no greater than the one being tried.
    return m_rival && m_rival->load(std::memory_order_relaxed) <= m_length;
}

// Takes a whole state: the length becomes what the state uses, the grid is rebuilt, and every
// item's overlaps are computed afresh. Callers working at another length set m_length again
// afterwards.
void COverlapSearch::Load(const std::vector<NESTSTATE>& state)
{
    m_state = state;
    for (int i = 0; i < m_items; ++i)
    {
        m_shape[size_t(i)] = m_state[size_t(i)].shape;
        m_x[size_t(i)] = m_state[size_t(i)].x;
        m_y[size_t(i)] = m_state[size_t(i)].y;
    }
    m_length = UsedLength();
    RebuildGrid();
    for (int i = 0; i < m_items; ++i)
        Refresh(i);
}

double COverlapSearch::UsedLength() const
{
    // The rightmost extent of the placed items, never less than the fixed pieces' length.
    double length = m_model.FixedLength();
    for (int i = 0; i < m_items; ++i)
    {
        if (m_shape[size_t(i)] >= 0)
            length = std::max(length, m_x[size_t(i)] + m_model.Shape(m_shape[size_t(i)]).Width());
    }
    return length;
}

double COverlapSearch::MaxX(int shape) const
{
    // The largest x at which the shape still ends within the strip length; MaxY is the same for
    // the height.
    return m_length - m_model.Shape(shape).Width();
}

double COverlapSearch::MaxY(int shape) const
{
    return m_model.Top() - m_model.Shape(shape).Height();
}

bool COverlapSearch::Fits(int shape) const
{
    // Whether the shape can lie within the length and height at all: on a strip from Left 0 to
    // 100, a shape 120 wide cannot.
    return MaxX(shape) >= m_model.Left() && MaxY(shape) >= m_model.Bottom();
}

double COverlapSearch::Overlap(double depth) const
{
    // Depths from m_small up count as they are. Below that, the cost is e²/(2e − d), which is e/2
    // at depth 0, equals the depth at e and rises with it: with e = 1, a depth of 0.5 counts as
    // 0.67. Because the cost rises with depth, a lower bound on depth gives a lower bound on cost.
    const double e = m_small;
    return depth >= e ? depth : e * e / (2 * e - depth);
}

// Caches the pieces whose boxes meet the region the shape covers at any place in the window [x0,
// x1] × [y0, y1]. Evaluate reuses the list for places of the same item and shape inside the
// window, and SetBox drops it whenever a box changes.
void COverlapSearch::Gather(int item, int shape, double x0, double y0, double x1, double y1)
{
    const CNestShape& s = m_model.Shape(shape);
    const double bx0 = x0 + s.RegionMinX();
    const double by0 = y0 + s.RegionMinY();
    const double bx1 = x1 + s.RegionMaxX();
    const double by1 = y1 + s.RegionMaxY();
    m_near.clear();
    m_grid.Query(bx0, by0, bx1, by1, [&](int k) {
        const BOX& b = m_box[size_t(k)];
        if (k != item && b.minX < bx1 && b.maxX > bx0 && b.minY < by1 && b.maxY > by0)
            m_near.push_back(k);
        return true;
    });
    m_nearItem = item;
    m_nearShape = shape;
    m_window[0] = x0;
    m_window[1] = y0;
    m_window[2] = x1;
    m_window[3] = y1;
}

// The cost of putting item with shape at (x, y): for each neighbour whose box meets the moving
// region, the pair weight times both size factors times Overlap of the no-fit polygon depth.
// Depths within tolerance count nothing. With a finite bound, a place whose cost reaches the bound
// may return early with some value at or above it instead of its cost.
double COverlapSearch::Evaluate(int item, int shape, double x, double y, double bound)
{
    ++m_evaluations;
    const CNestShape& moving = m_model.Shape(shape);
    const double x0 = x + moving.RegionMinX();
    const double y0 = y + moving.RegionMinY();
    const double x1 = x + moving.RegionMaxX();
    const double y1 = y + moving.RegionMaxY();
    const double tolerance = m_model.Tolerance();
    const double* weight = &m_weight[size_t(item) * size_t(m_all)];
    const double factor = m_factor[size_t(shape)];
    // The cached neighbours serve only when the place lies in the window they were gathered for.
    const bool nearby = item == m_nearItem && shape == m_nearShape && x >= m_window[0] && y >= m_window[1] &&
                        x <= m_window[2] && y <= m_window[3];
    // Walks the neighbours and skips the item itself; a visit that returns false ends the walk
    // over the cache and is handed back to the grid query as it is.
    auto each = [&](auto&& visit) __attribute__((always_inline)) {
        if (nearby)
        {
            for (int k : m_near)
            {
                if (!visit(k))
                    break;
            }
        }
        else
            m_grid.Query(x0, y0, x1, y1, [&](int k) { return k == item || visit(k); });
    };
    double cost = 0;
    // With no bound (Infinity, or NaN, since the test is negated) the exact sum over all
    // neighbours is returned.
    if (!(bound < Infinity))
    {
        each([&](int k) __attribute__((always_inline)) {
            const BOX& b = m_box[size_t(k)];
            if (!(b.minX < x1 && b.maxX > x0 && b.minY < y1 && b.maxY > y0))
                return true;
            // The polygon of the neighbour's shape with the moving one, at the offset of the
            // moving corner from the neighbour's.
            const double d =
                m_model.Nfp(m_shape[size_t(k)], shape).Depth(x - m_x[size_t(k)], y - m_y[size_t(k)]);
            if (d > tolerance)
                cost += weight[k] * factor * m_factor[size_t(m_shape[size_t(k)])] * Overlap(d);
            return true;
        });
        return cost;
    }
    // First what the polygons' rasters tell: a place whose least cost
    // already reaches the bound is dropped without a depth query, and the
    // cells for the queries are fetched meanwhile. A place is dropped only
    // once its cost is sure to reach the bound whatever the rounding, so the
    // cost of a place kept is exactly what the queries alone give.
    const double limit = bound + 1e-12 * bound;
    m_pending.clear();
    double floor = 0;
    each([&](int k) __attribute__((always_inline)) {
        const BOX& b = m_box[size_t(k)];
        if (!(b.minX < x1 && b.maxX > x0 && b.minY < y1 && b.maxY > y0))
            return true;
        const CNoFitPolygon& nfp = m_model.Nfp(m_shape[size_t(k)], shape);
        const double tx = x - m_x[size_t(k)];
        const double ty = y - m_y[size_t(k)];
        // Floor never exceeds the depth and is below 0 when the depth is 0, so the part made from
        // it never exceeds the part the exact query gives.
        const double low = nfp.Floor(tx, ty);
        if (low < 0)
            return true;
        const double scale = weight[k] * factor * m_factor[size_t(m_shape[size_t(k)])];
        // A floor within tolerance adds nothing, since the depth itself may be within tolerance
        // too.
        const double part = low > tolerance ? scale * Overlap(low) : 0;
        floor += part;
        m_pending.push_back({&nfp, tx, ty, scale, part});
        return floor < limit;
    });
    // The value returned is at or above the bound, so a caller that keeps only places strictly
    // below the bound drops this one.
    if (floor >= limit)
        return floor;
    // Each one's part becomes the least the ones after it add.
    double rest = 0;
    // Parts 2, 0, 1 become 1, 1, 0.
    for (size_t i = m_pending.size(); i-- > 0;)
    {
        const double part = m_pending[i].part;
        m_pending[i].part = rest;
        rest += part;
    }
    for (const PENDING& p : m_pending)
    {
        // Exact depths, in the order of the walk; after each overlap, the cost so far plus the
        // least the rest can add may already reach the limit.
        const double d = p.nfp->Depth(p.x, p.y);
        if (d > tolerance)
        {
            cost += p.scale * Overlap(d);
            if (cost + p.part >= limit)
                return cost + p.part;
        }
    }
    return cost;
}

// Recomputes the item's overlaps at its current place, whose box SetBox must already have set. It
// first clears the old row and partners, and for partners that are items also the mirrored entry
// and the item's place in their lists. Entries hold the size-scaled overlap without the pair
// weight, which Weighted and Evaluate apply.
void COverlapSearch::Refresh(int item)
{
    const double tolerance = m_model.Tolerance();
    const int shape = m_shape[size_t(item)];
    const double x = m_x[size_t(item)];
    const double y = m_y[size_t(item)];
    double* row = &m_overlap[size_t(item) * size_t(m_all)];
    std::vector<int>& partners = m_partners[size_t(item)];
    for (int k : partners)
    {
        row[k] = 0;
        if (k < m_items)
        {
            m_overlap[size_t(k) * size_t(m_all) + size_t(item)] = 0;
            // The partner lists of two items are kept mirrored, so the item is found; it is
            // removed by moving the last entry into its slot.
            std::vector<int>& theirs = m_partners[size_t(k)];
            auto at = std::find(theirs.begin(), theirs.end(), item);
            *at = theirs.back();
            theirs.pop_back();
        }
    }
    partners.clear();
    const BOX& b = m_box[size_t(item)];
    m_grid.Query(b.minX, b.minY, b.maxX, b.maxY, [&](int k) {
        if (k == item)
            return true;
        const double d = m_model.Nfp(m_shape[size_t(k)], shape).Depth(x - m_x[size_t(k)], y - m_y[size_t(k)]);
        if (!(d > tolerance))
            return true;
        const double o = m_factor[size_t(shape)] * m_factor[size_t(m_shape[size_t(k)])] * Overlap(d);
        row[k] = o;
        partners.push_back(k);
        // Only items have rows, so an overlap with a fixed piece is recorded on the item's side
        // alone.
        if (k < m_items)
        {
            m_overlap[size_t(k) * size_t(m_all) + size_t(item)] = o;
            m_partners[size_t(k)].push_back(item);
        }
        return true;
    });
}

// SetBox comes before Refresh, since Refresh queries the grid with the item's new box.
void COverlapSearch::Move(int item, int shape, double x, double y)
{
    m_shape[size_t(item)] = shape;
    m_x[size_t(item)] = x;
    m_y[size_t(item)] = y;
    m_state[size_t(item)] = {shape, x, y};
    SetBox(item);
    Refresh(item);
}

bool COverlapSearch::IsOverlapped(int item) const
{
    return !m_partners[size_t(item)].empty();
}

double COverlapSearch::TotalOverlap() const
{
    // Counts each pair once: between items, only the entry in the row of the lower index; a fixed
    // piece's index is above every item's, so its pairs always count. Weights are left out.
    double total = 0;
    for (int i = 0; i < m_items; ++i)
    {
        const double* row = &m_overlap[size_t(i) * size_t(m_all)];
        for (int k : m_partners[size_t(i)])
        {
            if (k > i)
                total += row[k];
        }
    }
    return total;
}

void COverlapSearch::ClampInside(int item)
{
    // When the item's shape does not fit, it switches to the narrowest variant that does, and
    // keeps its own when none fits. The box is updated but the overlaps are not, so callers
    // Refresh afterwards.
    int shape = m_shape[size_t(item)];
    if (!Fits(shape))
    {
        // The narrowest shape that fits the length.
        int best = -1;
        for (int s : m_model.Items()[size_t(item)].shapes)
        {
            if (Fits(s) && (best < 0 || m_model.Shape(s).Width() < m_model.Shape(best).Width()))
                best = s;
        }
        if (best >= 0)
            shape = best;
    }
    // When the shape still does not fit, the upper end is raised to the lower, so the clamp's
    // range is never empty and the item sits at Left or Bottom.
    const double x = std::clamp(m_x[size_t(item)], m_model.Left(), std::max(m_model.Left(), MaxX(shape)));
    const double y = std::clamp(m_y[size_t(item)], m_model.Bottom(), std::max(m_model.Bottom(), MaxY(shape)));
    m_shape[size_t(item)] = shape;
    m_x[size_t(item)] = x;
    m_y[size_t(item)] = y;
    m_state[size_t(item)] = {shape, x, y};
    SetBox(item);
}

// Compass search: tries the four axis steps in an order turned by a random start, takes the first
// that lowers the cost and doubles the step up to largest, and halves the step when none does. For
// an item 100 wide, steps start at 25 and stop after eight fruitless halvings, once under 0.1 (or
// tolerance if larger).
void COverlapSearch::Descend(int item, Candidate& c)
{
    const CNestShape& s = m_model.Shape(c.shape);
    const double xMax = MaxX(c.shape);
    const double yMax = MaxY(c.shape);
    const double largest = FirstStep * std::max(s.Width(), s.Height());
    const double smallest = std::max(m_model.Tolerance(), LastStep * std::max(s.Width(), s.Height()));
    double step = largest;
    static const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (step > smallest && c.cost > 0)
    {
        bool moved = false;
        const int first = int(m_random() & 3);
        for (int d = 0; d < 4; ++d)
        {
            const int* dir = dirs[(first + d) & 3];
            const double x = std::clamp(c.x + dir[0] * step, m_model.Left(), xMax);
            const double y = std::clamp(c.y + dir[1] * step, m_model.Bottom(), yMax);
            if (x == c.x && y == c.y)
                continue;
            // Bounded by the current cost, so a worse place returns as soon as it surely is worse.
            const double v = Evaluate(item, c.shape, x, y, c.cost);
            if (v < c.cost)
            {
                c.x = x;
                c.y = y;
                c.cost = v;
                moved = true;
                step = std::min(step * StepGrowth, largest);
                break;
            }
        }
        if (!moved)
            step *= 0.5;
    }
}

void COverlapSearch::Polish(int item, Candidate& c)
{
    // Out of each neighbour the shortest way, and out of all of them the
    // sum of those ways.
    const double tolerance = m_model.Tolerance();
    const double xMax = MaxX(c.shape);
    const double yMax = MaxY(c.shape);
    // At most six rounds. Each tries every escape alone and their sum, all from the same start,
    // keeps the best, and stops when none is cheaper.
    for (int round = 0; round < 6 && c.cost > 0; ++round)
    {
        Candidate best = c;
        double sumX = 0;
        double sumY = 0;
        const CNestShape& moving = m_model.Shape(c.shape);
        m_escapes.clear();
        m_grid.Query(c.x + moving.RegionMinX(), c.y + moving.RegionMinY(), c.x + moving.RegionMaxX(),
                     c.y + moving.RegionMaxY(), [&](int k) {
                         if (k == item)
                             return true;
                         const CNoFitPolygon& nfp = m_model.Nfp(m_shape[size_t(k)], c.shape);
                         const double tx = c.x - m_x[size_t(k)];
                         const double ty = c.y - m_y[size_t(k)];
                         double qx;
                         double qy;
                         // Escape returns the depth; each neighbour overlapped beyond tolerance
                         // gives the vector from the offset to its nearest outline point, which is
                         // the move of the item itself.
                         if (nfp.Escape(tx, ty, qx, qy) > tolerance)
                             m_escapes.emplace_back(qx - tx, qy - ty);
                         return true;
                     });
        for (const auto& [ex, ey] : m_escapes)
        {
            sumX += ex;
            sumY += ey;
            const double x = std::clamp(c.x + ex, m_model.Left(), xMax);
            const double y = std::clamp(c.y + ey, m_model.Bottom(), yMax);
            const double v = Evaluate(item, c.shape, x, y, best.cost);
            if (v < best.cost)
                best = {c.shape, x, y, v};
        }
        if (sumX != 0 || sumY != 0)
        {
            const double x = std::clamp(c.x + sumX, m_model.Left(), xMax);
            const double y = std::clamp(c.y + sumY, m_model.Bottom(), yMax);
            const double v = Evaluate(item, c.shape, x, y, best.cost);
            if (v < best.cost)
                best = {c.shape, x, y, v};
        }
        if (!(best.cost < c.cost))
            break;
        c = best;
    }
}

// Offers the current place, then for each fitting shape random places over the strip (when wide)
// and near the item. It refines the Refined cheapest with Descend and Polish and moves the item to
// the best only if that costs strictly less than now. Returns whether it moved.
bool COverlapSearch::Improve(int item, bool wide)
{
    const int shape0 = m_shape[size_t(item)];
    const double x0 = m_x[size_t(item)];
    const double y0 = m_y[size_t(item)];
    const double current = Evaluate(item, shape0, x0, y0, Infinity);
    // Already free of overlap: there is nothing to gain.
    if (current <= 0)
        return false;

    m_top.clear();
    // m_top stays sorted by ascending cost. A new candidate goes after those of equal cost, and
    // once Refined are held only a strictly cheaper one enters and drops the dearest.
    auto offer = [&](const Candidate& c) {
        if (m_top.size() == Refined && !(c.cost < m_top.back().cost))
            return;
        auto at = std::upper_bound(m_top.begin(), m_top.end(), c.cost,
                                   [](double v, const Candidate& o) { return v < o.cost; });
        m_top.insert(at, c);
        if (m_top.size() > Refined)
            m_top.pop_back();
    };
    offer({shape0, x0, y0, current});
    // Until Refined places are held, each needs its exact cost; after that a place matters only if
    // it beats the dearest kept, so Evaluate may stop at that cost.
    auto bound = [&]() { return m_top.size() < Refined ? Infinity : m_top.back().cost; };

    for (int shape : m_model.Items()[size_t(item)].shapes)
    {
        if (!Fits(shape))
            continue;
        const CNestShape& s = m_model.Shape(shape);
        const double xMax = MaxX(shape);
        const double yMax = MaxY(shape);
        if (wide)
        {
            for (int g = 0; g < WideSamples; ++g)
            {
                const double x = m_model.Left() + m_random.Unit() * (xMax - m_model.Left());
                const double y = m_model.Bottom() + m_random.Unit() * (yMax - m_model.Bottom());
                offer({shape, x, y, Evaluate(item, shape, x, y, bound())});
            }
        }
        const double reach = Reach * std::max(s.Width(), s.Height());
        // The near samples fall inside this window, so Evaluate reads the cached neighbours for
        // them.
        Gather(item, shape, x0 - reach, y0 - reach, x0 + reach, y0 + reach);
        for (int g = 0; g < NearSamples; ++g)
        {
            const double x = std::clamp(x0 + (2 * m_random.Unit() - 1) * reach, m_model.Left(), xMax);
            const double y = std::clamp(y0 + (2 * m_random.Unit() - 1) * reach, m_model.Bottom(), yMax);
            offer({shape, x, y, Evaluate(item, shape, x, y, bound())});
        }
    }
    Candidate best{shape0, x0, y0, current};
    // Each candidate is refined as a copy, which leaves m_top as sampled.
    for (Candidate c : m_top)
    {
        const CNestShape& s = m_model.Shape(c.shape);
        const double reach = Reach * std::max(s.Width(), s.Height());
        // Gathers anew unless the cache for this shape already covers reach around the candidate.
        if (!(c.shape == m_nearShape && c.x - reach >= m_window[0] && c.y - reach >= m_window[1] &&
              c.x + reach <= m_window[2] && c.y + reach <= m_window[3]))
            Gather(item, c.shape, c.x - reach, c.y - reach, c.x + reach, c.y + reach);
        Descend(item, c);
        Polish(item, c);
        if (c.cost < best.cost)
            best = c;
        if (best.cost <= 0)
            break;
    }
    if (!(best.cost < current))
        return false;
    Move(item, best.shape, best.x, best.y);
    return true;
}

// The item's overlaps as the search weighs them: weight times overlap, summed over its partners.
double COverlapSearch::Weighted(int item) const
{
    const double* overlap = &m_overlap[size_t(item) * size_t(m_all)];
    const double* weight = &m_weight[size_t(item) * size_t(m_all)];
    double total = 0;
    for (int k : m_partners[size_t(item)])
        total += weight[k] * overlap[k];
    return total;
}

bool COverlapSearch::Swap(int a, int b)
{
    // Each takes the other's place, then both settle where they overlap
    // least nearby; the swap stands when the two overlap less than before.
    const NESTSTATE was[2] = {m_state[size_t(a)], m_state[size_t(b)]};
    const size_t ab = size_t(a) * size_t(m_all) + size_t(b);
    // The pair's own term is in both sums, so it is taken out once.
    const double before = Weighted(a) + Weighted(b) - m_weight[ab] * m_overlap[ab];
    const int items[2] = {a, b};
    for (int i = 0; i < 2; ++i)
    {
        const int item = items[i];
        const NESTSTATE& other = was[1 - i];
        // Each keeps its own shape and takes the other's corner; ClampInside may then change the
        // shape so it fits.
        m_shape[size_t(item)] = was[i].shape;
        m_x[size_t(item)] = other.x;
        m_y[size_t(item)] = other.y;
        ClampInside(item);
        Refresh(item);
    }
    // Only near sampling around the new places, none over the whole strip.
    for (int item : items)
        Improve(item, false);
    const double after = Weighted(a) + Weighted(b) - m_weight[ab] * m_overlap[ab];
    if (after < before)
        return true;
    // Otherwise both go back to their old shapes and places, with their overlaps refreshed.
    for (int i = 0; i < 2; ++i)
        Move(items[i], was[i].shape, was[i].x, was[i].y);
    return false;
}

// Adjusts the pair weights once per round and keeps each item–item weight equal in both rows
// through mirror. m_heavy lists the pairs whose weight is above 1, by index into the row of the
// lower index.
void COverlapSearch::UpdateWeights()
{
    double deepest = 0;
    for (int i = 0; i < m_items; ++i)
    {
        for (int k : m_partners[size_t(i)])
            deepest = std::max(deepest, m_overlap[size_t(i) * size_t(m_all) + size_t(k)]);
    }
    // With no overlap left, no weight changes, not even a decaying one.
    if (deepest <= 0)
        return;
    // The pairs no longer overlapped grow lighter, down to 1...
    const size_t all = size_t(m_all);
    auto mirror = [&](size_t pair, double w) {
        const size_t i = pair / all;
        const size_t k = pair % all;
        if (k < size_t(m_items))
            m_weight[k * all + i] = w;
    };
    for (size_t h = 0; h < m_heavy.size();)
    {
        const size_t pair = m_heavy[h];
        if (m_overlap[pair] > 0)
        {
            ++h;
            continue;
        }
        // A weight of 1.5 falls to 1.425. At 1 the pair leaves m_heavy, swapped with the last
        // entry so that the same slot is read again.
        const double w = std::max(1.0, m_weight[pair] * WeightDecay);
        m_weight[pair] = w;
        mirror(pair, w);
        if (w > 1)
            ++h;
        else
        {
            m_heavy[h] = m_heavy.back();
            m_heavy.pop_back();
        }
    }
    // ...and the overlapped ones heavier.
    for (int i = 0; i < m_items; ++i)
    {
        for (int k : m_partners[size_t(i)])
        {
            if (k < i)
                continue;
            const size_t pair = size_t(i) * all + size_t(k);
            double& w = m_weight[pair];
            // A pair at weight 1 is not yet listed, and growing makes it heavy.
            if (!(w > 1))
                m_heavy.push_back(pair);
            // The factor runs linearly from 1.1 for the shallowest overlap to 1.6 for the deepest,
            // so half the deepest gives 1.35. At 1.1 a round, about 49 rounds bring a pair from 1
            // to the cap.
            w = std::min(WeightCap,
                         w * (WeightGrowth + (WeightGrowthDeepest - WeightGrowth) * m_overlap[pair] / deepest));
            mirror(pair, w);
        }
    }
}

// Tries to free all overlaps at the given length and returns true once the total is 0. Each strike
// ends after the given number of rounds without a new least total. On stopping, on being beaten or
// when the strikes run out, it leaves the state of least total found, at the given length, and
// returns false.
bool COverlapSearch::Separate(double length, int rounds, int strikes)
{
    m_length = length;
    for (int i = 0; i < m_items; ++i)
        ClampInside(i);
    // ClampInside leaves the overlaps stale, so all are refreshed once every item is in place.
    for (int i = 0; i < m_items; ++i)
        Refresh(i);
    double leastTotal = TotalOverlap();
    if (leastTotal <= 0)
        return true;
    m_least = m_state;
    // Load sets the length to what the state uses, so the length being tried is set back after it.
    auto giveUp = [&]() {
        Load(m_least);
        m_length = length;
        return false;
    };
    for (int strike = 0; strike < strikes; ++strike)
    {
        int idle = 0;
        while (idle < rounds)
        {
            m_order.clear();
            for (int i = 0; i < m_items; ++i)
            {
                if (IsOverlapped(i))
                    m_order.push_back(i);
            }
            std::shuffle(m_order.begin(), m_order.end(), m_random);
            for (int i : m_order)
            {
                if (Stopped() || Beaten())
                    return giveUp();
                // An earlier move in the same round may already have freed the item.
                if (IsOverlapped(i))
                    Improve(i, true);
            }
            // An overlapped item may fare better in the place of one of
            // another piece.
            m_order.clear();
            for (int i = 0; i < m_items; ++i)
            {
                if (IsOverlapped(i))
                    m_order.push_back(i);
            }
            if (!m_order.empty() && m_items > 1)
            {
                const int a = m_order[size_t(m_random() % m_order.size())];
                // b may be free of overlap; a pair of the same piece, including a drawn with
                // itself, is not swapped.
                const int b = int(m_random() % uint64_t(m_items));
                if (m_model.Items()[size_t(a)].piece != m_model.Items()[size_t(b)].piece)
                    Swap(a, b);
            }
            const double total = TotalOverlap();
            if (total <= 0)
                return true;
            // Only a drop of more than a billionth counts as progress and resets the idle count.
            if (total < leastTotal * (1 - 1e-9))
            {
                leastTotal = total;
                m_least = m_state;
                idle = 0;
            }
            else
                ++idle;
            UpdateWeights();
        }
        // Each strike restarts from the state of least overlap and keeps the weights grown so far.
        Load(m_least);
        m_length = length;
    }
    return false;
}

// Starts from a state at a shorter length. Items that reached past it are clamped in, all overlaps
// are refreshed, every weight goes back to 1, and those items are then searched for places in
// random order with wide sampling.
void COverlapSearch::Shrink(const std::vector<NESTSTATE>& from, double length)
{
    Load(from);
    m_length = length;
    std::vector<int> outside;
    for (int i = 0; i < m_items; ++i)
    {
        if (m_x[size_t(i)] + m_model.Shape(m_shape[size_t(i)]).Width() > length)
            outside.push_back(i);
        ClampInside(i);
    }
    for (int i = 0; i < m_items; ++i)
        Refresh(i);
    std::shuffle(outside.begin(), outside.end(), m_random);
    // Only pairs in m_heavy can be above 1, so resetting them resets every weight.
    for (size_t pair : m_heavy)
    {
        m_weight[pair] = 1;
        const size_t i = pair / size_t(m_all);
        const size_t k = pair % size_t(m_all);
        if (k < size_t(m_items))
            m_weight[k * size_t(m_all) + i] = 1;
    }
    m_heavy.clear();
    for (int i : outside)
        Improve(i, true);
}

void COverlapSearch::Disrupt()
{
    // Two items of different pieces, each at least as large as the mean,
    // trade places (centre on centre).
    double area = 0;
    for (int i = 0; i < m_items; ++i)
        area += m_model.Shape(m_shape[size_t(i)]).Area();
    // The mean is over the items' current shapes; items at or above it are the candidates.
    const double mean = m_items > 0 ? area / m_items : 0;
    m_order.clear();
    for (int i = 0; i < m_items; ++i)
    {
        if (m_model.Shape(m_shape[size_t(i)]).Area() >= mean)
            m_order.push_back(i);
    }
    if (m_order.size() < 2)
        return;
    // Up to 16 draws for two items of different pieces; drawing one item twice gives the same
    // piece and is retried.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const int a = m_order[size_t(m_random() % m_order.size())];
        const int b = m_order[size_t(m_random() % m_order.size())];
        if (m_model.Items()[size_t(a)].piece == m_model.Items()[size_t(b)].piece)
            continue;
        const NESTSTATE was[2] = {m_state[size_t(a)], m_state[size_t(b)]};
        const int items[2] = {a, b};
        for (int i = 0; i < 2; ++i)
        {
            const CNestShape& mine = m_model.Shape(was[i].shape);
            const CNestShape& theirs = m_model.Shape(was[1 - i].shape);
            // Centre on centre: moved into a place 40 wide at x 100, an item 20 wide goes to x
            // 110.
            m_x[size_t(items[i])] = was[1 - i].x + (theirs.Width() - mine.Width()) / 2;
            m_y[size_t(items[i])] = was[1 - i].y + (theirs.Height() - mine.Height()) / 2;
            ClampInside(items[i]);
        }
        // Both are refreshed only after both have moved, so their mutual overlap is measured at
        // their new places.
        for (int item : items)
            Refresh(item);
        return;
    }
}

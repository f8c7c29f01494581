/*
 * Finds which of many stored rectangles may meet a query rectangle by bucketing them into a
 * uniform grid. Add only stores each rectangle with its corners put in order. Build sizes the grid
 * from the spread of the rectangles' centres, then fills one flat member array per cell in two
 * passes. Query visits the cells its rectangle covers, keeps the members that overlap it and adds
 * the rectangles listed for every query. Build must come after the last Add and before Query, and
 * Clear empties everything.
 */
#include "garvel/drawing/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// A rectangle over more cells than this is listed with every query instead.
constexpr long MaxCellsPerBox = 64;
// Cells along one side at most.
constexpr int MaxSide = 512;

bool Finite(double x1, double y1, double x2, double y2)
{
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}
} // namespace

void CSpatialGrid::Clear()
{
    m_boxes.clear();
    m_everywhere.clear();
    m_first.clear();
    m_members.clear();
    m_columns = m_rows = 0;
}

void CSpatialGrid::Add(double x1, double y1, double x2, double y2)
{
    // Corners are ordered here so that x1 <= x2 and y1 <= y2. Build's cell ranges and Query's
    // overlap test both rely on that order.
    m_boxes.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

// Monotonic in x, so rectangles that meet get cell ranges that meet.
int CSpatialGrid::Column(double x) const
{
    // The result is clamped to 0..m_columns-1, so a point outside the grid falls into an edge
    // cell. For example, with m_left 0, m_cell 10 and 3 columns, x = -5 gives 0, x = 25 gives 2
    // and x = 100 also gives 2.
    const double at = std::floor((x - m_left) / m_cell);
    return at < 0 ? 0 : at >= m_columns - 1 ? m_columns - 1 : int(at);
}

int CSpatialGrid::Row(double y) const
{
    const double at = std::floor((y - m_top) / m_cell);
    return at < 0 ? 0 : at >= m_rows - 1 ? m_rows - 1 : int(at);
}

void CSpatialGrid::Build()
{
    m_everywhere.clear();
    m_first.clear();
    m_members.clear();
    m_columns = m_rows = 0;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Box& b : m_boxes)
    {
        if (!Finite(b.x1, b.y1, b.x2, b.y2))
            continue;
        // Each half is taken before adding, so two huge finite coordinates cannot add up to
        // infinity.
        const double cx = b.x1 / 2 + b.x2 / 2, cy = b.y1 / 2 + b.y2 / 2;
        left = any ? std::min(left, cx) : cx;
        right = any ? std::max(right, cx) : cx;
        top = any ? std::min(top, cy) : cy;
        bottom = any ? std::max(bottom, cy) : cy;
        any = true;
    }
    const double width = right - left, height = bottom - top;
    // About one rectangle to a cell over the centres' extent.
    const double side = std::sqrt(double(m_boxes.size()));
    // For example, 100 rectangles whose centres span 50 across and 20 down give a side of 10 and
    // cells of 5. That makes floor(50/5)+1 = 11 columns and 5 rows.
    m_cell = std::max(width, height) / std::max(side, 1.0);
    // One rectangle, or centres that all coincide, give a zero extent. The cell size then falls
    // back to 1, which leaves a single cell.
    if (!(m_cell > 0) || !std::isfinite(m_cell) || !std::isfinite(width) || !std::isfinite(height))
        m_cell = 1;
    m_left = left;
    m_top = top;
    // Capping the grid at MaxSide cells a side bounds its memory. Anything past the cap is clamped
    // into the last column or row by Column and Row.
    m_columns = int(std::clamp(std::floor(width / m_cell) + 1, 1.0, double(MaxSide)));
    m_rows = int(std::clamp(std::floor(height / m_cell) + 1, 1.0, double(MaxSide)));

    // Two passes: count per cell, then place.
    std::vector<int> counts(size_t(m_columns) * size_t(m_rows) + 1, 0);
    std::vector<char> spread(m_boxes.size(), 0);
    for (size_t i = 0; i < m_boxes.size(); ++i)
    {
        const Box& b = m_boxes[i];
        if (!Finite(b.x1, b.y1, b.x2, b.y2))
        {
            spread[i] = 1;
            continue;
        }
        const int c1 = Column(b.x1), c2 = Column(b.x2), r1 = Row(b.y1), r2 = Row(b.y2);
        // A rectangle over 9 by 8 = 72 cells exceeds the 64-cell limit. Such a rectangle is listed
        // with every query instead of being copied into each cell.
        if (long(c2 - c1 + 1) * long(r2 - r1 + 1) > MaxCellsPerBox)
        {
            spread[i] = 1;
            continue;
        }
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                ++counts[size_t(r) * size_t(m_columns) + size_t(c)];
    }
    // These are prefix sums: m_first[c] is where cell c starts in m_members, and the last entry is
    // the total.
    m_first.assign(counts.size(), 0);
    for (size_t c = 1; c < counts.size(); ++c)
        m_first[c] = m_first[c - 1] + counts[c - 1];
    m_members.assign(size_t(m_first.back()), 0);
    // fill holds one write cursor per cell, starting at that cell's offset; the end marker is not
    // needed for it.
    std::vector<int> fill(m_first.begin(), m_first.end() - 1);
    for (size_t i = 0; i < m_boxes.size(); ++i)
    {
        if (spread[i])
        {
            m_everywhere.push_back(int(i));
            continue;
        }
        const Box& b = m_boxes[i];
        const int c1 = Column(b.x1), c2 = Column(b.x2), r1 = Row(b.y1), r2 = Row(b.y2);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                m_members[size_t(fill[size_t(r) * size_t(m_columns) + size_t(c)]++)] = int(i);
    }
}

void CSpatialGrid::Query(double x1, double y1, double x2, double y2, std::vector<int>& out) const
{
    out.clear();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const bool finite = Finite(x1, y1, x2, y2) && m_columns > 0;
    const int c1 = finite ? Column(x1) : 0, c2 = finite ? Column(x2) : 0;
    const int r1 = finite ? Row(y1) : 0, r2 = finite ? Row(y2) : 0;
    // A query that is not finite, comes before Build (no columns) or covers the whole grid returns
    // every index 0..n-1 without any overlap test.
    if (!finite || (c1 == 0 && r1 == 0 && c2 == m_columns - 1 && r2 == m_rows - 1))
    {
        out.resize(m_boxes.size());
        std::iota(out.begin(), out.end(), 0);
        return;
    }
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
        {
            const size_t cell = size_t(r) * size_t(m_columns) + size_t(c);
            for (int k = m_first[cell]; k < m_first[cell + 1]; ++k)
            {
                const Box& b = m_boxes[size_t(m_members[size_t(k)])];
                // Touching edges count as overlap.
                if (b.x1 <= x2 && x1 <= b.x2 && b.y1 <= y2 && y1 <= b.y2)
                    out.push_back(m_members[size_t(k)]);
            }
        }
    out.insert(out.end(), m_everywhere.begin(), m_everywhere.end());
    // A rectangle spanning several cells is found once for each of them. Sorting and removing
    // duplicates leaves each number once, in ascending order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

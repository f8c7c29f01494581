/*
 * Keeps a uniform grid of id lists. Reset sizes the cells and clears every list. Range turns a box
 * into clamped cell indices. Set lists an id in every cell its box covers, after Unlist takes it
 * out of the cells it was in. Each id's covered cells are kept in m_range, so removing an id scans
 * only those cells, and an empty range is marked by x0 > x1.
 */
#include "layrun/nest/PieceGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// At most this many cells: a coarser grid when the area is large.
constexpr double MostCells = 16384;
} // namespace

void CPieceGrid::Reset(double minX, double minY, double maxX, double maxY, double cell, int count)
{
    m_minX = minX;
    m_minY = minY;
    const double w = std::max(maxX - minX, 1e-9);
    const double h = std::max(maxY - minY, 1e-9);
    // The cell is never smaller than sqrt(area / 16384), which keeps the grid near MostCells. For
    // example, a 1000 by 100 area with cell 0.5 gets cells of about 2.47, giving 405 by 41 cells;
    // rounding up puts it slightly over.
    m_cell = std::max({cell, 1e-9, std::sqrt(w * h / MostCells)});
    m_inverse = 1 / m_cell;
    m_columns = std::max(1, int(std::ceil(w / m_cell)));
    m_rows = std::max(1, int(std::ceil(h / m_cell)));
    m_cells.assign(size_t(m_columns) * size_t(m_rows), std::vector<int>());
    m_range.assign(size_t(count) * 4, 0);
    for (int id = 0; id < count; ++id)
    {
        // x0 = 1 and x1 = 0 mean the id is listed nowhere, so its first Unlist touches no cell.
        m_range[size_t(id) * 4] = 1;
        m_range[size_t(id) * 4 + 2] = 0;
    }
    m_seen.assign(size_t(count), 0);
    m_stamp = 0;
}

void CPieceGrid::Range(double minX, double minY, double maxX, double maxY, int& x0, int& y0, int& x1,
                       int& y1) const
{
    // !(v > 0) also sends NaN to cell 0.
    auto cell = [](double v, int last) {
        // Negative and far values fall into the border cells.
        if (!(v > 0))
            return 0;
        return v >= last ? last : int(v);
    };
    x0 = cell((minX - m_minX) * m_inverse, m_columns - 1);
    x1 = cell((maxX - m_minX) * m_inverse, m_columns - 1);
    y0 = cell((minY - m_minY) * m_inverse, m_rows - 1);
    y1 = cell((maxY - m_minY) * m_inverse, m_rows - 1);
}

void CPieceGrid::Unlist(int id)
{
    int* r = &m_range[size_t(id) * 4];
    // An empty range (x0 > x1) skips the whole loop.
    for (int cy = r[1]; cy <= r[3] && r[0] <= r[2]; ++cy)
    {
        for (int cx = r[0]; cx <= r[2]; ++cx)
        {
            std::vector<int>& list = m_cells[size_t(cy) * size_t(m_columns) + size_t(cx)];
            auto it = std::find(list.begin(), list.end(), id);
            if (it != list.end())
            {
                *it = list.back();
                list.pop_back();
            }
        }
    }
    r[0] = 1;
    r[2] = 0;
}

void CPieceGrid::Set(int id, double minX, double minY, double maxX, double maxY)
{
    Unlist(id);
    // An inverted or NaN box leaves the id unlisted, with its range still empty from Unlist.
    if (!(minX <= maxX) || !(minY <= maxY))
        return;
    int* r = &m_range[size_t(id) * 4];
    Range(minX, minY, maxX, maxY, r[0], r[1], r[2], r[3]);
    for (int cy = r[1]; cy <= r[3]; ++cy)
    {
        for (int cx = r[0]; cx <= r[2]; ++cx)
            m_cells[size_t(cy) * size_t(m_columns) + size_t(cx)].push_back(id);
    }
}

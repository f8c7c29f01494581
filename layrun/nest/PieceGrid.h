#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A uniform grid of buckets over the strip for finding the pieces whose
// boxes may meet a given box: each piece is listed in every cell its box
// reaches. Boxes beyond the grid fall into its border cells.
class CPieceGrid
{
public:
    // An empty grid over the given area in square cells of about the given
    // size, for ids 0 to count - 1.
    void Reset(double minX, double minY, double maxX, double maxY, double cell, int count);
    // Lists the id under its box, in place of where it was.
    void Set(int id, double minX, double minY, double maxX, double maxY);
    // Calls visit(id) once for every id listed in a cell the box reaches,
    // until visit returns false.
    template <class Visit> void Query(double minX, double minY, double maxX, double maxY, Visit&& visit)
    {
        int x0, y0, x1, y1;
        Range(minX, minY, maxX, maxY, x0, y0, x1, y1);
        if (++m_stamp == 0)
        {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_stamp = 1;
        }
        for (int cy = y0; cy <= y1; ++cy)
        {
            for (int cx = x0; cx <= x1; ++cx)
            {
                for (int id : m_cells[size_t(cy) * size_t(m_columns) + size_t(cx)])
                {
                    if (m_seen[size_t(id)] == m_stamp)
                        continue;
                    m_seen[size_t(id)] = m_stamp;
                    if (!visit(id))
                        return;
                }
            }
        }
    }

private:
    void Range(double minX, double minY, double maxX, double maxY, int& x0, int& y0, int& x1, int& y1) const;
    void Unlist(int id);

    double m_minX = 0;
    double m_minY = 0;
    double m_cell = 1;
    double m_inverse = 1;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::vector<int>> m_cells;
    // The cells each id is listed in (x0, y0, x1, y1), x0 > x1 when none.
    std::vector<int> m_range;
    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
};

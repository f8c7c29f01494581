#pragma once

#include <vector>

#include "garvel/GarvelExport.h"

// A uniform grid over rectangles, to find the few of many that lie near a
// place without looking at every one. Rectangles are numbered in the order
// they are added; a query gives, ascending and each once, the numbers of
// every rectangle that meets the query's rectangle (edges included), and
// maybe some more: a rectangle with a side that is not finite, or one too
// large for the grid, comes with every query, and so does everything when
// the query's own rectangle is not finite. Callers test the candidates
// themselves.
class GARVEL_API CSpatialGrid
{
public:
    void Clear();
    void Add(double x1, double y1, double x2, double y2);
    // Sorts the rectangles into cells; Add after Build needs another Build.
    void Build();
    int GetCount() const { return int(m_boxes.size()); }
    void Query(double x1, double y1, double x2, double y2, std::vector<int>& out) const;

private:
    struct Box
    {
        double x1, y1, x2, y2;
    };
    int Column(double x) const;
    int Row(double y) const;

    std::vector<Box> m_boxes;
    // Rectangles every query lists.
    std::vector<int> m_everywhere;
    double m_left = 0, m_top = 0, m_cell = 1;
    int m_columns = 0, m_rows = 0;
    // Cell c holds m_members[m_first[c]] up to m_members[m_first[c + 1]].
    std::vector<int> m_first;
    std::vector<int> m_members;
};

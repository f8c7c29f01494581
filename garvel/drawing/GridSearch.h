#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "garvel/drawing/GeometryStamp.h"
#include "garvel/drawing/SpatialGrid.h"

// The search of a store's items (a map of id to T*) near a place, shared by
// the object and the point stores: candidates come from a grid of the
// items' boxes, made again after any change of the geometry
// (CGeometryStamp). The first search after a change walks every item
// instead, so a step that asks once and changes the drawing again pays for
// no grid it never uses; the next search makes the grid. Off, every search
// walks. Candidates are visited in map order, as the walk would.
template <typename T>
class CGridSearch
{
public:
    void Use(bool on) { m_use = on; }
    bool IsUsed() const { return m_use; }

    // Far more than a float computation of the same bounds may stray.
    static double Slack(double scale) { return 1e-5 * scale + 1e-6; }

    // Calls visit with every item whose box, widened by grow, may meet the
    // rectangle. box(item, x1, y1, x2, y2) gives an item's box; an item
    // without one (false) is left out of the grid.
    template <typename Map, typename Box, typename Visit>
    void VisitNear(const Map& items, Box box, float x1, float y1, float x2, float y2, float grow,
                   Visit visit) const
    {
        const uint64_t stamp = CGeometryStamp::Current();
        const bool walk = !m_use || (m_gridStamp != stamp && m_askedStamp != stamp);
        m_askedStamp = stamp;
        if (walk)
        {
            for (const auto& entry : items)
                visit(entry.second);
            return;
        }
        if (m_gridStamp != stamp)
        {
            m_grid.Clear();
            m_gridItems.clear();
            for (const auto& entry : items)
            {
                double bx1, by1, bx2, by2;
                if (!box(entry.second, bx1, by1, bx2, by2))
                    continue;
                m_grid.Add(bx1, by1, bx2, by2);
                m_gridItems.push_back(entry.second);
            }
            m_grid.Build();
            m_gridStamp = stamp;
        }
        const double g =
            double(grow) + Slack(std::fabs(grow) + std::fabs(x1) + std::fabs(y1) + std::fabs(x2) + std::fabs(y2));
        std::vector<int> near;
        m_grid.Query(double(std::min(x1, x2)) - g, double(std::min(y1, y2)) - g, double(std::max(x1, x2)) + g,
                     double(std::max(y1, y2)) + g, near);
        // Taken out first: a visit that made the grid again would not pull
        // the list from under this loop.
        std::vector<T*> picked;
        picked.reserve(near.size());
        for (int i : near)
            picked.push_back(m_gridItems[size_t(i)]);
        for (T* item : picked)
            visit(item);
    }

private:
    bool m_use = true;
    // The items' boxes in map order, and the geometry stamp they were made at.
    mutable CSpatialGrid m_grid;
    mutable std::vector<T*> m_gridItems;
    mutable uint64_t m_gridStamp = 0;
    // The stamp of the last search.
    mutable uint64_t m_askedStamp = 0;
};

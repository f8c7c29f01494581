#pragma once

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layrun/nest/NestShape.h"

// The no-fit polygon of two shapes: the offsets t of the moving shape's
// corner from the fixed shape's corner at which their regions overlap. Its
// inside is where they overlap, its outline where they touch and the rest
// where they lie apart; holes in it are pockets where the moving shape fits.
//
// The depth of an offset is its distance to the outline when it lies
// inside, else 0: how far the moving shape must at least move to come free
// of the fixed one.
class CNoFitPolygon
{
public:
    void Build(const CNestShape& fixed, const CNestShape& moving, double scale);
    // Another polygon with every point multiplied by sign (1 or -1) and
    // moved by (dx, dy) integer units: with -1 and no move the polygon of
    // the two shapes the other way round, with a move that of the two
    // shapes turned by half a turn.
    void BuildMoved(const CNoFitPolygon& other, int sign, ClipperLib::cInt dx, ClipperLib::cInt dy, double scale);

    // Whether the offset lies strictly inside the box.
    bool InBox(double x, double y) const
    {
        return x > m_minX && x < m_maxX && y > m_minY && y < m_maxY;
    }
    double Depth(double x, double y) const;
    // What a raster of the polygon tells of the depth, without reading the
    // outline: below 0 when the depth is 0, else no more than the depth (0
    // near the outline). Asks for the grid cell to be fetched for a depth
    // query to follow.
    double Floor(double x, double y) const
    {
        if (!InBox(x, y))
            return -1;
        if (m_cells > 0)
            __builtin_prefetch(&m_grid[CellAt(x, y)]);
        return FloorAt(x, y);
    }
    // The depth, and the point of the outline nearest to the offset.
    double Escape(double x, double y, double& toX, double& toY) const;

    double MinX() const { return m_minX; }
    double MinY() const { return m_minY; }
    double MaxX() const { return m_maxX; }
    double MaxY() const { return m_maxY; }
    // In integer units, for the region arithmetic of the first placing.
    const ClipperLib::Paths& Paths() const { return m_paths; }

private:
    struct Edge
    {
        double ax;
        double ay;
        double dx;
        double dy;
        // 1 / (dx * dx + dy * dy), 0 for an edge of no length.
        double inverse;
        // For an edge that reaches into a grid cell: on which side of it
        // the cell's reference point lies (the sign of the orientation).
        int8_t side;
        // For a copy in a grid cell that does not reach into it: its place
        // among those before they were sorted, from 1 (0 for the others), so
        // that of two edges equally near the same one is taken in any order.
        uint16_t order;
        // For a copy in a grid cell: no point of the cell lies nearer to the
        // edge than the root of this (0 for an edge that reaches into it).
        float near2;
    };
    struct Cell
    {
        double refX;
        double refY;
        uint32_t first;
        uint32_t crossing;
        uint32_t count;
        uint32_t inside;
    };

    void Load(double scale);
    void BuildGrid();
    void BuildFloor();
    // The floor at a point of the box.
    double FloorAt(double x, double y) const
    {
        const int fx = std::min(FloorSide - 1, int((x - m_minX) * m_floorInvW));
        const int fy = std::min(FloorSide - 1, int((y - m_minY) * m_floorInvH));
        const uint8_t q = m_floor[size_t(fy) * FloorSide + size_t(fx)];
        return q == Apart ? -1 : q * m_floorUnit;
    }
    // The cell of a point of the box.
    size_t CellAt(double x, double y) const
    {
        const int cx = std::min(m_cells - 1, int((x - m_minX) * m_cellInvW));
        const int cy = std::min(m_cells - 1, int((y - m_minY) * m_cellInvH));
        return size_t(cy) * size_t(m_cells) + size_t(cx);
    }
    bool InsideByRay(double x, double y) const;
    // Even-odd test through the grid: the cell's reference point is known
    // to lie inside or outside, and the edges met on the way from it to
    // (x, y) decide. -1 when the way passes through a vertex or along an
    // edge (the caller asks the ray instead).
    int InsideByCell(const Cell& cell, double x, double y) const;
    // Inside the polygon: through the point's cell when there is a grid
    // (null when there is none), by a ray where the cell cannot tell.
    bool Inside(const Cell* cell, double x, double y) const;
    // The depth, and with Point the nearest point of the outline.
    template <bool Point> double Query(double x, double y, double* toX, double* toY) const;

    ClipperLib::Paths m_paths;
    std::vector<Edge> m_edges;
    double m_minX = 0;
    double m_minY = 0;
    double m_maxX = 0;
    double m_maxY = 0;
    // A uniform grid over the box. Each cell holds a reference point known
    // to lie inside or outside and, one after the other, copies of the
    // edges that reach into the cell (crossing of them) and of the others
    // that can be the nearest edge to a point of it, nearest to the cell
    // first: a query reads one stretch of memory, and stops at the first
    // edge that cannot be nearer than the nearest found.
    int m_cells = 0;
    double m_cellW = 0;
    double m_cellH = 0;
    double m_cellInvW = 0;
    double m_cellInvH = 0;
    std::vector<Cell> m_grid;
    // A raster over the box: for each of its squares the least depth of
    // its points, read from the signed distance at its centre (the depth
    // changes no faster than the offset), in whole units rounded down:
    // Apart for a square wholly outside, 0 for one that may reach the
    // outline. Bytes, so that the rasters stay in the cache.
    static constexpr int FloorSide = 64;
    static constexpr uint8_t Apart = 255;
    double m_floorInvW = 0;
    double m_floorInvH = 0;
    double m_floorUnit = 0;
    std::vector<uint8_t> m_floor;
    std::vector<Edge> m_cellEdges;
};

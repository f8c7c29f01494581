#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "layrun/nest/NestTypes.h"

// One orientation of a piece as the engine handles it. The outline is
// mirrored when asked, turned, and moved so that its box starts at (0, 0):
// a placement's position is where that corner lies.
//
// For collision tests the engine works on the region the piece keeps to
// itself, in integer units (coordinates times the scale): the outline's
// inside (even-odd, so that a ring drawn back through itself leaves a hole)
// together with a band around every edge, grown by the given distance. The
// band keeps pieces off edges that close nothing, such as the cut that joins
// a hole to the outline. Outlines with many vertices are simplified
// outwards, so the region only ever grows.
class CNestShape
{
public:
    // False when the outline has no area or is not finite.
    // The region grows by grow, the body by gap.
    bool Build(const std::vector<NESTPOINT>& outline, double angle, bool flip, double gap, double grow,
               double scale, size_t vertexBudget);

    const std::vector<NESTPOINT>& Outline() const { return m_outline; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double Area() const { return m_area; }
    // The box of the region, in the caller's unit, from the corner.
    double RegionMinX() const { return m_regionBox[0]; }
    double RegionMinY() const { return m_regionBox[1]; }
    double RegionMaxX() const { return m_regionBox[2]; }
    double RegionMaxY() const { return m_regionBox[3]; }
    // The region kept free of other pieces, in integer units.
    const ClipperLib::Paths& Region() const { return m_region; }
    // The outline's own region grown by the gap alone, not simplified: two
    // pieces laid apart as they should be never share any of it.
    const ClipperLib::Paths& Body() const { return m_body; }
    double angle = 0;
    bool flip = false;
    int piece = -1;

    // The outline mirrored and turned as a placement does it, not moved.
    static std::vector<NESTPOINT> Transform(const std::vector<NESTPOINT>& outline, double angle, bool flip);

private:
    std::vector<NESTPOINT> m_outline;
    double m_width = 0;
    double m_height = 0;
    double m_area = 0;
    ClipperLib::Paths m_region;
    ClipperLib::Paths m_body;
    double m_regionBox[4] = {0, 0, 0, 0};
};

#include "garvel/marker/OutlineCircle.h"

#include <cmath>

COutlineCircle::~COutlineCircle() = default;

bool COutlineCircle::Collide(const COutlineCircle& other) const
{
    if (this == &other)
        return false;
    // Squared, as this runs for every pair of contours a test meets.
    const double dx = double(center.x) - other.center.x;
    const double dy = double(center.y) - other.center.y;
    const double reach = double(radius) + other.radius;
    return reach >= 0 && reach * reach >= dx * dx + dy * dy;
}

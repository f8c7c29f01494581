#include "garvel/marker/Contour.h"

#include <cmath>

CContour::~CContour() = default;

void CContour::GetCenter(float& x, float& y) const
{
    double sx = 0;
    double sy = 0;
    for (const _PointF& v : vertices)
    {
        sx += v.x;
        sy += v.y;
    }
    const double n = vertices.empty() ? 1.0 : double(vertices.size());
    x = float(sx / n);
    y = float(sy / n);
}

void CContour::Optimize(float tolerance)
{
    if (vertices.size() < 3)
        return;
    size_t i = 1;
    while (i + 1 < vertices.size())
    {
        const double e1x = double(vertices[i].x) - vertices[i - 1].x;
        const double e1y = double(vertices[i].y) - vertices[i - 1].y;
        const double e2x = double(vertices[i + 1].x) - vertices[i].x;
        const double e2y = double(vertices[i + 1].y) - vertices[i].y;
        bool keep = false;
        if ((e1x != 0 || e1y != 0) && (e2x != 0 || e2y != 0))
        {
            // The angle between the edges; atan2 of the cross and dot
            // products is that of their normalised dot product without its
            // rounding past 1 on straight runs, so a straight vertex has a
            // turn of exactly 0.
            const double turn = std::atan2(std::fabs(e1x * e2y - e1y * e2x), e1x * e2x + e1y * e2y);
            keep = turn > double(tolerance);
        }
        if (keep)
            ++i;
        else
            vertices.erase(vertices.begin() + long(i));
    }
}

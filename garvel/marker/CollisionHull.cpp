// The convex hulls of the contours of an engine.
#include "garvel/marker/Collision.h"

#include <algorithm>

#include "garvel/marker/CollisionShared.h"

void CCollision::calculate_convex_hulls()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        c.vertices = convex_hull_from_polygon(c.vertices);
    calculate_smallest_enclosing_discs();
}

std::vector<_PointF> CCollision::convex_hull_from_polygon(const std::vector<_PointF>& v)
{
    if (v.size() < 3)
        return v;
    // A walk along the outline alone misses corners where the outline folds
    // back over itself, so the hull is taken of the vertices as a point set
    // (monotone chains) and then given the outline's order.
    std::vector<_PointF> pts(v);
    std::sort(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() == 1)
        return pts;

    // Counter-clockwise from the lowest of the leftmost points; only strict
    // turns stay.
    std::vector<_PointF> hull;
    hull.reserve(2 * pts.size());
    for (const _PointF& p : pts)
    {
        while (hull.size() >= 2 && CollisionShared::Orient(hull[hull.size() - 2], hull.back(), p) <= 0)
            hull.pop_back();
        hull.push_back(p);
    }
    const size_t lower = hull.size() + 1;
    for (size_t i = pts.size() - 1; i-- > 0;)
    {
        while (hull.size() >= lower && CollisionShared::Orient(hull[hull.size() - 2], hull.back(), pts[i]) <= 0)
            hull.pop_back();
        hull.push_back(pts[i]);
    }
    hull.pop_back();

    // Leftmost with the greatest y, rightmost with the smallest y.
    const _PointF left = *std::min_element(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
        return p.x < q.x || (p.x == q.x && p.y > q.y);
    });
    if (hull.size() < 3)
    {
        const _PointF right = *std::min_element(pts.begin(), pts.end(), [](const _PointF& p, const _PointF& q) {
            return p.x > q.x || (p.x == q.x && p.y < q.y);
        });
        return {left, right};
    }
    std::reverse(hull.begin(), hull.end());
    std::rotate(hull.begin(), std::find(hull.begin(), hull.end(), left), hull.end());
    return hull;
}

float CCollision::point_right_of_line(const _PointF& a, const _PointF& b, const _PointF& c)
{
    return float((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

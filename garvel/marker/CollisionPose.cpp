// The pose of an engine: moving, turning and scaling its contours, with
// the boxes of its index moved along where they stay exact.
#include "garvel/marker/Collision.h"

#include <cmath>

#include "garvel/marker/CollisionShared.h"

void CCollision::Offset(float dx, float dy)
{
    NoteChange();
    const _PointF d(dx, dy);
    m_pos += d;
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            v += d;
        for (COutlineCircle& circle : c.circles)
            circle.center += d;
    }
    m_bound.center += d;
    // Every vertex moved by the same float sum, and float sums keep their
    // order: each box moves exactly as its vertices did.
    if (m_indexFresh && m_index)
    {
        auto move = [&](CollisionShared::Box& box) {
            if (box.Empty())
                return true;
            box.minX += dx;
            box.maxX += dx;
            box.minY += dy;
            box.maxY += dy;
            return std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
                   std::isfinite(box.maxY);
        };
        bool finite = true;
        for (CollisionShared::ContourExtent& e : m_index->contours)
            finite = move(e.box) && finite;
        for (CollisionShared::EdgeRun& run : m_index->runs)
            finite = move(run.box) && finite;
        finite = move(m_index->all) && finite;
        m_index->grid.built = false;
        if (!finite)
            m_indexFresh = false;
    }
}

void CCollision::OffsetPrepared(float dx, float dy)
{
    Offset(dx, dy);
    // The moved boxes are those of the moved vertices, measured anew where
    // the move left the index stale.
    const CIndex& index = Index();
    size_t k = 0;
    for (CContour& c : m_contours)
        CollisionShared::GiveCircle(c, index.contours[k++].box);
    m_bound = CollisionShared::DiscOfBox(index.all, 2 * CollisionShared::DiscMargin);
}

void CCollision::SetPos(float x, float y)
{
    Offset(x - m_pos.x, y - m_pos.y);
    m_pos = _PointF(x, y);
}

void CCollision::Rotate(float a)
{
    m_angle += a;
    if (a != 0)
        Turn(a);
}

void CCollision::SetAngle(float a)
{
    const float turn = a - m_angle;
    if (turn != 0)
        Turn(turn);
    m_angle = a;
}

void CCollision::Turn(double degrees)
{
    NoteChange();
    m_indexFresh = false;
    const double cx = double(m_pos.x) + m_hotspot.x;
    const double cy = double(m_pos.y) + m_hotspot.y;
    const double t = degrees * CollisionShared::RadiansPerDegree;
    const double cs = std::cos(t);
    const double sn = std::sin(t);
    auto turn = [&](_PointF& p) {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        p = _PointF(float(cx + dx * cs - dy * sn), float(cy + dx * sn + dy * cs));
    };
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            turn(v);
        for (COutlineCircle& circle : c.circles)
            turn(circle.center);
    }
    turn(m_bound.center);
}

void CCollision::SetScale(float sx, float sy)
{
    if ((sx == m_scale.x && sy == m_scale.y) || sx == 0 || sy == 0)
        return;
    const float rx = sx / m_scale.x;
    const float ry = sy / m_scale.y;
    const double px = m_pos.x;
    const double py = m_pos.y;
    NoteChange();
    m_indexFresh = false;
    auto scale = [&](_PointF& p) {
        p = _PointF(float(px + rx * (p.x - px)), float(py + ry * (p.y - py)));
    };
    for (CContour& c : m_contours)
    {
        for (_PointF& v : c.vertices)
            scale(v);
    }
    // A uniform change keeps the bound a circle around everything once its
    // radius follows the factor (by size: a negative factor mirrors). A
    // change that differs between the axes, also from factors that differed
    // before, needs the bound measured anew.
    if (rx == ry)
    {
        scale(m_bound.center);
        m_bound.radius *= std::fabs(rx);
        calculate_smallest_enclosing_discs();
    }
    else
    {
        calculate_smallest_enclosing_discs();
        CalculateRadius();
    }
    m_scale = _PointF(sx, sy);
}

void CCollision::Optimize(float tolerance)
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        c.Optimize(tolerance);
}

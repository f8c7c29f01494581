// Adding, removing and preparing the contours of an engine, and its bound.
#include "garvel/marker/Collision.h"

#include <algorithm>

#include "garvel/marker/CollisionShared.h"

namespace CollisionShared
{
namespace {
// Twice the signed area, positive counter-clockwise (y up). Measured from the
// first vertex, so that far-off coordinates do not swamp small pieces.
double SignedArea(const std::vector<_PointF>& v)
{
    if (v.size() < 3)
        return 0;
    const double ox = v[0].x;
    const double oy = v[0].y;
    double sum = 0;
    for (size_t i = 1; i + 1 < v.size(); ++i)
        sum += (v[i].x - ox) * (v[i + 1].y - oy) - (v[i + 1].x - ox) * (v[i].y - oy);
    return sum;
}

// The depth calculation walks from one crossing to the next along both
// contours and takes the stretches that lie inside the other contour; that
// holds only when both run clockwise. A contour given the other way round is
// turned, keeping its first vertex first (the inside test starts there).
void TurnClockwise(CContour& contour)
{
    if (SignedArea(contour.vertices) > 0)
        std::reverse(contour.vertices.begin() + 1, contour.vertices.end());
}

// Clockwise, with its outline circle.
void PrepareContour(CContour& contour)
{
    TurnClockwise(contour);
    GiveCircle(contour);
}
} // namespace
} // namespace CollisionShared

void CCollision::AddContour(CContour& contour)
{
    CollisionShared::PrepareContour(contour);
    m_contours.push_back(contour);
    NoteChange(m_contours.back());
    // The contours before it stay in place: the index grows by one.
    if (m_indexFresh && m_index && m_index->contours.size() + 1 == m_contours.size())
    {
        m_index->contours.emplace_back();
        CollisionShared::Measure(m_contours.back(), m_index->contours.back(), m_index->runs);
        m_index->Include(m_index->contours.back());
        m_index->grid.built = false;
    }
    else
        m_indexFresh = false;
    CalculateRadius();
}

void CCollision::DeleteContour(int id)
{
    size_t k = 0;
    for (auto it = m_contours.begin(); it != m_contours.end(); ++it, ++k)
    {
        if (it->id == id)
        {
            NoteChange(*it);
            m_contours.erase(it);
            // The others stay as they were: the index loses one.
            if (m_indexFresh && m_index && m_index->contours.size() == m_contours.size() + 1)
                m_index->Remove(k, m_contours);
            else
                m_indexFresh = false;
            CalculateRadius();
            return;
        }
    }
}

void CCollision::EnableContour(int id, bool on)
{
    for (CContour& c : m_contours)
    {
        if (c.id == id)
        {
            // The bound holds every contour, enabled or not: it stays.
            if (c.enabled != on)
                NoteChange(c);
            c.enabled = on;
            return;
        }
    }
}

void CCollision::PrepareCollide()
{
    calculate_smallest_enclosing_discs();
    CalculateRadius();
}

void CCollision::PrepareAsAdded()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
    {
        // A contour the first turn leaves as it is meets the second one
        // unchanged; only a turned one is looked at again.
        if (CollisionShared::SignedArea(c.vertices) > 0)
        {
            std::reverse(c.vertices.begin() + 1, c.vertices.end());
            CollisionShared::TurnClockwise(c);
        }
        CollisionShared::GiveCircle(c);
    }
    // The bound from the boxes the index measures anyway.
    Index();
    CalculateRadius();
}

void CCollision::calculate_smallest_enclosing_discs()
{
    NoteChange();
    m_indexFresh = false;
    for (CContour& c : m_contours)
        CollisionShared::PrepareContour(c);
}

CCollision::CCircleF CCollision::minimum_enclosing_disc(const std::vector<_PointF>& points)
{
    return CollisionShared::DiscOfBox(CollisionShared::BoxOf(points), CollisionShared::DiscMargin);
}

void CCollision::CalculateRadius()
{
    CollisionShared::Box box;
    // A fresh index holds the boxes of the vertices as they are, and the
    // box around all of them is the same floats a walk over them gives.
    if (m_indexFresh && m_index && m_index->contours.size() == m_contours.size())
        box = m_index->all;
    else
        for (const CContour& c : m_contours)
        {
            for (const _PointF& v : c.vertices)
                box.Add(v);
        }
    m_bound = CollisionShared::DiscOfBox(box, 2 * CollisionShared::DiscMargin);
}

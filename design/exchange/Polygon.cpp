/*
 * Holds an integer polyline together with lists of outline and inner indices, and answers area and
 * containment questions about it. SetPoints copies a polyline's points after clearing everything,
 * while AddOutlineIndices only appends. GetArea converts each point to centimetres at the given
 * resolution before measuring. Contains rejects quickly by bounding rectangles, then accepts a
 * point that lies inside or on any side, the closing side included.
 */
#include "design/exchange/Polygon.h"

#include "design/exchange/HpglExtraction.h"
#include "garvel/foundation/MathOp.h"

CPolygon::~CPolygon() = default;

void CPolygon::Clear()
{
    // Clears the points and both index lists, so SetPoints starts from nothing.
    Destroy();
    m_outline.clear();
    m_inner.clear();
}

void CPolygon::SetPoints(const CPolylineI& source)
{
    Clear();
    for (int i = 0; i < source.GetCount(); ++i)
    {
        int x = 0, y = 0;
        source.GetPoint(i, x, y);
        AddPoint(x, y);
    }
}

void CPolygon::AddOutlineIndices(const std::vector<int>& indices)
{
    m_outline.insert(m_outline.end(), indices.begin(), indices.end());
}

float CPolygon::GetArea(int dpi) const
{
    const int n = GetCount();
    // Fewer than three points enclose no area, so the result is 0.
    if (n < 3)
        return 0;
    std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        int x = 0, y = 0;
        GetPoint(i, x, y);
        xs[size_t(i)] = CHpglExtraction::ToCm(x, dpi);
        ys[size_t(i)] = CHpglExtraction::ToCm(y, dpi);
    }
    return CMathOp::PolygonArea(xs.data(), ys.data(), n);
}

bool CPolygon::Contains(const CPolylineI& q) const
{
    int ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
    // A polyline without a bounding rectangle is never contained.
    if (!GetBoundRect(ax1, ay1, ax2, ay2) || !q.GetBoundRect(bx1, by1, bx2, by2))
        return false;
    // A rectangle of q that reaches past the polygon's rectangle on any side rules it out before
    // any point test.
    if (bx1 < ax1 || by1 < ay1 || bx2 > ax2 || by2 > ay2)
        return false;

    const int n = GetCount();
    std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        int x = 0, y = 0;
        GetPoint(i, x, y);
        xs[size_t(i)] = float(x);
        ys[size_t(i)] = float(y);
    }
    for (int k = 0; k < q.GetCount(); ++k)
    {
        int qx = 0, qy = 0;
        q.GetPoint(k, qx, qy);
        const float x = float(qx), y = float(qy);
        if (CMathOp::PtInPolygon(x, y, xs.data(), ys.data(), n))
            continue;
        // The sides, the closing one (last point back to the first) too.
        bool onSide = false;
        for (int i = 0; i < n && !onSide; ++i)
        {
            const size_t a = size_t(i), b = size_t((i + 1) % n);
            onSide = CMathOp::PtOnSegment(x, y, xs[a], ys[a], xs[b], ys[b], 1, false);
        }
        if (!onSide)
            return false;
    }
    return true;
}

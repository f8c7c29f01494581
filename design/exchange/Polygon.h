#pragma once

#include <vector>

#include "output/PolylineI.h"

// One closed outline found in a plot: its points (the polyline itself, in
// plot units), the positions in the plot of the polylines that form it, and
// the positions of the plot polylines given to it as inner lines. Copies
// take the points and both lists.
class CPolygon : public CPolylineI
{
public:
    CPolygon() = default;
    CPolygon(const CPolygon&) = default;
    CPolygon& operator=(const CPolygon&) = default;
    CPolygon(CPolygon&&) = default;
    CPolygon& operator=(CPolygon&&) = default;
    ~CPolygon() override;

    // Empties the points and both lists.
    void Clear();
    // Takes the points of the polyline and empties both lists.
    void SetPoints(const CPolylineI& source);

    void AddOutlineIndex(int index) { m_outline.push_back(index); }
    void AddOutlineIndices(const std::vector<int>& indices);
    void AddInnerIndex(int index) { m_inner.push_back(index); }
    const std::vector<int>& GetOutlineIndices() const { return m_outline; }
    const std::vector<int>& GetInnerIndices() const { return m_inner; }

    // The area in square centimetres for a plot of dpi units per inch; 0
    // below three points.
    float GetArea(int dpi) const;
    // Whether q lies inside: its box within this outline's box (a shared
    // side counts as inside), then every point of q inside the outline or
    // within 1 plot unit of one of its sides. Never for a q without points.
    bool Contains(const CPolylineI& q) const;

private:
    std::vector<int> m_outline;
    std::vector<int> m_inner;
};

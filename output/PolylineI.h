#pragma once

#include <vector>

#include "output/OutputExport.h"

class CPolylineIArray;

// An integer polyline in device units, as plotters and cutters take it,
// with the pen that draws it and a selected mark for the screens that pick
// polylines. Copies are deep; the destructor is virtual because outlines of
// the plot import derive from it.
class OUTPUT_API CPolylineI
{
public:
    CPolylineI() = default;
    CPolylineI(const CPolylineI&) = default;
    CPolylineI& operator=(const CPolylineI&) = default;
    CPolylineI(CPolylineI&&) = default;
    CPolylineI& operator=(CPolylineI&&) = default;
    virtual ~CPolylineI();

    void AddPoint(int x, int y);
    // Before point i; an index at or past the end appends.
    void InsertPoint(int i, int x, int y);
    void RemovePoint(int i);
    void SetPoint(int i, int x, int y);
    // False (and the outputs untouched) for an index out of range.
    bool GetPoint(int i, int& x, int& y) const;
    int GetCount() const { return int(m_x.size()); }
    // Empties the points; the pen and the selected mark stay.
    void Destroy();
    void Invert();

    // The smallest and largest coordinates. False for an empty polyline,
    // which gives an inverted rectangle (minima at the largest int, maxima
    // at the smallest), neutral for unions.
    bool GetBoundRect(int& x1, int& y1, int& x2, int& y2) const;
    float Length() const;

    // Appends to out the dashes that draw this polyline dashed: `dash`
    // long, `gap` apart, from the first point on, each with the pen. A dash
    // or gap <= 0, or a pattern of more than a million dashes, appends the
    // whole polyline with the pen.
    void MakeDash(int pen, CPolylineIArray* out, int dash, int gap) const;

    bool IsSelected() const { return m_selected; }
    void Select(bool selected = true) { m_selected = selected; }
    int GetPenNo() const { return m_pen; }
    void SetPenNo(int pen) { m_pen = pen; }

private:
    std::vector<int> m_x;
    std::vector<int> m_y;
    int m_pen = 1;
    bool m_selected = false;
};

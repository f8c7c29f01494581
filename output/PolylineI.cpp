/*
 * Stores a polyline as two parallel int vectors that every point edit changes together, so index i
 * names the same point in both. The index-checked accessors ignore or refuse an index out of range
 * instead of failing. MakeDash measures the polyline in double, cuts it into dash pieces, rounds
 * each cut point back to device units and appends the pieces to a CPolylineIArray.
 */
#include "output/PolylineI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"

CPolylineI::~CPolylineI() = default;

void CPolylineI::AddPoint(int x, int y)
{
    m_x.push_back(x);
    m_y.push_back(y);
}

void CPolylineI::InsertPoint(int i, int x, int y)
{
    // An index out of range is clamped, not refused: -5 inserts at the front, and an index past
    // the count appends.
    if (i < 0)
        i = 0;
    if (i > GetCount())
        i = GetCount();
    m_x.insert(m_x.begin() + i, x);
    m_y.insert(m_y.begin() + i, y);
}

void CPolylineI::RemovePoint(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x.erase(m_x.begin() + i);
    m_y.erase(m_y.begin() + i);
}

void CPolylineI::SetPoint(int i, int x, int y)
{
    if (i < 0 || i >= GetCount())
        return;
    m_x[size_t(i)] = x;
    m_y[size_t(i)] = y;
}

bool CPolylineI::GetPoint(int i, int& x, int& y) const
{
    if (i < 0 || i >= GetCount())
        return false;
    x = m_x[size_t(i)];
    y = m_y[size_t(i)];
    return true;
}

void CPolylineI::Destroy()
{
    m_x.clear();
    m_y.clear();
}

void CPolylineI::Invert()
{
    std::reverse(m_x.begin(), m_x.end());
    std::reverse(m_y.begin(), m_y.end());
}

bool CPolylineI::GetBoundRect(int& x1, int& y1, int& x2, int& y2) const
{
    // Starting from the opposite extremes lets the first point set all four values; with no points
    // the loop never runs, so the box stays inverted.
    x1 = std::numeric_limits<int>::max();
    y1 = std::numeric_limits<int>::max();
    x2 = std::numeric_limits<int>::min();
    y2 = std::numeric_limits<int>::min();
    for (size_t i = 0; i < m_x.size(); ++i)
    {
        x1 = std::min(x1, m_x[i]);
        y1 = std::min(y1, m_y[i]);
        x2 = std::max(x2, m_x[i]);
        y2 = std::max(y2, m_y[i]);
    }
    return !m_x.empty();
}

// In double: the differences of device coordinates far apart overflow int.
float CPolylineI::Length() const
{
    double sum = 0;
    for (size_t i = 1; i < m_x.size(); ++i)
        sum += std::hypot(double(m_x[i]) - m_x[i - 1], double(m_y[i]) - m_y[i - 1]);
    return float(sum);
}

void CPolylineI::MakeDash(int pen, CPolylineIArray* out, int dash, int gap) const
{
    if (!out || m_x.empty())
        return;
    // A pattern of more than a million dashes comes from lengths that make
    // no sense for the line: it is drawn whole.
    if (dash <= 0 || gap <= 0 || Length() / (double(dash) + double(gap)) > 1e6)
    {
        CPolylineI whole(*this);
        whole.SetPenNo(pen);
        whole.Select(false);
        out->AddPolyline(std::move(whole));
        return;
    }
    // Walks the polyline, switching between a dash and a gap every time
    // the length of the one in hand is used up.
    bool drawing = true;
    // left is the length still owed to the dash or gap in hand. It carries over from one segment
    // to the next, so a dash can bend round a vertex.
    double left = dash;
    CPolylineI piece;
    piece.SetPenNo(pen);
    piece.AddPoint(m_x[0], m_y[0]);
    // Emits the piece in hand only if it has at least two points, then empties it; Destroy keeps
    // the pen set above.
    auto finish = [&]() {
        if (piece.GetCount() >= 2)
            out->AddPolyline(piece);
        piece.Destroy();
    };
    for (size_t i = 1; i < m_x.size(); ++i)
    {
        const double ax = m_x[i - 1];
        const double ay = m_y[i - 1];
        const double dx = double(m_x[i]) - ax;
        const double dy = double(m_y[i]) - ay;
        const double len = std::hypot(dx, dy);
        double at = 0;
        // Cuts for as long as the rest of this segment covers what is owed. Example: a segment 10
        // long with dash 3 and gap 2 is cut at 3, 5, 8 and 10, giving the dashes 0 to 3 and 5 to
        // 8.
        while (len - at >= left)
        {
            at += left;
            // at is measured from the segment's start, so at / len is the fraction of the way
            // along it.
            const int x = RoundToInt(ax + dx * at / len);
            const int y = RoundToInt(ay + dy * at / len);
            if (drawing)
            {
                piece.AddPoint(x, y);
                finish();
                left = gap;
            }
            else
            {
                // The end of a gap is the start of the next dash, so its point opens the new
                // piece.
                piece.AddPoint(x, y);
                left = dash;
            }
            drawing = !drawing;
        }
        // The part of the segment after its last cut is taken off what the next segment owes.
        left -= len - at;
        // A vertex inside a dash stays as a bend in it.
        if (drawing)
            piece.AddPoint(m_x[i], m_y[i]);
    }
    // A dash still open at the end is emitted here; a dash that ended before a gap was emitted
    // when it was cut.
    if (drawing)
        finish();
}

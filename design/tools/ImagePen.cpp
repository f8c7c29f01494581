#include "design/tools/ImagePen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/image.h>

namespace Picker
{
namespace
{
// a / b to the nearest whole number, halves away from zero (b > 0).
int RoundDiv(int a, int b)
{
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

// The angle in [0, 2 pi).
double Normalised(double angle)
{
    const double turn = 2 * M_PI;
    angle = std::fmod(angle, turn);
    return angle < 0 ? angle + turn : angle;
}
} // namespace

CImagePen::CImagePen(wxImage& image, const wxColour& colour) : m_image(image), m_colour(colour) {}

void CImagePen::Point(int x, int y)
{
    Point(x, y, m_colour);
}

void CImagePen::Point(int x, int y, const wxColour& colour)
{
    if (x >= 0 && y >= 0 && x < m_image.GetWidth() && y < m_image.GetHeight())
        m_image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
}

void CImagePen::Line(int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1, dy = y2 - y1;
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i)
        if (!m_dotted || i % 6 < 3)
            Point(x1 + RoundDiv(i * dx, n), y1 + RoundDiv(i * dy, n));
}

void CImagePen::Rectangle(int x, int y, int width, int height, const wxColour& fill)
{
    if (width <= 0 || height <= 0)
        return;
    if (fill.IsOk())
        for (int py = y + 1; py < y + height - 1; ++py)
            for (int px = x + 1; px < x + width - 1; ++px)
                Point(px, py, fill);
    for (int px = x; px < x + width; ++px)
    {
        Point(px, y);
        Point(px, y + height - 1);
    }
    for (int py = y; py < y + height; ++py)
    {
        Point(x, py);
        Point(x + width - 1, py);
    }
}

void CImagePen::HatchedRectangle(int x, int y, int width, int height, bool rising)
{
    Rectangle(x, y, width, height, wxNullColour);
    for (int py = y + 1; py < y + height - 1; ++py)
        for (int px = x + 1; px < x + width - 1; ++px)
        {
            const int phase = rising ? (px + py) % 8 : ((px - py) % 8 + 8) % 8;
            if (phase == (rising ? 7 : 0))
                Point(px, py);
        }
}

void CImagePen::Ellipse(int x, int y, int width, int height, const wxColour& fill)
{
    if (width <= 0 || height <= 0)
        return;
    const double a = (width - 1) / 2.0, b = (height - 1) / 2.0;
    const double cx = x + a, cy = y + b;
    if (fill.IsOk() && a > 0 && b > 0)
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px)
            {
                const double u = (px - cx) / a, v = (py - cy) / b;
                if (u * u + v * v < 1)
                    Point(px, py, fill);
            }
    // Column by column and row by row, so that steep and flat parts of the
    // outline both stay closed; the rounding is mirrored about the centre.
    for (int px = x; px < x + width; ++px)
    {
        const double u = a > 0 ? (px - cx) / a : 0;
        const double h = b * std::sqrt(std::max(0.0, 1 - u * u));
        Point(px, int(std::floor(cy - h + 0.5)));
        Point(px, int(std::ceil(cy + h - 0.5)));
    }
    for (int py = y; py < y + height; ++py)
    {
        const double v = b > 0 ? (py - cy) / b : 0;
        const double w = a * std::sqrt(std::max(0.0, 1 - v * v));
        Point(int(std::floor(cx - w + 0.5)), py);
        Point(int(std::ceil(cx + w - 0.5)), py);
    }
}

void CImagePen::Pie(int cx, int cy, int x1, int y1, int x2, int y2, const wxColour& fill)
{
    const double r = std::hypot(double(x1 - cx), double(y1 - cy));
    if (r < 0.5)
        return;
    // Angles as on paper: the screen's y axis points down.
    const double from = std::atan2(double(cy - y1), double(x1 - cx));
    double sweep = Normalised(std::atan2(double(cy - y2), double(x2 - cx)) - from);
    if (sweep == 0)
        sweep = 2 * M_PI;
    const int reach = int(std::ceil(r));
    if (fill.IsOk())
        for (int py = cy - reach; py <= cy + reach; ++py)
            for (int px = cx - reach; px <= cx + reach; ++px)
            {
                const double dist = std::hypot(double(px - cx), double(py - cy));
                if (dist < r - 0.5 &&
                    (dist == 0 || Normalised(std::atan2(double(cy - py), double(px - cx)) - from) <= sweep))
                    Point(px, py, fill);
            }
    auto at = [&](double angle) {
        return wxPoint(int(std::lround(cx + r * std::cos(angle))), int(std::lround(cy - r * std::sin(angle))));
    };
    const int steps = int(std::ceil(sweep * r * 4)) + 1;
    for (int k = 0; k <= steps; ++k)
    {
        const wxPoint p = at(from + sweep * k / steps);
        Point(p.x, p.y);
    }
    for (const wxPoint& end : {at(from), at(from + sweep)})
    {
        Line(cx, cy, end.x, end.y);
        Point(end.x, end.y);
    }
}
} // namespace Picker

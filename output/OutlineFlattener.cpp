#include "output/OutlineFlattener.h"

#include <algorithm>
#include <cmath>

namespace {
// Enough for any curve of a glyph at any tolerance we are given; a bound
// only against absurd control points in a broken font.
const int kMaxChords = 256;

int ChordsFor(float deviation, float tolerance)
{
    // A curve whose second derivative is at most D strays at most D / 8 * h^2
    // from the chord over a parameter step h; deviation is D / 8 here.
    const float n = std::ceil(std::sqrt(deviation / tolerance));
    if (!(n >= 1))
        return 1;
    return n > kMaxChords ? kMaxChords : int(n);
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}
} // namespace

COutlineFlattener::COutlineFlattener(float scale, float bottom, float tolerance)
    : m_scale(scale), m_bottom(bottom), m_tolerance(tolerance > 0 ? tolerance : 1e-3f)
{
}

bool COutlineFlattener::Flatten(const FT_Outline& outline, std::vector<Contour>& contours)
{
    FT_Outline_Funcs funcs = {};
    funcs.move_to = &COutlineFlattener::MoveTo;
    funcs.line_to = &COutlineFlattener::LineTo;
    funcs.conic_to = &COutlineFlattener::ConicTo;
    funcs.cubic_to = &COutlineFlattener::CubicTo;
    m_out = &contours;
    m_current.clear();
    const FT_Error error = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, this);
    Finish();
    m_out = nullptr;
    return error == 0;
}

int COutlineFlattener::MoveTo(const FT_Vector* to, void* user)
{
    auto* self = static_cast<COutlineFlattener*>(user);
    self->Finish();
    self->Add(self->X(to), self->Y(to));
    return 0;
}

int COutlineFlattener::LineTo(const FT_Vector* to, void* user)
{
    auto* self = static_cast<COutlineFlattener*>(user);
    self->Add(self->X(to), self->Y(to));
    return 0;
}

int COutlineFlattener::ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* self = static_cast<COutlineFlattener*>(user);
    const float x0 = self->m_lastX, y0 = self->m_lastY;
    const float x1 = self->X(control), y1 = self->Y(control);
    const float x2 = self->X(to), y2 = self->Y(to);
    // B'' = 2 (p0 - 2 p1 + p2).
    const float d = Length(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2);
    const int n = ChordsFor(d / 4, self->m_tolerance);
    for (int i = 1; i < n; ++i)
    {
        const float t = float(i) / float(n), u = 1 - t;
        self->Add(u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2);
    }
    self->Add(x2, y2);
    return 0;
}

int COutlineFlattener::CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* self = static_cast<COutlineFlattener*>(user);
    const float x0 = self->m_lastX, y0 = self->m_lastY;
    const float x1 = self->X(control1), y1 = self->Y(control1);
    const float x2 = self->X(control2), y2 = self->Y(control2);
    const float x3 = self->X(to), y3 = self->Y(to);
    // |B''| <= 6 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|).
    const float d = std::max(Length(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), Length(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
    const int n = ChordsFor(d * 3 / 4, self->m_tolerance);
    for (int i = 1; i < n; ++i)
    {
        const float t = float(i) / float(n), u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        self->Add(a * x0 + b * x1 + c * x2 + e * x3, a * y0 + b * y1 + c * y2 + e * y3);
    }
    self->Add(x3, y3);
    return 0;
}

void COutlineFlattener::Add(float x, float y)
{
    m_lastX = x;
    m_lastY = y;
    const size_t n = m_current.size();
    if (n >= 2 && m_current[n - 2] == x && m_current[n - 1] == y)
        return;
    m_current.push_back(x);
    m_current.push_back(y);
}

void COutlineFlattener::Finish()
{
    Contour contour;
    contour.swap(m_current);
    if (contour.size() < 2)
        return;
    // FreeType ends each contour with a line back to its start, so the start
    // is normally repeated already; callers count on it being repeated
    // exactly, so make sure.
    const size_t n = contour.size();
    if (contour[n - 2] != contour[0] || contour[n - 1] != contour[1])
    {
        contour.push_back(contour[0]);
        contour.push_back(contour[1]);
    }
    // Three distinct points and the repeated first at least.
    if (contour.size() < 8)
        return;
    m_out->push_back(std::move(contour));
}

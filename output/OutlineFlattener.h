#pragma once

#include <vector>

#include <ft2build.h>
#include FT_OUTLINE_H

// Turns a FreeType glyph outline into closed polygons: straight segments
// kept, quadratic and cubic curves cut into chords no farther than the
// tolerance from the curve. Points are mapped by (x * scale, (y - bottom) *
// scale), so the cache can keep glyphs in units of the text height.
class COutlineFlattener
{
public:
    // A contour as x0, y0, x1, y1, ...; the first point is repeated last.
    using Contour = std::vector<float>;

    COutlineFlattener(float scale, float bottom, float tolerance);

    // Appends one closed contour per contour of the outline; contours that
    // enclose nothing (fewer than three distinct points) are left out.
    // False when FreeType could not walk the outline.
    bool Flatten(const FT_Outline& outline, std::vector<Contour>& contours);

private:
    static int MoveTo(const FT_Vector* to, void* user);
    static int LineTo(const FT_Vector* to, void* user);
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user);
    static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user);

    void Add(float x, float y);
    void Finish();
    float X(const FT_Vector* v) const { return float(v->x) * m_scale; }
    float Y(const FT_Vector* v) const { return (float(v->y) - m_bottom) * m_scale; }

    float m_scale;
    float m_bottom;
    float m_tolerance;
    float m_lastX = 0;
    float m_lastY = 0;
    Contour m_current;
    std::vector<Contour>* m_out = nullptr;
};

// Drawing a marker-side piece: on a device context and with OpenGL.
#include <cmath>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/dc.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"

namespace {
// Half away from zero.
int Round(double v)
{
    return int(std::lround(v));
}

// Red is the lowest byte, then green, then blue; the top byte is ignored. For 0x00FF8040: red
// 0x40, green 0x80, blue 0xFF.
unsigned char Red(uint32_t c)
{
    return c & 0xFF;
}
unsigned char Green(uint32_t c)
{
    return (c >> 8) & 0xFF;
}
unsigned char Blue(uint32_t c)
{
    return (c >> 16) & 0xFF;
}

// The alpha given is passed through unchanged; only the channel bytes are scaled.
void GlColour(uint32_t c, float alpha)
{
    const float f = 0.003921569f;
    glColor4f(Red(c) * f, Green(c) * f, Blue(c) * f, alpha);
}

void Strips(const CPolylineFArray& lines)
{
    for (unsigned k = 0; k < lines.GetCount(); ++k)
        lines[k].Draw(1.0f);
}

// Joins every point of every polyline into one closed GL loop, the last point linking back to the
// first, so chained outline pieces form one boundary.
void Loop(const CPolylineFArray& lines)
{
    glBegin(GL_LINE_LOOP);
    for (unsigned k = 0; k < lines.GetCount(); ++k)
        for (int i = 0; i < lines[k].GetCount(); ++i)
        {
            float x = 0, y = 0;
            lines[k].GetPoint(i, x, y);
            glVertex2f(x, y);
        }
    glEnd();
}
} // namespace

// Fills the cutting outline in the piece colour and strokes it in the inverse colour, scaling by
// scale and rounding to device units; fewer than two points draw nothing.
void CPieceData::Draw(wxDC* dc, float scale) const
{
    if (!dc)
        return;
    const CPolylineFArray& outline = CuttingOutline();
    std::vector<wxPoint> pts;
    for (unsigned k = 0; k < outline.GetCount(); ++k)
        for (int i = 0; i < outline[k].GetCount(); ++i)
        {
            float x = 0, y = 0;
            outline[k].GetPoint(i, x, y);
            pts.emplace_back(Round(double(scale) * x), Round(double(scale) * y));
        }
    if (pts.size() < 2)
        return;
    const wxColour colour(Red(m_color), Green(m_color), Blue(m_color));
    // Inverting each channel keeps the edge visible on its own fill: 0x40,0x80,0xFF gives
    // 0xBF,0x7F,0x00.
    const wxColour inverse(255 - Red(m_color), 255 - Green(m_color), 255 - Blue(m_color));
    dc->SetPen(wxPen(inverse, 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc->DrawLines(int(pts.size()), pts.data());
    dc->DrawPolygon(int(pts.size()), pts.data(), 0, 0, wxODDEVEN_RULE);
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
}

// Fits the cutting outline into rect, with its box centre on the rect centre, and strokes the
// outline and inner lines with pen, or red when pen is null; zoom multiplies the fitted scale. A
// valid highlight index redraws that outline polyline in thick green.
void CPieceData::Draw(wxDC* dc, const wxRect& rect, const int* highlight, const float* zoom, const wxPen* pen) const
{
    if (!dc)
        return;
    dc->SetPen(pen ? *pen : *wxRED_PEN);
    const CPolylineFArray& outline = CuttingOutline();
    int total = 0;
    for (unsigned k = 0; k < outline.GetCount(); ++k)
        total += outline[k].GetCount();
    if (total < 2)
        return;
    const CPolylineFBase* marked = nullptr;
    if (highlight && *highlight >= 0 && unsigned(*highlight) < outline.GetCount())
        marked = &outline[unsigned(*highlight)];

    float minX, minY, maxX, maxY;
    GetBoundBox(minX, minY, maxX, maxY);
    const float bx = (minX + maxX) / 2, by = (minY + maxY) / 2;
    const int tx = rect.x + rect.width / 2, ty = rect.y + rect.height / 2;
    // dx and dy move the box centre onto the rect centre after ScaleTrans, which is given s and
    // the box centre.
    const int dx = Round(double(tx) - bx), dy = Round(double(ty) - by);
    // A box of no width (or height) is fitted by its other extent alone; a
    // single point keeps its scale.
    const float w = std::fabs(maxX - minX), h = std::fabs(maxY - minY);
    float s = 1.0f;
    // For a 200 by 100 box in a 400 by 400 rect, s is min(2, 4) = 2, so the tighter side sets the
    // fit.
    if (w > 0 && h > 0)
        s = std::min(rect.width / w, rect.height / h);
    else if (w > 0)
        s = rect.width / w;
    else if (h > 0)
        s = rect.height / h;
    if (zoom)
        s *= *zoom;
    auto points = [&](const CPolylineFBase& p) {
        std::vector<wxPoint> pts;
        for (int i = 0; i < p.GetCount(); ++i)
        {
            float x = 0, y = 0;
            p.GetPoint(i, x, y);
            CMathOp::ScaleTrans(x, y, s, bx, by);
            pts.emplace_back(Round(double(x) + dx), Round(double(y) + dy));
        }
        return pts;
    };
    // The outline polylines are joined into one run so they draw as one connected path; inner
    // lines below are drawn one polyline at a time.
    std::vector<wxPoint> all;
    for (unsigned k = 0; k < outline.GetCount(); ++k)
    {
        const std::vector<wxPoint> pts = points(outline[k]);
        all.insert(all.end(), pts.begin(), pts.end());
    }
    dc->DrawLines(int(all.size()), all.data());
    for (unsigned k = 0; k < m_inner.GetCount(); ++k)
    {
        const std::vector<wxPoint> pts = points(m_inner[k]);
        if (pts.size() >= 2)
            dc->DrawLines(int(pts.size()), pts.data());
    }
    if (marked && marked->GetCount() > 1)
    {
        wxPen wide(*wxGREEN_PEN);
        wide.SetWidth(3);
        dc->SetPen(wide);
        const std::vector<wxPoint> pts = points(*marked);
        dc->DrawLines(int(pts.size()), pts.data());
    }
    dc->SetPen(*wxTRANSPARENT_PEN);
}

// Fills outline with the GLU tessellator in the current colour, treating all polylines as one
// odd-winding contour; under three points (nine coordinates) nothing is filled. The callbacks are
// the GL calls themselves, so the triangles go straight into whatever GL is recording.
void CPieceData::DrawFill(const CPolylineFArray& outline)
{
    std::vector<double> v;
    for (unsigned k = 0; k < outline.GetCount(); ++k)
    {
        const CPolylineFBase& p = outline[k];
        // Each polyline's last point starts the next: left out.
        for (int i = 0; i + 1 < p.GetCount(); ++i)
        {
            float x = 0, y = 0;
            p.GetPoint(i, x, y);
            v.insert(v.end(), {double(x), double(y), 0.0});
        }
    }
    if (v.size() < 9)
        return;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return;
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < v.size(); i += 3)
        gluTessVertex(tess, &v[i], &v[i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}

// m_flag is drawn on every call; each other line set is gated by its flag, and inner covers both
// m_inner and m_charLabel.
void CPieceData::DrawLines(bool sew, bool frame, bool inner, bool garment, bool material, bool name, bool size,
                           bool shrink, bool grain) const
{
    if (sew)
        Loop(m_sew);
    if (frame)
        Loop(m_frame);
    if (inner)
    {
        Strips(m_inner);
        Strips(m_charLabel);
    }
    Strips(m_flag);
    if (grain)
        Strips(m_direct);
    if (garment)
        Strips(m_charGarment);
    if (material)
        Strips(m_charMaterial);
    if (name)
        Strips(m_charName);
    if (size)
        Strips(m_charSize);
    if (shrink)
        Strips(m_charShrink);
}

// A compiled display list replaces everything, so this call's flags and m_selected are ignored
// while it exists. Otherwise the translucent fill is drawn when exactly one of fill and m_selected
// holds: fill alone gives white lines, selection alone gives lines in the inverted colour, and
// both give white lines without a fill.
void CPieceData::Draw(bool sew, bool frame, bool inner, bool fill, bool garment, bool material, bool name,
                      bool size, bool shrink, bool grain) const
{
    if (m_viewList && glIsList(m_viewList))
    {
        glCallList(m_viewList);
        return;
    }
    if (fill != m_selected)
    {
        GlColour(m_color, 0.45f);
        static const CPolylineFArray none;
        DrawFill(sew ? m_sew : frame ? m_frame : none);
    }
    if (fill)
        glColor3f(1, 1, 1);
    else
        GlColour(m_selected ? (~m_color & 0xFFFFFF) : m_color, 1.0f);
    DrawLines(sew, frame, inner, garment, material, name, size, shrink, grain);
}

// Records the drawing into a display list that Draw then replays; once it is made, later calls do
// nothing until DeleteViewList. The list's fill depends on fill alone, not on m_selected. Here
// grain precedes shrink, the reverse of Draw.
void CPieceData::CreateViewList(bool sew, bool frame, bool inner, bool fill, bool garment, bool material,
                                bool name, bool size, bool grain, bool shrink)
{
    if (m_hasViewList)
        return;
    DeleteViewList();
    const GLuint list = glGenLists(1);
    // No current context gives no list: the piece draws itself directly.
    if (list == 0)
        return;
    m_viewList = list;
    glNewList(list, GL_COMPILE);
    GlColour(m_color, 0.45f);
    if (fill)
        DrawFill(sew ? m_sew : m_frame);
    if (fill)
        glColor3f(1, 1, 1);
    else
        GlColour(m_color, 1.0f);
    DrawLines(sew, frame, inner, garment, material, name, size, shrink, grain);
    glEndList();
    m_hasViewList = true;
}

void CPieceData::DeleteViewList()
{
    if (!m_hasViewList)
        return;
    glDeleteLists(m_viewList, 1);
    m_viewList = 0;
    m_hasViewList = false;
}

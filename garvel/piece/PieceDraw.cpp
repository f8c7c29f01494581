// A piece on the OpenGL canvas, and its small preview in a device context.
#include "garvel/piece/Piece.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/dc.h>
#include <wx/intl.h>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"
#include "output/StringPolys.h"
#include "platform/MessageBox.h"
#include "platform/Translated.h"

namespace {
// Shrink values and text angles whose magnitude is below this count as zero.
constexpr float Tolerance = 0.00001f;

// One report waits to be shown, whatever number of pieces met unknown
// objects in the drawings before it.
bool g_unknownReportPending = false;

// The flag is cleared before the box opens. An unknown object met while the modal box is up can
// then queue one more report.
void ShowUnknownReport()
{
    g_unknownReportPending = false;
    ShowMessageBox(Translated("发现未知要素，自动修正数据！"), _("Information"), wxOK | wxICON_WARNING);
}

// Drawing happens inside paint handlers and display-list building, where a
// modal box must not open: the report is shown once the event loop is back.
void ReportUnknownObjects()
{
    // A report already waiting covers this one.
    if (g_unknownReportPending)
        return;
    g_unknownReportPending = true;
    // Without an application object there is no event loop to wait for, so the box opens at once.
    if (wxTheApp)
        wxTheApp->CallAfter(&ShowUnknownReport);
    else
        ShowUnknownReport();
}

// Every point of the polylines and, for the common box, its width and height.
void CommonBox(const CPolylineFArray& polylines, float& width, float& height)
{
    // The extremes start reversed, so the first box found replaces them. Polylines without a box
    // are skipped, and with none at all the size is 0 by 0.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        float x0, y0, x1, y1;
        if (!polylines[i].GetBoundBox(x0, y0, x1, y1))
            continue;
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
        any = true;
    }
    width = any ? maxX - minX : 0;
    height = any ? maxY - minY : 0;
}

void Vertex(float x, float y)
{
    // The canvas works at ten times the piece's coordinates; the contour and the text polylines
    // are built at the same scale.
    glVertex2f(x * 10, y * 10);
}
} // namespace

// Every occurrence of the id is removed from all three lists, since Remove drops one at a time.
void CPiece::DropUnknownObject(int id)
{
    for (wxArrayInt* list : {&m_frame, &m_hole, &m_inner})
        while (list->Index(id) != wxNOT_FOUND)
            list->Remove(id);
}

// Draws in this order: the selection fill, the grain arrow and its texts, the objects, the seam,
// the fill, and the seam widths. Each DrawText call takes the next slot of m_drawnTexts, which is
// reused across frames. The slots and the label anchors are trimmed at the end to what this frame
// used.
void CPiece::Draw(bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, uint32_t colour)
{
    if (!m_visible)
        return;
    const UNIT unit = m_store ? m_store->GetUnit() : UNIT_CM;
    const uint32_t sizeColour = m_store ? m_store->GetColor() : 0xFFFFFF;
    // Two centimetres in the document unit; this is the length of the arrow's barbs.
    const float h = CUnit::CMTo(2.0f, unit);
    m_drawnTextCount = 0;

    if (m_selected)
    {
        glColor3f(0.1f, 0.4f, 0.1f);
        double* frame = nullptr;
        double* holes = nullptr;
        // GetContour returns a vertex count and an array of three doubles per vertex, which is
        // released with delete[] below.
        const int nFrame = GetContour(true, 10.0f, &frame);
        const int nHoles = GetContour(false, 10.0f, &holes);
        if (nFrame > 0)
        {
            GLUtesselator* tess = gluNewTess();
            gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
            // All holes go in one second contour. With the odd winding rule, areas inside a hole
            // are left unfilled.
            gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
            gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
            // Each vertex's data pointer is its own coordinates, so the tessellator can hand it
            // straight to glVertex3dv.
            gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
            gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            for (int i = 0; i < nFrame; ++i)
                gluTessVertex(tess, frame + 3 * i, frame + 3 * i);
            gluTessEndContour(tess);
            if (nHoles > 0)
            {
                gluTessBeginContour(tess);
                for (int i = 0; i < nHoles; ++i)
                    gluTessVertex(tess, holes + 3 * i, holes + 3 * i);
                gluTessEndContour(tess);
            }
            gluTessEndPolygon(tess);
            gluDeleteTess(tess);
        }
        delete[] frame;
        delete[] holes;
    }

    // The grain arrow.
    float sx = 0, sy = 0, ex = 0, ey = 0, degrees = 0;
    GrainLine(sx, sy, ex, ey, degrees);
    float vx = 0, vy = 0;
    // The vector runs from the end back to the start, so the barbs at the end point backwards. p
    // is that vector turned 0.2617994 rad one way. q is p turned back by twice that, which puts it
    // at the same angle on the other side.
    CMathOp::GetVector(ex, ey, sx, sy, vx, vy);
    float px = vx, py = vy;
    CMathOp::Rotate(px, py, 0.2617994f, 0, 0);
    float qx = px, qy = py;
    CMathOp::Rotate(qx, qy, -0.5235988f, 0, 0);
    CDataObj::SetGLColour(sizeColour);
    glBegin(GL_LINES);
    Vertex(sx, sy);
    Vertex(ex, ey);
    Vertex(ex, ey);
    Vertex(ex + h * px, ey + h * py);
    // Type 2 draws a full head at the end only, and type 1 draws one barb at the end. Any other
    // type draws heads at both ends, with the start's barbs reversed.
    if (m_grainType == 2)
    {
        Vertex(ex, ey);
        Vertex(ex + h * qx, ey + h * qy);
    }
    else if (m_grainType != 1)
    {
        Vertex(sx, sy);
        Vertex(sx - h * px, sy - h * py);
        Vertex(ex, ey);
        Vertex(ex + h * qx, ey + h * qy);
        Vertex(sx, sy);
        Vertex(sx - h * qx, sy - h * qy);
    }
    glEnd();

    // The texts at the middle of the grain line.
    const float mx = (sx + ex) / 2, my = (sy + ey) / 2;
    const float turn = degrees + m_textAngle;
    // The count and size go above the line's middle, and the material below. Shrink shows only
    // when either value is nonzero; for example, m_shrinkX 0.015 shows as 1.5%.
    DrawText(mx, my, turn, CountText() + wxS(" ") + (m_store ? m_store->GetSize() : wxString()), true);
    wxString below = ShownMaterial(m_material);
    if (std::fabs(m_shrinkX) >= Tolerance || std::fabs(m_shrinkY) >= Tolerance)
        below += wxS("(") + wxString::Format(_("W:%.1f%% B:%.1f%%"), m_shrinkX * 100, m_shrinkY * 100) + wxS(")");
    DrawText(mx, my, turn, below, false);

    // The objects; an id the store has lost is dropped from the piece.
    bool unknown = false, frameLost = false;
    for (const wxArrayInt* list : {&m_frame, &m_hole, &m_inner})
    {
        if (list == &m_inner && !withInner)
            continue;
        // The list is copied because DropUnknownObject edits the piece's lists while this loop
        // runs.
        const wxArrayInt ids = *list;
        for (size_t i = 0; i < ids.GetCount(); ++i)
        {
            // Without a store nothing is drawn and nothing is dropped.
            if (CDataObj* obj = m_store ? m_store->GetObject(ids[i]) : nullptr)
                obj->Draw(lengthLabels, colour);
            else if (m_store)
            {
                DropUnknownObject(ids[i]);
                unknown = true;
                frameLost |= list == &m_frame;
            }
        }
    }
    if (unknown)
        ReportUnknownObjects();
    // The seam of a lost edge goes when the seam is made again.
    if (frameLost)
        UpdateSewEdge();

    if (withSeam)
        m_sewEdge.Draw();
    m_fill.Draw();

    if (seamWidths && m_store)
    {
        CDataObj::SetGLColour(sizeColour);
        for (size_t i = 0; i < m_frame.GetCount(); ++i)
        {
            CDataObj* obj = m_store->GetObject(m_frame[i]);
            float start = 0, end = 0;
            if (!obj || !GetSewEdge(obj, start, end))
                continue;
            // One value when both ends are equal, otherwise a range, for example "1.00 - 1.50".
            const wxString text = start == end ? wxString::Format(wxS("%.2f"), start)
                                               : wxString::Format(wxS("%.2f - %.2f"), start, end);
            float x = 0, y = 0;
            SeamLabelAnchor(obj, i, x, y);
            DrawText(x, y, 0, text, true);
        }
    }
    // Slots beyond this frame's texts are dropped, so GetDrawnTexts and the next Draw see only
    // current texts.
    m_drawnTexts.resize(m_drawnTextCount);
    if (m_labelAnchors.size() > m_frame.GetCount())
        m_labelAnchors.resize(m_frame.GetCount());
}

// Splines cache their midpoint per frame slot, keyed by id, point coordinates and the point-use
// flag, and compute it again only when one of those changes. Other objects compute it every time.
void CPiece::SeamLabelAnchor(CDataObj* obj, size_t slot, float& x, float& y)
{
    if (!obj->IsSpline())
    {
        obj->GetPtByPercent(0.5f, x, y);
        return;
    }
    std::vector<float> points;
    points.reserve(size_t(2 * obj->NumPoints() + 1));
    // The flag leads the key, so switching it alone also invalidates the anchor.
    points.push_back(static_cast<const CSpline*>(obj)->IsOnlyUsePts() ? 1.0f : 0.0f);
    for (int k = 0; k < obj->NumPoints(); ++k)
        if (const CPointF* p = obj->Point(k))
        {
            points.push_back(p->x());
            points.push_back(p->y());
        }
    if (m_labelAnchors.size() < m_frame.GetCount())
        m_labelAnchors.resize(m_frame.GetCount());
    LabelAnchor& anchor = m_labelAnchors[slot];
    if (anchor.id != obj->GetID() || anchor.points != points)
    {
        anchor.id = obj->GetID();
        anchor.points = std::move(points);
        obj->GetPtByPercent(0.5f, anchor.x, anchor.y);
    }
    x = anchor.x;
    y = anchor.y;
}

// The texts of the last Draw, in the order they were drawn.
std::vector<wxString> CPiece::GetDrawnTexts() const
{
    std::vector<wxString> texts;
    for (size_t i = 0; i < m_drawnTextCount && i < m_drawnTexts.size(); ++i)
        texts.push_back(m_drawnTexts[i].text);
    return texts;
}

// A slot whose inputs are unchanged keeps its polylines; an empty text is never treated as
// unchanged. New polylines are built at ten times scale. They are centred on the anchor by half
// their common width, moved up by 2 text heights or down by their height plus 2, and then turned
// about the anchor.
void CPiece::DrawText(float x, float y, float angle, const wxString& text, bool above)
{
    if (m_drawnTextCount >= m_drawnTexts.size())
        m_drawnTexts.resize(m_drawnTextCount + 1);
    DrawnText& slot = m_drawnTexts[m_drawnTextCount++];
    const bool same = slot.text == text && slot.x == x && slot.y == y && slot.angle == angle &&
                      slot.height == m_textHeight && slot.above == above && !slot.text.empty();
    if (!same)
    {
        slot.text = text;
        slot.x = x;
        slot.y = y;
        slot.angle = angle;
        slot.height = m_textHeight;
        slot.above = above;
        slot.polylines.DoEmpty();
        GetStringPolys(x * 10, y * 10, text, slot.polylines, m_textHeight * 10, 0, false, 17);
        float width = 0, height = 0;
        CommonBox(slot.polylines, width, height);
        const float dy = above ? 2 * m_textHeight : -height - 2 * m_textHeight;
        for (unsigned i = 0; i < slot.polylines.GetCount(); ++i)
        {
            CPolylineFBase& p = slot.polylines[i];
            p.Offset(-width / 2, dy);
            if (std::fabs(angle) >= Tolerance)
                p.Rotate(angle, x * 10, y * 10);
        }
    }
    for (unsigned i = 0; i < slot.polylines.GetCount(); ++i)
        slot.polylines[i].Draw(1.0f);
}

// A plain pass over the objects with two colours: no texts, seam or fill, and unknown ids are only
// skipped.
void CPiece::DrawObjs(uint32_t colour, bool withInner, uint32_t second)
{
    if (!m_store)
        return;
    for (const wxArrayInt* list : {&m_frame, &m_hole, &m_inner})
    {
        if (list == &m_inner && !withInner)
            continue;
        for (size_t i = 0; i < list->GetCount(); ++i)
            if (CDataObj* obj = m_store->GetObject((*list)[i]))
                obj->Draw(colour, second);
    }
}

// The frame is fitted into rect, centred, with y flipped for the device context. A piece without a
// box draws nothing.
void CPiece::Draw(wxDC* dc, wxRect rect)
{
    if (!dc)
        return;
    dc->SetPen(*wxRED_PEN);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!GetBoundBox(minX, minY, maxX, maxY))
    {
        dc->SetPen(wxNullPen);
        return;
    }
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const int rcx = rect.x + rect.width / 2;
    const int rcy = rect.y + rect.height / 2;
    const long ox = std::lround(rcx - cx);
    const long oy = std::lround(rcy - cy);
    // A frame without width (or height) is scaled by its other extent; a
    // single point keeps its size.
    const float w = std::fabs(maxX - minX), hgt = std::fabs(maxY - minY);
    // k is the larger scale at which the whole box still fits; for example, a 100 by 50 box in a
    // 200 by 200 rect gives k = min(2, 4) = 2.
    float k = 1;
    if (w >= Tolerance && hgt >= Tolerance)
        k = std::min(rect.width / w, rect.height / hgt);
    else if (w >= Tolerance)
        k = rect.width / w;
    else if (hgt >= Tolerance)
        k = rect.height / hgt;

    std::vector<wxPoint> points;
    auto add = [&](float x, float y) {
        CMathOp::ScaleTrans(x, y, k, cx, cy);
        const long dx = std::lround(x + ox);
        // Mirrors y within the rect: with rect.y 0 and height 100, a shifted y of 99 lands on row
        // 0.
        const long dy = rect.y + (rect.y + rect.height - 1) - std::lround(y + oy);
        points.emplace_back(int(dx), int(dy));
    };
    for (size_t i = 0; m_store && i < m_frame.GetCount(); ++i)
    {
        CDataObj* obj = m_store->GetObject(m_frame[i]);
        if (!obj)
            continue;
        points.clear();
        if (CLine* line = obj->IsLine() ? static_cast<CLine*>(obj) : nullptr)
        {
            if (line->GetPt1() && line->GetPt2())
            {
                add(line->GetPt1()->x(), line->GetPt1()->y());
                add(line->GetPt2()->x(), line->GetPt2()->y());
            }
        }
        else if (CSpline* spline = obj->IsSpline() ? static_cast<CSpline*>(obj) : nullptr)
        {
            if (CBSpline* curve = spline->GetBSpline())
                for (int j = 0; j < 20; ++j)
                {
                    float x = 0, y = 0;
                    // Twenty samples at parameters j/19, since 19 × 0.05263158 ≈ 1, so both spline
                    // ends are included.
                    curve->GetSplinePt(float(j) * 0.05263158f, x, y);
                    add(x, y);
                }
        }
        else if (CCircle* circle = obj->IsCircle() ? static_cast<CCircle*>(obj) : nullptr)
        {
            if (const CPointF* centre = circle->GetPt())
                for (int j = 0; j < 20; ++j)
                {
                    // Twenty points every 18 degrees, from 0 to 342.
                    const double a = j * 18.0 / CMathOp::DegreesPerRadian;
                    add(float(centre->x() + circle->GetR() * std::cos(a)),
                        float(centre->y() + circle->GetR() * std::sin(a)));
                }
        }
        // A single point cannot make a line.
        if (points.size() >= 2)
            dc->DrawLines(int(points.size()), points.data());
    }
    dc->SetPen(wxNullPen);
}

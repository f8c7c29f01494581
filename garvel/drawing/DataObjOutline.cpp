#include "garvel/drawing/DataObj.h"

#include <GL/gl.h>
#include <cfloat>
#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/PolylineOffset.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "output/StringPolys.h"

// Outlines of objects by line type, cut slots with their joins and caps,
// and drawing.

namespace outline
{

bool FirstPoint(const CPolylineFBase& p, bool atStart, float& x, float& y)
{
    return p.GetPoint(atStart ? 0 : p.GetCount() - 1, x, y);
}

// The side's segment at the joint, pointing out of the side.
bool EndSegment(const CPolylineFBase& p, bool atStart, float& x1, float& y1, float& x2, float& y2)
{
    const int n = p.GetCount();
    if (n < 2)
        return false;
    return atStart ? p.GetPoint(1, x1, y1) && p.GetPoint(0, x2, y2)
                   : p.GetPoint(n - 2, x1, y1) && p.GetPoint(n - 1, x2, y2);
}

// Where the lines of two sides' segments at the joint cross. The outer
// sides of a corner end short of each other; they meet on these lines.
bool EndLinesCross(const CPolylineFBase& a, bool aStart, const CPolylineFBase& b, bool bStart, float& x, float& y)
{
    float a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y;
    if (!EndSegment(a, aStart, a1x, a1y, a2x, a2y) || !EndSegment(b, bStart, b1x, b1y, b2x, b2y))
        return false;
    return CMathOp::SegSegCross(a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y, &x, &y, true);
}

// Keeps the part of a side beyond the joint: after the point at a start,
// before it at an end. A point ahead of the side's end, on the line of its
// end segment, lengthens the side to it.
void Trim(CPolylineFBase& side, bool atStart, float x, float y, float tol)
{
    if (atStart ? side.After(x, y, tol) : side.Before(x, y, tol))
        return;
    float x1, y1, x2, y2;
    if (!EndSegment(side, atStart, x1, y1, x2, y2))
        return;
    float fx = 0, fy = 0, t = 0;
    CMathOp::PtToLineApeak(x, y, x1, y1, x2, y2, fx, fy, &t);
    if (t > 1 && CMathOp::Dist(x, y, fx, fy) <= tol)
        side.SetPoint(atStart ? 0 : side.GetCount() - 1, x, y);
}

void Extend(CPolylineFBase& side, bool atStart, float ext)
{
    if (atStart)
        side.ExtendBegin(ext);
    else
        side.ExtendEnd(ext);
}

void Unextend(CPolylineFBase& side, bool atStart)
{
    side.RemovePoint(atStart ? 0 : side.GetCount() - 1);
}
} // namespace outline

bool CDataObj::ArcPoly(float x1, float y1, float x2, float y2, float x3, float y3, CPolylineFBase& out, UNIT unit)
{
    out.Destroy();
    auto same = [](float ax, float ay, float bx, float by) {
        return std::fabs(ax - bx) < 0.00001f && std::fabs(ay - by) < 0.00001f;
    };
    auto asTheyAre = [&]() {
        out.AddPoint(x1, y1);
        out.AddPoint(x2, y2);
        out.AddPoint(x3, y3);
        return false;
    };
    if (same(x1, y1, x2, y2) || same(x2, y2, x3, y3))
        return asTheyAre();
    // The centre: where the perpendicular bisectors of the two chords cross.
    const float m1x = (x1 + x2) / 2, m1y = (y1 + y2) / 2;
    const float m2x = (x2 + x3) / 2, m2y = (y2 + y3) / 2;
    float cx = 0, cy = 0;
    if (!CMathOp::SegSegCross(m1x, m1y, m1x - (y2 - y1), m1y + (x2 - x1), m2x, m2y, m2x - (y3 - y2), m2y + (x3 - x2),
                              &cx, &cy, true))
        return asTheyAre(); // three points on one line: no arc through them
    const double r = CMathOp::Dist(double(cx), double(cy), double(x1), double(y1));
    const double a1 = CMathOp::Angle(cx, cy, x1, y1, true);
    double a3 = CMathOp::Angle(cx, cy, x3, y3, true);
    const float xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
    if (CMathOp::PolygonOrientation(xs, ys, 3) == 1)
    {
        if (a3 < a1)
            a3 += 360;
    }
    else if (a3 > a1)
        a3 -= 360;
    const double sweep = a3 - a1;
    const double lengthMM = CUnit::ToMM(unit, float(std::fabs(sweep) * r * M_PI / 180));
    int n = int(std::lround(lengthMM * 2));
    n = std::max(10, std::min(200, n));
    for (int i = 0; i <= n; ++i)
    {
        const double a = (a1 + i * sweep / n) * M_PI / 180;
        out.AddPoint(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
    }
    return true;
}

void CDataObj::GenData(bool force, bool noJoin)
{
    Generate(force, noJoin, false);
}

void CDataObj::Generate(bool force, bool noJoin, bool fromJoin)
{
    // The signature is refreshed on a forced run too, so that a joined
    // slot's own generation does not regenerate this object a second time.
    const bool dirty = IsDirty();
    if (!force && !dirty)
        return;
    m_outlines.DoEmpty();
    const UNIT unit = m_owner ? m_owner->GetUnit() : UNIT_CM;
    const float d5 = CUnit::CMTo(0.5f, unit);
    const float d3 = CUnit::CMTo(0.3f, unit);
    CPolylineF q;
    q.FromVector(this);

    if (!m_slotFlag)
    {
        switch (m_lineType)
        {
        case 2:
            q.MakeDashLine(&m_outlines, d5, d3);
            break;
        case 3:
            q.MakeDotDashLine(&m_outlines, d5, CUnit::CMTo(0.15f, unit));
            break;
        case 4:
            q.MakeChainLine(&m_outlines, d5);
            break;
        case 5:
            q.MakeWaveLine(&m_outlines, d5);
            break;
        case 6:
            q.MakeWallLine(&m_outlines, d5);
            break;
        case 7:
            q.MakeDoubleSolidLine(&m_outlines, d3);
            break;
        case 8:
            q.MakeDoubleDashLine(&m_outlines, d3, d5, d3);
            break;
        case 9:
            q.MakeSolidDashLine(&m_outlines, d3, d5, d3);
            break;
        default:
            m_outlines.Add(q);
            break;
        }
        return;
    }

    const float tol = CUnit::CMTo(0.01f, unit);
    const float ext = CUnit::CMTo(0.1f, unit);
    m_outlines.Add(q);
    const float w = m_slot.width, s = m_slot.sideDist;
    float sideA, sideB;
    if (m_slot.kind == 0)
        sideA = sideB = w / 2;
    else if (m_slot.kind == 1)
    {
        sideA = s;
        sideB = w - s;
    }
    else
    {
        sideA = w - s;
        sideB = s;
    }
    q.Extend(m_slot.startExt, m_slot.endExt);
    CPolylineFBase a = q, b = q;
    if (std::fabs(w) >= 0.00001f)
    {
        OffsetPolylineF(&a, true, sideA);
        OffsetPolylineF(&b, false, sideB);
    }
    m_outlines.Add(a);
    m_outlines.Add(b);

    for (bool atStart : {true, false})
    {
        CPolylineFBase& sa = m_outlines[1];
        CPolylineFBase& sb = m_outlines[2];
        CDataObj* joined = nullptr;
        const int n = NumPoints();
        CPointF* shared = n > 0 ? Point(atStart ? 0 : n - 1) : nullptr;
        if (!noJoin && shared && m_owner)
        {
            wxArrayInt users;
            m_owner->GetObjsUsePt(shared->GetID(), users);
            for (size_t i = 0; i < users.GetCount() && !joined; ++i)
            {
                CDataObj* o = m_owner->GetObject(users[i]);
                if (o && o != this && o->IsSlot())
                    joined = o;
            }
        }
        if (joined)
        {
            // A slot rebuilt on its own account makes its neighbour rebuild
            // too, so the neighbour's joint follows (a new neighbour
            // replaces a cap). A neighbour rebuilt that way only asks back,
            // which returns at once: the signature here is already fresh.
            joined->Generate(!fromJoin, false, true);
            CPolylineFArray* theirs = joined->GetData();
            if (theirs->GetCount() >= 3)
            {
                float tx = 0, ty = 0;
                GetTangent(atStart ? 0.0f : 1.0f, tx, ty);
                const int on = joined->NumPoints();
                const CPointF* runsOn = joined->Point(atStart ? on - 1 : 0);
                // Whether the other slot touches with its start.
                const bool otherAtStart = runsOn == shared ? !atStart : atStart;
                float ox = 0, oy = 0;
                joined->GetTangent(otherAtStart ? 0.0f : 1.0f, ox, oy);
                const bool through = otherAtStart != atStart;
                CPolylineFBase& oa = (*theirs)[through ? 1 : 2];
                CPolylineFBase& ob = (*theirs)[through ? 2 : 1];
                const float angle = CMathOp::SegSegAngle(0, 0, tx, ty, 0, 0, ox, oy, true, nullptr);
                CPolylineFBase* mine[2] = {&sa, &sb};
                CPolylineFBase* paired[2] = {&oa, &ob};
                const bool collinear = std::fabs(angle) < 0.001f || std::fabs(180 - std::fabs(angle)) < 0.001f;
                float cross[2][2] = {{FLT_MAX, FLT_MAX}, {FLT_MAX, FLT_MAX}};
                bool found[2] = {false, false};
                if (!collinear)
                {
                    for (CPolylineFBase* p : mine)
                        outline::Extend(*p, atStart, ext);
                    for (CPolylineFBase* p : paired)
                        outline::Extend(*p, otherAtStart, ext);
                    for (int k = 0; k < 2; ++k)
                    {
                        found[k] = mine[k]->Cross(atStart, otherAtStart, *paired[k], cross[k][0], cross[k][1]);
                        if (!found[k])
                            outline::EndLinesCross(*mine[k], atStart, *paired[k], otherAtStart, cross[k][0],
                                                   cross[k][1]);
                    }
                    for (CPolylineFBase* p : mine)
                        outline::Unextend(*p, atStart);
                    for (CPolylineFBase* p : paired)
                        outline::Unextend(*p, otherAtStart);
                }
                for (int k = 0; k < 2; ++k)
                {
                    float x = 0, y = 0;
                    if (found[k] || (cross[k][0] != FLT_MAX && cross[k][1] != FLT_MAX))
                    {
                        x = cross[k][0];
                        y = cross[k][1];
                    }
                    else if (!outline::FirstPoint(*paired[k], otherAtStart, x, y))
                        continue;
                    outline::Trim(*mine[k], atStart, x, y, tol);
                }
                continue;
            }
        }
        // A free end: a straight cap, or a half circle that keeps the slot's
        // overall length.
        float ax = 0, ay = 0, bx = 0, by = 0;
        if (!outline::FirstPoint(sa, atStart, ax, ay) || !outline::FirstPoint(sb, atStart, bx, by))
            continue;
        CPolylineFBase cap;
        if (!m_slot.roundEnds)
        {
            cap.AddPoint(ax, ay);
            cap.AddPoint(bx, by);
        }
        else
        {
            const float h = w / 2;
            const float mx = (ax + bx) / 2, my = (ay + by) / 2;
            for (CPolylineFBase* side : {&sa, &sb})
            {
                CPolylineFBase head, rest;
                if (atStart)
                {
                    if (side->CutByLength(h, head, rest))
                        *side = rest;
                }
                else if (side->CutByLength(side->Length() - h, head, rest))
                    *side = head;
            }
            outline::FirstPoint(sa, atStart, ax, ay);
            outline::FirstPoint(sb, atStart, bx, by);
            ArcPoly(ax, ay, mx, my, bx, by, cap, unit);
        }
        m_outlines.Add(cap);
    }
}

void CDataObj::DrawObject(uint32_t outlineColour)
{
    GenData(false, false);
    const unsigned n = m_outlines.GetCount();
    if (m_slotFlag)
    {
        if (n > 0 && (m_selected || m_alternate))
        {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xFF0F);
            m_outlines[0].Draw(10.0f);
            glDisable(GL_LINE_STIPPLE);
        }
        SetGLColour(outlineColour);
        for (unsigned i = 1; i < n; ++i)
            m_outlines[i].Draw(10.0f);
        return;
    }
    if (m_cut)
        SetGLColour(outlineColour);
    for (unsigned i = 0; i < n; ++i)
        m_outlines[i].Draw(10.0f);
}

namespace {
// The outlines [first, last) as line strips in one colour, given inside each
// strip: a colour set between strips would end the display list's batch of
// vertices there, and a garment of many objects would replay one draw for
// each. The strips break at points that do not scale to finite numbers, as
// CPolylineFBase::Draw breaks them. Without any strip drawn the colour is
// set all the same, so that it is current afterwards either way.
void DrawStripsIn(const CPolylineFArray& outlines, unsigned first, unsigned last, uint32_t colour, float scale)
{
    const float r = (colour & 0xFF) / 255.0f, g = ((colour >> 8) & 0xFF) / 255.0f, b = ((colour >> 16) & 0xFF) / 255.0f;
    bool drawn = false;
    for (unsigned o = first; o < last; ++o)
    {
        const CPolylineFBase& line = outlines[o];
        const int n = line.GetCount();
        const auto finite = [&line, scale](int k, float& x, float& y) {
            line.GetPoint(k, x, y);
            x *= scale;
            y *= scale;
            return std::isfinite(x) && std::isfinite(y);
        };
        int i = 0;
        while (i < n)
        {
            int end = i;
            float x = 0, y = 0;
            while (end < n && finite(end, x, y))
                ++end;
            if (end - i >= 2)
            {
                glBegin(GL_LINE_STRIP);
                glColor3f(r, g, b);
                for (int k = i; k < end; ++k)
                {
                    finite(k, x, y);
                    glVertex2f(x, y);
                }
                glEnd();
                drawn = true;
            }
            i = end + 1;
        }
    }
    if (!drawn)
        glColor3f(r, g, b);
}
} // namespace

void CDataObj::DrawObjectIn(uint32_t colour, uint32_t outlineColour)
{
    GenData(false, false);
    const unsigned n = m_outlines.GetCount();
    if (m_slotFlag)
    {
        if (n > 0 && (m_selected || m_alternate))
        {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xFF0F);
            DrawStripsIn(m_outlines, 0, 1, colour, 10.0f);
            glDisable(GL_LINE_STIPPLE);
        }
        DrawStripsIn(m_outlines, 1, n, outlineColour, 10.0f);
        return;
    }
    DrawStripsIn(m_outlines, 0, n, m_cut ? outlineColour : colour, 10.0f);
}

uint32_t CDataObj::DrawColour(bool cutColour) const
{
    uint32_t c = m_owner ? m_owner->GetColor() : 0xFFFFFF;
    if (cutColour && m_cut)
        c = 0xFFFF80;
    else if (m_colorEnabled)
        c = m_color;
    if (m_selected)
    {
        if (m_alternate)
            c = c == 0xFFFFFF ? 0x0000FF : c ^ ((c >> 16) | (c << 8));
        else
            c = c == 0xFFFFFF ? 0x00FF00 : c ^ 0xFFFFFF;
    }
    return c & 0xFFFFFF;
}

void CDataObj::DrawLengthLabel()
{
    float x = 0, y = 0;
    GetPtByPercent(0.5f, x, y);
    const wxString text = CNumberText::Fixed(GetLength(), 2);
    DrawString(x * 10, y * 10, text, CUnit::CMTo(10.0f, m_owner ? m_owner->GetUnit() : UNIT_CM), 0, false, 17);
}

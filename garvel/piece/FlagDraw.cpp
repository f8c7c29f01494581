// Notches on the canvas: drawing, hit test and rubber-band test. The
// frames, band samples and circles come from the row's cache, and the curves
// of the band notches are made once per shape of the row, so a redraw or a
// pick builds no curve again.
#include "garvel/piece/Flag.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/piece/FlagGeometry.h"

namespace {
using namespace FlagGeometry;

// Turns the notch's angle from degrees into the radians that CMathOp::Rotate takes; for example,
// 90 degrees gives about 1.5708.
constexpr double RadiansPerDegree = 0.017453292519943295;
// Scales one 0 to 255 channel of the colour to OpenGL's 0 to 1 range: 255 gives about 1.0 and 128
// about 0.502.
constexpr float ByteToColour = 0.003921569f;

// Model coordinates go onto the canvas at ten times their size, so (1.5, 2) is sent as (15, 20);
// the curves cached in DrawCanvas are built already on this scale.
void Vertex(Pt p)
{
    glVertex2f(p.x * 10, p.y * 10);
}

// Sends two vertices, so it forms one line only inside glBegin(GL_LINES).
void Segment(Pt a, Pt b)
{
    Vertex(a);
    Vertex(b);
}

// Whether the box of the points overlaps the rectangle, strictly.
bool BoxOverlaps(std::initializer_list<Pt> pts, float xmin, float ymin, float xmax, float ymax)
{
    // The list must not be empty, since its first point seeds the box; the callers pass three or
    // four points.
    float x0 = pts.begin()->x, x1 = x0, y0 = pts.begin()->y, y1 = y0;
    for (const Pt& p : pts)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The tests are strict, so a box from x 0 to 2 does not overlap a rectangle that starts at x
    // 2.
    return x1 > xmin && x0 < xmax && y1 > ymin && y0 < ymax;
}
} // namespace

// Defaulted in this source, which includes the CBSpline header that the curve members need.
CFlag::Canvas::Canvas() = default;
CFlag::Canvas::Canvas(Canvas&&) noexcept = default;
CFlag::Canvas::~Canvas() = default;

// Copies the frame's tangent and normal. Only the turned types then rotate both by m_angle about
// the origin, so the two stay perpendicular; every other type ignores the angle.
void CFlag::TurnedFrame(const Frame& f, float& tx, float& ty, float& nx, float& ny) const
{
    tx = f.tx;
    ty = f.ty;
    nx = f.nx;
    ny = f.ny;
    // An angle under 0.00001 degrees counts as none, and the rotation is skipped.
    if (IsTurnedType(m_type) && std::fabs(m_angle) >= 0.00001f)
    {
        const float turn = float(m_angle * RadiansPerDegree);
        CMathOp::Rotate(tx, ty, turn, 0.0f, 0.0f);
        CMathOp::Rotate(nx, ny, turn, 0.0f, 0.0f);
    }
}

// Builds the row's pick curve on first use only. pickBuilt is set before the empty check, so a
// notch with no pick samples is not tried again; its middle stays null, and HitNotch then reports
// a miss.
CFlag::Canvas& CFlag::PickCanvas(size_t i)
{
    Canvas& c = m_geometry->canvas[i];
    if (c.pickBuilt)
        return c;
    c.pickBuilt = true;
    const std::vector<BandPoint>& q = m_geometry->notches[i].pick;
    if (q.empty())
        return c;
    // The band's middle line, half a height beyond the offset line.
    const float along = m_offset + m_height / 2;
    c.middle.reset(new CBSpline);
    for (const BandPoint& b : q)
        c.middle->AddPoint(float(b.x + b.nx * along), float(b.y + b.ny * along));
    c.middle->Generate();
    return c;
}

// Builds the band curves once per row, on the canvas scale (times ten), unlike the pick curve.
// drawBuilt is set first, so an empty band is not retried.
CFlag::Canvas& CFlag::DrawCanvas(size_t i)
{
    Canvas& c = m_geometry->canvas[i];
    if (c.drawBuilt)
        return c;
    c.drawBuilt = true;
    const std::vector<BandPoint>& q = m_geometry->notches[i].band;
    if (q.empty())
        return c;
    const float h = m_height;
    // The hatched bands.
    if (m_type >= 8 && m_type <= 11)
    {
        // The band's outline: the top curve, and the base curve where it
        // does not lie on the edge.
        if (std::fabs(m_offset) >= 0.00001f)
            c.base.reset(new CBSpline);
        c.top.reset(new CBSpline);
        for (const BandPoint& b : q)
        {
            const double bx = b.x + b.nx * m_offset, by = b.y + b.ny * m_offset;
            if (c.base)
                c.base->AddPoint(float(bx * 10), float(by * 10));
            c.top->AddPoint(float((bx + b.nx * h) * 10), float((by + b.ny * h) * 10));
        }
        if (c.base)
            c.base->Generate();
        c.top->Generate();
    }
    else if (m_type == 16)
    {
        // The wave, made on the canvas's scale.
        CBSpline wave;
        // q is not empty here, so last does not wrap. Both ends stay on the offset line and the
        // inner samples swing by half the height: even k goes outward and odd k inward. With five
        // samples the swings are 0, -h/2, +h/2, -h/2, 0.
        const size_t last = q.size() - 1;
        for (size_t k = 0; k <= last; ++k)
        {
            float swing = 0;
            if (k > 0 && k < last)
                swing = k % 2 == 0 ? h / 2 : -h / 2;
            wave.AddPoint(float((q[k].x + q[k].nx * (m_offset + swing)) * 10),
                          float((q[k].y + q[k].ny * (m_offset + swing)) * 10));
        }
        wave.Generate();
        // The spline points come back as x, y pairs; they are copied into the cache and the array
        // is then freed. A count of zero or less leaves the wave empty.
        double* pts = nullptr;
        const int count = wave.GetSplinePts(&pts);
        if (count > 0)
            c.wave.assign(pts, pts + 2 * count);
        delete[] pts;
    }
    return c;
}

// ---------------------------------------------------------------- drawing

void CFlag::Draw(bool)
{
    // A selected flag is drawn three pixels wide, and the width goes back to 1 afterwards.
    const std::vector<Notch>& list = GetNotches();
    if (list.empty())
        return;
    if (m_selected)
        glLineWidth(3.0f);
    // The lowest byte is red, the next green and the third blue; 0x0000FF draws pure red.
    glColor3f(float(m_color & 0xFF) * ByteToColour, float((m_color >> 8) & 0xFF) * ByteToColour,
              float((m_color >> 16) & 0xFF) * ByteToColour);
    for (size_t i = 0; i < list.size(); ++i)
        DrawNotch(list[i], i);
    if (m_selected)
        glLineWidth(1.0f);
}

// p is the notch point, t the tangent and n the normal, both turned for the turned types. c0 to c3
// form a rectangle centred on p, w long along t and h along n. With p (0,0), t (1,0), n (0,1), w 2
// and h 1 the corners are (-1,-0.5), (1,-0.5), (1,0.5) and (-1,0.5).
void CFlag::DrawNotch(const Notch& notch, size_t i)
{
    const Frame& f = notch.frame;
    const Pt p{f.px, f.py};
    Pt t{}, n{};
    TurnedFrame(f, t.x, t.y, n.x, n.y);
    const float w = m_width, h = m_height;
    const Pt c0 = p - n * (h / 2) - t * (w / 2);
    const Pt c1 = c0 + t * w;
    const Pt c2 = c1 + n * h;
    const Pt c3 = c2 - t * w;

    // A circle as a line strip, without its first point again.
    auto circle = [&](float radius) {
        const std::vector<float>& ring = CircleRing(radius);
        glBegin(GL_LINE_STRIP);
        if (std::fabs(w) >= 0.00001f && !ring.empty())
            for (size_t k = 0; k + 1 < ring.size(); k += 2)
                Vertex({p.x + ring[k], p.y + ring[k + 1]});
        else
            Vertex(p);
        glEnd();
    };
    auto box = [&]() {
        glBegin(GL_LINE_LOOP);
        Vertex(c0);
        Vertex(c1);
        Vertex(c2);
        Vertex(c3);
        glEnd();
    };

    switch (m_type)
    {
    // A circle crossed by two bars, one along the tangent and one along the normal, each as long
    // as the diameter.
    case 1:
        circle(w / 2);
        glBegin(GL_LINES);
        Segment(p - t * (w / 2), p + t * (w / 2));
        Segment(p - n * (w / 2), p + n * (w / 2));
        glEnd();
        break;
    // Two circles, the inner one half the outer's radius.
    case 2:
        circle(w / 2);
        circle(w / 4);
        break;
    // A circle with one bar along the normal.
    case 3:
        circle(w / 2);
        glBegin(GL_LINES);
        Segment(p - n * (w / 2), p + n * (w / 2));
        glEnd();
        break;
    case 4:
    case 13:
        box();
        break;
    // The rectangle and both its diagonals.
    case 5:
        box();
        glBegin(GL_LINES);
        Segment(c0, c2);
        Segment(c1, c3);
        glEnd();
        break;
    // The two sides along the tangent, and the line that joins their midpoints.
    case 6:
        glBegin(GL_LINES);
        Segment(c0, c1);
        Segment(c3, c2);
        Segment(Mid(c0, c1), Mid(c3, c2));
        glEnd();
        break;
    // A tab: its foot is 0.08 h to each side of p along the tangent, straight sides rise to 0.6 h,
    // and an arc closes it through the apex at h. With h 1 the foot is 0.16 wide.
    case 7:
    {
        const float k = 0.08f * h;
        const Pt a = p - t * k, b = p + t * k;
        const Pt s1 = a + n * (0.6f * h), s2 = b + n * (0.6f * h);
        const Pt apex = p + n * h;
        DrawArc(s1.x, s1.y, apex.x, apex.y, s2.x, s2.y, nullptr, nullptr, nullptr);
        glBegin(GL_LINES);
        // The foot bar is drawn only when the notch has an offset or an angle; otherwise the tab
        // stands open on the edge.
        if (std::fabs(m_offset) >= 0.00001f || std::fabs(m_angle) >= 0.00001f)
            Segment(a, b);
        Segment(a, s1);
        Segment(b, s2);
        glEnd();
        break;
    }
    // base(k) is sample k moved along its normal by the offset, and top(k) is a further h beyond
    // it. The cached curves outline the band, a bar closes each end, and each pair of neighbouring
    // samples gets one hatch: 8 slants from base(k) to top(k-1), 9 the other way, and 10 and 11
    // draw chevrons through the middle of one of the two rungs.
    case 8:
    case 9:
    case 10:
    case 11:
    {
        const std::vector<BandPoint>& q = notch.band;
        if (q.empty())
            break;
        const Canvas& c = DrawCanvas(i);
        if (c.base)
            c.base->Draw(m_color, 1.0f);
        if (c.top)
            c.top->Draw(m_color, 1.0f);
        auto base = [&](size_t k) {
            return Pt{float(q[k].x + q[k].nx * m_offset), float(q[k].y + q[k].ny * m_offset)};
        };
        auto top = [&](size_t k) { return base(k) + Pt{q[k].nx, q[k].ny} * h; };
        const size_t last = q.size() - 1;
        glBegin(GL_LINES);
        Segment(base(0), top(0));
        Segment(base(last), top(last));
        // With a single sample the loop does not run, and only the end bars are drawn.
        for (size_t k = 1; k <= last; ++k)
        {
            if (m_type == 8)
                Segment(base(k), top(k - 1));
            else if (m_type == 9)
                Segment(base(k - 1), top(k));
            else if (m_type == 10)
            {
                const Pt m = Mid(base(k - 1), top(k - 1));
                Segment(base(k), m);
                Segment(m, top(k));
            }
            else
            {
                const Pt m = Mid(base(k), top(k));
                Segment(base(k - 1), m);
                Segment(m, top(k - 1));
            }
        }
        glEnd();
        break;
    }
    case 12:
        circle(w / 2);
        break;
    // One arc for each pair of ends, drawn from its start to its end through the point w/2 along
    // the normal; the notch point is passed in cx and cy.
    case 14:
        for (const float* e : notch.arcEnds)
        {
            const Pt mid = p + n * (w / 2);
            float cx = p.x, cy = p.y;
            DrawArc(e[0], e[1], mid.x, mid.y, e[2], e[3], &cx, &cy, nullptr);
        }
        break;
    // Two stippled lines, half a height to each side of the offset line; an offset of 0.3 and a
    // height of 0.2 put them at 0.2 and 0.4. They are drawn afresh each time, and the stipple is
    // switched off again so later lines are solid.
    case 15:
    {
        const std::vector<BandPoint>& q = notch.band;
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFF0F);
        for (const float side : {m_offset - h / 2, m_offset + h / 2})
        {
            glBegin(GL_LINE_STRIP);
            for (const BandPoint& b : q)
                glVertex2d((b.x + b.nx * side) * 10, (b.y + b.ny * side) * 10);
            glEnd();
        }
        glDisable(GL_LINE_STIPPLE);
        break;
    }
    // The cached wave is already on the canvas scale, so its points bypass Vertex.
    case 16:
    {
        if (notch.band.empty())
            break;
        const Canvas& c = DrawCanvas(i);
        glBegin(GL_LINE_STRIP);
        for (size_t k = 0; k + 1 < c.wave.size(); k += 2)
            glVertex2d(c.wave[k], c.wave[k + 1]);
        glEnd();
        break;
    }
    default:
        break; // 17 to 19 and unknown codes have no shape
    }
}

// ---------------------------------------------------------------- picking

bool CFlag::HitTest(float x, float y, bool)
{
    // The first notch of the row that catches the point decides; onSeam plays no part.
    const std::vector<Notch>& list = GetNotches();
    for (size_t i = 0; i < list.size(); ++i)
        if (HitNotch(list[i], i, x, y))
            return true;
    return false;
}

// A circle type hits within w/2 of p. A rectangle type hits inside the drawn rectangle. The tab is
// caught in a box a third of h to each side, against its drawn foot of 0.08 h. For type 14 only
// the first arc's sector counts. A band hits near its middle curve.
bool CFlag::HitNotch(const Notch& notch, size_t i, float x, float y)
{
    const Frame& f = notch.frame;
    const Pt p{f.px, f.py};
    Pt t{}, n{};
    TurnedFrame(f, t.x, t.y, n.x, n.y);
    const float w = m_width, h = m_height;
    switch (m_type)
    {
    case 1:
    case 2:
    case 3:
    case 12:
        return CMathOp::Dist(p.x, p.y, x, y) <= w / 2;
    case 4:
    case 5:
    case 6:
    case 13:
    {
        const Pt c0 = p - n * (h / 2) - t * (w / 2);
        const Pt c1 = c0 + t * w;
        const Pt c2 = c1 + n * h;
        const Pt c3 = c2 - t * w;
        const float xs[] = {c0.x, c1.x, c2.x, c3.x};
        const float ys[] = {c0.y, c1.y, c2.y, c3.y};
        return CMathOp::PtInPolygon(x, y, xs, ys, 4);
    }
    case 7:
    {
        // Wider than the drawn tab, so that it is easy to catch.
        const Pt a = p - t * (h * 0.33333334f), b = p + t * (h * 0.33333334f);
        const Pt a2 = a + n * h, b2 = b + n * h;
        const float xs[] = {a.x, a2.x, b2.x, b.x};
        const float ys[] = {a.y, a2.y, b2.y, b.y};
        return CMathOp::PtInPolygon(x, y, xs, ys, 4);
    }
    case 14:
    {
        const float* e = notch.arcEnds[0];
        const Pt mid = p + n * (w / 2);
        float cx = p.x, cy = p.y;
        return PtInArc(x, y, e[0], e[1], mid.x, mid.y, e[2], e[3], &cx, &cy);
    }
    default:
        break;
    }
    if (!IsBandType(m_type))
        return false; // 17 to 19 and unknown codes
    const Canvas& c = PickCanvas(i);
    if (!c.middle)
        return false;
    // For example, h 0.4 in centimetres gives 0.2 + 0.1 = 0.3.
    const float tol = h / 2 + CUnit::CMTo(0.1f, m_store->GetUnit());
    return c.middle->HitTest(x, y, tol);
}

// The corners are put in order, so the rectangle may be dragged in any direction; one notch inside
// selects the whole flag.
bool CFlag::Select(float x1, float y1, float x2, float y2, bool)
{
    const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    for (const Notch& notch : GetNotches())
        if (SelectNotch(notch, xmin, ymin, xmax, ymax))
            return true;
    return false;
}

// Each test uses a bounding box with strict bounds. A circle type uses the square of side w around
// p. A band tests only its pick samples on the middle line, with the borders included, so a
// rectangle that falls between two samples misses.
bool CFlag::SelectNotch(const Notch& notch, float xmin, float ymin, float xmax, float ymax) const
{
    const Frame& f = notch.frame;
    const Pt p{f.px, f.py};
    Pt t{}, n{};
    TurnedFrame(f, t.x, t.y, n.x, n.y);
    const float w = m_width, h = m_height;
    switch (m_type)
    {
    case 1:
    case 2:
    case 3:
    case 12:
        return p.x + w / 2 > xmin && p.x - w / 2 < xmax && p.y + w / 2 > ymin && p.y - w / 2 < ymax;
    case 4:
    case 5:
    case 6:
    case 13:
    {
        const Pt c0 = p - n * (h / 2) - t * (w / 2);
        const Pt c1 = c0 + t * w;
        const Pt c2 = c1 + n * h;
        const Pt c3 = c2 - t * w;
        return BoxOverlaps({c0, c1, c2, c3}, xmin, ymin, xmax, ymax);
    }
    case 7:
    {
        const Pt a = p - t * (h * 0.33333334f), b = p + t * (h * 0.33333334f);
        return BoxOverlaps({a, a + n * h, b + n * h, b}, xmin, ymin, xmax, ymax);
    }
    case 14:
    {
        const float* e = notch.arcEnds[0];
        // The box of the first arc's two ends and its point w/2 along the normal.
        return BoxOverlaps({{e[0], e[1]}, {e[2], e[3]}, p + n * (w / 2)}, xmin, ymin, xmax, ymax);
    }
    default:
        break;
    }
    if (!IsBandType(m_type))
        return false;
    // Any point of the middle line, borders included.
    const float along = m_offset + h / 2;
    for (const BandPoint& b : notch.pick)
    {
        const float x = float(b.x + b.nx * along), y = float(b.y + b.ny * along);
        if (x >= xmin && x <= xmax && y >= ymin && y <= ymax)
            return true;
    }
    return false;
}

// ArcPoints yields the arc's points and its centre, and a false result counts as a miss. Points
// farther from the centre than the first end are dropped, and the rest are tested against the
// sector. With centre (0,0) and ends (1,0) and (0,1), the point (0.5,0.5) hits, while (0.8,0.8),
// about 1.13 away, misses.
bool CFlag::PtInArc(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3, float* cx,
                    float* cy)
{
    std::vector<float> arc;
    float ox = 0, oy = 0;
    if (!ArcPoints(x1, y1, x2, y2, x3, y3, cx, cy, arc, ox, oy))
        return false;
    if (CMathOp::Dist(ox, oy, px, py) > CMathOp::Dist(ox, oy, x1, y1))
        return false;
    // The sector: the centre, then the arc.
    std::vector<float> xs{ox}, ys{oy};
    for (size_t k = 0; k + 1 < arc.size(); k += 2)
    {
        xs.push_back(arc[k]);
        ys.push_back(arc[k + 1]);
    }
    return CMathOp::PtInPolygon(px, py, xs.data(), ys.data(), int(xs.size()));
}

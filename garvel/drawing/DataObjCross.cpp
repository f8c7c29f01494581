#include "garvel/drawing/DataObj.h"

#include <cmath>

#include "bspline/BSpline.h"
#include "bspline/BSplineApi.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"
#include "output/FloatArray.h"

// Crossings between objects, and the measures taken from them.

// The helpers live in their own namespace so that they cannot meet other
// file-local names of this file.
namespace
{
namespace cross
{
// Below this an extent or a radius is no extent at all.
constexpr float NoExtent = 0.00001f;
// PtOnObject's reach, in model units whatever the document's unit.
constexpr float OnObjectReach = 0.01f;
// How near two ends must lie to be taken as one by ConnectIfNearest.
constexpr float JoinReach = 0.001f;

bool AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

struct Segment
{
    float x1, y1, x2, y2;
};

struct Round
{
    float cx, cy, r;
};

bool IsDegenerate(const Segment& s)
{
    return !AllFinite({s.x1, s.y1, s.x2, s.y2}) ||
           (std::fabs(s.x2 - s.x1) < NoExtent && std::fabs(s.y2 - s.y1) < NoExtent);
}

// A line's segment; false for a line without both points or of no length.
bool SegmentOf(CDataObj* obj, Segment& s)
{
    if (!obj || !obj->IsLine())
        return false;
    const CLine* line = static_cast<const CLine*>(obj);
    const CPointF* a = line->GetPt1();
    const CPointF* b = line->GetPt2();
    if (!a || !b)
        return false;
    s = {a->x(), a->y(), b->x(), b->y()};
    return !IsDegenerate(s);
}

// A circle's centre and absolute radius; false without centre or radius.
bool RoundOf(CDataObj* obj, Round& c)
{
    if (!obj || !obj->IsCircle())
        return false;
    const CCircle* circle = static_cast<const CCircle*>(obj);
    const CPointF* centre = circle->GetPt();
    if (!centre)
        return false;
    c = {centre->x(), centre->y(), std::fabs(circle->GetR())};
    return AllFinite({c.cx, c.cy, c.r}) && c.r >= NoExtent;
}

// A spline's own curve (the spline keeps it); null for anything else.
CBSpline* CurveOf(CDataObj* obj)
{
    return obj && obj->IsSpline() ? static_cast<CSpline*>(obj)->GetBSpline() : nullptr;
}

// Where crossings go: the first one into (x, y), or all of them into two
// arrays. Each pairing is written once for both forms.
class Sink
{
public:
    Sink(float& x, float& y) : m_x(&x), m_y(&y) {}
    Sink(CFloatArray& xs, CFloatArray& ys) : m_xs(&xs), m_ys(&ys) {}

    bool All() const { return m_xs != nullptr; }

    // A nearest point in place of a crossing; only the first-crossing form
    // reports one.
    void Place(float x, float y) const
    {
        if (All())
            return;
        *m_x = x;
        *m_y = y;
    }

    // At most one point: of the two segments, or of their whole lines.
    int SegSeg(const Segment& a, const Segment& b, bool wholeLines) const
    {
        float x = 0, y = 0;
        int n = 0;
        if (wholeLines)
            n = CMathOp::SegSegCross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &x, &y, true) ? 1 : 0;
        else
            n = apiCross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &x, &y);
        // Nearly parallel lines may meet beyond what a float holds.
        if (n <= 0 || !AllFinite({x, y}))
            return 0;
        if (All())
        {
            m_xs->Add(x);
            m_ys->Add(y);
            return 1;
        }
        *m_x = x;
        *m_y = y;
        return n;
    }

    int SegRound(const Segment& s, const Round& c) const
    {
        return All() ? apiCross(s.x1, s.y1, s.x2, s.y2, c.cx, c.cy, c.r, m_xs, m_ys)
                     : apiCross(s.x1, s.y1, s.x2, s.y2, c.cx, c.cy, c.r, m_x, m_y);
    }

    int SegCurve(const Segment& s, CBSpline* curve) const
    {
        return All() ? apiCross(s.x1, s.y1, s.x2, s.y2, curve, m_xs, m_ys)
                     : apiCross(s.x1, s.y1, s.x2, s.y2, curve, m_x, m_y);
    }

    int RoundRound(const Round& a, const Round& b) const
    {
        return All() ? apiCross(a.cx, a.cy, a.r, b.cx, b.cy, b.r, m_xs, m_ys)
                     : apiCross(a.cx, a.cy, a.r, b.cx, b.cy, b.r, m_x, m_y);
    }

    int RoundCurve(const Round& c, CBSpline* curve) const
    {
        return All() ? apiCross(c.cx, c.cy, c.r, curve, m_xs, m_ys) : apiCross(c.cx, c.cy, c.r, curve, m_x, m_y);
    }

    int Curves(CBSpline* a, CBSpline* b) const
    {
        return All() ? apiCross(a, b, m_xs, m_ys) : apiCross(a, b, m_x, m_y);
    }

private:
    float* m_x = nullptr;
    float* m_y = nullptr;
    CFloatArray* m_xs = nullptr;
    CFloatArray* m_ys = nullptr;
};

// The smallest distance between two curves, or -1 when SISL finds none (as
// for parallel or degenerate curves): lengthening by a made-up distance
// would invent crossings or fold the curves back on themselves.
float NearDist(const CBSpline* a, const CBSpline* b)
{
    const float d = a->GetNearDist(b);
    return std::isfinite(d) && d >= 0 ? d : -1;
}

// Crosses a and b after lengthening them at both ends by lenA and lenB; the
// lengthened copies are ours and go when we return.
int CrossLengthened(const CBSpline* a, float lenA, const CBSpline* b, float lenB, const Sink& out)
{
    const std::unique_ptr<CBSpline> longA(a->Extend(lenA));
    const std::unique_ptr<CBSpline> longB(b->Extend(lenB));
    if (!longA || !longB)
        return 0;
    return out.Curves(longA.get(), longB.get());
}

// Two curves that do not cross: both lengthened by twice their gap.
int ProlongCurves(const CBSpline* mine, const CBSpline* theirs, const Sink& out)
{
    const float d = NearDist(mine, theirs);
    if (d < 0)
        return 0;
    return CrossLengthened(mine, 2 * d, theirs, 2 * d, out);
}

// A curve and a segment that do not cross: the curve lengthened by twice
// their gap, the segment, being straight, by ten times as much.
int ProlongCurveAndSegment(const CBSpline* curve, const Segment& s, const Sink& out)
{
    const std::unique_ptr<CBSpline> segment(new CBSpline);
    segment->AddPoint(s.x1, s.y1);
    segment->AddPoint(s.x2, s.y2);
    if (!segment->Generate())
        return 0;
    const float d = NearDist(curve, segment.get());
    if (d < 0)
        return 0;
    return CrossLengthened(segment.get(), 20 * d, curve, 2 * d, out);
}

// A segment and a curve, prolonged when asked and they do not cross.
int SegmentWithCurve(const Segment& s, CBSpline* curve, const Sink& out, bool extend)
{
    const int n = out.SegCurve(s, curve);
    return n > 0 || !extend ? n : ProlongCurveAndSegment(curve, s, out);
}

// Two curves, prolonged when asked and they do not cross.
int CurveWithCurve(CBSpline* mine, CBSpline* theirs, const Sink& out, bool extend)
{
    const int n = out.Curves(mine, theirs);
    return n > 0 || !extend ? n : ProlongCurves(mine, theirs, out);
}

// The foot of the perpendicular from a circle's centre on a segment's whole
// line, its position t along the segment (0 first point, 1 second,
// unbounded) and the centre's distance to the line.
struct Foot
{
    float x = 0, y = 0, t = 0, dist = 0;
};

Foot FootOf(const Segment& s, const Round& c)
{
    Foot f;
    CMathOp::PtToLineApeak(c.cx, c.cy, s.x1, s.y1, s.x2, s.y2, f.x, f.y, &f.t);
    f.dist = CMathOp::PtToSegment(c.cx, c.cy, s.x1, s.y1, s.x2, s.y2);
    return f;
}

// The segment lengthened once towards the foot at t: the end on the foot's
// side moves to one segment length beyond the foot.
Segment Lengthened(const Segment& s, float t)
{
    Segment l = s;
    const double dx = double(s.x2) - s.x1;
    const double dy = double(s.y2) - s.y1;
    const double at = t >= 0 ? double(t) + 1 : double(t) - 1;
    const float x = float(s.x1 + at * dx);
    const float y = float(s.y1 + at * dy);
    if (t >= 0)
    {
        l.x2 = x;
        l.y2 = y;
    }
    else
    {
        l.x1 = x;
        l.y1 = y;
    }
    return l;
}

void OntoCircle(CDataObj* circle, float& x, float& y)
{
    float t = 0;
    circle->GetNearestPt(x, y, t);
}

// The circle's point nearest to (x, y), in place of a crossing.
void PlaceOnCircle(CDataObj* circle, float x, float y, const Sink& out)
{
    OntoCircle(circle, x, y);
    out.Place(x, y);
}

// A segment that found no crossing with a circle, prolonged: when its line
// misses the circle, the circle's point nearest to the line; otherwise the
// segment lengthened once towards the foot and crossed again, the foot
// standing when that finds nothing too.
int ProlongSegmentToCircle(const Segment& s, const Round& c, CDataObj* circle, const Sink& out)
{
    const Foot foot = FootOf(s, c);
    if (foot.dist > c.r)
    {
        PlaceOnCircle(circle, foot.x, foot.y, out);
        return 0;
    }
    out.Place(foot.x, foot.y);
    if (out.All())
        return out.SegRound(Lengthened(s, foot.t), c);
    // A failed second try must not wipe the foot out.
    float x = 0, y = 0;
    const Segment longer = Lengthened(s, foot.t);
    const int n = apiCross(longer.x1, longer.y1, longer.x2, longer.y2, c.cx, c.cy, c.r, &x, &y);
    if (n > 0)
        out.Place(x, y);
    return n;
}

// Of a curve's two ends, the one nearer the circle, moved onto it; the last
// one when both are as near.
void NearerEndOntoCircle(CDataObj* circle, float sx, float sy, float ex, float ey, const Sink& out)
{
    float ax = sx, ay = sy, bx = ex, by = ey;
    OntoCircle(circle, ax, ay);
    OntoCircle(circle, bx, by);
    if (CMathOp::Dist(sx, sy, ax, ay) < CMathOp::Dist(ex, ey, bx, by))
        out.Place(ax, ay);
    else
        out.Place(bx, by);
}

// Each pairing is computed in one place: a circle with a line, or a spline
// with a line or a circle, is handed to the other object.
int CrossWithObject(CDataObj* self, CDataObj* other, const Sink& out, bool extend)
{
    if (!other)
        return 0;
    if (self->IsLine())
    {
        Segment s;
        if (!SegmentOf(self, s))
            return 0;
        if (other->IsLine())
        {
            Segment o;
            // Prolonged, the segments themselves are not tried first: the
            // whole lines give the same point when the segments meet.
            return SegmentOf(other, o) ? out.SegSeg(s, o, extend) : 0;
        }
        if (other->IsCircle())
        {
            Round c;
            if (!RoundOf(other, c))
                return 0;
            const int n = out.SegRound(s, c);
            return n > 0 || !extend ? n : ProlongSegmentToCircle(s, c, other, out);
        }
        if (other->IsSpline())
        {
            CBSpline* curve = CurveOf(other);
            return curve ? SegmentWithCurve(s, curve, out, extend) : 0;
        }
        return 0;
    }
    if (self->IsCircle())
    {
        if (other->IsLine())
            return CrossWithObject(other, self, out, extend);
        Round c;
        if (!RoundOf(self, c))
            return 0;
        if (other->IsCircle())
        {
            Round o;
            if (!RoundOf(other, o))
                return 0;
            const int n = out.RoundRound(c, o);
            if (n == 0 && extend)
                PlaceOnCircle(self, float((double(c.cx) + o.cx) / 2), float((double(c.cy) + o.cy) / 2), out);
            return n;
        }
        if (other->IsSpline())
        {
            CBSpline* curve = CurveOf(other);
            if (!curve)
                return 0;
            const int n = out.RoundCurve(c, curve);
            if (n == 0 && extend)
            {
                const CSpline* spline = static_cast<const CSpline*>(other);
                const CPointF* first = spline->GetPoint(0);
                const CPointF* last = spline->GetPoint(spline->GetPointCount() - 1);
                if (first && last)
                    NearerEndOntoCircle(self, first->x(), first->y(), last->x(), last->y(), out);
            }
            return n;
        }
        return 0;
    }
    if (self->IsSpline())
    {
        if (other->IsLine() || other->IsCircle())
            return CrossWithObject(other, self, out, extend);
        if (!other->IsSpline())
            return 0;
        CBSpline* mine = CurveOf(self);
        CBSpline* theirs = CurveOf(other);
        return mine && theirs ? CurveWithCurve(mine, theirs, out, extend) : 0;
    }
    return 0;
}

int CrossWithCurve(CDataObj* self, CBSpline* curve, const Sink& out, bool extend)
{
    if (!curve)
        return 0;
    if (self->IsLine())
    {
        Segment s;
        return SegmentOf(self, s) ? SegmentWithCurve(s, curve, out, extend) : 0;
    }
    if (self->IsCircle())
    {
        Round c;
        if (!RoundOf(self, c))
            return 0;
        const int n = out.RoundCurve(c, curve);
        float sx = 0, sy = 0, ex = 0, ey = 0;
        if (n == 0 && extend && curve->GetSplinePt(curve->MinKnot(), sx, sy) &&
            curve->GetSplinePt(curve->MaxKnot(), ex, ey))
            NearerEndOntoCircle(self, sx, sy, ex, ey, out);
        return n;
    }
    if (self->IsSpline())
    {
        CBSpline* mine = CurveOf(self);
        return mine ? CurveWithCurve(mine, curve, out, extend) : 0;
    }
    return 0;
}

int CrossWithSegment(CDataObj* self, const Segment& s, const Sink& out, bool extend)
{
    if (IsDegenerate(s))
        return 0;
    if (self->IsLine())
    {
        Segment mine;
        return SegmentOf(self, mine) ? out.SegSeg(mine, s, extend) : 0;
    }
    if (self->IsSpline())
    {
        CBSpline* curve = CurveOf(self);
        return curve ? SegmentWithCurve(s, curve, out, extend) : 0;
    }
    if (self->IsCircle())
    {
        Round c;
        if (!RoundOf(self, c))
            return 0;
        const Foot foot = FootOf(s, c);
        if (foot.dist > c.r)
        {
            // Whether prolonged or not, the circle's point nearest to the
            // segment's line stands in for the crossing.
            PlaceOnCircle(self, foot.x, foot.y, out);
            return 0;
        }
        int n = out.SegRound(s, c);
        if (n > 0 || !extend)
            return n;
        const Segment longer = Lengthened(s, foot.t);
        n = out.SegRound(longer, c);
        if (n == 0)
            PlaceOnCircle(self, longer.x1, longer.y1, out);
        return n;
    }
    return 0;
}

// Where (x, y) lies along the object: a spline's knot, another kind's
// position parameter.
float PositionOn(CDataObj* obj, float x, float y)
{
    if (obj->IsSpline())
        return static_cast<CSpline*>(obj)->FindKnot(x, y);
    float t = 0;
    obj->GetNearestPt(x, y, t);
    return t;
}
} // namespace cross
} // namespace

int CDataObj::Cross(CDataObj* other, float& x, float& y, bool extend)
{
    x = y = 0;
    return cross::CrossWithObject(this, other, cross::Sink(x, y), extend);
}

int CDataObj::Cross(CDataObj* other, CFloatArray& xs, CFloatArray& ys, bool extend)
{
    xs.Empty();
    ys.Empty();
    cross::CrossWithObject(this, other, cross::Sink(xs, ys), extend);
    return int(xs.GetCount());
}

int CDataObj::Cross(CBSpline* curve, float& x, float& y, bool extend)
{
    x = y = 0;
    return cross::CrossWithCurve(this, curve, cross::Sink(x, y), extend);
}

int CDataObj::Cross(CBSpline* curve, CFloatArray& xs, CFloatArray& ys, bool extend)
{
    xs.Empty();
    ys.Empty();
    cross::CrossWithCurve(this, curve, cross::Sink(xs, ys), extend);
    return int(xs.GetCount());
}

int CDataObj::Cross(float x1, float y1, float x2, float y2, float& x, float& y, bool extend)
{
    x = y = 0;
    return cross::CrossWithSegment(this, cross::Segment{x1, y1, x2, y2}, cross::Sink(x, y), extend);
}

int CDataObj::Cross(float x1, float y1, float x2, float y2, CFloatArray& xs, CFloatArray& ys, bool extend)
{
    xs.Empty();
    ys.Empty();
    cross::CrossWithSegment(this, cross::Segment{x1, y1, x2, y2}, cross::Sink(xs, ys), extend);
    return int(xs.GetCount());
}

float CDataObj::Angle(CDataObj* other)
{
    float x = 0, y = 0;
    if (!other || Cross(other, x, y, true) == 0)
        return 0;
    float dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    if (!GetTangent(cross::PositionOn(this, x, y), dx1, dy1) ||
        !other->GetTangent(cross::PositionOn(other, x, y), dx2, dy2))
        return 0;
    return CMathOp::SegSegAngle(0, 0, dx1, dy1, 0, 0, dx2, dy2, true);
}

bool CDataObj::PtOnObject(float x, float y)
{
    return HitTest(x, y, cross::OnObjectReach, nullptr);
}

bool CDataObj::IsConnect(CDataObj* other)
{
    if (!other || IsCircle() || other->IsCircle())
        return false;
    const CPointF* mine[2] = {Point(0), Point(NumPoints() - 1)};
    const CPointF* theirs[2] = {other->Point(0), other->Point(other->NumPoints() - 1)};
    if (!mine[0] || !mine[1] || !theirs[0] || !theirs[1])
        return false;
    for (const CPointF* m : mine)
        for (const CPointF* t : theirs)
            if (m == t)
                return true;
    return false;
}

bool CDataObj::ConnectIfNearest(CDataObj* other, bool join)
{
    if (!other || IsCircle() || other->IsCircle())
        return false;
    CPointF* mine[2] = {Point(0), Point(NumPoints() - 1)};
    CPointF* theirs[2] = {other->Point(0), other->Point(other->NumPoints() - 1)};
    if (!mine[0] || !mine[1] || !theirs[0] || !theirs[1])
        return false;
    // Start-start, start-end, end-start, end-end: the first close pair wins.
    for (CPointF* m : mine)
        for (CPointF* t : theirs)
        {
            if (!(CMathOp::Dist(m->x(), m->y(), t->x(), t->y()) < cross::JoinReach))
                continue;
            if (join)
                other->ReplacePt(t->GetID(), m->GetID());
            return true;
        }
    return false;
}

/*
 * Spreads two polylines A and B apart at n cuts across both, opening line A by amountA and line B
 * by amountB at each cut. BuildAvgExpandShape cuts the working lines, lets OpenCut shift or turn
 * everything beyond the cut, then carries on cutting the moved remainders. FoldPoints places each
 * opened cut's fold points by mirroring across a cut line. The result is either the separate side
 * parts with their fold points or, when smooth, one point list per line for a curve through the
 * opened cuts.
 */
#include "design/piece/AvgExpandShape.h"

#include <cmath>

#include "garvel/foundation/MathOp.h"

namespace {
// Below this a cut length, the mirror line or the difference of the two amounts counts as zero.
constexpr float Tiny = 0.00001f;
constexpr float DegreesPerRadian = 57.29577951308232f;

using Point = AvgExpandShape::Point;

// Callers check that the line has at least one point before taking its first or last.
Point First(const CPolylineFBase& line)
{
    Point p;
    line.GetPoint(0, p.x, p.y);
    return p;
}

Point Last(const CPolylineFBase& line)
{
    Point p;
    line.GetPoint(line.GetCount() - 1, p.x, p.y);
    return p;
}

bool Finite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Point Mirrored(Point p, const Point& a, const Point& b)
{
    CMathOp::SymmetryPt(p.x, p.y, a.x, a.y, b.x, b.y);
    return p;
}

Point Midpoint(const Point& a, const Point& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The fold points of one opened cut: the midpoints of the two openings,
// mirrored across the mirror line, pushed along the line between them
// onto the reference parts and mirrored back. A side whose ray misses its
// part keeps its midpoint.
void FoldPoints(AvgExpandShape::Cut& cut, bool counterClockwise, const CPolylineFBase& refA,
                const CPolylineFBase& refB)
{
    const Point ma = Midpoint(cut.pa, cut.qa), mb = Midpoint(cut.pb, cut.qb);
    cut.fa = ma;
    cut.fb = mb;
    // The mirror line is the cut before opening when counter-clockwise and the moved cut
    // otherwise; the reference parts passed in (a1/b1 ending at the old cut, a2/b2 starting at the
    // moved one) lie on that same side.
    const Point m1 = counterClockwise ? cut.pa : cut.qa;
    const Point m2 = counterClockwise ? cut.pb : cut.qb;
    if (CMathOp::Dist(m1.x, m1.y, m2.x, m2.y) < Tiny)
        return;
    const Point sa = Mirrored(ma, m1, m2), sb = Mirrored(mb, m1, m2);
    float vx = 0, vy = 0;
    // The ray runs from B's mirrored midpoint towards A's: forward from sb onto refA, backward
    // from sa onto refB.
    CMathOp::GetVector(sb.x, sb.y, sa.x, sa.y, vx, vy);
    if (vx == 0 && vy == 0)
        return;
    Point ha, hb;
    if (refA.Ray(sb.x, sb.y, vx, vy, ha.x, ha.y))
    {
        const Point fa = Mirrored(ha, m1, m2);
        if (Finite(fa))
            cut.fa = fa;
    }
    if (refB.Ray(sa.x, sa.y, -vx, -vy, hb.x, hb.y))
    {
        const Point fb = Mirrored(hb, m1, m2);
        if (Finite(fb))
            cut.fb = fb;
    }
}

// Opens one cut: moves (or turns) the parts beyond it and says where the
// cut's ends went. False, nothing moved, when the opening is undefined.
bool OpenCut(AvgExpandShape::Cut& cut, float a, float b, int side, CPolylineFBase& a2, CPolylineFBase& b2)
{
    const float length = CMathOp::Dist(cut.pa.x, cut.pa.y, cut.pb.x, cut.pb.y);
    // The negated test also refuses a NaN length; side 0 gives no direction to open towards.
    if (!(length >= Tiny) || side == 0)
        return false;
    float ux = 0, uy = 0;
    CMathOp::GetVector(cut.pa.x, cut.pa.y, cut.pb.x, cut.pb.y, ux, uy);
    const float d = a - b;
    if (std::fabs(d) < Tiny)
    {
        // A parallel gap: the normal of the cut line towards A's far end.
        float nx = ux, ny = uy;
        CMathOp::Rotate(nx, ny, -1.5707964f, 0, 0);
        nx *= float(side);
        ny *= float(side);
        cut.qa = {cut.pa.x + a * nx, cut.pa.y + a * ny};
        cut.qb = {cut.pb.x + b * nx, cut.pb.y + b * ny};
        if (!Finite(cut.qa) || !Finite(cut.qb))
            return false;
        // Both remainders move by A's amount; with the amounts within Tiny of each other this is
        // one rigid shift.
        a2.Offset(a * nx, a * ny);
        b2.Offset(a * nx, a * ny);
        return true;
    }
    // A wedge about a pivot on the cut line, at R from the side that opens
    // most.
    float radius = 0, theta = 0;
    Point centre;
    if (std::fabs(a) > std::fabs(b))
    {
        // R = L·a/(a−b), where an opening growing linearly from a at pa to b at pb reaches zero;
        // for L = 10, a = 2, b = 1, R = 20, a pivot 10 beyond pb.
        radius = length + b * length / d;
        // An isosceles triangle with legs R and base |a| exists only when |a| ≤ 2R.
        if (!(radius > Tiny) || std::fabs(a) > 2 * radius)
            return false;
        centre = {cut.pa.x + radius * ux, cut.pa.y + radius * uy};
        theta = CMathOp::TriangleAngle(radius, radius, std::fabs(a), false);
        if (a < 0)
            theta = -theta;
    }
    else
    {
        // The mirror case, measured back from pb: R = L·b/(b−a); for L = 10, a = 1, b = 2, R = 20,
        // a pivot 10 before pa.
        radius = length + a * length / (b - a);
        if (!(radius > Tiny) || std::fabs(b) > 2 * radius)
            return false;
        centre = {cut.pb.x - radius * ux, cut.pb.y - radius * uy};
        theta = -CMathOp::TriangleAngle(radius, radius, std::fabs(b), false);
        if (b < 0)
            theta = -theta;
    }
    const float phi = float(side) * theta;
    if (!std::isfinite(phi) || !Finite(centre))
        return false;
    cut.qa = cut.pa;
    cut.qb = cut.pb;
    CMathOp::Rotate(cut.qa.x, cut.qa.y, phi, centre.x, centre.y);
    CMathOp::Rotate(cut.qb.x, cut.qb.y, phi, centre.x, centre.y);
    // The polylines' Rotate is given degrees, CMathOp::Rotate radians.
    a2.Rotate(phi * DegreesPerRadian, centre.x, centre.y);
    b2.Rotate(phi * DegreesPerRadian, centre.x, centre.y);
    return true;
}
} // namespace

AvgExpandShape BuildAvgExpandShape(const CPolylineFBase& lineA, const CPolylineFBase& lineB,
                                   const AvgExpandInput& input)
{
    AvgExpandShape shape;
    const int n = input.cutCount;
    if (n <= 0 || lineA.GetCount() < 2 || lineB.GetCount() < 2 || !std::isfinite(input.amountA) ||
        !std::isfinite(input.amountB))
        return shape;
    // Working copies, replaced each pass by the moved remainders; without startFixed both are
    // reversed, so cutting starts from the other end.
    CPolylineFBase a = lineA, b = lineB;
    if (!input.startFixed)
    {
        a.Invert();
        b.Invert();
    }
    int side = 0;
    for (int k = n; k >= 1; --k)
    {
        // t = 1/(k+1) of what remains: for n = 3 the cuts fall at 1/4, then at 1/3 and 1/2 of each
        // remainder, a quarter of the original each time when the scale is by length.
        const float t = 1.0f / float(k + 1);
        CPolylineFBase a1, a2, b1, b2;
        // A failed cut stops the walk; the shape keeps the cuts made so far.
        if (!a.CutByScale(t, a1, a2) || !b.CutByScale(t, b1, b2) || a1.GetCount() < 1 || a2.GetCount() < 1 ||
            b1.GetCount() < 1 || b2.GetCount() < 1)
            break;
        AvgExpandShape::Cut cut;
        cut.pa = Last(a1);
        cut.pb = Last(b1);
        // The side comes from A's far end against the first cut and is reused for every later cut.
        if (k == n)
        {
            const Point end = Last(a2);
            side = CMathOp::PtToLineDirect(end.x, end.y, cut.pa.x, cut.pa.y, cut.pb.x, cut.pb.y, true);
        }
        // An unopened cut keeps q equal to p, so its fold points are the cut ends themselves.
        cut.qa = cut.pa;
        cut.qb = cut.pb;
        cut.opened = OpenCut(cut, input.amountA, input.amountB, side, a2, b2);
        cut.fa = Midpoint(cut.pa, cut.qa);
        cut.fb = Midpoint(cut.pb, cut.qb);
        if (!input.smooth)
        {
            if (cut.opened)
            {
                if (input.counterClockwise)
                    FoldPoints(cut, true, a1, b1);
                else
                    FoldPoints(cut, false, a2, b2);
            }
            // Each cut adds the parts before it and the last cut adds both remainders too, so n
            // cuts give 2(n+1) sides, alternating A and B.
            shape.sides.push_back(a1);
            shape.sides.push_back(b1);
            if (k == 1)
            {
                shape.sides.push_back(a2);
                shape.sides.push_back(b2);
            }
        }
        else
        {
            if (k == n)
            {
                shape.curveA.push_back(First(a1));
                shape.curveB.push_back(First(b1));
            }
            // Later cuts (k − 1 below n/2) add the moved start of the remainder, earlier ones the
            // end of the part before; for n = 4, k = 4 and 3 add Last(a1), k = 2 and 1 add
            // First(a2), giving 6 points with both ends.
            if (k - 1 < n / 2)
            {
                shape.curveA.push_back(First(a2));
                shape.curveB.push_back(First(b2));
            }
            else
            {
                shape.curveA.push_back(Last(a1));
                shape.curveB.push_back(Last(b1));
            }
            if (k == 1)
            {
                shape.curveA.push_back(Last(a2));
                shape.curveB.push_back(Last(b2));
            }
        }
        shape.cuts.push_back(cut);
        a = a2;
        b = b2;
    }
    return shape;
}

// Cutting a marker-side piece in two along a line.
#include <cfloat>
#include <cmath>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "garvel/marker/PieceData.h"
#include "output/FloatArray.h"

namespace {
// A crossing this close to a segment end is that end.
constexpr float EndTolerance = 0.0001f;

// The polylines appended one after another into a single chain.
CPolylineFBase Joined(const CPolylineFArray& polylines)
{
    CPolylineFBase p;
    for (unsigned k = 0; k < polylines.GetCount(); ++k)
        p.Append(polylines[k]);
    return p;
}

struct Pt
{
    float x;
    float y;
};

Pt At(const CPolylineFBase& p, int i)
{
    Pt q{0, 0};
    p.GetPoint(i, q.x, q.y);
    return q;
}

float Dist(Pt a, Pt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A box test on each coordinate, not a distance.
bool Near(Pt a, Pt b)
{
    return std::fabs(a.x - b.x) <= EndTolerance && std::fabs(a.y - b.y) <= EndTolerance;
}

// Cuts a closed outline at its two cut points; w is the half on the
// non-negative side of the line, v the other. False when the segment does
// not cut it in two.
bool CutOutline(const CPolylineFArray& outline, float x1, float y1, float x2, float y2, CPolylineFBase& w,
                CPolylineFBase& v, bool& skipped)
{
    CPolylineFBase p = Joined(outline);
    // With two points or fewer there is nothing to cut: the result is true with w and v left
    // untouched, and the caller reads skipped.
    skipped = p.GetCount() <= 2;
    if (skipped)
        return true;
    const Pt first = At(p, 0);
    const Pt last = At(p, p.GetCount() - 1);
    // The ring is closed so the last segment returns to the start.
    if (first.x != last.x || first.y != last.y)
        p.AddPoint(first.x, first.y);

    std::vector<int> side;
    for (int i = 0; i < p.GetCount(); ++i)
    {
        const Pt q = At(p, i);
        // Each vertex's side of the cut line; 0 means it lies on the line.
        side.push_back(CMathOp::PtToLineDirect_New(q.x, q.y, x1, y1, x2, y2));
    }
    // r is the first cut point found and s the one farthest from it, with best that distance; a
    // tie goes to the later one. Cuts at indices 2, 5 and 9, each 4 from index 2, give r = 2 and s
    // = 9.
    int r = -1, s = -1;
    float best = 0;
    auto cutAt = [&](int k) {
        if (r == -1)
            r = k;
        else
        {
            const float d = Dist(At(p, r), At(p, k));
            if (d >= best)
            {
                s = k;
                best = d;
            }
        }
    };
    for (int i = 1; i < p.GetCount(); ++i)
    {
        const int a = side[size_t(i - 1)];
        const int b = side[size_t(i)];
        if (a == 0)
            cutAt(i - 1);
        else if (b == 0)
            cutAt(i);
        else if (a != b)
        {
            const Pt p0 = At(p, i - 1);
            const Pt p1 = At(p, i);
            float cx = 0, cy = 0;
            // The cut segment must reach each edge whose ends lie on opposite sides; when it stops
            // short of one, the piece is not cut.
            if (!CMathOp::SegSegCross(x1, y1, x2, y2, p0.x, p0.y, p1.x, p1.y, &cx, &cy, false))
                return false;
            const Pt c{cx, cy};
            if (Near(c, p0))
            {
                side[size_t(i - 1)] = 0;
                cutAt(i - 1);
            }
            else if (Near(c, p1))
            {
                side[size_t(i)] = 0;
                cutAt(i);
            }
            else
            {
                // The crossing lies on the line: its side is 0 whatever
                // rounding says, so it is never crossed again.
                p.InsertPoint(i, cx, cy);
                side.insert(side.begin() + i, 0);
                cutAt(i);
            }
        }
    }
    // Two cut points at one place (a touch at the closing vertex) are one.
    if (r < 0 || s < 0 || r == s || best <= EndTolerance)
        return false;
    if (r > s)
        std::swap(r, s);
    w.Destroy();
    v.Destroy();
    // w runs from s through the closing vertex back to r, skipping index 0, which repeats the last
    // point; v runs from r to s.
    for (int k = s; k < p.GetCount(); ++k)
    {
        const Pt q = At(p, k);
        w.AddPoint(q.x, q.y);
    }
    for (int k = 1; k <= r; ++k)
    {
        const Pt q = At(p, k);
        w.AddPoint(q.x, q.y);
    }
    for (int k = r; k <= s; ++k)
    {
        const Pt q = At(p, k);
        v.AddPoint(q.x, q.y);
    }
    float mx = 0, my = 0;
    w.GetBaryCenter(mx, my);
    // The half whose barycentre lies on the -1 side goes to v.
    if (CMathOp::PtToLineDirect(mx, my, x1, y1, x2, y2, false) == -1)
        std::swap(w, v);
    return true;
}

int Side(float x, float y, Pt e1, Pt e2)
{
    return CMathOp::PtToLineDirect(x, y, e1.x, e1.y, e2.x, e2.y, false);
}

// Each polyline of the group in pieces at the cut edge, each piece to the
// half on its side.
void SplitLines(const CPolylineFArray& lines, Pt e1, Pt e2, CPolylineFArray& a, CPolylineFArray& b)
{
    // A piece with fewer than two points is dropped; any other goes to a when its barycentre lies
    // on side 1, and to b otherwise, on-line pieces included.
    auto give = [&](const CPolylineFBase& r) {
        if (r.GetCount() < 2)
            return;
        float mx = 0, my = 0;
        r.GetBaryCenter(mx, my);
        (Side(mx, my, e1, e2) == 1 ? a : b).Add(r);
    };
    for (unsigned k = 0; k < lines.GetCount(); ++k)
    {
        const CPolylineFBase& l = lines[k];
        if (l.GetCount() < 2)
            continue;
        CPolylineFBase r;
        r.SetFlag(l.GetFlag());
        const Pt start = At(l, 0);
        r.AddPoint(start.x, start.y);
        for (int i = 0; i + 1 < l.GetCount(); ++i)
        {
            const Pt p = At(l, i);
            const Pt q = At(l, i + 1);
            if (i > 0)
                r.AddPoint(p.x, p.y);
            // Where p-q meets e1-e2, both parameters within the segments.
            const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
            const double ex = double(e2.x) - e1.x, ey = double(e2.y) - e1.y;
            const double det = dx * ey - dy * ex;
            // Parallel segments have no crossing.
            if (std::fabs(det) < 0.00001)
                continue;
            // t is the crossing's place along p–q and u its place along e1–e2.
            const double t = ((double(e1.x) - p.x) * ey - (double(e1.y) - p.y) * ex) / det;
            const double u = ((double(e1.x) - p.x) * dy - (double(e1.y) - p.y) * dx) / det;
            if (t < 0 || t > 1 || u < 0 || u > 1)
                continue;
            const float cx = float(p.x + t * dx), cy = float(p.y + t * dy);
            r.AddPoint(cx, cy);
            // Each crossing ends the current piece and starts the next one there, so a line
            // crossed k times leaves k + 1 pieces.
            give(r);
            r.Destroy();
            r.AddPoint(cx, cy);
        }
        const Pt end = At(l, l.GetCount() - 1);
        r.AddPoint(end.x, end.y);
        give(r);
    }
}

// The seam allowance along the cut of one half: its seam polyline closed
// by the mirror images of the seam lines' crossings with the parallel at
// distance w. startAtE1 tells which end of the seam polyline lies at E1.
void CloseSeam(CPolylineFBase& seam, CPolylineFArray& sew, Pt e1, Pt e2, float w, bool startAtE1)
{
    Pt q1{e1.x, e1.y}, q2{e2.x, e2.y};
    // q1 and q2 are E1 and E2 moved w off the cut edge at right angles, the sign of w choosing the
    // side.
    CMathOp::CalcuPtWithSegmentApeak(e1.x, e1.y, e2.x, e2.y, e1.x, e1.y, w, q1.x, q1.y);
    CMathOp::CalcuPtWithSegmentApeak(e1.x, e1.y, e2.x, e2.y, e2.x, e2.y, w, q2.x, q2.y);
    const Pt m{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2};
    // The crossings seam.Cross finds for the two seam ends, against the line to the middle m,
    // replace q1 and q2.
    seam.Cross(startAtE1, q1.x, q1.y, m.x, m.y, q1.x, q1.y);
    seam.Cross(!startAtE1, q2.x, q2.y, m.x, m.y, q2.x, q2.y);
    CMathOp::SymmetryPt(q1.x, q1.y, e1.x, e1.y, e2.x, e2.y);
    CMathOp::SymmetryPt(q2.x, q2.y, e1.x, e1.y, e2.x, e2.y);
    // This two-point line runs from the seam's last point back to its first and closes the
    // allowance.
    CPolylineFBase edge;
    if (startAtE1)
    {
        seam.InsertPoint(0, q1.x, q1.y);
        seam.AddPoint(q2.x, q2.y);
        edge.AddPoint(q2.x, q2.y);
        edge.AddPoint(q1.x, q1.y);
    }
    else
    {
        seam.AddPoint(q1.x, q1.y);
        seam.InsertPoint(0, q2.x, q2.y);
        edge.AddPoint(q1.x, q1.y);
        edge.AddPoint(q2.x, q2.y);
    }
    sew.Add(seam);
    sew.Add(edge);
}
} // namespace

// Three tests: the segment's box overlaps the frame's; the segment passes closer to the box centre
// than the half diagonal (for a box from 0 to 10, within about 7.07 of (5, 5)); and it crosses the
// frame at least twice.
bool CPieceData::CanSplit(float x1, float y1, float x2, float y2) const
{
    const CPolylineFBase p = Joined(m_frame);
    if (p.GetCount() == 0)
        return false;
    float minX, minY, maxX, maxY;
    p.GetBoundBox(minX, minY, maxX, maxY);
    if (!(std::max(x1, x2) > minX && std::max(y1, y2) > minY && std::min(x1, x2) < maxX &&
          std::min(y1, y2) < maxY))
        return false;
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    if (!(CMathOp::PtToSegment(cx, cy, x1, y1, x2, y2) < std::hypot(cx - minX, cy - minY)))
        return false;
    CFloatArray xs, ys;
    return p.Cross(x1, y1, x2, y2, &xs, &ys) >= 2;
}

bool CPieceData::Split(float x1, float y1, float x2, float y2, float seam, CPieceData** first,
                       CPieceData** second) const
{
    // Both outputs are null on every failure.
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    if (!first || !second)
        return false;
    CPieceData a(*this);
    // The two halves start as copies holding only the grain, the arrow and the texts; each
    // geometry group is filled from the cut.
    for (CPolylineFArray* group : {&a.m_frame, &a.m_sew, &a.m_inner, &a.m_flag, &a.m_cutter, &a.m_hole})
        group->DoEmpty();
    CPieceData b(a);

    CPolylineFBase w, v;
    bool skipped = false;
    if (!CutOutline(m_frame, x1, y1, x2, y2, w, v, skipped))
        return false;
    if (!skipped)
    {
        a.m_frame.Add(w);
        b.m_frame.Add(v);
    }
    CPolylineFBase sw, sv;
    bool sewSkipped = false;
    if (!CutOutline(m_sew, x1, y1, x2, y2, sw, sv, sewSkipped))
        return false;
    // A frame or seam that is there must be cut in two as well, or no split is made.
    if ((m_frame.GetCount() > 0 && (a.m_frame.IsEmpty() || b.m_frame.IsEmpty())) ||
        (m_sew.GetCount() > 0 && sewSkipped))
        return false;
    if (a.m_frame.IsEmpty())
        return false;

    const CPolylineFBase& af = a.m_frame[0];
    // Whichever half a got, its last and first points are the two cut points, so E1 to E2 closes
    // a, and the same edge reversed closes b.
    const Pt e1 = At(af, af.GetCount() - 1);
    const Pt e2 = At(af, 0);
    CPolylineFBase edge;
    edge.AddPoint(e1.x, e1.y);
    edge.AddPoint(e2.x, e2.y);
    a.m_frame.Add(edge);
    edge.Invert();
    b.m_frame.Add(edge);

    if (m_sew.GetCount() > 0)
    {
        CloseSeam(sw, a.m_sew, e1, e2, seam, false);
        // Opposite signs put the two allowances on opposite sides of the cut.
        CloseSeam(sv, b.m_sew, e1, e2, -seam, true);
    }

    SplitLines(m_inner, e1, e2, a.m_inner, b.m_inner);
    SplitLines(m_flag, e1, e2, a.m_flag, b.m_flag);
    SplitLines(m_cutter, e1, e2, a.m_cutter, b.m_cutter);
    for (unsigned k = 0; k < m_hole.GetCount(); ++k)
    {
        if (m_hole[k].GetCount() == 0)
            continue;
        // A hole goes by its first point alone.
        const Pt h = At(m_hole[k], 0);
        CPolylineFBase one;
        one.AddPoint(h.x, h.y);
        (Side(h.x, h.y, e1, e2) == 1 ? a : b).m_hole.Add(one);
    }
    // Each half gets its grain recentred on its own smaller outline.
    a.AdjustDir();
    b.AdjustDir();
    *first = a.Clone();
    *second = b.Clone();
    return true;
}

// Recentres the grain on the piece's centre, its ends set a third of the frame's chord through the
// centre along the grain on either side. The arrow moves and scales with it, and the texts move by
// the same shift. For example a chord of 30 gives a = 10; if the old grain was 10 long (h = 5),
// the arrow scales by 2.
void CPieceData::AdjustDir()
{
    float p0x, p0y, p1x, p1y;
    if (!GrainPoints(p0x, p0y, p1x, p1y))
        return;
    const float mx = (p0x + p1x) / 2, my = (p0y + p1y) / 2;
    const float h = std::hypot(p1x - p0x, p1y - p0y) / 2;
    float ux = 0, uy = 0;
    CMathOp::GetVector(p0x, p0y, p1x, p1y, ux, uy);
    float cx = 0, cy = 0;
    GetCircleCenter(cx, cy);
    const CPolylineFBase f = Joined(m_frame);
    float q0x = p0x, q0y = p0y, q1x = p1x, q1y = p1y;
    // Where a ray misses the frame, the old grain end is kept as the chord end.
    f.Ray(cx, cy, -ux, -uy, q0x, q0y);
    f.Ray(cx, cy, ux, uy, q1x, q1y);
    const float a = std::hypot(q1x - q0x, q1y - q0y) * 0.33333334f;
    // Near-zero lengths leave the arrow's size as it is.
    const float ratio = std::fabs(h) >= 0.00001f && std::fabs(a) >= 0.00001f ? a / h : 1.0f;
    m_dir.SetPoint(0, cx - a * ux, cy - a * uy);
    m_dir.SetPoint(1, cx + a * ux, cy + a * uy);
    const float dx = cx - mx, dy = cy - my;
    for (unsigned k = 0; k < m_direct.GetCount(); ++k)
    {
        CPolylineFBase& d = m_direct[k];
        for (int i = 0; i < d.GetCount(); ++i)
        {
            float x = 0, y = 0;
            d.GetPoint(i, x, y);
            x += dx;
            y += dy;
            CMathOp::ScaleTrans(x, y, ratio, cx, cy);
            d.SetPoint(i, x, y);
        }
    }
    MoveChar(dx, dy);
}

// The shapes of the notch cut types, and the cache of the row's frames,
// band samples and outlines.
#include "garvel/piece/Flag.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bspline/BSpline.h"
#include "bspline/BSplineApi.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/FlagGeometry.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"

namespace {
using namespace FlagGeometry;

// The quarter turn in radians that TurnToSide turns a tangent by: one way for flag direction 0,
// the other way for any other value, so the two directions put the flag on opposite sides of the
// edge.
constexpr float QuarterTurn = 1.5707964f;
// ArcPoints turns an arc's sweep with this into a whole count of one-degree steps.
constexpr double DegreesPerRadian = 57.29577951308232;
// BuildShape keeps m_angle in degrees and turns it into radians with this before rotating the
// frame.
constexpr double RadiansPerDegree = 0.017453292519943295;
// A band on a very long edge (50 m in centimetres) still samples in bounded
// time.
constexpr double MaxBandSamples = 10000;
// All the bands of a row together.
constexpr size_t MaxRowSamples = 100000;
// Nor does a dashed band whose lines stand far off the edge.
constexpr float MaxDashes = 10000;
// And a row of notches made huge by a damaged width stops once its outlines
// hold this many points.
constexpr size_t MaxRowPoints = 1000000;

// Appends the raw bytes of the value. A change of a single bit in any field (a float included)
// therefore gives a different signature and forces a rebuild.
template <typename T>
void Put(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// One open polyline through the given points, in order, with its cut setting as given.
void AddPolyline(CPolylineFArray& out, std::initializer_list<Pt> pts, bool cut = false)
{
    CPolylineF poly;
    for (const Pt& p : pts)
        poly.AddPoint(p.x, p.y);
    poly.SetCut(cut);
    out.Add(poly);
}

// The circle around c whose samples around the origin are given, closed by
// its first point; the single point c (repeated) for a width of no size or
// when the circle has no samples.
void AddCircle(CPolylineFArray& out, Pt c, const std::vector<float>& ring, float width, bool cut)
{
    // The ring holds x, y pairs about the origin. The loop reads only whole pairs, so an odd
    // trailing value is skipped.
    CPolylineF poly;
    if (std::fabs(width) >= 0.00001f && !ring.empty())
        for (size_t i = 0; i + 1 < ring.size(); i += 2)
            poly.AddPoint(c.x + ring[i], c.y + ring[i + 1]);
    else
        poly.AddPoint(c.x, c.y);
    // The first point is repeated to close the ring. In the single-point case the polyline is c
    // twice.
    float x0 = 0, y0 = 0;
    poly.GetPoint(0, x0, y0);
    poly.AddPoint(x0, y0);
    poly.SetCut(cut);
    out.Add(poly);
}
} // namespace

// The side normal is a copy of the tangent turned a quarter turn about the origin. The tangent is
// not normalised here, so the normal keeps its length.
void CFlag::TurnToSide(float tx, float ty, float& nx, float& ny) const
{
    nx = tx;
    ny = ty;
    CMathOp::Rotate(nx, ny, m_flagDir == 0 ? QuarterTurn : -QuarterTurn, 0.0f, 0.0f);
}

// The frame of a notch at share t of the edge. The tangent is flipped when m_edgeDir is 0, so it
// points in the measuring direction, and the normal is then taken from it.
CFlag::Frame CFlag::FrameAt(CDataObj* edge, float t) const
{
    Frame f{};
    f.t = t;
    edge->GetPtByPercent(t, f.px, f.py);
    float tx = 0, ty = 0;
    if (edge->IsLine())
        edge->GetTangent(t, tx, ty);
    else
    {
        CSpline* spline = static_cast<CSpline*>(edge);
        // A spline's tangent is read at the knot that FindKnot gives for the point, not at the
        // share t.
        spline->GetTangent(spline->FindKnot(f.px, f.py), tx, ty);
    }
    if (m_edgeDir == 0)
    {
        tx = -tx;
        ty = -ty;
    }
    f.tx = tx;
    f.ty = ty;
    TurnToSide(tx, ty, f.nx, f.ny);
    // Types 15 and 16 stay on the edge itself, because BuildShape adds m_offset to each of their
    // band samples. Adding it here as well would count it twice.
    if (m_type != 15 && m_type != 16)
    {
        f.px += f.nx * m_offset;
        f.py += f.ny * m_offset;
    }
    return f;
}

// The signature holds everything the cached notches depend on: the edge's type, id and points, the
// spline's point mode, the attached point, the document unit and the flag's own fields. Each point
// is followed by a presence marker, so a missing point never matches one at the origin.
std::string CFlag::Signature(CDataObj* edge) const
{
    std::string s;
    Put(s, int32_t(edge->GetType()));
    Put(s, int32_t(edge->GetID()));
    const int n = edge->NumPoints();
    Put(s, int32_t(n));
    for (int k = 0; k < n; ++k)
    {
        const CPointF* p = edge->Point(k);
        Put(s, p ? p->x() : 0.0f);
        Put(s, p ? p->y() : 0.0f);
        Put(s, bool(p));
    }
    if (edge->IsSpline())
        Put(s, static_cast<CSpline*>(edge)->IsOnlyUsePts());
    Put(s, int32_t(m_posPt));
    // The attached point's coordinates go in only when it resolves, so moving that point also
    // forces a rebuild.
    if (const CPointF* pt = GetPosPt())
    {
        Put(s, pt->x());
        Put(s, pt->y());
    }
    Put(s, int32_t(m_store->GetUnit()));
    Put(s, int32_t(m_type));
    Put(s, m_width);
    Put(s, m_height);
    Put(s, m_angle);
    Put(s, int32_t(m_flagDir));
    Put(s, m_pos);
    Put(s, int32_t(m_num));
    Put(s, m_offset);
    Put(s, m_average);
    Put(s, m_step);
    Put(s, int32_t(m_edgeDir));
    return s;
}

// The cache is created lazily. Without an edge it is replaced by an empty one. Its empty signature
// can never equal a computed one, which always holds at least the edge type, so a later edge
// always rebuilds.
const std::vector<CFlag::Notch>& CFlag::GetNotches()
{
    if (!m_geometry)
        m_geometry.reset(new Geometry);
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
    {
        m_geometry.reset(new Geometry);
        return m_geometry->notches;
    }
    std::string signature = Signature(edge);
    if (signature != m_geometry->signature)
    {
        Rebuild(edge, length);
        m_geometry->signature = std::move(signature);
    }
    return m_geometry->notches;
}

// Everything derived from the old geometry is cleared, including the outlines, the holes and the
// circle samples. shapesBuilt becomes false, so MakePolyline builds the shapes again. Notch i
// stands at share (first + i·spacing)/length. For example, with first 2, spacing 3 and length 20,
// notch 2 stands at (2 + 6)/20 = 0.4.
void CFlag::Rebuild(CDataObj* edge, float length)
{
    Geometry& g = *m_geometry;
    g.notches.clear();
    g.outlines.Empty();
    g.holes.Empty();
    g.shapesBuilt = false;
    g.circles.clear();
    float first, spacing;
    Distances(edge, length, true, first, spacing);
    const int count = NotchCount();
    g.notches.reserve(size_t(count));
    // One budget is shared by every band of the row, so together the bands take at most
    // MaxRowSamples samples, and the later bands go without once it is spent.
    size_t budget = MaxRowSamples;
    for (int i = 0; i < count; ++i)
    {
        Notch notch{};
        notch.frame = FrameAt(edge, (first + float(i) * spacing) / length);
        if (IsBandType(m_type))
            BuildBand(edge, length, notch, budget);
        if (m_type == 14)
            ArcEnds(edge, length, notch);
        g.notches.push_back(std::move(notch));
    }
    // Band types get one empty canvas slot per notch. The other types get none.
    g.canvas.clear();
    if (IsBandType(m_type))
        g.canvas.resize(g.notches.size());
}

// For k = 1 and 2, the edge points a share (w/2)/k/length before and after the notch are taken,
// shifted by m_offset along the notch's own normal. For example, with w 2, length 40 and t 0.5, k
// = 1 gives shares 0.475 and 0.525.
void CFlag::ArcEnds(CDataObj* edge, float length, Notch& notch) const
{
    const Frame& f = notch.frame;
    for (int k = 1; k <= 2; ++k)
    {
        float* e = notch.arcEnds[k - 1];
        const float d = (m_width / 2) / float(k) / length;
        edge->GetPtByPercent(f.t - d, e[0], e[1]);
        edge->GetPtByPercent(f.t + d, e[2], e[3]);
        e[0] += f.nx * m_offset;
        e[1] += f.ny * m_offset;
        e[2] += f.nx * m_offset;
        e[3] += f.ny * m_offset;
    }
}

// Samples the stretch of edge, m_width long, that starts at the notch and runs in the measuring
// direction.
void CFlag::BuildBand(CDataObj* edge, float length, Notch& notch, size_t& budget)
{
    // With the budget spent the band stays empty. The band loops in BuildShape then add nothing
    // for this notch.
    if (budget == 0)
        return;
    // The edge's curve: a spline's own, a passing one for a line.
    CBSpline* passing = nullptr;
    CBSpline* curve = nullptr;
    // Only the curve made here for a line is deleted at the exits below; a spline's own curve is
    // left alone.
    if (edge->IsLine())
        curve = passing = static_cast<CLine*>(edge)->GetBSpline();
    else
        curve = static_cast<CSpline*>(edge)->GetBSpline();
    if (!curve)
    {
        delete passing;
        return;
    }

    // The stretch of the band, from the notch on in the measuring direction.
    const Frame& f = notch.frame;
    const float s = m_width / length;
    const bool fromStart = m_edgeDir != 0;
    float start, end;
    // For a line, the shares are passed straight to PickCurve as parameters. For a spline, both
    // ends are first turned into points and then into knots.
    if (edge->IsLine())
    {
        start = fromStart ? f.t : f.t - s;
        end = fromStart ? f.t + s : f.t;
    }
    else
    {
        const float k = curve->FindKnot(f.px, f.py);
        float x = 0, y = 0;
        edge->GetPtByPercent(fromStart ? f.t + s : f.t - s, x, y);
        const float k2 = curve->FindKnot(x, y);
        start = fromStart ? k : k2;
        end = fromStart ? k2 : k;
    }
    // PickCurve returns a new curve. Every exit after this line deletes it.
    CBSpline* band = curve->PickCurve(start, end, 0);
    if (!band)
    {
        delete passing;
        return;
    }

    // The tangent is flipped when measuring from the end, as FrameAt does, so the band's normals
    // point to the same side as the notch frame.
    auto normalAt = [&](const CBSpline* c, float u, float& nx, float& ny) {
        float tx = 0, ty = 0;
        c->GetTangent(u, tx, ty);
        if (!fromStart)
        {
            tx = -tx;
            ty = -ty;
        }
        TurnToSide(tx, ty, nx, ny);
    };

    // Type 15 takes the band's own drawing points, but reads each normal from the whole edge curve
    // at that point's knot.
    if (m_type == 15)
    {
        // The band's drawing samples, with the edge's normal at each.
        double* pts = nullptr;
        int n = band->GetSplinePts(&pts);
        // A band that needs more samples than are left takes none and ends the budget. The
        // subtraction below then takes away zero.
        if (size_t(n) > budget)
        {
            n = 0;
            budget = 0;
        }
        budget -= size_t(n);
        for (int i = 0; i < n; ++i)
        {
            BandPoint b{pts[2 * i], pts[2 * i + 1], 0, 0};
            normalAt(curve, curve->FindKnot(float(b.x), float(b.y)), b.nx, b.ny);
            notch.band.push_back(b);
        }
        delete[] pts;
    }
    else
    {
        // Samples every 0.5 cm in the document's unit.
        const double stepLength = CUnit::CMTo(0.5f, m_store->GetUnit());
        // For example, a band 3 cm long in a centimetre document gives 6 steps and 7 samples. A
        // NaN or huge count is cut to MaxBandSamples.
        double count = std::trunc(double(band->Length()) / stepLength);
        if (!(count <= MaxBandSamples)) // NaN too
            count = MaxBandSamples;
        const int least = m_type == 16 ? 2 : 3;
        const int n = count < least ? least : int(count);
        // Without room for this band's samples, the band gets no drawing samples and no picking
        // samples either.
        if (size_t(n) + 1 > budget)
        {
            budget = 0; // the rest of the row goes without
            delete band;
            delete passing;
            return;
        }
        budget -= size_t(n) + 1;
        const double step = 1.0 / n;
        notch.band.reserve(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
        {
            const float u = float(i * step);
            float x = 0, y = 0;
            band->GetSplinePt(u, x, y);
            BandPoint b{x, y, 0, 0};
            normalAt(band, u, b.nx, b.ny);
            notch.band.push_back(b);
        }
    }

    // For picking: twice the band's length in steps, whatever the unit.
    double pickCount = std::trunc(2.0 * double(band->Length()));
    if (!(pickCount <= MaxBandSamples)) // NaN too
        pickCount = MaxBandSamples;
    const int n = pickCount < 2 ? 2 : int(pickCount);
    // Here only the picking samples are dropped. The drawing samples taken above stay.
    if (size_t(n) + 1 > budget)
        budget = 0;
    else
    {
        budget -= size_t(n) + 1;
        notch.pick.reserve(size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
        {
            const float u = float(i) / float(n);
            float x = 0, y = 0;
            band->GetSplinePt(u, x, y);
            BandPoint b{x, y, 0, 0};
            normalAt(band, u, b.nx, b.ny);
            notch.pick.push_back(b);
        }
    }
    delete band;
    delete passing;
}

// Builds the outlines of one notch into out, and for types 12 and 13 the centre point into holes.
void CFlag::BuildShape(const Notch& notch, CPolylineFArray& out, CPolylineFArray& holes)
{
    const Frame& f = notch.frame;
    const Pt p{f.px, f.py};
    Pt t{f.tx, f.ty};
    Pt n{f.nx, f.ny};
    const float w = m_width, h = m_height;
    // Only the turned types with a non-zero angle rotate the tangent and the normal by m_angle.
    // The other types keep the edge's frame.
    if (IsTurnedType(m_type) && std::fabs(m_angle) >= 0.00001f)
    {
        const float turn = float(m_angle * RadiansPerDegree);
        CMathOp::Rotate(t.x, t.y, turn, 0.0f, 0.0f);
        CMathOp::Rotate(n.x, n.y, turn, 0.0f, 0.0f);
    }
    // c0 to c3 are the corners of a box w wide along the tangent and h high along the normal,
    // centred on the notch point.
    const Pt c0 = p - n * (h / 2) - t * (w / 2);
    const Pt c1 = c0 + t * w;
    const Pt c2 = c1 + n * h;
    const Pt c3 = c2 - t * w;
    auto box = [&](bool cut) { AddPolyline(out, {c0, c1, c2, c3, c0}, cut); };

    switch (m_type)
    {
    case 1:
        AddCircle(out, p, CircleRing(w / 2), w, false);
        AddPolyline(out, {p - t * (w / 2), p + t * (w / 2)});
        AddPolyline(out, {p - n * (w / 2), p + n * (w / 2)});
        break;
    // Two circles about the point, of radius w/2 and w/4.
    case 2:
        AddCircle(out, p, CircleRing(w / 2), w, false);
        AddCircle(out, p, CircleRing(w / 4), w, false);
        break;
    case 3:
        AddCircle(out, p, CircleRing(w / 2), w, false);
        AddPolyline(out, {p - n * (w / 2), p + n * (w / 2)});
        break;
    case 4:
        box(false);
        break;
    case 5:
        box(false);
        AddPolyline(out, {c0, c2});
        AddPolyline(out, {c1, c3});
        break;
    case 6:
        AddPolyline(out, {c0, c1});
        AddPolyline(out, {c3, c2});
        AddPolyline(out, {Mid(c0, c1), Mid(c3, c2)});
        break;
    // The feet stand 0.08h to either side of the point. The sides rise to 0.6h, and the arc passes
    // through the apex at height h. The foot line is drawn only when the offset or the angle is
    // non-zero.
    case 7:
    {
        // An arched tab on a narrow foot; only the height counts.
        const float k = 0.08f * h;
        const Pt a = p - t * k, b = p + t * k;
        const Pt s1 = a + n * (0.6f * h), s2 = b + n * (0.6f * h);
        const Pt apex = p + n * h;
        CPolylineF arc;
        DrawArc(s1.x, s1.y, apex.x, apex.y, s2.x, s2.y, nullptr, nullptr, &arc);
        out.Add(arc);
        if (std::fabs(m_offset) >= 0.00001f || std::fabs(m_angle) >= 0.00001f)
            AddPolyline(out, {a, b});
        AddPolyline(out, {a, s1});
        AddPolyline(out, {b, s2});
        break;
    }
    case 8:
    case 9:
    case 10:
    case 11:
    {
        // Each sample's base point is offset along its own normal, and its top point is h further
        // out. Each neighbouring pair of samples gives one stroke, so a band with n + 1 samples
        // gives n strokes.
        const std::vector<BandPoint>& q = notch.band;
        auto base = [&](size_t i) {
            return Pt{float(q[i].x + q[i].nx * m_offset), float(q[i].y + q[i].ny * m_offset)};
        };
        auto top = [&](size_t i) { return base(i) + Pt{q[i].nx, q[i].ny} * h; };
        for (size_t i = 1; i < q.size(); ++i)
        {
            if (m_type == 8)
                AddPolyline(out, {base(i), top(i - 1)});
            else if (m_type == 9)
                AddPolyline(out, {base(i - 1), top(i)});
            else if (m_type == 10)
                AddPolyline(out, {base(i), Mid(base(i - 1), top(i - 1)), top(i)});
            else
                AddPolyline(out, {base(i - 1), Mid(base(i), top(i)), top(i - 1)});
        }
        break;
    }
    // Types 12 and 13 are marked as cut, and the notch point goes to holes as a one-point
    // polyline.
    case 12:
        AddCircle(out, p, CircleRing(w / 2), w, true);
        AddPolyline(holes, {p});
        break;
    case 13:
        box(true);
        AddPolyline(holes, {p});
        break;
    // Both arcs pass through the point w/2 out along the normal, with the notch point given as
    // their centre.
    case 14:
        // Two arcs around the notch, of radius w/2 and w/4 on a straight edge.
        for (int k = 1; k <= 2; ++k)
        {
            const float* e = notch.arcEnds[k - 1];
            const Pt e1{e[0], e[1]}, e2{e[2], e[3]};
            const Pt mid = p + n * (w / 2);
            float cx = p.x, cy = p.y;
            CPolylineF arc;
            DrawArc(e1.x, e1.y, mid.x, mid.y, e2.x, e2.y, &cx, &cy, &arc);
            out.Add(arc);
        }
        break;
    case 15:
    {
        // Two dashed lines h apart, centred on the offset line; the dashes
        // keep their lengths in every unit.
        CPolylineF lower, upper;
        for (const BandPoint& b : notch.band)
        {
            lower.AddPoint(float(b.x + b.nx * (m_offset - h / 2)), float(b.y + b.ny * (m_offset - h / 2)));
            upper.AddPoint(float(b.x + b.nx * (m_offset + h / 2)), float(b.y + b.ny * (m_offset + h / 2)));
        }
        // A damaged height or offset can throw the lines far off the edge;
        // they would take millions of dashes.
        const float longest = std::max(lower.Length(), upper.Length());
        // 1.3 is one dash of 1 plus one gap of 0.3, so this lets a line take at most MaxDashes
        // dashes. Longer lines give no dashes at all.
        if (lower.GetCount() > 0 && longest <= MaxDashes * 1.3f)
        {
            lower.MakeDashLine(&out, 1.0f, 0.3f);
            upper.MakeDashLine(&out, 1.0f, 0.3f);
        }
        break;
    }
    case 16:
    {
        // A wave of amplitude h/2 about the offset line.
        const std::vector<BandPoint>& q = notch.band;
        if (q.empty())
            break;
        CBSpline wave;
        const size_t last = q.size() - 1;
        for (size_t i = 0; i <= last; ++i)
        {
            float swing = 0;
            // The end samples stay on the offset line, and the inner ones swing in turn. For
            // example, with four samples the offsets are 0, −h/2, +h/2 and 0.
            if (i > 0 && i < last)
                swing = i % 2 == 0 ? h / 2 : -h / 2;
            wave.AddPoint(float(q[i].x + q[i].nx * (m_offset + swing)), float(q[i].y + q[i].ny * (m_offset + swing)));
        }
        wave.Generate();
        double* pts = nullptr;
        const int count = wave.GetSplinePts(&pts);
        CPolylineF poly;
        for (int i = 0; i < count; ++i)
            poly.AddPoint(float(pts[2 * i]), float(pts[2 * i + 1]));
        delete[] pts;
        if (count > 0)
            out.Add(poly);
        break;
    }
    default:
        break; // 17 to 19 and unknown codes have no shape
    }
}

// Circle samples are cached per exact radius until Rebuild clears them. A radius for which no
// samples come back is cached as empty, and AddCircle then draws the centre point alone.
const std::vector<float>& CFlag::CircleRing(float radius)
{
    for (const auto& ring : m_geometry->circles)
        if (ring.first == radius)
            return ring.second;
    std::vector<float> samples;
    float* pts = nullptr;
    const int n = apiGetCirclePts(0, 0, radius, &pts);
    if (n > 0)
        samples.assign(pts, pts + 2 * n);
    delete[] pts;
    m_geometry->circles.emplace_back(radius, std::move(samples));
    return m_geometry->circles.back().second;
}

// Works only when the edge belongs to the piece. The outlines are built once per geometry and then
// copied into the caller's arrays on every call.
void CFlag::MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray*, CPolylineFArray* holes,
                         bool, bool)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge || !piece || !notches || !piece->IsPieceObj(edge))
        return;
    // GetNotches may rebuild, which clears shapesBuilt, so it has to run before the check below.
    const std::vector<Notch>& list = GetNotches();
    Geometry& g = *m_geometry;
    if (!g.shapesBuilt)
    {
        size_t points = 0;
        for (const Notch& notch : list)
        {
            const unsigned before = g.outlines.GetCount();
            BuildShape(notch, g.outlines, g.holes);
            for (unsigned i = before; i < g.outlines.GetCount(); ++i)
                points += size_t(g.outlines[i].GetCount());
            // Building stops after the notch that takes the row past MaxRowPoints. The shapes
            // built so far are kept, and they are marked as built.
            if (points > MaxRowPoints)
                break;
        }
        g.shapesBuilt = true;
    }
    for (unsigned i = 0; i < g.outlines.GetCount(); ++i)
        notches->Add(g.outlines[i]);
    if (holes)
        for (unsigned i = 0; i < g.holes.GetCount(); ++i)
            holes->Add(g.holes[i]);
}

bool CFlag::ArcPoints(float x1, float y1, float x2, float y2, float x3, float y3, const float* cx,
                      const float* cy, std::vector<float>& pts, float& ox, float& oy)
{
    float centreX = 0, centreY = 0;
    // With a given centre, the radius is measured to the first point, and the three points are not
    // checked for being on one circle.
    if (cx && cy)
    {
        centreX = *cx;
        centreY = *cy;
    }
    else
    {
        // The centre is where the perpendicular bisectors of the two chords
        // meet.
        const float m1x = (x1 + x2) / 2, m1y = (y1 + y2) / 2;
        const float m2x = (x2 + x3) / 2, m2y = (y2 + y3) / 2;
        float a1x, a1y, a2x, a2y;
        CMathOp::CalcuPtWithSegmentApeak(x1, y1, x2, y2, m1x, m1y, 1.0f, a1x, a1y);
        CMathOp::CalcuPtWithSegmentApeak(x2, y2, x3, y3, m2x, m2y, 1.0f, a2x, a2y);
        // Points on one line (within the model's tolerance) have no circle;
        // rounding would otherwise put a centre far away.
        if (!(CMathOp::PtToSegment(x2, y2, x1, y1, x3, y3) >= 0.00001f &&
              CMathOp::SegSegCross(m1x, m1y, a1x, a1y, m2x, m2y, a2x, a2y, &centreX, &centreY, true)))
            return false;
    }
    const float r = CMathOp::Dist(centreX, centreY, x1, y1);
    const float sweep = CMathOp::SegSegAngle(centreX, centreY, x2, y2, centreX, centreY, x1, y1, false) +
                        CMathOp::SegSegAngle(centreX, centreY, x3, y3, centreX, centreY, x2, y2, false);
    // The sweep, in whole degrees, gives the number of steps, kept between 10 and 720. For
    // example, a half circle gives 180 steps and 181 points.
    const double degrees = std::round(double(sweep) * DegreesPerRadian);
    const int n = degrees >= 10 && degrees <= 720 ? int(degrees) : (degrees > 720 ? 720 : 10);
    // The points run from the first point's angle in equal steps of sweep/n.
    const float start = CMathOp::Angle(centreX, centreY, x1, y1, false);
    const float step = sweep / float(n);
    pts.clear();
    pts.reserve(2 * (size_t(n) + 1));
    for (int j = 0; j <= n; ++j)
    {
        const float a = start + float(j) * step;
        pts.push_back(float(centreX + r * std::cos(a)));
        pts.push_back(float(centreY + r * std::sin(a)));
    }
    ox = centreX;
    oy = centreY;
    return true;
}

void CFlag::DrawArc(float x1, float y1, float x2, float y2, float x3, float y3, float* cx, float* cy,
                    CPolylineF* poly)
{
    std::vector<float> pts;
    float ox = 0, oy = 0;
    // When the points lie on one line, the polyline simply runs through the three points.
    if (!ArcPoints(x1, y1, x2, y2, x3, y3, cx, cy, pts, ox, oy))
        pts = {x1, y1, x2, y2, x3, y3}; // on one line: no arc

    // With a polyline, the points are appended to it and nothing is drawn. Without one, they are
    // drawn at once as a GL line strip at ten times their coordinates.
    if (poly)
    {
        for (size_t j = 0; j + 1 < pts.size(); j += 2)
            poly->AddPoint(pts[j], pts[j + 1]);
        return;
    }
    glBegin(GL_LINE_STRIP);
    for (size_t j = 0; j + 1 < pts.size(); j += 2)
        glVertex2f(pts[j] * 10, pts[j + 1] * 10);
    glEnd();
}

#include "garvel/piece/SewEdgeCorner.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "garvel/piece/SewEdge.h"
#include "garvel/piece/SewEdgeData.h"

namespace {
constexpr float kTol = 0.00001f;

struct Pt
{
    float x = 0;
    float y = 0;
};

Pt operator+(Pt a, Pt b)
{
    return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b)
{
    return {a.x - b.x, a.y - b.y};
}
Pt operator*(Pt a, float k)
{
    return {a.x * k, a.y * k};
}

Pt Unit(Pt from, Pt to)
{
    Pt u;
    CMathOp::GetVector(from.x, from.y, to.x, to.y, u.x, u.y);
    return u;
}

// Degrees between the directions of the two segments.
float Angle(Pt a1, Pt a2, Pt b1, Pt b2)
{
    return CMathOp::SegSegAngle(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, true);
}

// The corner treatments' test: the two directions are neither nearly the
// same nor nearly opposite.
bool Passes(float angle)
{
    const float a = std::fabs(angle);
    return a > 5 && a < 175;
}

// The crossing of the two whole lines; false when they are parallel.
bool LineCross(Pt a1, Pt a2, Pt b1, Pt b2, Pt& at)
{
    return CMathOp::SegSegCross(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &at.x, &at.y, true);
}

Pt Mirror(Pt p, Pt l1, Pt l2)
{
    CMathOp::SymmetryPt(p.x, p.y, l1.x, l1.y, l2.x, l2.y);
    return p;
}

// The unit tangent of an edge at its start or end.
Pt Tangent(CDataObj* obj, bool atStart)
{
    Pt t;
    obj->GetTangent(obj->IsSpline() && !atStart ? 1.0f : 0.0f, t.x, t.y);
    return t;
}

Pt PointOf(const CPointF* p)
{
    return p ? Pt{p->x(), p->y()} : Pt{};
}

// One of the two edges at the corner: its seam (null when it has none), its
// object, and whether the object starts at the corner point. The corner end
// of the seam is its start then, else its end.
struct Side
{
    CSewEdgeData* seam = nullptr;
    CDataObj* obj = nullptr;
    bool starts = false;
    int id = -1;

    int Count() const { return seam->GetCount(); }
    Pt At(int i) const
    {
        Pt p;
        seam->GetData(i, p.x, p.y);
        return p;
    }
    Pt End() const { return At(starts ? 0 : Count() - 1); }
    Pt Inner() const { return At(starts ? 1 : Count() - 2); }
    void Close(Pt p) const { seam->CloseWithData(starts, p.x, p.y); }
    void CloseAndAnalyse(Pt p) const
    {
        Close(p);
        seam->AnalyseData(starts);
    }
    // The tangent at the corner turned away from the edge: the direction in
    // which the edge would go on past the corner.
    Pt Away() const
    {
        const Pt t = Tangent(obj, starts);
        return starts ? t * -1.0f : t;
    }
    // The edge's outline line: a line's own, a spline's tangent at c.
    void OutlineLine(Pt c, Pt& p1, Pt& p2) const
    {
        if (obj->IsLine())
        {
            p1 = PointOf(obj->Point(0));
            p2 = PointOf(obj->Point(1));
            return;
        }
        p1 = c;
        p2 = c + Tangent(obj, starts);
    }
};

// The seam datum of an edge, when it has a line to work on.
CSewEdgeData* SeamOf(CSewEdge* allowance, int id)
{
    CSewEdgeData* seam = id != -1 ? allowance->GetSewEdgeData(id) : nullptr;
    return seam && seam->GetCount() >= 2 ? seam : nullptr;
}

// Turns the other edge's line (or, without a seam, its outline) over the
// fold edge a: a's seam runs on as the mirror image of the other's line.
void TurnOver(const Side& a, const Side& b, Pt c, bool bHasSeam)
{
    Pt f1, f2;
    if (a.obj->IsLine())
    {
        f1 = PointOf(a.obj->Point(0));
        f2 = PointOf(a.obj->Point(1));
    }
    else
    {
        f1 = c;
        f2 = c + (a.starts ? Tangent(a.obj, true) : Tangent(a.obj, false) * -1.0f);
    }
    std::vector<Pt> walk; // the other line from its corner end inward
    if (bHasSeam)
    {
        Pt x;
        if (Passes(Angle(f1, f2, b.Inner(), b.End())) && LineCross(f1, f2, b.Inner(), b.End(), x))
            b.CloseAndAnalyse(x);
        for (int k = 0; k < b.Count(); ++k)
            walk.push_back(b.At(b.starts ? k : b.Count() - 1 - k));
    }
    else
    {
        CPolylineF outline;
        outline.FromVector(b.obj);
        const int n = outline.GetCount();
        for (int k = 0; k < n; ++k)
        {
            Pt p;
            outline.GetPoint(b.starts ? k : n - 1 - k, p.x, p.y);
            walk.push_back(p);
        }
    }
    if (walk.size() < 2)
        return;
    const Pt aEnd = a.End();
    const float d0 = CMathOp::PtToSegment(aEnd.x, aEnd.y, f1.x, f1.y, f2.x, f2.y);
    float prev = 0, dk = 0;
    size_t stop = 1;
    for (size_t k = 1; k < walk.size(); ++k)
    {
        stop = k;
        dk = CMathOp::PtToSegment(walk[k].x, walk[k].y, f1.x, f1.y, f2.x, f2.y);
        if ((prev < d0 && d0 <= dk) || k + 1 == walk.size())
            break;
        prev = dk;
    }
    const float span = dk - prev;
    const float along = span != 0 ? (d0 - prev) / span : 1.0f;
    const Pt from = walk[stop - 1];
    a.CloseAndAnalyse(Mirror(from + (walk[stop] - from) * along, f1, f2));
    for (size_t k = stop; k-- > 0;)
        a.Close(Mirror(walk[k], f1, f2));
}

// A copy of the seam with every point taken to the other side of its edge.
std::unique_ptr<CSewEdgeData> MirroredSeam(const Side& s)
{
    std::unique_ptr<CSewEdgeData> copy(new CSewEdgeData(*s.seam));
    for (int i = 0; i < copy->GetCount(); ++i)
    {
        Pt p = s.At(i);
        Pt n = p;
        float t = 0;
        s.obj->GetNearestPt(n.x, n.y, t);
        const Pt m = n * 2 - p;
        copy->MoveData(i, m.x, m.y);
    }
    return copy;
}

// The point nearest m of a curve near the seam's points, lengthened by 50
// at both ends; false when no such curve can be made.
bool NearestOnSeam(const Side& s, Pt m, Pt& out)
{
    CBSpline curve;
    curve.OnlyUsePts(true);
    for (int i = 0; i < s.Count(); ++i)
    {
        const Pt p = s.At(i);
        curve.AddPoint(p.x, p.y);
    }
    if (!curve.Generate())
        return false;
    std::unique_ptr<CBSpline> longer(curve.Extend(50));
    if (!longer)
        return false;
    out = m;
    return longer->GetNearestPt(out.x, out.y) >= 0;
}

// Mirror corner, moved outward by the length: the notch line from the seam
// to the corner is shifted away from m, and the seam's end follows it.
void ShiftNotch(const Side& s, Pt m, float length, Pt& shifted1, Pt& shifted2)
{
    // The two corner-end points are the notch's end on the seam and c.
    const Pt c = s.End();
    s.seam->RemoveData(s.starts ? 0 : s.Count() - 1);
    const Pt pa = s.End();
    s.seam->RemoveData(s.starts ? 0 : s.Count() - 1);
    const Pt q = s.End();
    const int side = CMathOp::PtToLineDirect(m.x, m.y, pa.x, pa.y, c.x, c.y, false);
    CMathOp::CalcuPtWithSegmentApeak(pa.x, pa.y, c.x, c.y, pa.x, pa.y, -side * length, shifted1.x, shifted1.y);
    CMathOp::CalcuPtWithSegmentApeak(pa.x, pa.y, c.x, c.y, c.x, c.y, -side * length, shifted2.x, shifted2.y);
    Pt at;
    if (LineCross(q, pa, shifted1, shifted2, at))
        s.Close(at);
}
} // namespace

CSewEdgeCorner::CSewEdgeCorner(CPiece* piece) : m_piece(piece)
{
}

CSewEdgeCorner* CSewEdgeCorner::Clone(CPiece* piece) const
{
    CSewEdgeCorner* copy = new CSewEdgeCorner(*this);
    copy->m_piece = piece;
    return copy;
}

void CSewEdgeCorner::SetType(int pointId, unsigned long type, int flagEdge, float length)
{
    m_pointId = pointId;
    m_type = type;
    m_flagEdge = flagEdge;
    m_length = length;
}

void CSewEdgeCorner::ChangeUnit(UNIT from, UNIT to)
{
    m_length = CUnit::FromTo(from, to, m_length);
}

bool CSewEdgeCorner::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_pointId));
    file->Write(uint32_t(m_type));
    file->Write(int32_t(m_flagEdge));
    file->Write(m_length);
    return true;
}

bool CSewEdgeCorner::Load(CMemFile* file)
{
    if (!file)
        return false;
    int32_t point = -1, flagEdge = -1;
    uint32_t type = NOANGLE;
    float length = 0;
    if (!file->Read(point) || !file->Read(type) || !file->Read(flagEdge) || !file->Read(length) ||
        !CMathOp::IsCoordinate(length))
        return false;
    SetType(point, type, flagEdge, length);
    return true;
}

bool CSewEdgeCorner::LoadCad1(CMemFile* file)
{
    if (!Load(file))
        return false;
    uint32_t tag = 0;
    if (!file->Read(tag))
        return true; // the end of the data
    if (tag != OlderTag)
    {
        file->SeekFromCurrent(-4);
        return true;
    }
    int32_t dropped = 0;
    bool droppedByte = false;
    return file->Read(dropped) && file->Read(droppedByte);
}

bool CSewEdgeCorner::GenData(CSewEdge* allowance)
{
    if (!allowance || !m_piece || m_pointId == -1)
        return false;
    CDataManage* store = m_piece->GetDM();
    if (!store)
        return false;
    int first = -1, second = -1;
    m_piece->GetCornerEdge(m_pointId, first, second);
    Side a, b;
    a.id = first;
    b.id = second;
    a.seam = SeamOf(allowance, first);
    b.seam = SeamOf(allowance, second);
    if (!a.seam)
        std::swap(a, b);
    if (!a.seam)
        return false;
    a.obj = store->GetObject(a.id);
    b.obj = store->GetObject(b.id);
    for (const Side* s : {&a, &b})
        if (!s->obj || !(s->obj->IsLine() || s->obj->IsSpline()))
            return false;
    for (Side* s : {&a, &b})
    {
        const CPointF* p = s->obj->Point(0);
        s->starts = p && p->GetID() == m_pointId;
    }
    const Pt c = PointOf(store->GetPoint(m_pointId));
    const unsigned long type = m_type >= TURNOVER && m_type <= EXTEND ? m_type : NOANGLE;

    // One seamed edge: its seam is closed down to the corner.
    if (!b.seam)
    {
        if (type == APEAK)
            a.seam->Close(a.starts);
        else if (type == TURNOVER && a.id == m_flagEdge)
            TurnOver(a, b, c, false);
        else
            a.seam->Close(a.starts, b.starts, b.obj);
        return true;
    }

    // Seams that already cross near the corner end there.
    Pt x;
    if (a.seam->HasCross(b.seam, a.starts, b.starts, &x.x, &x.y))
    {
        a.CloseAndAnalyse(x);
        b.CloseAndAnalyse(x);
        return true;
    }

    switch (type)
    {
    case TURNOVER:
    case APEAK:
        if (a.id != m_flagEdge)
            std::swap(a, b);
        if (type == TURNOVER)
        {
            TurnOver(a, b, c, true);
            break;
        }
        {
            const Pt t2 = c + a.Away();
            if (Passes(Angle(c, t2, b.Inner(), b.End())))
            {
                if (LineCross(b.Inner(), b.End(), c, t2, x))
                    b.CloseAndAnalyse(x);
                else
                    x = b.End();
                if (std::fabs(m_length) >= kTol)
                {
                    x = c + Unit(c, x) * m_length;
                    b.CloseAndAnalyse(x);
                }
                Pt foot;
                const Pt a1 = a.Inner(), a2 = a.End();
                CMathOp::PtToLineApeak(x.x, x.y, a1.x, a1.y, a2.x, a2.y, foot.x, foot.y);
                a.Close(foot);
            }
            a.Close(b.End());
        }
        break;
    case SOLID:
    {
        const Pt ua = a.Away(), ub = b.Away();
        bool missed = false;
        const Pt p1 = c + ua * m_length;
        const Pt q1 = p1 + ub * 10000;
        x = a.End();
        a.seam->Cross(a.starts, p1.x, p1.y, q1.x, q1.y, x.x, x.y, &missed);
        if (!missed)
            a.CloseAndAnalyse(x);
        const Pt p2 = c + ub * m_length;
        const Pt q2 = p2 + ua * 10000;
        x = b.End();
        b.seam->Cross(b.starts, p2.x, p2.y, q2.x, q2.y, x.x, x.y, &missed);
        if (!missed)
            b.CloseAndAnalyse(x);
        const Pt w = c + (ua + ub) * m_length;
        a.Close(w);
        b.Close(w);
        break;
    }
    case MIRROR:
    {
        std::unique_ptr<CSewEdgeData> am = MirroredSeam(a), bm = MirroredSeam(b);
        Pt m;
        if (!am->HasCross(bm.get(), a.starts, b.starts, &m.x, &m.y))
        {
            for (const auto& mirrored : {std::make_pair(am.get(), a.starts), std::make_pair(bm.get(), b.starts)})
            {
                CSewEdgeData* s = mirrored.first;
                const bool starts = mirrored.second;
                Pt end, inner;
                s->GetData(starts ? 0 : s->GetCount() - 1, end.x, end.y);
                s->GetData(starts ? 1 : s->GetCount() - 2, inner.x, inner.y);
                const Pt far = end + Unit(inner, end) * 1000;
                s->CloseWithData(starts, far.x, far.y);
            }
            if (!am->HasCross(bm.get(), a.starts, b.starts, &m.x, &m.y))
                break;
        }
        Pt pa, pb;
        if (!NearestOnSeam(a, m, pa))
            break;
        a.CloseAndAnalyse(pa);
        if (!NearestOnSeam(b, m, pb))
            break;
        b.CloseAndAnalyse(pb);
        a.Close(c);
        b.Close(c);
        if (std::fabs(m_length) >= kTol)
        {
            Pt pa1, ca1, pb1, cb1;
            ShiftNotch(a, m, m_length, pa1, ca1);
            ShiftNotch(b, m, m_length, pb1, cb1);
            if (LineCross(pa1, ca1, pb1, cb1, x))
            {
                a.Close(x);
                b.Close(x);
            }
        }
        break;
    }
    case EXTEND:
    {
        Pt a1, a2, b1, b2;
        a.OutlineLine(c, a1, a2);
        b.OutlineLine(c, b1, b2);
        if (Passes(Angle(a1, a2, b.Inner(), b.End())) && LineCross(a1, a2, b.Inner(), b.End(), x))
            b.CloseAndAnalyse(x);
        if (Passes(Angle(b1, b2, a.Inner(), a.End())) && LineCross(b1, b2, a.Inner(), a.End(), x))
            a.CloseAndAnalyse(x);
        a.Close(b.End());
        break;
    }
    default:
    {
        const float angle = std::fabs(Angle(a.Inner(), a.End(), b.Inner(), b.End()));
        if (angle >= 5 && std::fabs(180 - angle) >= 5 && LineCross(a.Inner(), a.End(), b.Inner(), b.End(), x))
        {
            a.CloseAndAnalyse(x);
            b.CloseAndAnalyse(x);
        }
        else
            a.Close(b.End());
        break;
    }
    }
    return true;
}

#include "garvel/foundation/DataObj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>

#include "bspline/BSpline.h"
#include "bspline/BSplineApi.h"
#include <GL/gl.h>

#include <cfloat>

#include "garvel/foundation/Circle.h"
#include "garvel/foundation/PolylineOffset.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PolylineF.h"
#include "output/StringPolys.h"
#include "garvel/foundation/DataManage.h"
#include "garvel/foundation/Line.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Spline.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "output/FloatArray.h"

CDataObj::~CDataObj() = default;

CPointManage* CDataObj::GetPM() const
{
    return m_owner ? m_owner->GetPM() : nullptr;
}

void CDataObj::Destroy()
{
    m_type = 0;
    m_id = -1;
    m_genIndex = -1;
    m_lineType = 1;
    m_pieceObj = m_selected = m_alternate = m_cut = m_slotFlag = false;
    m_slot.Zero();
    m_outlines.DoEmpty();
    m_signature.Destroy();
}

bool CDataObj::HitTest(float, float, float, float*)
{
    return false;
}

void CDataObj::GetNearestPt(float&, float&, float&)
{
}

void CDataObj::GetPtByPercent(float, float&, float&)
{
}

bool CDataObj::GetBoundBox(float&, float&, float&, float&)
{
    return false;
}

float CDataObj::GetLength()
{
    return 0;
}

void CDataObj::CatchPtWithLineDist(float, float, bool, float, float&, float&)
{
}

bool CDataObj::FindApeakFoot(float, float, float*, float*, float*)
{
    return false;
}

bool CDataObj::GetTangent(float, float&, float&)
{
    return false;
}

bool CDataObj::GetNormal(float, float&, float&)
{
    return false;
}

void CDataObj::CatchPtByObjLen(float, float, bool, float, float&, float&)
{
}

bool CDataObj::MovePoint(int, float, float, float)
{
    return false;
}

void CDataObj::Invert()
{
}

void CDataObj::ChangeUnit(UNIT from, UNIT to)
{
    if (!m_slotFlag)
        return;
    m_slot.width = CUnit::FromTo(from, to, m_slot.width);
    m_slot.sideDist = CUnit::FromTo(from, to, m_slot.sideDist);
    m_slot.startExt = CUnit::FromTo(from, to, m_slot.startExt);
    m_slot.endExt = CUnit::FromTo(from, to, m_slot.endExt);
}

bool CDataObj::Save(CMemFile* file)
{
    if (!file)
        return false;
    m_version = 1;
    file->Write(int32_t(1));
    file->Write(int32_t(m_type));
    file->Write(int32_t(m_id));
    file->Write(m_pieceObj);
    file->Write(int32_t(m_genIndex));
    file->Write(int32_t(m_lineType));
    file->Write(m_cut);
    file->Write(m_colorEnabled);
    file->Write(m_color);
    file->Write(m_slotFlag);
    m_slot.Save(file);
    return true;
}

bool CDataObj::LoadBase(CMemFile* file)
{
    Destroy();
    m_selected = m_alternate = false;
    int32_t version = 0, type = 0, id = 0, gen = 0, lineType = 0;
    file->Read(version);
    file->Read(type);
    file->Read(id);
    file->Read(m_pieceObj);
    file->Read(gen);
    file->Read(lineType);
    file->Read(m_cut);
    file->Read(m_colorEnabled);
    file->Read(m_color);
    file->Read(m_slotFlag);
    m_version = version;
    m_type = type;
    m_id = id;
    m_genIndex = gen;
    m_lineType = lineType;
    m_slot.Load(file);
    return true;
}

bool CDataObj::Load(CMemFile* file)
{
    if (!file)
        return false;
    return LoadBase(file);
}

bool CDataObj::LoadBaseCad1(CMemFile* file, int32_t& version)
{
    Destroy();
    m_selected = m_alternate = false;
    int32_t type = 0, id = 0, gen = 0;
    version = 0;
    file->Read(version);
    file->Read(type);
    file->Read(id);
    file->Read(m_pieceObj);
    file->Read(gen);
    m_version = version;
    m_type = type;
    m_id = id;
    m_genIndex = gen;
    m_lineType = 1;
    if (version >= 2)
    {
        int32_t lineType = 1;
        file->Read(lineType);
        m_lineType = lineType;
    }
    if (version > 0x10000)
    {
        int32_t count = 0;
        file->Read(count);
        // Texts the older layout kept with each object: read and dropped.
        for (int32_t i = 0; i < count && !file->IsEOF(); ++i)
        {
            wxString dropped;
            file->Read(dropped);
        }
    }
    m_cut = false;
    if (version >= 0x20001)
        file->Read(m_cut);
    m_colorEnabled = false;
    m_color = 0xFFFFFF;
    if (version >= 0x20002)
    {
        file->Read(m_colorEnabled);
        file->Read(m_color);
    }
    m_slotFlag = false;
    m_slot.Zero();
    return true;
}

bool CDataObj::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    int32_t version = 0;
    return LoadBaseCad1(file, version);
}

CDataObj& CDataObj::operator=(const CDataObj& other)
{
    if (this == &other)
        return *this;
    Destroy();
    m_owner = other.m_owner;
    m_type = other.m_type;
    m_id = other.m_id;
    m_pieceObj = other.m_pieceObj;
    m_selected = other.m_selected;
    m_alternate = other.m_alternate;
    m_genIndex = other.m_genIndex;
    m_lineType = other.m_lineType;
    m_cut = other.m_cut;
    m_colorEnabled = other.m_colorEnabled;
    m_color = other.m_color;
    m_version = other.m_version;
    m_slotFlag = other.m_slotFlag;
    m_slot = other.m_slot;
    return *this;
}

void CDataObj::SetGLColour(uint32_t colour)
{
    glColor3f((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f);
}

void CDataObj::Draw(uint32_t colour, uint32_t outlineColour)
{
    SetGLColour(colour);
    DrawObject(outlineColour);
}

void CDataObj::Draw(bool lengthLabel, uint32_t)
{
    if (lengthLabel)
        DrawLengthLabel();
}

void CDataObj::Slot(bool slot)
{
    m_slotFlag = slot;
    if (!slot)
        m_slot.Zero();
}

bool CDataObj::SetID(int id)
{
    if (!m_owner)
        return false;
    if (id == m_id && m_owner->GetObject(id) == this)
        return true;
    CDataObj* holder = m_owner->GetObject(id);
    if (holder && holder != this)
        return false;
    if (m_id != id && m_owner->GetObject(m_id) == this)
        m_owner->UnmapObject(m_id);
    m_owner->MapObject(id, this);
    m_id = id;
    return true;
}

int CDataObj::NumPoints() const
{
    switch (m_type)
    {
    case OBJ_LINE:
        return 2;
    case OBJ_CIRCLE:
        return 1;
    case OBJ_SPLINE:
        return static_cast<const CSpline*>(this)->GetPointCount();
    default:
        return 0;
    }
}

CPointF* CDataObj::Point(int i) const
{
    switch (m_type)
    {
    case OBJ_LINE:
        return i == 0 ? static_cast<const CLine*>(this)->m_pt1 : i == 1 ? static_cast<const CLine*>(this)->m_pt2 : nullptr;
    case OBJ_CIRCLE:
        return i == 0 ? static_cast<const CCircle*>(this)->m_centre : nullptr;
    case OBJ_SPLINE:
        return static_cast<const CSpline*>(this)->GetPoint(i);
    default:
        return nullptr;
    }
}

int CDataObj::PointIndex(const CPointF* pt) const
{
    if (!pt)
        return -1;
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
        if (Point(i) == pt)
            return i;
    return -1;
}

int CDataObj::GetPoints(wxArrayInt* ids) const
{
    if (ids)
        ids->Clear();
    // First-use order: the same points in the same order give the same list,
    // which the change signature relies on.
    std::set<int> seen;
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
    {
        const CPointF* pt = Point(i);
        if (!pt || !seen.insert(pt->GetID()).second)
            continue;
        if (ids)
            ids->Add(pt->GetID());
    }
    return int(seen.size());
}

bool CDataObj::IsObjectPt(int id) const
{
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
    {
        const CPointF* pt = Point(i);
        if (pt && pt->GetID() == id)
            return true;
    }
    return false;
}

bool CDataObj::IsCornerPt(int id) const
{
    const int n = NumPoints();
    if (n <= 0)
        return false;
    const CPointF* first = Point(0);
    const CPointF* last = Point(n - 1);
    return (first && first->GetID() == id) || (last && last->GetID() == id);
}

void CDataObj::ReplacePt(int oldId, int newId)
{
    if (oldId == newId || !m_owner)
        return;
    CPointF* pt = m_owner->GetPoint(newId);
    switch (m_type)
    {
    case OBJ_LINE:
    {
        CLine* line = static_cast<CLine*>(this);
        if (line->m_pt1 && line->m_pt1->GetID() == oldId)
            line->SetPt1(pt);
        else if (line->m_pt2 && line->m_pt2->GetID() == oldId)
            line->SetPt2(pt);
        break;
    }
    case OBJ_SPLINE:
    {
        CSpline* spline = static_cast<CSpline*>(this);
        for (int i = 0; i < spline->GetPointCount(); ++i)
        {
            CPointF* p = spline->GetPoint(i);
            if (p && p->GetID() == oldId)
                spline->SetPoint(i, pt);
        }
        break;
    }
    case OBJ_CIRCLE:
    {
        CCircle* circle = static_cast<CCircle*>(this);
        if (circle->m_centre && circle->m_centre->GetID() == oldId)
            circle->SetPt(pt);
        break;
    }
    default:
        break;
    }
}

CPointF* CDataObj::HitPoint(float x, float y, float tol) const
{
    CPointF* best = nullptr;
    float bestDist = 0;
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
    {
        CPointF* pt = Point(i);
        if (!pt)
            continue;
        const float d = CMathOp::Dist(x, y, pt->x(), pt->y());
        if (d <= tol && (!best || d < bestDist))
        {
            best = pt;
            bestDist = d;
        }
    }
    return best;
}

void CDataObj::SavePts(CMemFile* file) const
{
    if (!file)
        return;
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
        if (const CPointF* pt = Point(i))
            pt->Save(file);
}

void CDataObj::LoadPts(CMemFile* file)
{
    if (!file)
        return;
    const int n = NumPoints();
    for (int i = 0; i < n; ++i)
    {
        CPointF* pt = Point(i);
        if (!pt)
            continue;
        // Only the position comes back: the point keeps its id and uses.
        int32_t refs, id, gen;
        float x = 0, y = 0;
        char yard = 0;
        if (!(file->Read(refs) && file->Read(id) && file->Read(gen) && file->Read(x) && file->Read(y) && file->Read(yard)))
            return;
        pt->SetGenIndex(gen);
        pt->x(x);
        pt->y(y);
        pt->EnableYard(static_cast<signed char>(yard));
    }
}

void CDataObj::CountPoint(CPointF* pt)
{
    if (pt)
        pt->IncrementRefCount();
}

void CDataObj::ReleasePoint(CPointF* pt)
{
    if (!pt)
        return;
    if (pt->DecrementRefCount() <= 0)
    {
        if (CPointManage* pm = pt->GetPM())
            pm->DeletePoint(pt->GetID());
    }
}

void CDataObj::Delete()
{
    switch (m_type)
    {
    case OBJ_LINE:
    {
        CLine* line = static_cast<CLine*>(this);
        CPointF* a = line->m_pt1;
        CPointF* b = line->m_pt2;
        line->m_pt1 = line->m_pt2 = nullptr;
        if (a == b && a)
        {
            // One point at both ends: two uses go, the point goes once.
            a->DecrementRefCount();
            ReleasePoint(a);
        }
        else
        {
            ReleasePoint(a);
            ReleasePoint(b);
        }
        break;
    }
    case OBJ_SPLINE:
    {
        CSpline* spline = static_cast<CSpline*>(this);
        while (spline->GetPointCount() > 0)
            spline->DeletePoint(0);
        break;
    }
    case OBJ_CIRCLE:
    {
        CCircle* circle = static_cast<CCircle*>(this);
        CPointF* c = circle->m_centre;
        circle->m_centre = nullptr;
        ReleasePoint(c);
        break;
    }
    default:
        break;
    }
    delete this;
}

void CDataObj::CopyProp(const CDataObj* from)
{
    if (!from || from == this)
        return;
    m_lineType = from->m_lineType;
    m_cut = from->m_cut;
    m_colorEnabled = from->m_colorEnabled;
    m_color = from->m_color;
    m_slotFlag = from->m_slotFlag;
    m_slot = from->m_slot;
    if (m_type == OBJ_SPLINE && from->m_type == OBJ_SPLINE)
        static_cast<CSpline*>(this)->OnlyUsePts(static_cast<const CSpline*>(from)->IsOnlyUsePts());
}

CPointF* CDataObj::LookUpPoint(int id) const
{
    return m_owner ? m_owner->GetPoint(id) : nullptr;
}

bool CDataObj::IsDirty()
{
    // One reused buffer per thread: a redraw of thousands of unchanged
    // objects must not allocate a stream for each.
    thread_local CMemFile scratch;
    CMemFile& s = scratch;
    if (s.Failed())
        s.Destroy();
    s.SeekToBegin();
    s.Write(int32_t(m_type));
    s.Write(int32_t(m_lineType));
    s.Write(m_colorEnabled);
    if (m_colorEnabled)
        s.Write(m_color);
    s.Write(m_slotFlag);
    if (m_slotFlag)
        m_slot.Save(&s);
    // Every point in the object's order, repeats included: a spline closed
    // onto its first point, or a point swapped for one it already uses,
    // changes the outline though the set of distinct points stays the same.
    const int n = NumPoints();
    s.Write(int32_t(n));
    for (int i = 0; i < n; ++i)
    {
        const CPointF* pt = Point(i);
        s.Write(pt ? pt->x() : 0.0f);
        s.Write(pt ? pt->y() : 0.0f);
    }
    if (m_type == OBJ_SPLINE)
        s.Write(static_cast<const CSpline*>(this)->IsOnlyUsePts());
    else if (m_type == OBJ_CIRCLE)
        s.Write(static_cast<const CCircle*>(this)->GetR());
    // Only the bytes written this time count: the buffer is reused.
    const int size = s.GetPos();
    if (s.Failed())
        return true;
    if (size == m_signature.GetLength() &&
        (size == 0 || std::memcmp(m_signature.GetData(), s.GetData(), size_t(size)) == 0))
        return false;
    char* copy = static_cast<char*>(std::malloc(size_t(size > 0 ? size : 1)));
    if (copy)
    {
        std::memcpy(copy, s.GetData(), size_t(size));
        m_signature.Attach(copy, size);
    }
    return true;
}

// ======================================================================
// Crossings and measures
// ======================================================================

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

// ---------------------------------------------------------------- outlines and drawing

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
    const wxString text = wxString::FromCDouble(GetLength(), 2);
    DrawString(x * 10, y * 10, text, CUnit::CMTo(10.0f, m_owner ? m_owner->GetUnit() : UNIT_CM), 0, false, 17);
}

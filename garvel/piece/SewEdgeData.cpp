/*
 * Holds the seam-allowance cut line of one frame edge as two float arrays of equal length (x and
 * y), with the edge's two widths and an optional section of another width that the object owns.
 * GenData rebuilds the line in a fixed order: sample the edge object, insert points at the
 * section's places, choose the outward side, offset, shape the section's steps, cut loops, close a
 * circle, then drop a line holding non-geometry. Save, Load and LoadCad1 read and write the
 * record. Cross, HasCross, Close and AnalyseData let corner code extend, trim and join line ends.
 * Every point edit changes both arrays together.
 */
#include "garvel/piece/SewEdgeData.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFBase.h"

namespace {
// Tolerance for zero widths, snapping fractions to existing points and treating two points as the
// same.
constexpr float kTol = 0.00001f;
// A circle edge is followed by 50 points this far apart in angle.
constexpr int kCirclePoints = 50;
constexpr float kCircleStep = 0.12566371f;
// Smallest records: id, two widths, a point count and the section byte.
constexpr int kMinRecord = 17;

// Bytes still unread; readers refuse counts whose records could not fit in this.
int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}

double Hypot(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// The crossing of two bounded segments, their ends included.
bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                   double& x, double& y)
{
    // Boxes that do not overlap cannot cross, so the solver is skipped for them.
    if (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
        std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by))
        return false;
    double t = 0, s = 0;
    // The solver gives the crossing of the two lines and each one's parameter along its segment.
    if (!CMathOp::SegSegCross(ax, ay, bx, by, cx, cy, dx, dy, &x, &y, &t, &s))
        return false;
    // Only parameters within 0..1 on both segments lie on both; for example, t = 1 at a shared end
    // point still counts.
    return t >= 0 && t <= 1 && s >= 0 && s <= 1;
}
} // namespace

CSewEdgeData::CSewEdgeData(CPiece* piece) : m_piece(piece)
{
}

// The section is copied, not shared, so each object deletes only its own; the piece pointer is
// shared.
CSewEdgeData::CSewEdgeData(const CSewEdgeData& other)
    : m_piece(other.m_piece), m_id(other.m_id), m_start(other.m_start), m_end(other.m_end),
      m_mulEdge(other.m_mulEdge ? new MULEDGE(*other.m_mulEdge) : nullptr), m_x(other.m_x), m_y(other.m_y),
      m_outwardLeft(other.m_outwardLeft)
{
}

CSewEdgeData& CSewEdgeData::operator=(const CSewEdgeData& other)
{
    if (this == &other)
        return *this;
    m_piece = other.m_piece;
    m_id = other.m_id;
    m_start = other.m_start;
    m_end = other.m_end;
    // SetMulEdge reuses the held section or allocates one, so no section is lost or leaked here.
    if (other.m_mulEdge)
        SetMulEdge(other.m_mulEdge);
    else
        RemoveMulEdge();
    m_x = other.m_x;
    m_y = other.m_y;
    m_outwardLeft = other.m_outwardLeft;
    return *this;
}

CSewEdgeData::~CSewEdgeData()
{
    Destroy();
    // The section is owned and freed here; the piece is not.
    delete m_mulEdge;
}

CSewEdgeData* CSewEdgeData::Clone(CPiece* piece) const
{
    // The copy constructor already gives the clone its own section; only the owning piece changes.
    CSewEdgeData* copy = new CSewEdgeData(*this);
    copy->m_piece = piece;
    return copy;
}

void CSewEdgeData::GetSewData(float& start, float& end) const
{
    start = m_start;
    end = m_end;
}

void CSewEdgeData::SetSewData(int id, float start, float end)
{
    m_id = id;
    m_start = start;
    m_end = end;
}

// ---------------------------------------------------------------- records

bool CSewEdgeData::Save(CMemFile* file) const
{
    if (!file)
        return false;
    // Record layout: int32 id, two float widths, int32 point count, the x/y float pairs, a bool
    // section flag, then the section's own record when the flag is set.
    file->Write(int32_t(m_id));
    file->Write(m_start);
    file->Write(m_end);
    file->Write(int32_t(GetCount()));
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
    {
        file->Write(m_x[i]);
        file->Write(m_y[i]);
    }
    file->Write(m_mulEdge != nullptr);
    if (m_mulEdge)
        m_mulEdge->Save(file);
    return true;
}

bool CSewEdgeData::ReadPoints(CMemFile* file, bool keep)
{
    int32_t n = 0;
    // Each point takes two 4-byte floats, 8 bytes, so n = 1000 needs 8000 bytes left; the product
    // is taken in 64 bits so a huge count cannot overflow the check.
    if (!file->Read(n) || n < 0 || int64_t(n) * 8 > Remaining(file))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        float x = 0, y = 0;
        file->Read(x);
        file->Read(y);
        // A point that is not model geometry ends the read with false.
        if (!CMathOp::IsCoordinate(x, y))
            return false;
        // Skipped points are still read, so the next field lines up.
        if (keep)
            AddData(x, y);
    }
    return true;
}

bool CSewEdgeData::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Both the line and the section are cleared before any field is read.
    Destroy();
    RemoveMulEdge();
    int32_t id = -1;
    float start = 0, end = 0;
    if (!file->Read(id) || !file->Read(start) || !file->Read(end) || !CMathOp::IsCoordinate(start, end))
        return false;
    SetSewData(id, start, end);
    bool section = false;
    if (!ReadPoints(file, true) || !file->Read(section))
        return false;
    if (!section)
        return true;
    // The section is read into a local and copied in only once its own load succeeds.
    MULEDGE edge;
    if (!edge.Load(file))
        return false;
    SetMulEdge(&edge);
    return true;
}

bool CSewEdgeData::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    RemoveMulEdge();
    int32_t id = -1;
    float start = 0, end = 0;
    if (!file->Read(id) || !file->Read(start) || !file->Read(end) || !CMathOp::IsCoordinate(start, end))
        return false;
    SetSewData(id, start, end);
    // The piece's current size name picks which group's points are kept.
    const CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    const wxString size = store ? store->GetSize() : wxString();
    int32_t groups = 0;
    // A group holds at least two texts and a point count.
    if (!file->Read(groups) || groups < 0 || int64_t(groups) * 12 > Remaining(file))
        return false;
    for (int32_t g = 0; g < groups; ++g)
    {
        wxString unused, name;
        // The first text of each group is read and discarded.
        if (!file->Read(unused) || !file->Read(name) || !ReadPoints(file, name == size))
            return false;
    }
    bool section = false;
    if (!file->Read(section))
        return false;
    if (!section)
        return true;
    MULEDGE edge;
    if (!edge.LoadCad1(file))
        return false;
    SetMulEdge(&edge);
    return true;
}

// ---------------------------------------------------------------- points

void CSewEdgeData::AddData(float x, float y)
{
    m_x.Add(x);
    m_y.Add(y);
}

void CSewEdgeData::InsertData(int index, float x, float y)
{
    // Out-of-range indices clamp: -3 inserts at 0, and 99 on a five-point line appends at 5.
    const int at = std::max(0, std::min(index, GetCount()));
    m_x.Insert(x, unsigned(at));
    m_y.Insert(y, unsigned(at));
}

bool CSewEdgeData::GetData(int i, float& x, float& y) const
{
    if (i < 0 || i >= GetCount())
        return false;
    x = m_x[unsigned(i)];
    y = m_y[unsigned(i)];
    return true;
}

bool CSewEdgeData::MoveData(int i, float x, float y)
{
    if (i < 0 || i >= GetCount())
        return false;
    m_x[unsigned(i)] = x;
    m_y[unsigned(i)] = y;
    return true;
}

bool CSewEdgeData::RemoveData(int i)
{
    if (i < 0 || i >= GetCount())
        return false;
    m_x.RemoveAt(unsigned(i));
    m_y.RemoveAt(unsigned(i));
    return true;
}

void CSewEdgeData::Destroy()
{
    // Widths, id and section stay; only points go.
    m_x.Empty();
    m_y.Empty();
}

void CSewEdgeData::GetPolyline(CPolylineFBase& out) const
{
    // The target is emptied first, so it ends up holding exactly this line's points.
    out.Destroy();
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
        out.AddPoint(m_x[i], m_y[i]);
}

// ---------------------------------------------------------------- section

bool CSewEdgeData::GetMulEdge(MULEDGE* out) const
{
    if (!m_mulEdge)
    {
        // Without a section, the output is reset to the record's defaults.
        if (out)
            out->Init();
        return false;
    }
    // The stored section's id is refreshed on every read so it always names this edge.
    m_mulEdge->edgeId = m_id;
    if (out)
        *out = *m_mulEdge;
    return true;
}

void CSewEdgeData::SetMulEdge(const MULEDGE* edge)
{
    if (!edge)
        return;
    if (!m_mulEdge)
        m_mulEdge = new MULEDGE;
    // Passing the held section itself leaves it untouched instead of copying onto itself.
    if (m_mulEdge != edge)
        *m_mulEdge = *edge;
}

void CSewEdgeData::RemoveMulEdge()
{
    delete m_mulEdge;
    m_mulEdge = nullptr;
}

void CSewEdgeData::ChangeUnit(UNIT from, UNIT to)
{
    // Widths, every point and the section are converted together so they stay in one unit.
    m_start = CUnit::FromTo(from, to, m_start);
    m_end = CUnit::FromTo(from, to, m_end);
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
    {
        m_x[i] = CUnit::FromTo(from, to, m_x[i]);
        m_y[i] = CUnit::FromTo(from, to, m_y[i]);
    }
    if (m_mulEdge)
        m_mulEdge->ChangeUnit(from, to);
}

void CSewEdgeData::Offset(float dx, float dy)
{
    // Only the points move; widths and section describe sizes, not positions.
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
    {
        m_x[i] += dx;
        m_y[i] += dy;
    }
}

void CSewEdgeData::Draw() const
{
    glColor3f(0.5019608f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
        glVertex2f(m_x[i] * 10, m_y[i] * 10);
    glEnd();
}

// ---------------------------------------------------------------- generation

CDataObj* CSewEdgeData::GetObject() const
{
    // Looks up the edge's object by id in the piece's data manager; null without a piece or
    // manager.
    CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    return store ? store->GetObject(m_id) : nullptr;
}

bool CSewEdgeData::FromObject(CDataObj* obj)
{
    if (!obj)
        return false;
    if (obj->IsLine())
    {
        const CPointF* a = obj->Point(0);
        const CPointF* b = obj->Point(1);
        Destroy();
        // A line missing an end point leaves the line empty and fails.
        if (!a || !b)
            return false;
        AddData(a->x(), a->y());
        AddData(b->x(), b->y());
        return true;
    }
    if (obj->IsSpline())
    {
        Destroy();
        double* pts = nullptr;
        // The samples come as one array of interleaved x,y doubles, freed here with delete[]; no
        // array gives an empty line but still true.
        const int n = static_cast<CSpline*>(obj)->GetSplinePts(&pts);
        for (int i = 0; pts && i < n; ++i)
            AddData(float(pts[2 * i]), float(pts[2 * i + 1]));
        delete[] pts;
        return true;
    }
    if (obj->IsCircle())
    {
        const CCircle* circle = static_cast<const CCircle*>(obj);
        const CPointF* centre = circle->GetPt();
        Destroy();
        if (!centre)
            return false;
        // The absolute radius is used, so a negative radius gives the same ring.
        const double r = std::fabs(circle->GetR());
        for (int i = 0; i < kCirclePoints; ++i)
        {
            const double a = double(i) * kCircleStep;
            AddData(float(centre->x() + r * std::cos(a)), float(centre->y() + r * std::sin(a)));
        }
        return true;
    }
    // Any other kind leaves the line as it was.
    return false;
}

int CSewEdgeData::InsertData(float fraction)
{
    double t = fraction;
    // NaN fails the comparison, so it becomes 0.
    if (!(t >= 0)) // NaN included
        t = 0;
    if (t > 1)
        t = 1;
    const int n = GetCount();
    // An empty line returns -1, a single point 0.
    if (n < 2)
        return n - 1;
    std::vector<double> lengths(size_t(n - 1));
    double total = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        lengths[size_t(i)] = Hypot(double(m_x[unsigned(i + 1)]) - m_x[unsigned(i)],
                                   double(m_y[unsigned(i + 1)]) - m_y[unsigned(i)]);
        total += lengths[size_t(i)];
    }
    // A line of no length has no fractions to find.
    if (!(total > 0))
        return n - 1;
    // Each segment covers fractions [a, b) of the total. For points (0,0),(3,0),(4,0): lengths 3
    // and 1, total 4. t = 0.5 falls in segment 0 (0..0.75); along = 0.5·4/3 ≈ 0.667 gives x = 2,
    // inserted at index 1. t = 0.75 snaps to point 1; t = 1 matches no half-open range and returns
    // the last index.
    double reached = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double a = reached / total;
        const double b = (reached + lengths[size_t(i)]) / total;
        reached += lengths[size_t(i)];
        // Zero-length segments have a == b, so no fraction falls in them.
        if (!(a <= t && t < b))
            continue;
        if (std::fabs(a - t) < kTol)
            return i;
        if (std::fabs(b - t) < kTol)
            return i + 1;
        const double along = (t - a) * total / lengths[size_t(i)];
        const double x = m_x[unsigned(i)] + along * (double(m_x[unsigned(i + 1)]) - m_x[unsigned(i)]);
        const double y = m_y[unsigned(i)] + along * (double(m_y[unsigned(i + 1)]) - m_y[unsigned(i)]);
        InsertData(i + 1, float(x), float(y));
        return i + 1;
    }
    return n - 1;
}

bool CSewEdgeData::OutwardIsLeft() const
{
    const int n = GetCount();
    // The search starts at segment k-1 and widens by d on both sides; with five points it tries
    // segment 1, then 0 and 2.
    const int k = n / 2;
    // The middle segment, or the nearest one that has a length.
    int seg = -1;
    for (int d = 0; d < n && seg < 0; ++d)
        for (int cand : {k - 1 - d, k - 1 + d})
            if (seg < 0 && cand >= 0 && cand + 1 < n &&
                Hypot(double(m_x[unsigned(cand + 1)]) - m_x[unsigned(cand)],
                      double(m_y[unsigned(cand + 1)]) - m_y[unsigned(cand)]) > 0)
                seg = cand;
    if (seg < 0)
        return true;
    float vx = 0, vy = 0;
    CMathOp::GetVector(m_x[unsigned(seg)], m_y[unsigned(seg)], m_x[unsigned(seg + 1)], m_y[unsigned(seg + 1)], vx, vy);
    const float mx = (m_x[unsigned(seg)] + m_x[unsigned(seg + 1)]) / 2;
    const float my = (m_y[unsigned(seg)] + m_y[unsigned(seg + 1)]) / 2;
    // The left normal; a probe inside the piece sends the seam the other way.
    return !(m_piece && m_piece->PtInPiece(mx - 0.1f * vy, my + 0.1f * vx));
}

void CSewEdgeData::OffsetPoints(float length, int i1, int i2)
{
    const int n = GetCount();
    if (n < 2)
        return;
    // The points are rewritten in place while later steps still need the originals, so they are
    // copied first.
    const std::vector<float> xs(&m_x[0], &m_x[0] + n), ys(&m_y[0], &m_y[0] + n);
    // A zero or negative length would divide by zero, so 1 stands in.
    const double scale = length > 0 ? length : 1;
    const float side = m_outwardLeft ? 1.0f : -1.0f;
    auto width = [&](int i, double along) {
        // Inside the section's span the section width applies; elsewhere the width runs linearly
        // with distance along the line over the edge length. For example, start 1, end 3, length
        // 10 and 5 along give a width of 2.
        if (m_mulEdge && i1 >= 0 && i >= i1 && i <= i2)
            return double(m_mulEdge->edgeWidth);
        return m_start + (double(m_end) - m_start) * along / scale;
    };
    // The direction of a segment without length is that of the one before
    // it, or for leading ones the first that has a length: a repeated point
    // is offset with its neighbours instead of staying on the edge.
    float dx = 0, dy = 0;
    for (int i = 0; i + 1 < n; ++i)
        if (xs[size_t(i)] != xs[size_t(i + 1)] || ys[size_t(i)] != ys[size_t(i + 1)])
        {
            CMathOp::GetVector(xs[size_t(i)], ys[size_t(i)], xs[size_t(i + 1)], ys[size_t(i + 1)], dx, dy);
            break;
        }
    double along = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const float x0 = xs[size_t(i)], y0 = ys[size_t(i)], x1 = xs[size_t(i + 1)], y1 = ys[size_t(i + 1)];
        if (x0 != x1 || y0 != y1)
            CMathOp::GetVector(x0, y0, x1, y1, dx, dy);
        const double w = width(i, along);
        // The offset is the direction turned +90 degrees, times side and width; the same turn the
        // probe in OutwardIsLeft tested.
        m_x[unsigned(i)] = float(x0 - side * dy * w);
        m_y[unsigned(i)] = float(y0 + side * dx * w);
        along += Hypot(double(x1) - x0, double(y1) - y0);
    }
    // The last point has no segment of its own, so it takes the last direction and the full
    // distance along.
    const double w = width(n - 1, along);
    m_x[unsigned(n - 1)] = float(xs[size_t(n - 1)] - side * dy * w);
    m_y[unsigned(n - 1)] = float(ys[size_t(n - 1)] + side * dx * w);
}

void CSewEdgeData::StepPoint(CDataObj* obj, float f, int at, float& x, float& y) const
{
    float qx = 0, qy = 0;
    obj->GetPtByPercent(f, qx, qy);
    // The width here is interpolated by the edge fraction, not by distance along the line.
    const float w = m_start + (m_end - m_start) * f;
    // Toward the section's offset point, so away from the edge on the seam's
    // side; a section of width 0 sits on the edge and gives no direction, so
    // the edge's outward normal stands in.
    float vx = 0, vy = 0;
    // The vector runs from the edge point to the offset line's point `at`.
    CMathOp::GetVector(qx, qy, m_x[unsigned(at)], m_y[unsigned(at)], vx, vy);
    // A negative section width puts the section's points on the inner side, so the vector is
    // turned round to point outward again.
    if (m_mulEdge->edgeWidth < 0)
    {
        vx = -vx;
        vy = -vy;
    }
    if (vx == 0 && vy == 0)
    {
        float tx = 0, ty = 0;
        obj->GetTangent(f, tx, ty);
        const float side = m_outwardLeft ? 1.0f : -1.0f;
        vx = -side * ty;
        vy = side * tx;
    }
    // The edge point pushed out by the base width along that direction.
    x = qx + vx * w;
    y = qy + vy * w;
}

void CSewEdgeData::FilletStep(CDataObj* obj, int from, int to, float fFrom, float fTo)
{
    if (to <= from)
        return;
    // The handles along the end tangents are a tenth of the corner distance long.
    const float g = m_mulEdge->cornerDist * 0.1f;
    float t0x = 0, t0y = 0, t1x = 0, t1y = 0;
    obj->GetTangent(fFrom, t0x, t0y);
    obj->GetTangent(fTo, t1x, t1y);
    const float ax = m_x[unsigned(from)], ay = m_y[unsigned(from)];
    const float bx = m_x[unsigned(to)], by = m_y[unsigned(to)];
    double* pts = nullptr;
    int count = 0;
    // Any exception from the spline leaves no samples, so the step stays straight.
    try
    {
        CBSpline curve;
        // The curve leaves `from` along the first tangent and arrives at `to` along the second.
        curve.AddPoint(ax, ay);
        curve.AddPoint(ax + t0x * g, ay + t0y * g);
        curve.AddPoint(bx - t1x * g, by - t1y * g);
        curve.AddPoint(bx, by);
        if (curve.Generate())
            count = curve.GetSplinePts(&pts);
    }
    catch (...)
    {
        count = 0;
    }
    // The points between the step's ends are removed back to front so the indices still to be
    // removed stay valid.
    for (int k = to - 1; k > from; --k)
        RemoveData(k);
    // No more than the two ends: the step stays one straight segment.
    if (count > 2 && pts)
        for (int k = count - 2; k >= 1; --k)
            InsertData(from + 1, float(pts[2 * k]), float(pts[2 * k + 1]));
    delete[] pts;
}

void CSewEdgeData::ShapeSection(CDataObj* obj, const int i[4], const float f[4])
{
    switch (m_mulEdge->cornerType)
    {
    case MULEDGE::BEVEL:
        // BEVEL leaves one straight diagonal across each step; the later step is done first so the
        // earlier step's indices do not shift.
        for (int k = i[3] - 1; k > i[2]; --k)
            RemoveData(k);
        for (int k = i[1] - 1; k > i[0]; --k)
            RemoveData(k);
        break;
    case MULEDGE::APEAK:
    {
        float x = 0, y = 0;
        int at1 = i[1];
        // APEAK steps square: after i[2], unless the section ends at the edge's end, a point on
        // the edge pushed out by the base width is added.
        if (std::fabs(1 - f[2]) >= 0.001f)
        {
            StepPoint(obj, f[2], i[2], x, y);
            InsertData(i[2] + 1, x, y);
            // That insertion lies before at1 when at1 > i[2], so at1 moves on by one.
            if (at1 > i[2])
                ++at1;
        }
        // At the section's start, unless it begins at the edge's start, the matching point goes in
        // just before at1.
        if (std::fabs(f[1]) >= kTol)
        {
            StepPoint(obj, f[1], at1, x, y);
            InsertData(at1, x, y);
        }
        break;
    }
    default:
        // Other corner types round both steps with a curve, the later one first for the same index
        // reason.
        FilletStep(obj, i[2], i[3], f[2], f[3]);
        FilletStep(obj, i[0], i[1], f[0], f[1]);
        break;
    }
}

void CSewEdgeData::RemoveLoops()
{
    // Two segments that are not neighbours cross: what lies between them is
    // a loop, which goes, the crossing taking its place. The outermost loop
    // from each segment goes first, so loops inside it go with it.
    for (int i = 0; i + 3 < GetCount(); ++i)
    {
        // j runs down from the far end, so the first crossing found for segment i is the farthest,
        // the outermost loop; j >= i+2 skips the neighbour that shares a point.
        for (int j = GetCount() - 2; j >= i + 2; --j)
        {
            double x = 0, y = 0;
            if (!SegmentsCross(m_x[unsigned(i)], m_y[unsigned(i)], m_x[unsigned(i + 1)], m_y[unsigned(i + 1)],
                               m_x[unsigned(j)], m_y[unsigned(j)], m_x[unsigned(j + 1)], m_y[unsigned(j + 1)], x, y))
                continue;
            // For i = 1 and j = 4 on points 0..5, indices 2..4 go and the crossing takes index 2:
            // 0, 1, X, 5.
            m_x.RemoveAt(unsigned(i + 1), unsigned(j - i));
            m_y.RemoveAt(unsigned(i + 1), unsigned(j - i));
            InsertData(i + 1, float(x), float(y));
            break;
        }
    }
}

bool CSewEdgeData::GenData()
{
    // The line is always emptied first; a negative id means there is no edge.
    Destroy();
    if (m_id < 0)
        return false;
    // Both widths zero means no allowance line here, which is not a failure.
    if (std::fabs(m_start) < kTol && std::fabs(m_end) < kTol)
        return true;
    CDataObj* obj = GetObject();
    if (!obj || !FromObject(obj))
        return false;
    // Fewer than two samples cannot be offset.
    if (GetCount() < 2)
    {
        Destroy();
        return false;
    }
    // The object's own length sets the section's fractions and the width interpolation.
    const float length = obj->GetLength();

    // The section's four places along the edge: where its first step
    // starts and ends, where its last step starts and ends. An edge of no
    // length has no places: its section changes nothing.
    int at[4] = {-1, -1, -1, -1};
    float f[4] = {0, 0, 0, 0};
    const bool section = m_mulEdge && std::isfinite(length) && length >= kTol;
    if (section)
    {
        const MULEDGE& m = *m_mulEdge;
        const double L = length;
        // run is the section's length, scaled by the edge length when scale is set; APEAK has no
        // step run; touches means the section starts at the edge's end, where no step is made.
        // Example: L = 100, edgeLength 40, cornerDist 5, startPos 10 give flat 30, u 15 and f =
        // 0.10, 0.15, 0.45, 0.50; counted from the end they are 0.50, 0.55, 0.85, 0.90.
        const double run = m.scale ? double(m.edgeLength) * L : double(m.edgeLength);
        const double step = m.cornerType == MULEDGE::APEAK ? 0.0 : double(m.cornerDist);
        const double s = m.startPos;
        const bool touches = std::fabs(s) < kTol;
        const double flat = touches ? run - step : run - 2 * step;
        if (m.fromStart)
        {
            const double u = touches ? s : s + step;
            f[0] = float(s / L);
            f[1] = float(u / L);
            f[2] = float((u + flat) / L);
            f[3] = float((u + flat + step) / L);
        }
        else
        {
            const double u = touches ? L - s : L - s - step;
            f[3] = float((L - s) / L);
            f[2] = float(u / L);
            f[1] = float((u - flat) / L);
            f[0] = float((u - flat - step) / L);
        }
        for (float& v : f)
            v = std::isfinite(v) ? std::max(0.0f, std::min(1.0f, v)) : 0.0f;
        // A point inserted before places found earlier moves them on.
        auto insert = [&](int k) {
            const int before = GetCount();
            // InsertData may add a point; when it does, places found earlier at or after its index
            // shift by one.
            const int got = InsertData(f[k]);
            if (GetCount() > before)
                for (int e = 0; e < k; ++e)
                    if (at[e] >= got)
                        ++at[e];
            at[k] = got;
        };
        insert(0);
        // Equal fractions share one index instead of adding a duplicate point.
        if (std::fabs(f[0] - f[1]) >= kTol)
            insert(1);
        else
            at[1] = at[0];
        insert(2);
        if (std::fabs(f[2] - f[3]) >= kTol)
            insert(3);
        else
            at[3] = at[2];
    }

    // The side is probed on the edge points before they are offset; OffsetPoints and StepPoint
    // both read it.
    m_outwardLeft = OutwardIsLeft();
    // Without a section both indices are -1, so no point takes the section width.
    OffsetPoints(length, at[1], at[2]);
    if (section)
        ShapeSection(obj, at, f);
    // Loops are cut last, after the steps may have added new crossings.
    RemoveLoops();
    if (obj->IsCircle() && GetCount() > 0)
        AddData(m_x[0], m_y[0]);
    return DropIfNotCoordinates();
}

bool CSewEdgeData::DropIfNotCoordinates()
{
    for (unsigned i = 0; i < m_x.GetCount(); ++i)
        if (!CMathOp::IsCoordinate(m_x[i], m_y[i]))
        {
            Destroy();
            return false;
        }
    return true;
}

// ---------------------------------------------------------------- crossings

bool CSewEdgeData::Cross(bool fromStart, float x1, float y1, float x2, float y2, float& x, float& y,
                         bool* missed) const
{
    if (missed)
        *missed = false;
    // The lengthening needs two points to give the end directions.
    const int n = GetCount();
    if (n < 2)
        return false;
    // The line lengthened by a unit at each end.
    std::vector<double> xs(size_t(n + 2)), ys(size_t(n + 2));
    for (int i = 0; i < n; ++i)
    {
        xs[size_t(i + 1)] = m_x[unsigned(i)];
        ys[size_t(i + 1)] = m_y[unsigned(i)];
    }
    double ux = 0, uy = 0;
    // The direction from the second point toward the first extends the start backward.
    CMathOp::GetVector(xs[2], ys[2], xs[1], ys[1], ux, uy);
    xs[0] = xs[1] + ux;
    ys[0] = ys[1] + uy;
    CMathOp::GetVector(xs[size_t(n - 1)], ys[size_t(n - 1)], xs[size_t(n)], ys[size_t(n)], ux, uy);
    xs[size_t(n + 1)] = xs[size_t(n)] + ux;
    ys[size_t(n + 1)] = ys[size_t(n)] + uy;

    // The n+2 points make n+1 segments, walked from the start or the end.
    const int segments = n + 1;
    for (int k = 0; k < segments; ++k)
    {
        const size_t i = size_t(fromStart ? k : segments - 1 - k);
        double cx = 0, cy = 0;
        if (SegmentsCross(xs[i], ys[i], xs[i + 1], ys[i + 1], x1, y1, x2, y2, cx, cy))
        {
            x = float(cx);
            y = float(cy);
            // A crossing on the lengthened line itself returns false.
            return false;
        }
    }
    // Otherwise the crossing of the segment's line with the first (or last) lengthening's line is
    // used, wherever it falls.
    const size_t e = fromStart ? 0 : size_t(n);
    double cx = 0, cy = 0, t = 0, s = 0;
    if (CMathOp::SegSegCross(xs[e], ys[e], xs[e + 1], ys[e + 1], double(x1), double(y1), double(x2), double(y2), &cx,
                             &cy, &t, &s))
    {
        x = float(cx);
        y = float(cy);
    }
    else if (missed)
        *missed = true;
    // True means nothing crossed within the segments.
    return true;
}

bool CSewEdgeData::HasCross(const CSewEdgeData* other, bool thisForward, bool otherForward, float* x, float* y) const
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (!other || GetCount() < 2 || other->GetCount() < 2)
        return false;
    CPolylineFBase mine, theirs;
    // Copies are compared, so inverting for direction leaves both lines unchanged.
    GetPolyline(mine);
    other->GetPolyline(theirs);
    if (!thisForward)
        mine.Invert();
    if (!otherForward)
        theirs.Invert();
    float ex = 0, ey = 0;
    // This line's end as read, taken before the crossing search.
    mine.GetPoint(mine.GetCount() - 1, ex, ey);
    CFloatArray xs, ys;
    if (mine.Cross(theirs, &xs, &ys) < 1)
        return false;
    // A crossing at this line's own end does not count, for example where two lines meet at their
    // shared corner.
    if (CMathOp::Dist(xs[0], ys[0], ex, ey) < 0.001f)
        return false;
    if (x)
        *x = xs[0];
    if (y)
        *y = ys[0];
    return true;
}

// ---------------------------------------------------------------- closing

void CSewEdgeData::CloseWithData(bool atStart, float x, float y)
{
    if (atStart)
        InsertData(0, x, y);
    else
        AddData(x, y);
}

void CSewEdgeData::Close(bool atStart)
{
    CDataObj* obj = GetObject();
    // Circles and other kinds get no closing point.
    if (!obj || !(obj->IsLine() || obj->IsSpline()))
        return;
    const CPointF* corner = obj->Point(atStart ? 0 : obj->NumPoints() - 1);
    if (corner)
        CloseWithData(atStart, corner->x(), corner->y());
}

void CSewEdgeData::Close(bool atStart, bool otherAtStart, CDataObj* other)
{
    CDataObj* obj = GetObject();
    if (!obj)
        return;
    const CPointF* corner = obj->Point(atStart ? 0 : obj->NumPoints() - 1);
    if (!corner)
        return;
    const int n = GetCount();
    // Only a line's or spline's end point can be the neighbour's corner.
    const CPointF* near = other && (other->IsLine() || other->IsSpline())
                              ? other->Point(otherAtStart ? 0 : other->NumPoints() - 1)
                              : nullptr;
    float tx = 0, ty = 0;
    // A spline's tangent is taken at fraction 1 at its end and 0 at its start; a line uses 0.
    if (near && n >= 2 && other->GetTangent(other->IsSpline() && !otherAtStart ? 1.0f : 0.0f, tx, ty))
    {
        const unsigned a = atStart ? 0 : unsigned(n - 1);
        const unsigned b = atStart ? 1 : unsigned(n - 2);
        float cx = 0, cy = 0;
        // The neighbour's tangent line is crossed with this line's end segment; when they meet,
        // this end is extended there and then pruned of folds.
        if (CMathOp::SegSegCross(near->x(), near->y(), near->x() + tx, near->y() + ty, m_x[b], m_y[b], m_x[a], m_y[a],
                                 &cx, &cy, true))
        {
            CloseWithData(atStart, cx, cy);
            AnalyseData(atStart);
        }
    }
    // This edge's corner point is always added last, whether or not the crossing was found.
    CloseWithData(atStart, corner->x(), corner->y());
}

void CSewEdgeData::AnalyseData(bool atStart)
{
    // Works inward from that end until the turn is under 100 degrees or fewer than three points
    // remain.
    while (GetCount() >= 3)
    {
        const int n = GetCount();
        const unsigned i0 = atStart ? 0 : unsigned(n - 1);
        const unsigned i1 = atStart ? 1 : unsigned(n - 2);
        const unsigned i2 = atStart ? 2 : unsigned(n - 3);
        // A point repeated beside the end hides the turn behind it.
        if (CMathOp::Dist(m_x[i0], m_y[i0], m_x[i1], m_y[i1]) < kTol ||
            CMathOp::Dist(m_x[i1], m_y[i1], m_x[i2], m_y[i2]) < kTol)
        {
            RemoveData(int(i1));
            continue;
        }
        const float angle = CMathOp::SegSegAngle(m_x[i0], m_y[i0], m_x[i1], m_y[i1], m_x[i1], m_y[i1], m_x[i2],
                                                 m_y[i2], true);
        // A gentle turn ends the pruning.
        if (std::fabs(angle) < 100)
            break;
        // Removing the middle point joins the end straight to the next point, and the test
        // repeats.
        RemoveData(int(i1));
    }
}

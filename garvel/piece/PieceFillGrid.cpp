/*
 * Builds and keeps the line segments of one hatch pattern on a piece. GenData joins the piece's
 * seam or edge polylines into one outline and takes a centre from the reference point or the
 * outline's circle. It then sweeps groups of parallel lines outwards from that centre in steps of
 * the distance, on both sides, until a step no longer meets the outline; a second sweep runs at
 * the cross angle when cross is set. Each line is clipped to the outline, and AddData turns every
 * inside piece into solid, dashed, zigzag, wave or flag marks. Save and Load use one field order,
 * while LoadCad1 reads the older layout with per-size increments and line blocks.
 */
#include "garvel/piece/PieceFillGrid.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PolylineF.h"
#include "output/FloatArray.h"

namespace {
// Converts the stored angles, which are in degrees, to the radians that cos and sin take.
constexpr double RadiansPerDegree = 0.017453292519943295;
// A distance nearer zero than this is taken as 1, so that the steps advance.
constexpr float NoDistance = 0.001f;
// Half the length of the line through every place, far beyond any piece.
constexpr float Reach = 10000.0f;
// A quarter turn in radians, turning the segment's direction to its normal.
constexpr float QuarterTurn = 1.5707964f;
// More corners than any piece can hold; only numbers gone wrong get there.
constexpr long MaxZigzagCorners = 1000000;

// Reads an int32 tag; on another value the four bytes are handed back.
bool ReadMarker(CMemFile* file, int32_t marker)
{
    int32_t value = 0;
    if (!file->Read(value))
        return false;
    if (value == marker)
        return true;
    // The stream goes back so the next read sees those bytes; a failed read returns false without
    // moving.
    file->SeekFromCurrent(-4);
    return false;
}

// The bytes left after the read position.
int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}
} // namespace

// Load and LoadCad1 reject a record when any of the five lengths and angles fails IsCoordinate.
bool CPieceFillGrid::SettingsAreGeometry() const
{
    for (const float v : {m_space1, m_space2, m_angle, m_crossAngle, m_dist})
        if (!CMathOp::IsCoordinate(v))
            return false;
    return true;
}

CPieceFillGrid::CPieceFillGrid(CPiece* piece) : m_piece(piece)
{
}

CPieceFillGrid::CPieceFillGrid(const CPieceFillGrid& other)
    : m_genIndex(other.m_genIndex), m_style(other.m_style), m_cross(other.m_cross), m_space1(other.m_space1),
      m_space2(other.m_space2), m_angle(other.m_angle), m_crossAngle(other.m_crossAngle), m_dist(other.m_dist),
      m_connectSew(other.m_connectSew), m_showAsFlag(other.m_showAsFlag), m_position(other.m_position),
      m_lines(other.m_lines), m_piece(other.m_piece)
{
}

CPieceFillGrid::~CPieceFillGrid()
{
    Destroy();
}

CPieceFillGrid& CPieceFillGrid::operator=(const CPieceFillGrid& other)
{
    // Destroy would empty the source first.
    if (this == &other)
        return *this;
    Destroy();
    m_style = other.m_style;
    m_cross = other.m_cross;
    m_space1 = other.m_space1;
    m_space2 = other.m_space2;
    m_angle = other.m_angle;
    m_crossAngle = other.m_crossAngle;
    m_dist = other.m_dist;
    m_connectSew = other.m_connectSew;
    m_showAsFlag = other.m_showAsFlag;
    m_position = other.m_position;
    m_lines = other.m_lines;
    m_genIndex = other.m_genIndex;
    return *this;
}

// operator= leaves m_piece alone, so the clone belongs to the given piece.
CPieceFillGrid* CPieceFillGrid::Clone(CPiece* piece) const
{
    CPieceFillGrid* copy = new CPieceFillGrid(piece);
    *copy = *this;
    return copy;
}

// Position -1 means no reference point, and GenData then falls back to the outline's circle,
// unless the store has a point -1.
void CPieceFillGrid::Destroy()
{
    m_lines.DoEmpty();
    m_position = -1;
    m_genIndex = -1;
}

// Only lengths are converted: the two spacings, the distance and every line point. Angles stay as
// they are, and the lines are not generated again.
void CPieceFillGrid::ChangeUnit(UNIT from, UNIT to)
{
    m_space1 = CUnit::FromTo(from, to, m_space1);
    m_space2 = CUnit::FromTo(from, to, m_space2);
    m_dist = CUnit::FromTo(from, to, m_dist);
    for (unsigned i = 0; i < m_lines.GetCount(); ++i)
    {
        CPolylineFBase& line = m_lines[i];
        for (int k = 0; k < line.GetCount(); ++k)
        {
            float x = 0, y = 0;
            line.GetPoint(k, x, y);
            line.SetPoint(k, CUnit::FromTo(from, to, x), CUnit::FromTo(from, to, y));
        }
    }
}

// The field order here must match Load's reads.
bool CPieceFillGrid::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_genIndex));
    file->Write(int32_t(m_style));
    file->Write(m_cross);
    file->Write(m_space1);
    file->Write(m_space2);
    file->Write(m_angle);
    file->Write(m_crossAngle);
    file->Write(m_dist);
    file->Write(m_connectSew);
    file->Write(m_showAsFlag);
    file->Write(int32_t(m_position));
    CPolylineF::SaveArray(file, m_lines);
    return true;
}

bool CPieceFillGrid::Load(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    int32_t genIndex = -1, style = 1, position = -1;
    // The int32 fields are read into locals and stored only after the settings pass
    // SettingsAreGeometry.
    const bool read = file->Read(genIndex) && file->Read(style) && file->Read(m_cross) && file->Read(m_space1) &&
                      file->Read(m_space2) && file->Read(m_angle) && file->Read(m_crossAngle) &&
                      file->Read(m_dist) && file->Read(m_connectSew) && file->Read(m_showAsFlag) &&
                      file->Read(position);
    if (!read || !SettingsAreGeometry())
        return false;
    m_genIndex = genIndex;
    m_style = style;
    m_position = position;
    return CPolylineF::LoadArray(file, m_lines);
}

// The older record has no generation index. Its distance is followed by a size table of increments
// and then the two flags. Optional position and pair blocks come next, each announced by a marker,
// and then one line block per size. Only the block named like the document's current size is kept;
// the others are read and dropped.
bool CPieceFillGrid::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    int32_t style = 1;
    bool read = file->Read(style) && file->Read(m_cross) && file->Read(m_space1) && file->Read(m_space2) &&
                file->Read(m_angle) && file->Read(m_crossAngle) && file->Read(m_dist);
    if (!read)
        return false;
    m_style = style;
    CGrid increments;
    if (!increments.Load(file))
        return false;
    if (!file->Read(m_connectSew) || !file->Read(m_showAsFlag))
        return false;
    // A record without this marker keeps position -1.
    if (ReadMarker(file, OlderPositionMarker))
    {
        int32_t position = -1;
        if (!file->Read(position))
            return false;
        m_position = position;
    }
    // The pair block's two values are read only to get past them.
    if (ReadMarker(file, OlderPairMarker))
    {
        int32_t unused = 0;
        if (!file->Read(unused) || !file->Read(unused))
            return false;
    }

    // Without a store the size name is empty and keep stays false, so no lines are kept.
    const CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    const wxString size = store ? store->GetSize() : wxString();
    // A table without a first row has no increment to give.
    if (const CRow* row = increments.GetRow(0))
        m_dist += row->GetAsFloat(size);
    if (!SettingsAreGeometry())
        return false;

    int32_t blocks = 0;
    if (!file->Read(blocks))
        return false;
    // A size block is at least its name's length and its line count.
    if (blocks < 0 || int64_t(blocks) * 8 > Remaining(file))
        return false;
    for (int32_t b = 0; b < blocks; ++b)
    {
        wxString name;
        int32_t count = 0;
        if (!file->Read(name) || !file->Read(count))
            return false;
        // Each line takes at least 4 bytes, so a larger count than the bytes left can hold is
        // refused.
        if (count < 0 || int64_t(count) * 4 > Remaining(file))
            return false;
        const bool keep = store && name == size;
        CPolylineF line;
        for (int32_t i = 0; i < count; ++i)
        {
            if (!line.LoadCad1(file))
                return false;
            if (keep)
                m_lines.Add(line);
        }
    }
    return true;
}

UNIT CPieceFillGrid::DocumentUnit() const
{
    const CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    return store ? store->GetUnit() : UNIT_CM;
}

// Fills in the lines of one step: their offsets across the direction and their line types. Styles
// 1, 2, 15 and 16 give one line at 0; styles 3 to 6 give a pair at ±space1/2; styles 7 to 14 give
// three lines at -space1, 0 and +space2. For example, style 5 gives a solid line at -space1/2 and
// a dashed one at +space1/2. Any other style returns 0, and no lines are made.
int CPieceFillGrid::GroupLines(float offsets[3], int types[3]) const
{
    const float half = m_space1 / 2;
    switch (m_style)
    {
    case 1:
    case 2:
    case 15:
    case 16:
        offsets[0] = 0;
        types[0] = m_style == 1 ? ltSolid : m_style == 2 ? ltDash : m_style == 15 ? ltZigzag : ltWave;
        return 1;
    case 3:
    case 4:
    case 5:
    case 6:
    {
        static const int pairs[4][2] = {{ltSolid, ltSolid}, {ltDash, ltDash}, {ltSolid, ltDash}, {ltDash, ltSolid}};
        offsets[0] = -half;
        offsets[1] = half;
        types[0] = pairs[m_style - 3][0];
        types[1] = pairs[m_style - 3][1];
        return 2;
    }
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    {
        static const int triples[8][3] = {
            {ltSolid, ltSolid, ltSolid}, {ltDash, ltDash, ltDash},   {ltDash, ltDash, ltSolid},
            {ltDash, ltSolid, ltDash},   {ltSolid, ltDash, ltDash},  {ltSolid, ltSolid, ltDash},
            {ltDash, ltSolid, ltSolid},  {ltSolid, ltDash, ltSolid},
        };
        offsets[0] = -m_space1;
        offsets[1] = 0;
        offsets[2] = m_space2;
        for (int k = 0; k < 3; ++k)
            types[k] = triples[m_style - 7][k];
        return 3;
    }
    default:
        return 0;
    }
}

void CPieceFillGrid::GenData()
{
    // The old lines go first, so a missing piece or an outline shorter than two points leaves the
    // pattern empty.
    m_lines.DoEmpty();
    if (!m_piece)
        return;
    CPolylineFArray parts;
    if (m_connectSew)
        m_piece->MakeSewPolyline(&parts);
    else
        m_piece->MakeEdgePolyline(&parts);
    CPolylineFBase outline;
    for (unsigned i = 0; i < parts.GetCount(); ++i)
        outline.Append(parts[i]);
    if (outline.GetCount() < 2)
        return;

    float cx = 0, cy = 0;
    const CDataManage* store = m_piece->GetDM();
    // The reference point is the centre when the store has it; otherwise the centre is the one
    // GetCircle gives. If that fails too, nothing is generated.
    if (!store || !store->GetPoint(m_position, cx, cy))
    {
        float r = 0;
        if (!outline.GetCircle(cx, cy, r))
            return;
    }

    float dist = m_dist;
    if (std::fabs(dist) < NoDistance)
        dist = 1;
    // How far lines can be from the centre and still meet the outline; a
    // distance that would need more steps than MaxSteps to get there is
    // widened, so that the hatching still covers the piece.
    double reach = 0;
    for (int k = 0; k < outline.GetCount(); ++k)
    {
        float x = 0, y = 0;
        outline.GetPoint(k, x, y);
        reach = std::max(reach, double(CMathOp::Dist(double(cx), double(cy), double(x), double(y))));
    }
    // The widest offset is added, so that outer lines of a group are reached as well.
    reach += std::max(std::fabs(double(m_space1)), std::fabs(double(m_space2)));
    if (!std::isfinite(reach) || !std::isfinite(dist))
        return;
    if (reach / std::fabs(dist) > MaxSteps)
        dist = float(std::copysign(reach / MaxSteps, double(dist)));

    const double first = m_angle * RadiansPerDegree;
    GenData(outline, cx, cy, float(first), dist);
    if (m_cross)
        GenData(outline, cx, cy, float(first + m_crossAngle * RadiansPerDegree), dist);
}

// Step i shifts the group by i × dist along the normal (nx, ny), on the positive side and then on
// the negative side. Step 0 is drawn only once, and the negative side takes the group's lines in
// reverse order. The loop ends at the first step where no line meets the outline.
void CPieceFillGrid::GenData(const CPolylineFBase& outline, float cx, float cy, float angle, float dist)
{
    float offsets[3];
    int types[3];
    const int n = GroupLines(offsets, types);
    if (n == 0)
        return;
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float nx = std::cos(angle + float(M_PI / 2)), ny = std::sin(angle + float(M_PI / 2));
    auto line = [&](float offset, int type) {
        return GenData(outline, cx + offset * nx, cy + offset * ny, dx, dy, type);
    };
    // The steps end where a whole step misses; the widened distance makes
    // that happen within MaxSteps, the bound only stops numbers that are
    // not.
    for (int i = 0; i <= MaxSteps + 1; ++i)
    {
        bool produced = false;
        const float x = float(i) * dist;
        for (int k = 0; k < n; ++k)
            produced |= line(x + offsets[k], types[k]);
        if (i > 0)
            for (int k = n - 1; k >= 0; --k)
                produced |= line(-x + offsets[k], types[k]);
        if (!produced)
            break;
    }
}

bool CPieceFillGrid::GenData(const CPolylineFBase& outline, float bx, float by, float dx, float dy, int type)
{
    CFloatArray xs, ys;
    outline.Cross(bx + Reach * dx, by + Reach * dy, bx - Reach * dx, by - Reach * dy, &xs, &ys);
    const unsigned count = std::min(xs.GetCount(), ys.GetCount());
    if (count < 2)
        return false;
    if (count == 2)
    {
        AddData(xs[0], ys[0], xs[1], ys[1], type);
        return true;
    }
    bool added = false;
    for (unsigned k = 0; k + 1 < count; ++k)
        if (outline.PtInPoly((xs[k] + xs[k + 1]) / 2, (ys[k] + ys[k + 1]) / 2))
        {
            AddData(xs[k], ys[k], xs[k + 1], ys[k + 1], type);
            added = true;
        }
    return added;
}

void CPieceFillGrid::AddData(float x1, float y1, float x2, float y2, int type)
{
    const UNIT unit = DocumentUnit();
    float ux = 0, uy = 0;
    CMathOp::GetVector(x1, y1, x2, y2, ux, uy);
    CPolylineF line;
    if (m_showAsFlag)
    {
        const float mark = CUnit::CMTo(0.5f, unit);
        line.AddPoint(x1, y1);
        line.AddPoint(x1 + mark * ux, y1 + mark * uy);
        m_lines.Add(line);
        line.Destroy();
        line.AddPoint(x2, y2);
        line.AddPoint(x2 - mark * ux, y2 - mark * uy);
        m_lines.Add(line);
        return;
    }
    if (type == ltSolid || type == ltDash)
    {
        line.AddPoint(x1, y1);
        line.AddPoint(x2, y2);
        if (type == ltSolid)
            m_lines.Add(line);
        else
            line.MakeDashLine(&m_lines, CUnit::CMTo(1.0f, unit), CUnit::CMTo(0.3f, unit));
        return;
    }

    // Zigzag: corners h to each side, 1.5 h apart along the piece.
    const float h = CUnit::CMTo(0.3f, unit);
    const float length = CMathOp::Dist(x1, y1, x2, y2);
    float nx = ux, ny = uy;
    CMathOp::Rotate(nx, ny, QuarterTurn, 0, 0);
    line.AddPoint(x1, y1);
    float side = 1;
    for (long j = 0; j < MaxZigzagCorners; ++j, side = -side)
    {
        // Corner j lies (0.75 + 1.5 j) h along the segment; with h 0.3 that is 0.225, 0.675, 1.125
        // and so on, alternating sides. Corners stop at the segment's length, and a NaN length
        // also stops them.
        const double m = (0.75 + 1.5 * double(j)) * h;
        if (!(m < length))
            break;
        line.AddPoint(float(x1 + m * ux + side * h * nx), float(y1 + m * uy + side * h * ny));
    }
    line.AddPoint(x2, y2);
    if (type == ltZigzag)
    {
        m_lines.Add(line);
        return;
    }
    // The wave is the zigzag's corners smoothed through a B-spline. A failed or throwing spline
    // adds no line for this segment.
    try
    {
        CBSpline curve;
        for (int k = 0; k < line.GetCount(); ++k)
        {
            float x = 0, y = 0;
            line.GetPoint(k, x, y);
            curve.AddPoint(x, y);
        }
        if (!curve.Generate())
            return;
        double* pts = nullptr;
        // The spline points come as x, y pairs in an array that is freed here.
        const int n = curve.GetSplinePts(&pts);
        CPolylineF wave;
        for (int k = 0; pts && k < n; ++k)
            wave.AddPoint(float(pts[2 * k]), float(pts[2 * k + 1]));
        delete[] pts;
        if (wave.GetCount() > 0)
            m_lines.Add(wave);
    }
    catch (...)
    {
    }
}

void CPieceFillGrid::Draw() const
{
    const CDataManage* store = m_piece ? m_piece->GetDM() : nullptr;
    const uint32_t colour = store ? store->GetColor() : 0xFFFFFF;
    // The low byte is red; multiplying by 0.003921569, which is 1/255, maps each byte to 0 to 1.
    // Lines are drawn at ten times scale, the canvas's scale.
    glColor3f((colour & 0xFF) * 0.003921569f, ((colour >> 8) & 0xFF) * 0.003921569f,
              ((colour >> 16) & 0xFF) * 0.003921569f);
    for (unsigned i = 0; i < m_lines.GetCount(); ++i)
        m_lines[i].Draw(10);
}

void CPieceFillGrid::Offset(float dx, float dy)
{
    for (unsigned i = 0; i < m_lines.GetCount(); ++i)
        m_lines[i].Offset(dx, dy);
}

void CPieceFillGrid::ReplacePt(int oldId, int newId)
{
    // Only a change to this pattern's reference point makes it generate again.
    if (m_position != oldId)
        return;
    m_position = newId;
    GenData();
}

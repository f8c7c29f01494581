/*
 * Holds a notch row's fields, reads and writes its record in two layouts, and turns the fields
 * into places on the edge. Distances converts the stored position, measuring direction and step
 * into the first notch's distance from the edge's start and the spacing between notches; GetPos
 * and Split build on it, with FrameAt giving the point. A row can follow a point: SetPosPt stores
 * the point's distance, and Distances prefers the point's current projection when asked. Split
 * adds single notches to the store's flags, each on whichever part of the cut edge it falls.
 */
#include "garvel/piece/Flag.h"

#include <cmath>
#include <cstring>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/FlagTypeName.h"
#include "garvel/piece/PointF.h"

namespace {
// Floor for edge lengths, so divisions by a length stay finite.
constexpr float MinLength = 0.00001f;
// The older record announces its position point with these five bytes.
constexpr char PointTag[] = "*#2#*";
// The tag is compared without its terminating zero.
constexpr int PointTagLength = 5;

// The value the per-size table of an older record adds for the size: row 0,
// the column of the size's name (0 when the table has neither).
float SizeCell(CMemFile* file, const wxString& size)
{
    // The table is read at the stream's current place, so each call consumes one table.
    CGrid table;
    table.Load(file);
    const CRow* row = table.GetRow(0);
    return row ? row->GetAsFloat(size) : 0.0f;
}
} // namespace

// m_name can be built from m_type because m_type is declared first and so initialised first.
CFlag::CFlag(CDataManage* store)
    : CFlagBase(store), m_type(CSetting::GetCutType()), m_name(GetFlagTypeName(m_type)),
      m_width(CSetting::GetCutWidth(m_type)), m_height(CSetting::GetCutHeight(m_type))
{
    m_style = FLAG_NORMAL;
}

// These values last only until the record is read over them.
CFlag::CFlag(CDataManage* store, Unread)
    : CFlagBase(store, 0xFFFFFF), m_type(1), m_width(0), m_height(0)
{
    m_style = FLAG_NORMAL;
}

CFlag::CFlag(const CFlag& other)
    : CFlagBase(other), m_type(other.m_type), m_name(other.m_name), m_width(other.m_width),
      m_height(other.m_height), m_angle(other.m_angle), m_flagDir(other.m_flagDir), m_posPt(other.m_posPt),
      m_pos(other.m_pos), m_num(other.m_num), m_offset(other.m_offset), m_average(other.m_average),
      m_step(other.m_step)
{
}

CFlag::~CFlag() = default;

CFlag& CFlag::operator=(const CFlag& other)
{
    if (this == &other)
        return *this;
    CFlagBase::operator=(other);
    m_type = other.m_type;
    m_name = other.m_name;
    m_width = other.m_width;
    m_height = other.m_height;
    m_angle = other.m_angle;
    m_flagDir = other.m_flagDir;
    m_posPt = other.m_posPt;
    m_pos = other.m_pos;
    m_num = other.m_num;
    m_offset = other.m_offset;
    m_average = other.m_average;
    m_step = other.m_step;
    return *this;
}

CFlagBase& CFlag::operator=(const CFlagBase& other)
{
    // The style is checked before the cast.
    if (other.GetStyle() == FLAG_NORMAL)
        *this = static_cast<const CFlag&>(other);
    return *this;
}

CFlagBase* CFlag::Clone() const
{
    return new CFlag(*this);
}

bool CFlag::operator==(const CFlagBase& other) const
{
    // Comparing saved bytes makes every written field count, the selection included, and records
    // of different kinds differ wherever their bytes do.
    CMemFile mine, theirs;
    Save(&mine);
    other.Save(&theirs);
    // memcmp is skipped when both records are empty, so no data of an empty buffer is read.
    return mine.GetLength() == theirs.GetLength() &&
           (mine.GetLength() == 0 || std::memcmp(mine.GetData(), theirs.GetData(), size_t(mine.GetLength())) == 0);
}

bool CFlag::operator!=(const CFlagBase& other) const
{
    return !(*this == other);
}

void CFlag::SetPos(float pos)
{
    m_pos = pos;
    m_posPt = -1;
}

// ---------------------------------------------------------------- records

bool CFlag::Save(CMemFile* file) const
{
    if (!file || !CFlagBase::Save(file))
        return false;
    // Integers go out as 32-bit values, the widths LoadFields reads back.
    file->Write(int32_t(m_type));
    file->Write(m_name);
    file->Write(m_width);
    file->Write(m_height);
    file->Write(m_angle);
    file->Write(int32_t(m_flagDir));
    file->Write(int32_t(m_posPt));
    file->Write(m_pos);
    file->Write(int32_t(m_num));
    file->Write(m_offset);
    file->Write(m_average);
    file->Write(m_step);
    file->Write(m_selected);
    return !file->Failed();
}

bool CFlag::LoadFields(CMemFile* file, bool older)
{
    // Read into fixed 32-bit values to match Save, then converted.
    int32_t type = 0, flagDir = 0, num = 0;
    file->Read(type);
    file->Read(m_name);
    file->Read(m_width);
    file->Read(m_height);
    file->Read(m_angle);
    file->Read(flagDir);
    m_type = type;
    m_flagDir = FlagDir(flagDir);
    if (older)
    {
        char tag[PointTagLength];
        int n = PointTagLength;
        // The older layout may lack the point id: five bytes are read and, when they are not the
        // tag, the stream goes back to start and the notch is detached.
        const int start = file->GetPos();
        if (file->Read(tag, n))
        {
            if (n == PointTagLength && std::memcmp(tag, PointTag, PointTagLength) == 0)
            {
                int32_t posPt = 0;
                file->Read(posPt);
                m_posPt = posPt;
            }
            else
            {
                file->SeekFromBegin(start);
                m_posPt = -1;
            }
        }
    }
    else
    {
        int32_t posPt = 0;
        file->Read(posPt);
        m_posPt = posPt;
    }
    file->Read(m_pos);
    file->Read(num);
    m_num = num;
    file->Read(m_offset);
    file->Read(m_average);
    file->Read(m_step);
    file->Read(m_selected);
    if (older)
    {
        // Each older record carries two tables, position then step; both are read even without a
        // store, so the stream ends past them.
        const wxString size = m_store ? m_store->GetSize() : wxString();
        m_pos += SizeCell(file, size);
        m_step += SizeCell(file, size);
    }
    // One value outside model geometry refuses the whole record, after all of it has been read.
    for (const float v : {m_width, m_height, m_angle, m_pos, m_offset, m_step})
        if (!CMathOp::IsCoordinate(v))
            return false;
    return true;
}

bool CFlag::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Base record first, then the notch's fields, the order Save writes.
    CFlagBase::Load(file);
    return LoadFields(file, false);
}

bool CFlag::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    CFlagBase::LoadCad1(file);
    return LoadFields(file, true);
}

void CFlag::ChangeUnit(UNIT from, UNIT to)
{
    // The angle and the count are free of units and stay.
    m_width = CUnit::FromTo(from, to, m_width);
    m_height = CUnit::FromTo(from, to, m_height);
    m_pos = CUnit::FromTo(from, to, m_pos);
    m_offset = CUnit::FromTo(from, to, m_offset);
    m_step = CUnit::FromTo(from, to, m_step);
}

// ---------------------------------------------------------------- placing

CDataObj* CFlag::GetEdgeObj(float& length) const
{
    // length is set even on failure, so callers dividing by it stay finite.
    length = MinLength;
    CDataObj* edge = m_store ? m_store->GetObject(m_edge) : nullptr;
    if (!edge || !(edge->IsLine() || edge->IsSpline()))
        return nullptr;
    length = edge->GetLength();
    if (!(std::fabs(length) >= MinLength)) // NaN too
        length = MinLength;
    return edge;
}

CPointF* CFlag::GetPosPt() const
{
    return m_posPt == -1 || !m_store ? nullptr : m_store->GetPoint(m_posPt);
}

void CFlag::SetPosPt(CPointF* pt)
{
    if (!pt)
    {
        m_posPt = -1;
        return;
    }
    m_posPt = pt->GetID();
    CDataObj* edge = m_store ? m_store->GetObject(m_edge) : nullptr;
    if (!edge)
        return;
    const float length = edge->GetLength();
    float x = pt->x(), y = pt->y(), t = 0;
    // The point is projected onto the edge, giving its parameter t.
    edge->GetNearestPt(x, y, t);
    // The position counts from the measuring end: on an edge 20 long with t = 0.25, that is 5 from
    // the start, or 15 with edge direction 0.
    m_pos = m_edgeDir != 0 ? t * length : length - t * length;
}

void CFlag::SetPosPt(int id)
{
    SetPosPt(m_store ? m_store->GetPoint(id) : nullptr);
}

int CFlag::NotchCount() const
{
    // Clamped to 0 to MaxNotches.
    return m_num <= 0 ? 0 : (m_num > MaxNotches ? MaxNotches : m_num);
}

void CFlag::Distances(CDataObj* edge, float length, bool usePoint, float& first, float& spacing) const
{
    // An attached point's current projection wins over the stored m_pos.
    const CPointF* pt = usePoint ? GetPosPt() : nullptr;
    if (pt && edge)
    {
        float x = pt->x(), y = pt->y(), t = 0;
        edge->GetNearestPt(x, y, t);
        first = t * length;
    }
    else
        first = m_edgeDir != 0 ? m_pos : length - m_pos;

    // Spread evenly, the step is a margin before the far end; otherwise the row steps from the
    // first notch in the measuring direction. Example: length 20 from the start, position 2, step
    // 5, four notches spread evenly: last 15, spacing 13 / 3.
    float last;
    if (m_average)
        last = m_edgeDir != 0 ? length - m_step : m_step;
    else
        last = m_edgeDir != 0 ? first + float(m_num - 1) * m_step : first - float(m_num - 1) * m_step;
    // One notch has spacing 0; measured from the end the spacing comes out negative.
    spacing = m_num > 1 ? (last - first) / float(m_num - 1) : 0.0f;
}

bool CFlag::GetPos(float& x, float& y, bool withOffset)
{
    float length;
    CDataObj* edge = GetEdgeObj(length);
    if (!edge)
        return false;
    float first, spacing;
    // Only the first notch counts, whatever the count.
    Distances(edge, length, true, first, spacing);
    // first / length is the parameter along the edge that FrameAt and GetPtByPercent take.
    const Frame frame = FrameAt(edge, first / length);
    if (withOffset)
    {
        x = frame.px;
        y = frame.py;
    }
    else
        edge->GetPtByPercent(first / length, x, y);
    return true;
}

// ---------------------------------------------------------------- split

void CFlag::Split(int oldEdge, int first, int second)
{
    if (m_edge != oldEdge || !m_store)
        return;
    CDataObj* a = m_store->GetObject(first);
    CDataObj* b = m_store->GetObject(second);
    if (!a || !b)
        return;
    // Band shapes follow their edge over a stretch and do not survive a cut.
    const bool carried = (m_type >= 1 && m_type <= 7) || (m_type >= 12 && m_type <= 14);
    if (!carried)
        return;
    const float firstLength = a->GetLength();
    // The two parts together stand for the old edge, so a distance on it falls on one part or the
    // other.
    float length = firstLength + b->GetLength();
    if (!(std::fabs(length) >= MinLength))
        length = MinLength;
    float d0, spacing;
    // Without an edge the stored position is used, never an attached point.
    Distances(nullptr, length, false, d0, spacing);
    // Measured from the start from now on: a row measured from the end
    // changes sides to stay where it stood.
    const FlagDir dir = m_edgeDir != 0 ? m_flagDir : (m_flagDir != 0 ? FLAGDIR_LEFT : FLAGDIR_RIGHT);
    const int count = NotchCount();
    for (int i = 0; i < count; ++i)
    {
        const float d = d0 + float(i) * spacing;
        // Each notch of the row becomes its own single-notch flag, measured from the start.
        CFlag* notch = new CFlag(m_store);
        notch->SetColor(m_color);
        notch->SetGenIndex(m_genIndex);
        notch->m_type = m_type;
        notch->m_name = m_name;
        notch->m_width = m_width;
        notch->m_height = m_height;
        notch->m_angle = m_angle;
        notch->m_offset = m_offset;
        notch->m_average = m_average;
        notch->SetEdgeDir(1);
        notch->m_num = 1;
        notch->m_step = 5.0f;
        notch->SetFlagDir(dir);
        // Example: parts 8 and 12 long, d = 10 lands on the second part at 2.
        if (firstLength <= d)
        {
            notch->SetEdge(second);
            notch->SetPos(d - firstLength);
        }
        else
        {
            notch->SetEdge(first);
            notch->SetPos(d);
        }
        m_store->GetFlags().AddFlag(notch);
    }
}

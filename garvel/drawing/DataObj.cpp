/*
 * Implements the base of every drawing object: geometry defaults that lines, splines and circles
 * override, record saving and loading in two layouts, and point bookkeeping. Point access switches
 * on the type code and casts to the kind, and GetPoints, IsObjectPt, IsCornerPt, HitPoint,
 * SavePts, LoadPts and IsDirty are all built on NumPoints and Point. The owning store maps ids to
 * objects, and SetID keeps that map and m_id in step. Objects count their uses of shared points;
 * Delete releases those uses, and a point left with no uses is deleted from its point store.
 * IsDirty compares a byte signature of type, properties and point positions with the one kept from
 * its previous call.
 */
#include "garvel/drawing/DataObj.h"

#include <GL/gl.h>
#include <cstring>
#include <set>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/GeometryStamp.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

CDataObj::~CDataObj() = default;

CPointManage* CDataObj::GetPM() const
{
    // An object without a store has no point store either, so callers get null.
    return m_owner ? m_owner->GetPM() : nullptr;
}

void CDataObj::Destroy()
{
    // Resets base fields to their defaults. The colour fields, record version and store stay as
    // they are.
    m_type = 0;
    m_id = -1;
    m_genIndex = -1;
    m_lineType = 1;
    m_pieceObj = m_selected = m_alternate = m_cut = m_slotFlag = false;
    m_slot.Zero();
    m_outlines.DoEmpty();
    m_signature.Destroy();
}

// This and the geometry methods after it are defaults for kinds that do not override them: no hit,
// outputs untouched, no box, zero length, failure.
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
    // Only the four slot lengths depend on the unit here. A kind's geometry is left to the kind.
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
    // Always writes layout version 1. The field order must match LoadBase exactly: version, type,
    // id, piece flag, gen index, line type, cut, colour flag, colour, slot flag, then the slot.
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
    // Destroy first, so fields start from their defaults before the record overwrites them.
    Destroy();
    m_selected = m_alternate = false;
    // Fields are read through int32_t so each takes exactly 4 bytes in the record, whatever the
    // size of int.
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
    // The slot's load decides whether the record counts as good.
    return m_slot.Load(file);
}

bool CDataObj::Load(CMemFile* file)
{
    // A null file is refused before any field is reset.
    if (!file)
        return false;
    return LoadBase(file);
}

// In the older layout, fields appear by version: line type from 2, dropped texts above 0x10000,
// cut from 0x20001, colour from 0x20002. The slot is never stored there. The version goes back to
// the caller for the kind's own fields.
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
        // Texts the older layout kept with each object: read and dropped.
        // Each takes at least its 4-byte count, and one that cannot be read
        // ends the record.
        int32_t count = 0;
        // The product is taken in 64 bits so that a count near the int32 maximum cannot overflow.
        // Example: a count of 10 needs at least 40 bytes left, so with 30 left the record is
        // refused.
        if (!file->Read(count) || count < 0 || int64_t(count) * 4 > int64_t(file->GetLength()) - file->GetPos())
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            wxString dropped;
            if (!file->Read(dropped))
                return false;
        }
    }
    m_cut = false;
    if (version >= 0x20001)
        file->Read(m_cut);
    m_colorEnabled = false;
    // Records without colour get colour off and white.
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
    // Returns early on self-assignment, since Destroy would otherwise reset fields before they
    // were copied from themselves.
    if (this == &other)
        return *this;
    Destroy();
    // Copies the store and the base fields only. The outlines and signature stay as Destroy left
    // them.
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
    // Red is the low byte: 0x0000FF gives (1, 0, 0), and 0xFF0000 gives (0, 0, 1).
    glColor3f((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f);
}

namespace {
// One setting for every object, read on each Draw.
bool colourInStrips = true;
} // namespace

void CDataObj::SetColourInStrips(bool on)
{
    colourInStrips = on;
}

bool CDataObj::IsColourInStrips()
{
    return colourInStrips;
}

void CDataObj::Draw(uint32_t colour, uint32_t outlineColour)
{
    // In strip mode the colour goes to DrawObjectIn and SetGLColour is skipped.
    if (colourInStrips)
    {
        DrawObjectIn(colour, outlineColour);
        return;
    }
    SetGLColour(colour);
    DrawObject(outlineColour);
}

void CDataObj::Draw(bool lengthLabel, uint32_t)
{
    // The base form draws only the length label and ignores the colour.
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
    // The object is already entered under this id, so the map is not touched.
    if (id == m_id && m_owner->GetObject(id) == this)
        return true;
    CDataObj* holder = m_owner->GetObject(id);
    if (holder && holder != this)
        return false;
    // The old entry is removed only when it is this object, so another object's entry stays.
    // Example: moving from 5 to free id 9 removes 5, maps 9 and sets m_id to 9.
    if (m_id != id && m_owner->GetObject(m_id) == this)
        m_owner->UnmapObject(m_id);
    m_owner->MapObject(id, this);
    m_id = id;
    return true;
}

int CDataObj::NumPoints() const
{
    // m_type must match the object's real class, or the static casts here and in Point, ReplacePt,
    // Delete and CopyProp are undefined.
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
        // Index 0 is the first end and 1 the second. Any other index gives null.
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
    // Compares addresses, not ids. The result is -1 when the point is unused or null.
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
    // With null ids, the points are only counted.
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
    // Example: a line whose two ends are both point 7 lists 7 once and returns 1.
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
    // An object with no points has no corners. A circle's single centre is both first and last.
    if (n <= 0)
        return false;
    const CPointF* first = Point(0);
    const CPointF* last = Point(n - 1);
    return (first && first->GetID() == id) || (last && last->GetID() == id);
}

void CDataObj::ReplacePt(int oldId, int newId)
{
    // The point is looked up in the store and passed on as returned, null included.
    if (oldId == newId || !m_owner)
        return;
    CPointF* pt = m_owner->GetPoint(newId);
    switch (m_type)
    {
    case OBJ_LINE:
    {
        CLine* line = static_cast<CLine*>(this);
        // A line replaces only the first matching end, checking pt1 first. A spline replaces every
        // matching index.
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
        // A point exactly at tol counts. Ties keep the earlier index, since the comparison is
        // strict.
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
    // Null points are skipped, so the record holds one entry for each point present. LoadPts skips
    // the same indexes.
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
        // Stops at the first unreadable entry or one that is not a coordinate. Earlier points keep
        // their new positions and later ones their old. refs and id are read and dropped.
        if (!(file->Read(refs) && file->Read(id) && file->Read(gen) && file->Read(x) && file->Read(y) &&
              file->Read(yard)) ||
            !CMathOp::IsCoordinate(x, y))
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
    // The point is deleted once its count reaches zero or below, from the point store it names
    // itself.
    if (pt->DecrementRefCount() <= 0)
    {
        if (CPointManage* pm = pt->GetPM())
            pm->DeletePoint(pt->GetID());
    }
}

void CDataObj::Delete()
{
    // The geometry stamp is touched before any point goes.
    CGeometryStamp::Touch();
    switch (m_type)
    {
    case OBJ_LINE:
    {
        CLine* line = static_cast<CLine*>(this);
        CPointF* a = line->m_pt1;
        CPointF* b = line->m_pt2;
        // Ends are nulled first, so the line never refers to a point that ReleasePoint has
        // deleted.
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
        // Keeps removing index 0 while the count is above zero, which relies on DeletePoint
        // shrinking the count.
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
    // The object must not be touched after Delete, and it must have been created with new.
    delete this;
}

void CDataObj::CopyProp(const CDataObj* from)
{
    // Type, id, store, selection and points are not copied. The spline point mode passes only from
    // one spline to another.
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
    // A buffer left failed by an earlier call is reset before reuse.
    if (s.Failed())
        s.Destroy();
    s.SeekToBegin();
    s.Write(int32_t(m_type));
    s.Write(int32_t(m_lineType));
    s.Write(m_colorEnabled);
    // The colour is written only when enabled. Example: changing the colour of an object with
    // colour off leaves it clean.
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
    // At least one byte is allocated, and Attach hands the copy to the signature. If allocation
    // fails, the result is still dirty and the old signature stays.
    char* copy = static_cast<char*>(std::malloc(size_t(size > 0 ? size : 1)));
    if (copy)
    {
        std::memcpy(copy, s.GetData(), size_t(size));
        m_signature.Attach(copy, size);
    }
    return true;
}

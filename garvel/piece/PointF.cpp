/*
 * Holds one shared point's position and the operations on it: hit testing, moving, rotating,
 * copying, unit change, and saving and loading its record. Every method that changes the position
 * or the generating data calls CGeometryStamp::Touch, so anything keyed to the geometry stamp sees
 * the change. Save and Load use the same field order. LoadCad1 reads the older record, where the
 * position comes from a per-size table.
 */
#include "garvel/piece/PointF.h"

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PointManage.h"

bool CPointF::HitTest(float px, float py, float tol, float* d) const
{
    // d receives the distance on a miss too, not only on a hit.
    const float dist = CMathOp::Dist(m_x, m_y, px, py);
    if (d)
        *d = dist;
    return dist <= tol;
}

void CPointF::Offset(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
    CGeometryStamp::Touch();
}

void CPointF::Rotate(const CPointF* centre, float angle)
{
    if (centre)
        Rotate(centre->m_x, centre->m_y, angle);
}

void CPointF::Rotate(float cx, float cy, float angle)
{
    CMathOp::Rotate(m_x, m_y, angle, cx, cy);
    CGeometryStamp::Touch();
}

void CPointF::CopyData(const CPointF* from)
{
    // A null source or the point itself leaves everything unchanged.
    if (!from || from == this)
        return;
    m_genIndex = from->m_genIndex;
    m_x = from->m_x;
    m_y = from->m_y;
    m_yardType = from->m_yardType;
    CGeometryStamp::Touch();
}

void CPointF::ChangeUnit(UNIT from, UNIT to)
{
    m_x = CUnit::FromTo(from, to, m_x);
    m_y = CUnit::FromTo(from, to, m_y);
    CGeometryStamp::Touch();
}

void CPointF::Destroy()
{
    // Every field but the owner returns to its initial value. Load and LoadCad1 call this first,
    // so fields a short record never reaches keep these defaults.
    m_refCount = 0;
    m_id = -1;
    m_genIndex = -1;
    m_x = m_y = 0;
    m_yardType = 0;
    CGeometryStamp::Touch();
}

bool CPointF::Save(CMemFile* file) const
{
    if (!file)
        return false;
    // Six fields of 4+4+4+4+4+1 bytes, 21 in all, matching CPointF::RecordSize, which LoadBlock
    // uses to bound a record count.
    file->Write(int32_t(m_refCount.load()));
    file->Write(int32_t(m_id));
    file->Write(int32_t(m_genIndex));
    file->Write(m_x);
    file->Write(m_y);
    file->Write(char(m_yardType));
    return true;
}

bool CPointF::Load(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    int32_t refs = 0, id = -1, gen = -1;
    char yard = 0;
    const bool ok = file->Read(refs) && file->Read(id) && file->Read(gen) && file->Read(m_x) && file->Read(m_y) &&
                    file->Read(yard);
    // The fields read are stored even when a later read failed; the false result makes LoadBlock
    // delete the point.
    m_refCount = refs;
    m_id = id;
    m_genIndex = gen;
    m_yardType = static_cast<signed char>(yard);
    return ok && CMathOp::IsCoordinate(m_x, m_y);
}

bool CPointF::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    int32_t refs = 0, id = -1, gen = -1;
    bool ok = file->Read(refs) && file->Read(id) && file->Read(gen);
    m_refCount = refs;
    m_id = id;
    m_genIndex = gen;
    // The older layout kept the point's position for every size in a table:
    // the column of this size, else the base size, else the first column.
    CGrid table;
    // The table is loaded before ok is tested, so its bytes are consumed even when the header read
    // failed.
    ok = table.Load(file) && ok;
    CColumn* column = nullptr;
    const CDataManage* store = m_owner ? m_owner->GetDM() : nullptr;
    if (store)
        column = table.GetColumn(store->GetSize());
    if (!column)
    {
        const wxString primary = table.GetPrimary(false);
        if (!primary.empty())
            column = table.GetColumn(primary);
    }
    if (!column)
        column = table.GetColumn(0);
    if (column)
    {
        m_x = column->GetAsFloat(0);
        m_y = column->GetAsFloat(1);
    }
    return ok && CMathOp::IsCoordinate(m_x, m_y);
}

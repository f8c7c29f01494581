/*
 * Holds, copies, streams and repairs the recipe for one constructed point: a kind number and a
 * parameter object of that kind's class, which NewParam creates and the method owns. Copying and
 * SetKind build the new parameters before Free releases the old ones, so a source held inside the
 * old parameters is still readable. Load and LoadNested both go through LoadKinds and differ only
 * in the range of kinds they accept. Kinds 7 and 8 carry a nested method, which Nested exposes for
 * Save's check and which RepairYard visits before the outer table.
 */
#include "garvel/piece/PtGenMethod.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmParam.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"

CPtGenMethod::CPtGenMethod(const CPtGenMethod& other)
{
    *this = other;
}

CPtGenMethod& CPtGenMethod::operator=(const CPtGenMethod& other)
{
    // Self-assignment would also survive the copy-first order below; returning here only skips the
    // needless allocation.
    if (this == &other)
        return *this;
    // The copy is made before our parameters go: the source may lie inside
    // them (a nested method of this very method).
    const int32_t kind = other.m_kind;
    pgmParam* copy = NewParam(kind);
    // A kind NewParam does not know gives a null copy, so only the kind number is copied, as Load
    // would have kept it.
    if (copy && other.m_param)
        *copy = *other.m_param;
    Free();
    m_kind = kind;
    m_param = copy;
    return *this;
}

CPtGenMethod::~CPtGenMethod()
{
    Free();
}

pgmParam* CPtGenMethod::SetKind(int32_t kind)
{
    // Same order as operator=: the parameters exist before the old ones are freed, and a kind
    // outside 1 to 18 leaves m_param null.
    pgmParam* param = NewParam(kind);
    Free();
    m_kind = kind;
    m_param = param;
    return param;
}

void CPtGenMethod::Free()
{
    m_kind = 0;
    delete m_param;
    m_param = nullptr;
}

const CPtGenMethod* CPtGenMethod::Nested() const
{
    if (!m_param)
        return nullptr;
    // Only kinds 7 and 8 nest a method; every other kind, and a method without parameters, reports
    // none.
    if (m_kind == pgmDirLen::Kind)
        return &static_cast<const pgmDirLen*>(m_param)->dirPt;
    if (m_kind == pgmParallel::Kind)
        return &static_cast<const pgmParallel*>(m_param)->target;
    return nullptr;
}

bool CPtGenMethod::Save(CMemFile* file) const
{
    const CPtGenMethod* nested = Nested();
    // Refuses before anything is written, e.g. a kind 7 method whose dirPt is itself kind 7, which
    // LoadNested would reject on reading.
    if (!file || (nested && !IsNestedKind(nested->m_kind)) || !file->Write(m_kind))
        return false;
    // Kind 0 and an unknown kind have no parameters, so their record is the kind alone.
    return !m_param || m_param->Save(file);
}

bool CPtGenMethod::Load(CMemFile* file)
{
    // Top-level methods take kinds 1 to 18; kind 0 is accepted separately inside LoadKinds.
    return LoadKinds(file, 1, KindCount);
}

bool CPtGenMethod::LoadNested(CMemFile* file)
{
    return LoadKinds(file, FirstNestedKind, LastNestedKind);
}

bool CPtGenMethod::LoadKinds(CMemFile* file, int32_t first, int32_t last)
{
    // The method is emptied first, so every early return below leaves no stale parameters behind.
    Free();
    int32_t kind = 0;
    if (!file || !file->Read(kind))
        return false;
    // A kind we cannot read is kept, so that the evaluator refuses it; its
    // parameters are not read, as their layout is unknown.
    m_kind = kind;
    // An unset method's record ends right after its kind.
    if (kind == 0)
        return true;
    // The out-of-range kind stays in m_kind with null parameters; for a nested record, kind 7
    // fails here before its own nested record could be read.
    if (kind < first || kind > last)
        return false;
    pgmParam* param = NewParam(kind);
    if (!param)
        return true;
    if (!param->Load(file))
    {
        // Half a set of parameters must not construct a point.
        delete param;
        m_kind = 0;
        return false;
    }
    // Parameters are attached only after a complete read.
    m_param = param;
    return true;
}

void CPtGenMethod::RepairYard(RepairFunc repair, CGrid* sizeTable)
{
    if (!repair || !m_param)
        return;
    // Stays null for the kinds without a per-size table, and repair is then not called.
    CGrid* table = nullptr;
    switch (m_kind)
    {
    case pgmCapObjLen::Kind:
        table = &static_cast<pgmCapObjLen*>(m_param)->lenTable;
        break;
    case pgmCapObjLenCross::Kind:
        table = &static_cast<pgmCapObjLenCross*>(m_param)->lenTable;
        break;
    case pgmDirLen::Kind:
    {
        pgmDirLen* param = static_cast<pgmDirLen*>(m_param);
        // The nested method is repaired before the outer method's own table.
        param->dirPt.RepairYard(repair, sizeTable);
        table = &param->lenTable;
        break;
    }
    case pgmParallel::Kind:
    {
        pgmParallel* param = static_cast<pgmParallel*>(m_param);
        param->target.RepairYard(repair, sizeTable);
        table = &param->distTable;
        break;
    }
    case pgmParallelFree::Kind:
        table = &static_cast<pgmParallelFree*>(m_param)->distTable;
        break;
    case pgmAngleLen::Kind:
        table = &static_cast<pgmAngleLen*>(m_param)->lenTable;
        break;
    case pgmRotate::Kind:
        table = &static_cast<pgmRotate*>(m_param)->lenTable;
        break;
    case pgmDivider::Kind:
        table = &static_cast<pgmDivider*>(m_param)->distTable;
        break;
    case pgmDividerApeak::Kind:
        table = &static_cast<pgmDividerApeak*>(m_param)->distTable;
        break;
    case pgmApeakFoot::Kind:
        table = &static_cast<pgmApeakFoot*>(m_param)->lenTable;
        break;
    case pgmApeak::Kind:
        table = &static_cast<pgmApeak*>(m_param)->lenTable;
        break;
    case pgmAngleLen2::Kind:
        table = &static_cast<pgmAngleLen2*>(m_param)->lenTable;
        break;
    case pgmRotate2::Kind:
        table = &static_cast<pgmRotate2*>(m_param)->lenTable;
        break;
    default: // kinds 1, 2, 5, 6 and 16 have no table
        break;
    }
    if (table)
        repair(sizeTable, table);
}

// The caller owns the returned object; kind 0 and any number outside 1 to 18 give null.
pgmParam* CPtGenMethod::NewParam(int32_t kind)
{
    switch (kind)
    {
    case pgmFree::Kind:
        return new pgmFree;
    case pgmCapPt::Kind:
        return new pgmCapPt;
    case pgmCapObjLen::Kind:
        return new pgmCapObjLen;
    case pgmCapObjLenCross::Kind:
        return new pgmCapObjLenCross;
    case pgmCapObjScale::Kind:
        return new pgmCapObjScale;
    case pgmCross::Kind:
        return new pgmCross;
    case pgmDirLen::Kind:
        return new pgmDirLen;
    case pgmParallel::Kind:
        return new pgmParallel;
    case pgmParallelFree::Kind:
        return new pgmParallelFree;
    case pgmAngleLen::Kind:
        return new pgmAngleLen;
    case pgmRotate::Kind:
        return new pgmRotate;
    case pgmDivider::Kind:
        return new pgmDivider;
    case pgmDividerApeak::Kind:
        return new pgmDividerApeak;
    case pgmApeakFoot::Kind:
        return new pgmApeakFoot;
    case pgmApeak::Kind:
        return new pgmApeak;
    case pgmApeakApeak::Kind:
        return new pgmApeakApeak;
    case pgmAngleLen2::Kind:
        return new pgmAngleLen2;
    case pgmRotate2::Kind:
        return new pgmRotate2;
    default:
        return nullptr;
    }
}

#include "garvel/piece/PgmCapObjLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjLen::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmCapObjLen read;
    if (!LoadIdIdFlagNumber(file, read, read.objId, read.ptId, read.toStart, read.lenText, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmCapObjLen::Save(CMemFile* file) const
{
    return SaveIdIdFlagNumber(file, *this, objId, ptId, toStart, lenText, lenTable);
}

pgmCapObjLen& pgmCapObjLen::operator=(const pgmParam& other)
{
    if (const pgmCapObjLen* same = dynamic_cast<const pgmCapObjLen*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

#include "garvel/piece/PgmDividerApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmDividerApeak::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmDividerApeak read;
    if (!LoadIdIdFlagNumber(file, read, read.objId, read.ptId, read.reverse, read.distText, read.distTable))
        return false;
    *this = read;
    return true;
}

bool pgmDividerApeak::Save(CMemFile* file) const
{
    return SaveIdIdFlagNumber(file, *this, objId, ptId, reverse, distText, distTable);
}

pgmDividerApeak& pgmDividerApeak::operator=(const pgmParam& other)
{
    if (const pgmDividerApeak* same = dynamic_cast<const pgmDividerApeak*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

/*
 * Reads, writes and assigns the kind 13 point method record with the kind 3 helpers, so both
 * records keep one layout.
 */
#include "garvel/piece/PgmDividerApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmDividerApeak::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmDividerApeak& read) {
        // reverse fills the flag slot that kind 3 uses for toStart.
        return LoadIdIdFlagNumber(file, read, read.objId, read.ptId, read.reverse, read.distText, read.distTable);
    });
}

bool pgmDividerApeak::Save(CMemFile* file) const
{
    return SaveIdIdFlagNumber(file, *this, objId, ptId, reverse, distText, distTable);
}

pgmDividerApeak& pgmDividerApeak::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

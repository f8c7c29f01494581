/*
 * Reads, writes and assigns the kind 3 point method record through the shared id, id, flag and
 * number helpers.
 */
#include "garvel/piece/PgmCapObjLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjLen::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmCapObjLen& read) {
        return LoadIdIdFlagNumber(file, read, read.objId, read.ptId, read.toStart, read.lenText, read.lenTable);
    });
}

bool pgmCapObjLen::Save(CMemFile* file) const
{
    // The same helper pair also serves kinds 4 and 13.
    return SaveIdIdFlagNumber(file, *this, objId, ptId, toStart, lenText, lenTable);
}

pgmCapObjLen& pgmCapObjLen::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

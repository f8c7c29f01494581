/*
 * Reads, writes and assigns the kind 7 point method record, which nests a whole point method for
 * the direction.
 */
#include "garvel/piece/PgmDirLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmDirLen::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmDirLen& read) {
        // The nested method sits between the offsets and the length, in both Load and Save.
        return ReadOffsets(file, read.dx, read.dy) && read.dirPt.LoadNested(file) &&
               ReadNumber(file, read.lenText, read.lenTable);
    });
}

bool pgmDirLen::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && dirPt.Save(file) && WriteNumber(file, lenText, lenTable);
}

pgmDirLen& pgmDirLen::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

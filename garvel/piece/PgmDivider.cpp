/*
 * Reads, writes and assigns the kind 12 point method record: offsets, object id, side flag, then
 * the distance expression and table.
 */
#include "garvel/piece/PgmDivider.h"

#include "garvel/foundation/MemFile.h"

bool pgmDivider::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmDivider& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.objId) && file->Read(read.toStart) &&
               ReadNumber(file, read.distText, read.distTable);
    });
}

bool pgmDivider::Save(CMemFile* file) const
{
    // Writes in the order Load reads.
    return pgmParam::Save(file) && file->Write(objId) && file->Write(toStart) && WriteNumber(file, distText, distTable);
}

pgmDivider& pgmDivider::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

/*
 * Reads, writes and assigns the kind 5 point method record: offsets, object id, then the ratio and
 * the added length.
 */
#include "garvel/piece/PgmCapObjScale.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjScale::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmCapObjScale& read) {
        // Both numbers are plain floats, with no expression text or per-size table.
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.objId) && ReadCoordinate(file, read.ratio) &&
               ReadCoordinate(file, read.addition);
    });
}

bool pgmCapObjScale::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(ratio) && file->Write(addition);
}

pgmCapObjScale& pgmCapObjScale::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

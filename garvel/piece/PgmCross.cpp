/*
 * Reads, writes and assigns the kind 6 point method record: offsets and the ids of the two
 * crossing objects.
 */
#include "garvel/piece/PgmCross.h"

#include "garvel/foundation/MemFile.h"

bool pgmCross::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmCross& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.objId1) && file->Read(read.objId2);
    });
}

bool pgmCross::Save(CMemFile* file) const
{
    // The ids are written in the order Load reads them.
    return pgmParam::Save(file) && file->Write(objId1) && file->Write(objId2);
}

pgmCross& pgmCross::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

/*
 * Reads, writes and assigns the kind 16 point method record: two ids followed by the offsets.
 */
#include "garvel/piece/PgmApeakApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeakApeak::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmApeakApeak& read) {
        return file->Read(read.objId) && file->Read(read.ptId) && ReadOffsets(file, read.dx, read.dy);
    });
}

bool pgmApeakApeak::Save(CMemFile* file) const
{
    // Ids go first and offsets last, as Load reads them.
    return file && file->Write(objId) && file->Write(ptId) && pgmParam::Save(file);
}

pgmApeakApeak& pgmApeakApeak::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

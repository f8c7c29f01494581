/*
 * Reads, writes and assigns the kind 14 point method record: object id, length expression and
 * table, then the offsets.
 */
#include "garvel/piece/PgmApeakFoot.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeakFoot::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmApeakFoot& read) {
        return file->Read(read.objId) && ReadNumber(file, read.lenText, read.lenTable) &&
               ReadOffsets(file, read.dx, read.dy);
    });
}

bool pgmApeakFoot::Save(CMemFile* file) const
{
    // The offsets go last to mirror the read order in Load.
    return file && file->Write(objId) && WriteNumber(file, lenText, lenTable) && pgmParam::Save(file);
}

pgmApeakFoot& pgmApeakFoot::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

/*
 * Reads and writes the rotate record: offsets, the two object ids, the reverse flag, then an angle
 * checked as a model coordinate, then the length's expression and table. Load takes the fields
 * over only when every read succeeds.
 */
#include "garvel/piece/PgmRotate.h"

#include "garvel/foundation/MemFile.h"

bool pgmRotate::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmRotate& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.objId) && file->Read(read.targetId) &&
               file->Read(read.reverse) && ReadCoordinate(file, read.angle) &&
               ReadNumber(file, read.lenText, read.lenTable);
    });
}

bool pgmRotate::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(targetId) && file->Write(reverse) &&
           file->Write(angle) && WriteNumber(file, lenText, lenTable);
}

pgmRotate& pgmRotate::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

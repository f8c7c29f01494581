/*
 * Reads and writes the kind 18 record, laid out as the rotate record except that the angle is a
 * length-checked text instead of a float. No coordinate check applies to the angle, and a failed
 * read leaves the object unchanged.
 */
#include "garvel/piece/PgmRotate2.h"

#include "garvel/foundation/MemFile.h"

bool pgmRotate2::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmRotate2& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.objId) && file->Read(read.targetId) &&
               file->Read(read.reverse) && ReadText(file, read.angleText) &&
               ReadNumber(file, read.lenText, read.lenTable);
    });
}

bool pgmRotate2::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(targetId) && file->Write(reverse) &&
           file->Write(angleText) && WriteNumber(file, lenText, lenTable);
}

pgmRotate2& pgmRotate2::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

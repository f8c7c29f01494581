/*
 * Reads, writes and assigns the kind 15 point method record, whose offsets come last.
 */
#include "garvel/piece/PgmApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeak::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmApeak& read) {
        return file->Read(read.objId) && file->Read(read.targetId) && file->Read(read.reverse) &&
               ReadNumber(file, read.lenText, read.lenTable) && ReadOffsets(file, read.dx, read.dy);
    });
}

bool pgmApeak::Save(CMemFile* file) const
{
    // The offsets are written last through pgmParam::Save, so the order matches Load, which reads
    // them at the end.
    return file && file->Write(objId) && file->Write(targetId) && file->Write(reverse) &&
           WriteNumber(file, lenText, lenTable) && pgmParam::Save(file);
}

pgmApeak& pgmApeak::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

/*
 * Reads, writes and assigns the kind 17 point method record, which differs from kind 10 by storing
 * the angle as an expression text.
 */
#include "garvel/piece/PgmAngleLen2.h"

#include "garvel/foundation/MemFile.h"

bool pgmAngleLen2::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmAngleLen2& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.targetId) && ReadText(file, read.angleText) &&
               ReadNumber(file, read.lenText, read.lenTable);
    });
}

bool pgmAngleLen2::Save(CMemFile* file) const
{
    // The write order matches Load: offsets, target, angle text, then the length.
    return pgmParam::Save(file) && file->Write(targetId) && file->Write(angleText) &&
           WriteNumber(file, lenText, lenTable);
}

pgmAngleLen2& pgmAngleLen2::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

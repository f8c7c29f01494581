/*
 * Reads, writes and assigns the kind 10 point method record; Load and Save must take its fields in
 * the same order.
 */
#include "garvel/piece/PgmAngleLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmAngleLen::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmAngleLen& read) {
        // Each read runs only if the one before it succeeded.
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.targetId) && ReadCoordinate(file, read.angle) &&
               ReadNumber(file, read.lenText, read.lenTable);
    });
}

bool pgmAngleLen::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(targetId) && file->Write(angle) && WriteNumber(file, lenText, lenTable);
}

pgmAngleLen& pgmAngleLen::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

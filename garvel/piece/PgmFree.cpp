/*
 * Reads and writes the free point record in the order dx, dy, x, y. Every float is checked as a
 * model coordinate on load, and a failed read leaves the object unchanged.
 */
#include "garvel/piece/PgmFree.h"

#include "garvel/foundation/MemFile.h"

bool pgmFree::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmFree& read) {
        return ReadOffsets(file, read.dx, read.dy) && ReadCoordinate(file, read.x) && ReadCoordinate(file, read.y);
    });
}

bool pgmFree::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(x) && file->Write(y);
}

pgmFree& pgmFree::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

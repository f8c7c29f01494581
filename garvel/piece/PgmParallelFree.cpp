/*
 * Reads and writes the parallel-free record in the order lineId, reverse, distance. pgmParam::Save
 * is never called here, and assigning from another kind takes only the offsets.
 */
#include "garvel/piece/PgmParallelFree.h"

#include "garvel/foundation/MemFile.h"

bool pgmParallelFree::Load(CMemFile* file)
{
    // The record has no offsets: they become 0.
    return LoadWhole(*this, file, [file](pgmParallelFree& read) {
        return file->Read(read.lineId) && file->Read(read.reverse) && ReadNumber(file, read.distText, read.distTable);
    });
}

bool pgmParallelFree::Save(CMemFile* file) const
{
    return file && file->Write(lineId) && file->Write(reverse) && WriteNumber(file, distText, distTable);
}

pgmParallelFree& pgmParallelFree::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

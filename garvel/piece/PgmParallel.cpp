/*
 * Reads and writes the parallel record, whose line id comes before the offsets. The nested target
 * method loads through LoadNested, and Save writes the same order, so a saved record loads back
 * field for field.
 */
#include "garvel/piece/PgmParallel.h"

#include "garvel/foundation/MemFile.h"

bool pgmParallel::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmParallel& read) {
        return file->Read(read.lineId) && ReadOffsets(file, read.dx, read.dy) && read.target.LoadNested(file) &&
               ReadNumber(file, read.distText, read.distTable);
    });
}

bool pgmParallel::Save(CMemFile* file) const
{
    return file && file->Write(lineId) && pgmParam::Save(file) && target.Save(file) &&
           WriteNumber(file, distText, distTable);
}

pgmParallel& pgmParallel::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

/*
 * Reads, writes and assigns the kind 2 point method record, which holds only the offsets and one
 * point id.
 */
#include "garvel/piece/PgmCapPt.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapPt::Load(CMemFile* file)
{
    return LoadWhole(*this, file, [file](pgmCapPt& read) {
        return ReadOffsets(file, read.dx, read.dy) && file->Read(read.ptId);
    });
}

bool pgmCapPt::Save(CMemFile* file) const
{
    // Offsets first, then the id, as Load reads them.
    return pgmParam::Save(file) && file->Write(ptId);
}

pgmCapPt& pgmCapPt::operator=(const pgmParam& other)
{
    return AssignFrom(*this, other);
}

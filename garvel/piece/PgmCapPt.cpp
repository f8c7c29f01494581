#include "garvel/piece/PgmCapPt.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapPt::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmCapPt read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.ptId))
        return false;
    *this = read;
    return true;
}

bool pgmCapPt::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(ptId);
}

pgmCapPt& pgmCapPt::operator=(const pgmParam& other)
{
    if (const pgmCapPt* same = dynamic_cast<const pgmCapPt*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

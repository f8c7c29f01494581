#include "garvel/piece/PgmFree.h"

#include "garvel/foundation/MemFile.h"

bool pgmFree::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmFree read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.x) || !file->Read(read.y))
        return false;
    *this = read;
    return true;
}

bool pgmFree::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(x) && file->Write(y);
}

pgmFree& pgmFree::operator=(const pgmParam& other)
{
    if (const pgmFree* same = dynamic_cast<const pgmFree*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

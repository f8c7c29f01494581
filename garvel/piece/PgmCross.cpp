#include "garvel/piece/PgmCross.h"

#include "garvel/foundation/MemFile.h"

bool pgmCross::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmCross read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.objId1) || !file->Read(read.objId2))
        return false;
    *this = read;
    return true;
}

bool pgmCross::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId1) && file->Write(objId2);
}

pgmCross& pgmCross::operator=(const pgmParam& other)
{
    if (const pgmCross* same = dynamic_cast<const pgmCross*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

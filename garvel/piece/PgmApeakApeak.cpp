#include "garvel/piece/PgmApeakApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeakApeak::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmApeakApeak read;
    if (!file || !file->Read(read.objId) || !file->Read(read.ptId) || !ReadOffsets(file, read.dx, read.dy))
        return false;
    *this = read;
    return true;
}

bool pgmApeakApeak::Save(CMemFile* file) const
{
    return file && file->Write(objId) && file->Write(ptId) && pgmParam::Save(file);
}

pgmApeakApeak& pgmApeakApeak::operator=(const pgmParam& other)
{
    if (const pgmApeakApeak* same = dynamic_cast<const pgmApeakApeak*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

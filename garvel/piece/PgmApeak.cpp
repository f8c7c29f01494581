#include "garvel/piece/PgmApeak.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeak::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmApeak read;
    if (!file || !file->Read(read.objId) || !file->Read(read.targetId) || !file->Read(read.reverse) ||
        !ReadText(file, read.lenText) || !ReadTable(file, read.lenTable) || !ReadOffsets(file, read.dx, read.dy))
        return false;
    *this = read;
    return true;
}

bool pgmApeak::Save(CMemFile* file) const
{
    return file && file->Write(objId) && file->Write(targetId) && file->Write(reverse) && file->Write(lenText) &&
           lenTable.Save(file) && pgmParam::Save(file);
}

pgmApeak& pgmApeak::operator=(const pgmParam& other)
{
    if (const pgmApeak* same = dynamic_cast<const pgmApeak*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

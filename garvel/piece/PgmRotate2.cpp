#include "garvel/piece/PgmRotate2.h"

#include "garvel/foundation/MemFile.h"

bool pgmRotate2::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmRotate2 read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.objId) || !file->Read(read.targetId) ||
        !file->Read(read.reverse) || !ReadText(file, read.angleText) || !ReadText(file, read.lenText) ||
        !ReadTable(file, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmRotate2::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(targetId) && file->Write(reverse) &&
           file->Write(angleText) && file->Write(lenText) && lenTable.Save(file);
}

pgmRotate2& pgmRotate2::operator=(const pgmParam& other)
{
    if (const pgmRotate2* same = dynamic_cast<const pgmRotate2*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

#include "garvel/piece/PgmAngleLen2.h"

#include "garvel/foundation/MemFile.h"

bool pgmAngleLen2::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmAngleLen2 read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.targetId) ||
        !ReadText(file, read.angleText) || !ReadText(file, read.lenText) || !ReadTable(file, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmAngleLen2::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(targetId) && file->Write(angleText) && file->Write(lenText) &&
           lenTable.Save(file);
}

pgmAngleLen2& pgmAngleLen2::operator=(const pgmParam& other)
{
    if (const pgmAngleLen2* same = dynamic_cast<const pgmAngleLen2*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

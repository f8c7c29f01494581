#include "garvel/piece/PgmAngleLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmAngleLen::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmAngleLen read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.targetId) || !file->Read(read.angle) ||
        !ReadText(file, read.lenText) || !ReadTable(file, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmAngleLen::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(targetId) && file->Write(angle) && file->Write(lenText) &&
           lenTable.Save(file);
}

pgmAngleLen& pgmAngleLen::operator=(const pgmParam& other)
{
    if (const pgmAngleLen* same = dynamic_cast<const pgmAngleLen*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

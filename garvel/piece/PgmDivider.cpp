#include "garvel/piece/PgmDivider.h"

#include "garvel/foundation/MemFile.h"

bool pgmDivider::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmDivider read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.objId) || !file->Read(read.toStart) ||
        !ReadText(file, read.distText) || !ReadTable(file, read.distTable))
        return false;
    *this = read;
    return true;
}

bool pgmDivider::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(toStart) && file->Write(distText) &&
           distTable.Save(file);
}

pgmDivider& pgmDivider::operator=(const pgmParam& other)
{
    if (const pgmDivider* same = dynamic_cast<const pgmDivider*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

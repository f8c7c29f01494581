#include "garvel/piece/PgmRotate.h"

#include "garvel/foundation/MemFile.h"

bool pgmRotate::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmRotate read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.objId) || !file->Read(read.targetId) ||
        !file->Read(read.reverse) || !file->Read(read.angle) || !ReadText(file, read.lenText) ||
        !ReadTable(file, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmRotate::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(targetId) && file->Write(reverse) &&
           file->Write(angle) && file->Write(lenText) && lenTable.Save(file);
}

pgmRotate& pgmRotate::operator=(const pgmParam& other)
{
    if (const pgmRotate* same = dynamic_cast<const pgmRotate*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

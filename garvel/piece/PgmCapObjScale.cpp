#include "garvel/piece/PgmCapObjScale.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjScale::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmCapObjScale read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !file->Read(read.objId) || !file->Read(read.ratio) ||
        !file->Read(read.addition))
        return false;
    *this = read;
    return true;
}

bool pgmCapObjScale::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && file->Write(objId) && file->Write(ratio) && file->Write(addition);
}

pgmCapObjScale& pgmCapObjScale::operator=(const pgmParam& other)
{
    if (const pgmCapObjScale* same = dynamic_cast<const pgmCapObjScale*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

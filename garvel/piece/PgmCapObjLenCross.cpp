#include "garvel/piece/PgmCapObjLenCross.h"

#include "garvel/foundation/MemFile.h"

bool pgmCapObjLenCross::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmCapObjLenCross read;
    if (!LoadIdIdFlagNumber(file, read, read.objId, read.crossObjId, read.toStart, read.lenText, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmCapObjLenCross::Save(CMemFile* file) const
{
    return SaveIdIdFlagNumber(file, *this, objId, crossObjId, toStart, lenText, lenTable);
}

pgmCapObjLenCross& pgmCapObjLenCross::operator=(const pgmParam& other)
{
    if (const pgmCapObjLenCross* same = dynamic_cast<const pgmCapObjLenCross*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

#include "garvel/piece/PgmApeakFoot.h"

#include "garvel/foundation/MemFile.h"

bool pgmApeakFoot::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmApeakFoot read;
    if (!file || !file->Read(read.objId) || !ReadText(file, read.lenText) || !ReadTable(file, read.lenTable) ||
        !ReadOffsets(file, read.dx, read.dy))
        return false;
    *this = read;
    return true;
}

bool pgmApeakFoot::Save(CMemFile* file) const
{
    return file && file->Write(objId) && file->Write(lenText) && lenTable.Save(file) && pgmParam::Save(file);
}

pgmApeakFoot& pgmApeakFoot::operator=(const pgmParam& other)
{
    if (const pgmApeakFoot* same = dynamic_cast<const pgmApeakFoot*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

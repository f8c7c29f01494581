#include "garvel/piece/PgmDirLen.h"

#include "garvel/foundation/MemFile.h"

bool pgmDirLen::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmDirLen read;
    if (!file || !ReadOffsets(file, read.dx, read.dy) || !read.dirPt.LoadNested(file) ||
        !ReadText(file, read.lenText) || !ReadTable(file, read.lenTable))
        return false;
    *this = read;
    return true;
}

bool pgmDirLen::Save(CMemFile* file) const
{
    return pgmParam::Save(file) && dirPt.Save(file) && file->Write(lenText) && lenTable.Save(file);
}

pgmDirLen& pgmDirLen::operator=(const pgmParam& other)
{
    if (const pgmDirLen* same = dynamic_cast<const pgmDirLen*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

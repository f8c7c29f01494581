#include "garvel/piece/PgmParallel.h"

#include "garvel/foundation/MemFile.h"

bool pgmParallel::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was.
    pgmParallel read;
    if (!file || !file->Read(read.lineId) || !ReadOffsets(file, read.dx, read.dy) || !read.target.LoadNested(file) ||
        !ReadText(file, read.distText) || !ReadTable(file, read.distTable))
        return false;
    *this = read;
    return true;
}

bool pgmParallel::Save(CMemFile* file) const
{
    return file && file->Write(lineId) && pgmParam::Save(file) && target.Save(file) && file->Write(distText) &&
           distTable.Save(file);
}

pgmParallel& pgmParallel::operator=(const pgmParam& other)
{
    if (const pgmParallel* same = dynamic_cast<const pgmParallel*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

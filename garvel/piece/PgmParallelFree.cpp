#include "garvel/piece/PgmParallelFree.h"

#include "garvel/foundation/MemFile.h"

bool pgmParallelFree::Load(CMemFile* file)
{
    // Into a fresh object first, so that a damaged record leaves this one
    // as it was. The record has no offsets: they become 0.
    pgmParallelFree read;
    if (!file || !file->Read(read.lineId) || !file->Read(read.reverse) || !ReadText(file, read.distText) ||
        !ReadTable(file, read.distTable))
        return false;
    *this = read;
    return true;
}

bool pgmParallelFree::Save(CMemFile* file) const
{
    return file && file->Write(lineId) && file->Write(reverse) && file->Write(distText) && distTable.Save(file);
}

pgmParallelFree& pgmParallelFree::operator=(const pgmParam& other)
{
    if (const pgmParallelFree* same = dynamic_cast<const pgmParallelFree*>(&other))
        return *this = *same;
    pgmParam::operator=(other);
    return *this;
}

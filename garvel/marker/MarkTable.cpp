/*
 * Writes a table row as file, size and sets in that order; Load reads the same order and stops at
 * the first failed read.
 */
#include "garvel/marker/MarkTable.h"

#include "garvel/foundation/MemFile.h"

bool MARKTABLE::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(file);
    f->Write(size);
    f->Write(sets);
    return !f->Failed();
}

bool MARKTABLE::Load(CMemFile* f)
{
    return f && f->Read(file) && f->Read(size) && f->Read(sets);
}

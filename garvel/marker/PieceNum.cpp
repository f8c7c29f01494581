/*
 * Writes and reads a count record: the base identity record first, then the 32-bit count.
 */
#include "garvel/marker/PieceNum.h"

#include "garvel/foundation/MemFile.h"

bool PIECENUM::Save(CMemFile* f) const
{
    if (!ONEPIECE::Save(f))
        return false;
    f->Write(count);
    return !f->Failed();
}

bool PIECENUM::Load(CMemFile* f)
{
    return ONEPIECE::Load(f) && f->Read(count);
}

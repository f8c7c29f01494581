#include "garvel/marker/CutPiece.h"

#include <cstdint>

#include "garvel/foundation/MemFile.h"

bool CCutPiece::Save(CMemFile* f) const
{
    if (!f)
        return false;
    f->Write(int32_t(0));
    return !f->Failed();
}

bool CCutPiece::Load(CMemFile* f)
{
    int32_t n = 0;
    return f && f->Read(n) && n == 0;
}

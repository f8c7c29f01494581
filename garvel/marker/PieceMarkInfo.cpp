/*
 * Stores one piece's marking data as its ONEPIECE record followed by a count and that many placing
 * methods. Load empties the methods first, refuses a count ReadRecordCount rejects for
 * PIECEMARKMETHOD::MinRecordSize, and keeps the methods read before any that fails.
 */
#include "garvel/marker/PieceMarkInfo.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/marker/RecordCount.h"

bool PIECEMARKINFO::Save(CMemFile* f) const
{
    if (!ONEPIECE::Save(f))
        return false;
    f->Write(int32_t(methods.GetCount()));
    for (size_t i = 0; i < methods.GetCount(); ++i)
        if (!methods[i].Save(f))
            return false;
    return !f->Failed();
}

bool PIECEMARKINFO::Load(CMemFile* f)
{
    methods.Empty();
    if (!ONEPIECE::Load(f))
        return false;
    int32_t n = 0;
    if (!ReadRecordCount(f, n, PIECEMARKMETHOD::MinRecordSize))
        return false;
    // The count has passed ReadRecordCount, so reserving room for it up front is bounded.
    methods.Alloc(size_t(n));
    for (int32_t i = 0; i < n; ++i)
    {
        PIECEMARKMETHOD m;
        if (!m.Load(f))
            return false;
        methods.Add(m);
    }
    return true;
}

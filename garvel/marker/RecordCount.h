#pragma once

#include <cstdint>

#include "garvel/foundation/MemFile.h"

// Reads the count that heads a list of records and checks it against the
// bytes left: each record takes at least minSize bytes, so a count the rest
// of the stream cannot hold is damage, and no list is grown for it.
inline bool ReadRecordCount(CMemFile* file, int32_t& n, int minSize)
{
    if (!file->Read(n) || n < 0)
        return false;
    const int64_t left = int64_t(file->GetLength()) - int64_t(file->GetPos());
    return int64_t(n) * minSize <= left;
}

#pragma once

#include <string>
#include <vector>

#include "garvel/foundation/MemFile.h"
#include "tests/garvel/history/HistoryFixture.h"

// Step 95: the objects of these ids (the first lines drawn are 1, 2, ...)
// made slots of the kind (0 centre, 1 left, 2 right), width and side
// width, without extensions or round ends.
inline std::string SlotStep(int kind, float width, float side, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(int32_t(kind));
    f.Write(width);
    f.Write(side);
    f.Write(0.0f);
    f.Write(0.0f);
    f.Write(OPTIONAL_FIELD_MARKER);
    f.Write(false);
    f.Write(int32_t(ids.size()));
    for (int id : ids)
        f.Write(int32_t(id));
    return Steps::Bytes(f);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "garvel/foundation/MemFile.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/garvel/history/EditFixture.h"

// Payloads of the dart hill and the dart transfers, written the way the
// tools write them.
namespace DartPayloads
{
// Type 29: the two legs.
inline std::string DartHill(int leg1, int leg2)
{
    CMemFile f;
    f.Write(int32_t(leg1));
    f.Write(int32_t(leg2));
    return RecordBytes::Of(f);
}

// Type 31: the legs, the new dart line, the ratio and the objects that turn.
inline std::string TransDart(int a, int b, int line, float ratio, const std::vector<int>& region)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    f.Write(int32_t(line));
    f.Write(ratio);
    Edits::WriteIds(f, region);
    return RecordBytes::Of(f);
}

// Type 32: as type 31, with the rotation centre before the objects.
inline std::string TransDart2(int a, int b, int line, float ratio, int32_t centre, const std::vector<int>& region)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    f.Write(int32_t(line));
    f.Write(ratio);
    f.Write(centre);
    Edits::WriteIds(f, region);
    return RecordBytes::Of(f);
}
} // namespace DartPayloads

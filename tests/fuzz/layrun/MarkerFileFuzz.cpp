// The marker file as Layrun reads it: any bytes give a marker or a reason,
// never a crash; what reads back holds usable pieces.
#include <cmath>
#include <set>
#include <string>

#include "layrun/exchange/MarkerFile.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMarkerFile marker;
    std::string error;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!marker.Parse(bytes, error))
    {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(marker.width > 0 && std::isfinite(marker.width));
    std::set<int> indices;
    for (const MARKERPIECE& p : marker.pieces)
    {
        FUZZ_CHECK(p.index >= 0 && indices.insert(p.index).second);
        FUZZ_CHECK(p.vertices.size() >= 3);
        for (const NESTPOINT& v : p.vertices)
            FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y));
        const std::vector<double> angles = marker.Angles(p);
        FUZZ_CHECK(!angles.empty() && angles.size() <= 8 && angles[0] == 0);
        FUZZ_CHECK(marker.Piece(p.index) == &p);
    }
    return 0;
}

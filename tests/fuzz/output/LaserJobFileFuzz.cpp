// A laser job file (.cmf, .caf) as Server takes it from the network: what
// loads saves to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/LaserJobFile.h"
#include "output/PolylineFArray.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPolylineFArray lines;
    if (!ReadPolylineFArray(data, size, lines))
    {
        FUZZ_CHECK(lines.GetCount() == 0);
        return 0;
    }
    const std::string again = WritePolylineFArray(lines);
    FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    return 0;
}

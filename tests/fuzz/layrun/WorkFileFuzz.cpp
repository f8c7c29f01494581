// The work file as Layrun reads it: any bytes give the actions or a reason.
#include <string>

#include "layrun/exchange/WorkFile.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWorkFile work;
    std::string error;
    if (!work.Parse(std::string(reinterpret_cast<const char*>(data), size), error))
    {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(!work.markerFile.empty() && !work.actions.empty());
    for (const CWorkFile::ACTION& a : work.actions)
        FUZZ_CHECK(a.minutes >= 0 && a.minutes <= 1e6);
    return 0;
}

// A sequence of steps, good and failing, with Undo and Redo between them
// (HistorySequence.h reads it from the bytes): after every operation the
// base size is what replaying its records builds, and the replay does not
// fail.
#include <cstdio>
#include <string>

#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/garvel/HistorySequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string broken = HistorySequence::Run(data, size);
    if (!broken.empty())
        fprintf(stderr, "%s\n", broken.c_str());
    FUZZ_CHECK(broken.empty());
    return 0;
}

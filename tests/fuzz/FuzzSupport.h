#pragma once

#include <cstddef>
#include <cstdint>

// Every fuzz target defines LLVMFuzzerTestOneInput. The same source builds
// two ways: under libFuzzer (scripts/fuzz, clang) it is fuzzed; in the normal
// build ReplayMain.cpp runs it over its saved corpus in tests/fuzz/corpus/,
// so CTest replays every input that once mattered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "garvel/foundation/MemFile.h"

// A stream holding a copy of the fuzzer's bytes.
inline void FillStream(CMemFile& file, const uint8_t* data, size_t size)
{
    const int n = size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size);
    char* copy = static_cast<char*>(std::malloc(size_t(n > 0 ? n : 1)));
    if (n > 0)
        std::memcpy(copy, data, size_t(n));
    file.Attach(copy, n);
}

inline void FillStream(CMemFile& file, const std::string& bytes)
{
    FillStream(file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// What the stream holds, from its start to its length.
inline std::string StreamBytes(const CMemFile& file)
{
    return file.GetData() ? std::string(file.GetData(), size_t(file.GetLength())) : std::string();
}

// Stops the run where a property every reader must keep is broken, so the
// fuzzer reports it like a crash.
#define FUZZ_CHECK(cond)                                                                     \
    do                                                                                       \
    {                                                                                        \
        if (!(cond))                                                                         \
        {                                                                                    \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);        \
            abort();                                                                         \
        }                                                                                    \
    } while (0)

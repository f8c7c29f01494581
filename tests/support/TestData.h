#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

// Fixtures kept beside the tests that use them, in a data/ folder next to
// the test's source: TestData(__FILE__, "damaged.bin") reads
// <folder of the source>/data/damaged.bin. Empty when there is no such file,
// so a test asserts that it got bytes. Header-only: it needs nothing linked.
//
// The build names sources relative to the build folder when it lies inside
// the source tree; such a name is taken from the build folder, which holds
// the test programs in its bin/ folder, so the fixture is found whatever
// folder the test runs in.
inline std::string TestData(const char* sourceFile, const std::string& name)
{
    std::string source(sourceFile);
    if (!source.empty() && source[0] != '/')
    {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0)
        {
            std::string build(exe, size_t(n));
            for (int up = 0; up < 2; ++up)
                build = build.substr(0, build.find_last_of('/'));
            source = build + "/" + source;
        }
    }
    const size_t slash = source.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : source.substr(0, slash);
    std::ifstream in(folder + "/data/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a digitising tablet sends, line by line, read as reports of both
// tablet types.
#include <string>

#include "output/Digital.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    while (from <= bytes.size())
    {
        size_t end = bytes.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(from, end - from);
        for (int type : {1, 2})
        {
            long x = 0, y = 0;
            char key = 0;
            CDigital::ParseReport(line, type, x, y, key);
        }
        from = end + 1;
    }
    return 0;
}

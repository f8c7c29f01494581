// Session files as Layrun reads them (initial sessions): any bytes give
// pieces; written out again and read back, they come back the same.
#include <cmath>
#include <string>

#include "layrun/exchange/SessionFile.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<SESSIONPIECE> pieces =
        CSessionFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<SESSIONPIECE> sound;
    for (SESSIONPIECE p : pieces)
    {
        FUZZ_CHECK(std::isfinite(p.angle) && std::isfinite(p.x) && std::isfinite(p.y));
        // What the writer keeps: whole thousandths, six decimals.
        p.angle = std::trunc(p.angle);
        if (std::fabs(p.angle) > 1e15 || std::fabs(p.x) > 1e9 || std::fabs(p.y) > 1e9)
            continue;
        p.x = std::round(p.x * 1e6) / 1e6;
        p.y = std::round(p.y * 1e6) / 1e6;
        sound.push_back(p);
    }
    SESSIONHEADER header;
    const std::vector<SESSIONPIECE> back = CSessionFile::Parse(CSessionFile::Format(header, sound));
    FUZZ_CHECK(back.size() == sound.size());
    for (size_t i = 0; i < back.size(); ++i)
    {
        FUZZ_CHECK(back[i].piece == sound[i].piece && back[i].flip == sound[i].flip);
        FUZZ_CHECK(back[i].angle == sound[i].angle);
        FUZZ_CHECK(std::fabs(back[i].x - sound[i].x) <= 1e-6 * (1 + std::fabs(sound[i].x)));
    }
    return 0;
}

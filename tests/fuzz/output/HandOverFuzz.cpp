// The hand-over's readers of what another program sends: a request (title
// or path) and the answer with a title. Any bytes are read without harm; a
// request read whole is one the writer can make again byte for byte, and a
// title taken whole is UTF-8 that turns back into its own bytes.
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "platform/HandOver.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    int op = 0;
    wxString path;
    size_t used = 0;
    if (CHandOver::ParseRequest(bytes, size, op, path, used) == CHandOver::Complete)
    {
        FUZZ_CHECK(used <= size);
        if (op == CHandOver::OpPath)
            FUZZ_CHECK(CHandOver::PathRequest(path) == std::string(bytes, used));
        else
            FUZZ_CHECK(op == CHandOver::OpTitle && used == 8);
    }
    // Every prefix of a request is either more to read or already bad.
    for (size_t n = 0; n < size && n < 16; ++n)
    {
        wxString partial;
        size_t u = 0;
        int o = 0;
        if (CHandOver::ParseRequest(bytes, n, o, partial, u) == CHandOver::Complete)
            FUZZ_CHECK(u <= n);
    }
    wxString title;
    if (CHandOver::ParseTitle(bytes, size, title) == CHandOver::Complete)
    {
        const uint32_t n = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                           uint32_t(data[3]) << 24;
        const wxScopedCharBuffer utf8 = title.utf8_str();
        FUZZ_CHECK(std::string(utf8.data(), utf8.length()) == std::string(bytes + 4, n));
    }
    return 0;
}

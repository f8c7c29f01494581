// The hand-over's readers of what another program sends: a request (title
// or path) and the answer with a title. Any bytes are read without harm; a
// request read whole is one the writer can make again byte for byte.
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
    CHandOver::ParseTitle(bytes, size, title);
    return 0;
}

// The reply reader of the command channel's client, over any bytes as the
// server might send them (count and body, cut anywhere). A reply is taken
// only when its count is 1 to 1023 and its body arrived whole, and then
// nothing more was read than the count announced; its text is what the
// body decodes to.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/string.h>

#include "shell/net/Base64.h"
#include "shell/net/ServerReply.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    const auto read = [&](void* bytes, size_t wanted) {
        const size_t n = std::min(wanted, size - at);
        std::memcpy(bytes, data + at, n);
        at += n;
        return n;
    };
    wxString text;
    const bool inStep = ReadServerReply(read, text);

    const uint32_t count =
        size >= 4 ? uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24 : 0;
    const bool whole = size >= 4 && count >= 1 && count <= 1023 && size >= 4 + count;
    FUZZ_CHECK(inStep == whole);
    if (whole)
    {
        FUZZ_CHECK(at == 4 + count);
        FUZZ_CHECK(text == Base64Decode(wxString::From8BitData(reinterpret_cast<const char*>(data) + 4, count)));
        FUZZ_CHECK(text.length() <= 767);
    }
    return 0;
}

// The GB18030 codec at the boundary of every stream and settings file. Any
// bytes decode, and encode back to the same bytes; any text encodes, and its
// bytes decode to a text that encodes to them again.
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "platform/Gb18030.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = CGb18030::Decode(bytes);
    FUZZ_CHECK(CGb18030::Encode(text) == bytes);

    // The same bytes as code points (three bytes each, up to U+10FFFF).
    wxString points;
    for (size_t i = 0; i + 3 <= size; i += 3)
    {
        const uint32_t cp = (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16) % 0x110000;
        points.append(wxUniChar(cp));
    }
    const std::string encoded = CGb18030::Encode(points);
    FUZZ_CHECK(CGb18030::Encode(CGb18030::Decode(encoded)) == encoded);
    return 0;
}

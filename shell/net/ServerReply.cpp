/*
 * Reads one length-prefixed base64 reply through the caller's read function and decodes it into
 * text.
 */
#include "shell/net/ServerReply.h"

#include <cstdint>

#include "shell/net/Base64.h"

namespace {
constexpr uint32_t MaxLength = 1023;
} // namespace

bool ReadServerReply(const std::function<size_t(void* bytes, size_t size)>& read, wxString& text)
{
    text.clear();
    unsigned char header[4];
    if (read(header, sizeof header) != sizeof header)
        return false;
    const uint32_t length = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                            uint32_t(header[3]) << 24;
    if (length < 1 || length > MaxLength)
        return false;
    // The count has been checked to be at most 1023, so body always holds it; no NUL is needed
    // because the length is passed along.
    char body[MaxLength];
    if (read(body, length) != length)
        return false;
    // Base64 is ASCII; any other byte makes the text not base64.
    text = Base64Decode(wxString::From8BitData(body, length));
    return true;
}

#include "shell/net/Base64.h"

#include <cstring>
#include <string>

#include <wx/base64.h>

#include "platform/Gb18030.h"

namespace {
bool IsAlphabet(wxUniChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The text as ASCII when it is well-formed base64 (its length a multiple of
// four already checked), otherwise empty.
std::string WellFormed(const wxString& text)
{
    const size_t n = text.length();
    size_t fill = 0;
    if (text[n - 1] == '=')
        fill = text[n - 2] == '=' ? 2 : 1;
    std::string ascii;
    ascii.reserve(n);
    for (size_t i = 0; i < n - fill; ++i)
    {
        const wxUniChar c = text[i];
        if (!IsAlphabet(c))
            return std::string();
        ascii += char(c.GetValue());
    }
    ascii.append(fill, '=');
    return ascii;
}
} // namespace

wxString Base64Encode(const wxString& text)
{
    const std::string bytes = CGb18030::Encode(text);
    if (bytes.empty())
        return wxString();
    return wxBase64Encode(bytes.data(), bytes.size());
}

wxString Base64Decode(const wxString& text)
{
    if (text.empty() || text.length() % 4 != 0)
        return wxString();
    const std::string ascii = WellFormed(text);
    if (ascii.empty())
        return wxString();
    const wxMemoryBuffer bytes = wxBase64Decode(ascii.data(), ascii.size(), wxBase64DecodeMode_Strict);
    const char* data = static_cast<const char*>(bytes.GetData());
    const size_t length = bytes.GetDataLen();
    if (!data || length == 0)
        return wxString();
    const void* nul = std::memchr(data, '\0', length);
    return CGb18030::Decode(data, nul ? size_t(static_cast<const char*>(nul) - data) : length);
}

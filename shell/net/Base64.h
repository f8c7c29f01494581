#pragma once

#include <wx/string.h>

// The text coding of the server's command channel: base64 as RFC 4648 has it
// (standard alphabet, "=" fill, no line breaks) over the text's 8-bit bytes
// (GB18030, as every stream carries text).

// The empty text for the empty text.
wxString Base64Encode(const wxString& text);
// The text whose bytes the base64 text holds, up to its first zero byte.
// The empty text when the length is 0 or not a multiple of 4, or when the
// text is not base64 (a character outside the alphabet, "=" anywhere but in
// the last two places).
wxString Base64Decode(const wxString& text);

#pragma once

#include <string>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// Converts between text in memory and the 8-bit bytes that documents,
// records and streams carry. Those bytes are GB18030, which for every GBK
// text is the same bytes as GBK, so files written by older versions read
// unchanged.
//
// A byte sequence that is not valid GB18030 is not an error: each such byte
// becomes the character U+DC00 + byte (a lone surrogate, which no real text
// contains), and Encode turns it back into the same byte. Bytes read from a
// damaged or foreign file therefore survive a load and save unchanged.
class PLATFORM_API CGb18030
{
public:
    static std::string Encode(const wxString& text);
    static wxString Decode(const char* data, size_t size);
    static wxString Decode(const std::string& bytes) { return Decode(bytes.data(), bytes.size()); }

    // The character that stands for an undecodable byte.
    static wxUniChar EscapeOf(unsigned char byte) { return wxUniChar(0xDC00u + byte); }
};

/*
 * Writes a double in fixed notation through std::to_chars, which ignores the locale, and returns
 * the characters either as bytes or as a wxString made from those bytes.
 */
#include "garvel/foundation/NumberText.h"

#include <cfloat>
#include <charconv>

std::string CNumberText::FixedAscii(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Room for the longest double: its integer digits, the sign and the point.
    std::string text(size_t(DBL_MAX_10_EXP + 3 + decimals), '\0');
    char* begin = &text[0];
    const std::to_chars_result end =
        std::to_chars(begin, begin + text.size(), value, std::chars_format::fixed, decimals);
    // On a conversion error the result is empty rather than the zero-filled buffer.
    text.resize(end.ec == std::errc() ? size_t(end.ptr - begin) : 0);
    return text;
}

wxString CNumberText::Fixed(double value, int decimals)
{
    const std::string text = FixedAscii(value, decimals);
    return wxString::FromAscii(text.data(), text.size());
}

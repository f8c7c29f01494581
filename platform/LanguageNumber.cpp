#include "platform/LanguageNumber.h"

#include <wx/language.h>

namespace {
const struct
{
    long number;
    wxLanguage language;
} Languages[] = {
    {CLanguageNumber::ChineseSimplified, wxLANGUAGE_CHINESE_SIMPLIFIED},
    {CLanguageNumber::ChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL},
    {CLanguageNumber::English, wxLANGUAGE_ENGLISH},
    {CLanguageNumber::Japanese, wxLANGUAGE_JAPANESE},
};
} // namespace

int CLanguageNumber::ToLanguage(long number)
{
    for (const auto& entry : Languages)
        if (entry.number == number)
            return entry.language;
    return wxLANGUAGE_CHINESE_SIMPLIFIED;
}

long CLanguageNumber::FromLanguage(int language)
{
    for (const auto& entry : Languages)
        if (entry.language == language)
            return entry.number;
    return -1;
}

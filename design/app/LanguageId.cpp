/*
 * Translates the numbers kept under "/Language" to toolkit language ids and back; an unknown value
 * lands on Chinese Simplified in both directions, so reading one and writing it back stores 44.
 */
#include "design/app/LanguageId.h"

#include <wx/language.h>

int CLanguageId::ToWx(long stored)
{
    switch (stored)
    {
    case English:
        return wxLANGUAGE_ENGLISH;
    case ChineseTraditional:
        return wxLANGUAGE_CHINESE_TRADITIONAL;
    case Japanese:
        return wxLANGUAGE_JAPANESE;
    default:
        return wxLANGUAGE_CHINESE_SIMPLIFIED;
    }
}

long CLanguageId::FromWx(int language)
{
    switch (language)
    {
    case wxLANGUAGE_ENGLISH:
        return English;
    case wxLANGUAGE_CHINESE_TRADITIONAL:
        return ChineseTraditional;
    case wxLANGUAGE_JAPANESE:
        return Japanese;
    default:
        return ChineseSimplified;
    }
}

#pragma once

#include "platform/PlatformExport.h"

// The language a user chose is kept under the configuration key "/Language"
// as a number of the toolkit's older numbering, which the stored settings of
// every program still hold: 44 Chinese Simplified, 45 Chinese Traditional,
// 56 English, and 110 Japanese, which the design and marker programs offer. This table turns them into the toolkit's wxLanguage values of
// today and back; the numbers are never handed to the toolkit themselves.
class PLATFORM_API CLanguageNumber
{
public:
    static constexpr long ChineseSimplified = 44;
    static constexpr long ChineseTraditional = 45;
    static constexpr long English = 56;
    static constexpr long Japanese = 110;

    // The wxLanguage of a stored number; a number the programs never store
    // is taken for Chinese Simplified, the language a missing key means.
    static int ToLanguage(long number);
    // The stored number of a wxLanguage; -1 for a language the programs do
    // not offer.
    static long FromLanguage(int language);
};

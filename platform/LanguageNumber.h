#pragma once

#include "platform/PlatformExport.h"

class wxConfigBase;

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
    // is taken for Chinese Simplified.
    static int ToLanguage(long number);
    // The stored number of a wxLanguage; -1 for a language the programs do
    // not offer.
    static long FromLanguage(int language);

    // The language of a user who has chosen none, from the locale of the
    // environment as gettext takes it (LANGUAGE's first entry unless the
    // locale is "C", else LC_ALL, LC_MESSAGES or LANG, the first one set):
    // Chinese Traditional for zh_TW, zh_HK and zh_MO, Chinese Simplified
    // for any other zh, English for every other locale and for none.
    static long FromEnvironment();
    // The number kept under "/Language", FromEnvironment() when the key is
    // missing.
    static long Read(const wxConfigBase& config);
};

/*
 * Tests how the program's stored language numbers map to wxWidgets languages and back, how a
 * number is chosen from the locale variables when none is stored, and how a stored number is read
 * from a configuration.
 */
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/language.h>
#include <wx/sstream.h>

#include "platform/LanguageNumber.h"
#include "tests/support/ScopedEnv.h"

// Only the four numbers below map both ways; they are the numbers written in the configuration,
// not wxWidgets' own values.
TEST(LanguageNumber, StoredNumbersMapToTheToolkitsLanguagesAndBack)
{
    const struct
    {
        long number;
        int language;
    } cases[] = {
        {44, wxLANGUAGE_CHINESE_SIMPLIFIED},
        {45, wxLANGUAGE_CHINESE_TRADITIONAL},
        {56, wxLANGUAGE_ENGLISH},
        {110, wxLANGUAGE_JAPANESE},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CLanguageNumber::ToLanguage(c.number), c.language) << c.number;
        EXPECT_EQ(CLanguageNumber::FromLanguage(c.language), c.number) << c.number;
    }
    // Numbers never stored read as the language a missing key means.
    for (long other : {0L, 1L, 43L, 57L, long(wxLANGUAGE_ENGLISH), -1L})
        EXPECT_EQ(CLanguageNumber::ToLanguage(other), wxLANGUAGE_CHINESE_SIMPLIFIED) << other;
    // A language without a stored number gives -1 rather than a number that would read back as
    // simplified Chinese.
    EXPECT_EQ(CLanguageNumber::FromLanguage(wxLANGUAGE_GERMAN), -1);
}

// Only Chinese locales lead to a Chinese number: zh_CN and zh_SG to simplified, zh_TW and zh_HK to
// traditional, while every other locale, Japanese and unset included, gives English.
TEST(LanguageNumber, WithoutAChoiceTheUsersLocaleDecides)
{
    const struct
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language; // LANGUAGE
        long number;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", nullptr, CLanguageNumber::ChineseSimplified},
        {nullptr, nullptr, "zh_SG", nullptr, CLanguageNumber::ChineseSimplified},
        {nullptr, nullptr, "zh_TW.UTF-8", nullptr, CLanguageNumber::ChineseTraditional},
        {nullptr, nullptr, "zh_HK.Big5-HKSCS", nullptr, CLanguageNumber::ChineseTraditional},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, CLanguageNumber::English},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, CLanguageNumber::English},
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, CLanguageNumber::English},
        {nullptr, nullptr, nullptr, nullptr, CLanguageNumber::English},
        {nullptr, nullptr, "C.UTF-8", nullptr, CLanguageNumber::English},
        {nullptr, nullptr, "zhx_XX", nullptr, CLanguageNumber::English},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", nullptr, CLanguageNumber::English},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", nullptr, CLanguageNumber::ChineseSimplified},
        {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", nullptr, CLanguageNumber::English},
        // LANGUAGE's first entry leads, but not under the "C" locale.
        {nullptr, nullptr, "en_US.UTF-8", "zh_CN:en", CLanguageNumber::ChineseSimplified},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US:zh_CN", CLanguageNumber::English},
        {nullptr, nullptr, "C", "zh_CN", CLanguageNumber::English},
        {nullptr, nullptr, nullptr, "zh_CN", CLanguageNumber::English},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-") + " " + (c.language ? c.language : "-"));
        // Each case sets all four variables through ScopedEnv, so no value from one case carries
        // into the next.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang),
            language("LANGUAGE", c.language);
        EXPECT_EQ(CLanguageNumber::FromEnvironment(), c.number);
    }
}

// LANG alone decides here, giving simplified Chinese, so a case that yields it without a stored
// key shows the locale was used. A Language key in another section is not read.
TEST(LanguageNumber, AStoredNumberWinsOverTheLocale)
{
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), language("LANGUAGE", nullptr);
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    const struct
    {
        const char* stored; // the configuration's text
        long number;
    } cases[] = {
        {"", CLanguageNumber::ChineseSimplified},
        {"[Other]\nLanguage=56\n", CLanguageNumber::ChineseSimplified},
        {"Language=56\n", CLanguageNumber::English},
        {"Language=45\n", CLanguageNumber::ChineseTraditional},
        {"Language=44\n", CLanguageNumber::ChineseSimplified},
        // Kept as it is; ToLanguage decides what it means.
        {"Language=7\n", 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // The configuration is parsed from the text in memory, so no file on disk is involved.
        wxStringInputStream in(wxString::FromUTF8(c.stored));
        wxFileConfig config(in);
        EXPECT_EQ(CLanguageNumber::Read(config), c.number);
    }
}

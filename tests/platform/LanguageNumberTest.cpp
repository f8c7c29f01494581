#include <gtest/gtest.h>

#include <wx/language.h>

#include "platform/LanguageNumber.h"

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
    EXPECT_EQ(CLanguageNumber::FromLanguage(wxLANGUAGE_GERMAN), -1);
}

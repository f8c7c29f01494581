/*
 * Checks length units. FromTo converts between centimetres, millimetres, the inch codes and the
 * ruler unit by fixed float factors, and every one-sided helper must agree with it. GetAsString
 * shows the inch codes as whole inches and reduced fractions, and the other units with three
 * decimals. StringToFloat evaluates typed expressions back to a value, giving 0 on any failure.
 * Names go through the installed wx translation catalogue, and text does not depend on the active
 * locale.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <wx/dcscreen.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "garvel/foundation/Unit.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/MessageCatalogue.h"

namespace {
// Every code, with unknown ones around and between the known.
const UNIT AllUnits[] = {UNIT(-1),   UNIT(0),     UNIT(1),     UNIT_CM,     UNIT_MM,    UNIT_INCH8,
                         UNIT_INCH, UNIT_INCH16, UNIT_INCH32, UNIT_INCH64, UNIT_RULER, UNIT(10)};
} // namespace

TEST(Unit, ConvertsByTheFixedSinglePrecisionFactors)
{
    // Doubling is exact, so 2 in each unit shows twice the factor itself.
    const struct
    {
        UNIT from;
        UNIT to;
        float expected;
    } cases[] = {
        {UNIT_CM, UNIT_MM, 20.0f},
        {UNIT_CM, UNIT_INCH, 2 * 0.39370078f},
        {UNIT_CM, UNIT_RULER, 2 * 0.03f},
        {UNIT_MM, UNIT_CM, 2 * 0.1f},
        {UNIT_MM, UNIT_INCH8, 2 * 0.03937008f},
        {UNIT_MM, UNIT_RULER, 2 * 0.003f},
        {UNIT_INCH, UNIT_CM, 2 * 2.54f},
        {UNIT_INCH16, UNIT_MM, 2 * 25.4f},
        {UNIT_INCH64, UNIT_RULER, 2 * 0.0762f},
        {UNIT_RULER, UNIT_CM, 2 * 33.333332f},
        {UNIT_RULER, UNIT_MM, 2 * 333.33334f},
        {UNIT_RULER, UNIT_INCH32, 26.24672f},
        // the inch codes are one length unit
        {UNIT_INCH8, UNIT_INCH64, 2},
        {UNIT_INCH, UNIT_INCH16, 2},
        // unknown units, at either end, leave the value alone
        {UNIT(1), UNIT_MM, 2},
        {UNIT_CM, UNIT(1), 2},
        {UNIT(10), UNIT_INCH, 2},
        {UNIT_RULER, UNIT(0), 2},
        {UNIT_CM, UNIT_CM, 2},
        {UNIT_RULER, UNIT_RULER, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Compared exactly, not with a tolerance, so any change to a factor's float value shows
        // here.
        EXPECT_EQ(CUnit::FromTo(c.from, c.to, 2.0f), c.expected);
    }
}

TEST(Unit, ConversionFunctionsAgreeWithFromTo)
{
    for (const UNIT u : AllUnits)
    {
        SCOPED_TRACE(testing::Message() << "unit " << u);
        const float v = 7.25f;
        EXPECT_EQ(CUnit::ToCM(u, v), CUnit::FromTo(u, UNIT_CM, v));
        EXPECT_EQ(CUnit::ToMM(u, v), CUnit::FromTo(u, UNIT_MM, v));
        EXPECT_EQ(CUnit::ToInch(u, v), CUnit::FromTo(u, UNIT_INCH, v));
        EXPECT_EQ(CUnit::ToRuler(u, v), CUnit::FromTo(u, UNIT_RULER, v));
        EXPECT_EQ(CUnit::CMTo(v, u), CUnit::FromTo(UNIT_CM, u, v));
        EXPECT_EQ(CUnit::MMTo(v, u), CUnit::FromTo(UNIT_MM, u, v));
        // InchTo is checked against UNIT_INCH8 as source; since all inch codes convert alike, any
        // of them gives the same result.
        EXPECT_EQ(CUnit::InchTo(v, u), CUnit::FromTo(UNIT_INCH8, u, v));
        EXPECT_EQ(CUnit::RulerTo(v, u), CUnit::FromTo(UNIT_RULER, u, v));
    }
}

TEST(Unit, KnownConversions)
{
    EXPECT_EQ(CUnit::CMTo(0.5f, UNIT_MM), 5.0f);
    EXPECT_EQ(CUnit::CMTo(0.5f, UNIT_INCH8), 0.19685039f);
    EXPECT_EQ(CUnit::ToCM(UNIT_RULER, 1.0f), 33.333332f);
    EXPECT_EQ(CUnit::ToInch(UNIT_RULER, 2.0f), 26.24672f);
    EXPECT_EQ(CUnit::FromTo(UNIT_CM, UNIT_CM, 7.0f), 7.0f);
    EXPECT_EQ(CUnit::FromTo(UNIT(1), UNIT_MM, 7.0f), 7.0f);
}

TEST(Unit, NamesWithoutACatalogue)
{
    // Skips when a catalogue is already installed, since the names would then come back
    // translated.
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed";
    const struct
    {
        UNIT unit;
        const char* name;
    } cases[] = {
        {UNIT_CM, "CM"},       {UNIT_MM, "MM"},         {UNIT_INCH8, "INCH"},  {UNIT_INCH, "INCH"},
        {UNIT_INCH16, "INCH"}, {UNIT_INCH32, "INCH"},   {UNIT_INCH64, "INCH"}, {UNIT_RULER, "RULER"},
        {UNIT(1), "Unknown"},  {UNIT(0), "Unknown"},    {UNIT(10), "Unknown"}, {UNIT(-1), "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUnit::GetUnitName(c.unit), c.name) << "unit " << c.unit;
}

TEST(Unit, NamesComeThroughTheCatalogue)
{
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed already";
    // Installs a catalogue for the domain "garvel" with three entries for the scope of the test; a
    // name without an entry falls back to its untranslated text.
    ScopedTranslations catalogue(wxS("garvel"), {{"CM", "厘米"}, {"INCH", "英寸"}, {"Unknown", "未知"}});
    ASSERT_TRUE(catalogue.Loaded());
    EXPECT_EQ(CUnit::GetUnitName(UNIT_CM), wxString::FromUTF8("厘米"));
    EXPECT_EQ(CUnit::GetUnitName(UNIT_INCH32), wxString::FromUTF8("英寸"));
    EXPECT_EQ(CUnit::GetUnitName(UNIT_MM), "MM"); // not in the catalogue
    EXPECT_EQ(CUnit::GetUnitName(UNIT(1)), wxString::FromUTF8("未知"));
}

TEST(Unit, ShowsValuesInTheUnitsStyle)
{
    // An inch code rounds the value to its step, from eighths for UNIT_INCH8 to sixty-fourths for
    // UNIT_INCH64. It reduces the fraction and puts an apostrophe after the whole part. A zero
    // whole part is dropped when a fraction remains, and a result rounding to zero shows "0'"
    // without sign. For example, 2.99 is 23.92 eighths, rounded to 24, giving "3'"; 0.1875 is 1.5
    // eighths, rounded away from zero to 2, giving "1/4". UNIT_INCH shows three decimals like the
    // other units.
    const struct
    {
        UNIT unit;
        float value;
        const char* text;
    } cases[] = {
        {UNIT_INCH8, 2.5f, "2'1/2"},
        {UNIT_INCH16, 0.0625f, "1/16"},
        {UNIT_INCH8, 2.99f, "3'"}, // the eighths round up to a whole inch
        {UNIT_INCH64, -1.75f, "-1'3/4"},
        {UNIT_INCH8, 0.0f, "0'"},
        {UNIT_INCH8, -0.0f, "0'"},
        {UNIT_INCH8, -0.01f, "0'"},
        {UNIT_INCH8, -0.5f, "-1/2"},
        {UNIT_INCH8, 0.0625f, "1/8"},  // half an eighth rounds away from zero
        {UNIT_INCH8, -0.0625f, "-1/8"},
        {UNIT_INCH8, 0.1875f, "1/4"},  // 1.5 eighths
        {UNIT_INCH8, 3.0f, "3'"},
        {UNIT_INCH32, 0.03125f, "1/32"},
        {UNIT_INCH32, 10.75f, "10'3/4"},
        {UNIT_INCH64, 1.015625f, "1'1/64"},
        {UNIT_INCH64, 0.984375f, "63/64"},
        {UNIT_INCH16, 7.9999f, "8'"},
        {UNIT_INCH, 2.5f, "2.500"},
        {UNIT_CM, 1.0f, "1.000"},
        {UNIT_CM, -2.5f, "-2.500"},
        {UNIT_MM, 12.3456f, "12.346"},
        {UNIT_RULER, 0.0f, "0.000"},
        {UNIT(1), 2.5f, "2.500"},
        {UNIT(0), 1234567.0f, "1234567.000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", " << c.value);
        EXPECT_EQ(CUnit::GetAsString(c.unit, c.value), c.text);
    }
}

TEST(Unit, ReadsWhatTheUserTyped)
{
    // Input is evaluated as an expression. The apostrophe joins whole inches and a fraction, and
    // outer spaces are trimmed but inner spaces stop the parse. Text that fails to parse or
    // evaluate, or names nothing can resolve, reads as 0.
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"3'1/4", 3.25f},
        {"10+2.5", 12.5f},
        {"5'3/8", 5.375f},
        {"-1'3/4", -1.75f},
        {" 12.5 ", 12.5f},
        {"2*(3+4)", 14.0f},
        {"", 0.0f},
        {"abc", 0.0f},    // a name with nothing to resolve it
        {"3 + 4", 0.0f},  // does not parse
        {"2+", 0.0f},
        {"1/0", 0.0f},    // parses but does not evaluate
        {"sqrt(-4)", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CUnit::StringToFloat(wxString::FromUTF8(c.text)), c.value);
    }
}

TEST(Unit, ShownValuesReadBack)
{
    // Eighths: exact in every unit's text.
    const float values[] = {0.0f, 2.5f, -1.75f, 0.375f, 13.125f, -0.25f, 100.0f};
    for (const UNIT u : AllUnits)
    {
        for (const float v : values)
        {
            const wxString text = CUnit::GetAsString(u, v);
            // The float must come back exactly, so any rounding in either direction shows as a
            // failure.
            EXPECT_EQ(CUnit::StringToFloat(text), v)
                << "unit " << u << ": " << text.utf8_str();
        }
    }
}

TEST(Unit, TextIgnoresTheLocale)
{
    // Switches to a locale with a decimal comma; the text must still use and accept only the
    // point, so "2,5" reads as 0.
    CommaLocale german;
    ASSERT_TRUE(german.Active());

    EXPECT_EQ(CUnit::GetAsString(UNIT_INCH, 2.5f), "2.500");
    EXPECT_EQ(CUnit::GetAsString(UNIT_MM, -1234.5f), "-1234.500");
    EXPECT_EQ(CUnit::StringToFloat("2.5"), 2.5f);
    EXPECT_EQ(CUnit::StringToFloat("10+.25"), 10.25f);
    EXPECT_EQ(CUnit::StringToFloat("2,5"), 0.0f);
}

TEST(Unit, PixelsOfOneInchAreTwentyFiveMillimetres)
{
    const wxSize ppi = wxScreenDC().GetPPI();
    ASSERT_GT(ppi.x, 0);
    ASSERT_GT(ppi.y, 0);
    float x = float(ppi.x);
    float y = float(ppi.y) * 2;
    // PixelToMM converts both coordinates in place: a screen's pixels per inch along x should come
    // out as 25.4 mm, and twice the y count as 50.8 mm.
    CUnit::PixelToMM(x, y);
    EXPECT_FLOAT_EQ(x, 25.4f);
    EXPECT_FLOAT_EQ(y, 50.8f);
}

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include <wx/string.h>

#include "garvel/foundation/NumberText.h"
#include "tests/support/CommaLocale.h"

TEST(NumberText, WritesAPointAndNoGroupingUnderACommaLocale)
{
    CommaLocale german;
    ASSERT_TRUE(german.Active());
    // The locale is in force: the C library's own formatting takes the comma.
    ASSERT_EQ(wxString::Format("%.1f", 1.5), "1,5");

    const struct
    {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        // The settings and the histories: six decimals.
        {1.5, 6, "1.500000"},
        {-0.125, 6, "-0.125000"},
        {double(0.1f), 6, "0.100000"},
        // Lengths as the user sees them: three decimals.
        {2.5, 3, "2.500"},
        {-1234.5, 3, "-1234.500"},
        // The fields and labels: one, two and four decimals.
        {12.34, 1, "12.3"},
        {1234567.0, 2, "1234567.00"},
        {0.375, 2, "0.38"},
        // An exact tie rounds to even; what only looks like one rounds by
        // the binary value (0.00005 lies just above it).
        {0.125, 2, "0.12"},
        {0.00005, 4, "0.0001"},
        // The sign of what rounds to zero stays.
        {-0.001, 2, "-0.00"},
        {-0.0, 2, "-0.00"},
        {0.0, 0, "0"},
        // Every digit, never an exponent.
        {1e20, 1, "100000000000000000000.0"},
        {double(FLT_MAX), 0, "340282346638528859811704183484516925440"},
        {NAN, 2, "nan"},
        {INFINITY, 3, "inf"},
        {-INFINITY, 3, "-inf"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::string(CNumberText::Fixed(c.value, c.decimals).utf8_str()), c.expected) << c.value << " with " << c.decimals;
        EXPECT_EQ(CNumberText::FixedAscii(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
    }
}

TEST(NumberText, WritesTheLargestDoubleInFull)
{
    const std::string text = CNumberText::FixedAscii(-DBL_MAX, 2);
    // The sign, 309 digits, the point and two decimals.
    ASSERT_EQ(text.size(), 313u);
    EXPECT_EQ(text.substr(0, 18), "-17976931348623157");
    EXPECT_EQ(text.substr(309), "8.00");
}

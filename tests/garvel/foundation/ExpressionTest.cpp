/*
 * Tests for CExpression: SetExpression parses text into a tree, Value evaluates that tree, and
 * GetLastError reports the code left by the latest parse or evaluation. They fix operator
 * precedence, the inch notation built on the ' mark, how whitespace and function names are read,
 * and the error codes. Names are resolved through a callback set with SetVarFunc, whose user
 * pointer SetUserData can swap between evaluations without parsing again. A failed parse leaves no
 * tree, so the next Value fails with code 1. Input nested too deeply is rejected at parse time
 * rather than recursing without bound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>

#include "garvel/foundation/Expression.h"

// Checked at compile time, so making CExpression copyable breaks the build rather than a test.
static_assert(!std::is_copy_constructible<CExpression>::value && !std::is_copy_assignable<CExpression>::value,
              "a copy would share the parse tree");

namespace {
// A text that must parse, and the value Value must then produce with no error.
struct Evaluated
{
    const char* text;
    double value;
};

// A text that parses but fails to evaluate; error is the code GetLastError must report afterwards.
struct Failing
{
    const char* text;
    unsigned long error;
    double value; // what Value still hands out
};

// The size table rows that the callback knows, by name as written.
using Rows = std::map<wxString, double>;

// Lookup callback handed to SetVarFunc; user must point to a Rows. The map compares names exactly,
// so "width" and "Width" are different rows. Returning false for an unknown name makes Value fail
// with code 4.
bool LookUp(const wxString& name, double& value, void* user)
{
    const Rows& rows = *static_cast<const Rows*>(user);
    const auto it = rows.find(name);
    if (it == rows.end())
        return false;
    value = it->second;
    return true;
}

// n is taken as non-negative. Reserving first avoids repeated regrowth for the 100000-copy inputs.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Computed rather than written out, so the asin and atg cases compare against full double
// precision.
const double Pi = std::acos(-1.0);
} // namespace

TEST(Expression, EvaluatesWithItsOwnPrecedence)
{
    // Worked example: "4*-1+2" is 4*(-(1+2)) = -12, because the sign takes the rest of the sum.
    const Evaluated cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"10-4-3", 3},
        {"8/4/2", 1},
        {"10/4", 2.5},
        {"2^3^2", 64},   // left to right
        {"2*3^2", 18},   // powers before products
        {"1+2<3", 2},    // comparisons bind tighter than sums
        {"2^1<2", 2},    // ... and than powers: 2^(1<2)
        {"3>2>1", 0},    // (3>2)>1
        {"1<2", 1},
        {"2<1", 0},
        {"!0", 1},
        {"!5", 0},
        {"!!5", 1},
        {"!0+1", 2},
        {"|-4|", 4},
        {"|2-5|*2", 6},
        {"||-1||", 1},
        {"-2+3", -5}, // the sign takes the rest of the sum
        {"(-2)+3", 1},
        {"4*-1+2", -12},
        {"2--3", 5},
        {"2^0.5", std::sqrt(2.0)},
    };
    for (const Evaluated& c : cases)
    {
        SCOPED_TRACE(c.text);
        CExpression e;
        ASSERT_TRUE(e.SetExpression(c.text));
        // Seeded with -1 so that a Value that never writes v cannot pass.
        double v = -1;
        EXPECT_TRUE(e.Value(v));
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_EQ(e.GetLastError(), 0u);
    }
}

TEST(Expression, ReadsInchesNumbersSpacesAndFunctions)
{
    // "5'3/8" is 5 + 3/8 = 5.375. With no denominator the part after the mark is simply added, so
    // "5'3" is 8. Each further ' adds another term: 5.375 + 1/8 = 5.5.
    const Evaluated cases[] = {
        {"5'3/8", 5.375},
        {"'3/8", 0.375},
        {"5'3", 8},
        {"5'", 5},
        {"'", 0},
        {"5'3/8'1/8", 5.5},
        {"-5'1/2", -5.5},
        {"2*5'1/2", 11},
        {"5'1/2*2", 11},
        {"1+'1/4", 1.25},
        {"5'/8", 0.625}, // no fraction after the mark: (5'0)/8
        {"1.2.3", 1.2},  // the number ends where a second dot would start
        {".5", 0.5},
        {"2.", 2},
        {".", 0},
        {"007", 7},
        {"  12  ", 12},
        {"\t12\r\n", 12},
        {"3+ 4", 7},
        {"3*(  4)", 12},
        {"sin(0)", 0},
        {"SIN 0", 0},
        {"cos 0", 1},
        {"CoS(0)", 1},
        {"SIN 2*3", std::sin(2.0) * 3},
        {"sqrt 16", 4},
        {"exp 0", 1},
        {"log(exp(2))", 2},
        {"tg 0", 0},
        {"ctg(1)", 1 / std::tan(1.0)},
        {"asin 1", Pi / 2},
        {"acos 1", 0},
        {"atg 1", Pi / 4},
        {"sin sin 0", 0},
        {"-sqrt 4+1", -3}, // -(sqrt(4)+1)
    };
    for (const Evaluated& c : cases)
    {
        SCOPED_TRACE(c.text);
        CExpression e;
        ASSERT_TRUE(e.SetExpression(c.text));
        double v = -1;
        EXPECT_TRUE(e.Value(v));
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

// A failed parse leaves GetLastError at 0. Only the following Value reports 1 and zeroes v. Spaces
// are skipped before a number but not after it, so "3 + 4" fails here while "3+ 4" parses.
TEST(Expression, SyntaxErrorsFailToParseAndThenToEvaluate)
{
    const char* const cases[] = {
        "",
        "   ",
        "3 + 4", // spaces after a number are not skipped
        "(3 )",
        "1 2",
        "a b",
        "+1",
        "1+",
        "2*",
        "2^",
        "1<",
        "!",
        "-",
        "(1+2",
        "1+2)",
        "|1",
        "()",
        "SIN",
        "sin ",
        "5'SIN",
        "5'3/",   // a slash promises a denominator
        "5'3/(8)",
        "1,5",
        "a_b",
        "1e5",
        "#",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        CExpression e;
        EXPECT_FALSE(e.SetExpression(text));
        EXPECT_EQ(e.GetLastError(), 0u);
        double v = -1;
        EXPECT_FALSE(e.Value(v));
        EXPECT_EQ(v, 0);
        EXPECT_EQ(e.GetLastError(), 1u);
    }
}

TEST(Expression, TextEndsAtTheEndOfTheStringNotAtAZero)
{
    CExpression e;
    // The explicit length keeps the embedded NUL and the "+2" inside the string. The parser reads
    // all four characters, and the NUL is not accepted.
    EXPECT_FALSE(e.SetExpression(wxString(L"1\0+2", 4)));
}

TEST(Expression, NullTextIsEmpty)
{
    CExpression e;
    EXPECT_FALSE(e.SetExpression(static_cast<const char*>(nullptr)));
}

TEST(Expression, ValueWithoutATreeIsError1)
{
    CExpression e;
    double v = -1;
    EXPECT_FALSE(e.Value(v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(e.GetLastError(), 1u);
}

// Even a valid old tree is discarded when a later parse fails.
TEST(Expression, FailedParseDropsTheOldTree)
{
    CExpression e;
    ASSERT_TRUE(e.SetExpression("2"));
    EXPECT_FALSE(e.SetExpression("2+"));
    double v = -1;
    EXPECT_FALSE(e.Value(v));
    EXPECT_EQ(e.GetLastError(), 1u);
    // and a good parse clears the error again
    ASSERT_TRUE(e.SetExpression("3"));
    EXPECT_EQ(e.GetLastError(), 0u);
    EXPECT_TRUE(e.Value(v));
    EXPECT_EQ(v, 3);
}

TEST(Expression, EvaluationErrorsKeepTheLastCode)
{
    // + and * evaluate their right operand first, the other operators their
    // left, and the later failure's code is the one left.
    const Failing cases[] = {
        {"1/0", 2, -1000},
        {"6/0", 2, -6000},
        {"1+6/0", 2, -5999},
        {"SQRT(-1)", 5, 0},
        {"sqrt(-1)+2", 5, 2},
        {"LOG 0", 5, 0},
        {"log(-1)", 5, 0},
        {"width", 4, 0},
        {"width*2+1", 4, 1},
        {"1/0+sqrt(-1)", 2, -1000},
        {"1/0-sqrt(-1)", 5, -1000},
        {"sqrt(-1)*(1/0)", 5, 0},
        {"(1/0)*sqrt(-1)", 2, 0},
        {"x/0", 2, 0},
        {"5'1/0", 2, -995},
    };
    for (const Failing& c : cases)
    {
        SCOPED_TRACE(c.text);
        CExpression e;
        ASSERT_TRUE(e.SetExpression(c.text));
        double v = -1;
        EXPECT_FALSE(e.Value(v));
        EXPECT_EQ(e.GetLastError(), c.error);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

// Zero is accepted at the edge of each domain: sqrt 0, log 1 and a zero numerator all succeed.
TEST(Expression, DomainEdgesAreNotErrors)
{
    const Evaluated cases[] = {
        {"sqrt 0", 0},
        {"log 1", 0},
        {"0/5", 0},
    };
    for (const Evaluated& c : cases)
    {
        SCOPED_TRACE(c.text);
        CExpression e;
        ASSERT_TRUE(e.SetExpression(c.text));
        double v = -1;
        EXPECT_TRUE(e.Value(v));
        EXPECT_EQ(v, c.value);
    }
}

TEST(Expression, VariablesComeFromTheCallback)
{
    // The names include non-ASCII text and names that begin like functions, so they show that
    // names are read whole before any function match. "5'n/d" is 5 + 3/8, which shows names work
    // inside the inch notation.
    Rows rows = {
        {"width", 10},
        {"Width", 20},
        {wxString::FromUTF8("胸围"), 3},
        {wxString::FromUTF8("袖长2"), 0.5},
        {"sinus", 7},
        {"sin2", 9},
        {"n", 3},
        {"d", 8},
    };
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"width*2+胸围", 23},
        {"Width", 20}, // the name as written reaches the callback
        {"袖长2*4", 2},
        {"width + 4", 14}, // spaces after a name are skipped
        {"( width )", 10},
        {"sinus", 7}, // not the function SIN
        {"sin2", 9},
        {"5'n/d", 5.375},
        {"5'n", 8},
        {"-width+1", -11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CExpression e;
        e.SetVarFunc(&LookUp, &rows);
        ASSERT_TRUE(e.SetExpression(c.text)); // UTF-8
        double v = -1;
        EXPECT_TRUE(e.Value(v));
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(Expression, WideTextParsesTheSameAsUtf8)
{
    Rows rows = {{wxString::FromUTF8("胸围"), 96}};
    CExpression e;
    e.SetVarFunc(&LookUp, &rows);
    ASSERT_TRUE(e.SetExpression(wxString::FromUTF8("胸围/4")));
    double v = 0;
    EXPECT_TRUE(e.Value(v));
    EXPECT_EQ(v, 24);
}

// The tree calls the callback on every Value, so swapping the user data changes the result without
// a new parse.
TEST(Expression, UserDataCanBeSwappedBetweenParses)
{
    Rows small = {{"w", 1}};
    Rows large = {{"w", 100}};
    CExpression e;
    e.SetVarFunc(&LookUp, &small);
    ASSERT_TRUE(e.SetExpression("w+1"));
    double v = 0;
    EXPECT_TRUE(e.Value(v));
    EXPECT_EQ(v, 2);
    e.SetUserData(&large);
    EXPECT_TRUE(e.Value(v));
    EXPECT_EQ(v, 101);
}

TEST(Expression, EachEvaluationReportsItsOwnErrors)
{
    Rows none;
    Rows rows = {{"w", 5}};
    CExpression e;
    e.SetVarFunc(&LookUp, &none);
    ASSERT_TRUE(e.SetExpression("w"));
    double v = 0;
    EXPECT_FALSE(e.Value(v));
    EXPECT_EQ(e.GetLastError(), 4u);

    // The name resolves now: the earlier failure does not stick.
    e.SetUserData(&rows);
    EXPECT_TRUE(e.Value(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(e.GetLastError(), 0u);
}

TEST(Expression, ModerateNestingParses)
{
    // At 100 levels every form of nesting must still parse. cosines applies cos 100 times from 0,
    // matching "cos cos ... 0".
    const int n = 100;
    double cosines = 0;
    for (int i = 0; i < n; ++i)
        cosines = std::cos(cosines);
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        {Repeat("(", n) + "1" + Repeat(")", n), 1},
        {Repeat("|", n) + "-1" + Repeat("|", n), 1},
        {Repeat("!", n) + "0", 0},
        {Repeat("-(", n) + "1" + Repeat(")", n), 1},
        {Repeat("cos ", n) + "0", cosines},
        {"1" + Repeat("+1", 199), 200}, // a sum of 200 terms
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 20));
        CExpression e;
        ASSERT_TRUE(e.SetExpression(c.text.c_str()));
        double v = -1;
        EXPECT_TRUE(e.Value(v));
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}

TEST(Expression, TooDeepInputFailsToParseInsteadOfOverflowingTheStack)
{
    // At 100000 levels each input must fail in SetExpression, and Value then reports 1 as it does
    // after any failed parse. The long sums and powers count too, because they build trees as deep
    // as they are long.
    const int n = 100000;
    const std::string cases[] = {
        Repeat("(", n) + "1" + Repeat(")", n),
        Repeat("(", n),
        Repeat("|", n) + "1" + Repeat("|", n),
        Repeat("!", n) + "0",
        Repeat("-", n) + "1",
        Repeat("sin ", n) + "0",
        "1" + Repeat("'sin ", n) + "0",
        "1" + Repeat("+1", n),  // a left-deep tree as high as the sum is long
        "2" + Repeat("^1", n),
        "1" + Repeat("'", n),
        Repeat("a*", n) + "a",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 20));
        CExpression e;
        EXPECT_FALSE(e.SetExpression(text.c_str()));
        double v = -1;
        EXPECT_FALSE(e.Value(v));
        EXPECT_EQ(e.GetLastError(), 1u);
    }
}

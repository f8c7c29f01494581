// The per-size tables read back from the start of a recorded step: only
// from a step of the types asked for, only when every table reads whole
// (and, when asked, has a base size), and otherwise nothing changed.
#include <string>

#include <gtest/gtest.h>

#include "garvel/history/ActionList.h"
#include "garvel/history/StepSpacing.h"
#include "tests/garvel/history/HistoryFixture.h"

namespace {
std::string Tables(const CGrid& first, const CGrid& second)
{
    CMemFile f;
    first.Save(&f);
    second.Save(&f);
    f.Write(int32_t(7)); // what follows the tables
    return Steps::Bytes(f);
}

RECORD Record(int type, std::string& bytes)
{
    RECORD r;
    r.type = type;
    r.size = int32_t(bytes.size());
    r.data = &bytes[0];
    return r;
}

CGrid Kept()
{
    CGrid t;
    t.AddColumn("kept", 60);
    return t;
}
} // namespace

TEST(StepTablesTest, BothTablesOfTheRightStepAreRead)
{
    std::string bytes = Tables(Steps::SizeValues(-1, 0, 1), Steps::SizeValues(-2, 0, 2));
    const RECORD r = Record(85, bytes);
    CGrid a = Kept(), b = Kept();
    ASSERT_TRUE(ReadStepTables(&r, {85, 86}, {&a, &b}, true));
    EXPECT_FLOAT_EQ(a.GetAsFloat(0, 0), -1);
    EXPECT_FLOAT_EQ(b.GetAsFloat(0, 2), 2);
    EXPECT_EQ(b.GetPrimary(false), "M");
}

TEST(StepTablesTest, AnythingElseLeavesEveryTableAlone)
{
    CGrid noBase = Steps::SizeValues(1, 2, 3);
    noBase.GetColumn(1)->SetAsPrimary(false);
    const std::string whole = Tables(Steps::SizeValues(-1, 0, 1), Steps::SizeValues(-2, 0, 2));
    struct Case
    {
        const char* what;
        int type;
        std::string bytes;
        bool primary;
    } cases[] = {
        {"another step", 20, whole, true},
        {"second table cut short", 85, whole.substr(0, whole.size() / 2 + 20), true},
        {"no bytes", 85, std::string(), true},
        {"no base size", 85, Tables(Steps::SizeValues(-1, 0, 1), noBase), true},
    };
    for (Case& c : cases)
    {
        RECORD r;
        r.type = c.type;
        r.size = int32_t(c.bytes.size());
        r.data = c.bytes.empty() ? nullptr : &c.bytes[0];
        CGrid a = Kept(), b = Kept();
        EXPECT_FALSE(ReadStepTables(&r, {85}, {&a, &b}, c.primary)) << c.what;
        EXPECT_EQ(a.GetColumnCount(), 1) << c.what;
        EXPECT_EQ(b.GetColumn(0)->GetName(), "kept") << c.what;
    }
    EXPECT_FALSE(ReadStepTables(nullptr, {85}, {}, false));
    // Without the base-size check a table without one reads.
    std::string bytes = Tables(noBase, noBase);
    const RECORD r = Record(85, bytes);
    CGrid a, b;
    EXPECT_TRUE(ReadStepTables(&r, {85}, {&a, &b}, false));
}

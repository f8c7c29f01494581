// The step arithmetic of the per-size tables, without a window: what a size
// shows, what a typed step does to the sizes beyond it, and the straight
// line from the base.
#include "design/grading/YardStep.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "tests/design/grading/YardTables.h"

namespace {
// The row's texts as the popup shows them.
std::vector<std::string> Shown(CGrid& grid, int base = -2)
{
    CYardStep line(grid, true, 0, base == -2 ? CYardStep::BaseOf(grid, true) : base, true);
    std::vector<std::string> out;
    for (int i = 0; i < line.GetCount(); ++i)
        out.push_back(std::string(line.GetText(i).utf8_str()));
    return out;
}
} // namespace

TEST(YardStepTest, SizesShowTheirStepTowardsTheBase)
{
    CGrid grid = YardRow({"S", "M", "L"}, "M", {"10", "12", "15"});
    EXPECT_EQ(Shown(grid), (std::vector<std::string>{"2.000", "12.000", "3.000"}));
    // Without a base every size shows its value.
    grid.GetColumn(1)->SetAsPrimary(false);
    EXPECT_EQ(CYardStep::BaseOf(grid, true), -1);
    EXPECT_EQ(Shown(grid), (std::vector<std::string>{"10.000", "12.000", "15.000"}));

    // An empty cell shows nothing, and a size next to it on the base side
    // its own value.
    CGrid gaps = YardRow({"XS", "S", "M", "L", "XL"}, "M", {"7", "", "12", "", "20"});
    EXPECT_EQ(Shown(gaps), (std::vector<std::string>{"7.000", "", "12.000", "", "20.000"}));

    // Inch in eighths: whole inches and a reduced fraction.
    CGrid inch = YardRow({"S", "M", "L"}, "M", {"10", "11.5", "13"}, UNIT_INCH8);
    EXPECT_EQ(inch.GetUnit(), UNIT_INCH8);
    EXPECT_EQ(Shown(inch), (std::vector<std::string>{"1'1/2", "11'1/2", "1'1/2"}));
    CYardStep line(inch, true, 0, 1, true);
    EXPECT_EQ(line.GetEditText(2), wxS("1'1/2"));
}

TEST(YardStepTest, ATypedStepMovesTheSizesBeyondIt)
{
    struct Case
    {
        std::vector<std::string> sizes;
        std::string base;
        std::vector<std::string> before;
        int edited;
        float typed;
        std::vector<float> after;
    } const cases[] = {
        {{"S", "M", "L"}, "M", {"10", "12", "15"}, 2, 4, {10, 12, 16}},
        {{"S", "M", "L"}, "M", {"10", "12", "15"}, 0, 1, {11, 12, 15}},
        // The base moves every size.
        {{"S", "M", "L"}, "M", {"10", "12", "15"}, 1, 20, {18, 20, 23}},
        // A step before the base moves the sizes before it; the others stay.
        {{"XS", "S", "M", "L", "XL"}, "M", {"8", "10", "12", "15", "17"}, 1, 3, {7, 9, 12, 15, 17}},
        {{"XS", "S", "M", "L", "XL"}, "M", {"8", "10", "12", "15", "17"}, 3, 1, {8, 10, 12, 13, 15}},
        // The base first or last.
        {{"S", "M", "L"}, "S", {"10", "12", "15"}, 1, 0.5f, {10, 10.5f, 13.5f}},
        {{"S", "M", "L"}, "L", {"10", "12", "15"}, 0, 5, {7, 12, 15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edited);
        CGrid grid = YardRow(c.sizes, c.base, c.before);
        const int base = CYardStep::BaseOf(grid, true);
        CYardStep line(grid, true, 0, base, true);
        std::vector<float> steps;
        for (int i = 0; i < line.GetCount(); ++i)
            steps.push_back(line.GetShown(i));
        EXPECT_TRUE(line.Type(c.edited, c.typed));
        for (int i = 0; i < line.GetCount(); ++i)
        {
            EXPECT_FLOAT_EQ(grid.GetAsFloat(0, i), c.after[i]) << i;
            // Every other step stays as it was.
            if (i != c.edited && i != base)
            {
                EXPECT_NEAR(line.GetShown(i), steps[i], 1e-5) << i;
            }
        }
        EXPECT_FLOAT_EQ(line.GetShown(c.edited), c.typed);
        // The edited size as "%f" text, those moved along as floats.
        EXPECT_EQ(grid.GetAsVariant(0, c.edited).GetType(), VAR_TEXT);
        EXPECT_EQ(grid.GetAsString(0, c.edited), wxString::FromCDouble(double(c.after[c.edited]), 6));
        for (int i = 0; i < line.GetCount(); ++i)
            if (i != c.edited && grid.GetAsFloat(0, i) != std::stof(c.before[i]))
            {
                EXPECT_EQ(grid.GetAsVariant(0, i).GetType(), VAR_FLOAT) << i;
            }
    }

    CGrid grid = YardRow({"S", "M", "L"}, "M", {"10", "12", "15"});
    CYardStep line(grid, true, 0, 1, true);
    EXPECT_TRUE(line.Type(2, 4));
    EXPECT_EQ(grid.GetAsString(0, 2), wxS("16.000000"));
    // The same step again changes nothing; the base's own text is where an
    // edit of it starts.
    EXPECT_FALSE(line.Type(2, 4));
    EXPECT_TRUE(line.Type(1, 12.5f));
    EXPECT_EQ(line.GetEditText(1), wxS("12.500000"));
    EXPECT_EQ(line.GetEditText(2), wxS("4.000"));
}

TEST(YardStepTest, EmptyCellsStayEmptyAndCountAsZero)
{
    // keepEmpty: an empty cell is never moved; an empty neighbour counts 0.
    CGrid grid = YardRow({"XS", "S", "M", "L", "XL"}, "M", {"7", "", "12", "", "20"});
    CYardStep line(grid, true, 0, 2, true);
    line.Type(2, 13);
    EXPECT_EQ(grid.GetAsString(0, 1), wxString());
    EXPECT_EQ(grid.GetAsString(0, 3), wxString());
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 0), 8);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 4), 21);
    // Typed into L, whose neighbour M has text: a step from M.
    line.Type(3, 2);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 3), 15);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 4), 36);
    // XL after an emptied L is shown and taken as its own value.
    grid.SetAsString(0, 3, wxString());
    EXPECT_FALSE(line.ShowsStep(4));
    line.Type(4, 5);
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 4), 5);

    // Without keepEmpty an empty cell reads 0 and moves like any other.
    CGrid column = YardColumn({"S", "M", "L", "XL"}, "M");
    column.SetAsString(2, 0, wxString());
    CYardStep down(column, false, 0, 1, false);
    EXPECT_EQ(down.GetText(2), wxS("0.000"));
    down.Type(2, 1);
    EXPECT_FLOAT_EQ(column.GetAsFloat(2, 0), 1);
    EXPECT_FLOAT_EQ(column.GetAsFloat(3, 0), 1);
}

TEST(YardStepTest, WithoutABaseANumberIsTheValue)
{
    CGrid grid = YardRow({"S", "M", "L"}, "", {"10", "12", "15"});
    CYardStep line(grid, true, 0, CYardStep::BaseOf(grid, true), true);
    EXPECT_EQ(line.GetBase(), -1);
    EXPECT_TRUE(line.Type(1, 7));
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 0), 10);
    EXPECT_EQ(grid.GetAsString(0, 1), wxS("7.000000"));
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 2), 15);
    EXPECT_FALSE(line.FillLinear(1));
    EXPECT_FLOAT_EQ(line.GetPerSize(2), 0);
}

TEST(YardStepTest, FillsAStraightLineFromTheBase)
{
    CGrid column = YardColumn({"XS", "S", "M", "L", "XL"}, "M");
    column.SetAsFloat(4, 1, 1.0f);
    CYardStep line(column, false, 1, CYardStep::BaseOf(column, false), false);
    EXPECT_EQ(line.GetBase(), 2);
    EXPECT_FLOAT_EQ(line.GetPerSize(4), 0.5f);
    EXPECT_FLOAT_EQ(line.GetPerSize(2), 0);
    EXPECT_TRUE(line.FillLinear(line.GetPerSize(4)));
    const float expected[] = {-1, -0.5f, 0, 0.5f, 1};
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_FLOAT_EQ(column.GetAsFloat(j, 1), expected[j]) << j;
        // Column 0 is another line.
        EXPECT_FLOAT_EQ(column.GetAsFloat(j, 0), 0) << j;
    }
    // No -0 at the base.
    EXPECT_FALSE(std::signbit(column.GetAsFloat(2, 1)));
    for (int j = 0; j < 5; ++j)
        if (j != 2)
        {
            EXPECT_EQ(line.GetText(j), wxS("0.500"));
        }
}

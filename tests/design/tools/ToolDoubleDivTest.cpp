// Double dividers: two points picked, then a press on the new point's
// side with the two lengths typed or taken from the press.
#include <cmath>

#include "design/tools/ToolDoubleDiv.h"
#include "garvel/piece/PgmCapPt.h"
#include "tests/design/tools/DrawToolFixture.h"

namespace {
class ToolDoubleDivTest : public DrawToolTest
{
protected:
    // The ends A (0, 0) and B (10, 0) of a line, picked.
    CToolDoubleDiv* PickAB()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)}});
        a = PointAt(0, 0);
        b = PointAt(10, 0);
        CToolDoubleDiv* tool = Use<CToolDoubleDiv>();
        Click(0, 0);
        Click(10, 0);
        EXPECT_EQ(tool->GetPoints().GetCount(), 2u);
        return tool;
    }

    // The step of a press at (x, y), read up to its two texts.
    void ExpectStep(float x, float y, int side, double textA, double textB)
    {
        Mark();
        Click(x, y);
        const std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolDoubleDiv::StepDoubleDiv);
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Int(), a);
        EXPECT_EQ(r.Int(), b);
        EXPECT_EQ(r.Int(), side);
        for (double expected : {textA, textB})
        {
            const wxString text = r.Text();
            double value = 0;
            EXPECT_TRUE(text.ToCDouble(&value)) << text;
            EXPECT_NEAR(value, expected, 2 * Pixel) << text;
            EXPECT_EQ(text, wxString::Format("%.3f", value)) << "three decimals";
        }
        r.Grid();
        r.Grid();
        EXPECT_TRUE(r.AtEnd());
    }

    int a = -1;
    int b = -1;
};

TEST_F(ToolDoubleDivTest, WithoutLengthsThePressRecordsItsDistancesWithThreeDecimals)
{
    CToolDoubleDiv* tool = PickAB();
    ExpectStep(3, 4, 1, 5.0, std::sqrt(65.0));
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_TRUE(tool->GetPoints().IsEmpty());
}

TEST_F(ToolDoubleDivTest, LengthsThatCannotMeetKeepBothPointsAndMeetingOnesRecord)
{
    CToolDoubleDiv* tool = PickAB();
    SetInputs(wxS("1"), wxS("1"));
    Mark();
    Click(5, 3);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetPoints().GetCount(), 2u);
    EXPECT_TRUE(tool->IsBusy());
    // rA + rB = D: the point lies on A-B.
    SetInputs(wxS("4"), wxS("6"));
    Mark();
    Click(5, 3);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    r.Int();
    r.Int();
    r.Int();
    EXPECT_EQ(r.Text(), wxS("4"));
    EXPECT_EQ(r.Text(), wxS("6"));
    // The new point, with its two lines.
    const CPointF* made = m_canvas->GetActionList()->GetDM()->HitPoint(true, 4, 0, 0.001f);
    EXPECT_NE(made, nullptr);
}

TEST_F(ToolDoubleDivTest, OneLengthTypedCompletesTheOtherFromThePressDirection)
{
    PickAB();
    SetInputs(wxS("-5"));
    // C = A + 5 towards (0, 8): (0, 5), which lies sqrt(125) from B; the
    // typed text is kept as typed.
    Mark();
    Click(0, 8);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    r.Int();
    r.Int();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Text(), wxS("-5"));
    double value = 0;
    EXPECT_TRUE(r.Text().ToCDouble(&value));
    EXPECT_NEAR(value, std::sqrt(125.0), 0.05);
}

TEST(DoubleDivSide, OnTheLineOrLeftOfAToBIsOneAndRightOfItMinusOne)
{
    struct Case
    {
        float x, y;
        int side;
    };
    for (const Case& c : {Case{5, 0, 1}, Case{-5, 0, 1}, Case{5, 3, 1}, Case{5, -3, -1}})
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(CToolDoubleDiv::SideOf(c.x, c.y, 0, 0, 10, 0), c.side);
        // From B to A the sides swap.
        EXPECT_EQ(CToolDoubleDiv::SideOf(c.x, c.y, 10, 0, 0, 0), c.y == 0 ? 1 : -c.side);
    }
}

TEST_F(ToolDoubleDivTest, APressOnOrAboveTheLineRecordsSideOneAndBelowMinusOne)
{
    CToolDoubleDiv* tool = PickAB();
    AlignOrigin();
    ExpectStep(5, 0, 1, 5.0, 5.0);
    Click(0, 0);
    Click(10, 0);
    ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    ExpectStep(5, 3, 1, std::sqrt(34.0), std::sqrt(34.0));
    Click(0, 0);
    Click(10, 0);
    ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    ExpectStep(5, -3, -1, std::sqrt(34.0), std::sqrt(34.0));
}

TEST_F(ToolDoubleDivTest, TheSecondPickNeverTakesAAgainAndPressesOnNothingChangeNothing)
{
    Open({{2, Steps::Line(0, 0, 0.3f, 0)}});
    CToolDoubleDiv* tool = Use<CToolDoubleDiv>();
    Click(20, 20);
    EXPECT_FALSE(tool->IsBusy());
    Click(0, 0);
    ASSERT_EQ(tool->GetPoints().GetCount(), 1u);
    // Nearer A than the other point, but A is not taken twice.
    Click(0.05f, 0);
    ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    const auto* second = static_cast<const pgmCapPt*>(tool->GetPoints().Item(1).GetParam());
    EXPECT_EQ(second->ptId, PointAt(0.3f, 0));
    Key(XK_Escape);
    EXPECT_TRUE(tool->GetPoints().IsEmpty());
}

// The preview shows the point the step makes: with both lengths typed and
// B picked left of A, above the line for a pointer above it.
TEST_F(ToolDoubleDivTest, ThePreviewShowsThePointOnTheRecordedSide)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    CToolDoubleDiv* tool = Use<CToolDoubleDiv>();
    Click(10, 0);
    Click(0, 0);
    ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    SetInputs(wxS("6"), wxS("6"));
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    // C = (5, h), h = sqrt(11): the line A-C passes (7.5, h / 2).
    const float h = std::sqrt(11.0f) / 2;
    Settle();
    MoveTo(4, 6);
    EXPECT_TRUE(ShowsLineNear(At(7.5f, h), colour));
    EXPECT_FALSE(ShowsLineNear(At(7.5f, -h), colour));
    Settle();
    MoveTo(4, -6);
    EXPECT_TRUE(ShowsLineNear(At(7.5f, -h), colour));
    EXPECT_FALSE(ShowsLineNear(At(7.5f, h), colour));
    // The step puts it there too.
    Mark();
    Click(4, 6);
    ASSERT_EQ(StepsSinceMark().size(), 1u);
    StepReader r = StepsSinceMark()[0].Read();
    r.Int();
    r.Int();
    EXPECT_EQ(r.Int(), -1);
    EXPECT_NE(m_canvas->GetDM()->HitPoint(true, 5, 2 * h, 0.01f), nullptr);
}
} // namespace

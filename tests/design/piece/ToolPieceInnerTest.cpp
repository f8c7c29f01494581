// The inner-line tool: a piece picked, objects toggled by clicks and bands
// (never the piece's outline), '+' adding free objects and '-' taking out
// the piece's inner lines.
#include "design/piece/ToolPieceInner.h"

#include <algorithm>

#include "tests/design/piece/PieceToolsFixture.h"

namespace {
std::vector<int> Ids(const wxArrayInt& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

class ToolPieceInnerTest : public TwoPiecesTest
{
protected:
    CToolPieceInner* OpenAndSelect()
    {
        OpenTwoPieces();
        return dynamic_cast<CToolPieceInner*>(SelectTool(CToolPieceInner::ToolId));
    }

    void ExpectOnlyStep(int type, const std::vector<int>& ids)
    {
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, type);
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Text(), wxS("A"));
        ASSERT_EQ(r.Int(), int(ids.size()));
        for (int id : ids)
            EXPECT_EQ(r.Int(), id);
        EXPECT_TRUE(r.AtEnd());
    }
};
} // namespace

TEST_F(ToolPieceInnerTest, PlusAddsTheFreeLineMinusRemovesTheInnerLine)
{
    CToolPieceInner* tool = OpenAndSelect();
    ASSERT_NE(tool, nullptr);
    Mark();
    // Before a piece is picked the keys do nothing.
    Key(XK_KP_Add);
    Key(XK_KP_Subtract);
    EXPECT_TRUE(StepsSinceMark().empty());

    Click(5, 5);
    ASSERT_TRUE(tool->IsBusy());
    Click(8, 3);
    Click(8, 7);
    EXPECT_EQ(Ids(tool->GetPicks()), (std::vector<int>{9, 10}));
    EXPECT_TRUE(IsSelected(9));
    Key(XK_KP_Add);
    ExpectOnlyStep(38, {9});
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_FALSE(IsSelected(9));
    EXPECT_TRUE(m_canvas->GetDM()->GetPiece(wxS("A"))->IsInnerObj(9));

    Mark();
    Click(5, 5);
    Click(8, 7);
    Click(-10, 5);
    Key(XK_minus);
    ExpectOnlyStep(39, {10});
    EXPECT_FALSE(m_canvas->GetDM()->GetPiece(wxS("A"))->IsInnerObj(10));
}

TEST_F(ToolPieceInnerTest, ABandTogglesOnlyWhatIsNotOutlineAndAClickDropsAPick)
{
    CToolPieceInner* tool = OpenAndSelect();
    ASSERT_NE(tool, nullptr);
    Click(5, 5);
    // The band takes the two lines inside and the crossing line 11, not
    // the outline.
    Drag(-2, -2, 22, 12);
    std::vector<int> picks = Ids(tool->GetPicks());
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(picks, (std::vector<int>{9, 10, 11}));
    for (int id = 1; id <= 4; ++id)
        EXPECT_FALSE(IsSelected(id)) << id;
    // A click on an outline edge does nothing; one on a pick drops it.
    Click(20, 5);
    Click(8, 3);
    EXPECT_EQ(tool->GetPicks().Index(9), wxNOT_FOUND);
    EXPECT_FALSE(IsSelected(9));
    EXPECT_EQ(tool->GetPicks().GetCount(), 2u);
    // Objects of another piece only: '+' records nothing and resets.
    Key(XK_Escape);
    Click(5, 5);
    Click(30, 5);
    Mark();
    Key(XK_KP_Add);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_TRUE(tool->GetPicks().IsEmpty());
}

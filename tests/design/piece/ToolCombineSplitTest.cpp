// The join and cut piece tools: which end of an edge a pick means, what a
// second pick must be for the join to be recorded, and a cut along a line
// that crosses the piece or does not.
#include "design/piece/ToolCombinePiece.h"
#include "design/piece/ToolSplitPiece.h"
#include "tests/design/piece/PieceToolsFixture.h"

namespace {
class ToolCombineSplitTest : public TwoPiecesTest
{
};
} // namespace

TEST_F(ToolCombineSplitTest, AClickTellsTheEndOfTheEdgeByItsThirds)
{
    OpenTwoPieces();
    auto* tool = dynamic_cast<CToolCombinePiece*>(SelectTool(CToolCombinePiece::ToolId));
    ASSERT_NE(tool, nullptr);
    const int edge = IdAt(10, 0);
    struct Case
    {
        float at;
        bool nearStart;
    };
    for (const Case& c : {Case{1.0f / 3, true}, Case{2.0f / 3, false}, Case{0.5f, false}})
    {
        SCOPED_TRACE(c.at);
        ClickPixel(Along(edge, c.at));
        ASSERT_TRUE(tool->IsBusy());
        ASSERT_EQ(tool->GetFirstPick().GetCount(), 1u);
        EXPECT_EQ(tool->GetFirstPick().Item(0).id, edge);
        EXPECT_EQ(tool->GetFirstPick().Item(0).nearStart, c.nearStart);
        EXPECT_TRUE(IsSelected(edge));
        Key(XK_Escape);
        EXPECT_FALSE(tool->IsBusy());
        EXPECT_FALSE(IsSelected(edge));
    }
}

TEST_F(ToolCombineSplitTest, AnEdgeOfAnotherPieceRecordsTheJoin)
{
    OpenTwoPieces();
    auto* tool = dynamic_cast<CToolCombinePiece*>(SelectTool(CToolCombinePiece::ToolId));
    ASSERT_NE(tool, nullptr);
    const int first = IdAt(20, 5), second = IdAt(30, 5);
    Mark();
    // Lines that are no outline edge pick nothing.
    Click(8, 3);
    Click(8, 7);
    Click(-10, 5);
    EXPECT_FALSE(tool->IsBusy());
    ClickPixel(Along(first, 0.25f));
    ASSERT_TRUE(tool->IsBusy());
    // Another edge of the same piece, the same edge again, an inner line
    // and a free line leave the first pick as it is.
    Click(10, 10);
    ClickPixel(Along(first, 0.75f));
    Click(8, 7);
    Click(8, 3);
    EXPECT_TRUE(tool->IsBusy());
    EXPECT_EQ(tool->GetFirstPick().Item(0).id, first);
    EXPECT_TRUE(StepsSinceMark().empty());

    ClickPixel(Along(second, 0.8f));
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 26);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxS("A"));
    EXPECT_EQ(r.Int(), first);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), wxS("B"));
    EXPECT_EQ(r.Int(), second);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolCombineSplitTest, ARubberBandTakesItsFirstLine)
{
    OpenTwoPieces();
    auto* tool = dynamic_cast<CToolCombinePiece*>(SelectTool(CToolCombinePiece::ToolId));
    ASSERT_NE(tool, nullptr);
    // A band over the right edge of "A" only.
    Drag(19, 2, 21, 8);
    ASSERT_TRUE(tool->IsBusy());
    EXPECT_EQ(tool->GetFirstPick().Item(0).id, IdAt(20, 5));
    Click(25, 12, Right);
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolCombineSplitTest, ACrossingLineCutsThePieceAnotherEndsTheCut)
{
    OpenTwoPieces();
    auto* tool = dynamic_cast<CToolSplitPiece*>(SelectTool(CToolSplitPiece::ToolId));
    ASSERT_NE(tool, nullptr);
    Mark();
    // Beside every piece: nothing picked.
    Click(25, 20);
    EXPECT_FALSE(tool->IsBusy());
    Click(5, 5);
    ASSERT_TRUE(tool->IsBusy());
    EXPECT_EQ(tool->GetPiece(), m_canvas->GetDM()->GetPiece(wxS("A")));
    EXPECT_TRUE(tool->GetPiece()->IsSelect());
    // Nothing under the click: the piece stays picked.
    Click(25, 20);
    EXPECT_TRUE(tool->IsBusy());
    // A line that does not cross "A": nothing recorded, the tool reset.
    Click(-10, 12);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_FALSE(m_canvas->GetDM()->GetPiece(wxS("A"))->IsSelect());
    EXPECT_TRUE(StepsSinceMark().empty());

    Click(5, 5);
    Click(12, -3);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 25);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxS("A"));
    EXPECT_EQ(r.Int(), 11);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(m_canvas->GetDM()->GetPiece(wxS("A")), nullptr);
}

TEST_F(ToolCombineSplitTest, APieceReplacedMeanwhileIsLookedUpAgainAndOneGoneEndsTheCut)
{
    OpenTwoPieces();
    auto* tool = dynamic_cast<CToolSplitPiece*>(SelectTool(CToolSplitPiece::ToolId));
    ASSERT_NE(tool, nullptr);
    Click(5, 5);
    ASSERT_TRUE(tool->IsBusy());
    // The piece deleted behind the tool's back (as an undo would).
    CActionList* history = m_canvas->GetActionList();
    const std::string name = PieceSteps::Name(wxS("A"));
    ASSERT_TRUE(history->AddRecord(34, name.data(), int(name.size())));
    Mark();
    Click(12, -3);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(tool->IsBusy());
}

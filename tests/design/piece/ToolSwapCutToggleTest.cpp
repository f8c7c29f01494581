// The swap-piece-edge tool (a click in a piece, the question, step 73) and
// the special-cut tool (inner lines listed and dropped, step 78 switching
// their cut flags).
#include "design/piece/ToolCutToggle.h"
#include "design/piece/ToolSwapPieceSewEdge.h"
#include "tests/design/piece/SeamPieceFixture.h"

namespace {
// Adds the cut-toggle tool getter and the inner-line scene to the piece fixture.
class ToolSwapCutToggleTest : public SeamPieceTest
{
protected:
    CToolCutToggle* Cut() const { return ToolTest::Tool<CToolCutToggle>(); }
    // Inner lines at x 5, 10 and 15 (objects 6, 7, 8) and a free line at
    // x 25 (object 9).
    void OpenInnerLines()
    {
        OpenPiece({{5, 2}, {10, 2}, {15, 2}}, {{2, Steps::Line(25, 0, 25, 10)}});
        ASSERT_TRUE(Piece()->IsInnerObj(6));
        ASSERT_EQ(IdAt(25, 5), 9);
    }
};
} // namespace

TEST_F(ToolSwapCutToggleTest, SwapAsksFirstAndRecordsThePieceOnYes)
{
    OpenPiece();
    SelectTool(50010);
    Mark();
    // A click outside every piece asks nothing.
    Click(30, 5); // outside every piece
    EXPECT_TRUE(messages->Shown().empty());
    // The answer is set before the click, so the question is answered as soon as it is shown.
    messages->Answer(wxNO);
    Click(10, 5);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "Be sure to swap piece edge ?");
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    EXPECT_TRUE(messages->Shown()[0].style & wxYES_NO);
    EXPECT_TRUE(StepsSinceMark().empty());
    // After No, the piece stays unselected and no step is recorded.
    EXPECT_FALSE(Piece()->IsSelect());
    messages->Answer(wxYES);
    Click(12, 5);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 73);
    StepReader r = steps[0].Read();
    // The step holds only the piece's name.
    EXPECT_EQ(r.Text(), "P");
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ToolSwapCutToggleTest, SwapOnAPieceWithoutSeamDataSaysSo)
{
    OpenPiece();
    // A width of zero on every frame edge leaves the piece with no seam data.
    for (int id : Piece()->GetFrame())
        Piece()->SetSewEdge(id, 0, 0); // no width: no seam data
    SelectTool(50010);
    Mark();
    // The click point hits the piece, so the message below comes from the missing seam data and
    // not from a miss.
    ASSERT_EQ(Store()->HitPiece(10, 5), Piece());
    ASSERT_NE(Tool<CToolSwapPieceSewEdge>(), nullptr);
    Click(10, 5);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "Not find sew edge !");
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolSwapCutToggleTest, CutToggleListsOnlyInnerLinesAndTogglesThem)
{
    OpenInnerLines();
    SelectTool(10508);
    ASSERT_NE(Cut(), nullptr);
    // Neither a frame edge nor a free line goes into the list.
    Click(5, 0);  // a frame edge
    Click(25, 5); // a free line
    EXPECT_EQ(Cut()->GetCutList().GetCount(), 0u);
    EXPECT_FALSE(Cut()->IsBusy());
    Click(10, 5);
    ASSERT_EQ(Cut()->GetCutList().GetCount(), 1u);
    EXPECT_TRUE(Cut()->IsBusy());
    // The drag toggles each inner line it covers: 7 was listed and drops out, 6 and 8 come in,
    // leaving 6 and 8.
    Drag(3, 3, 17, 7); // over all three inner lines
    ASSERT_EQ(Cut()->GetCutList().GetCount(), 2u);
    EXPECT_EQ(Cut()->GetCutList()[0], 6);
    EXPECT_EQ(Cut()->GetCutList()[1], 8);
    EXPECT_FALSE(Object(7)->IsSelected());
    EXPECT_TRUE(Object(6)->IsSelected());
    const bool cut6 = Object(6)->IsCut();
    Mark();
    // The right click records step 78 as the count followed by the ids, flips each line's cut flag
    // and empties the list.
    Click(30, 15, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 78);
    StepReader r = steps[0].Read();
    ASSERT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 6);
    EXPECT_EQ(r.Int(), 8);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_NE(Object(6)->IsCut(), cut6);
    EXPECT_FALSE(Cut()->IsBusy());
    EXPECT_FALSE(Object(6)->IsSelected());

    // Recorded twice, the line's flag is as before.
    Click(5, 5);
    Click(30, 15, Right);
    EXPECT_EQ(Object(6)->IsCut(), cut6);
}

TEST_F(ToolSwapCutToggleTest, CutToggleRightClickWithEmptyListRecordsNothing)
{
    OpenInnerLines();
    SelectTool(10508);
    Mark();
    // A right click with an empty list records nothing.
    Click(30, 15, Right);
    Click(10, 5);
    Key(XK_Escape);
    EXPECT_EQ(Cut()->GetCutList().GetCount(), 0u);
    EXPECT_FALSE(Object(7)->IsSelected());
    Click(30, 15, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
}

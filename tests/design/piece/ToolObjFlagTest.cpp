// The direction-mark tool (an edge, then a line across it) and the flag
// deletion tool (flags collected by clicks and rubber bands, deleted by
// the Delete key) on the canvas.
#include "design/piece/ToolDeleteFlag.h"
#include "design/piece/ToolObjFlag.h"

#include "garvel/drawing/DataObj.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "tests/design/piece/FlagToolFixture.h"

namespace {
class ToolObjFlagTest : public FlagToolTest
{
};

// Five notches along L, 0.5 wide, 1 to 9 from its start.
std::vector<std::pair<int, std::string>> FiveNotches()
{
    std::vector<std::pair<int, std::string>> steps;
    for (float at : {1.0f, 3.0f, 5.0f, 7.0f, 9.0f})
    {
        CFlag notch(nullptr);
        notch.SetEdge(1);
        notch.SetType(1);
        notch.SetWidth(0.5f);
        notch.SetPos(at);
        steps.push_back({85, PieceSteps::Notch(notch)});
    }
    return steps;
}
} // namespace

TEST_F(ToolObjFlagTest, AFrameEdgeAndALineOfItsPieceAcrossItMakeADirectionMark)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolObjFlag::ToolId), nullptr);
    CToolObjFlag* tool = Tool<CToolObjFlag>();
    Mark();
    // An inner line is no first pick.
    Click(18, 6);
    EXPECT_EQ(tool->GetFirst(), -1);
    EXPECT_FALSE(tool->IsBusy());
    const int edge = IdAt(20, 2);
    Click(20, 2);
    ASSERT_EQ(tool->GetFirst(), edge);
    EXPECT_TRUE(Data()->GetObject(edge)->IsSelected());
    // A line that does not cross (P's upper edge), and one of Q: nothing,
    // the first pick stays.
    Click(20, 10);
    Click(28, 6);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetFirst(), edge);
    // The inner line, picked near its start.
    Click(18, 3.5f);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 89);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 3);
    EXPECT_EQ(uint32_t(r.Int()), 0x00FFFFFFu);
    EXPECT_EQ(r.Int(), edge);
    EXPECT_EQ(r.Int(), inner);
    EXPECT_EQ(r.Int(), -1);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(tool->GetFirst(), -1);
    EXPECT_FALSE(Data()->GetObject(edge)->IsSelected());
    EXPECT_EQ(Flags().GetCount(), 1);
}

TEST_F(ToolObjFlagTest, DeleteRecordsTheCollectedFlagsInTheirOrder)
{
    OpenDrawing(FiveNotches());
    ASSERT_EQ(Flags().GetCount(), 5);
    ASSERT_NE(SelectTool(CToolDeleteFlag::ToolId), nullptr);
    CToolDeleteFlag* tool = Tool<CToolDeleteFlag>();
    Mark();
    ClickPixel(FlagPixel(3));
    ClickPixel(FlagPixel(1));
    ClickPixel(FlagPixel(4));
    // Picked again: off the list.
    ClickPixel(FlagPixel(4));
    ASSERT_EQ(tool->GetList().GetCount(), 2u);
    EXPECT_TRUE(tool->IsBusy());
    const CFlagBase* kept[] = {Flags().GetFlag(0), Flags().GetFlag(2), Flags().GetFlag(4)};
    const float keptAt[] = {1, 5, 9};
    Key(XK_Delete);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 92);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 3);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(Flags().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(static_cast<CFlag*>(Flags().GetFlag(i))->GetPos(), keptAt[i]) << i;
    (void)kept;
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolObjFlagTest, EscEmptiesTheListAndARubberBandSwapsWhatItCovers)
{
    OpenDrawing(FiveNotches());
    ASSERT_NE(SelectTool(CToolDeleteFlag::ToolId), nullptr);
    CToolDeleteFlag* tool = Tool<CToolDeleteFlag>();
    ClickPixel(FlagPixel(0));
    Drag(-0.5f, -1.5f, 4, 1.5f);
    // Flag 0 left the list, flag 1 joined it.
    ASSERT_EQ(tool->GetList().GetCount(), 1u);
    EXPECT_EQ(tool->GetList()[0], 1);
    Key(XK_Escape);
    EXPECT_EQ(tool->GetList().GetCount(), 0u);
    EXPECT_FALSE(tool->IsBusy());
    Mark();
    Key(XK_Delete);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolObjFlagTest, AListCollectedInAnotherSizeIsDropped)
{
    OpenDrawing(FiveNotches());
    ASSERT_NE(SelectTool(CToolDeleteFlag::ToolId), nullptr);
    CToolDeleteFlag* tool = Tool<CToolDeleteFlag>();
    ClickPixel(FlagPixel(3));
    ClickPixel(FlagPixel(1));
    m_canvas->GetActionList()->ShowSize(wxS("L"));
    m_canvas->Render(true);
    ClickPixel(FlagPixel(2));
    ASSERT_EQ(tool->GetList().GetCount(), 1u);
    EXPECT_EQ(tool->GetList()[0], 2);
}

// The point grading tool: the offer to convert a parametric garment to
// free-hand, declined and accepted, and clicks that select nothing.
#include "design/grading/ToolPointYard.h"

#include "design/tools/ToolZoom.h"
#include "design/grading/YardDlg.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
class ToolPointYardTest : public ToolTest
{};

TEST_F(ToolPointYardTest, DecliningTheConversionLeavesTheGarmentAndTakesTheZoomTool)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    CActionList* history = m_app->GetGarment().GetActionList();
    const int steps = history->GetCount();
    messages->Answer(wxNO);
    SelectTool(50080);
    ASSERT_EQ(messages->Shown().size(), 1u);
    const MessageBoxRecorder::Box& box = messages->Shown()[0];
    EXPECT_EQ(box.text, wxS("This garment is param design mode!\n System will convert this to freehand design mode!"));
    EXPECT_EQ(box.caption, wxS("Information"));
    EXPECT_EQ(box.style & (wxYES_NO | wxNO_DEFAULT), long(wxYES_NO | wxNO_DEFAULT));
    EXPECT_EQ(history->GetCount(), steps);
    EXPECT_TRUE(m_app->GetGarment().IsUseActList());
    EXPECT_NE(Tool<CToolZoom>(), nullptr);
}

TEST_F(ToolPointYardTest, AcceptingTheConversionMakesTheGarmentFreeHand)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    messages->Answer(wxYES);
    SelectTool(50080);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(m_app->GetGarment().GetActionList()->GetCount(), 0);
    EXPECT_FALSE(m_app->GetGarment().IsUseActList());
    EXPECT_FALSE(m_panel->GetDesignBar()->GetToolEnabled(CDesignPanel::ID_PARAM));
    CToolPointYard* tool = Tool<CToolPointYard>();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetDialog(), nullptr);
    EXPECT_FALSE(tool->GetDialog()->IsShown());
}
} // namespace

namespace {
TEST_F(ToolPointYardTest, AClickOnEmptyCanvasChangesNothing)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    messages->Answer(wxYES);
    SelectTool(50080);
    CToolPointYard* tool = Tool<CToolPointYard>();
    ASSERT_NE(tool, nullptr);
    Click(30, 20);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_FALSE(tool->GetDialog()->IsShown());
}
} // namespace

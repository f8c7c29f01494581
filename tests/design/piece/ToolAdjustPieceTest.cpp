// The adjust piece tool: the grain angle, with and without Ctrl, decides
// whether step 37 turns the piece onto the horizontal or the vertical.
#include "design/piece/ToolAdjustPiece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
class ToolAdjustPieceTest : public ToolTest
{
};

// Pieces 6 x 4, four to a row, so that all lie on the canvas.
float CellLeft(int n)
{
    return float(8 * (n % 4) - 8);
}
float CellBottom(int n)
{
    return float(6 * (n / 4));
}

struct Case
{
    float grain;
    bool ctrl;
    int steps;
    bool horizontal;
};
} // namespace

TEST_F(ToolAdjustPieceTest, TheGrainAngleChoosesTheAxis)
{
    const Case cases[] = {{30, false, 1, true},  {30, true, 1, false},   {90, false, 0, false},
                          {90, true, 1, true},   {-30, false, 1, true},  {405, false, 1, true},
                          {45, false, 1, true},  {45.5f, false, 1, false}};
    std::vector<std::pair<int, std::string>> steps;
    int n = 0;
    for (const Case& c : cases)
    {
        steps.push_back({1, Steps::Rect(CellLeft(n), CellBottom(n), "6", "4")});
        PieceSteps::PieceForm p;
        p.name = wxString::Format(wxS("P%d"), n);
        p.frame = {4 * n + 1, 4 * n + 2, 4 * n + 3, 4 * n + 4};
        p.keepOld = false;
        p.grainAngle = c.grain;
        steps.push_back({16, PieceSteps::Piece(p)});
        ++n;
    }
    Open(steps);
    ASSERT_NE(SelectTool(CToolAdjustPiece::ToolId), nullptr);
    Mark();
    Click(-10, 12);
    EXPECT_TRUE(StepsSinceMark().empty()) << "a click beside every piece";
    n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.grain << (c.ctrl ? " with Ctrl" : ""));
        Mark();
        if (c.ctrl)
            Hold(XK_Control_L);
        Click(CellLeft(n) + 3, CellBottom(n) + 2);
        if (c.ctrl)
            LetGo(XK_Control_L);
        std::vector<Step> recorded = StepsSinceMark();
        ASSERT_EQ(int(recorded.size()), c.steps);
        if (c.steps)
        {
            EXPECT_EQ(recorded[0].type, 37);
            StepReader r = recorded[0].Read();
            EXPECT_EQ(r.Text(), wxString::Format(wxS("P%d"), n));
            EXPECT_EQ(r.Boolean(), c.horizontal);
            EXPECT_TRUE(r.AtEnd());
        }
        ++n;
    }
}

TEST(ToolAdjustPieceAngles, AHugeGrainAngleIsReducedWithoutEndlessSubtraction)
{
    bool aligned = true;
    // 3600000 is ten thousand whole turns: the grain lies on the axis.
    CToolAdjustPiece::TurnsHorizontal(3600000.0f, false, aligned);
    EXPECT_TRUE(aligned);
    CToolAdjustPiece::TurnsHorizontal(1e30f, false, aligned);
    CToolAdjustPiece::TurnsHorizontal(1e30f, true, aligned);
}

// The point and line align tools: the base size with every size shown, the
// steps they record in a parametric garment and the align rule of a
// free-hand one.
#include "design/tools/ToolLineAlign.h"
#include "design/tools/ToolPointAlign.h"
#include "garvel/garment/YardMethod.h"
#include "tests/design/tools/SelectFixture.h"

namespace {
class ToolAlignTest : public SelectToolTest
{
protected:
    // Line 1 from (0, 0) to (10, 0), line 2 from (0, 5) to (4, 5).
    void OpenLines()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 4, 5)}});
        ASSERT_EQ(IdAt(5, 0), 1);
    }

    CActionList* History() const { return m_canvas->GetActionList(); }
    // The align rule of the point; null when it has none.
    const CYardMethod* AlignRule(int point) const
    {
        for (const CYardMethod* rule : Data()->GetYM()->GetAllYards())
            if (rule->GetPoint() == point && rule->GetMethod() == CYardMethod::ALIGN)
                return rule;
        return nullptr;
    }

    int PointAt(float x, float y) const
    {
        const CPointF* p = Data()->HitPoint(true, x, y, 0.1f);
        EXPECT_NE(p, nullptr) << x << ", " << y;
        return p ? p->GetID() : -1;
    }

    // The int32 values as a step carries them: little-endian.
    static std::string Bytes(std::initializer_list<int32_t> values)
    {
        std::string out;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i)
                out.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return out;
    }
};
} // namespace

TEST_F(ToolAlignTest, EitherToolShowsTheBaseSizeWithEverySize)
{
    OpenLines();
    for (int id : {CToolPointAlign::ToolId, CToolLineAlign::ToolId})
    {
        SCOPED_TRACE(id);
        SelectTool(60131);
        History()->ShowSize(wxS("L"));
        ASSERT_FALSE(History()->IsShowAllSize());
        ASSERT_NE(SelectTool(id), nullptr);
        EXPECT_EQ(History()->GetCurSize(), wxS("M"));
        EXPECT_TRUE(History()->IsShowAllSize());
        // And again at a left press.
        History()->ShowSize(wxS("S"));
        Click(20, 20);
        EXPECT_EQ(History()->GetCurSize(), wxS("M"));
        EXPECT_TRUE(History()->IsShowAllSize());
    }
}

TEST_F(ToolAlignTest, PointAlignRecordsThePointsIdOnAClickAndTheFirstPointOfABox)
{
    OpenLines();
    ASSERT_NE(SelectTool(CToolPointAlign::ToolId), nullptr);
    const int end = PointAt(10, 0);
    Mark();
    Click(10, 0);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPointAlign::StepPointAlign);
    EXPECT_EQ(steps[0].data, Bytes({end}));

    // A box over all four points takes the first found.
    wxArrayInt inBox;
    ASSERT_EQ(Data()->SelectPts(true, -1, -1, 11, 6, inBox), 4);
    Mark();
    Drag(-1, -1, 11, 6);
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].data, Bytes({inBox[0]}));

    // Nothing under the click, Esc and a right press record nothing.
    Mark();
    Click(20, 20);
    Key(XK_Escape);
    Click(10, 0, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolAlignTest, AFreeHandGarmentGetsAnAlignRuleInsteadOfAStep)
{
    OpenLines();
    ASSERT_TRUE(History()->ConvertToFreehand());
    const int end = PointAt(10, 0);
    const int start = PointAt(0, 0);
    ASSERT_NE(SelectTool(CToolPointAlign::ToolId), nullptr);
    Mark();
    Click(10, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    const CYardMethod* rule = AlignRule(end);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetParam(0), end);

    ASSERT_NE(SelectTool(CToolLineAlign::ToolId), nullptr);
    Click(0, 0);
    Click(4, 5);
    EXPECT_TRUE(StepsSinceMark().empty());
    rule = AlignRule(start);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetParam(0), PointAt(4, 5));
}

TEST_F(ToolAlignTest, LineAlignTakesTwoDifferentPointsAndARightPressForgetsTheFirst)
{
    OpenLines();
    CToolLineAlign* tool = dynamic_cast<CToolLineAlign*>(SelectTool(CToolLineAlign::ToolId));
    ASSERT_NE(tool, nullptr);
    const int a = PointAt(0, 0), b = PointAt(4, 5);
    Mark();
    Click(0, 0);
    EXPECT_EQ(tool->GetFirst(), a);
    EXPECT_TRUE(tool->IsBusy());
    // The first point is never the second.
    Click(0, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetFirst(), a);
    Click(4, 5);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPointAlign::StepLineAlign);
    EXPECT_EQ(steps[0].data, Bytes({a, b}));
    EXPECT_EQ(tool->GetFirst(), -1);
    EXPECT_FALSE(tool->IsBusy());

    for (bool escape : {false, true})
    {
        SCOPED_TRACE(escape);
        Mark();
        Click(0, 0);
        if (escape)
            Key(XK_Escape);
        else
            Click(20, 20, Right);
        EXPECT_EQ(tool->GetFirst(), -1);
        // The next point is a first point again.
        Click(4, 5);
        EXPECT_EQ(tool->GetFirst(), b);
        EXPECT_TRUE(StepsSinceMark().empty());
        Key(XK_Escape);
    }
}

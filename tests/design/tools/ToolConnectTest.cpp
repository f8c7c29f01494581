// The copy connect and mirror connect tools: choosing, live drags that only
// the recorded step keeps, and saves made in the middle of a drag.
#include "design/app/DesignApp.h"
#include "design/tools/ToolCopyConnect.h"
#include "design/tools/ToolMirrorConnect.h"
#include "garvel/garment/Garment.h"
#include "tests/design/tools/SelectFixture.h"

namespace {
class ToolConnectTest : public SelectToolTest
{
protected:
    // Line 1 from (0, 0) to (10, 0), line 2 from (0, 5) to (10, 5), and a
    // three-point spline 3 from (0, 10) over (5, 13) to (10, 10).
    void OpenLines()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)},
              {2, Steps::Line(0, 5, 10, 5)},
              {3, Steps::Template({{0, 10, {}}, {5, 13, {}}, {10, 10, {}}})}});
        ASSERT_EQ(IdAt(5, 0), 1);
        ASSERT_EQ(IdAt(3, 5), 2);
        ASSERT_EQ(IdAt(0, 10), 3);
        ASSERT_EQ(Data()->GetObject(3)->NumPoints(), 3);
    }

    int PointId(int object, int index) const { return Data()->GetObject(object)->Point(index)->GetID(); }
    float X(int object, int index) const { return Data()->GetObject(object)->Point(index)->x(); }
    float Y(int object, int index) const { return Data()->GetObject(object)->Point(index)->y(); }

    // The x and y of the object's point in the base size of the garment
    // saved at the open path, opened again.
    std::pair<float, float> SavedPoint(int object, int index) const
    {
        CGarment copy;
        EXPECT_TRUE(copy.Load(m_app->GetGarment().GetFile()));
        CActionList* history = copy.GetActionList();
        CDataManage* base = history->GetDM(history->GetBaseSize());
        CDataObj* o = base ? base->GetObject(object) : nullptr;
        EXPECT_NE(o, nullptr) << object;
        return o ? std::make_pair(o->Point(index)->x(), o->Point(index)->y()) : std::make_pair(0.0f, 0.0f);
    }

    // A pixel is worth about 0.05 at the cases' zoom.
    static constexpr float Pixel = 0.06f;
};

CToolCopyConnect* CopyConnect(CToolBase* tool)
{
    CToolCopyConnect* copy = dynamic_cast<CToolCopyConnect*>(tool);
    EXPECT_NE(copy, nullptr);
    return copy;
}
} // namespace

TEST_F(ToolConnectTest, CopyConnectRecordsTheMastersTotalMoveAndOnlyTheStepMovesThePoints)
{
    OpenLines();
    CToolCopyConnect* tool = CopyConnect(SelectTool(CToolCopyConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    Click(5, 0);
    Click(3, 5);
    EXPECT_EQ(Ids(tool->GetChosen()), (std::vector<int>{1, 2}));
    // The master shows apart from the others.
    EXPECT_TRUE(Data()->GetObject(1)->IsSelected());
    EXPECT_FALSE(Data()->GetObject(1)->IsAlternate());
    EXPECT_TRUE(Data()->GetObject(2)->IsAlternate());
    const int end = PointId(1, 1);
    Mark();
    Click(20, 20, Right);
    ASSERT_EQ(tool->GetState(), CToolCopyConnect::Editing);
    Drag(10, 0, 10.5f, 0);
    // The drag moves both lines live.
    EXPECT_NEAR(X(1, 1), 10.5f, Pixel);
    EXPECT_NEAR(X(2, 1), 10.5f, Pixel);
    Drag(10.5f, 0, 11, 0);
    Click(20, 20, Right);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolCopyConnect::StepCopyConnect);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), end);
    EXPECT_NEAR(r.Float(), 1.0f, Pixel);
    EXPECT_FLOAT_EQ(r.Float(), 0.0f);
    EXPECT_TRUE(r.AtEnd());
    // Replayed once: the ends stand one further, not two.
    EXPECT_NEAR(X(1, 1), 11, Pixel);
    EXPECT_NEAR(X(2, 1), 11, Pixel);
    EXPECT_FLOAT_EQ(Y(2, 1), 5);
    EXPECT_EQ(tool->GetState(), CToolCopyConnect::Choosing);
    EXPECT_TRUE(tool->GetChosen().IsEmpty());
    EXPECT_FALSE(Data()->GetObject(1)->IsSelected());
}

TEST_F(ToolConnectTest, CopyConnectEscAfterADragLeavesTheSizeAsItWas)
{
    OpenLines();
    CToolCopyConnect* tool = CopyConnect(SelectTool(CToolCopyConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    const std::string before = SizeBytes();
    Mark();
    Click(5, 0);
    Click(3, 5);
    Click(20, 20, Right);
    Drag(10, 0, 12, 1);
    EXPECT_NE(SizeBytes(), before);
    EXPECT_TRUE(tool->HoldsPreviewObjects());
    Key(XK_Escape);
    EXPECT_EQ(SizeBytes(), before);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(tool->HoldsPreviewObjects());
    EXPECT_FALSE(tool->IsBusy());
    // A right press with no drag records nothing either.
    Click(5, 0);
    Click(3, 5);
    Click(20, 20, Right);
    Click(20, 20, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(SizeBytes(), before);
}

TEST_F(ToolConnectTest, CopyConnectRefusesOtherPointCountsAndNeedsTwoObjects)
{
    OpenLines();
    CToolCopyConnect* tool = CopyConnect(SelectTool(CToolCopyConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    Mark();
    Click(5, 0);
    Click(0, 10);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("The selected two objects has not same points!"));
    EXPECT_EQ(messages->Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(Ids(tool->GetChosen()), std::vector<int>{1});
    EXPECT_FALSE(Data()->GetObject(3)->IsSelected());
    // One object: the right press changes nothing, the tool keeps choosing.
    Click(20, 20, Right);
    EXPECT_EQ(tool->GetState(), CToolCopyConnect::Choosing);
    EXPECT_EQ(Ids(tool->GetChosen()), std::vector<int>{1});
    EXPECT_TRUE(tool->IsBusy());
    // The master clicked again is dropped; the next chosen becomes master.
    Click(3, 5);
    Click(5, 0);
    EXPECT_EQ(Ids(tool->GetChosen()), std::vector<int>{2});
    EXPECT_FALSE(Data()->GetObject(1)->IsSelected());
    EXPECT_FALSE(Data()->GetObject(2)->IsAlternate());
    // Nothing under a click changes nothing.
    Click(20, 20);
    EXPECT_EQ(Ids(tool->GetChosen()), std::vector<int>{2});
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolConnectTest, AnAutomaticSaveDuringACopyConnectDragWritesTheDrawingAsBefore)
{
    OpenLines();
    CToolCopyConnect* tool = CopyConnect(SelectTool(CToolCopyConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    Click(5, 0);
    Click(3, 5);
    Click(20, 20, Right);
    Drag(10, 0, 12, 0);
    ASSERT_NEAR(X(2, 1), 12, Pixel);
    // What the auto-save timer runs.
    EXPECT_TRUE(m_app->SaveGarment(false));
    EXPECT_FLOAT_EQ(SavedPoint(1, 1).first, 10);
    EXPECT_FLOAT_EQ(SavedPoint(2, 1).first, 10);
    EXPECT_FLOAT_EQ(X(2, 1), 10);
    EXPECT_FALSE(tool->HoldsPreviewObjects());
}

TEST_F(ToolConnectTest, MirrorConnectMirrorsTheDragAcrossTheAxisAndRecordsBsMoves)
{
    OpenLines();
    CToolMirrorConnect* tool = dynamic_cast<CToolMirrorConnect*>(SelectTool(CToolMirrorConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    const int axis1 = PointId(1, 0), axis2 = PointId(2, 0);
    const int end = PointId(2, 1);
    Mark();
    Click(5, 0);
    // A again is not taken as B.
    Click(5, 0);
    EXPECT_EQ(tool->GetFirst(), 1);
    EXPECT_EQ(tool->GetSecond(), -1);
    Click(3, 5);
    EXPECT_EQ(tool->GetSecond(), 2);
    // The axis runs up the left ends, (0, 0) to (0, 5).
    Click(0, 0);
    Click(0, 5);
    ASSERT_EQ(Ids(tool->GetAxis()), (std::vector<int>{axis1, axis2}));
    Drag(10, 5, 11, 5);
    // B's end moved right; A's end mirrored across the vertical: left.
    EXPECT_NEAR(X(2, 1), 11, Pixel);
    EXPECT_NEAR(X(1, 1), 9, Pixel);
    Click(20, 20, Right);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolMirrorConnect::StepMirrorConnect);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), axis1);
    EXPECT_EQ(r.Int(), axis2);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), end);
    EXPECT_NEAR(r.Float(), 1.0f, Pixel);
    EXPECT_FLOAT_EQ(r.Float(), 0.0f);
    EXPECT_TRUE(r.AtEnd());
    // The step alone: one move each way.
    EXPECT_NEAR(X(2, 1), 11, Pixel);
    EXPECT_NEAR(X(1, 1), 9, Pixel);
    EXPECT_EQ(tool->GetFirst(), -1);
    EXPECT_TRUE(tool->GetAxis().IsEmpty());
}

TEST_F(ToolConnectTest, CtrlSDuringAMirrorConnectDragWritesThePointsAsBefore)
{
    OpenLines();
    CToolMirrorConnect* tool = dynamic_cast<CToolMirrorConnect*>(SelectTool(CToolMirrorConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    const std::string before = SizeBytes();
    Click(5, 0);
    Click(3, 5);
    Click(0, 0);
    Click(0, 5);
    Drag(10, 5, 12, 5);
    ASSERT_NEAR(X(1, 1), 8, Pixel);
    Hold(XK_Control_L);
    Key(XK_s);
    LetGo(XK_Control_L);
    EXPECT_FLOAT_EQ(SavedPoint(1, 1).first, 10);
    EXPECT_FLOAT_EQ(SavedPoint(2, 1).first, 10);
    EXPECT_EQ(SizeBytes(), before);
    EXPECT_EQ(tool->GetFirst(), -1);
    // Line and spline: refused with the same word.
    Click(5, 0);
    Click(0, 10);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("The selected two objects has not same points!"));
    EXPECT_EQ(tool->GetSecond(), -1);
}

TEST_F(ToolConnectTest, MirrorConnectMovesAPointBothShareByHalfOfEachOffset)
{
    // A (0, 0)-(10, 0) and B (0, 5)-(10, 0) share their end; the axis runs
    // along line 3, level at y = 8.
    Open({{2, Steps::Line(0, 0, 10, 0)},
          {2, Steps::Line(Steps::Free(0, 5), Steps::Caught(2))},
          {2, Steps::Line(0, 8, 12, 8)}});
    ASSERT_EQ(PointId(1, 1), PointId(2, 1));
    CToolMirrorConnect* tool = dynamic_cast<CToolMirrorConnect*>(SelectTool(CToolMirrorConnect::ToolId));
    ASSERT_NE(tool, nullptr);
    Click(3, 0);
    Click(2, 4);
    Click(0, 8);
    Click(12, 8);
    ASSERT_EQ(tool->GetAxis().GetCount(), 2u);
    // Half of (1, 1) plus half of its mirror (1, -1): one to the right.
    Drag(10, 0, 11, 1);
    EXPECT_NEAR(X(2, 1), 11, Pixel);
    EXPECT_NEAR(Y(2, 1), 0, Pixel);
    Mark();
    Click(20, 20, Right);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(X(2, 1), 11, Pixel);
    EXPECT_NEAR(Y(2, 1), 0, Pixel);
}

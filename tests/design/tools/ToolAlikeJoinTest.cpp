// The alike-object tool (a copy of a line between two new ends) and the
// join-objects tool (objects and whole pieces, then two or four points).
#include "design/tools/ToolAlikeObject.h"
#include "design/tools/ToolCombineObject.h"
#include "tests/design/tools/DrawToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
class ToolAlikeTest : public DrawToolTest
{
};

// Clicking the line picks object 1 and selects it; taking its own two ends as the new ends records
// one step of the object id, two end methods and a flag that is true even though Ctrl is not held.
TEST_F(ToolAlikeTest, TheObjectsOwnEndsAsTheNewEndsRecordTheFlagWithoutCtrl)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    CToolAlikeObject* alike = Use<CToolAlikeObject>();
    Click(5, 0);
    EXPECT_EQ(alike->GetStage(), CToolAlikeObject::StageFirstPoint);
    EXPECT_EQ(alike->GetObject(), 1);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(1)->IsSelected());
    Click(0, 0);
    EXPECT_EQ(alike->GetStage(), CToolAlikeObject::StageSecondPoint);
    Mark();
    Click(10, 0);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolAlikeObject::StepAlike);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    // The tolerance is far below a pixel, so the recorded ends must match (0, 0) and (10, 0)
    // almost exactly.
    ExpectAt(r.Method(), 0, 0, 0.00001f);
    ExpectAt(r.Method(), 10, 0, 0.00001f);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    // Recording returns the tool to picking, with no object and the line no longer selected.
    EXPECT_EQ(alike->GetStage(), CToolAlikeObject::StagePickObject);
    EXPECT_EQ(alike->GetObject(), -1);
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(1)->IsSelected());
}

TEST_F(ToolAlikeTest, CoincidentEndsRecordNothingAndCtrlSetsTheFlag)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    CToolAlikeObject* alike = Use<CToolAlikeObject>();
    Mark();
    // Other ends, without Ctrl: the flag is off.
    Drag(4, -1, 6, 1);
    ASSERT_EQ(alike->GetObject(), 1);
    Click(2, 5);
    Click(8, 6);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // This read only moves past the object id, because this case checks the ends and the flag.
    r.Int();
    ExpectAt(r.Method(), 2, 5);
    ExpectAt(r.Method(), 8, 6);
    EXPECT_FALSE(r.Boolean());

    // The same point twice stays in the last stage.
    Click(5, 0);
    Click(2, 8);
    Mark();
    // A second point equal to the first is refused: no step is recorded, and the tool keeps
    // waiting for a second point.
    Click(2, 8);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(alike->GetStage(), CToolAlikeObject::StageSecondPoint);
    // Holding Ctrl during the finishing click turns the flag on, even for ends that differ from
    // the line's own.
    Hold(XK_Control_L);
    Click(8, 9);
    LetGo(XK_Control_L);
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader ctrl = steps[0].Read();
    ctrl.Int();
    ctrl.Method();
    ctrl.Method();
    EXPECT_TRUE(ctrl.Boolean());
}

TEST_F(ToolAlikeTest, RightClickStartsOver)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    CToolAlikeObject* alike = Use<CToolAlikeObject>();
    Click(5, 0);
    Click(2, 5);
    Click(20, 20, Right);
    EXPECT_EQ(alike->GetStage(), CToolAlikeObject::StagePickObject);
    // A first point of kind 0, the same as after a recording, shows that the right click dropped
    // it.
    EXPECT_EQ(alike->GetFirstPoint().GetKind(), 0);
    EXPECT_FALSE(alike->IsBusy());
}

class ToolJoinTest : public DrawToolTest
{
protected:
    // A piece of a 10 x 10 frame (1 to 4) with an inner line (5), and a
    // free line (6) from (20, 0) to (30, 0).
    void OpenPiece()
    {
        // Objects 1 to 4 are the rectangle's sides and 5 is the inner line; the free line opened
        // after the piece becomes object 6.
        PieceSteps::PieceForm front;
        front.frame = {1, 2, 3, 4};
        front.inner = {5};
        front.keepOld = false;
        Open({{1, Steps::Rect(0, 0, "10", "10")},
              {2, Steps::Line(3, 3, 7, 3)},
              {16, PieceSteps::Piece(front)},
              {2, Steps::Line(20, 0, 30, 0)}});
    }

    // Copies the ids into a vector so that EXPECT_EQ can compare them with a literal list and
    // print both.
    static std::vector<int> Ids(const wxArrayInt& ids) { return std::vector<int>(ids.begin(), ids.end()); }
};

TEST_F(ToolJoinTest, ABandOverOneOutlineLinePicksTheWholePieceAndFourPointsRecord)
{
    OpenPiece();
    CToolCombineObject* join = Use<CToolCombineObject>();
    // A right click with nothing picked stays with the objects.
    Click(15, 15, Right);
    EXPECT_FALSE(join->IsPointStage());
    Drag(5, -1, 6, 1);
    EXPECT_EQ(Ids(join->GetObjects()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(join->IsBusy());
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    // A right click with objects picked moves the tool on to picking points.
    Click(15, 15, Right);
    EXPECT_TRUE(join->IsPointStage());
    const int corner = PointAt(0, 0);
    const int start = PointAt(20, 0), end = PointAt(30, 0);
    Mark();
    Click(0, 0);
    // Picking the same corner twice is accepted here: four points record at once, with no right
    // click needed.
    Click(0, 0);
    Click(20, 0);
    Click(30, 0);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolCombineObject::StepJoin);
    StepReader r = steps[0].Read();
    // The payload is the object count and the object ids, then the point count and the point ids.
    ASSERT_EQ(r.Int(), 5);
    for (int id : {1, 2, 3, 4, 5})
        EXPECT_EQ(r.Int(), id);
    ASSERT_EQ(r.Int(), 4);
    for (int id : {corner, corner, start, end})
        EXPECT_EQ(r.Int(), id);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(join->IsPointStage());
    EXPECT_TRUE(join->GetObjects().IsEmpty());
}

TEST_F(ToolJoinTest, PiecesComeInTheOrderTheyWereFirstPickedAndASecondBandUnpicks)
{
    PieceSteps::PieceForm a, b;
    a.name = wxS("A");
    a.frame = {1, 2, 3, 4};
    a.keepOld = false;
    b.name = wxS("B");
    b.frame = {5, 6, 7, 8};
    b.keepOld = false;
    Open({{1, Steps::Rect(0, 0, "10", "10")},
          {1, Steps::Rect(20, 0, "10", "10")},
          {16, PieceSteps::Piece(a)},
          {16, PieceSteps::Piece(b)},
          {2, Steps::Line(0, 20, 10, 20)}});
    CToolCombineObject* join = Use<CToolCombineObject>();
    // Piece B is banded first, so its objects 5 to 8 lead the list ahead of A's.
    Drag(24, -1, 26, 1);
    Drag(4, -1, 6, 1);
    EXPECT_EQ(Ids(join->GetObjects()), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
    Drag(4, 19, 6, 21);
    Drag(4, 19, 6, 21);
    EXPECT_EQ(Ids(join->GetObjects()), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(9)->IsSelected());
}

TEST_F(ToolJoinTest, TwoEqualPointsAndARightClickRecordNothingTwoOthersRecord)
{
    OpenPiece();
    CToolCombineObject* join = Use<CToolCombineObject>();
    Drag(24, -1, 26, 1);
    Click(15, 15, Right);
    Mark();
    Click(20, 0);
    // Two equal points followed by a right click record nothing and send the tool back to picking
    // objects, with an empty list.
    Click(20, 0);
    Click(15, 15, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(join->IsPointStage());
    EXPECT_TRUE(join->GetObjects().IsEmpty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(6)->IsSelected());

    const int from = PointAt(30, 0), to = PointAt(10, 0);
    Drag(24, -1, 26, 1);
    Click(15, 15, Right);
    Click(30, 0);
    Click(10, 0);
    // Two different points and a right click record one object, 6, and the ids of those two
    // points.
    Click(15, 15, Right);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 6);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), from);
    EXPECT_EQ(r.Int(), to);
    EXPECT_TRUE(r.AtEnd());
}
} // namespace

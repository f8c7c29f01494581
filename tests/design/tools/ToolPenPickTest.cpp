// The pen with objects picked by a rubber band: split clicks, references,
// the right press's commands and Delete, with the real pointer and keys.
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/canvas/CatchPoint.h"
#include "design/tools/EqualDivideDlg.h"
#include "design/tools/ToolPen.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
// Fixture for pen tests on objects picked with a rubber band. It adds helpers to select the pen,
// read an object's near-start flag, record a right press away from the objects, and check a
// two-object step.
class ToolPenPickTest : public ToolTest
{
protected:
    CToolPen* Pen()
    {
        // The cast proves the pen is the running tool; callers reach it later through
        // Tool<CToolPen>.
        CToolPen* pen = dynamic_cast<CToolPen*>(SelectTool(CToolPen::ToolId));
        EXPECT_NE(pen, nullptr);
        return pen;
    }

    // The flag the pick gave the object of that id.
    bool NearStartOf(int id) const
    {
        const CSelObjInfoArray& picked = Tool<CToolPen>()->GetPicked();
        // A missing id fails the check and returns false instead of reading past the array.
        const int at = picked.Find(id);
        EXPECT_GE(at, 0);
        return at >= 0 && picked.Item(unsigned(at)).nearStart;
    }

    std::vector<Step> RightClickSteps()
    {
        Mark();
        // (20, 20) is away from every object in these drawings.
        Click(20, 20, Right);
        return StepsSinceMark();
    }

    // Two objects picked: the right press records that step with each id
    // and its flag.
    void ExpectTwoPickedRecord(int type)
    {
        // Held by value so the ids and flags can still be compared after the right press ends the
        // pick.
        const CSelObjInfoArray picked = Tool<CToolPen>()->GetPicked();
        ASSERT_EQ(picked.GetCount(), 2u);
        std::vector<Step> steps = RightClickSteps();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, type);
        StepReader r = steps[0].Read();
        // The step lists each picked object's id and then its flag, in pick order.
        for (unsigned i = 0; i < 2; ++i)
        {
            EXPECT_EQ(r.Int(), picked.Item(i).id);
            EXPECT_EQ(r.Boolean(), picked.Item(i).nearStart);
        }
        EXPECT_TRUE(r.AtEnd());
    }
};

TEST_F(ToolPenPickTest, AClickInsideThePickedLineSplitsItThereAndAtItsEndKeepsThePick)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    Pen();
    const int id = IdAt(5, 0);
    // The band covers the whole line, so it is picked and selected and the tool turns busy.
    Drag(-1, -1, 11, 1);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 1u);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(id)->IsSelected());
    EXPECT_TRUE(m_canvas->IsToolBusy());

    Mark();
    // A click at the line's end records no split, keeps the pick and adds no reference.
    Click(0, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 1u);
    EXPECT_TRUE(Tool<CToolPen>()->GetReferences().IsEmpty());

    // A click at the middle records the line's id and a method for the split point. The pick then
    // ends.
    Click(5, 0);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepSplitAtPoint);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    const CPtGenMethod at = r.Method();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
    EXPECT_FALSE(m_canvas->IsToolBusy());
    // The method names the line the step splits: it is read on the line.
    m_canvas->Undo();
    float x = 0, y = 0;
    CPtGenMethodArray none;
    ASSERT_TRUE(CCatchPoint::CalcPoint(&at, &x, &y, m_canvas, &none));
    EXPECT_NEAR(x, 5, 0.01);
    EXPECT_NEAR(y, 0, 0.01);
}

TEST_F(ToolPenPickTest, WithOneLinePickedTheMarkerShowsWhereAClickWouldSplitIt)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    Pen();
    Drag(-1, -1, 11, 1);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 1u);
    // Two pixels above the line: lit only by the marker's dot.
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    // Caught at the middle (a ratio away from it shows no dot).
    const wxPoint at = At(5, 0), above(at.x, at.y - 2);
    // Settle waits for the drawing to finish before the pixels are read.
    Settle();
    ASSERT_FALSE(ShowsNear(above, colour, 0));
    MoveTo(5, 0);
    EXPECT_TRUE(ShowsNear(above, colour, 0));

    // At an end a click would not split: no marker there.
    const wxPoint end = At(10, 0), overEnd(end.x, end.y - 2);
    // Redraws the canvas so the middle's marker is gone before the end is checked.
    m_canvas->Render(false);
    Settle();
    ASSERT_FALSE(ShowsNear(overEnd, colour, 0));
    MoveTo(10, 0);
    EXPECT_FALSE(ShowsNear(overEnd, colour, 0));
}

TEST_F(ToolPenPickTest, TheLengthOfOnePickedObjectShowsBelowItsMiddleAndGoesWithThePick)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 8, 10, 8)}});
    Pen();
    // The label hangs below and to the right of the middle.
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    // The pixel 12 to the right of and 10 below the middle, checked within a radius of 8.
    const wxPoint label = At(5, 0) + wxPoint(12, 10);
    Settle();
    ASSERT_FALSE(ShowsNear(label, colour, 8));
    Drag(-1, -1, 11, 1);
    Settle();
    EXPECT_TRUE(ShowsNear(label, colour, 8));

    // Two picked: no label.
    Drag(-1, 7, 11, 9);
    Settle();
    EXPECT_FALSE(ShowsNear(label, colour, 8));
    Key(XK_Escape);
    Settle();
    EXPECT_FALSE(ShowsNear(label, colour, 8));
}

TEST_F(ToolPenPickTest, TwoCrossingPickedLinesSplitAtTheCrossingAndTwoApartDoNot)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(5, -5, 5, 5)}, {2, Steps::Line(20, 0, 30, 0)},
          {2, Steps::Line(20, 5, 30, 5)}});
    Pen();
    const int across = IdAt(2, 0), upright = IdAt(5, -3);
    // The band takes only the crossing pair, not the lines at x 20 to 30.
    Drag(-1, -6, 11, 6);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    Mark();
    // A click on the across line records it first and then the line that crosses it; the pick
    // ends.
    Click(2, 0);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepSplitByObject);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), across);
    EXPECT_EQ(r.Int(), upright);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());

    // The lines y = 0 and y = 5 from x 20 to 30 never meet, so a click on one records nothing, the
    // pick stays and no reference is made.
    Drag(19, -1, 31, 6);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    Mark();
    Click(25, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    EXPECT_TRUE(Tool<CToolPen>()->GetReferences().IsEmpty());
}

TEST_F(ToolPenPickTest, ABandOverAPickedObjectLetsItGoAndTheLastOneEndsThePick)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 10, 5)}});
    Pen();
    Drag(-1, -1, 11, 1);
    // A click on an unpicked line adds it as a reference.
    Click(5, 5);
    ASSERT_EQ(Tool<CToolPen>()->GetReferences().size(), 1u);
    // A band over the only picked line lets it go. With no pick left the tool goes idle, drops the
    // reference and unselects it.
    Drag(-1, -1, 11, 1);
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
    EXPECT_TRUE(Tool<CToolPen>()->GetReferences().IsEmpty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(IdAt(5, 5))->IsSelected());
    EXPECT_FALSE(m_canvas->IsToolBusy());
}

TEST_F(ToolPenPickTest, OnePickedLineTakesTheAdjustOrTheWidthValue)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    Pen();
    const int id = IdAt(5, 0);

    // The band covers only the start part of the line. The flag comes from the pick.
    Drag(-1, -1, 3, 1);
    bool flag = NearStartOf(id);
    // A value in the first input gives the adjust length step.
    SetInputs(wxS("2"));
    std::vector<Step> steps = RightClickSteps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepAdjustLength);
    StepReader adjust = steps[0].Read();
    EXPECT_EQ(adjust.Int(), id);
    EXPECT_EQ(adjust.Boolean(), flag);
    EXPECT_EQ(adjust.Text(), wxS("2"));
    EXPECT_TRUE(adjust.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());

    // The id is read again at (5, 0) after the adjust step.
    const int now = IdAt(5, 0);
    // The band over the end part changes the recorded flag.
    Drag(9, -1, 13, 1);
    flag = NearStartOf(now);
    // The first input is empty and the second holds "2", which gives the set length step with a
    // grid.
    SetInputs(wxString(), wxS("2"));
    steps = RightClickSteps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepSetLength);
    StepReader width = steps[0].Read();
    EXPECT_EQ(width.Int(), now);
    EXPECT_EQ(width.Boolean(), flag);
    EXPECT_EQ(width.Text(), wxS("2"));
    width.Grid();
    EXPECT_TRUE(width.AtEnd());

    // With neither value the right press only ends the pick.
    Drag(-1, -1, 3, 1);
    EXPECT_TRUE(RightClickSteps().empty());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
}


TEST_F(ToolPenPickTest, TwoPickedLinesSharingAnEndJoin)
{
    Open({{1, Steps::Rect(0, 0, "10", "10")}});
    Pen();
    // The band at the corner (0, 0) takes the two rectangle sides that meet there.
    Drag(-1, -1, 1, 1);
    ExpectTwoPickedRecord(CToolPen::StepJoin);
}

TEST_F(ToolPenPickTest, TwoPickedLinesApartConnect)
{
    // Apart, but not parallel: the connect step meets them where they
    // cross once extended (a failed step would keep no record).
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(15, 2, 25, 5)}});
    Pen();
    Drag(-1, -1, 30, 6);
    ExpectTwoPickedRecord(CToolPen::StepConnect);
    // The connect step shows no message.
    EXPECT_TRUE(messages->Texts().empty());
}

class ToolPenReferenceTest : public ToolPenPickTest
{
protected:
    // A line between two uprights, the line picked.
    void OpenBetween()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(-5, -5, -5, 5)}, {2, Steps::Line(15, -5, 15, 5)}});
        Pen();
        line = IdAt(5, 0);
        left = IdAt(-5, 3);
        right = IdAt(15, 3);
        // The band from x 2 to 8 picks only the middle line and leaves both uprights out.
        Drag(2, -1, 8, 1);
    }

    // Ids set by OpenBetween.
    int line = -1, left = -1, right = -1;
};

TEST_F(ToolPenReferenceTest, OneReferenceExtends)
{
    OpenBetween();
    const bool flag = NearStartOf(line);
    // A click on the left upright makes it the one reference, and it shows selected.
    Click(-5, 3);
    ASSERT_EQ(Tool<CToolPen>()->GetReferences().size(), 1u);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(left)->IsSelected());
    std::vector<Step> steps = RightClickSteps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepExtend);
    StepReader r = steps[0].Read();
    // The step holds the reference, the count 1, the line and the line's flag.
    EXPECT_EQ(r.Int(), left);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), line);
    EXPECT_EQ(r.Boolean(), flag);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
}

TEST_F(ToolPenReferenceTest, TwoReferencesCutBetweenAndAReferenceClickedAgainIsLetGo)
{
    OpenBetween();
    Click(-5, 3);
    Click(15, 3);
    // Clicking the right upright again lets it go and unselects it; the click after that takes it
    // back.
    Click(15, 3);
    EXPECT_EQ(Tool<CToolPen>()->GetReferences().size(), 1u);
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(right)->IsSelected());
    Click(15, 3);
    std::vector<Step> steps = RightClickSteps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepCutBetween);
    StepReader r = steps[0].Read();
    // The step holds both references, then 1 and the line.
    EXPECT_EQ(r.Int(), left);
    EXPECT_EQ(r.Int(), right);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), line);
    EXPECT_TRUE(r.AtEnd());
}

// An outline line and an inner line of one piece picked; the ids of the
// Delete step, if one is recorded.
class ToolPenDeleteTest : public ToolPenPickTest
{
protected:
    void OpenPiece()
    {
        PieceSteps::PieceForm front;
        // The frame lists ids 1 to 4 and the inner list holds 5.
        front.frame = {1, 2, 3, 4};
        front.inner = {5};
        front.keepOld = false;
        Open({{1, Steps::Rect(0, 0, "10", "10")}, {2, Steps::Line(2, 3, 8, 3)}, {16, PieceSteps::Piece(front)}});
        Pen();
        outline = IdAt(5, 0);
        inner = IdAt(5, 3);
    }

    // Presses Delete and returns the recorded ids, or an empty vector when no step was recorded.
    std::vector<int> Delete()
    {
        Mark();
        Key(XK_Delete);
        std::vector<Step> steps = StepsSinceMark();
        if (steps.empty())
            return {};
        EXPECT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolPen::StepDelete);
        StepReader r = steps[0].Read();
        // The count comes first, then that many ids.
        std::vector<int> ids(size_t(r.Int()));
        for (int& id : ids)
            id = r.Int();
        EXPECT_TRUE(r.AtEnd());
        return ids;
    }

    int outline = -1;
    int inner = -1;
};

TEST_F(ToolPenDeleteTest, AnOutlineLineGoesOnlyWithFrameLine)
{
    OpenPiece();
    // FrameLine is a field on the running app, shared by every test that reads it.
    CDesignApp::Running()->FrameLine = false;
    // The band from y -1 to 4 crosses the bottom side and the inner line (2, 3)-(8, 3). Only the
    // inner line is deleted.
    Drag(4, -1, 6, 4);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    EXPECT_EQ(Delete(), std::vector<int>{inner});
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());

    // Nothing left that may go: nothing recorded.
    Drag(4, -1, 6, 1);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 1u);
    EXPECT_TRUE(Delete().empty());
}

TEST_F(ToolPenDeleteTest, WithFrameLineTheOutlineLineGoesToo)
{
    OpenPiece();
    CDesignApp::Running()->FrameLine = true;
    Drag(4, -1, 6, 4);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    const std::vector<int> both{outline, inner};
    EXPECT_EQ(Delete(), both);
    // Reset so later tests start with FrameLine off.
    CDesignApp::Running()->FrameLine = false;
}
} // namespace

namespace {
TEST_F(ToolPenPickTest, AParallelReleaseWithNoDistanceRecordsTheMeasuredOneAndOnTheLineNothing)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}});
    Pen();
    const int id = IdAt(5, 0);
    Drag(-1, -1, 11, 1);
    // A Shift key press turns the single pick to parallel mode. The panel shows its count field
    // but no second value field.
    Key(XK_Shift_L);
    ASSERT_NE(m_panel->m_step2, nullptr) << "the parallel bar shows its count";
    EXPECT_EQ(m_panel->m_value2, nullptr);
    Mark();
    // 2.5 above the line with no distance typed records the measured distance with four decimals.
    // The 0.06 tolerance allows for the click's pixel rounding.
    Click(5, 2.5f);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepParallel);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    const int side = r.Int();
    EXPECT_TRUE(side == 1 || side == -1) << side;
    const wxString distance = r.Text();
    double d = 0;
    EXPECT_TRUE(distance.ToCDouble(&d));
    EXPECT_NEAR(d, 2.5, 0.06);
    EXPECT_EQ(distance.AfterFirst('.').length(), 4u) << distance;
    r.Grid();
    // The step ends with a grid and then 1.
    EXPECT_EQ(r.Int(), 1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());

    // A release below the line takes the other side; a distance of 0
    // records nothing and ends the pick.
    Drag(-1, -1, 11, 1);
    Key(XK_Shift_L);
    Mark();
    Click(5, -2.5f);
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader below = steps[0].Read();
    below.Int();
    // The release below the line gives the opposite side value.
    EXPECT_EQ(below.Int(), -side);

    Drag(-1, -1, 11, 1);
    Key(XK_Shift_L);
    // A typed distance of 0 records nothing and ends the pick.
    SetInputs(wxS("0"));
    Mark();
    Click(5, 2.5f);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
}

TEST_F(ToolPenPickTest, EnterDividesThePickedObjectsEquallyAndCancelOnlyResets)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 10, 5)}});
    Pen();
    Drag(-1, -1, 11, 6);
    ASSERT_EQ(Tool<CToolPen>()->GetPicked().GetCount(), 2u);
    const CSelObjInfoArray picked = Tool<CToolPen>()->GetPicked();
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10499);
            // The dialog is set to 4 parts before OK.
            static_cast<CEqualDivideDlg*>(d)->GetDivideNumCtrl()->SetValue(4);
            PressButton(d, wxID_OK);
        });
        Key(XK_Return);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepEqualDivide);
    StepReader r = steps[0].Read();
    // The step holds the part count 4, the object count 2, then the ids in pick order.
    EXPECT_EQ(r.Int(), 4);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), picked.Item(0).id);
    EXPECT_EQ(r.Int(), picked.Item(1).id);
    EXPECT_TRUE(r.AtEnd());
    // Afterwards the canvas holds no overlays and the pen is idle.
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());

    Drag(-1, -1, 11, 6);
    Mark();
    {
        // Cancel records nothing, removes the overlays and still ends the pick.
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_CANCEL); });
        Key(XK_Return);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    EXPECT_TRUE(Tool<CToolPen>()->IsIdle());
}
} // namespace

// The pen's editing state with the real pointer and keys: point drops,
// offsets, insertions, and leaving it.
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "design/tools/InputOffsetDlg.h"
#include "design/tools/ToolPen.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
// Fixture for the pen tests on a line being edited. It opens two lines, starts editing one with a
// right press, and keeps pointers to both for checking the recorded steps.
class ToolPenEditTest : public ToolTest
{
protected:
    // A line (0, 0)-(10, 0) edited, and a line (0, 5)-(10, 5).
    void OpenEdited()
    {
        Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 5, 10, 5)}});
        ASSERT_NE(dynamic_cast<CToolPen*>(SelectTool(CToolPen::ToolId)), nullptr);
        CDataManage* data = m_canvas->GetDM();
        // Both lines are found straight from the data with a 0.5 tolerance, not through the
        // pointer.
        edited = data->HitTest(true, 5, 0, 0.5f);
        other = data->HitTest(true, 5, 5, 0.5f);
        ASSERT_NE(edited, nullptr);
        ASSERT_NE(other, nullptr);
        // A right press on the line starts editing it: the tool reports its id, and the line is
        // selected and busy.
        Click(5, 0, Right);
        ASSERT_EQ(Tool<CToolPen>()->GetEditedObject(), edited->GetID());
        EXPECT_TRUE(edited->IsSelected());
        EXPECT_TRUE(m_canvas->IsToolBusy());
    }

    // Marks, drags and returns only the steps that the drag recorded.
    std::vector<Step> DragSteps(float x1, float y1, float x2, float y2)
    {
        Mark();
        Drag(x1, y1, x2, y2);
        return StepsSinceMark();
    }

    // The edited line's end (10, 0) dragged onto the other's (10, 5).
    void ExpectDropOntoPoint(bool shift)
    {
        OpenEdited();
        // The edited line's end (10, 0) and the other line's end (10, 5).
        const int end = edited->Point(1)->GetID(), target = other->Point(1)->GetID();
        if (shift)
            Hold(XK_Shift_L);
        std::vector<Step> steps = DragSteps(10, 0, 10, 5);
        if (shift)
            LetGo(XK_Shift_L);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolPen::StepOffsetPoint);
        StepReader r = steps[0].Read();
        // The first int names the edited object with Shift, and is -1 without it.
        EXPECT_EQ(r.Int(), shift ? Tool<CToolPen>()->GetEditedObject() : -1);
        EXPECT_EQ(r.Int(), end);
        // The drop target is recorded as a method that refers to the other line's end point.
        const CPtGenMethod to = r.Method();
        ASSERT_EQ(to.GetKind(), pgmCapPt::Kind);
        EXPECT_EQ(static_cast<const pgmCapPt*>(to.GetParam())->ptId, target);
        EXPECT_TRUE(r.AtEnd());
        // A drop keeps the tool in editing.
        EXPECT_TRUE(Tool<CToolPen>()->IsEditing());
    }

    // Pointers into the canvas data, set by OpenEdited and used only while that drawing is open.
    CDataObj* edited = nullptr;
    CDataObj* other = nullptr;
};

TEST_F(ToolPenEditTest, AnEndDroppedOntoAPointRecordsTheOffset)
{
    ExpectDropOntoPoint(false);
}

TEST_F(ToolPenEditTest, WithShiftTheDropNamesTheEditedObject)
{
    ExpectDropOntoPoint(true);
}

TEST_F(ToolPenEditTest, AnEndDroppedBackOnItselfStillRecordsTheOffset)
{
    OpenEdited();
    const int end = edited->Point(1)->GetID();
    Mark();
    // Press and release at the same place with no move in between.
    MoveTo(10, 0);
    Press(Left);
    Release(Left);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepOffsetPoint);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), -1);
    EXPECT_EQ(r.Int(), end);
    const CPtGenMethod to = r.Method();
    ASSERT_EQ(to.GetKind(), pgmCapPt::Kind);
    const pgmCapPt* onto = static_cast<const pgmCapPt*>(to.GetParam());
    // The method names the dragged point itself with a zero offset.
    EXPECT_EQ(onto->ptId, end);
    EXPECT_FLOAT_EQ(onto->dx, 0);
    EXPECT_FLOAT_EQ(onto->dy, 0);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ToolPenEditTest, CtrlOnTheLineInsertsAPointAndEnterOnALineOpensNothing)
{
    OpenEdited();
    const int id = edited->GetID();
    int shown = DialogsShown();
    Mark();
    // On a plain line Enter opens no dialog and records nothing.
    Key(XK_Return);
    EXPECT_EQ(DialogsShown(), shown);
    EXPECT_TRUE(StepsSinceMark().empty());

    Hold(XK_Control_L);
    Mark();
    // Ctrl with a click on the line inserts a point. 3 of the line's 10 units gives the recorded
    // 0.3.
    Click(3, 0);
    LetGo(XK_Control_L);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepInsertPoint);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_NEAR(r.Float(), 0.3f, 0.01f);
    EXPECT_TRUE(r.AtEnd());

    // The line is a spline now: Enter asks for its point count.
    ASSERT_TRUE(m_canvas->GetDM()->GetObject(Tool<CToolPen>()->GetEditedObject())->IsSpline());
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) {
            wxSpinCtrl* count = nullptr;
            // The first wxSpinCtrl child is taken as the count field. It starts at 3, the count
            // the tool offers after the insertion.
            for (wxWindow* child : d->GetChildren())
                if (!count)
                    count = dynamic_cast<wxSpinCtrl*>(child);
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->GetValue(), 3);
            count->SetValue(7);
            PressButton(d, wxID_OK);
        });
        Key(XK_Return);
    }
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepPointCount);
    StepReader count = steps[0].Read();
    // The step holds the edited object and the new count 7.
    EXPECT_EQ(count.Int(), Tool<CToolPen>()->GetEditedObject());
    EXPECT_EQ(count.Int(), 7);
    EXPECT_TRUE(count.AtEnd());
}

TEST_F(ToolPenEditTest, ARightPressOnAPointOffsetsItAndAwayFromTheObjectEndsEditing)
{
    OpenEdited();
    const int start = edited->Point(0)->GetID();
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) {
            // The offset dialog opens for the right press on the start point (0, 0).
            EXPECT_EQ(d->GetId(), 10124);
            wxTextCtrl* dx = dynamic_cast<wxTextCtrl*>(d->FindWindow(CInputOffsetDlg::ID_OFFSET_X));
            ASSERT_NE(dx, nullptr);
            // An x offset of 1 becomes the method's dx for the start point itself.
            dx->SetValue(wxS("1"));
            PressButton(d, wxID_OK);
        });
        Click(0, 0, Right);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepOffsetPoint);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), -1);
    EXPECT_EQ(r.Int(), start);
    const CPtGenMethod to = r.Method();
    ASSERT_EQ(to.GetKind(), pgmCapPt::Kind);
    EXPECT_EQ(static_cast<const pgmCapPt*>(to.GetParam())->ptId, start);
    EXPECT_NEAR(to.GetParam()->dx, 1.0f, 1e-5f);
    EXPECT_TRUE(Tool<CToolPen>()->IsEditing());
    // After the offset the tool still edits, and its reuse method is back to kind 0.
    EXPECT_EQ(Tool<CToolPen>()->GetReuseMethod().GetKind(), 0);

    // A right press away from the object ends editing, leaves the tool idle and unselects the
    // line.
    Click(20, 20, Right);
    EXPECT_FALSE(Tool<CToolPen>()->IsEditing());
    EXPECT_FALSE(m_canvas->IsToolBusy());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(edited->GetID())->IsSelected());
}

TEST_F(ToolPenEditTest, ADropWithATypedLengthRecordsTheMoveAndThePreviewLeavesThePointWhereItWas)
{
    OpenEdited();
    const int id = edited->GetID();
    CPointF* end = edited->Point(1);
    // The typed length "12" that the drop uses.
    SetInputs(wxS("12"));
    MoveTo(10, 0);
    Press();
    MoveTo(12, 1);
    // The preview showed the line at its new length and put it back.
    EXPECT_FLOAT_EQ(end->x(), 10);
    EXPECT_FLOAT_EQ(end->y(), 0);
    Mark();
    MoveTo(13, 2);
    // The release at (13, 2) is recorded as the offset from the end (10, 0), that is 3 and 2,
    // followed by the typed text and a grid.
    Release();
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepDropAtLength);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_NEAR(r.Float(), 3, 0.1);
    EXPECT_NEAR(r.Float(), 2, 0.1);
    EXPECT_EQ(r.Text(), wxS("12"));
    // The grid is read only to reach the end of the step; its content is not checked.
    r.Grid();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsEditing());
}

TEST_F(ToolPenEditTest, ADragPreviewPutsThePointBackAndAFreeDropIsAnOffsetOfThePointItself)
{
    OpenEdited();
    CPointF* end = edited->Point(1);
    const int endId = end->GetID();
    MoveTo(10, 0);
    Press();
    // After the move the data point is still at (10, 0): the preview puts it back.
    MoveTo(14, -3);
    EXPECT_FLOAT_EQ(end->x(), 10);
    EXPECT_FLOAT_EQ(end->y(), 0);
    Mark();
    Release();
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), -1);
    EXPECT_EQ(r.Int(), endId);
    const CPtGenMethod to = r.Method();
    ASSERT_EQ(to.GetKind(), pgmCapPt::Kind);
    EXPECT_EQ(static_cast<const pgmCapPt*>(to.GetParam())->ptId, endId);
    // The release at (14, -3) minus the end (10, 0) gives dx 4 and dy -3.
    EXPECT_NEAR(to.GetParam()->dx, 4, 0.1);
    EXPECT_NEAR(to.GetParam()->dy, -3, 0.1);
}

// Fixture that starts editing a four-point spline with a right press on its first point, (0, 0).
class ToolPenSplineEditTest : public ToolTest
{
protected:
    // A four-point spline edited.
    void OpenSpline()
    {
        // Four points through (0, 0), (5, 3), (10, 3) and (15, 0), read as a spline.
        Open({{3, Steps::Template({{0, 0, {}}, {5, 3, {}}, {10, 3, {}}, {15, 0, {}}})}});
        ASSERT_NE(dynamic_cast<CToolPen*>(SelectTool(CToolPen::ToolId)), nullptr);
        spline = m_canvas->GetDM()->HitTest(true, 0, 0, 0.5f);
        ASSERT_NE(spline, nullptr);
        ASSERT_TRUE(spline->IsSpline());
        Click(0, 0, Right);
        ASSERT_TRUE(Tool<CToolPen>()->IsEditing());
    }

    CDataObj* spline = nullptr;
};

TEST_F(ToolPenSplineEditTest, ARightPressOnTheCurveWithALengthSetsIt)
{
    OpenSpline();
    const int id = spline->GetID();
    float x = 7.5f, y = 3;
    float t = 0;
    // GetNearestPt moves x and y onto the curve near (7.5, 3), so the right press lands on the
    // curve. t receives the curve parameter and is not used.
    spline->GetNearestPt(x, y, t);
    // With a typed length, a right press on the curve records the spline length step.
    SetInputs(wxS("30"));
    Mark();
    Click(x, y, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepSplineLength);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    EXPECT_EQ(r.Text(), wxS("30"));
    r.Grid();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Tool<CToolPen>()->IsEditing());
}

TEST_F(ToolPenSplineEditTest, CtrlOnAMiddlePointRemovesItAndOnAnEndNothing)
{
    OpenSpline();
    const int id = spline->GetID();
    // The point is read before the click so its coordinates can aim the Ctrl click.
    const CPointF* second = spline->Point(1);
    const int secondId = second->GetID();
    Hold(XK_Control_L);
    Mark();
    // Ctrl on the end point (0, 0) records nothing.
    Click(0, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    Click(second->x(), second->y());
    LetGo(XK_Control_L);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolPen::StepRemovePoint);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), id);
    EXPECT_EQ(r.Int(), secondId);
    EXPECT_TRUE(r.AtEnd());
}
} // namespace

// The select group's shared selection (boxes toggling, whole pieces, the
// free-object and piece split), the move tool, the mirror tool and the
// make horizontal or vertical tool with the real pointer and keyboard.
#include <wx/textctrl.h>

#include "design/canvas/CatchPoint.h"
#include "design/tools/ToolAdjustObject.h"
#include "design/tools/ToolMirrorObject.h"
#include "design/tools/ToolMoveObject.h"
#include "garvel/piece/PgmFree.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/design/tools/SelectFixture.h"
#include "tests/garvel/history/ShapeFixture.h"

namespace {
// Fixture for the shared select-group behaviour and the move, mirror and adjust tools, with
// helpers for point snapshots and screen checks.
class ToolSelectTest : public SelectToolTest
{
protected:
    // The points of the objects, object after object.
    std::vector<wxRealPoint> PointsOf(const std::vector<int>& ids) const
    {
        std::vector<wxRealPoint> out;
        for (int id : ids)
        {
            CDataObj* o = Data()->GetObject(id);
            // Ids with no object are skipped by the loop condition, so they add no points and the
            // sizes of two snapshots can then differ.
            for (int k = 0; o && k < o->NumPoints(); ++k)
                out.emplace_back(o->Point(k)->x(), o->Point(k)->y());
        }
        return out;
    }

    // Whether a pixel within 3 of the window position differs from the
    // background, which the far corner of the canvas shows.
    bool ShowsSomethingNear(wxPoint p) const
    {
        // The background colour is sampled at client (2,2). The 7×7 block starting 3 pixels up and
        // left of p is then scanned for any other colour.
        const wxPoint far = m_canvas->ClientToScreen(wxPoint(2, 2));
        const auto background = ScreenPixels(far.x, far.y, 1, 1).at(0);
        const wxPoint corner = m_canvas->ClientToScreen(p - wxPoint(3, 3));
        for (const auto& rgb : ScreenPixels(corner.x, corner.y, 7, 7))
            if (rgb != background)
                return true;
        return false;
    }

    // Each point lies (dx, dy) from the one it was, within tol.
    static void ExpectMoved(const std::vector<wxRealPoint>& before, const std::vector<wxRealPoint>& after, double dx,
                            double dy, double tol)
    {
        // The sizes must match before points are paired by index; the index is streamed so a
        // failing point can be identified.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_NEAR(after[i].x, before[i].x + dx, tol) << i;
            EXPECT_NEAR(after[i].y, before[i].y + dy, tol) << i;
        }
    }
};
} // namespace

TEST_F(ToolSelectTest, ABoxTakesAndDropsWholePiecesAndAClickChangesNothing)
{
    OpenPieceAndLine();
    CToolMoveObject* tool = dynamic_cast<CToolMoveObject*>(SelectTool(CToolMoveObject::ToolId));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(Front(), nullptr);
    const std::vector<int> piece = PieceObjects(Front());
    ASSERT_EQ(piece.size(), 5u);

    // A box inside the piece crossing only its inner line.
    Drag(4, 4, 6, 6);
    // Crossing one inner line selects every object of the piece, not just the crossed one.
    EXPECT_EQ(Sorted(Ids(tool->GetSelection())), Sorted(piece));
    EXPECT_TRUE(tool->IsBusy());
    for (int id : piece)
        EXPECT_TRUE(Data()->GetObject(id)->IsSelected()) << id;

    // A release within 3 pixels of its press is no box.
    const wxPoint at = At(20, 5);
    // A 2-pixel drag counts as a click, so the selection keeps its size.
    DragPixels(at, at + wxPoint(2, 2));
    EXPECT_EQ(tool->GetSelection().GetCount(), piece.size());

    // The free line joins; a box over one corner of the piece drops it all.
    Drag(19, 4, 21, 6);
    EXPECT_EQ(tool->GetSelection().GetCount(), piece.size() + 1);
    // A second box over an already selected piece toggles the whole piece off, leaving only the
    // line.
    Drag(9, -1, 11, 1);
    const int line = ObjectFrom(20, 0);
    EXPECT_EQ(Ids(tool->GetSelection()), std::vector<int>{line});
    for (int id : piece)
        EXPECT_FALSE(Data()->GetObject(id)->IsSelected()) << id;

    // The group's button and the tool's own are checked, nothing else.
    for (int id : {CToolSelectBase::GroupId, CToolMoveObject::ToolId, CToolMirrorObject::ToolId})
    {
        wxUpdateUIEvent update(id);
        tool->OnUpdateUI(update);
        // The group id and the move id report checked; the mirror id does not.
        EXPECT_EQ(update.GetChecked(), id != CToolMirrorObject::ToolId) << id;
    }

    // A right click with an empty selection does nothing; Esc empties it.
    Key(XK_Escape);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_FALSE(tool->IsBusy());
    // After Esc empties the selection, a right click leaves the move tool in Selecting.
    Click(30, 20, Right);
    EXPECT_EQ(tool->GetState(), CToolMoveObject::Selecting);
}

TEST_F(ToolSelectTest, TheSplitNamesEachPieceOnceAfterTheFreeObjects)
{
    OpenPieceAndLine();
    CToolAdjustObject* tool = dynamic_cast<CToolAdjustObject*>(SelectTool(CToolAdjustObject::ToolId));
    ASSERT_NE(tool, nullptr);
    const int line = ObjectFrom(20, 0);
    struct Case
    {
        bool withLine;
        bool ctrl;
    };
    // One case holds Ctrl without the free line; the other adds the line without Ctrl. Together
    // they cover both the flag and the free-id list.
    for (const Case c : {Case{false, true}, Case{true, false}})
    {
        SCOPED_TRACE(c.withLine);
        Mark();
        Drag(4, 4, 6, 6);
        if (c.withLine)
            Drag(19, 4, 21, 6);
        Click(30, 20, Right);
        EXPECT_EQ(tool->GetState(), CToolAdjustObject::WaitingReference);
        // Empty space is no reference.
        Click(30, 20);
        EXPECT_TRUE(StepsSinceMark().empty());
        if (c.ctrl)
            Hold(XK_Control_L);
        Click(20, 7);
        if (c.ctrl)
            LetGo(XK_Control_L);
        const std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolAdjustObject::StepHorzVert);
        StepReader r = steps[0].Read();
        std::vector<int> freeIds;
        std::vector<wxString> pieces;
        // Free ids come before piece names. The piece is named once even though all five of its
        // objects are selected.
        ReadSplit(r, freeIds, pieces);
        EXPECT_EQ(freeIds, c.withLine ? std::vector<int>{line} : std::vector<int>{});
        EXPECT_EQ(pieces, std::vector<wxString>{wxS("Front")});
        // The clicked reference line's id follows the split. The flag after it is the inverse of
        // Ctrl.
        EXPECT_EQ(r.Int(), line);
        EXPECT_EQ(r.Boolean(), !c.ctrl);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_TRUE(tool->GetSelection().IsEmpty());
        EXPECT_EQ(tool->GetState(), CToolAdjustObject::Selecting);
    }
}

TEST_F(ToolSelectTest, MoveByATypedLengthAlongTheTwoPoints)
{
    Open({{2, Steps::Line(0, 0, 0, 10)}, {2, Steps::Line(5, 0, 5, 10)}});
    CToolMoveObject* tool = dynamic_cast<CToolMoveObject*>(SelectTool(CToolMoveObject::ToolId));
    ASSERT_NE(tool, nullptr);
    // The box crosses both lines, at x=0 and x=5.
    Drag(-1, 4, 6, 6);
    const std::vector<int> ids = Ids(tool->GetSelection());
    ASSERT_EQ(ids.size(), 2u);
    const std::vector<wxRealPoint> before = PointsOf(ids);
    Click(30, 20, Right);
    EXPECT_EQ(tool->GetState(), CToolMoveObject::WaitingBase);
    // A length of "5" is typed before the base and target are caught.
    SetInputs(wxS("5"));
    Mark();
    Click(0, 0);
    EXPECT_EQ(tool->GetState(), CToolMoveObject::WaitingTarget);
    Click(2, 0);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolMoveObject::StepMove);
    StepReader r = steps[0].Read();
    // The step holds the count, the ids, the base and target methods, a copy flag, the length text
    // and a grid value.
    ASSERT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), ids[0]);
    EXPECT_EQ(r.Int(), ids[1]);
    EXPECT_NE(r.Method().GetKind(), 0);
    const CPtGenMethod target = r.Method();
    EXPECT_NE(target.GetKind(), 0);
    EXPECT_FALSE(r.Boolean());
    EXPECT_EQ(r.Text(), wxS("5"));
    // The grid value is read only to advance the reader so AtEnd can be checked.
    r.Grid();
    EXPECT_TRUE(r.AtEnd());

    // Every point went 5 from the base towards the target.
    float tx = 0, ty = 0;
    ASSERT_TRUE(CCatchPoint::CalcPoint(&target, &tx, &ty, m_canvas));
    // The base is the origin, so the direction is the target over its length. For a target of
    // (2,0), d is 2 and every point shifts (5,0), not (2,0).
    const float d = std::hypot(tx, ty);
    ASSERT_GT(d, 0.5f);
    ExpectMoved(before, PointsOf(ids), 5 * tx / d, 5 * ty / d, 1e-3);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_EQ(tool->GetState(), CToolMoveObject::Selecting);
    EXPECT_TRUE(m_canvas->GetInputText1().empty());
}

TEST_F(ToolSelectTest, AZeroLengthIsRefusedAndShiftKeepsTheOriginals)
{
    Open({{2, Steps::Line(0, 0, 0, 10)}});
    CToolMoveObject* tool = dynamic_cast<CToolMoveObject*>(SelectTool(CToolMoveObject::ToolId));
    ASSERT_NE(tool, nullptr);
    Drag(-1, 4, 1, 6);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    Click(30, 20, Right);
    Mark();
    Click(0, 0);
    // "2-2" evaluates to zero. The tool shows the message, records nothing, stays waiting for the
    // target and moves focus to the first value field.
    SetInputs(wxS("2-2"));
    Click(3, 0);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("The move length value can not be set zero !"));
    EXPECT_EQ(messages->Shown()[0].caption, wxS("Information"));
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetState(), CToolMoveObject::WaitingTarget);
    EXPECT_EQ(wxWindow::FindFocus(), m_panel->FindWindow(CDesignPanel::ID_VALUE1));

    // Without a length, Shift at the target copies.
    SetInputs(wxString());
    Hold(XK_Shift_L);
    Click(3, 0);
    LetGo(XK_Shift_L);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    ASSERT_EQ(r.Int(), 1);
    r.Int();
    r.Method();
    r.Method();
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), wxString());
    EXPECT_EQ(Data()->GetObjectCount(), 2);
    EXPECT_NE(ObjectFrom(0, 0), -1);
}

TEST_F(ToolSelectTest, HTwiceFlipsTheSelectionBackAndVWithoutOneDoesNothing)
{
    Open({{2, Steps::Line(0, 0, 4, 10)}, {2, Steps::Line(4, 10, 9, 3)}});
    CToolMirrorObject* tool = dynamic_cast<CToolMirrorObject*>(SelectTool(CToolMirrorObject::ToolId));
    ASSERT_NE(tool, nullptr);
    Mark();
    // V with nothing selected records no step.
    Key(XK_v);
    EXPECT_TRUE(StepsSinceMark().empty());

    Drag(-1, -1, 10, 11);
    const std::vector<int> ids = Ids(tool->GetSelection());
    ASSERT_EQ(ids.size(), 2u);
    const std::vector<wxRealPoint> before = PointsOf(ids);
    // Both h and H each record a flip step whose flag is true. After the second flip every point
    // is back within 1e-5.
    Key(XK_h);
    EXPECT_NE(PointsOf(ids), before);
    Key(XK_H);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 2u);
    for (const Step& s : steps)
    {
        EXPECT_EQ(s.type, CToolMirrorObject::StepFlip);
        StepReader r = s.Read();
        EXPECT_TRUE(r.Boolean());
        ASSERT_EQ(r.Int(), 2);
        EXPECT_EQ(r.Int(), ids[0]);
        EXPECT_EQ(r.Int(), ids[1]);
        EXPECT_TRUE(r.AtEnd());
    }
    ExpectMoved(before, PointsOf(ids), 0, 0, 1e-5);
    // The selection stays for more flips.
    EXPECT_EQ(Ids(tool->GetSelection()), ids);
}

TEST_F(ToolSelectTest, MirrorAcrossALineOrTwoPointsWhenTheRightClickMissesALine)
{
    // The free lines at x=0 and x=20 and a circle centred at (30,5) give one right-click target
    // that is a line and one that is not.
    Open({{2, Steps::Line(0, 0, 0, 10)}, {2, Steps::Line(20, 0, 20, 10)}, {40, Shapes::Circle1(Steps::Free(30, 5), Steps::Free(32, 5))}});
    CToolMirrorObject* tool = dynamic_cast<CToolMirrorObject*>(SelectTool(CToolMirrorObject::ToolId));
    ASSERT_NE(tool, nullptr);
    const int first = ObjectFrom(0, 0), axis = ObjectFrom(20, 0);

    // On a line: step 49 with its id.
    Drag(-1, 4, 1, 6);
    Mark();
    // A right click on the line at x=20 uses it as the axis at once and records a step.
    Click(20, 6, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolMirrorObject::StepAxis);
    StepReader r = steps[0].Read();
    std::vector<int> freeIds;
    std::vector<wxString> pieces;
    ReadSplit(r, freeIds, pieces);
    EXPECT_EQ(freeIds, std::vector<int>{first});
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(r.Int(), axis);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(tool->GetSelection().IsEmpty());

    // On the circle: two axis points, then step 50.
    Drag(-1, 4, 1, 6);
    Mark();
    // A right click on the circle misses every line, so the tool waits for two axis points
    // instead.
    Click(32, 5, Right);
    EXPECT_EQ(tool->GetState(), CToolMirrorObject::WaitingFirst);
    EXPECT_TRUE(StepsSinceMark().empty());
    Click(5, 2);
    EXPECT_EQ(tool->GetState(), CToolMirrorObject::WaitingSecond);
    // The points (5,2) and (5,12) give the vertical axis x=5.
    Click(5, 12);
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolMirrorObject::StepTwoPoints);
    StepReader r2 = steps[0].Read();
    ReadSplit(r2, freeIds, pieces);
    EXPECT_EQ(freeIds, std::vector<int>{first});
    EXPECT_NE(r2.Method().GetKind(), 0);
    EXPECT_NE(r2.Method().GetKind(), 0);
    EXPECT_FALSE(r2.Boolean());
    EXPECT_TRUE(r2.AtEnd());
    // The mirrored copy lies across x = 5.
    EXPECT_NE(ObjectFrom(10, 0), -1);
    EXPECT_EQ(tool->GetState(), CToolMirrorObject::Selecting);

    // A right click after the first axis point cancels.
    Drag(-1, 4, 1, 6);
    // The second selection reaches WaitingSecond after one axis point; the following right click
    // discards everything.
    Click(30, 20, Right);
    Click(10, 2);
    EXPECT_EQ(tool->GetState(), CToolMirrorObject::WaitingSecond);
    Mark();
    Click(30, 20, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_EQ(tool->GetState(), CToolMirrorObject::Selecting);
}

TEST_F(ToolSelectTest, TheMovePreviewDrawsTheSelectionWhereThePointerTakesIt)
{
    Open({{2, Steps::Line(0, 0, 0, 10)}});
    CToolMoveObject* tool = dynamic_cast<CToolMoveObject*>(SelectTool(CToolMoveObject::ToolId));
    ASSERT_NE(tool, nullptr);
    Drag(-1, 4, 1, 6);
    Click(30, 20, Right);
    Click(0, 0);
    ASSERT_EQ(tool->GetState(), CToolMoveObject::WaitingTarget);
    // The click gave the focus to the move length: the repaint comes first.
    Settle();
    const wxPoint moved = At(8, 5);
    // Before the pointer moves, nothing is drawn near (8,5). With base (0,0) and the pointer at
    // (8,0), the preview shifts the line from x=0 to x=8, across that spot.
    EXPECT_FALSE(ShowsSomethingNear(moved));
    MoveTo(8, 0);
    EXPECT_TRUE(ShowsSomethingNear(moved));
    // A right click cancels.
    Click(30, 20, Right);
    Settle();
    EXPECT_FALSE(ShowsSomethingNear(moved));
    EXPECT_EQ(tool->GetState(), CToolMoveObject::Selecting);
}

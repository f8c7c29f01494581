// The suture and smooth tool: picking the suture and the smooth edges, the
// checks before the preview, and the preview copies that Esc takes away.
#include "design/piece/ToolSutureSmooth.h"

#include <cmath>
#include <string>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/design/tools/ToolFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

// Fixture that keeps the suture-smooth tool in tool once OpenShoulders, or a test that opens its
// own drawing, has selected it; tool stays null until then.
class ToolSutureSmoothTest : public ToolTest
{
protected:
    // Two shoulder lines (1 and 3), each meeting its neckline (2 and 4) at
    // its start, and a free line (5) apart from them all.
    void OpenShoulders()
    {
        // Each neckline starts with Caught instead of fixed coordinates, which is what lets the
        // IsConnect checks below pass; the free ends (1,6) and (13,6) make the necklines run down
        // and out from the shoulder starts (2,10) and (12,10).
        Open({{2, Steps::Line(2, 10, 6, 11)},
              {2, Steps::Line(Caught(1), Free(1, 6))},
              {2, Steps::Line(12, 10, 16, 11)},
              {2, Steps::Line(Caught(4), Free(13, 6))},
              {2, Steps::Line(18, 2, 22, 2)}});
        // An ASSERT failing here leaves only this helper, not the test that called it, so that
        // test then goes on with tool still null.
        CDataManage* data = m_canvas->GetDM();
        ASSERT_NE(data, nullptr);
        // The five Open entries must give objects 1 to 5 in order, because Pick and the tests
        // address lines by these ids.
        for (int id = 1; id <= 5; ++id)
            ASSERT_NE(data->GetObject(id), nullptr) << id;
        // Both shoulder-neckline pairs must share a point, since the preview tests expect every
        // suture edge to meet a smooth edge.
        ASSERT_TRUE(data->GetObject(1)->IsConnect(data->GetObject(2)));
        ASSERT_TRUE(data->GetObject(3)->IsConnect(data->GetObject(4)));
        // SelectTool hands back the tool through its base type; dynamic_cast gives null if another
        // kind of tool became active, and the ASSERT below catches that.
        tool = dynamic_cast<CToolSutureSmooth*>(SelectTool(CToolSutureSmooth::ToolId));
        ASSERT_NE(tool, nullptr);
    }

    // A click on the middle of each line of the scene.
    void Pick(int id)
    {
        static const float mid[6][2] = {{0, 0}, {4, 10.5f}, {1.5f, 8}, {14, 10.5f}, {12.5f, 8}, {20, 2}};
        Click(mid[id][0], mid[id][1]);
    }

    // Serialises the whole shown data into memory so that two states of the drawing can be
    // compared byte for byte, e.g. before the tool runs and after Esc.
    std::string Saved() const
    {
        CMemFile f;
        m_canvas->GetDM()->Save(&f);
        // The string is built from the length and not from a terminator, so zero bytes inside the
        // saved data are kept and still compared.
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // Null until OpenShoulders, or the test itself, selects the tool.
    CToolSutureSmooth* tool = nullptr;
};
} // namespace

TEST_F(ToolSutureSmoothTest, AnOddNumberOfSutureEdgesDropsEverything)
{
    OpenShoulders();
    // From here on StepsSinceMark reports only the steps recorded by the picks and clicks below.
    Mark();
    Pick(1);
    Pick(3);
    Pick(5);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 3u);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    // The first right click only moves the tool on to picking smooth edges, even with an odd
    // count; the count is checked at the next right click.
    Click(8, 14, Right);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSmooth);
    Pick(2);
    // This right click runs the checks; the odd suture count shows the message and clears both
    // lists and every selection, putting the tool back to picking suture edges.
    Click(8, 14, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("You selected suture edges is not collectted!"));
    EXPECT_EQ(messages->Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 0u);
    EXPECT_TRUE(tool->GetSmoothList().empty());
    for (int id = 1; id <= 5; ++id)
        EXPECT_FALSE(m_canvas->GetDM()->GetObject(id)->IsSelected()) << id;
    // The failed check recorded no step at all.
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolSutureSmoothTest, ASutureEdgeMeetingNoSmoothEdgeIsReported)
{
    OpenShoulders();
    Pick(1);
    Pick(3);
    // The sutures 1 and 3 are a valid pair, but only neckline 2 is picked below, so shoulder 3 has
    // no smooth edge and the check fails.
    Click(8, 14, Right);
    Pick(2);
    Click(8, 14, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("The suture edges is not collectted to smooth edges!"));
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    // The failed check made no preview copies.
    EXPECT_TRUE(tool->GetPreviewIds().empty());
}

TEST_F(ToolSutureSmoothTest, PickingAgainChangesNothingAndALoneSmoothEdgeIsDroppedSilently)
{
    OpenShoulders();
    // Captured before the tool changes anything, so that the comparison after Esc covers the whole
    // drawing.
    const std::string before = Saved();
    Mark();
    Pick(1);
    Pick(1);
    Pick(3);
    EXPECT_EQ(tool->GetSutureList().GetCount(), 2u);
    // The right button with nothing picked does nothing.
    Click(8, 14, Right);
    // This second right click comes with no smooth edge picked yet, so the tool stays in
    // PickSmooth, as the next check shows.
    Click(8, 14, Right);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSmooth);
    Pick(2);
    Pick(4);
    Pick(5);
    Pick(4);
    EXPECT_EQ(tool->GetSmoothList().size(), 3u);
    Click(8, 14, Right);
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::EditPreview);
    ASSERT_EQ(tool->GetSmoothList().size(), 2u);
    EXPECT_EQ(tool->GetSmoothList()[0], 2);
    EXPECT_EQ(tool->GetSmoothList()[1], 4);
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    // Four copies: the two suture edges and the two smooth edges.
    EXPECT_EQ(tool->GetPreviewIds().size(), 4u);

    // Esc: the preview gone, the drawing as it was, nothing recorded.
    Key(XK_Escape);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
    // Equal bytes show that the copies are gone and that the real edges were never moved.
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(StepsSinceMark().empty());
}

namespace {
// Adds a built preview to the shoulder scene, plus access to the step that finishes it and to the
// copy made for each real edge.
class SuturePreviewTest : public ToolSutureSmoothTest
{
protected:
    // The shoulders and their necklines picked, the preview built; Shift
    // held at the last right click when asked.
    void BuildPreview(bool shift)
    {
        OpenShoulders();
        Pick(1);
        Pick(3);
        Click(8, 14, Right);
        Pick(2);
        Pick(4);
        // Shift is held only around the last right click, the one that builds the preview, and is
        // let go afterwards so that later clicks are plain.
        if (shift)
            Hold(XK_Shift_L);
        Click(8, 14, Right);
        if (shift)
            LetGo(XK_Shift_L);
        // These ASSERTs stop only this helper; the calling test then goes on from whatever state
        // the tool reached.
        ASSERT_TRUE(messages->Shown().empty());
        ASSERT_EQ(tool->GetState(), CToolSutureSmooth::EditPreview);
    }

    // The right click that ends the preview: the one step it recorded, a
    // step 74.
    Step Finish()
    {
        // Marking just before the finishing click makes the step list hold only what that click
        // recorded.
        Mark();
        Click(8, 14, Right);
        const std::vector<Step> steps = StepsSinceMark();
        EXPECT_EQ(steps.size(), 1u);
        // A default Step is returned after the failed expectation so that callers can still call
        // Read on the result instead of indexing an empty vector.
        if (steps.size() != 1)
            return Step();
        EXPECT_EQ(steps[0].type, 74);
        return steps[0];
    }

    // Maps a real id from 1 to 4 to its copy; the copies are made in the order 1, 3, 2, 4, so id 1
    // gives index 0, id 2 index 2, id 3 index 1 and id 4 index 3; at() throws if fewer than four
    // copies exist.
    CDataObj* CopyOf(int realId) const
    {
        const std::vector<int> ids = tool->GetPreviewIds();
        // Made in the order suture edges, then smooth edges.
        static const int order[4] = {0, 2, 1, 3};
        return m_canvas->GetDM()->GetObject(ids.at(size_t(order[realId - 1])));
    }
};
} // namespace

TEST_F(SuturePreviewTest, TheSecondShoulderIsLaidOnTheFirstAndBothNecklinesMeetInTheJoint)
{
    BuildPreview(false);
    // One joint for the single pair of suture edges, 1 and 3.
    ASSERT_EQ(tool->GetJoints().size(), 1u);
    const SUTUREJOINT& joint = tool->GetJoints()[0];
    EXPECT_EQ(joint.sutureA, 1);
    EXPECT_EQ(joint.sutureB, 3);
    EXPECT_TRUE(joint.aJointAtStart);
    EXPECT_TRUE(joint.bJointAtStart);
    // Nothing has been dragged yet, so the offset along the joint is zero.
    EXPECT_FLOAT_EQ(joint.offset, 0.0f);
    CDataObj* a = CopyOf(1);
    CDataObj* b = CopyOf(3);
    CDataObj* neckA = CopyOf(2);
    CDataObj* neckB = CopyOf(4);
    ASSERT_TRUE(a && b && neckA && neckB);
    EXPECT_EQ(joint.copyA, a->GetID());
    EXPECT_EQ(joint.copyB, b->GetID());
    // The joint point is the first point of A's copy.
    EXPECT_EQ(a->Point(0)->GetID(), joint.jointPoint);
    // Pointer equality: B's copy and both neckline copies share the very same point object, not
    // just equal coordinates.
    EXPECT_EQ(b->Point(0), a->Point(0));
    EXPECT_EQ(neckA->Point(0), a->Point(0));
    EXPECT_EQ(neckB->Point(0), a->Point(0));
    // B (12,10)-(16,11) has the same direction (4,1) as A, so here laying it on A only shifts it
    // by (-10,0): its end goes to (6,11), and neckline 4's free end (13,6) goes to (3,6).
    EXPECT_NEAR(b->Point(1)->x(), 6, 1e-4);
    EXPECT_NEAR(b->Point(1)->y(), 11, 1e-4);
    EXPECT_NEAR(neckB->Point(1)->x(), 3, 1e-4);
    EXPECT_NEAR(neckB->Point(1)->y(), 6, 1e-4);
    // The real edges stay where they were.
    EXPECT_NEAR(m_canvas->GetDM()->GetObject(4)->Point(1)->x(), 13, 1e-6);
    // In EditPreview GetSutureList holds the neckline copies in pick order, which the id checks
    // below confirm.
    const CSelObjInfoArray& smooths = tool->GetSutureList();
    ASSERT_EQ(smooths.GetCount(), 2u);
    EXPECT_EQ(smooths.Item(0).id, neckA->GetID());
    EXPECT_EQ(smooths.Item(1).id, neckB->GetID());
    // Without Shift neither neckline copy is marked nearStart.
    EXPECT_FALSE(smooths.Item(0).nearStart);
    EXPECT_FALSE(smooths.Item(1).nearStart);
}

TEST_F(SuturePreviewTest, ShiftMirrorsTheSecondSideOnly)
{
    BuildPreview(true);
    const CSelObjInfoArray& smooths = tool->GetSutureList();
    ASSERT_EQ(smooths.GetCount(), 2u);
    EXPECT_FALSE(smooths.Item(0).nearStart) << "A's neckline is not mirrored";
    EXPECT_TRUE(smooths.Item(1).nearStart) << "B's neckline is mirrored";
    // B's neckline now leaves the joint on the other side of the shoulder.
    CDataObj* neckB = CopyOf(4);
    ASSERT_NE(neckB, nullptr);
    // Cross product of A's direction (4,1) from (2,10) with the vector from (2,10) to neckline B's
    // free end: the unmirrored end (3,6) gives 4*(-4) - 1*1 = -17, and A's neckline end (1,6)
    // gives -15, so a positive value means B's neckline lies on the other side.
    const float side = (6 - 2) * (neckB->Point(1)->y() - 10) - (11 - 10) * (neckB->Point(1)->x() - 2);
    EXPECT_GT(side, 0);
}

TEST_F(SuturePreviewTest, AnUndraggedJointIsLeftOutOfTheStep)
{
    BuildPreview(false);
    StepReader r = Finish().Read();
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
    EXPECT_TRUE(messages->Shown().empty());
    // Zero joints are written, since the joint has an offset of zero.
    EXPECT_EQ(r.Int(), 0);
    // Then the smooth-edge count, 2, and each neckline as its id followed by a flag that is true
    // while the edge is still straight.
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), 4);
    EXPECT_TRUE(r.Boolean());
    // Nothing follows the two necklines.
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(SuturePreviewTest, TheJointDraggedOutAlongAAndPartlyBackRecordsTheDifference)
{
    BuildPreview(false);
    // A runs from the joint (2,10) in direction (4,1), of length sqrt(17); the reversed unit
    // vector points out of A beyond its start.
    const float len = std::sqrt(17.0f);
    const float ox = -4 / len, oy = -1 / len; // out of A at the joint (2, 10)
    // Press at the joint, move one unit out, come back to 0.6 and release: the offset recorded is
    // where the drag ended, not the furthest point reached.
    MoveTo(2, 10);
    Press();
    MoveTo(2 + ox, 10 + oy);
    MoveTo(2 + 0.6f * ox, 10 + 0.6f * oy);
    Release();
    ASSERT_EQ(tool->GetJoints().size(), 1u);
    StepReader r = Finish().Read();
    // One joint is now written: suture A's id 1 and a flag, suture B's id 3 and a flag, then the
    // offset.
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), 3);
    EXPECT_TRUE(r.Boolean());
    // Pixels: about 0.05 cm each at this zoom.
    EXPECT_NEAR(r.Float(), 0.6f, 0.08f);
    // The smooth-edge count follows the joint.
    EXPECT_EQ(r.Int(), 2);
}

TEST_F(SuturePreviewTest, ACtrlClickOnALineCopyMakesItASplineOfThreePoints)
{
    BuildPreview(false);
    // On A's neckline copy, away from its ends.
    Hold(XK_Control_L);
    // (1.5,8) is the midpoint of A's neckline copy, which is where neckline 2 itself lies, since A
    // is not moved.
    Click(1.5f, 8);
    LetGo(XK_Control_L);
    StepReader r = Finish().Read();
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_FALSE(r.Boolean()) << "no longer straight";
    EXPECT_FALSE(r.Boolean()) << "not mirrored";
    // Three points: the two ends and the one the click inserted.
    ASSERT_EQ(r.Int(), 3);
    const float x0 = r.Float(), y0 = r.Float();
    const float x1 = r.Float(), y1 = r.Float();
    const float x2 = r.Float(), y2 = r.Float();
    EXPECT_NEAR(x0, 2, 1e-4);
    EXPECT_NEAR(y0, 10, 1e-4);
    // Looser bounds than at the ends, because the inserted point comes from a click on the pixel
    // grid.
    EXPECT_NEAR(x1, 1.5f, 0.1f);
    EXPECT_NEAR(y1, 8, 0.3f);
    EXPECT_NEAR(x2, 1, 1e-4);
    EXPECT_NEAR(y2, 6, 1e-4);
    // Neckline 4 is untouched, so it is written as its id and the straight flag only.
    EXPECT_EQ(r.Int(), 4);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(SuturePreviewTest, SavingLetsGoOfThePreviewFirst)
{
    BuildPreview(false);
    const std::vector<int> copies = tool->GetPreviewIds();
    ASSERT_FALSE(copies.empty());
    // Ctrl+S saves while the preview is shown; the tool must first drop its copies and go back to
    // picking suture edges.
    Hold(XK_Control_L);
    Key(XK_s);
    LetGo(XK_Control_L);
    EXPECT_EQ(tool->GetState(), CToolSutureSmooth::PickSuture);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
    // The saved garment, opened again, has the drawing's five lines only.
    CGarment copy;
    // The garment is read back from its own file, and the data of the history's base size is the
    // one checked.
    ASSERT_TRUE(copy.Load(m_app->GetGarment().GetFile()));
    CActionList* history = copy.GetActionList();
    CDataManage* base = history->GetDM(history->GetBaseSize());
    ASSERT_NE(base, nullptr);
    // Only the five real lines were saved.
    EXPECT_EQ(base->GetObjectCount(), 5);
    // None of the copies' ids exists in the saved data.
    for (int id : copies)
        EXPECT_EQ(base->GetObject(id), nullptr) << id;
}

TEST_F(SuturePreviewTest, ResetDeletesNothingOfAnotherSizeUnderTheCopiesIds)
{
    BuildPreview(false);
    CActionList* history = m_app->GetGarment().GetActionList();
    // The data of size S, kept by the history apart from the shown data.
    CDataManage* small = history->GetDM(wxS("S"));
    ASSERT_NE(small, nullptr);
    // Objects of that size under the ids of the copies.
    for (size_t i = 0; i < tool->GetPreviewIds().size(); ++i)
    {
        CPointF* a = small->GetPM()->NewPoint();
        CPointF* b = small->GetPM()->NewPoint();
        b->x(1);
        small->AddLine(a, b);
    }
    for (int id : tool->GetPreviewIds())
        ASSERT_NE(small->GetObject(id), nullptr) << id;
    const int before = small->GetObjectCount();
    // The shown size changed behind the tool's back.
    history->ShowSize(wxS("S"));
    Key(XK_Escape);
    // S keeps every object, although it is now the shown size and holds objects under the copies'
    // ids: the reset removed nothing from it.
    EXPECT_EQ(small->GetObjectCount(), before);
    EXPECT_TRUE(tool->GetPreviewIds().empty());
}

TEST_F(SuturePreviewTest, DeletingTheInteriorPointsOfASplineCopyMakesItStraightAgain)
{
    BuildPreview(false);
    Hold(XK_Control_L);
    // Ctrl on A's neckline copy turns it into a spline with an inserted point.
    Click(1.5f, 8); // a point inserted into A's neckline copy
    LetGo(XK_Control_L);
    ASSERT_EQ(tool->GetPreviewIds().size(), 4u);
    CDataObj* neck = CopyOf(2);
    ASSERT_TRUE(neck && neck->IsSpline() && neck->NumPoints() == 3);
    const CPointF* inserted = neck->Point(1);
    // The inserted point's exact pixel, so that the later click lands on that point and not merely
    // near the line.
    const wxPoint at = At(inserted->x(), inserted->y());
    // Ctrl on an end point deletes nothing.
    Hold(XK_Control_L);
    // (1,6) is the free end of A's neckline copy; Ctrl there leaves all three points.
    Click(1, 6);
    EXPECT_EQ(CopyOf(2)->NumPoints(), 3);
    // Ctrl on the one interior point deletes it; with no interior point left, the copy becomes a
    // line again.
    ClickPixel(at);
    LetGo(XK_Control_L);
    EXPECT_TRUE(CopyOf(2)->IsLine());
    StepReader r = Finish().Read();
    EXPECT_EQ(r.Int(), 0);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_TRUE(r.Boolean()) << "straight again";
    // And the converted copies went with the preview.
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), 5);
}

TEST_F(SuturePreviewTest, SwitchingToAnotherToolTakesThePreviewAway)
{
    BuildPreview(false);
    // Nine objects: the five real lines plus the four preview copies.
    ASSERT_EQ(m_canvas->GetDM()->GetObjectCount(), 9);
    Mark();
    // Any other tool id; selecting it must take the preview away.
    SelectTool(10054);
    // Back to the five real lines, with no step recorded.
    EXPECT_EQ(m_canvas->GetDM()->GetObjectCount(), 5);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolSutureSmoothTest, TwoPairsOfSplinesAndLinesEachLeaveTheirJointInOneDirection)
{
    // The shoulders of OpenShoulders, then a second pair of spline edges
    // (5 and 7), each with a straight edge (6 and 8) from its first point.
    using Steps::TemplateEntry;
    // The Template entries each give three points, and the ASSERT below checks they became
    // splines; the lines after them start with Caught so that they meet those splines.
    Open({{2, Steps::Line(2, 10, 6, 11)},
          {2, Steps::Line(Caught(1), Free(1, 6))},
          {2, Steps::Line(12, 10, 16, 11)},
          {2, Steps::Line(Caught(4), Free(13, 6))},
          {3, Steps::Template({{20, 14, {}}, {22, 15, {}}, {24, 14, {}}})},
          {2, Steps::Line(Caught(7), Free(20, 17))},
          {3, Steps::Template({{4, 15, {}}, {6, 14, {}}, {8, 15, {}}})},
          {2, Steps::Line(Caught(11), Free(3, 17))}});
    CDataManage* data = m_canvas->GetDM();
    // Eight objects, one for each entry.
    ASSERT_EQ(data->GetObjectCount(), 8);
    ASSERT_TRUE(data->GetObject(5)->IsSpline() && data->GetObject(7)->IsSpline());
    ASSERT_TRUE(data->GetObject(5)->IsConnect(data->GetObject(6)));
    ASSERT_TRUE(data->GetObject(7)->IsConnect(data->GetObject(8)));
    tool = dynamic_cast<CToolSutureSmooth*>(SelectTool(CToolSutureSmooth::ToolId));
    ASSERT_NE(tool, nullptr);
    // Clicks at the point halfway along the object, so that a spline is hit on its curve rather
    // than at a guessed coordinate.
    auto pick = [&](int id) {
        float x = 0, y = 0;
        data->GetObject(id)->GetPtByPercent(0.5f, x, y);
        Click(x, y);
    };
    // Sutures picked in the order 1, 3, 5, 7, which the joints pair as 1 with 3 and 5 with 7.
    for (int id : {1, 3, 5, 7})
        pick(id);
    // (10,1) lies away from every edge of this scene.
    Click(10, 1, Right);
    for (int id : {2, 4, 6, 8})
        pick(id);
    Click(10, 1, Right);
    ASSERT_TRUE(messages->Shown().empty());
    ASSERT_EQ(tool->GetState(), CToolSutureSmooth::EditPreview);
    ASSERT_EQ(tool->GetJoints().size(), 2u);
    // All four smooth edges are kept, each meeting a suture edge.
    EXPECT_EQ(tool->GetSmoothList().size(), 4u);

    const SUTUREJOINT& second = tool->GetJoints()[1];
    EXPECT_EQ(second.sutureA, 5);
    EXPECT_EQ(second.sutureB, 7);
    for (const SUTUREJOINT& joint : tool->GetJoints())
    {
        CDataObj* a = data->GetObject(joint.copyA);
        CDataObj* b = data->GetObject(joint.copyB);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->Point(0)->GetID(), joint.jointPoint);
        // The two copies share one point object at the joint.
        ASSERT_EQ(b->Point(0), a->Point(0)) << joint.sutureA;
        // Both copies leave the joint in one direction.
        float ax = 0, ay = 0, bx = 0, by = 0;
        // A cross product near zero means the tangents are parallel, and a positive dot product
        // means they point the same way rather than opposite ways.
        a->GetTangent(0, ax, ay);
        b->GetTangent(0, bx, by);
        EXPECT_NEAR(ax * by - ay * bx, 0, 1e-3) << joint.sutureA;
        EXPECT_GT(ax * bx + ay * by, 0) << joint.sutureA;
    }
    // Every smooth edge's copy meets its pair's joint.
    const CSelObjInfoArray& smooths = tool->GetSutureList();
    ASSERT_EQ(smooths.GetCount(), 4u);
    // Smooth copies come in pairs per joint: k/2 maps entries 0 and 1 to joint 0, and entries 2
    // and 3 to joint 1.
    for (unsigned k = 0; k < 4; ++k)
    {
        CDataObj* copy = data->GetObject(smooths.Item(k).id);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Point(0)->GetID(), tool->GetJoints()[k / 2].jointPoint) << k;
    }
    // The real edges stay where they were.
    EXPECT_NEAR(data->GetObject(7)->Point(0)->x(), 4, 1e-6);
    EXPECT_NEAR(data->GetObject(8)->Point(1)->y(), 17, 1e-6);

    Key(XK_Escape);
    // Esc removes every copy, leaving the eight real objects.
    EXPECT_EQ(data->GetObjectCount(), 8);
}

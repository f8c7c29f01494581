// The seam allowance tool and its width dialog as the user works them:
// whole edges taken by a rectangle (step 17), edges picked at one end
// (step 18), Edge A copied into Edge B, nothing recorded without picks or
// on Cancel, and the mirror-corner option.
#include <wx/textctrl.h>

#include "design/app/DesignApp.h"
#include "design/piece/InputEdgeDlg.h"
#include "design/piece/ToolSewEdge.h"
#include "garvel/piece/PointF.h"
#include "tests/design/piece/SeamPieceFixture.h"

namespace {
class ToolSewEdgeTest : public SeamPieceTest
{
protected:
    CToolSewEdge* Tool() const { return ToolTest::Tool<CToolSewEdge>(); }

    // The corner type the piece reports at a point.
    unsigned long CornerAt(int pointId) const
    {
        unsigned long type = 0;
        int owner = -1;
        float value = 0;
        Piece()->GetCornerData(pointId, type, owner, value);
        return type;
    }
};
} // namespace

TEST_F(ToolSewEdgeTest, RectangleOfWholeEdgesRecordsOneWidth)
{
    OpenPiece();
    SelectTool(50001);
    ASSERT_NE(Tool(), nullptr);
    Drag(-1, -1, 21, 1); // holds both bottom lines, crosses the sides
    ASSERT_EQ(Tool()->GetWholeEdges().GetCount(), 2u);
    EXPECT_EQ(Tool()->GetDirectedEdges().GetCount(), 0u);
    EXPECT_TRUE(Tool()->IsBusy());
    EXPECT_TRUE(Object(BottomA)->IsSelected());
    float start = 0, end = 0;
    Piece()->GetSewEdge(BottomA, start, end);
    Mark();
    wxString a, b;
    bool bEnabled = true;
    int id = 0;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            id = d->GetId();
            a = Value(d, CInputEdgeDlg::ID_EDGE_A);
            b = Value(d, CInputEdgeDlg::ID_EDGE_B);
            bEnabled = d->FindWindow(CInputEdgeDlg::ID_EDGE_B)->IsEnabled();
            Set(d, CInputEdgeDlg::ID_EDGE_A, "1.5");
            PressButton(d, wxID_OK);
        });
        Click(30, 15, Right);
    }
    EXPECT_EQ(id, 10160);
    EXPECT_EQ(a, wxString::Format("%.2f", start));
    EXPECT_EQ(b, wxString::Format("%.2f", end));
    EXPECT_FALSE(bEnabled);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 17);
    StepReader r = steps[0].Read();
    EXPECT_FALSE(r.Boolean());
    EXPECT_FLOAT_EQ(r.Float(), 1.5f);
    ASSERT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), BottomA);
    EXPECT_EQ(r.Int(), BottomB);
    EXPECT_TRUE(r.AtEnd());
    for (int edge : {BottomA, BottomB})
    {
        Piece()->GetSewEdge(edge, start, end);
        EXPECT_FLOAT_EQ(start, 1.5f) << edge;
        EXPECT_FLOAT_EQ(end, 1.5f) << edge;
        EXPECT_FALSE(Object(edge)->IsSelected());
    }
    EXPECT_FALSE(Tool()->IsBusy());
}

TEST_F(ToolSewEdgeTest, FirstClickStartsTheDirectedListAndEdgeBFollowsEdgeA)
{
    OpenPiece();
    SelectTool(50001);
    Click(5, 0); // half along the edge: its start
    ASSERT_EQ(Tool()->GetDirectedEdges().GetCount(), 1u);
    EXPECT_TRUE(Tool()->GetDirectedEdges().Item(0).nearStart);
    EXPECT_FALSE(Tool()->IsBusy()); // a click does not make the tool busy
    Mark();
    wxString bAfterA;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            Set(d, CInputEdgeDlg::ID_EDGE_A, "2");
            bAfterA = Value(d, CInputEdgeDlg::ID_EDGE_B);
            Set(d, CInputEdgeDlg::ID_EDGE_B, "3");
            PressButton(d, wxID_OK);
        });
        Click(30, 15, Right);
    }
    EXPECT_EQ(bAfterA, "2");
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 18);
    StepReader r = steps[0].Read();
    EXPECT_FALSE(r.Boolean());
    EXPECT_FLOAT_EQ(r.Float(), 2.0f);
    EXPECT_FLOAT_EQ(r.Float(), 3.0f);
    ASSERT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), BottomA);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    float start = 0, end = 0;
    Piece()->GetSewEdge(BottomA, start, end);
    EXPECT_FLOAT_EQ(start, 2.0f);
    EXPECT_FLOAT_EQ(end, 3.0f);
}

TEST_F(ToolSewEdgeTest, PickingAgainDropsTheEdgeAndAnEndClickNearTheEndIsNotTheStart)
{
    OpenPiece();
    SelectTool(50001);
    Click(9, 0);
    ASSERT_EQ(Tool()->GetDirectedEdges().GetCount(), 1u);
    EXPECT_FALSE(Tool()->GetDirectedEdges().Item(0).nearStart);
    Click(1, 0); // the same edge at its other end: dropped by id
    EXPECT_EQ(Tool()->GetDirectedEdges().GetCount(), 0u);
    EXPECT_FALSE(Object(BottomA)->IsSelected());
    Click(30, 15); // nothing there
    EXPECT_EQ(Tool()->GetDirectedEdges().GetCount(), 0u);
}

TEST_F(ToolSewEdgeTest, NoPicksOrCancelRecordNothing)
{
    OpenPiece();
    SelectTool(50001);
    Mark();
    const int before = DialogsShown();
    Click(30, 15, Right);
    EXPECT_EQ(DialogsShown(), before);
    Drag(-1, -1, 21, 1);
    {
        ModalDialogDriver user([&](wxDialog* d) {
            Set(d, CInputEdgeDlg::ID_EDGE_A, "4");
            PressButton(d, wxID_CANCEL);
        });
        Click(30, 15, Right);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool()->GetWholeEdges().GetCount(), 0u);
    EXPECT_FALSE(Object(BottomA)->IsSelected());
    EXPECT_FALSE(Tool()->IsBusy());
}

TEST_F(ToolSewEdgeTest, MirrorCornerMarksBothEndsOfEveryListedEdge)
{
    OpenPiece();
    CDesignApp::Running()->MirrorCorner = true;
    SelectTool(50001);
    Click(5, 0);
    Mark();
    {
        ModalDialogDriver user([&](wxDialog* d) { PressButton(d, wxID_OK); });
        Click(30, 15, Right);
    }
    CDesignApp::Running()->MirrorCorner = false;
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].Read().Boolean());
    CDataObj* edge = Object(BottomA);
    EXPECT_EQ(CornerAt(edge->Point(0)->GetID()), 2u);
    EXPECT_EQ(CornerAt(edge->Point(1)->GetID()), 2u);
    EXPECT_EQ(CornerAt(Object(Right)->Point(1)->GetID()), 1u);
}

TEST_F(ToolSewEdgeTest, FirstRectangleTakesWholeFrameEdgesOrElseCrossedOnes)
{
    OpenPiece({{5, 2}}); // an inner line from (5, 2) to (5, 8)
    SelectTool(50001);
    // Crosses the bottom edge only: the directed list, flagged as the
    // selection gives it.
    Drag(4, -1, 6, 1);
    EXPECT_EQ(Tool()->GetWholeEdges().GetCount(), 0u);
    ASSERT_EQ(Tool()->GetDirectedEdges().GetCount(), 1u);
    EXPECT_EQ(Tool()->GetDirectedEdges().Item(0).id, BottomA);
    EXPECT_TRUE(Tool()->IsBusy());
    Key(XK_Escape);
    EXPECT_EQ(Tool()->GetDirectedEdges().GetCount(), 0u);
    EXPECT_FALSE(Object(BottomA)->IsSelected());
    // Holds the inner line and crosses the bottom edge: the inner line is
    // no frame edge, so nothing is taken.
    Drag(4, -1, 6, 9);
    EXPECT_EQ(Tool()->GetWholeEdges().GetCount(), 0u);
    EXPECT_EQ(Tool()->GetDirectedEdges().GetCount(), 0u);
    EXPECT_FALSE(Tool()->IsBusy());
    // A whole-edge list goes on taking edges a rectangle touches.
    Drag(-1, -1, 11, 1);
    ASSERT_EQ(Tool()->GetWholeEdges().GetCount(), 1u);
    Drag(19, -1, 21, 9); // crosses the second bottom edge and the right one
    EXPECT_EQ(Tool()->GetWholeEdges().GetCount(), 3u);
    Click(15, 0); // picked again: dropped
    EXPECT_EQ(Tool()->GetWholeEdges().GetCount(), 2u);
}

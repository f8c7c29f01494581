// The grain line tool: a grain placed by two clicks in a piece, snapped
// or along a reference line picked by a right click; and the direction it
// shows agreeing with the piece label tool's.
#include "design/piece/ToolAdjustGrain.h"

#include <cmath>

#include "design/canvas/CatchPoint.h"
#include "design/piece/ToolPieceLabel.h"
#include "design/tools/AngleSnap.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
// OpenPiece must run before any test body uses tool.
class ToolAdjustGrainTest : public ToolTest
{
protected:
    // Piece "P", (0, 0) to (20, 10), centred at (10, 5); the line 5 from
    // (0, 0) to (10, 10) and the circle 6 about (20, 14) through (22, 14).
    void OpenPiece()
    {
        PieceSteps::PieceForm p;
        p.name = wxS("P");
        p.frame = {1, 2, 3, 4};
        p.keepOld = false;
        Open({{1, Steps::Rect(0, 0, "20", "10")},
              {16, PieceSteps::Piece(p)},
              {2, Steps::Line(0, 0, 10, 10)},
              {40, Steps::Line(20, 14, 22, 14)}});
        ASSERT_NE(m_canvas->GetDM()->GetPiece(wxS("P")), nullptr);
        ASSERT_TRUE(m_canvas->GetDM()->GetObject(5)->IsLine());
        ASSERT_TRUE(m_canvas->GetDM()->GetObject(6)->IsCircle());
        // The tool is chosen only after the drawing is open. The cast yields null if the id
        // selects another tool class.
        tool = dynamic_cast<CToolAdjustGrain*>(SelectTool(CToolAdjustGrain::ToolId));
        ASSERT_NE(tool, nullptr);
    }

    // The fields follow the order of step 60's payload. A reference of -1 means no reference line.
    struct Grain
    {
        wxString piece;
        float x, y, length, angle;
        int reference;
    };
    // Expects exactly one step since Mark. On any other count it returns the zeroed Grain, so the
    // caller's checks fail without reading past the list.
    Grain OnlyGrainStep()
    {
        Grain g{};
        std::vector<Step> steps = StepsSinceMark();
        EXPECT_EQ(steps.size(), 1u);
        if (steps.size() != 1u)
            return g;
        EXPECT_EQ(steps[0].type, 60);
        StepReader r = steps[0].Read();
        g.piece = r.Text();
        g.x = r.Float();
        g.y = r.Float();
        g.length = r.Float();
        g.angle = r.Float();
        g.reference = r.Int();
        EXPECT_TRUE(r.AtEnd());
        return g;
    }

    CToolAdjustGrain* tool = nullptr;
};
} // namespace

TEST_F(ToolAdjustGrainTest, TwoClicksInAPiecePlaceItsGrain)
{
    OpenPiece();
    Mark();
    // (14, 14) lies outside "P", so this first click starts nothing.
    Click(14, 14);
    EXPECT_FALSE(tool->IsBusy());
    Click(5, 5);
    ASSERT_TRUE(tool->IsBusy());
    Click(15, 5);
    const Grain g = OnlyGrainStep();
    const float pixel = m_canvas->PixelsToModel(1);
    EXPECT_EQ(g.piece, wxS("P"));
    // The grain's position is kept relative to the piece centre (10, 5). The anchor (5, 5) gives
    // -5, 0, and the pointer 10 units to the right gives length 10 at 0 degrees. Clicks land on
    // whole pixels, so a pixel of slack is allowed, and two for the length, which has both ends
    // rounded.
    EXPECT_NEAR(g.x, -5, pixel);
    EXPECT_NEAR(g.y, 0, pixel);
    EXPECT_NEAR(g.length, 10, 2 * pixel);
    EXPECT_FLOAT_EQ(g.angle, 0);
    EXPECT_EQ(g.reference, -1);
    EXPECT_FALSE(tool->IsBusy());
    // The step put the grain into the piece.
    CPiece* piece = m_canvas->GetDM()->GetPiece(wxS("P"));
    EXPECT_FLOAT_EQ(piece->GetGrainLength(), g.length);
}

TEST_F(ToolAdjustGrainTest, AReferenceLineGivesTheDirectionAheadOrBehind)
{
    OpenPiece();
    struct Case
    {
        float x, y, angle;
    };
    for (const Case& c : {Case{8, 8, 45}, Case{2, 2, 225}})
    {
        SCOPED_TRACE(c.angle);
        Mark();
        Click(3, 3, Right);
        ASSERT_EQ(tool->GetReference(), 5);
        EXPECT_TRUE(m_canvas->GetDM()->GetObject(5)->IsSelected());
        Click(5, 5);
        Click(c.x, c.y);
        const Grain g = OnlyGrainStep();
        EXPECT_NEAR(g.angle, c.angle, 0.01f);
        EXPECT_EQ(g.reference, 5);
        // The grain step clears the reference and deselects the line, ready for the next case.
        EXPECT_EQ(tool->GetReference(), -1);
        EXPECT_FALSE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    }
}

TEST_F(ToolAdjustGrainTest, ARightClickOnACircleOrNothingResetsEverything)
{
    OpenPiece();
    Mark();
    Click(3, 3, Right);
    Click(5, 5);
    ASSERT_TRUE(tool->IsBusy());
    // The first right click drops the reference only.
    Click(22, 14, Right);
    EXPECT_EQ(tool->GetReference(), -1);
    EXPECT_TRUE(tool->IsBusy());
    Click(22, 14, Right);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(tool->GetPiece(), nullptr);
    Click(5, 5);
    // A right click on empty space also ends the drag, and no grain step is recorded.
    Click(14, 14, Right);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolAdjustGrainTest, TheGrainAndTheLabelToolSnapAlike)
{
    OpenPiece();
    const wxPoint anchor = At(5, 5);
    // The pointers are screen offsets, where y grows downward. For example, (1, -40) lies almost
    // straight up and must snap onto 90, and (30, -30) must snap onto 45. The last pointer sits on
    // the anchor and gives 0.
    const wxPoint pointers[] = {anchor + wxPoint(40, 0),  anchor + wxPoint(-40, 1), anchor + wxPoint(1, -40),
                                anchor + wxPoint(0, 40),  anchor + wxPoint(30, -30), anchor + wxPoint(-30, 30),
                                anchor + wxPoint(40, -17), anchor};
    std::vector<float> grain;
    for (wxPoint p : pointers)
        grain.push_back(tool->TrackGrain(anchor.x, anchor.y, p.x, p.y));
    CToolPieceLabel* label = dynamic_cast<CToolPieceLabel*>(SelectTool(CToolPieceLabel::ToolId));
    ASSERT_NE(label, nullptr);
    // SnapAngle gets the canvas catch distance as its tolerance, so its result can be compared
    // directly with both tools' results.
    const float tol = CCatchPoint::GetCatchDist(m_canvas);
    for (size_t i = 0; i < grain.size(); ++i)
    {
        SCOPED_TRACE(i);
        const wxPoint p = pointers[i];
        EXPECT_FLOAT_EQ(label->TrackAngle(anchor.x, anchor.y, p.x, p.y), grain[i]);
        float ax = float(anchor.x), ay = float(anchor.y), px = float(p.x), py = float(p.y);
        // ScreenToModel converts in place and reports failure by returning false, so both
        // conversions must succeed before the comparison.
        ASSERT_TRUE(m_canvas->ScreenToModel(ax, ay) && m_canvas->ScreenToModel(px, py));
        EXPECT_FLOAT_EQ(grain[i], SnapAngle(ax, ay, px, py, tol).angle);
    }
    EXPECT_FLOAT_EQ(grain[0], 0);
    EXPECT_FLOAT_EQ(grain[2], 90);
    EXPECT_FLOAT_EQ(grain[4], 45);
    EXPECT_FLOAT_EQ(grain.back(), 0);
}

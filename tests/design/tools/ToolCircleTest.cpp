// The circle tool with the real pointer: a centre, then a point on the
// circle or a typed radius.
#include <cmath>

#include <wx/textctrl.h>

#include "design/tools/ToolCircle.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/DrawToolFixture.h"

namespace {
class ToolCircleTest : public DrawToolTest
{
};

TEST_F(ToolCircleTest, ACentreAndAPointOnTheCircleRecordTwoMethods)
{
    Open();
    CToolCircle* circle = Use<CToolCircle>();
    Mark();
    Click(0, 0);
    EXPECT_TRUE(circle->IsBusy());
    ExpectAt(circle->GetCentre(), 0, 0);
    // The point (3, 4) lies 5 from the centre; the step records the centre and this point as two
    // methods, and the tool then drops the centre.
    Click(3, 4);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolCircle::StepThroughPoint);
    StepReader r = steps[0].Read();
    ExpectAt(r.Method(), 0, 0);
    ExpectAt(r.Method(), 3, 4);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(circle->IsBusy());
    EXPECT_EQ(circle->GetCentre().GetKind(), 0);
    EXPECT_EQ(Objects(), 1);
}

TEST_F(ToolCircleTest, ATypedRadiusIsRecordedAsTypedWithItsTable)
{
    Open();
    CToolCircle* circle = Use<CToolCircle>();
    Mark();
    Click(0, 0);
    SetInputs(wxS("5"));
    // The table is captured before the click, because the click uses up the inputs.
    m_panel->m_step1->SetValue(wxS("0.5"));
    const std::string table = Bytes(m_canvas->GetInputGrid1());
    // With a typed radius, where this click lands plays no part; the step holds the centre, the
    // typed text and the table.
    Click(8, 8);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolCircle::StepRadius);
    StepReader r = steps[0].Read();
    ExpectAt(r.Method(), 0, 0);
    EXPECT_EQ(r.Text(), wxS("5"));
    EXPECT_EQ(Bytes(r.Grid()), table);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(circle->IsBusy());
    // The input is used up.
    EXPECT_TRUE(m_canvas->GetInputText1().empty());
}

TEST_F(ToolCircleTest, APointOnTheCentreRecordsNothingAndLeavesTheToolIdle)
{
    Open();
    CToolCircle* circle = Use<CToolCircle>();
    Mark();
    Click(2, 2);
    // A second point on the centre gives a zero radius, so nothing is recorded and the centre is
    // dropped.
    Click(2, 2);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(circle->IsBusy());
    EXPECT_EQ(circle->GetCentre().GetKind(), 0);
}

TEST_F(ToolCircleTest, RightClickAndEscDropTheCentre)
{
    Open();
    CToolCircle* circle = Use<CToolCircle>();
    Mark();
    Click(0, 0);
    // A right click after the centre leaves the tool idle, so the next click is taken as a new
    // centre.
    Click(5, 5, Right);
    EXPECT_FALSE(circle->IsBusy());
    Click(0, 0);
    EXPECT_TRUE(circle->IsBusy());
    Key(XK_Escape);
    EXPECT_FALSE(circle->IsBusy());
    EXPECT_EQ(circle->GetCentre().GetKind(), 0);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolCircleTest, TheCircleFollowsThePointerAndANegativeRadiusShowsItsSize)
{
    Open();
    CToolCircle* circle = Use<CToolCircle>();
    Click(0, 0);
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    Settle();
    MoveTo(0, 6);
    // With the pointer at (0, 6) the radius is 6, so the preview passes (6, 0) and (0, -6) but not
    // (3, 0).
    EXPECT_TRUE(ShowsLineNear(At(6, 0), colour));
    EXPECT_TRUE(ShowsLineNear(At(0, -6), colour));
    EXPECT_FALSE(ShowsLineNear(At(3, 0), colour));
    // A typed -3 gives a circle of radius 3, whatever the pointer's distance from the centre.
    SetInputs(wxS("-3"));
    Settle();
    MoveTo(0, 5);
    EXPECT_TRUE(ShowsLineNear(At(3, 0), colour));
    EXPECT_FALSE(ShowsLineNear(At(6, 0), colour));
    EXPECT_TRUE(circle->IsBusy());
}

// Without a garment the capture makes no centre: the tool takes none.
TEST_F(ToolCircleTest, ACentreTheCaptureCouldNotMakeIsNotTaken)
{
    Open();
    m_app->CloseGarment();
    Settle();
    ASSERT_EQ(m_canvas->GetDM(), nullptr);
    // The tool is built by hand on a canvas with no data manager, so the press reaches the capture
    // with no garment open.
    CToolCircle circle;
    circle.Setup(CToolCircle::ToolId, m_canvas, nullptr);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = 200;
    press.m_y = 200;
    circle.OnLButtonDown(press);
    EXPECT_FALSE(circle.IsBusy());
    EXPECT_EQ(circle.GetCentre().GetKind(), 0);
}
} // namespace

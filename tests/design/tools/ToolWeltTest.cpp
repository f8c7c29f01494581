// The welt tool: two boundaries, a base, and the release on the welt's
// side.
#include "design/canvas/DesignPanel.h"
#include "design/tools/ToolWelt.h"
#include "tests/design/tools/DrawToolFixture.h"

namespace {
// Fixture over DrawToolTest whose helper leaves the welt tool with both boundaries and the base
// picked.
class ToolWeltTest : public DrawToolTest
{
protected:
    // Boundaries x = 0 (1) and x = 10 (2), base along y = 0 (3).
    CToolWelt* PickAll()
    {
        Open({{2, Steps::Line(0, -5, 0, 5)}, {2, Steps::Line(10, -5, 10, 5)}, {2, Steps::Line(-5, 0, 15, 0)}});
        CToolWelt* welt = Use<CToolWelt>();
        // Clicks on x = 0 and x = 10 pick the two boundaries; the base stays -1 until the line
        // along y = 0 is clicked.
        Click(0, 3);
        Click(10, 3);
        EXPECT_EQ(welt->GetBoundaries().GetCount(), 2u);
        EXPECT_EQ(welt->GetBase(), -1);
        Click(5, 0);
        EXPECT_EQ(welt->GetBase(), 3);
        return welt;
    }
};

TEST_F(ToolWeltTest, AReleaseWithoutADistanceRecordsItsOwnDistanceAndTheNegatedSide)
{
    CToolWelt* welt = PickAll();
    // The base took the focus to the distance input.
    EXPECT_EQ(wxWindow::FindFocus(), m_panel->FindWindow(CDesignPanel::ID_VALUE1));
    EXPECT_TRUE(welt->IsBusy());
    Mark();
    // No distance was typed, so the release two units above the base sets the distance itself,
    // about 2.0.
    Click(5, 2);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolWelt::StepWelt);
    StepReader r = steps[0].Read();
    // Boundary ids 1 and 2 come first, then base id 3.
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 3);
    // Left of the base's direction is side -1, recorded negated.
    EXPECT_EQ(r.Int(), 1);
    const wxString text = r.Text();
    double value = 0;
    EXPECT_TRUE(text.ToCDouble(&value)) << text;
    // The release lands on a pixel, so the distance can miss 2 by up to one pixel in model units.
    EXPECT_NEAR(value, 2.0, Pixel);
    // The text is the distance with four decimals, e.g. "2.0000".
    EXPECT_EQ(text, wxString::Format("%.4f", value));
    // The step's grid is compared with the input grid after CleanData, by bytes.
    CGrid cleaned = *m_canvas->GetInputGrid1();
    cleaned.CleanData();
    EXPECT_EQ(Bytes(r.Grid()), Bytes(cleaned));
    EXPECT_TRUE(r.AtEnd());
    // After the release the tool is idle again, with no base, no boundaries and no selection.
    EXPECT_FALSE(welt->IsBusy());
    EXPECT_EQ(welt->GetBase(), -1);
    EXPECT_TRUE(welt->GetBoundaries().IsEmpty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(1)->IsSelected());
    // The welt is a piece now.
    EXPECT_EQ(m_canvas->GetDM()->GetPieceCount(), 1);
}

TEST_F(ToolWeltTest, BelowTheBaseWithATypedDistanceTheSideIsMinusOne)
{
    PickAll();
    // A typed distance is recorded as the text entered, "1.5", not reformatted.
    SetInputs(wxS("1.5"));
    Mark();
    Click(5, -3);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // Skips the two boundaries and the base.
    r.Int();
    r.Int();
    r.Int();
    EXPECT_EQ(r.Int(), -1);
    EXPECT_EQ(r.Text(), wxS("1.5"));
}

TEST_F(ToolWeltTest, ABoundaryIsNoBaseAndAReleaseOnTheBaseRecordsNothing)
{
    Open({{2, Steps::Line(0, -5, 0, 5)}, {2, Steps::Line(10, -5, 10, 5)}, {2, Steps::Line(-5, 0, 15, 0)}});
    AlignOrigin();
    CToolWelt* welt = Use<CToolWelt>();
    Click(0, 3);
    // Clicking the same line again leaves one boundary, not two.
    Click(0, 3);
    EXPECT_EQ(welt->GetBoundaries().GetCount(), 1u);
    // A small box around (10, 3) picks the second line as a boundary.
    Drag(9, 3.5f, 11, 2.5f);
    ASSERT_EQ(welt->GetBoundaries().GetCount(), 2u);
    EXPECT_EQ(welt->GetBoundaries()[1], 2);
    // Clicking a boundary does not make it the base.
    Click(10, 4);
    EXPECT_EQ(welt->GetBase(), -1);
    Click(5, 0);
    ASSERT_EQ(welt->GetBase(), 3);
    Mark();
    // A release on the base itself has no side, so nothing is recorded and the tool resets.
    Click(7, 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(welt->IsBusy());
    EXPECT_EQ(welt->GetBase(), -1);
}

TEST_F(ToolWeltTest, ThePreviewRunsBetweenTheBoundaries)
{
    PickAll();
    // The colour the preview lines are looked for in.
    const uint32_t colour = m_canvas->GetDM()->GetColor();
    Settle();
    MoveTo(5, 3);
    // The preview shows at x = 2 and x = 8, inside the boundaries, but not at x = 12, outside
    // them.
    EXPECT_TRUE(ShowsLineNear(At(2, 3), colour));
    EXPECT_TRUE(ShowsLineNear(At(8, 3), colour));
    EXPECT_FALSE(ShowsLineNear(At(12, 3), colour));
    CToolWelt* welt = Tool<CToolWelt>();
    ASSERT_NE(welt, nullptr);
    // DrawPreview is true off the base and false on it.
    EXPECT_TRUE(welt->DrawPreview(5, -2));
    EXPECT_FALSE(welt->DrawPreview(5, 0));
    // A right click cancels and clears the base.
    Click(20, 20, Right);
    EXPECT_EQ(welt->GetBase(), -1);
}

TEST_F(ToolWeltTest, ASplineBaseHasItsWeltAtTheDistanceOfItsNearestPoint)
{
    Open({{2, Steps::Line(0, -5, 0, 5)},
          {2, Steps::Line(10, -5, 10, 5)},
          {3, Steps::Template({{-5, 0, {}}, {5, 1, {}}, {15, 0, {}}})}});
    CToolWelt* welt = Use<CToolWelt>();
    Click(0, -3);
    Click(10, -3);
    // Clicking just off the curve near its start picks it as the base.
    Click(-4, 0.2f);
    ASSERT_EQ(welt->GetBase(), 3);
    EXPECT_TRUE(welt->DrawPreview(5, 4));
    Mark();
    // The release is 4 above the axis at x = 5, so its distance to the curve is measured from the
    // nearest curve point.
    Click(5, 4);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), 3);
    EXPECT_EQ(r.Int(), 1);
    double value = 0;
    EXPECT_TRUE(r.Text().ToCDouble(&value));
    // The curve bulges to about 1 at x = 5.
    EXPECT_NEAR(value, 3.0, 0.3);
}
} // namespace

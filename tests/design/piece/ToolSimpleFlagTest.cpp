// The cutter-mark tool on the canvas: objects picked at an end, the option
// bar's Width or Scale, and the right button recording the add-marks step;
// a picked mark changed through the bar and recorded only when it changed.
#include "design/piece/ToolSimpleFlag.h"

#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignPanel.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/Unit.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "tests/design/piece/FlagToolFixture.h"

namespace {
// Adds helpers to fill the option bar, reach the typed cutter-mark tool and open a drawing that
// already holds one mark.
class ToolSimpleFlagTest : public FlagToolTest
{
protected:
    // Writes the width into m_value1, the scale into m_value2 and the tail into m_step2. A failed
    // ASSERT here returns from this helper only, not from the calling test.
    void SetBar(const wxString& width, const wxString& scale, const wxString& tail = wxS("0"))
    {
        ASSERT_NE(m_panel->m_value1, nullptr);
        m_panel->m_value1->SetValue(width);
        m_panel->m_value2->SetValue(scale);
        m_panel->m_step2->SetValue(tail);
    }
    CToolSimpleFlag* Tool() const { return ToolTest::Tool<CToolSimpleFlag>(); }

    // L with a cutter mark 3 from its start (one cut, by distance).
    void OpenWithMark()
    {
        // The drawing opens with a recorded step 90, so it starts with exactly one flag on L
        // before the tool is chosen.
        OpenDrawing({{90, PieceSteps::CutFlags(false, true, "3", 0, Steps::SizeValues(0, 0, 0), {{1, true}})}});
        ASSERT_EQ(Flags().GetCount(), 1);
        ASSERT_NE(SelectTool(CToolSimpleFlag::ToolId), nullptr);
    }
};
} // namespace

// A click at x = 2 picks L, and the bar shows the distance 2 from the nearer end, within one pixel
// in model units. Empty Width and Scale give a message and keep the pick. A scale of 1.0001 is
// refused with no new message and no step. Both 0 and 1 record step 90 and clear the pick.
TEST_F(ToolSimpleFlagTest, WidthOrScaleIsNeededAndScaleLiesBetweenZeroAndOne)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolSimpleFlag::ToolId), nullptr);
    Click(2, 0);
    ASSERT_EQ(Tool()->GetSelection().GetCount(), 1u);
    // The distance from the nearer end.
    EXPECT_NEAR(CUnit::StringToFloat(m_panel->m_value1->GetValue()), 2, m_canvas->PixelsToModel(1));
    Mark();
    SetBar(wxString(), wxString());
    Click(5, 12, Right);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("Not input cutter flag position!"));
    EXPECT_EQ(messages->Shown()[0].caption, wxS("Information"));
    EXPECT_EQ(Tool()->GetSelection().GetCount(), 1u);
    // Refused silently.
    SetBar(wxString(), wxS("1.0001"));
    Click(5, 12, Right);
    EXPECT_EQ(messages->Shown().size(), 1u);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool()->GetSelection().GetCount(), 1u);
    // 0 and 1 are accepted.
    for (const char* share : {"0", "1"})
    {
        SCOPED_TRACE(share);
        Mark();
        // After the first accepted pass the pick is gone, so the second pass picks L again.
        if (Tool()->GetSelection().GetCount() == 0)
            Click(2, 0);
        SetBar(wxString(), share);
        Click(5, 12, Right);
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, 90);
        EXPECT_EQ(Tool()->GetSelection().GetCount(), 0u);
    }
}

// With Width only, the step reads false, then the one-cut flag true, the width text, a
// three-column grid, a count of 1, L, and nearStart true for the click at x = 2. With Scale set,
// the scale text and the tail 1 take the place of the grid. The click at x = 8 then gives
// nearStart false.
TEST_F(ToolSimpleFlagTest, TheRightButtonRecordsTheMarksByDistanceOrByShare)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolSimpleFlag::ToolId), nullptr);
    Mark();
    Click(2, 0);
    SetBar(wxS("2.5"), wxString());
    Click(5, 12, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 90);
    {
        StepReader r = steps[0].Read();
        EXPECT_FALSE(r.Boolean());
        EXPECT_TRUE(r.Boolean());
        EXPECT_EQ(r.Text(), wxS("2.5"));
        EXPECT_EQ(r.Grid().GetColumnCount(), 3);
        EXPECT_EQ(r.Int(), 1);
        EXPECT_EQ(r.Int(), L);
        EXPECT_TRUE(r.Boolean());
        EXPECT_TRUE(r.AtEnd());
    }
    // Recording adds one flag to the drawing and deselects L.
    EXPECT_EQ(Flags().GetCount(), 1);
    EXPECT_FALSE(Data()->GetObject(L)->IsSelected());

    // Scale with Width as well: the share and the tail, no table.
    Mark();
    Click(8, 0);
    SetBar(wxS("2.5"), wxS("0.5"), wxS("1"));
    Click(5, 12, Right);
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Text(), wxS("0.5"));
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), L);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
}

// Clicking a picked line again, even at a different point, removes it. With the selection empty
// the tool is no longer busy.
TEST_F(ToolSimpleFlagTest, ClickingAPickedLineAgainLetsItGo)
{
    OpenDrawing();
    ASSERT_NE(SelectTool(CToolSimpleFlag::ToolId), nullptr);
    Click(2, 0);
    EXPECT_TRUE(Data()->GetObject(L)->IsSelected());
    EXPECT_TRUE(Tool()->IsBusy());
    Click(3, 0);
    EXPECT_EQ(Tool()->GetSelection().GetCount(), 0u);
    EXPECT_FALSE(Data()->GetObject(L)->IsSelected());
    EXPECT_FALSE(Tool()->IsBusy());
}

// Clicking the mark picks it and fills the bar with its distance, 3.000, and its one-cut state.
// Right click records step 91 only when the bar changed. The cases run in order on the same mark,
// so the two-cuts change made in the second case is still in place in the third.
TEST_F(ToolSimpleFlagTest, APickedMarkIsRecordedOnlyWhenItChanges)
{
    OpenWithMark();
    const wxPoint mark = FlagPixel(0);
    struct Case
    {
        const char* name;
        std::function<void(CDesignPanel&)> change;
        bool recorded;
    };
    const Case cases[] = {
        {"untouched", [](CDesignPanel&) {}, false},
        {"two cuts", [](CDesignPanel& panel) { panel.SetOneCut(false); }, true},
        {"its table", [](CDesignPanel& panel) { panel.m_step1->SetValue(wxS("0.5")); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mark();
        ClickPixel(mark);
        ASSERT_EQ(Tool()->GetPickedFlag(), Flags().GetFlag(0));
        EXPECT_TRUE(Flags().GetFlag(0)->IsSelected());
        EXPECT_EQ(m_panel->m_value1->GetValue(), wxS("3.000"));
        EXPECT_EQ(m_panel->IsOneCut(), static_cast<CCutFlag*>(Flags().GetFlag(0))->GetSingle());
        // With a mark picked, other lines are not taken.
        Click(18, 6);
        EXPECT_EQ(Tool()->GetSelection().GetCount(), 1u);
        c.change(*m_panel);
        Click(5, 12, Right);
        std::vector<Step> steps = StepsSinceMark();
        EXPECT_EQ(Tool()->GetPickedFlag(), nullptr);
        EXPECT_FALSE(Flags().GetFlag(0)->IsSelected());
        if (!c.recorded)
        {
            EXPECT_TRUE(steps.empty());
            continue;
        }
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, 91);
        StepReader r = steps[0].Read();
        // Step 91 reads the flag's index 0, a false flag, the one-cut flag, the distance text and
        // a grid.
        EXPECT_EQ(r.Int(), 0);
        EXPECT_FALSE(r.Boolean());
        // Two cuts from the first change on.
        EXPECT_FALSE(r.Boolean());
        EXPECT_EQ(r.Text(), wxS("3.000"));
        r.Grid();
        EXPECT_TRUE(r.AtEnd());
    }
}

// The mark is picked while size M is shown. After switching to size L and rendering, a click at x
// = 8 picks the line, nearer its end, and no mark stays picked. The mark in M is deselected.
TEST_F(ToolSimpleFlagTest, APickMadeInAnotherSizeIsForgotten)
{
    OpenWithMark();
    ClickPixel(FlagPixel(0));
    ASSERT_NE(Tool()->GetPickedFlag(), nullptr);
    m_canvas->GetActionList()->ShowSize(wxS("L"));
    m_canvas->Render(true);
    // The line is taken: no mark is picked in this size.
    Click(8, 0);
    EXPECT_EQ(Tool()->GetPickedFlag(), nullptr);
    ASSERT_EQ(Tool()->GetSelection().GetCount(), 1u);
    EXPECT_FALSE(Tool()->GetSelection().Item(0).nearStart);
    EXPECT_FALSE(m_canvas->GetSizeDM(wxS("M"))->GetFlags().GetFlag(0)->IsSelected());
}

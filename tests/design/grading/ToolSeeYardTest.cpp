// The see-grading tool: a picked point's real per-size offsets in the
// grading dialog, measured from the generated sizes, with the garment's
// rules left exactly as they were whatever is done in the dialog.
#include "design/grading/ToolSeeYard.h"

#include <wx/choice.h>

#include "design/canvas/AccComboBox.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/YardDlg.h"
#include "garvel/foundation/MemFile.h"
#include "tests/design/grading/YardToolFixture.h"

namespace {
// Adds three helpers to the grading-tool fixture: one selects the tool under test, one snapshots
// the saved rules, and one drives the dialog's apply button the way a user would.
class ToolSeeYardTest : public YardToolTest
{
protected:
    // Selects the tool by its command id and returns the active tool as a CToolSeeYard. It uses
    // EXPECT rather than ASSERT because gtest's ASSERT only works in void functions, so each
    // caller asserts on the returned pointer itself.
    CToolSeeYard* Current()
    {
        SelectTool(50062);
        CToolSeeYard* tool = Tool<CToolSeeYard>();
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // The garment's rule block as it is saved.
    std::string RuleBlock() const
    {
        // Saving into a memory file and comparing the bytes before and after proves that the rules
        // were not changed at all. That covers rules added, removed or edited in place.
        CMemFile file;
        EXPECT_TRUE(Rules()->Save(&file));
        return Steps::Bytes(file);
    }

    // Texts typed into the dialog and "Do Yard" pressed.
    static void EditAndApply(CYardDlg* dlg)
    {
        dlg->m_horzEdit->SetValue(wxS("3"));
        dlg->m_vertEdit->SetValue(wxS("4"));
        // The settle step lets the text-change handling refill the grid before the button fires.
        // That way "Do Yard" carries the columns computed from "3" and "4".
        Settle();
        wxWindow* button = dlg->FindWindow(CYardDlg::ID_DO_YARD);
        ASSERT_NE(button, nullptr);
        // The button event is built and sent through the button's own handler, which reaches the
        // dialog as a real press would.
        wxCommandEvent event(wxEVT_BUTTON, CYardDlg::ID_DO_YARD);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        Settle();
    }
};

TEST_F(ToolSeeYardTest, AParametricPointShowsItsMeasuredOffsetsAndTheRulesStay)
{
    // The point at (20, 10) is generated at x 18 to 22 across the five steps and has no rule of
    // its own. So any offsets the dialog shows have to be measured from the generated sizes.
    OpenFrontSteps(false, {-2, -1, 0, 1, 2});
    ASSERT_TRUE(m_app->GetGarment().IsUseActList());
    const int corner = PointAt(20, 10);
    ASSERT_EQ(Across(corner), (std::vector<float>{18, 19, 20, 21, 22}));
    ASSERT_EQ(Rules()->GetYard(corner), nullptr);
    const std::string before = RuleBlock();

    CToolSeeYard* tool = Current();
    ASSERT_NE(tool, nullptr);
    CYardDlg* dlg = tool->GetDialog();
    ASSERT_NE(dlg, nullptr);
    // Before any pick, the dialog exists but is hidden and is not attached to a tool.
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTool(), nullptr);

    Click(20, 10);
    EXPECT_EQ(tool->GetShownId(), corner);
    EXPECT_TRUE(dlg->IsShown());
    // The measured rule lives in the tool's scratch rules, apart from the garment's rules checked
    // just above.
    CYardMethod* measured = tool->GetScratch()->GetYard(corner);
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->GetMethod(), CYardMethod::NORMAL);
    // Each size's x is taken minus the base's x: 18 − 20 = −2 up to 22 − 20 = 2. The point moves
    // only horizontally, so the second column is all zero.
    EXPECT_EQ(Column(*measured->GetGrid(), 0), (Strings{"-2", "-1", "0", "1", "2"}));
    EXPECT_EQ(Column(*measured->GetGrid(), 1), (Strings{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(Column(*dlg->m_gridWnd, 0), (Strings{"-2", "-1", "0", "1", "2"}));
    EXPECT_EQ(dlg->GetMethod(), int(CYardMethod::NORMAL));

    EditAndApply(dlg);
    // Applying the typed "3" and "4" leaves both the saved rules and the generated positions
    // unchanged.
    EXPECT_EQ(RuleBlock(), before);
    EXPECT_EQ(Across(corner), (std::vector<float>{18, 19, 20, 21, 22}));

    // The right button closes the dialog and forgets the measured rules.
    Click(30, 20, Right);
    EXPECT_FALSE(dlg->IsShown());
    // An empty scratch means nothing measured survives into the next pick.
    EXPECT_EQ(tool->GetScratch()->GetCount(), 0);
    EXPECT_EQ(RuleBlock(), before);
}

TEST_F(ToolSeeYardTest, AGradedPointShowsWhatItsRuleMadeOfItWithoutTouchingIt)
{
    OpenFrontSteps();
    // After the conversion to freehand the corner no longer follows the parametric steps. Only a
    // rule can move it.
    ASSERT_TRUE(History()->ConvertToFreehand());
    const int corner = PointAt(20, 0);
    CYardMethod* rule = Rules()->NewYard(corner);
    ASSERT_NE(rule, nullptr);
    rule->SetY(wxS("0.5"));
    // Row r gets 0.5·(r−2), so the vertical offsets run −1, −0.5, 0, 0.5, 1 from XS to XL.
    for (int row = 0; row < 5; ++row)
        rule->GetGrid()->SetAsFloat(row, 1, 0.5f * float(row - 2));
    // Applying the rule moves the corner per size, which gives the tool positions to measure back
    // from.
    History()->DoYard(wxArrayInt(1, corner));
    const std::string before = RuleBlock();

    CToolSeeYard* tool = Current();
    ASSERT_NE(tool, nullptr);
    // A box around the corner shows it as a click does.
    Drag(19, -1, 21, 1);
    EXPECT_EQ(tool->GetShownId(), corner);
    CYardMethod* measured = tool->GetScratch()->GetYard(corner);
    ASSERT_NE(measured, nullptr);
    // The measured rule is a separate object, yet its vertical column equals what the stored rule
    // produced.
    EXPECT_NE(measured, Rules()->GetYard(corner));
    EXPECT_EQ(Column(*measured->GetGrid(), 0), (Strings{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(Column(*measured->GetGrid(), 1), (Strings{"-1", "-0.5", "0", "0.5", "1"}));

    EditAndApply(tool->GetDialog());
    // Escape closes the dialog just as the right button did in the first test.
    Key(XK_Escape);
    EXPECT_FALSE(tool->GetDialog()->IsShown());
    EXPECT_EQ(RuleBlock(), before);
}

TEST_F(ToolSeeYardTest, ABoxThatFindsNothingBeforeAnyPickShowsAnEmptyNormalRule)
{
    OpenFrontSteps();
    CToolSeeYard* tool = Current();
    ASSERT_NE(tool, nullptr);
    const std::string before = RuleBlock();
    // The box encloses no point.
    Drag(27, 15, 32, 19);
    // An id of −1 means no point is being shown.
    EXPECT_EQ(tool->GetShownId(), -1);
    CYardDlg* dlg = tool->GetDialog();
    EXPECT_TRUE(dlg->IsShown());
    // Even with nothing found, the dialog opens on a NORMAL rule with both text fields empty.
    EXPECT_EQ(dlg->GetMethod(), int(CYardMethod::NORMAL));
    EXPECT_EQ(dlg->m_horzEdit->GetValue(), wxString());
    EXPECT_EQ(dlg->m_vertEdit->GetValue(), wxString());
    EXPECT_EQ(RuleBlock(), before);
    // A click on nothing leaves the dialog as it is.
    Click(30, 20);
    EXPECT_TRUE(dlg->IsShown());
}
} // namespace

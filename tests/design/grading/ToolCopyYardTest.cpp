// The copy-grading tool: the source and targets picked by click and box,
// the right click that copies the source's rule in the panel's mode and
// regrades in one undoable step, and the reset when another size is shown.
#include "design/grading/ToolCopyYard.h"

#include <cmath>

#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "design/canvas/DesignPanel.h"
#include "design/grading/SizesListPanel.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "tests/design/grading/YardToolFixture.h"

namespace {
class ToolCopyYardTest : public YardToolTest
{
protected:
    // Front made free-hand; the corner (20, 0) graded with X "0.5" and the
    // Horz steps -1 ... 1, Y "0.25" and the Vert steps -0.5 ... 0.5; the
    // tool current.
    CToolCopyYard* OpenFront(bool flags = false)
    {
        OpenFrontSteps(flags);
        EXPECT_TRUE(History()->ConvertToFreehand());
        source = PointAt(20, 0);
        CYardMethod* rule = Rules()->NewYard(source);
        EXPECT_NE(rule, nullptr);
        if (!rule)
            return nullptr;
        rule->SetX(wxS("0.5"));
        rule->SetY(wxS("0.25"));
        for (int row = 0; row < 5; ++row)
        {
            rule->GetGrid()->SetAsFloat(row, 0, 0.5f * float(row - 2));
            rule->GetGrid()->SetAsFloat(row, 1, 0.25f * float(row - 2));
        }
        History()->DoYard(wxArrayInt(1, source));
        SelectTool(50081);
        CToolCopyYard* tool = Tool<CToolCopyYard>();
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // The mode panel's option clicked as the user clicks it.
    void ChooseMode(CToolCopyYard* tool, int id)
    {
        wxWindow* option = tool->GetModeDialog()->FindWindow(id);
        ASSERT_NE(option, nullptr) << id;
        wxUIActionSimulator sim;
        sim.MouseMove(option->GetScreenRect().GetLeftTop() + wxPoint(8, option->GetSize().y / 2));
        Run(0.05);
        sim.MouseClick();
        Settle();
        ASSERT_TRUE(static_cast<wxRadioButton*>(option)->GetValue()) << id;
    }

    int source = -1;
};

TEST_F(ToolCopyYardTest, ALeftRightCopyMirrorsTheStepsAndUndoesInOneStep)
{
    CToolCopyYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->GetModeDialog()->IsShown());
    EXPECT_EQ(tool->GetModeDialog()->GetCopyMode(), 1);
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
    EXPECT_TRUE(History()->IsShowAllSize());
    const int target = PointAt(20, 10);
    EXPECT_EQ(Across(source), (std::vector<float>{19, 19.5f, 20, 20.5f, 21}));
    EXPECT_EQ(Across(target), (std::vector<float>{20, 20, 20, 20, 20}));

    Click(20, 0);
    EXPECT_EQ(tool->GetSource(), source);
    EXPECT_TRUE(tool->IsBusy());
    Click(20, 10);
    ASSERT_EQ(tool->GetTargets().GetCount(), 1u);
    ChooseMode(tool, CCopyYardDlg::ID_LEFT_RIGHT);
    Click(30, 20, Right);

    CYardMethod* rule = Rules()->GetYard(target);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetMethod(), CYardMethod::NORMAL);
    ExpectAxes(rule, {-1, 0, 0, 1});
    EXPECT_EQ(rule->GetX(), wxS("0.5"));
    EXPECT_EQ(Column(*rule->GetGrid(), 0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_EQ(Across(target), (std::vector<float>{21, 20.5f, 20, 19.5f, 19}));
    EXPECT_EQ(tool->GetSource(), -1);
    EXPECT_TRUE(tool->GetTargets().IsEmpty());
    EXPECT_FALSE(tool->IsBusy());

    History()->Undo();
    EXPECT_EQ(Across(target), (std::vector<float>{20, 20, 20, 20, 20}));
    ASSERT_NE(Rules()->GetYard(target), nullptr);
    EXPECT_EQ(Rules()->GetYard(target)->GetX(), wxString());
    EXPECT_EQ(Across(source), (std::vector<float>{19, 19.5f, 20, 20.5f, 21}));
}

// What each mode gives a target whose own rule has X "2", Y "3", the x
// axis turned to (0, 1), the y axis to (-1, 0) and steps of 2 and 3.
TEST_F(ToolCopyYardTest, EachModeTakesItsPartOfTheSource)
{
    struct Case
    {
        int option;
        std::vector<float> axes;
        const char* x;
        const char* y;
        Strings horz, vert;
    };
    const Strings sourceHorz{"-1", "-0.5", "0", "0.5", "1"}, sourceVert{"-0.5", "-0.25", "0", "0.25", "0.5"};
    const Strings ownHorz{"-4", "-2", "0", "2", "4"}, ownVert{"-6", "-3", "0", "3", "6"};
    const Case cases[] = {
        {CCopyYardDlg::ID_SAME, {1, 0, 0, 1}, "0.5", "0.25", sourceHorz, sourceVert},
        {CCopyYardDlg::ID_REVERSE, {-1, 0, 0, -1}, "0.5", "0.25", sourceHorz, sourceVert},
        {CCopyYardDlg::ID_UP_DOWN, {1, 0, 0, -1}, "0.5", "0.25", sourceHorz, sourceVert},
        {CCopyYardDlg::ID_ONLY_X, {1, 0, -1, 0}, "0.5", "3", sourceHorz, ownVert},
        {CCopyYardDlg::ID_ONLY_Y, {0, 1, 0, 1}, "2", "0.25", ownHorz, sourceVert},
        {CCopyYardDlg::ID_REVERSE_X, {-1, 0, -1, 0}, "0.5", "3", sourceHorz, ownVert},
        {CCopyYardDlg::ID_REVERSE_Y, {0, 1, 0, -1}, "2", "0.25", ownHorz, sourceVert},
    };
    CToolCopyYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int target = PointAt(0, 10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        CYardMethod* own = Rules()->NewYard(target);
        ASSERT_NE(own, nullptr);
        own->AngleX(float(M_PI / 2));
        own->AngleY(float(M_PI));
        own->SetX(wxS("2"));
        own->SetY(wxS("3"));
        for (int row = 0; row < 5; ++row)
        {
            own->GetGrid()->SetAsFloat(row, 0, 2.0f * float(row - 2));
            own->GetGrid()->SetAsFloat(row, 1, 3.0f * float(row - 2));
        }
        ChooseMode(tool, c.option);
        Click(20, 0);
        Click(0, 10);
        Click(30, 20, Right);
        CYardMethod* rule = Rules()->GetYard(target);
        ASSERT_NE(rule, nullptr);
        ExpectAxes(rule, c.axes);
        EXPECT_EQ(rule->GetX(), wxString(c.x));
        EXPECT_EQ(rule->GetY(), wxString(c.y));
        EXPECT_EQ(Column(*rule->GetGrid(), 0), c.horz);
        EXPECT_EQ(Column(*rule->GetGrid(), 1), c.vert);
    }
}

TEST_F(ToolCopyYardTest, WithoutASourceRuleOrTargetsNothingIsCopied)
{
    CToolCopyYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    // A source but no target.
    Click(20, 0);
    Click(30, 20, Right);
    EXPECT_EQ(tool->GetSource(), -1);
    EXPECT_FALSE(tool->IsBusy());

    // A source whose rule is gone.
    const int target = PointAt(20, 10);
    Click(0, 0);
    Click(20, 10);
    Rules()->DeleteYard(PointAt(0, 0), false);
    Click(30, 20, Right);
    EXPECT_EQ(tool->GetSource(), -1);
    ASSERT_NE(Rules()->GetYard(target), nullptr);
    EXPECT_EQ(Rules()->GetYard(target)->GetX(), wxString());
    // The source's grading is still the last step to undo.
    History()->Undo();
    EXPECT_EQ(Across(source), (std::vector<float>{20, 20, 20, 20, 20}));

    // Escape drops the picks without copying.
    Click(20, 0);
    Click(20, 10);
    Key(XK_Escape);
    EXPECT_EQ(tool->GetSource(), -1);
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolCopyYardTest, PicksToggleTargetsAndNeverTakeTheSource)
{
    CToolCopyYard* tool = OpenFront(true);
    ASSERT_NE(tool, nullptr);
    // A box before any source: everything it finds is a source entry, the
    // first of them the source.
    Drag(-1, -1, 1, 1);
    const int corner = PointAt(0, 0);
    EXPECT_EQ(tool->GetSource(), corner);
    EXPECT_TRUE(tool->GetTargets().IsEmpty());
    EXPECT_TRUE(tool->IsBusy());

    // The source again adds nothing; a target picked twice is gone again.
    Click(0, 0);
    EXPECT_TRUE(tool->GetTargets().IsEmpty());
    Click(20, 10);
    Click(20, 10);
    EXPECT_TRUE(tool->GetTargets().IsEmpty());
    Click(20, 10);
    EXPECT_EQ(tool->GetTargets().GetCount(), 1u);

    // A box over the bottom line from x = 3: the notch at 5 and the corner
    // (20, 0) join the targets, the source does not.
    Drag(3, -1, 21, 1);
    const wxArrayInt& targets = tool->GetTargets();
    const int top = PointAt(20, 10);
    EXPECT_NE(targets.Index(top), wxNOT_FOUND);
    EXPECT_NE(targets.Index(PointAt(20, 0)), wxNOT_FOUND);
    EXPECT_EQ(targets.Index(corner), wxNOT_FOUND);
    int notch = 0;
    for (int key : targets)
        if (key < 0 && History()->GetDM()->GetFlags().GetFlag(key + CYardMethod::FlagKeyBase)->GetStyle() == FLAG_NORMAL)
            notch = key;
    ASSERT_LT(notch, 0);

    // A box over a picked target drops it again.
    Drag(19, 9, 21, 11);
    EXPECT_EQ(tool->GetTargets().Index(top), wxNOT_FOUND);

    // The unmarked notch is copied to.
    Rules()->GetYard(corner)->SetX(wxS("1"));
    Click(30, 20, Right);
    ASSERT_NE(Rules()->GetYard(notch), nullptr);
    EXPECT_EQ(Rules()->GetYard(notch)->GetX(), wxS("1"));
    EXPECT_EQ(Rules()->GetYard(PointAt(20, 0))->GetX(), wxS("1"));
}

TEST_F(ToolCopyYardTest, ATargetFlagDeletedBeforeTheCopyIsSkipped)
{
    CToolCopyYard* tool = OpenFront(true);
    ASSERT_NE(tool, nullptr);
    Click(20, 0);
    // The right side: its top corner and its cut flags.
    Drag(19, -1, 21, 11);
    CDataManage* base = History()->GetDM();
    const int last = base->GetFlags().GetCount() - 1;
    const int key = last - CYardMethod::FlagKeyBase;
    ASSERT_NE(tool->GetTargets().Index(key), wxNOT_FOUND);
    ASSERT_NE(tool->GetTargets().Index(PointAt(20, 10)), wxNOT_FOUND);
    Rules()->DeleteYard(key, false);
    ASSERT_TRUE(base->GetFlags().DeleteFlag(base, last));
    Click(30, 20, Right);
    EXPECT_EQ(Rules()->GetYard(PointAt(20, 10))->GetX(), wxS("0.5"));
    EXPECT_EQ(Rules()->GetYard(key), nullptr);
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolCopyYardTest, ShowingAnotherSizeDropsThePicksAndAPressShowsTheBaseAgain)
{
    CToolCopyYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    Click(20, 0);
    Click(20, 10);
    ASSERT_TRUE(tool->IsBusy());

    CSizesListPanel* strip = m_panel->GetSizeStrip();
    ASSERT_NE(strip, nullptr);
    int cell = -1;
    for (int x = 0; x < strip->GetClientSize().x && cell < 0; x += 5)
        if (strip->SizeAt(x, 5) == wxS("L"))
            cell = x + 2;
    ASSERT_GE(cell, 0);
    wxUIActionSimulator sim;
    sim.MouseMove(strip->ClientToScreen(wxPoint(cell, 8)));
    Run(0.05);
    sim.MouseClick();
    Settle();
    EXPECT_EQ(History()->GetCurSize(), wxS("L"));
    EXPECT_FALSE(History()->IsShowAllSize());
    EXPECT_EQ(tool->GetSource(), -1);
    EXPECT_TRUE(tool->GetTargets().IsEmpty());
    EXPECT_FALSE(tool->IsBusy());

    Click(30, 20);
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
    EXPECT_TRUE(History()->IsShowAllSize());
}
} // namespace

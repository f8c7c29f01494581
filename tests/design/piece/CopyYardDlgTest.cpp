// The copy-grading panel: the mode it starts with, the close box that does
// not close it, the mode a click chooses and where the panel stands.
#include "design/piece/CopyYardDlg.h"

#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "tests/design/tools/ToolDialogFixture.h"

namespace {
class CopyYardDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the copy-grading tool shows it when it becomes current.
        panel = new CCopyYardDlg(m_canvas, 10011, wxS("CCopyYardDlg"), wxDefaultPosition, wxSize(400, 300));
        panel->Show();
        Run(2, [this] { return panel->IsShownOnScreen(); });
        Settle();
    }

    void TearDown() override
    {
        if (panel)
            panel->Destroy();
        panel = nullptr;
        ToolDialogTest::TearDown();
    }

    // The user clicks the option button of that id.
    void ClickButton(int id)
    {
        wxRadioButton* button = dynamic_cast<wxRadioButton*>(panel->FindWindow(id));
        ASSERT_NE(button, nullptr) << "no option button " << id;
        const wxRect r = button->GetScreenRect();
        wxUIActionSimulator user;
        user.MouseMove(r.GetLeft() + 8, r.GetTop() + r.GetHeight() / 2);
        Settle();
        user.MouseClick();
        Run(5, [button] { return button->GetValue(); });
        Settle();
    }

    CCopyYardDlg* panel = nullptr;
};
} // namespace

TEST_F(CopyYardDlgTest, StartsWithTheSameRuleAndOneButtonChosenAtATime)
{
    EXPECT_EQ(panel->GetCopyMode(), 1);
    ClickButton(CCopyYardDlg::ID_REVERSE_Y);
    EXPECT_EQ(panel->GetCopyMode(), 8);
    ClickButton(CCopyYardDlg::ID_LEFT_RIGHT);
    EXPECT_EQ(panel->GetCopyMode(), 3);
    int chosen = 0;
    for (wxWindow* child : panel->GetChildren())
        if (wxRadioButton* b = dynamic_cast<wxRadioButton*>(child))
            chosen += b->GetValue() ? 1 : 0;
    EXPECT_EQ(chosen, 1);
}

TEST_F(CopyYardDlgTest, TheCloseBoxLeavesThePanelAndItsMode)
{
    ClickButton(CCopyYardDlg::ID_ONLY_X);
    // What the title bar's close box sends.
    panel->Close();
    Settle();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetCopyMode(), 5);
}

TEST_F(CopyYardDlgTest, StandsAtTheLeftEdgeJustAboveTheBottomOfTheUsableArea)
{
    const wxRect area = wxGetClientDisplayRect();
    const wxRect placed = panel->GetRect();
    EXPECT_EQ(placed.GetLeft(), 0);
    // Its last row of pixels one above the area's last.
    EXPECT_EQ(placed.GetBottom(), area.GetBottom() - 1);
}

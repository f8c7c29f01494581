// The option bar's inputs inside the program's own main window: Tab and
// Enter pressed on the keyboard, with the window's key handling and the
// panel's both in place.

#include <filesystem>

#include <X11/keysym.h>
#include <wx/textctrl.h>

#include "design/app/MainFrame.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/design/canvas/PanelFixture.h"

namespace {
class PanelInMainFrameTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the main window needs a display";
        namespace fs = std::filesystem;
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(fs::path(VUROVI_PROGRAM).parent_path() / "XPM/About.gif", dir.File("XPM/About.gif"),
                      fs::copy_options::overwrite_existing);
        const wxString path = GarmentFiles::Make(dir, "shirt.zid");
        MakeApp();
        ASSERT_TRUE(Init());
        frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(frame, nullptr);
        Run(0.3);
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        frame->Raise();
        Run(0.3);
        panel = frame->GetToolPanel();
        // A recording tool with both inputs.
        CRecordingTool::log.clear();
        CInputTool::inputs = 2;
        panel->GetCanvas()->GetToolManage()->SetTool(50000, CLASSINFO(CInputTool));
        Run(0.2);
        ASSERT_NE(panel->m_step2, nullptr);
    }

    // The input that holds the keyboard focus (the entry of a combo box
    // counts as the combo box), -1 for none.
    static int Focused()
    {
        const wxWindow* focus = wxWindow::FindFocus();
        while (focus && focus->GetId() != 10143 && focus->GetId() != 10145 && focus->GetId() != 10146 &&
               focus->GetId() != 10148)
            focus = focus->GetParent();
        return focus ? focus->GetId() : -1;
    }

    CMainFrame* frame = nullptr;
    CDesignPanel* panel = nullptr;
};
} // namespace

TEST_F(PanelInMainFrameTest, TabWalksTheInputsWithTheStepTextSelected)
{
    panel->m_step1->ChangeValue(wxS("0.5"));
    panel->m_step2->ChangeValue(wxS("1.25"));
    panel->m_value1->SetFocus();
    Run(0.2);
    ASSERT_EQ(Focused(), 10143);
    Keyboard keyboard;
    const int walk[] = {10146, 10145, 10148, 10143};
    for (int id : walk)
    {
        SCOPED_TRACE(id);
        keyboard.Press(XK_Tab);
        Run(1, [id] { return Focused() == id; });
        Run(0.1);
        EXPECT_EQ(Focused(), id);
        if (wxTextCtrl* step = dynamic_cast<wxTextCtrl*>(panel->FindWindow(id)))
        {
            long from = -1, to = -1;
            step->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, long(step->GetValue().length()));
        }
    }
    // Tab typed nothing into the inputs.
    EXPECT_EQ(panel->m_value1->GetValue(), wxString());
    EXPECT_EQ(panel->m_step1->GetValue(), wxS("0.5"));
    EXPECT_EQ(panel->m_step2->GetValue(), wxS("1.25"));
}

TEST_F(PanelInMainFrameTest, EnterInAnInputReachesTheToolOnceAsReturn)
{
    Keyboard keyboard;
    for (int id : {10143, 10146, 10145, 10148})
    {
        SCOPED_TRACE(id);
        panel->FindWindow(id)->SetFocus();
        Run(0.2);
        ASSERT_EQ(Focused(), id);
        CRecordingTool::log.clear();
        keyboard.Press(XK_Return);
        Run(1, [] { return !CRecordingTool::log.empty(); });
        Run(0.2);
        EXPECT_EQ(CRecordingTool::log, std::vector<std::string>({"key 13"}));
    }
}

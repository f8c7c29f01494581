// The option bar's inputs inside the program's own main window: Tab and
// Enter pressed on the keyboard, with the window's key handling and the
// panel's both in place.

#include <algorithm>
#include <filesystem>

#include <X11/keysym.h>
#include <wx/menu.h>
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

// Alt with a menu's letter opens that menu though the canvas has the
// keys; Alt alone and Alt with another letter still reach the tool.
TEST_F(PanelInMainFrameTest, AltWithAMenuLetterOpensTheMenuAndOtherAltKeysReachTheTool)
{
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* opened = nullptr;
    bool closed = false;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (!opened)
            opened = e.GetMenu();
        e.Skip();
    });
    frame->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& e) {
        closed = true;
        e.Skip();
    });
    Keyboard keyboard;
    struct Case
    {
        const char* name;
        unsigned long key;
        std::vector<unsigned long> held;
        int menu; // -1: none opens
        int code; // the key, which reaches the tool only when no menu opens
    };
    const Case cases[] = {
        {"Alt+F", XK_f, {XK_Alt_L}, 0, 'F'},
        {"Alt+E", XK_e, {XK_Alt_L}, 1, 'E'},
        {"Alt+U", XK_u, {XK_Alt_L}, 4, 'U'},
        {"Alt+Q", XK_q, {XK_Alt_L}, -1, 'Q'},
        {"Alt", XK_Alt_L, {}, -1, WXK_ALT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        panel->GetCanvas()->SetFocus();
        Run(0.2);
        opened = nullptr;
        closed = false;
        CRecordingTool::log.clear();
        keyboard.Press(c.key, c.held);
        const std::string key = "key " + std::to_string(c.code);
        const auto toolHasKey = [&] {
            return std::find(CRecordingTool::log.begin(), CRecordingTool::log.end(), key) !=
                   CRecordingTool::log.end();
        };
        if (c.menu >= 0)
        {
            Run(2, [&] { return opened != nullptr; });
            EXPECT_EQ(opened, bar->GetMenu(size_t(c.menu)));
            keyboard.Press(XK_Escape);
            Run(2, [&] { return closed; });
            EXPECT_TRUE(closed);
            EXPECT_FALSE(toolHasKey());
        }
        else
        {
            Run(1, toolHasKey);
            EXPECT_TRUE(toolHasKey());
            EXPECT_EQ(opened, nullptr);
        }
    }
}

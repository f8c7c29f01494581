// The tool panel inside the program's own main window: Tab and Enter
// pressed on the keyboard in the option bar's inputs, with the window's key
// handling and the panel's both in place; the design bar following the
// tool that runs, whatever started it.

#include <algorithm>
#include <filesystem>

#include <X11/keysym.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "design/app/MainFrame.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/design/canvas/PanelFixture.h"
#include "tests/support/ToolBarReach.h"

namespace {
// The main window with a garment open.
class GarmentInMainFrameTest : public AppTest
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
    }

    CMainFrame* frame = nullptr;
    CDesignPanel* panel = nullptr;
};

class PanelInMainFrameTest : public GarmentInMainFrameTest
{
protected:
    void SetUp() override
    {
        GarmentInMainFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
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

namespace {
// The design bar, and the menu items, keys and buttons outside it that
// start tools.
class DesignBarTest : public GarmentInMainFrameTest
{
protected:
    // The design bar's buttons that the user sees pressed.
    std::vector<int> Pressed() const
    {
        static const int buttons[] = {10054, 10018, 10156, 10159, 10345, 10154, 10155,
                                      10157, 10153, 10210, 10310, 10309, 10162, 10296};
        std::vector<int> out;
        for (int id : buttons)
        {
            if (ShownPressed(panel->GetDesignBar(), id))
                out.push_back(id);
        }
        return out;
    }

    int Running() const
    {
        const CToolBase* tool = panel->GetCanvas()->GetToolManage()->GetTool();
        return tool ? tool->GetToolId() : 0;
    }

    // The button clicked with the pointer, then until that tool runs and
    // the bar shows these buttons pressed.
    void Click(int button, int tool, const std::vector<int>& pressed)
    {
        const wxRect at = ToolOnScreen(panel->GetDesignBar(), button);
        ASSERT_FALSE(at.IsEmpty()) << button;
        wxUIActionSimulator user;
        user.MouseMove(at.GetLeft() + at.GetWidth() / 2, at.GetTop() + at.GetHeight() / 2);
        Run(0.1);
        user.MouseClick();
        Settle(tool, pressed);
    }

    // Until the tool runs and the bars (which follow at idle time, each in
    // its turn) show these buttons pressed, and the Zoom button pressed
    // exactly with the zoom tool.
    void Settle(int tool, const std::vector<int>& pressed)
    {
        Run(5, [&] {
            return Running() == tool && Pressed() == pressed &&
                   ShownPressed(frame->GetToolBar(), 10375) == (tool == 10375);
        });
    }

    // The check marks of the menu items that start tools (the menus ask
    // as they open).
    std::vector<int> MenuChecks() const
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        std::vector<int> out;
        for (int id : {10078, 10508, 10122, 10422, 10134, 10123, 10126, 10127, 10128, 10129, 10130, 10131, 10424,
                       10057, 10058})
        {
            if (frame->GetMenuBar()->IsChecked(id))
                out.push_back(id);
        }
        return out;
    }

    // The option bar's items, left to right.
    std::vector<int> OptionBar() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < panel->GetOptionBar()->GetToolsCount(); ++i)
            out.push_back(panel->GetOptionBar()->GetToolByPos(int(i))->GetId());
        return out;
    }

    const std::vector<int> pieceBar{50000, 50009, 50001, 50002, 50003, 50004, 50005, 50006, 50007, 50008, 50010};
};
} // namespace

TEST_F(DesignBarTest, AfterToolsWeltNoButtonIsPressedAndAClickOnPieceToolBringsItsToolsBack)
{
    Click(10159, 50000, {10159});
    ASSERT_EQ(Running(), 50000);
    EXPECT_EQ(Pressed(), std::vector<int>{10159});
    EXPECT_EQ(OptionBar(), pieceBar);

    // Tools > Welt, from the keyboard.
    bool opened = false;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        opened = true;
        e.Skip();
    });
    panel->GetCanvas()->SetFocus();
    Run(0.2);
    Keyboard keyboard;
    keyboard.Press(XK_t, {XK_Alt_L});
    Run(2, [&] { return opened; });
    ASSERT_TRUE(opened);
    keyboard.Press(XK_w);
    Settle(10057, {});
    ASSERT_EQ(Running(), 10057);
    EXPECT_EQ(Pressed(), std::vector<int>{});
    ASSERT_NE(panel->GetOptionBar()->FindWindow(10142), nullptr);
    EXPECT_EQ(panel->GetOptionBar()->FindWindow(10142)->GetLabel(), wxS(" Parallel distance "));
    EXPECT_EQ(OptionBar(), std::vector<int>({10142, 10143, 10146, 10147}));
    EXPECT_EQ(MenuChecks(), std::vector<int>{10057});

    // PieceTool, though it looked pressed before.
    Click(10159, 50000, {10159});
    EXPECT_EQ(Running(), 50000);
    EXPECT_EQ(Pressed(), std::vector<int>{10159});
    EXPECT_EQ(OptionBar(), pieceBar);
    EXPECT_EQ(MenuChecks(), std::vector<int>{});

    // Clicked again while another tool of its group runs: the group's first
    // tool again, the button still pressed.
    wxCommandEvent edge(wxEVT_MENU, 50001);
    panel->GetEventHandler()->ProcessEvent(edge);
    Settle(50001, {10159});
    ASSERT_EQ(Running(), 50001);
    Click(10159, 50000, {10159});
    EXPECT_EQ(Running(), 50000);
    EXPECT_EQ(Pressed(), std::vector<int>{10159});
}

TEST_F(DesignBarTest, EveryToolStartedWithoutAButtonOfTheBarLeavesNonePressed)
{
    struct Case
    {
        const char* name;
        int command; // 0: Space on the canvas
        int tool;
    };
    const Case cases[] = {
        {"Edit > Copy", 10078, 10078},
        {"Tools > Special Cut", 10508, 10508},
        {"Tools > Line color", 10122, 10122},
        {"Tools > Line type > Solid line", 10422, 10422},
        {"Tools > Line type > Solid-Dash line", 10131, 10131},
        {"Tools > Label", 10424, 10424},
        {"Tools > Welt", 10057, 10057},
        {"Tools > Join objects", 10058, 10058},
        {"the Zoom button", 10375, 10375},
        {"Space", 0, 10375},
    };
    Keyboard keyboard;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Click(10054, 10054, {10054});
        ASSERT_EQ(Running(), 10054);
        EXPECT_FALSE(ShownPressed(frame->GetToolBar(), 10375));
        EXPECT_EQ(MenuChecks(), std::vector<int>{});

        if (c.command)
        {
            wxCommandEvent command(wxEVT_MENU, c.command);
            command.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(command);
        }
        else
        {
            panel->GetCanvas()->SetFocus();
            Run(0.2);
            keyboard.Press(XK_space);
        }
        Settle(c.tool, {});
        ASSERT_EQ(Running(), c.tool);
        EXPECT_EQ(Pressed(), std::vector<int>{});
        EXPECT_EQ(ShownPressed(frame->GetToolBar(), 10375), c.tool == 10375);
        EXPECT_EQ(MenuChecks(), c.tool == 10375 ? std::vector<int>{} : std::vector<int>{c.tool});
    }
    // Space back: the pen again, with its button.
    keyboard.Press(XK_space);
    Settle(10054, {10054});
    EXPECT_EQ(Running(), 10054);
    EXPECT_EQ(Pressed(), std::vector<int>{10054});
    EXPECT_FALSE(ShownPressed(frame->GetToolBar(), 10375));

    // No tool at all (an id without one): no button pressed either.
    panel->GetCanvas()->GetToolManage()->SetTool(12345, nullptr);
    Settle(0, {});
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(Pressed(), std::vector<int>{});
}

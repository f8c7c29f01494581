// Zuro's main window without a project: its menus and tool bar in order,
// what is enabled, its layout, and the set-up commands with their dialogs
// answered as a user would; with one, where its two tool bars' tools are
// found at each width, and the menus' keys typed wherever the focus is.

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/cmndata.h>
#include <wx/spinctrl.h>
#include <wx/toolbar.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/DBM.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkPanel.h"
#include "shell/AboutDlg.h"
#include "tests/mark/app/Cloths.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/ColourDialogAnswer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ToolBarReach.h"
#include "tests/support/UnsavableSettings.h"

namespace {
class MarkMainFrameTest : public MarkPanelTest
{
protected:
    // The window made the width given (0: left as it is), then where each
    // tool of the bar is once the bar has placed its arrow (a pixel wide
    // while it is being laid out). Whatever the bar cannot show, its arrow
    // is there to open the menu.
    std::vector<ToolPlace> PlacesAtWidth(CMainFrame* frame, wxToolBar* bar, int width)
    {
        if (width)
        {
            frame->SetSize(wxSize(width, 900));
            Run(5, [&] { return frame->GetSize().x == width; });
            frame->SendSizeEvent();
            Run(0.3);
        }
        Run(5, [&] { return OverflowArrow(bar).width != 1; });
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const std::vector<ToolPlace> places = ToolPlaces(bar);
        if (std::any_of(places.begin(), places.end(), [](const ToolPlace& p) { return p.shown && !p.onBar; }))
        {
            EXPECT_GT(OverflowArrow(bar).width, 10);
        }
        return places;
    }

    // Opens the bar's overflow arrow with the pointer, as a user does, and
    // reads the labels of the menu it shows; the menu stays open.
    std::vector<wxString> OpenOverflowMenu(wxToolBar* bar, XInput& input)
    {
        const wxRect arrow = OverflowArrow(bar);
        input.MoveTo(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
        Run(0.1);
        input.Button(1, true);
        input.Button(1, false);
        Run(5, [&] { return !OverflowMenu(bar).empty(); });
        Run(0.3);
        std::vector<wxString> labels;
        for (const MenuEntry& e : OverflowMenu(bar))
            labels.push_back(e.label);
        return labels;
    }

    // Closes the open overflow menu with Escape.
    void CloseOverflowMenu(wxToolBar* bar, XInput& input)
    {
        input.Key(XK_Escape, true);
        input.Key(XK_Escape, false);
        Run(5, [&] { return OverflowMenu(bar).empty(); });
    }

    // The key typed with Ctrl held, through the X server.
    static void CtrlKey(XInput& input, unsigned long sym)
    {
        input.Key(XK_Control_L, true);
        input.Key(sym, true);
        input.Key(sym, false);
        input.Key(XK_Control_L, false);
    }
};

// Records the class of every modal dialog that comes up, and cancels it.
class CancelledDialogs : public wxModalDialogHook
{
public:
    CancelledDialogs() { Register(); }
    ~CancelledDialogs() override { Unregister(); }
    std::vector<std::string> shown;

protected:
    int Enter(wxDialog* d) override
    {
        shown.push_back(wxString(d->GetClassInfo()->GetClassName()).utf8_string());
        d->CallAfter([d] {
            MarkAppTest::Run(0.2);
            d->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST_F(MarkMainFrameTest, WithoutAProjectTheMenusAndToolsAreInOrderAndTheProjectOnesOff)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Zuro System"));
    EXPECT_GE(frame->GetSize().x, 640);
    EXPECT_GE(frame->GetSize().y, 480);
    EXPECT_FALSE(frame->GetMarkPanel()->IsShown());
    EXPECT_EQ(frame->GetMarkPanel()->GetId(), 10023);
    ASSERT_TRUE(frame->GetMoviePane().IsWindow());
    EXPECT_TRUE(frame->GetMoviePane().GetHwnd()->IsShown());
    // The movie fills the client area below the tool bar.
    EXPECT_EQ(frame->GetMoviePane().GetHwnd()->GetRect(), wxRect(wxPoint(0, 0), frame->GetClientSize()));

    using Item = std::tuple<int, std::string, std::string>;
    const Item sep{0, "", ""};
    const std::vector<std::pair<std::string, std::vector<Item>>> menus{
        {"&File",
         {{10002, "&New\tCtrl+N", "Create new garment"},
          {10003, "&Open\tCtrl+O", "Open exist garment"},
          sep,
          {10005, "&Save\tCtrl+S", "Save current garment"},
          {10014, "Save &As", "Save current garment as other"},
          sep,
          {10510, "Export Exce&l", "Export size grid and mark information to excel"},
          {10006, "Export &Tac", "Export TAC file"},
          {10028, "导出NC文件", "导出NC文件"},
          sep,
          {10004, "&Close", "Close current garment"},
          sep,
          {10132, "Recent Files", ""},
          sep,
          {10008, "E&xit\tAlt+F4", "Exit the CAD system"}}},
        {"&Edit", {{10009, "&Undo\tCtrl+Z", "Undo current action"}, {10010, "&Redo\tCtrl+Y", "Redo current undo action"}}},
        {"&Tools",
         {{10007, "&Print mark\tCtrl+P", "Print current mark"},
          {10507, "Cut-Draw &mark", "Cut-Draw mark"},
          {10467, "&Cut mark", "Output to cut machine"},
          {10025, "Laser&6535", ""},
          {10018, "&LaserCutMark", "Output to laser cut machine"}}},
        {"&System",
         {{10016, "Setup P&lotter", "Setup the plotter configure"},
          {10506, "Setup Cut-&Draw Machine", "Setup cut-draw machine"},
          {10468, "Setup &Cut Machine", "Setup cut machine"},
          {10027, "Setup Laser&6535 Machine", ""},
          {10019, "Setup Auri-&Laser Machine", "Setup auri-laser machine"},
          {10017, "Setup P&rint", "Setup the print configure"},
          sep,
          {10316, "BackColor", "Setup background color"},
          sep,
          {10478, "AutoSave", "Set auto save time"},
          sep,
          {10026, "Language...", "Select language"}}},
        {"&Help", {{10046, "&About", "About the vestra CAD system"}}}};
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (size_t m = 0; m < menus.size(); ++m)
    {
        SCOPED_TRACE(menus[m].first);
        EXPECT_EQ(std::string(bar->GetMenuLabel(m).utf8_str()), menus[m].first);
        std::vector<Item> items;
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            if (item->IsSeparator())
                items.push_back(sep);
            else
                items.emplace_back(item->GetId(), std::string(item->GetItemLabel().utf8_str()),
                                   std::string(item->GetHelp().utf8_str()));
        }
        EXPECT_EQ(items, menus[m].second);
    }

    // Tool bar: id, label, help, kind; controls as their windows.
    using Tool = std::tuple<int, std::string, std::string, int>;
    const int control = -1;
    const std::vector<Tool> tools{{10002, "New", "Create new garment", wxITEM_NORMAL},
                                  {10003, "Open", "Open exist garment", wxITEM_NORMAL},
                                  {10005, "Save", "Save current garment", wxITEM_NORMAL},
                                  {-1, "", "", wxITEM_SEPARATOR},
                                  {10009, "Undo", "Undo current action", wxITEM_NORMAL},
                                  {10010, "Redo", "Redo current undo action", wxITEM_NORMAL},
                                  {-1, "", "", wxITEM_SEPARATOR},
                                  {10467, "LaserCutMark", "Output to cut machine", wxITEM_NORMAL},
                                  {-1, "", "", wxITEM_SEPARATOR},
                                  {10375, "Zoom", "Zoom", wxITEM_CHECK},
                                  {10480, "", "Current view zoom. Press \"Enter\" key to validate zoom value.", control},
                                  {10481, "Lock", "Lock current zoom", wxITEM_NORMAL},
                                  {10011, "Turn Vurovi", "Enter Vurovi System", control},
                                  {10420, "", "Click left mouse button to cancel plotting task", control}};
    wxToolBar* tb = frame->GetToolBar();
    EXPECT_EQ(tb->GetId(), 10052);
    EXPECT_EQ(frame->wxFrame::GetToolBar(), tb);
    std::vector<Tool> seen;
    for (size_t i = 0; i < tb->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* t = tb->GetToolByPos(int(i));
        if (t->IsSeparator())
            seen.emplace_back(-1, "", "", wxITEM_SEPARATOR);
        else if (t->IsControl())
        {
            wxControl* c = t->GetControl();
            seen.emplace_back(c->GetId(), std::string(c->GetLabel().utf8_str()),
                              std::string(c->GetHelpText().utf8_str()), control);
            EXPECT_EQ(c->GetToolTipText(), c->GetHelpText());
        }
        else
        {
            seen.emplace_back(t->GetId(), std::string(t->GetLabel().utf8_str()),
                              std::string(t->GetShortHelp().utf8_str()), t->GetKind());
            EXPECT_EQ(t->GetShortHelp(), t->GetLongHelp());
        }
    }
    EXPECT_EQ(seen, tools);
    EXPECT_EQ(frame->GetZoomBox()->GetSize().x, 65);
    // The plot-status button is 150 wide, a little lower than the tool bar.
    frame->SendSizeEvent();
    EXPECT_EQ(frame->GetPlotStatus()->GetSize().x, 150);
    EXPECT_FALSE(frame->GetPlotStatus()->IsShown());
    EXPECT_FALSE(frame->GetPlotStatus()->IsEnabled());

    // Without a project the project commands are off, the others on.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id : {10005, 10014, 10510, 10006, 10028, 10004, 10007, 10507, 10467, 10025, 10018, 10009, 10010})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    for (int id : {10002, 10003, 10008, 10016, 10506, 10468, 10027, 10019, 10017, 10316, 10478, 10026, 10046})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    for (int id : {10005, 10009, 10010, 10467, 10375, 10481})
        EXPECT_FALSE(tb->GetToolEnabled(id)) << id;
    EXPECT_TRUE(tb->GetToolEnabled(10002));
    EXPECT_FALSE(frame->GetZoomBox()->IsEnabled());
}

TEST_F(MarkMainFrameTest, BackColorStoresTheChosenColourAndCancelNothing)
{
    CMainFrame* frame = Start();
    CDBM* db = m_app->GetDBM();
    {
        ColourDialogAnswer user(false, wxColour(0, 255, 0));
        Command(frame, CMainFrame::ID_BACK_COLOR);
        EXPECT_TRUE(user.Shown());
        EXPECT_EQ(user.Initial(), wxColour(0, 0, 0));
        EXPECT_EQ(db->BackColor, 0u);
    }
    {
        ColourDialogAnswer user(true, wxColour(0, 0, 255));
        Command(frame, CMainFrame::ID_BACK_COLOR);
        EXPECT_TRUE(user.Shown());
        EXPECT_EQ(db->BackColor, 16711680u);
    }
    {
        // The dialog opens on the stored colour (red in the low byte).
        db->BackColor = 0x00FF80; // red 128, green 255
        ColourDialogAnswer user(false, wxColour(0, 0, 0));
        Command(frame, CMainFrame::ID_BACK_COLOR);
        EXPECT_EQ(user.Initial(), wxColour(128, 255, 0));
        EXPECT_EQ(db->BackColor, 0x00FF80u);
        db->BackColor = 16711680u;
    }
    EndApp();
    CDBM stored;
    EXPECT_EQ(stored.BackColor, 16711680u);
}

TEST_F(MarkMainFrameTest, APrintSetupThatCannotBeSavedIsSaid)
{
    CMainFrame* frame = Start();
    wxPrintData chosen;
    chosen.SetOrientation(wxPORTRAIT);
    const wxString file = CSetting::GetPrintFile();
    {
        // Kept: read back as chosen, and nothing said.
        MessageBoxRecorder boxes;
        frame->KeepPrintSetup(chosen, 1, 20.0f, wxS("1:3"));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    wxPrintData stored;
    int mode = 0;
    float zoom = 0;
    wxString ratio;
    CSetting::GetPrintData(stored, mode, zoom, ratio);
    EXPECT_EQ(stored.GetOrientation(), wxPORTRAIT);
    EXPECT_EQ(ratio, wxS("1:3"));

    // "Print.dat" cannot be saved: said, naming it.
    const UnsavableSettings unsavable(file);
    MessageBoxRecorder boxes;
    chosen.SetOrientation(wxLANDSCAPE);
    frame->KeepPrintSetup(chosen, 1, 20.0f, wxS("1:3"));
    ASSERT_NO_FATAL_FAILURE(unsavable.ExpectSaid(boxes, false));
}

TEST_F(MarkMainFrameTest, AutoSaveTakesThirtyToThreeThousandSixHundredSeconds)
{
    CMainFrame* frame = Start();
    struct Case
    {
        const char* typed;
        int button;
        const char* stored; // null: nothing written
    };
    // The number box holds its range: a typed 29 or 3601 never gets through,
    // the box keeps to its nearest end.
    for (const Case& c : {Case{"120", wxID_OK, "120"}, Case{"29", wxID_OK, "30"}, Case{"3601", wxID_OK, "3600"},
                          Case{"45", wxID_CANCEL, nullptr}})
    {
        SCOPED_TRACE(c.typed);
        dir.Write("Setting.ini", "");
        wxString message, caption;
        int shownValue = -1;
        ModalDialogDriver user([&](wxDialog* d) {
            caption = d->GetTitle();
            wxSpinCtrl* spin = nullptr;
            for (wxWindow* w : d->GetChildren())
                if (!spin)
                    spin = dynamic_cast<wxSpinCtrl*>(w);
            ASSERT_NE(spin, nullptr);
            shownValue = spin->GetValue();
            EXPECT_EQ(spin->GetMin(), 30);
            EXPECT_EQ(spin->GetMax(), 3600);
            spin->SetValue(wxString::FromUTF8(c.typed));
            PressButton(d, c.button);
        });
        Command(frame, CMainFrame::ID_AUTO_SAVE);
        EXPECT_EQ(caption, wxS("AutoSave time input dialog"));
        EXPECT_EQ(shownValue, 60);
        const std::string ini = dir.Read("Setting.ini");
        if (c.stored)
        {
            EXPECT_EQ(ini, std::string("[AutoSave]\nTimer=") + c.stored + "\n");
            ASSERT_NE(m_app->GetAutoSaveTimer(), nullptr);
            EXPECT_EQ(m_app->GetAutoSaveTimer()->GetInterval(), atoi(c.stored) * 1000);
        }
        else
            EXPECT_EQ(ini, "");
    }
}

TEST_F(MarkMainFrameTest, AboutShowsTheSharedAboutBox)
{
    CMainFrame* frame = Start();
    wxString title;
    int id = 0;
    bool about = false;
    ModalDialogDriver user([&](wxDialog* d) {
        about = dynamic_cast<CAboutDlg*>(d) != nullptr;
        title = d->GetTitle();
        id = d->GetId();
        d->EndModal(wxID_CANCEL);
    });
    Command(frame, CMainFrame::ID_ABOUT);
    EXPECT_TRUE(about);
    EXPECT_EQ(id, 10044);
    EXPECT_EQ(title, wxS("About Vestra CAD system"));
}

TEST_F(MarkMainFrameTest, NameRuleOfExports)
{
    EXPECT_EQ(CMainFrame::ExportName(wxS("/m/shirt.tmk"), wxS("nc")), wxS("/m/shirt.nc"));
    EXPECT_EQ(CMainFrame::ExportName(wxS("ab"), wxS("tac")), wxS("tac"));
}

// Every control of the tool bar can be reached whatever the window's
// width: on the bar from 1024 pixels on, else in the bar's overflow menu;
// the plot status button while it is shown, too.
TEST_F(MarkMainFrameTest, EveryToolBarControlIsOnTheBarOrInItsOverflowMenu)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    wxToolBar* bar = frame->GetToolBar();
    wxWindow* plotStatus = bar->FindWindow(10420);
    ASSERT_NE(plotStatus, nullptr);
    const std::vector<int> tools{10002, 10003, 10005, 10009, 10010, 10467, 10375, 10480, 10481, 10011, 10420};
    // width, whether every tool is on the bar, whether the plot status shows
    for (auto [width, all, plotting] :
         {std::tuple<int, bool, bool>{1920, true, false}, {1280, true, false}, {1280, true, true}, {1024, true, false},
          {1024, false, true}, {640, false, false}, {640, false, true}})
    {
        SCOPED_TRACE(testing::Message() << width << (plotting ? " plotting" : ""));
        plotStatus->Show(plotting);
        plotStatus->Enable(plotting);
        const std::vector<ToolPlace> places = PlacesAtWidth(frame, bar, width);
        std::vector<int> ids;
        for (const ToolPlace& p : places)
        {
            ids.push_back(p.id);
            EXPECT_EQ(p.shown, p.id != 10420 || plotting) << p.id;
            if (!p.shown)
                continue;
            EXPECT_TRUE(p.onBar || p.inMenu) << p.id;
            EXPECT_TRUE(p.onBar || !all) << p.id;
            // The controls' own entries.
            const wxString entry = p.id == 10480   ? wxS("Set zoom...")
                                   : p.id == 10011 ? wxS("Turn Vurovi")
                                   : p.id == 10420 ? CMainFrame::PlotButtonLabel(wxString())
                                                   : wxString();
            if (!p.onBar && !entry.empty())
            {
                EXPECT_EQ(p.menuLabel, entry);
                EXPECT_EQ(p.menuEnabled, p.id != 10480) << p.id;
            }
        }
        EXPECT_EQ(ids, tools);
    }

    // At the least width, plotting: the arrow opened with the pointer shows
    // an entry for each tool off the bar.
    const std::vector<ToolPlace> places = ToolPlaces(bar);
    const wxRect arrow = OverflowArrow(bar);
    ASSERT_GT(arrow.width, 10);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    const std::vector<wxString> labels = OpenOverflowMenu(bar, input);
    int off = 0;
    for (const ToolPlace& p : places)
    {
        if (p.onBar)
            continue;
        ++off;
        EXPECT_NE(std::find(labels.begin(), labels.end(), p.menuLabel), labels.end()) << p.id << " " << p.menuLabel;
    }
    EXPECT_GT(off, 0);
    CloseOverflowMenu(bar, input);
}

// Every tool of the marking bar can be reached whatever the window's width:
// on the bar, whole and inside the window, at the width the window starts
// with on a screen 1280 pixels wide and wider, else in the bar's overflow
// menu, whose arrow is then whole and whose entries run the tools.
TEST_F(MarkMainFrameTest, EveryMarkingBarToolIsOnTheBarOrInItsOverflowMenu)
{
    const wxString shirt = SaveShirt();
    CMarkPanel* panel = Open(MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        Plan(project, project.GetMarkData(), shirt, {{"M", 1}});
    }));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShown());
    CMainFrame* frame = m_frame;
    wxToolBar* bar = panel->GetToolBar();
    const std::vector<int> tools{10049, 10317, 10351, 10327, 10080, 10332, 10333,
                                 10329, 10330, 10331, 10173, 10401, 10336};
    const int started = frame->GetSize().x;
    // width (0: as the window started), whether every tool is on the bar
    for (auto [width, all] : {std::pair<int, bool>{0, started >= 1280}, {1920, true}, {1280, true}, {1024, false},
                              {800, false}, {640, false}})
    {
        SCOPED_TRACE(width ? width : started);
        const std::vector<ToolPlace> places = PlacesAtWidth(frame, bar, width);
        std::vector<int> ids;
        for (const ToolPlace& p : places)
        {
            ids.push_back(p.id);
            EXPECT_TRUE(p.onBar || p.inMenu) << p.id;
            EXPECT_TRUE(p.onBar || !all) << p.id;
            if (!p.onBar)
            {
                EXPECT_EQ(p.menuLabel, bar->FindById(p.id)->GetLabel()) << p.id;
            }
        }
        EXPECT_EQ(ids, tools);
    }

    // At the least width the arrow, opened with the pointer, lists the
    // tools off the bar; "Reclaim" chosen there reaches the canvas.
    const std::vector<ToolPlace> places = ToolPlaces(bar);
    ASSERT_FALSE(places.empty());
    ASSERT_FALSE(places.back().onBar);
    const wxRect arrow = OverflowArrow(bar);
    ASSERT_GT(arrow.width, 10);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    const std::vector<wxString> labels = OpenOverflowMenu(bar, input);
    for (const ToolPlace& p : places)
    {
        if (!p.onBar)
        {
            EXPECT_NE(std::find(labels.begin(), labels.end(), p.menuLabel), labels.end()) << p.id;
        }
    }
    CloseOverflowMenu(bar, input);
    // A tool's menu chosen there pops up under the arrow.
    ASSERT_FALSE(places[places.size() - 2].onBar);
    EXPECT_EQ(panel->ClientToScreen(panel->ToolMenuPosition(10401)), wxPoint(arrow.x, arrow.y + arrow.height));
    // The canvas asks before it takes every piece back.
    MessageBoxRecorder boxes(wxNO);
    EXPECT_TRUE(ChooseOverflowEntry(bar, 10336));
    Run(0.2);
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("Be sure to clear current table ?")});
}

// A click on a task or a marker name puts the keyboard focus in its list,
// whose own keys move the cursor with Ctrl+P and Ctrl+N: the menus' keys
// still run Print mark and New there.
TEST_F(MarkMainFrameTest, TheMenuKeysRunTheirCommandsFromTheLists)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M", "L"}, {{"Front", Shell}, {"Lining", Lining}});
    CMarkPanel* panel = Open(MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        Plan(project, project.GetMarkData(), shirt, {{"M", 2}, {"L", 1}});
    }));
    ASSERT_NE(panel, nullptr);
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    struct Case
    {
        wxListBox* list;
        const char* item; // clicked, UTF-8
        unsigned long key;
    };
    const Case cases[] = {{panel->GetTaskList(), "Zuro project", XK_p},
                          {panel->GetTaskList(), "Zuro project", XK_n},
                          {panel->GetTableList(), Lining, XK_p},
                          {panel->GetTableList(), Lining, XK_n}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.list == panel->GetTaskList() ? "Switch target" : "Switch table") + ", Ctrl+" +
                     char(c.key));
        ASSERT_NO_FATAL_FAILURE(ClickItem(c.list, c.item));
        Run(2, [&] { return wxWindow::FindFocus() == c.list; });
        ASSERT_EQ(wxWindow::FindFocus(), c.list);
        MessageBoxRecorder boxes(wxNO);
        CancelledDialogs dialogs;
        CtrlKey(input, c.key);
        if (c.key == XK_p)
        {
            // The print dialog comes up.
            Run(5, [&] { return !dialogs.shown.empty(); });
            Run(0.5);
            EXPECT_EQ(dialogs.shown, std::vector<std::string>{"CPlotMarkDlg"});
            EXPECT_TRUE(boxes.Texts().empty());
        }
        else
        {
            // New asks first whether the open project may go: No keeps it.
            Run(5, [&] { return !boxes.Texts().empty(); });
            EXPECT_EQ(boxes.Texts(),
                      std::vector<wxString>{_("Already opened one mark file! Will you close current file and continue?")});
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_TRUE(m_app->IsMarkOpen());
    }
}

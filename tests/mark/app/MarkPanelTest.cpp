// The marker panel: its windows, tools and menus, what it shows of the open
// project, the figures and the scroll bar of the current marker, and the
// task and marker commands with their dialogs answered as a user would.
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "mark/app/MarkGrid.h"
#include "mark/app/MarkTaskDlg.h"
#include "mark/app/PieceViewOptionDlg.h"
#include "mark/app/TableGridDlg.h"
#include "mark/app/TableSetupDlg.h"
#include "mark/canvas/MarkWnd.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/mark/app/Cloths.h"

namespace {

class MarkPanelWindowTest : public MarkPanelTest
{
protected:
    // A project whose first task plans the shirt (two materials, so two
    // markers) and whose second task has rows but no markers.
    wxString ShirtProject()
    {
        const wxString shirt = SaveGarment("shirt.zid", {"M", "L"}, {{"Front", Shell}, {"Lining", Lining}});
        return MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
            CMarkData* first = project.GetMarkData();
            Plan(project, first, shirt, {{"M", 2}, {"L", 1}});
            CMarkData bare;
            bare.SetTaskName(wxS("Bare"));
            MARKTABLE row;
            row.file = shirt;
            row.size = wxString::FromUTF8("M顺");
            row.sets = 1;
            bare.AddTable(row);
            project.AddMarkData(&bare);
        });
    }

    void UpdateUI(CMarkPanel* panel) { panel->UpdateWindowUI(wxUPDATE_UI_RECURSE); }
};

using Item = std::tuple<int, std::string, std::string>;
const Item Sep{0, "", ""};

std::vector<Item> MenuItems(const wxMenu& menu)
{
    std::vector<Item> items;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            items.push_back(Sep);
        else
            items.emplace_back(item->GetId(), std::string(item->GetItemLabel().utf8_str()),
                               std::string(item->GetHelp().utf8_str()));
    }
    return items;
}
} // namespace

TEST_F(MarkPanelWindowTest, HoldsItsWindowsTheThirteenToolsAndTheFiveMenus)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CMarkPanel* panel = frame->GetMarkPanel();
    wxSplitterWindow* splitter = dynamic_cast<wxSplitterWindow*>(panel->FindWindow(10318));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetName(), wxS("splitter"));
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 80);
    EXPECT_EQ(splitter->GetWindow1()->GetId(), 10319);
    EXPECT_EQ(splitter->GetWindow2()->GetId(), 10320);
    EXPECT_EQ(dynamic_cast<CMarkGrid*>(panel->FindWindow(10321)), panel->GetMarkGrid());
    EXPECT_EQ(panel->FindWindow(10073), panel->GetTaskList());
    EXPECT_EQ(panel->FindWindow(10323), panel->GetTableList());
    EXPECT_EQ(panel->FindWindow(10324), panel->GetToolBar());
    EXPECT_EQ(panel->FindWindow(10352), panel->GetScrollBar());
    EXPECT_TRUE(panel->GetScrollBar()->IsVertical() == false);
    EXPECT_EQ(panel->GetMarkWnd()->GetParent()->GetId(), 10320);

    // The tool bar: text only, in order, each help twice the same.
    using Tool = std::tuple<int, std::string, std::string, int>;
    const int normal = wxITEM_NORMAL;
    const Tool sep{-1, "", "", wxITEM_SEPARATOR};
    const std::vector<Tool> expected{{10049, "Refresh", "Refresh garment data", normal},
                                     sep,
                                     {10317, "Zuro task", "Zuro task manage", normal},
                                     {10351, "Table setup", "Setup current table", normal},
                                     sep,
                                     {10327, "Hand mark", "Hand mark", wxITEM_CHECK},
                                     {10080, "Relay baton", "Relay baton", wxITEM_CHECK},
                                     {10332, "Reset piece", "Reset piece", normal},
                                     sep,
                                     {10333, "Minim move", "Minim move", wxITEM_CHECK},
                                     sep,
                                     {10329, "Fit width", "Zoom mark table to fit width", normal},
                                     {10330, "Fit global", "Zoom mark table to fit global", normal},
                                     sep,
                                     {10331, "Assistant", "Zuro assistant", normal},
                                     {10173, "Aptitude", "Aptitude tools", normal},
                                     sep,
                                     {10401, "Check", "Check tools", normal},
                                     sep,
                                     {10336, "Reclaim", "Reclaim all piece", normal}};
    wxToolBar* tools = panel->GetToolBar();
    EXPECT_TRUE(tools->HasFlag(wxTB_TEXT | wxTB_NOICONS | wxTB_HORIZONTAL));
    std::vector<Tool> seen;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* t = tools->GetToolByPos(int(i));
        if (t->IsSeparator())
        {
            seen.push_back(sep);
            continue;
        }
        seen.emplace_back(t->GetId(), std::string(t->GetLabel().utf8_str()), std::string(t->GetShortHelp().utf8_str()),
                          t->GetKind());
        EXPECT_EQ(t->GetLongHelp(), t->GetShortHelp());
        EXPECT_FALSE(t->GetNormalBitmap().IsOk()) << t->GetId();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(tools->GetFont().GetPointSize(), 9);

    // The captions of the figures, in yellow, each before its value.
    std::vector<std::string> captions;
    for (const wxWindow* w : splitter->GetWindow2()->GetChildren())
    {
        const wxStaticText* text = dynamic_cast<const wxStaticText*>(w);
        if (text && text->GetForegroundColour() == wxColour(255, 255, 0))
            captions.push_back(std::string(text->GetLabel().utf8_str()));
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Marked", "Leave", "Force", "Dirty", "Width2", "Used width", "Length2", "Rate"}));

    EXPECT_EQ(MenuItems(panel->GetTaskMenu()),
              (std::vector<Item>{{11990, "Create task", "Create task"},
                                 {11991, "Delete task", "Delete task"},
                                 Sep,
                                 {11992, "Set current task", "Set current task"}}));
    EXPECT_EQ(MenuItems(panel->GetTableMenu()), (std::vector<Item>{{12140, "Current table", "Current table"},
                                                                   {12141, "Grid setup", "Grid setup"}}));
    EXPECT_EQ(MenuItems(panel->GetAssistantMenu()),
              (std::vector<Item>{{12000, "View option", "View option"},
                                 Sep,
                                 {12005, "Scroll to end", "Scroll to end"},
                                 Sep,
                                 {12006, "Copy all", "Copy all"},
                                 {12007, "All rotate 180", "All rotate 180"},
                                 {12008, "All horz mirror", "All horz mirror"},
                                 {12009, "All vert mirror", "All vert mirror"},
                                 Sep,
                                 {12011, "Cut piece", "Cut piece"},
                                 Sep,
                                 {12012, "Text label", "Text label"},
                                 Sep,
                                 {12013, "Edge line", "Edge line"}}));
    const std::vector<Item> aptitude = MenuItems(panel->GetAptitudeMenu());
    ASSERT_EQ(aptitude.size(), 3u);
    EXPECT_EQ(std::get<1>(aptitude[0]), "Aptitude mark");
    EXPECT_EQ(std::get<2>(aptitude[0]), "");
    EXPECT_EQ(aptitude[1], Sep);
    EXPECT_EQ(aptitude[2], (Item{12104, "Auto verify", "Auto verify"}));
    wxMenu* sub = panel->GetAptitudeMenu().FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(MenuItems(*sub), (std::vector<Item>{{12100, "Quick mark", "Quick mark"},
                                                  {12101, "Pack mark", "Pack mark"},
                                                  {12102, "Complete mark", "Complete mark"},
                                                  Sep,
                                                  {12105, "OneSet mark", "OneSet mark"},
                                                  Sep,
                                                  {12103, "Software path", "Software path"}}));
    EXPECT_EQ(MenuItems(panel->GetCheckMenu()),
              (std::vector<Item>{{12120, "Check overlap", "Check overlap"},
                                 {12121, "Check rotate", "Check rotate"},
                                 {12122, "Measure", "Measure"},
                                 Sep,
                                 {12010, "Clean dirty piece", "Clean dirty piece"}}));
}

TEST_F(MarkPanelWindowTest, OpeningListsTheTasksAndMakesTheFirstMarkerCurrentInHandMarking)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Bare"}));
    EXPECT_EQ(panel->GetTaskList()->GetSelection(), 0);
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
    EXPECT_EQ(panel->GetTableList()->GetSelection(), 0);
    ASSERT_NE(Task()->GetCurMark(), nullptr);
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));
    EXPECT_EQ(panel->GetMarkWnd()->GetMode(), 10327);
    EXPECT_EQ(panel->GetMarkGrid()->GetMarkData(), Task());
    // Nothing placed yet: the shell pieces of 2 + 1 sets are all to come.
    EXPECT_EQ(Figures(panel), (std::vector<std::string>{"0", "3", "0", "0", "0.900Meter", "0.000Meter", "0.000Meter",
                                                        "0.000%"}));
    EXPECT_EQ(panel->GetScrollBar()->GetRange(), 200000);
    UpdateUI(panel);
    for (int id : {10049, 10317, 10351, 10331, 10173, 10401, 10327, 10336})
        EXPECT_TRUE(panel->GetToolBar()->GetToolEnabled(id)) << id;
    EXPECT_TRUE(panel->GetToolBar()->GetToolState(10327));
    EXPECT_TRUE(panel->GetMarkGrid()->IsEnabled());

    // A task without markers: nothing to show, and the marker tools off.
    Choose(panel->GetTaskList(), "Bare");
    EXPECT_EQ(Task()->GetTaskName(), wxS("Bare"));
    EXPECT_TRUE(Items(panel->GetTableList()).empty());
    EXPECT_EQ(panel->GetTableList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Task()->GetCurMark(), nullptr);
    EXPECT_EQ(Figures(panel), std::vector<std::string>(8));
    // Range 0 asked; the toolkit keeps at least 1, all of it the thumb.
    EXPECT_LE(panel->GetScrollBar()->GetRange(), 1);
    EXPECT_EQ(panel->GetScrollBar()->GetThumbSize(), panel->GetScrollBar()->GetRange());
    EXPECT_EQ(panel->GetScrollBar()->GetThumbPosition(), 0);
    EXPECT_EQ(panel->GetTaskList()->GetSelection(), 1);
    UpdateUI(panel);
    for (int id : {10351, 10331, 10173, 10401, 10327, 10080, 10333, 10332, 10336, 10329, 10330})
        EXPECT_FALSE(panel->GetToolBar()->GetToolEnabled(id)) << id;
    for (int id : {10049, 10317})
        EXPECT_TRUE(panel->GetToolBar()->GetToolEnabled(id)) << id;
    EXPECT_FALSE(panel->GetMarkGrid()->IsEnabled());
    // Without a marker the set-up commands open nothing.
    PanelCommand(panel, CMarkPanel::ID_CURRENT_TABLE);
    PanelCommand(panel, CMarkPanel::ID_GRID_SETUP);

    // The current task chosen again only gives the canvas the keyboard.
    CMarkData* bare = Task();
    panel->GetMarkWnd()->SetPan(-5, 3);
    panel->GetTaskList()->SetFocus();
    Run(0.1);
    Choose(panel->GetTaskList(), "Bare");
    EXPECT_EQ(Task(), bare);
    EXPECT_EQ(panel->GetMarkWnd()->GetPanX(), -5);
    EXPECT_EQ(panel->GetMarkWnd()->GetPanY(), 3);
    Run(0.1);
    EXPECT_EQ(wxWindow::FindFocus(), panel->GetMarkWnd());

    // Back to the first task: its first marker again.
    Choose(panel->GetTaskList(), "Zuro project");
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro project"));
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));
    EXPECT_EQ(panel->GetMarkWnd()->GetZoom(), 1);
    EXPECT_EQ(panel->GetMarkWnd()->GetPanX(), 0);
    EXPECT_EQ(panel->GetMarkWnd()->GetPanY(), 0);
}

// With short materials the table list stays narrow, yet the headers of
// both lists show whole in a window 1280 pixels wide: a list's column
// is never narrower than its header.
TEST_F(MarkPanelWindowTest, TheListHeadersShowWholeBesideShortEntries)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", "T/C"}, {"Back", "T_C"}});
    CMarkPanel* panel = Open(MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        CMarkData* task = project.GetMarkData();
        Plan(project, task, shirt, {{"M", 1}});
    }));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{"T_C", "T/C"}));
    m_frame->SetSize(wxSize(1280, 1024));
    Run(5, [&] { return m_frame->GetSize().x == 1280; });
    m_frame->SendSizeEvent();
    Run(0.3);
    for (int id : {CMarkPanel::ID_TASK_PANEL, CMarkPanel::ID_TABLE_PANEL})
    {
        wxWindow* column = panel->FindWindow(id);
        ASSERT_NE(column, nullptr) << id;
        wxStaticText* header = nullptr;
        for (wxWindow* child : column->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                header = label;
        ASSERT_NE(header, nullptr) << id;
        const int text = header->GetTextExtent(header->GetLabel()).x;
        SCOPED_TRACE(std::string(header->GetLabel().utf8_str()));
        EXPECT_GE(header->GetSize().x, text);
        EXPECT_LE(header->GetPosition().x + text, column->GetClientSize().x);
        // The list below, and so the column, as wide as the header with
        // room on either side, as the list keeps it about an entry.
        wxWindow* list = panel->FindWindow(id == CMarkPanel::ID_TASK_PANEL ? CMarkPanel::ID_TASK_LIST
                                                                            : CMarkPanel::ID_TABLE_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->GetSize().x, text + 8);
        // On the screen: the header's ink, as wide as its text, ends inside
        // the column and inside the window.
        const int width = column->GetClientSize().x, height = header->GetSize().y;
        const wxPoint at = column->ClientToScreen(wxPoint(0, header->GetPosition().y));
        const auto [left, right] = InkColumns(ScreenPixels(at.x, at.y, width, height), width, 0, width);
        EXPECT_GE(left, 0);
        EXPECT_GE(right - left + 1, text - 4);
        EXPECT_LT(right, width - 2);
        EXPECT_LE(at.x + width, m_frame->GetScreenPosition().x + m_frame->GetSize().x);
    }
}

TEST_F(MarkPanelWindowTest, TheFiguresAndTheScrollBarFollowTheCurrentMarker)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Lining", Lining}});
    const wxString path = MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        CMarkData* task = project.GetMarkData();
        Plan(project, task, shirt, {{"M", 3}});
        PlaceEndingAt(task, task->GetMark(wxString::FromUTF8(Shell)), "Front", "M", 350);
    });
    CMarkPanel* panel = Open(path);
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> figures = Figures(panel);
    EXPECT_EQ(figures[CMarkPanel::MARKED], "1");
    EXPECT_EQ(figures[CMarkPanel::LEAVE], "2");
    EXPECT_EQ(figures[CMarkPanel::WIDTH], "0.900Meter");
    EXPECT_EQ(figures[CMarkPanel::LENGTH], "3.500Meter");
    EXPECT_EQ(figures[CMarkPanel::RATE].back(), '%');
    wxScrollBar* bar = panel->GetScrollBar();
    EXPECT_EQ(bar->GetRange(), 550000);
    EXPECT_EQ(bar->GetPageSize(), 5000);
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    // The thumb is as wide as the canvas shows: its width in centimetres at
    // zoom 1, where the cloth and 7 cm either side fill the height (the
    // window has its size now).
    CMarkWnd* canvas = panel->GetMarkWnd();
    panel->UpdateMarkInfo();
    const wxSize shown = canvas->GetClientSize();
    ASSERT_GT(shown.y, 0);
    EXPECT_NEAR(bar->GetThumbSize(), 1000.0 * shown.x * (90 + 14) / shown.y, 1);

    auto scroll = [&](wxEventType type, int position) {
        wxScrollEvent event(type, CMarkPanel::ID_SCROLL_BAR, position, wxHORIZONTAL);
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    };
    scroll(wxEVT_SCROLL_LINEDOWN, 1);
    EXPECT_EQ(bar->GetThumbPosition(), 1000);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), -1);
    scroll(wxEVT_SCROLL_LINEUP, 5000);
    EXPECT_EQ(bar->GetThumbPosition(), 4001);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), -4.001f);
    scroll(wxEVT_SCROLL_THUMBTRACK, 20000);
    EXPECT_EQ(bar->GetThumbPosition(), 20000);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), -20);
    // "Changed" follows the others and changes nothing more.
    scroll(wxEVT_SCROLL_CHANGED, 7);
    EXPECT_FLOAT_EQ(canvas->GetPanX(), -20);
    // The figures put the thumb where the canvas is panned.
    panel->UpdateMarkInfo();
    EXPECT_EQ(bar->GetThumbPosition(), 20000);

    // The other marker: its figures; the current one chosen again changes
    // nothing.
    Choose(panel->GetTableList(), Lining);
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(wxString::FromUTF8(Lining)));
    EXPECT_EQ(Figures(panel)[CMarkPanel::LENGTH], "0.000Meter");
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "3");
    EXPECT_EQ(bar->GetRange(), 200000);
    canvas->SetZoom(3);
    Choose(panel->GetTableList(), Lining);
    EXPECT_EQ(canvas->GetZoom(), 3);
    Choose(panel->GetTableList(), Shell);
    EXPECT_EQ(Figures(panel)[CMarkPanel::LENGTH], "3.500Meter");
    EXPECT_EQ(canvas->GetZoom(), 1);
}

// The menus pop up at the tool's lower-left corner: just above it lies the
// tool itself.
TEST_F(MarkPanelWindowTest, ToolMenusPopUpUnderTheirToolsAndTheirCommandsArrive)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    UpdateUI(panel);
    wxToolBar* tools = panel->GetToolBar();
    int clicked = 0;
    auto record = [&](wxCommandEvent& e) { clicked = e.GetId(); };
    tools->Bind(wxEVT_TOOL, record);
    for (int id : {10317, 10351, 10331, 10173, 10401})
    {
        clicked = 0;
        ClickAt(panel, panel->ToolMenuPosition(id) + wxPoint(6, -8));
        EXPECT_EQ(clicked, id);
    }
    tools->Unbind(wxEVT_TOOL, record);

    // A real click on "Zuro task" pops its menu; its first item, chosen
    // with the keys, creates a task: the task dialog opens.
    DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) { d->EndModal(wxID_CANCEL); }});
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator user;
        user.Char(WXK_DOWN);
        user.Char(WXK_RETURN);
    });
    keys.StartOnce(600);
    ClickAt(panel, panel->ToolMenuPosition(10317) + wxPoint(6, -8));
    Run(3, [&] { return answers.Shown() > 0; });
    EXPECT_EQ(answers.Shown(), 1);
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Bare"}));
}

TEST_F(MarkPanelWindowTest, ANewTaskUnderAUsedNameGoesBackToTheDialogOrIsDropped)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    const wxString used = wxS("This name has been used ! Will you continue to reset or cancel ?");
    {
        // Yes: the dialog again, with what the user typed.
        MessageBoxRecorder boxes(wxYES);
        DialogAnswers<CMarkTaskDlg> answers(
            {[](CMarkTaskDlg* d) {
                 TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Bare");
                 ClickToEnd(d->FindWindow(wxID_OK));
             },
             [](CMarkTaskDlg* d) {
                 EXPECT_EQ(d->GetTaskName(), wxS("Bare"));
                 TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Cut 2");
                 ClickToEnd(d->FindWindow(wxID_OK));
             }});
        PanelCommand(panel, CMarkPanel::ID_CREATE_TASK);
        EXPECT_TRUE(answers.AllAnswered());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, used);
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxICON_INFORMATION), wxYES_NO | wxICON_INFORMATION);
    }
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Bare", "Cut 2"}));
    EXPECT_EQ(panel->GetTaskList()->GetStringSelection(), wxS("Cut 2"));
    ASSERT_NE(Task(), nullptr);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Cut 2"));
    EXPECT_FLOAT_EQ(Task()->GetPageLength(), 1.5f);
    EXPECT_EQ(panel->GetMarkWnd()->GetMode(), 10327);
    {
        // No: nothing is added.
        MessageBoxRecorder boxes(wxNO);
        DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) {
            TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Zuro project");
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_CREATE_TASK);
        EXPECT_EQ(answers.Shown(), 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, used);
    }
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Bare", "Cut 2"}));
    EXPECT_EQ(Task()->GetTaskName(), wxS("Cut 2"));
}

TEST_F(MarkPanelWindowTest, DeletingTheOnlyTaskLeavesAFreshOne)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
    CMarkPanel* panel =
        Open(MakeProject("one.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), shirt, {{"M", 1}}); }));
    ASSERT_NE(panel, nullptr);
    const wxString question = wxS("Be sure to delete current mark task ?");
    {
        MessageBoxRecorder boxes(wxNO);
        PanelCommand(panel, CMarkPanel::ID_DELETE_TASK);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, question);
        EXPECT_EQ(Items(panel->GetTaskList()), std::vector<std::string>{"Zuro project"});
        EXPECT_EQ(Task()->GetMarkCount(), 1);
    }
    MessageBoxRecorder boxes(wxYES);
    PanelCommand(panel, CMarkPanel::ID_DELETE_TASK);
    EXPECT_EQ(Items(panel->GetTaskList()), std::vector<std::string>{"Zuro task"});
    EXPECT_EQ(panel->GetTaskList()->GetSelection(), 0);
    ASSERT_NE(Task(), nullptr);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro task"));
    EXPECT_TRUE(Items(panel->GetTableList()).empty());
    EXPECT_EQ(Figures(panel), std::vector<std::string>(8));
}

TEST_F(MarkPanelWindowTest, EditingKeepsTheChosenMarkerWhileTheTaskHasIt)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    Choose(panel->GetTableList(), Lining);
    COneMark* lining = Task()->GetCurMark();
    lining->SetWidth(1.5f);

    // OK without a change: the lining marker stays current and chosen.
    {
        DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) { ClickToEnd(d->FindWindow(wxID_OK)); }});
        PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
    EXPECT_EQ(panel->GetTableList()->GetStringSelection(), wxString::FromUTF8(Lining));
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(wxString::FromUTF8(Lining)));
    EXPECT_FLOAT_EQ(Task()->GetCurMark()->GetWidth(), 1.5f);
    EXPECT_EQ(Figures(panel)[CMarkPanel::WIDTH], "1.500Meter");

    // Renames the task, takes one marker for all materials and ends the
    // dialog with the button.
    auto renameUngrouped = [&](int button) {
        DialogAnswers<CMarkTaskDlg> answers({[button](CMarkTaskDlg* d) {
            TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Renamed");
            Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));
            ClickToEnd(d->FindWindow(button));
        }});
        PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
        EXPECT_TRUE(answers.AllAnswered());
    };

    // Cancel keeps the task as it was, whatever was changed in the dialog.
    renameUngrouped(wxID_CANCEL);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro project"));
    EXPECT_TRUE(Task()->IsMaterialGroup());
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Bare"}));
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));

    // One marker for all materials, and a new name: the first (only)
    // marker becomes current, the list entry shows the name.
    renameUngrouped(wxID_OK);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Renamed"));
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Renamed", "Bare"}));
    EXPECT_EQ(Items(panel->GetTableList()), std::vector<std::string>{"All Material"});
    EXPECT_EQ(panel->GetTableList()->GetSelection(), 0);
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));
    // Both pieces of 2 + 1 sets are to be laid on it.
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "6");
}

TEST_F(MarkPanelWindowTest, RefreshReadsTheGarmentsAgainAndKeepsTheSets)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
    CMarkPanel* panel =
        Open(MakeProject("one.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), shirt, {{"M", 2}}); }));
    ASSERT_NE(panel, nullptr);
    const wxString following = wxString::FromUTF8("顺"), against = wxString::FromUTF8("逆");

    // The garment gained a size and a piece of another material.
    SaveGarment("shirt.zid", {"M", "L"}, {{"Front", Shell}, {"Pocket", Lining}});
    PanelCommand(panel, CMarkPanel::ID_REFRESH);
    EXPECT_EQ(Task()->GetMarkSet(shirt, wxS("M") + following), 2);
    EXPECT_EQ(Task()->GetMarkSet(shirt, wxS("M") + against), 0);
    EXPECT_EQ(Task()->GetTableCount(), 4);
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "2");
    EXPECT_EQ(Items(panel->GetTaskList()), std::vector<std::string>{"Zuro project"});

    // A garment that has gone: not located, the project's copy serves.
    ASSERT_TRUE(wxRemoveFile(shirt));
    MessageBoxRecorder boxes(wxNO);
    PanelCommand(panel, CMarkPanel::ID_REFRESH);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              wxString::Format(wxS("Not find the file \"%s\"!\nWill you located the file?"), shirt));
    EXPECT_EQ(Task()->GetTableCount(), 4);
    EXPECT_EQ(Task()->GetMarkSet(shirt, wxS("M") + following), 2);
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
}

TEST_F(MarkPanelWindowTest, ViewOptionsGoInAndComeBackOnlyOnOk)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    Task()->EnableShowName(true);
    auto flags = [this] {
        CMarkData* t = Task();
        return std::vector<bool>{t->IsShowSew(),     t->IsShowFrame(),    t->IsShowInner(),  t->IsFillPiece(),
                                 t->IsShowGarment(), t->IsShowMaterial(), t->IsShowName(),   t->IsShowSize(),
                                 t->IsShowGrain(),   t->IsShowShrink(),   t->IsShowSizeSN(), t->IsShowSetIndex()};
    };
    const std::vector<bool> before = flags();
    std::vector<bool> shown;
    {
        DialogAnswers<CPieceViewOptionDlg> answers({[&](CPieceViewOptionDlg* d) {
            EXPECT_EQ(d->GetId(), 10388);
            EXPECT_EQ(d->GetTitle(), wxS("Piece view options"));
            for (int i = 0; i < CPieceViewOptionDlg::FlagCount; ++i)
                shown.push_back(d->GetFlag(i));
            d->SetFlag(1, true);
            d->SetFlag(6, false);
            d->EndModal(wxID_CANCEL);
        }});
        PanelCommand(panel, CMarkPanel::ID_VIEW_OPTION);
    }
    EXPECT_EQ(shown, before);
    EXPECT_EQ(flags(), before);
    {
        DialogAnswers<CPieceViewOptionDlg> answers({[&](CPieceViewOptionDlg* d) {
            d->SetFlag(1, true);
            d->SetFlag(6, false);
            d->SetFlag(11, true);
            d->EndModal(wxID_OK);
        }});
        PanelCommand(panel, CMarkPanel::ID_VIEW_OPTION);
    }
    std::vector<bool> after = before;
    after[1] = true;
    after[6] = false;
    after[11] = true;
    EXPECT_EQ(flags(), after);
    // Outlines changed: the pieces were made again, the figures stay right.
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "3");

    // The two set-up dialogs of the current marker.
    for (auto [id, dialog, caption] : {std::tuple<int, int, const char*>{CMarkPanel::ID_CURRENT_TABLE, 10356,
                                                                         "Cloth table set-up"},
                                       {CMarkPanel::ID_GRID_SETUP, 10097, "Table Grid Setup Dialog"}})
    {
        DialogAnswers<wxDialog> answers({[&, dialog = dialog, caption = caption](wxDialog* d) {
            EXPECT_EQ(d->GetId(), dialog);
            EXPECT_EQ(d->GetTitle(), wxString::FromUTF8(caption));
            d->EndModal(wxID_OK);
        }});
        PanelCommand(panel, id);
        EXPECT_EQ(answers.Shown(), 1);
    }
}

// The lists by the pointer: a click chooses, a double click opens the task
// dialog or the current marker's cloth table.
TEST_F(MarkPanelWindowTest, TheListsAnswerClicksAndDoubleClicks)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTaskList(), "Bare"));
    EXPECT_EQ(Task()->GetTaskName(), wxS("Bare"));
    EXPECT_TRUE(Items(panel->GetTableList()).empty());
    ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTaskList(), "Zuro project"));
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro project"));
    ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTableList(), Lining));
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(wxString::FromUTF8(Lining)));
    EXPECT_EQ(panel->GetTableList()->GetStringSelection(), wxString::FromUTF8(Lining));
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "3");
    {
        DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) {
            EXPECT_EQ(d->GetTaskName(), wxS("Zuro project"));
            d->EndModal(wxID_CANCEL);
        }});
        ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTaskList(), "Zuro project", true));
        Run(10, [&] { return answers.AllAnswered(); });
        ASSERT_EQ(answers.Shown(), 1);
    }
    {
        DialogAnswers<wxDialog> answers({[](wxDialog* d) {
            EXPECT_EQ(d->GetId(), CMarkPanel::ID_TABLE_SETUP_DLG);
            d->EndModal(wxID_OK);
        }});
        ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTableList(), Lining, true));
        Run(10, [&] { return answers.AllAnswered(); });
        ASSERT_EQ(answers.Shown(), 1);
    }
    // Still the lining marker, its figures made again.
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(wxString::FromUTF8(Lining)));
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "3");
}

// The lists highlight the current task and marker also when something other
// than a click on them made those current: the panel's own calls (as Export
// Excel makes them), a deleted task, a project opened again.
TEST_F(MarkPanelWindowTest, TheListsHighlightTheCurrentTaskAndMarkerWhoeverMadeThemCurrent)
{
    const wxString path = ShirtProject();
    CMarkPanel* panel = Open(path);
    ASSERT_NE(panel, nullptr);
    auto highlighted = [&] {
        return std::make_pair(panel->GetTaskList()->GetSelection(), panel->GetTableList()->GetSelection());
    };
    auto pick = [&](int list, const wxString& name, int index) {
        wxCommandEvent event(wxEVT_LISTBOX, list);
        event.SetString(name);
        event.SetInt(index);
        if (list == CMarkPanel::ID_TASK_LIST)
            panel->OnTaskSelected(event);
        else
            panel->OnTableSelected(event);
    };
    ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTableList(), Lining));
    EXPECT_EQ(highlighted(), std::make_pair(0, 1));

    pick(CMarkPanel::ID_TABLE_LIST, wxString::FromUTF8(Shell), 0);
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));
    EXPECT_EQ(highlighted(), std::make_pair(0, 0));
    pick(CMarkPanel::ID_TABLE_LIST, wxString::FromUTF8(Lining), 1);
    EXPECT_EQ(highlighted(), std::make_pair(0, 1));
    pick(CMarkPanel::ID_TASK_LIST, wxS("Bare"), 1);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Bare"));
    EXPECT_EQ(highlighted(), std::make_pair(1, int(wxNOT_FOUND)));

    // The current task deleted: the first one and its first marker.
    {
        MessageBoxRecorder boxes(wxYES);
        PanelCommand(panel, CMarkPanel::ID_DELETE_TASK);
    }
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro project"));
    EXPECT_EQ(highlighted(), std::make_pair(0, 0));

    // The project opened again over a pick of the second marker, by the
    // keys this time (a click where the last one was could be taken for a
    // double click).
    panel->GetTableList()->SetFocus();
    Run(0.1);
    wxUIActionSimulator().Char(WXK_DOWN);
    Run(5, [&] { return Task()->GetCurMark() == Task()->GetMark(1); });
    ASSERT_EQ(Task()->GetCurMark(), Task()->GetMark(1));
    EXPECT_EQ(highlighted(), std::make_pair(0, 1));
    ASSERT_TRUE(m_app->OpenMarkFile(path));
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));
    EXPECT_EQ(highlighted(), std::make_pair(0, 0));
}

// The dialogs of the window's and the panel's commands are titled with
// what they are for in words, never with the name of their class.
TEST_F(MarkPanelWindowTest, EveryDialogHasATitleInWords)
{
    CMarkPanel* panel = Open(ShirtProject());
    ASSERT_NE(panel, nullptr);
    MessageBoxRecorder boxes(wxNO);
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    DialogTitles titles;
    OpenEveryDialog(frame);
    const std::set<std::string> classes = titles.ExpectPlainTitles();
    for (const char* name : EveryDialog)
        EXPECT_EQ(classes.count(name), 1u) << name << " did not come up";
    // Every spin box shows its number and both of its buttons, every
    // table its columns' captions.
    EXPECT_EQ(titles.narrowSpins, std::vector<std::string>());
    EXPECT_EQ(titles.narrowColumns, std::vector<std::string>());
    // Every dialog is as wide as its title bar needs to show its title.
    EXPECT_EQ(titles.narrowTitles, std::vector<std::string>());
}

// The tray icon of the server window: its menu and what it does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "server/TrayIcon.h"
#include "tests/server/DisplayKit.h"
#include "tests/server/ServerWindowFixture.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
void Choose(CTrayIcon& tray, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    tray.ProcessEvent(event);
}

bool EnabledByUpdate(CTrayIcon& tray, int id)
{
    wxUpdateUIEvent event(id);
    tray.ProcessEvent(event);
    return event.GetEnabled();
}

// The menu's items as "id label", separators as "-".
std::vector<std::string> Items(wxMenu& menu)
{
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu.GetMenuItems())
        items.push_back(item->IsSeparator()
                            ? std::string("-")
                            : std::to_string(item->GetId()) + " " + item->GetItemLabelText().utf8_string());
    return items;
}
} // namespace

TEST_F(ServerWindowTest, TrayMenuFollowsTheService)
{
    OpenWindow();
    CTrayIcon& tray = window->GetTrayIcon();
    std::unique_ptr<wxMenu> menu(tray.CreatePopupMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(Items(*menu), (std::vector<std::string>{"20002 Start Service", "20003 Stop Service", "-",
                                                      "20001 Show Main Window", "-", "20004 Exit"}));
    // Serving: only Stop.
    EXPECT_FALSE(menu->IsEnabled(CTrayIcon::ID_START_SERVICE));
    EXPECT_TRUE(menu->IsEnabled(CTrayIcon::ID_STOP_SERVICE));
    EXPECT_TRUE(menu->IsEnabled(CTrayIcon::ID_SHOW_MAIN_WINDOW));
    EXPECT_TRUE(menu->IsEnabled(CTrayIcon::ID_EXIT));
    EXPECT_FALSE(EnabledByUpdate(tray, CTrayIcon::ID_START_SERVICE));
    EXPECT_TRUE(EnabledByUpdate(tray, CTrayIcon::ID_STOP_SERVICE));

    {
        // Exit while serving: the window says why not, and stays.
        MessageBoxRecorder boxes;
        Choose(tray, CTrayIcon::ID_EXIT);
        PumpFor(100);
        ASSERT_TRUE(window);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Can not close window! Please stop server first!");
    }

    Choose(tray, CTrayIcon::ID_STOP_SERVICE);
    EXPECT_FALSE(window->IsServing());
    menu.reset(tray.CreatePopupMenu());
    EXPECT_TRUE(menu->IsEnabled(CTrayIcon::ID_START_SERVICE));
    EXPECT_FALSE(menu->IsEnabled(CTrayIcon::ID_STOP_SERVICE));
    EXPECT_TRUE(EnabledByUpdate(tray, CTrayIcon::ID_START_SERVICE));
    EXPECT_FALSE(EnabledByUpdate(tray, CTrayIcon::ID_STOP_SERVICE));
    TcpClient client;
    EXPECT_FALSE(client.Connect(CMainFrame::CommandPort));

    Choose(tray, CTrayIcon::ID_START_SERVICE);
    EXPECT_TRUE(window->IsServing());
    EXPECT_TRUE(client.Connect(CMainFrame::CommandPort));
    EXPECT_TRUE(client.Connect(CMainFrame::FilePort));

    // Stopped and idle, Exit ends the window.
    Choose(tray, CTrayIcon::ID_STOP_SERVICE);
    Choose(tray, CTrayIcon::ID_EXIT);
    EXPECT_TRUE(PumpUntil([&] { return !window; }));
}

TEST_F(ServerWindowTest, ShowMainWindowBringsTheWindowBackAndTakesItsIconAway)
{
    StandInTray stand;
    ASSERT_TRUE(stand.Active());
    OpenWindow();
    PumpFor(300);
    CTrayIcon& tray = window->GetTrayIcon();
    ASSERT_FALSE(window->IsShown());
    ASSERT_TRUE(tray.IsIconInstalled());

    // Minimised while hidden, as a window the user minimised to the tray.
    window->Iconize(true);
    PumpFor(100);
    Choose(tray, CTrayIcon::ID_SHOW_MAIN_WINDOW);
    PumpFor(300);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsIconized());
    EXPECT_FALSE(tray.IsIconInstalled());
    XConnection x;
    EXPECT_EQ(x.MappedWindowsOf(getpid()).size(), 1u);

    // Minimised again it goes back to the tray; a double click on the icon
    // brings it back as the menu does.
    wxIconizeEvent minimised(window->GetId(), true);
    window->GetEventHandler()->ProcessEvent(minimised);
    PumpFor(300);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(tray.IsIconInstalled());
    EXPECT_TRUE(x.MappedWindowsOf(getpid()).empty());
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DCLICK, &tray);
    tray.ProcessEvent(click);
    PumpFor(300);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(tray.IsIconInstalled());
    EXPECT_EQ(x.MappedWindowsOf(getpid()).size(), 1u);
}

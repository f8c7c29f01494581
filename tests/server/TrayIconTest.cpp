// The tray icon of the server window: its menu and what it does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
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

    const int served = window->GetCommandPort();
    Choose(tray, CTrayIcon::ID_STOP_SERVICE);
    EXPECT_FALSE(window->IsServing());
    menu.reset(tray.CreatePopupMenu());
    EXPECT_TRUE(menu->IsEnabled(CTrayIcon::ID_START_SERVICE));
    EXPECT_FALSE(menu->IsEnabled(CTrayIcon::ID_STOP_SERVICE));
    EXPECT_TRUE(EnabledByUpdate(tray, CTrayIcon::ID_START_SERVICE));
    EXPECT_FALSE(EnabledByUpdate(tray, CTrayIcon::ID_STOP_SERVICE));
    TcpClient client;
    EXPECT_FALSE(client.Connect(served));

    Choose(tray, CTrayIcon::ID_START_SERVICE);
    EXPECT_TRUE(window->IsServing());
    EXPECT_TRUE(client.Connect(window->GetCommandPort()));
    EXPECT_TRUE(client.Connect(window->GetFilePort()));

    // Stopped and idle, Exit ends the window.
    Choose(tray, CTrayIcon::ID_STOP_SERVICE);
    Choose(tray, CTrayIcon::ID_EXIT);
    EXPECT_TRUE(PumpUntil([&] { return !window; }));
}

// The tray's commands look for the server window; another top window is
// not taken for it (the sanitizer checks how it is told apart).
TEST_F(ServerWindowTest, TrayCommandsLeaveAnotherTopWindowAlone)
{
    OpenWindow();
    CTrayIcon& tray = window->GetTrayIcon();
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, wxS("other"));
    wxWindow* before = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(other);
    std::unique_ptr<wxMenu> menu(tray.CreatePopupMenu());
    EXPECT_FALSE(menu->IsEnabled(CTrayIcon::ID_START_SERVICE));
    EXPECT_FALSE(menu->IsEnabled(CTrayIcon::ID_STOP_SERVICE));
    Choose(tray, CTrayIcon::ID_STOP_SERVICE);
    Choose(tray, CTrayIcon::ID_SHOW_MAIN_WINDOW);
    EXPECT_TRUE(window->IsServing());
    EXPECT_FALSE(other->IsShown());
    wxTheApp->SetTopWindow(before);
    other->Destroy();
}

TEST_F(ServerWindowTest, ShowMainWindowBringsTheWindowBackAndTakesItsIconAway)
{
    StandInTray stand;
    ASSERT_TRUE(stand.Active());
    OpenWindow();
    CTrayIcon& tray = window->GetTrayIcon();
    XConnection x;
    // Shown on the screen, or gone from it into the tray.
    const auto onScreen = [&] {
        return window->IsShown() && !tray.IsIconInstalled() && x.MappedWindowsOf(getpid()).size() == 1;
    };
    const auto inTray = [&] {
        return !window->IsShown() && tray.IsIconInstalled() && x.MappedWindowsOf(getpid()).empty();
    };
    ASSERT_TRUE(PumpUntil(inTray));

    // Minimised while hidden, as a window the user minimised to the tray.
    window->Iconize(true);
    Choose(tray, CTrayIcon::ID_SHOW_MAIN_WINDOW);
    EXPECT_TRUE(PumpUntil([&] { return onScreen() && !window->IsIconized(); }));

    // Minimised again it goes back to the tray; a double click on the icon
    // brings it back as the menu does.
    wxIconizeEvent minimised(window->GetId(), true);
    window->GetEventHandler()->ProcessEvent(minimised);
    EXPECT_TRUE(PumpUntil(inTray));
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DCLICK, &tray);
    tray.ProcessEvent(click);
    EXPECT_TRUE(PumpUntil(onScreen));
}

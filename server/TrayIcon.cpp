#include "server/TrayIcon.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "server/MainFrame.h"

wxBEGIN_EVENT_TABLE(CTrayIcon, wxTaskBarIcon)
    EVT_MENU(CTrayIcon::ID_SHOW_MAIN_WINDOW, CTrayIcon::OnShowMainWindow)
    EVT_MENU(CTrayIcon::ID_START_SERVICE, CTrayIcon::OnStartService)
    EVT_UPDATE_UI(CTrayIcon::ID_START_SERVICE, CTrayIcon::OnUpdateStartService)
    EVT_MENU(CTrayIcon::ID_STOP_SERVICE, CTrayIcon::OnStopService)
    EVT_UPDATE_UI(CTrayIcon::ID_STOP_SERVICE, CTrayIcon::OnUpdateStopService)
    EVT_MENU(CTrayIcon::ID_EXIT, CTrayIcon::OnExit)
    EVT_TASKBAR_LEFT_DCLICK(CTrayIcon::OnLeftDoubleClick)
wxEND_EVENT_TABLE()

CTrayIcon::CTrayIcon()
{
}

CTrayIcon::~CTrayIcon()
{
}

CMainFrame* CTrayIcon::ServerWindow()
{
    if (!wxTheApp)
        return nullptr;
    // The top window may be another one (a dialog shown before the server
    // window): checked before it is taken for the server window.
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

wxMenu* CTrayIcon::CreatePopupMenu()
{
    const CMainFrame* window = ServerWindow();
    const bool serving = window && window->IsServing();
    wxMenu* menu = new wxMenu;
    menu->Append(ID_START_SERVICE, _("Start Service"));
    menu->Append(ID_STOP_SERVICE, _("Stop Service"));
    menu->AppendSeparator();
    menu->Append(ID_SHOW_MAIN_WINDOW, _("Show Main Window"));
    menu->AppendSeparator();
    menu->Append(ID_EXIT, _("Exit"));
    menu->Enable(ID_START_SERVICE, window && !serving);
    menu->Enable(ID_STOP_SERVICE, serving);
    return menu;
}

void CTrayIcon::OnShowMainWindow(wxCommandEvent&)
{
    RemoveIcon();
    CMainFrame* window = ServerWindow();
    if (!window)
        return;
    window->Show(true);
    if (window->IsIconized())
        window->Restore();
    window->Raise();
}

void CTrayIcon::OnLeftDoubleClick(wxTaskBarIconEvent&)
{
    wxCommandEvent show(wxEVT_MENU, ID_SHOW_MAIN_WINDOW);
    OnShowMainWindow(show);
}

void CTrayIcon::OnExit(wxCommandEvent&)
{
    if (CMainFrame* window = ServerWindow())
        window->Close(true);
}

void CTrayIcon::OnStartService(wxCommandEvent& event)
{
    if (CMainFrame* window = ServerWindow())
        window->OnStart(event);
}

void CTrayIcon::OnStopService(wxCommandEvent& event)
{
    if (CMainFrame* window = ServerWindow())
        window->OnStop(event);
}

void CTrayIcon::OnUpdateStartService(wxUpdateUIEvent& event)
{
    const CMainFrame* window = ServerWindow();
    event.Enable(window && !window->IsServing());
}

void CTrayIcon::OnUpdateStopService(wxUpdateUIEvent& event)
{
    const CMainFrame* window = ServerWindow();
    event.Enable(window && window->IsServing());
}

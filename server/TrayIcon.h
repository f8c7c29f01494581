#pragma once

#include <wx/taskbar.h>

class CMainFrame;
class wxMenu;

// The print server's icon in the system tray, through which the user reaches
// the hidden server window: its menu starts and stops the service, shows the
// window or ends the program; a double click shows the window. It acts on
// the application's top window, the server window.
class CTrayIcon : public wxTaskBarIcon
{
public:
    enum
    {
        ID_SHOW_MAIN_WINDOW = 20001,
        ID_START_SERVICE = 20002,
        ID_STOP_SERVICE = 20003,
        ID_EXIT = 20004,
    };

    CTrayIcon();
    ~CTrayIcon() override;

    // A new menu, its items enabled as the service stands; the toolkit
    // shows and deletes it.
    wxMenu* CreatePopupMenu() override;

    // Removes the icon and shows the server window, restored and in front.
    void OnShowMainWindow(wxCommandEvent& event);
    // Closes the server window by force: it ends the program, or refuses
    // with its message while the service runs or a print runs.
    void OnExit(wxCommandEvent& event);
    void OnStartService(wxCommandEvent& event);
    void OnStopService(wxCommandEvent& event);

private:
    void OnLeftDoubleClick(wxTaskBarIconEvent& event);
    void OnUpdateStartService(wxUpdateUIEvent& event);
    void OnUpdateStopService(wxUpdateUIEvent& event);

    // The server window; null when the top window is none.
    static CMainFrame* ServerWindow();

    wxDECLARE_EVENT_TABLE();
};

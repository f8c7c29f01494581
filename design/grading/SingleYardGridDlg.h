#pragma once

#include <wx/dialog.h>

class CSingleYardGridWnd;
class wxCloseEvent;

// The popup "Yard grid edit" in which the per-size values of one number are
// edited as steps from the base size: the grid window, "&OK" and "&Cancel".
// Callers copy their table into m_gridWnd, call its AdjustScrollbars, show
// the popup modally and copy the table back when it ends with wxID_OK.
// An edit still open when the popup ends is committed first.
class CSingleYardGridDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CSingleYardGridDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_GRID = 10151
    };

    CSingleYardGridDlg();
    CSingleYardGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    // The grid in step display, in the unit of the open garment's size
    // table.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    // "&OK" however it is reached: the open edit first.
    bool TransferDataFromWindow() override;

    CSingleYardGridWnd* GetGridWnd() const { return m_gridWnd; }

    CSingleYardGridWnd* m_gridWnd = nullptr;

private:
    void OnClose(wxCloseEvent& event);
};

#pragma once

#include <wx/dialog.h>

class CSingleYardGridWnd;

// The modal popup in which the per-size amounts of one value are edited:
// the table window, "OK" and "Cancel".
class CSingleYardGridDlg : public wxDialog
{
public:
    CSingleYardGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    CSingleYardGridWnd* GetGridWnd() const { return m_gridWnd; }

private:
    CSingleYardGridWnd* m_gridWnd = nullptr;
};

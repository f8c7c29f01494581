#pragma once

#include <wx/frame.h>

// The main window of Vurovi. So far the bare frame: the menus, tool bar,
// panels and commands come with the window's own work.
class CMainFrame : public wxFrame
{
public:
    enum
    {
        ID = 10000
    };

    CMainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(800, 600),
               long style = Style());

    // The toolkit's default frame style without clip-children.
    static long Style() { return wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN; }
};

#pragma once

#include <wx/panel.h>

class CMarkWnd;

// The marker side panel that fills the main window while a project is
// open, with the marker canvas in it.
//
// A stand-in: it holds the canvas alone; the panel class proper replaces
// this pair of files.
class CMarkPanel : public wxPanel
{
public:
    CMarkPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE | wxTAB_TRAVERSAL | wxWANTS_CHARS);

    CMarkWnd* GetMarkWnd() const { return m_canvas; }

    // After the application's project was opened, and before it is emptied.
    void OnMarkLoaded();
    void OnMarkClosed();

private:
    CMarkWnd* m_canvas = nullptr;
};

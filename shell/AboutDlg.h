#pragma once

#include <wx/dialog.h>

class wxStaticBitmap;

// The about box: the logo picture ("XPM/Logo.jpg" beside the program) alone,
// without caption or border, sized to the picture. Releasing any mouse
// button over it or pressing any key ends it with wxID_CANCEL; so does a
// click or key when the picture is missing and the box is empty.
//
// Vurovi and Zuro show the same box: it needs nothing of their application
// objects.
class CAboutDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CAboutDlg);

public:
    enum
    {
        ID = 10044
    };

    CAboutDlg();
    CAboutDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxBORDER_NONE | wxWANTS_CHARS);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBORDER_NONE | wxWANTS_CHARS);
    void CreateControls();

    // The picture's path.
    static wxString LogoFile();

private:
    void OnCloseEvent(wxEvent& event);
};

#pragma once

#include <wx/dialog.h>

// The cloth table set-up of the current marker.
//
// A stand-in that shows only OK and Cancel and changes nothing; the dialog
// proper replaces this pair of files.
class CTableSetupDlg : public wxDialog
{
public:
    CTableSetupDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
          long style);
};

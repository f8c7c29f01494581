#pragma once

#include <wx/dialog.h>

// The table grid set-up of the current marker.
//
// A stand-in that shows only OK and Cancel and changes nothing; the dialog
// proper replaces this pair of files.
class CTableGridDlg : public wxDialog
{
public:
    CTableGridDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
          long style);
};

#include "mark/app/TableSetupDlg.h"

#include <wx/sizer.h>

CTableSetupDlg::CTableSetupDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    SetSizerAndFit(CreateStdDialogButtonSizer(wxOK | wxCANCEL));
}

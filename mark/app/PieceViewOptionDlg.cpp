#include "mark/app/PieceViewOptionDlg.h"

#include <wx/sizer.h>

CPieceViewOptionDlg::CPieceViewOptionDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    SetSizerAndFit(CreateStdDialogButtonSizer(wxOK | wxCANCEL));
}

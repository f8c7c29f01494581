#include "mark/canvas/PieceEdgeDeltaDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "shell/AppFont.h"

CPieceEdgeDeltaDlg::CPieceEdgeDeltaDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    SetFont(CAppFont::Make());
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxButton(this, wxID_CANCEL, _("&Quit")), 0, wxALL, 10);
    SetSizerAndFit(sizer);
}

bool CPieceEdgeDeltaDlg::SetPiece(CPieceData* piece, COneMark* mark)
{
    m_piece = piece;
    m_mark = mark;
    return piece != nullptr && mark != nullptr;
}

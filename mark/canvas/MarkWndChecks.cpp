// The checks of the marker canvas: overlaps, off-step turns and the
// estimate of the marker's length.
#include <wx/intl.h>
#include <wx/listctrl.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "mark/canvas/AutoVerifyDlg.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/canvas/PieceOverlapCheckDlg.h"
#include "mark/canvas/PieceRotateCheckDlg.h"
#include "platform/MessageBox.h"

namespace {
constexpr long CheckStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;

// The filled dialog shown while it lists anything, else the message; the
// highlight a selection left is taken off the canvas afterwards.
template <class Dialog, class Fill>
void RunCheck(CMarkWnd* canvas, COneMark* marker, Fill fill, const wxString& title, const wxString& nothing)
{
    Dialog dialog(canvas, Dialog::ID_DIALOG, title, wxDefaultPosition, wxSize(400, 300), CheckStyle);
    (dialog.*fill)(canvas, marker);
    if (dialog.GetList()->GetItemCount() > 0)
        dialog.ShowModal();
    else
        ShowMessageBox(nothing, _("Information"), wxOK | wxCENTRE, canvas);
    if (canvas->GetOverlayList())
    {
        canvas->SetOverlayList(0);
        canvas->Render(false);
    }
}
} // namespace

void CMarkWnd::CheckOverlap()
{
    COneMark* marker = GetCurMark();
    if (!marker)
        return;
    RunCheck<CPieceOverlapCheckDlg>(this, marker, &CPieceOverlapCheckDlg::CheckOverlaps, _("Piece overlap check"),
                                    _("No overlapped pieces !"));
}

void CMarkWnd::CheckRotate()
{
    COneMark* marker = GetCurMark();
    if (!marker)
        return;
    RunCheck<CPieceRotateCheckDlg>(this, marker, &CPieceRotateCheckDlg::CheckRotations, _("Piece rotate check"),
                                   _("No rotated pieces !"));
}

void CMarkWnd::AutoVerify()
{
    COneMark* marker = GetCurMark();
    if (!marker)
        return;
    CAutoVerifyDlg dialog(this, CAutoVerifyDlg::ID_DIALOG, _("Material use estimate"));
    dialog.SetMark(marker);
    dialog.ShowModal();
}

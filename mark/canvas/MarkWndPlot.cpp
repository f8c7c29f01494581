// The canvas's plot commands.
#include <wx/intl.h>

#include "mark/canvas/MarkWnd.h"
#include "mark/output/PlotMarkDlg.h"

namespace {
// Mode 0 titles the dialog for printing and any other mode for cut-draw; the mode itself is also
// passed to the dialog.
void ShowPlotDialog(wxWindow* parent, int mode)
{
    CPlotMarkDlg dialog(mode, parent, CPlotMarkDlg::ID_DIALOG, mode == 0 ? _("Print mark") : _("Cut-Draw mark"));
    dialog.ShowModal();
}
} // namespace

void CMarkWnd::PlotMark()
{
    ShowPlotDialog(this, 0);
    // Redraws the marker once the modal dialog has closed.
    Render(false);
}

void CMarkWnd::CutDrawMark()
{
    ShowPlotDialog(this, 1);
    Render(false);
}

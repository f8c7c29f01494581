// The canvas's cut command: the cut dialog of the device kind.
#include "mark/canvas/MarkWnd.h"
#include "mark/output/CutMarkDlg.h"

void CMarkWnd::CutMark(int kind)
{
    CCutMarkDlg dialog(this, kind);
    dialog.ShowModal();
}

/*
 * Shows the canvas's step list in a modal dialog filled from its action list, then refreshes the
 * canvas's piece list once the dialog returns.
 */
#include "design/canvas/ToolActionList.h"

#include "design/canvas/DesignWnd.h"
#include "design/param/ActionListDlg.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolActionList, CToolBase);

void CToolActionList::Execute()
{
    if (!m_canvas || !m_canvas->GetActionList())
        return;
    CActionListDlg dialog(m_canvas, 10312, _("Step list"));
    dialog.FillList(m_canvas, m_canvas->GetActionList());
    dialog.ShowModal();
    m_canvas->UpdatePieceList();
}

/*
 * Undoes the open garment's last step when the garment is valid, then redraws the canvas and
 * refreshes its piece list.
 */
#include "design/canvas/ToolUndo.h"

#include <wx/app.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolUndo, CToolBase);

void CToolUndo::Execute()
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    app->GetGarment().Undo();
    if (m_canvas)
    {
        m_canvas->Render(true);
        m_canvas->UpdatePieceList();
    }
}

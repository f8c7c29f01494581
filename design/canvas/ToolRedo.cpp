/*
 * Redoes the open garment's last undone step when the garment is valid, then redraws the canvas
 * and refreshes its piece list.
 */
#include "design/canvas/ToolRedo.h"

#include <wx/app.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolRedo, CToolBase);

void CToolRedo::Execute()
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !app->GetGarment().IsValid())
        return;
    app->GetGarment().Redo();
    if (m_canvas)
    {
        m_canvas->Render(true);
        m_canvas->UpdatePieceList();
    }
}

/*
 * A template-group tool that only presents itself: Setup sets its cursor and tip when there is a
 * canvas, the option bar and button check come from the shared template-group helpers, and Escape
 * resets it.
 */
#include "design/template/ToolZidHole.h"

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolBehaviours.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZidHole, CToolBase);

void CToolZidHole::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("Pen.cur"));
    SetHelpText(wxTRANSLATE("Template hole tool tip"));
}

void CToolZidHole::ShowOptionBar()
{
    ShowTemplateGroupBar(*this);
}

void CToolZidHole::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckTemplateGroupButton(*this, event);
}

void CToolZidHole::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

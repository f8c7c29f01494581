/*
 * Gives the measuring tools their shared behaviour: the measure group's bar and button, Esc
 * resetting only while a measurement is busy, and a set-up that adds cursor and tip when there is
 * a canvas.
 */
#include "design/tools/ToolMeasureBase.h"

#include "design/tools/ToolBehaviours.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolMeasureBase, CToolPressBase);

void CToolMeasureBase::ShowOptionBar()
{
    ShowMeasureGroupBar(*this);
}

void CToolMeasureBase::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && IsBusy())
        Reset();
}

void CToolMeasureBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckMeasureGroupButton(*this, event);
}

void CToolMeasureBase::SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor,
                                 const wxString& tip)
{
    // The press base's set-up runs first, even when no canvas is given.
    CToolPressBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(cursor);
    SetHelpText(tip);
}

#include "design/piece/ToolExpandGroupBase.h"

#include "design/tools/ToolBehaviours.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolExpandGroupBase, CToolPressBase);

void CToolExpandGroupBase::ShowOptionBar()
{
    ShowExpandGroupBar(*this);
}

void CToolExpandGroupBase::OnLButtonDown(wxMouseEvent& event)
{
    RememberPressPoint(event);
}

void CToolExpandGroupBase::OnMouseMove(wxMouseEvent& event)
{
    DrawRubberBand(event);
}

void CToolExpandGroupBase::OnKeyDown(wxKeyEvent& event)
{
    ResetOnEscape(*this, event);
}

void CToolExpandGroupBase::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckExpandGroupButton(*this, event);
}

void CToolExpandGroupBase::DrawOverlay() {}

/*
 * Stores the left press position, and draws the rubber band from it only while the left button is
 * down and IsBoxPick counts the drag as a band.
 */
#include "design/tools/ToolPressBase.h"

#include "design/canvas/CatchPoint.h"
#include "design/tools/ToolBehaviours.h"

wxIMPLEMENT_ABSTRACT_CLASS(CToolPressBase, CToolBase);

void CToolPressBase::RememberPressPoint(const wxMouseEvent& event)
{
    m_pressX = event.GetX();
    m_pressY = event.GetY();
}

void CToolPressBase::DrawRubberBand(const wxMouseEvent& event)
{
    if (!event.ButtonIsDown(wxMOUSE_BTN_LEFT) || !IsBoxPick(m_pressX, m_pressY, event.GetX(), event.GetY()))
        return;
    CCatchPoint::DrawSelectRect(m_pressX, m_pressY, event.GetX(), event.GetY(), m_canvas);
}

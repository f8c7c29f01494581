#pragma once

#include "design/canvas/ToolBase.h"

// A canvas tool that remembers where the left button went down and draws
// the rubber band from there while the button is dragged. The press point
// is the first data of the tool after CToolBase's; it starts at (0, 0) and
// is not touched by Reset.
class CToolPressBase : public CToolBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolPressBase);

public:
    int GetPressX() const { return m_pressX; }
    int GetPressY() const { return m_pressY; }

protected:
    // OnLButtonDown: the event's window position becomes the press point.
    void RememberPressPoint(const wxMouseEvent& event);
    // OnMouseMove: with the left button down and the pointer more than 3
    // pixels (strictly) from the press point, the rubber band from the
    // press point to the pointer; otherwise nothing.
    void DrawRubberBand(const wxMouseEvent& event);

    int m_pressX = 0;
    int m_pressY = 0;
};

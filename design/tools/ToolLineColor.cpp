/*
 * Records the line-colour step for the picked objects with a colour chosen in the colour dialog on
 * a right press. The right press resets the tool in every case.
 */
#include "design/tools/ToolLineColor.h"

#include <wx/colordlg.h>
#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/StepPayload.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolLineColor, CToolPickLineBase);

// The channels are packed as red | green<<8 | blue<<16, and alpha is dropped; for example (0x12,
// 0x34, 0x56) gives 0x00563412.
uint32_t ColourValueOf(const wxColour& colour)
{
    return uint32_t(colour.Red()) | (uint32_t(colour.Green()) << 8) | (uint32_t(colour.Blue()) << 16);
}

void CToolLineColor::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    CToolPickLineBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("LineColor.cur"));
    SetHelpText(wxTRANSLATE("Line color tool tip"));
}

void CToolLineColor::OnRButtonDown(wxMouseEvent&)
{
    if (m_canvas && !m_selection.empty())
    {
        // Cancel returns a colour that is not OK, so nothing is recorded.
        const wxColour colour = wxGetColourFromUser(m_canvas, wxNullColour, _("Line color"));
        if (colour.IsOk())
        {
            CStepPayload payload;
            // The top byte is zero, so the value fits in an int32 without changing sign.
            payload.Int(int32_t(ColourValueOf(colour)));
            WriteSelection(payload);
            payload.Record(m_canvas, StepLineColor);
        }
    }
    Reset();
}

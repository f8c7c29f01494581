#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "design/tools/PickerPanel.h"

class wxMouseEvent;
class wxPaintEvent;

namespace Picker
{
class wxColourPicker;

// The popup of the colour picker: 40 named colours in 8 columns and 5 rows
// of 18 x 18 pixels from (3, 3), each a 12 x 12 swatch, and below them the
// "More Colours..." strip that opens the colour dialog. The current colour's
// square is marked, or the strip when no swatch has it. Made for a client
// area of 150 x 125.
class wxColourPanel : public CPickerPanel
{
public:
    static constexpr int Columns = 8, Rows = 5, Cell = 18;

    explicit wxColourPanel(wxWindow* parent);

    void SetCurrentColour(const wxColour& colour) { m_current = colour; }
    wxColour GetCurrentColour() const { return m_current; }
    wxColour GetHoveredColour() const { return m_hovered; }
    bool IsMoreHovered() const { return m_hoveredMore; }

    // What lies at (x, y) of the client area: a named colour (its colour
    // and translated name), the strip (more set, name "More colours"
    // translated), or nothing (an invalid colour and an empty name).
    void HitTest(int x, int y, wxColour& colour, bool& more, wxString& name) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxColourPicker* ColourPicker() const;

    wxBitmap m_swatches;
    wxColour m_current;
    wxColour m_hovered;
    bool m_hoveredMore = false;

    wxDECLARE_EVENT_TABLE();
};
} // namespace Picker

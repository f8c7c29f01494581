#pragma once

#include <wx/bitmap.h>

#include "design/tools/PickerPanel.h"

class wxImage;
class wxMouseEvent;
class wxPaintEvent;

namespace Picker
{
class CListPicker;

// The popup of a list picker: 16 rows of 18 pixels, row r showing kind
// r + 1 as DrawRow paints it, the current kind's row marked. Its white
// pixels are transparent, so the marks show behind the pictures.
class CListPanel : public CPickerPanel
{
public:
    static constexpr int RowHeight = 18, RowCount = 16;

    // Paints the list anew for the width; the client area becomes
    // width x 288.
    void BuildList(int width);

    void SetCurrent(int kind) { m_current = kind; }
    int GetCurrent() const { return m_current; }
    int GetHovered() const { return m_hovered; }

    // The kind of the row at (x, y) of the client area; -1 outside the rows
    // or the width.
    int HitTest(int x, int y) const;

protected:
    CListPanel(wxWindow* parent, bool toolTips);

    // Paints the row of the kind into the rectangle of the image.
    virtual void DrawRow(wxImage& image, int x, int y, int width, int height, int kind) const = 0;
    // The tool tip over the row of the kind (-1: outside the rows), for a
    // panel with tool tips.
    virtual wxString ToolTipFor(int kind) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxBitmap m_list;
    int m_current = 1;
    int m_hovered = -1;

    wxDECLARE_EVENT_TABLE();
};
} // namespace Picker

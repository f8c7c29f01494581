#include "design/tools/PickerPanel.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "design/tools/PickerButton.h"

namespace Picker
{
// Without flat menus the panel has a raised border. GTK takes the border
// only when the window is made.
CPickerPanel::CPickerPanel(wxWindow* parent, bool toolTips)
    : wxPopupTransientWindow(parent, FlatMenus ? wxBORDER_NONE : wxBORDER_RAISED), m_toolTips(toolTips)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void CPickerPanel::PopupFor(wxWindow* focus, CPickerButton* picker)
{
    m_picker = picker;
    wxPopupTransientWindow::Dismiss();
    Popup(focus);
}

void CPickerPanel::Dismiss()
{
    if (m_toolTips)
        SetToolTip(wxString());
    wxPopupTransientWindow::Dismiss();
}

CPickerPanel::Shades CPickerPanel::PaintBackground(wxDC& dc, const wxSize& size) const
{
    Shades shades;
    shades.menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    shades.highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    auto blend = [](unsigned char menu, unsigned char highlight) {
        return (unsigned char)((207 * menu + 48 * highlight) >> 8);
    };
    shades.blend = wxColour(blend(shades.menu.Red(), shades.highlight.Red()),
                            blend(shades.menu.Green(), shades.highlight.Green()),
                            blend(shades.menu.Blue(), shades.highlight.Blue()));
    // Crisp edges: GTK smooths what it draws.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.Clear();
    dc.SetBrush(wxBrush(shades.menu));
    dc.SetPen(wxPen(FlatMenus ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW) : shades.menu));
    dc.DrawRectangle(0, 0, size.x, size.y);
    return shades;
}
} // namespace Picker

#pragma once

#include <wx/popupwin.h>

class wxDC;

namespace Picker
{
class CPickerButton;

// The popup of a picker: a transient window under the button, with a raised
// border, that paints its whole client area itself and closes on a click outside it or
// when it loses the focus. The look follows the system's menus: the menu
// colour behind, the highlight colour for the item under the pointer and a
// blend of both for the current one.
class CPickerPanel : public wxPopupTransientWindow
{
public:
    // The panel's colours for one paint.
    struct Shades
    {
        wxColour menu, highlight, blend;
    };

    // Shows the panel for the picker (hiding it first when it is still
    // shown), the focus going to the given window.
    virtual void PopupFor(wxWindow* focus, CPickerButton* picker);
    // Hides the panel; its tool tip is cleared.
    void Dismiss() override;

    CPickerButton* GetPicker() const { return m_picker; }

protected:
    CPickerPanel(wxWindow* parent, bool toolTips);

    bool HasToolTips() const { return m_toolTips; }

    // Clears the client area of the size to the menu colour and gives the
    // colours to paint with; shapes are drawn without smoothing from here.
    Shades PaintBackground(wxDC& dc, const wxSize& size) const;

private:
    CPickerButton* m_picker = nullptr;
    bool m_toolTips;
    // Flat menus (a plain frame in the button shadow, no border) and popups
    // casting a shadow are Windows settings: neither is used here.
    static constexpr bool FlatMenus = false;
};
} // namespace Picker

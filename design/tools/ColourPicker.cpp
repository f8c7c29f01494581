#include "design/tools/ColourPicker.h"

#include <wx/image.h>

#include "design/tools/ColourPanel.h"
#include "design/tools/ColourPickerEvent.h"

namespace Picker
{
wxColourPicker::wxColourPicker(wxWindow* parent, int id)
{
    CreateButton(parent, id, MakeBitmap(20, 20, m_colour, false));
    SetPanel(new wxColourPanel(parent));
    GetPanel()->SetClientSize(150, 125);
}

wxColourPanel* wxColourPicker::GetColourPanel() const
{
    return static_cast<wxColourPanel*>(GetPanel());
}

void wxColourPicker::SetColour(const wxColour& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    RepaintNormal();
    wxColourPickerEvent event(GetId(), colour);
    SendChange(event);
}

wxBitmap wxColourPicker::MakeBitmap(int w, int h, const wxColour& colour, bool disabled)
{
    const wxColour magenta(255, 0, 255);
    // A magenta swatch must show: then light grey is the transparent one.
    const wxColour mask = colour == magenta ? wxColour(192, 192, 192) : magenta;
    wxImage image = StartPicture(w, h, mask);
    if (image.IsOk() && !disabled && w >= 23)
    {
        const int right = w - 23, bottom = h - 8;
        for (int y = 0; y <= bottom; ++y)
            for (int x = 0; x <= right; ++x)
            {
                const bool frame = x == 0 || x == right || y == 0 || y == bottom;
                const wxColour& c = frame ? *wxBLACK : colour;
                image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            }
    }
    FinishPicture(image, w, h, disabled);
    return ToBitmap(image, mask);
}

wxBitmap wxColourPicker::MakePicture(int w, int h, bool disabled) const
{
    return MakeBitmap(w, h, m_colour, disabled);
}

void wxColourPicker::PreparePanel()
{
    GetColourPanel()->SetCurrentColour(m_colour);
}
} // namespace Picker

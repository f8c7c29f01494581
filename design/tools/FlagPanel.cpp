#include "design/tools/FlagPanel.h"

#include <wx/image.h>
#include <wx/settings.h>

#include "design/tools/FlagIcon.h"

namespace Picker
{
wxFlagPanel::wxFlagPanel(wxWindow* parent) : CListPanel(parent, true)
{
    TranslateFlagTypeNames();
}

void wxFlagPanel::DrawRow(wxImage& image, int x, int y, int width, int height, int kind) const
{
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
        {
            const bool frame = px == x || px == x + width - 1 || py == y || py == y + height - 1;
            const wxColour c = frame ? shadow : *wxWHITE;
            if (px >= 0 && py >= 0 && px < image.GetWidth() && py < image.GetHeight())
                image.SetRGB(px, py, c.Red(), c.Green(), c.Blue());
        }
    DrawFlagIcon(image, x + 2, y + 2, width - 4, height - 4, kind);
}

wxString wxFlagPanel::ToolTipFor(int kind) const
{
    return kind > 0 ? GetFlagTypeName(kind) : wxString();
}
} // namespace Picker

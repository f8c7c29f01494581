#include "design/tools/LinePanel.h"

#include <wx/image.h>

#include "design/tools/LineSample.h"

namespace Picker
{
wxLinePanel::wxLinePanel(wxWindow* parent) : CListPanel(parent, false) {}

void wxLinePanel::DrawRow(wxImage& image, int x, int y, int width, int height, int type) const
{
    const wxRect row = wxRect(x, y, width, height).Intersect(wxRect(image.GetSize()));
    if (!row.IsEmpty())
        image.SetRGB(row, 255, 255, 255);
    DrawLineSample(image, x + 2, y + 2, width - 4, height - 4, type);
}
} // namespace Picker

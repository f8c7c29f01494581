#pragma once

#include "design/tools/ListPanel.h"

namespace Picker
{
// The popup of the flag-kind picker: the 16 kinds, each row framed in the
// button shadow with the kind's icon (14 x 14 at x = 2) and its name (from
// x = 21); the tool tip names the kind under the pointer.
class wxFlagPanel : public CListPanel
{
public:
    explicit wxFlagPanel(wxWindow* parent);

protected:
    void DrawRow(wxImage& image, int x, int y, int width, int height, int kind) const override;
    wxString ToolTipFor(int kind) const override;
};
} // namespace Picker

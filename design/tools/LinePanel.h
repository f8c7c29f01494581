#pragma once

#include "design/tools/ListPanel.h"

namespace Picker
{
// The popup of the line-type picker: the 16 line samples, each in the
// middle of its row with 2 pixels of margin all round; no names, no tool
// tips.
class wxLinePanel : public CListPanel
{
public:
    explicit wxLinePanel(wxWindow* parent);

protected:
    void DrawRow(wxImage& image, int x, int y, int width, int height, int type) const override;
};
} // namespace Picker

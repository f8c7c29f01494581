#pragma once

class wxImage;

namespace Picker
{
constexpr int LineTypeCount = 16;

// Draws a sample of fill line type 1 to 16 in blue across the rectangle
// (x, y, width, height), centred on its middle row: single, double (4 pixels
// apart) and triple lines (8 pixels from top to bottom), solid or dotted, a
// zigzag (type 15) and a wave (type 16). Any other type draws nothing.
void DrawLineSample(wxImage& image, int x, int y, int width, int height, int type);
} // namespace Picker

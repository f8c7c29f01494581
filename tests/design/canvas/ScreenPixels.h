#pragma once

#include <array>
#include <vector>

// The colours the X server shows in a rectangle of the screen, rows from
// the top: what the user sees, after the canvas swapped its buffers.
std::vector<std::array<int, 3>> ScreenPixels(int x, int y, int width, int height);

#pragma once

#include <array>
#include <vector>

// The colours the X server shows in a rectangle of the screen, rows from
// the top: what the user sees, after the canvas swapped its buffers.
std::vector<std::array<int, 3>> ScreenPixels(int x, int y, int width, int height);

// Whether the X server has the window (its X id) at this size. The toolkit
// gives a newly shown or resized window that size on the screen in its next
// layout pass, after the window already reports it as its client size: what
// is drawn before lands in a window of the old size.
bool ServerWindowHasSize(unsigned long window, int width, int height);

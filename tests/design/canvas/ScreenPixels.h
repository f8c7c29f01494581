#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

// The colours the X server shows in a rectangle of the screen, rows from
// the top: what the user sees, after the canvas swapped its buffers.
std::vector<std::array<int, 3>> ScreenPixels(int x, int y, int width, int height);

// Whether the X server has the window (its X id) at this size. The toolkit
// gives a newly shown or resized window that size on the screen in its next
// layout pass, after the window already reports it as its client size: what
// is drawn before lands in a window of the old size.
bool ServerWindowHasSize(unsigned long window, int width, int height);

// The first and last of the pixel columns from first to before last of a
// rectangle of the screen (rows from the top, width pixels a row) that hold
// ink: a colour more than 90 apart, summed over red, green and blue, from
// the background, the colour most of the rectangle has. (-1, -1) without.
inline std::pair<int, int> InkColumns(const std::vector<std::array<int, 3>>& shown, int width, int first, int last)
{
    std::map<std::array<int, 3>, int> counts;
    for (const auto& c : shown)
        ++counts[c];
    if (counts.empty() || width <= 0)
        return {-1, -1};
    const std::array<int, 3> background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    const int height = int(shown.size()) / width;
    int left = -1, right = -1;
    for (int x = std::max(first, 0); x < std::min(last, width); ++x)
        for (int y = 0; y < height; ++y)
        {
            const auto& c = shown[size_t(y * width + x)];
            if (std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) + std::abs(c[2] - background[2]) > 90)
            {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    return {left, right};
}

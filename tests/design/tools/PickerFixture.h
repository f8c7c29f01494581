#pragma once

#include <array>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "design/tools/PickerButton.h"
#include "tests/design/app/AppFixture.h"

// A window with a panel to put pickers on, shown on the display, and the
// pointer of a user to click them.
class PickerTest : public AppTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A real click (through the X server) at the point of the window's
    // client area, the events it causes handled.
    void Click(wxWindow* window, const wxPoint& at);
    // Moves the pointer there, the events handled.
    void MoveTo(wxWindow* window, const wxPoint& at);
    // Clicks the middle of the picker's button, and waits for its panel.
    void Open(Picker::CPickerButton* picker);
    // The colours of the window's client area as the screen shows them after
    // it painted itself again, rows from the top.
    std::vector<std::array<int, 3>> ScreenOf(wxWindow* window);

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

using Rgb = std::array<int, 3>;

// The colours the pickers' samples are drawn in and on.
inline const Rgb Blue{0, 0, 255}, White{255, 255, 255};

// The colour of a pixel.
Rgb PixelAt(const wxImage& image, int x, int y);
// Whether the pixel is transparent: the image has a mask and the pixel is in
// its colour.
bool MaskedAt(const wxImage& image, int x, int y);
// The pixels of a row or column of an image that have the colour.
std::vector<int> ColumnsIn(const wxImage& image, int y, const Rgb& colour);
std::vector<int> RowsIn(const wxImage& image, int x, const Rgb& colour);

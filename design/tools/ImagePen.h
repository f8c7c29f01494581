#pragma once

#include <wx/colour.h>

class wxImage;

namespace Picker
{
// Draws the pickers' small pictures into an image pixel by pixel, so that
// they come out the same on every display (a memory DC of GTK 3 smooths its
// lines). It draws as the pictures are given: a line leaves out its end
// point, a dotted line is 3 pixels on and 3 off from its start, rectangles
// and ellipses stay inside their bounding boxes, and closed shapes are filled
// inside with the fill colour. Pixels outside the image are left out.
class CImagePen
{
public:
    CImagePen(wxImage& image, const wxColour& colour);

    void SetDotted(bool dotted) { m_dotted = dotted; }

    void Point(int x, int y);
    void Point(int x, int y, const wxColour& colour);
    void Line(int x1, int y1, int x2, int y2);
    // An invalid fill colour leaves the inside as it is.
    void Rectangle(int x, int y, int width, int height, const wxColour& fill);
    // The rectangle filled with a hatch of 45-degree lines in the pen
    // colour, every 8 pixels counted from the image's corner: rising to the
    // right ("/") when rising is set, else falling ("\"); the gaps stay.
    void HatchedRectangle(int x, int y, int width, int height, bool rising);
    void Ellipse(int x, int y, int width, int height, const wxColour& fill);
    // The part of the circle around (cx, cy) through (x1, y1), from there
    // counter-clockwise (as the screen shows it) to the direction of
    // (x2, y2), closed by the two radii.
    void Pie(int cx, int cy, int x1, int y1, int x2, int y2, const wxColour& fill);

private:
    wxImage& m_image;
    wxColour m_colour;
    bool m_dotted = false;
};
} // namespace Picker

#include "design/tools/FlagIcon.h"

#include <cmath>
#include <cstring>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/intl.h>

#include "design/tools/ImagePen.h"
#include "shell/AppFont.h"

namespace Picker
{
namespace
{
const char* const KindNames[FlagKindCount] = {
    wxTRANSLATE("ButtonCircle"),    wxTRANSLATE("ButtonProtruding"), wxTRANSLATE("ButtonConcave"),
    wxTRANSLATE("ButtonRect"),      wxTRANSLATE("ButtonRectX"),      wxTRANSLATE("FibulaI"),
    wxTRANSLATE("FibulaCalabash"),  wxTRANSLATE("PlaitSingleLeft"),  wxTRANSLATE("PlaitSingleRight"),
    wxTRANSLATE("PlaitDoubleLeft"), wxTRANSLATE("PlaitDoubleRight"), wxTRANSLATE("HoleCircle"),
    wxTRANSLATE("HoleRect"),        wxTRANSLATE("Wheel"),            wxTRANSLATE("Pushline"),
    wxTRANSLATE("WavePlait"),
};

// The names as last translated, kind 1 first.
wxString* TranslatedNames()
{
    static wxString names[FlagKindCount];
    return names;
}

// The wave plait: two periods of a green wave on rows 3 to 10; ' ' is
// transparent, the other characters are shades from the full green ('0')
// to almost white ('N').
const char* const Wave[15] = {
    "                ", "                ", "                ", "qffqNNNNqffqNNNN", "a00awNNwa00awNNw",
    "0440gNNg0440gNNg", "0gg06uu60gg06uu6", "6uu60gg06uu60gg0", "gNNg0440gNNg0440", "wNNwa00awNNwa00a",
    "NNNNqffqNNNNqffq", "                ", "                ", "                ", "                ",
};
const char WaveShades[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";

void DrawWave(CImagePen& pen, int x, int y, int d)
{
    const int width = int(std::strlen(Wave[0])), height = int(sizeof Wave / sizeof Wave[0]);
    const int left = x + (d - width) / 2, top = y + (d - height) / 2;
    const int last = int(std::strlen(WaveShades)) - 1;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
        {
            const char* shade = std::strchr(WaveShades, Wave[row][col]);
            if (Wave[row][col] == ' ' || !shade)
                continue;
            const int level = int(shade - WaveShades);
            auto channel = [&](int from, int to) { return (unsigned char)(from + (to - from) * level / last); };
            pen.Point(left + col, top + row, wxColour(channel(14, 253), channel(134, 254), channel(14, 253)));
        }
}

// The calabash: a bulb of radius d/4 at the bottom, its neck two lines up to
// the top edge, closed there.
void DrawCalabash(CImagePen& pen, int x, int y, int d)
{
    const double r = d / 4;
    const int cx = x + d / 2, cy = y + d - d / 4 - 1;
    auto at = [&](int degrees) {
        const double a = degrees * M_PI / 180;
        return wxPoint(cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a))));
    };
    const wxPoint right = at(290), left = at(250);
    pen.Line(right.x, y, right.x, right.y);
    pen.Line(left.x, y, left.x, left.y);
    pen.Line(right.x, y, left.x, y);
    for (int a = 0; a <= 360; ++a)
        if (a < 251 || a > 289)
        {
            const wxPoint p = at(a);
            pen.Point(p.x, p.y);
        }
}

// The chevrons of the double plaits on the centre row t, 7 pixels apart:
// opening to the right from the left edge, or to the left from the right.
void DrawChevrons(CImagePen& pen, int x, int y, int d, int t, bool pointingLeft)
{
    const int n = int(unsigned(d + 6) / 7u);
    for (int i = 0; i < n; ++i)
    {
        const int vx = pointingLeft ? x + 7 * i : x + d - 1 - 7 * i;
        const int step = pointingLeft ? 1 : -1;
        pen.Point(vx, t);
        for (int k = 1; (pointingLeft ? vx + k < x + d : vx - k > x) && t - k > y; ++k)
            pen.Point(vx + step * k, t - k);
        for (int k = 1; (pointingLeft ? vx + k < x + d : vx - k > x) && t + k < y + d; ++k)
            pen.Point(vx + step * k, t + k);
    }
}

void DrawIcon(wxImage& image, int x, int y, int d, int kind)
{
    CImagePen pen(image, wxColour(0, 0, 255));
    const wxColour white(255, 255, 255);
    const int o = d / 2, t = y + o, v = x + o;
    switch (kind)
    {
    case 1:
        pen.Ellipse(x, y, 2 * o, 2 * o, white);
        pen.Line(x, t, x + d - 1, t);
        pen.Line(v, y, v, y + d - 1);
        break;
    case 2:
    {
        const int q = d / 4;
        pen.Ellipse(x, y, 2 * o, 2 * o, white);
        pen.Ellipse(v - q, t - q, 2 * q, 2 * q, white);
        break;
    }
    case 3:
        pen.Ellipse(x, y, 2 * o, 2 * o, white);
        pen.Line(v, y, v, y + d - 1);
        break;
    case 4:
        pen.Rectangle(x, y, d, d, white);
        break;
    case 5:
        pen.Rectangle(x, y, d, d, white);
        pen.Line(x, y, x + d - 1, y + d - 1);
        pen.Line(x, y + d - 1, x + d - 1, y);
        break;
    case 6:
        pen.Line(x + 2, y, x + d - 3, y);
        pen.Line(x + 2, y + d - 1, x + d - 3, y + d - 1);
        pen.Line(v - 1, y, v - 1, y + d - 1);
        break;
    case 7:
        DrawCalabash(pen, x, y, d);
        break;
    case 8:
    case 9:
        pen.HatchedRectangle(x, y, d, d, kind == 8);
        break;
    case 10:
    case 11:
        pen.Rectangle(x, y, d, d, white);
        if (d >= 1)
            DrawChevrons(pen, x, y, d, t, kind == 10);
        break;
    case 12:
    case 13:
        if (kind == 12)
            pen.Ellipse(x + 2, y + 2, 2 * o - 4, 2 * o - 4, white);
        else
            pen.Rectangle(x + 3, y + 3, d - 6, d - 6, white);
        pen.Line(x, t, x + d, t);
        pen.Line(v, y, v, y + d);
        break;
    case 14:
    {
        const int p = x + d / 3;
        pen.Pie(p, t, p, y + d - 1, p, y, white);
        pen.Pie(p, t, p, y + d - 4, p, y + 3, white);
        break;
    }
    case 15:
        pen.SetDotted(true);
        pen.Line(x, y + d / 3, x + d - 1, y + d / 3);
        pen.Line(x, y + d - d / 3, x + d - 1, y + d - d / 3);
        pen.SetDotted(false);
        break;
    case 16:
        DrawWave(pen, x, y, d);
        break;
    default:
        break;
    }
}
} // namespace

wxString GetFlagTypeName(int kind)
{
    if (kind < 1 || kind > FlagKindCount)
        return _("Unknown");
    return TranslatedNames()[kind - 1];
}

void TranslateFlagTypeNames()
{
    for (int i = 0; i < FlagKindCount; ++i)
        TranslatedNames()[i] = wxGetTranslation(wxString::FromAscii(KindNames[i]));
}

void DrawFlagIcon(wxImage& image, int x, int y, int width, int height, int kind)
{
    const int d = height;
    DrawIcon(image, x, y, d, kind);

    // The name goes through a memory DC: text is the one thing not drawn
    // pixel by pixel.
    const wxRect clip(x + d + 5, y + 1, width - d - 7, d - 2);
    if (clip.width <= 0 || clip.height <= 0)
        return;
    wxBitmap bitmap(image);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(CAppFont::Make());
        dc.SetTextForeground(*wxBLACK);
        dc.SetClippingRegion(clip);
        dc.DrawLabel(GetFlagTypeName(kind), wxRect(x + d + 5, y + 2, width - d - 7, d - 4), wxALIGN_CENTER_VERTICAL);
        dc.DestroyClippingRegion();
        dc.SelectObject(wxNullBitmap);
    }
    image = bitmap.ConvertToImage();
}
} // namespace Picker

/*
 * A drop-down panel showing a grid of named swatches above a "More Colours..." strip. The
 * constructor translates the names into a shared table and draws every swatch once into a masked
 * bitmap. Painting then adds only the background, the current and hovered boxes and the strip, and
 * lays that bitmap on top. HitTest maps a pointer position to a swatch, the strip or nothing, and
 * both the motion and click handlers use it. A click closes the panel and passes the chosen
 * colour, or one from the colour dialog, to the owning picker.
 */
#include "design/tools/ColourPanel.h"

#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "design/tools/ColourPicker.h"

namespace Picker
{
namespace
{
// A swatch's name, marked for translation but stored untranslated, and its RGB bytes.
struct NamedColour
{
    const char* name;
    unsigned char red, green, blue;
};

// Column c and row r hold entry c + 8 r.
const NamedColour Named[wxColourPanel::Columns * wxColourPanel::Rows] = {
    {wxTRANSLATE("Black"), 0, 0, 0},
    {wxTRANSLATE("Brown"), 153, 51, 0},
    {wxTRANSLATE("Olive drab"), 51, 51, 0},
    {wxTRANSLATE("Dark green"), 0, 51, 0},
    {wxTRANSLATE("Dark teal"), 0, 51, 102},
    {wxTRANSLATE("Dark blue"), 0, 0, 128},
    {wxTRANSLATE("Indigo"), 51, 51, 153},
    {wxTRANSLATE("Grey 80%"), 51, 51, 51},
    {wxTRANSLATE("Dark red"), 128, 0, 0},
    {wxTRANSLATE("Orange"), 255, 102, 0},
    {wxTRANSLATE("Dark yellow"), 128, 128, 0},
    {wxTRANSLATE("Green"), 0, 128, 0},
    {wxTRANSLATE("Teal"), 0, 128, 128},
    {wxTRANSLATE("Blue"), 0, 0, 255},
    {wxTRANSLATE("Blue-gray"), 102, 102, 153},
    {wxTRANSLATE("Grey 50%"), 128, 128, 128},
    {wxTRANSLATE("Red"), 255, 0, 0},
    {wxTRANSLATE("Light orange"), 255, 153, 0},
    {wxTRANSLATE("Lime green"), 153, 204, 0},
    {wxTRANSLATE("Sea green"), 51, 153, 102},
    {wxTRANSLATE("Aqua"), 51, 204, 204},
    {wxTRANSLATE("Light blue"), 51, 102, 255},
    {wxTRANSLATE("Violet"), 128, 0, 128},
    {wxTRANSLATE("Grey 40%"), 152, 153, 153},
    {wxTRANSLATE("Magenta"), 255, 0, 255},
    {wxTRANSLATE("Gold"), 255, 204, 0},
    {wxTRANSLATE("Yellow"), 255, 255, 0},
    {wxTRANSLATE("Bright green"), 0, 255, 0},
    {wxTRANSLATE("Turquoise"), 0, 255, 255},
    {wxTRANSLATE("Sky blue"), 0, 204, 255},
    {wxTRANSLATE("Plum"), 153, 51, 102},
    {wxTRANSLATE("Grey 25%"), 192, 192, 192},
    {wxTRANSLATE("Light pink"), 255, 153, 204},
    {wxTRANSLATE("Sand"), 255, 205, 153},
    {wxTRANSLATE("Light yellow"), 255, 255, 153},
    {wxTRANSLATE("Light green"), 204, 255, 204},
    {wxTRANSLATE("Light turquoise"), 204, 255, 255},
    {wxTRANSLATE("Powder blue"), 153, 204, 255},
    {wxTRANSLATE("Lavender"), 204, 153, 255},
    {wxTRANSLATE("White"), 255, 255, 255},
};
constexpr int NamedCount = int(sizeof Named / sizeof Named[0]);

wxColour ColourOf(int i)
{
    return wxColour(Named[i].red, Named[i].green, Named[i].blue);
}

// The names as translated when the last panel was made.
wxString* TranslatedNames()
{
    static wxString names[NamedCount];
    return names;
}

// The strip of "More Colours..." in a client area of w x h.
wxRect MoreStrip(const wxSize& size)
{
    // The strip starts 96 pixels down and stops 6 pixels short of the sides and bottom; HitTest
    // uses the same bounds.
    return wxRect(6, 96, size.x - 12, size.y - 102);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxColourPanel, CPickerPanel)
    EVT_PAINT(wxColourPanel::OnPaint)
    EVT_MOTION(wxColourPanel::OnMotion)
    EVT_LEAVE_WINDOW(wxColourPanel::OnLeaveWindow)
    EVT_LEFT_UP(wxColourPanel::OnLeftUp)
wxEND_EVENT_TABLE()
// clang-format on

wxColourPanel::wxColourPanel(wxWindow* parent) : CPickerPanel(parent, true)
{
    // Names are translated once here, so HitTest only indexes the table.
    for (int i = 0; i < NamedCount; ++i)
        TranslatedNames()[i] = wxGetTranslation(wxString::FromAscii(Named[i].name));

    // Each swatch a 12 x 12 square framed in the button shadow, centred in
    // its cell once the bitmap is drawn at (6, 6); the rest transparent.
    const int width = (Columns - 1) * Cell + 12, height = (Rows - 1) * Cell + 12;
    // The mask starts black, which becomes transparent, and each swatch area is set white so it
    // stays opaque.
    wxImage picture(width, height), mask(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    mask.SetRGB(wxRect(0, 0, width, height), 0, 0, 0);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    for (int i = 0; i < NamedCount; ++i)
    {
        // Entry i sits at column i % Columns and row i / Columns, the same layout HitTest reads
        // back as c + Columns r.
        const int left = Cell * (i % Columns), top = Cell * (i / Columns);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
            {
                // A one-pixel border on all four sides uses the button shadow; the 10 x 10 inside
                // holds the colour.
                const wxColour c = x == 0 || x == 11 || y == 0 || y == 11 ? shadow : ColourOf(i);
                picture.SetRGB(left + x, top + y, c.Red(), c.Green(), c.Blue());
                mask.SetRGB(left + x, top + y, 255, 255, 255);
            }
    }
    // Black pixels of the mask become transparent when the bitmap is drawn with its mask.
    picture.SetMaskFromImage(mask, 0, 0, 0);
    m_swatches = wxBitmap(picture);
}

wxColourPicker* wxColourPanel::ColourPicker() const
{
    return static_cast<wxColourPicker*>(GetPicker());
}

void wxColourPanel::HitTest(int x, int y, wxColour& colour, bool& more, wxString& name) const
{
    colour = wxNullColour;
    more = false;
    name.clear();
    // Truncating: the margin left of and above the first cells belongs to
    // them.
    const int c = (x - 3) / Cell, r = (y - 3) / Cell;
    if (c >= 0 && c < Columns && y >= 0 && r < Rows)
    {
        colour = ColourOf(c + Columns * r);
        name = TranslatedNames()[c + Columns * r];
        return;
    }
    const wxSize size = GetClientSize();
    // The same bounds as MoreStrip; a point between the grid and the strip hits nothing and leaves
    // the colour null.
    if (x >= 6 && x < size.x - 6 && y >= 96 && y < size.y - 6)
    {
        more = true;
        name = _("More colours");
    }
}

void wxColourPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    const wxSize size = GetClientSize();
    // PaintBackground returns the blend and highlight shades used for every box below.
    const Shades shades = PaintBackground(dc, size);

    bool selected = false;
    for (int i = 0; i < NamedCount; ++i)
    {
        const wxRect square(3 + Cell * (i % Columns), 3 + Cell * (i / Columns), Cell, Cell);
        // The current colour's cell is boxed in the blend shade, and selected records whether the
        // current colour is one of the named swatches.
        if (ColourOf(i) == m_current)
        {
            dc.SetBrush(wxBrush(shades.blend));
            dc.SetPen(wxPen(shades.highlight));
            dc.DrawRectangle(square);
            selected = true;
        }
        // The pointer's square over the current one.
        if (m_hovered.IsOk() && ColourOf(i) == m_hovered)
        {
            dc.SetBrush(wxBrush(shades.highlight));
            dc.SetPen(wxPen(shades.highlight));
            dc.DrawRectangle(square);
        }
    }

    // A colour from the colour dialog marks the strip.
    const wxRect strip = MoreStrip(size);
    // Hovering the strip highlights it and switches its text to the highlight text colour.
    if (m_hoveredMore)
    {
        dc.SetBrush(wxBrush(shades.highlight));
        dc.SetPen(wxPen(shades.highlight));
        dc.DrawRectangle(strip);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    }
    else
    {
        // A current colour that matches no swatch came from the dialog, so the strip carries the
        // current-colour box instead.
        if (!selected)
        {
            dc.SetBrush(wxBrush(shades.blend));
            dc.SetPen(wxPen(shades.highlight));
            dc.DrawRectangle(strip);
        }
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    }
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString more = _("More Colours...");
    const wxSize text = dc.GetTextExtent(more);
    // Centred across the width and within the strip's height. Example: a client height of 130 and
    // text 14 high give (130 - 14 - 102) / 2 + 96 = 103.
    dc.DrawText(more, (size.x - text.x) / 2, (size.y - text.y - 102) / 2 + 96);

    // Drawn last with its mask, so the boxes show only around the swatches.
    dc.DrawBitmap(m_swatches, 6, 6, true);
}

void wxColourPanel::OnMotion(wxMouseEvent& event)
{
    wxColour colour;
    bool more = false;
    wxString name;
    HitTest(event.GetX(), event.GetY(), colour, more, name);
    // Motion within the same target neither changes the tooltip nor repaints.
    if (colour == m_hovered && more == m_hoveredMore)
        return;
    m_hovered = colour;
    m_hoveredMore = more;
    SetToolTip(name);
    Refresh();
}

void wxColourPanel::OnLeaveWindow(wxMouseEvent&)
{
    m_hoveredMore = false;
    m_hovered = wxNullColour;
    Refresh();
}

void wxColourPanel::OnLeftUp(wxMouseEvent& event)
{
    wxColour colour;
    bool more = false;
    wxString name;
    HitTest(event.GetX(), event.GetY(), colour, more, name);
    // The panel closes before any colour dialog opens, even when the click hit nothing.
    Dismiss();
    wxColourPicker* picker = ColourPicker();
    if (!picker)
        return;
    if (more)
    {
        // Parented to the picker's top-level window rather than to the closing panel.
        wxColourDialog dialog(wxGetTopLevelParent(picker));
        // A cancelled dialog keeps m_current, as does a click on nothing; the picker is still
        // handed the colour.
        if (dialog.ShowModal() == wxID_OK)
            m_current = dialog.GetColourData().GetColour();
    }
    else if (colour.IsOk())
        m_current = colour;
    // An unchanged colour sends nothing.
    picker->SetColour(m_current);
}
} // namespace Picker

// The colour picker: its button picture, its popup's cells and paint, and
// what a user choosing a colour sends.
#include <memory>

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include "design/tools/ColourPanel.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/ColourPickerEvent.h"
#include "tests/design/tools/PickerFixture.h"
#include "tests/support/ColourDialogAnswer.h"
#include "tests/support/MessageCatalogue.h"

using namespace Picker;

namespace {
class ColourPickerTest : public PickerTest
{
protected:
    // A picker as the label dialog has it, 80 pixels wide, with the
    // events it sends recorded.
    wxColourPicker* MakePicker()
    {
        auto* picker = new wxColourPicker(panel, 10242);
        picker->SetSize(80, 26);
        panel->Bind(wxEVT_COMMAND_COLOUR_CHANGED, [this](wxCommandEvent& e) {
            auto* event = dynamic_cast<wxColourPickerEvent*>(&e);
            ASSERT_NE(event, nullptr);
            EXPECT_EQ(e.GetEventObject(), wxWindow::FindWindowById(e.GetId(), panel));
            sent.emplace_back(e.GetId(), event->GetColour());
        });
        Run(0.2);
        return picker;
    }

    std::vector<std::pair<int, wxColour>> sent;
};

Rgb RgbOf(const wxColour& c)
{
    return {c.Red(), c.Green(), c.Blue()};
}

// The blend of the menu and the highlight colour that marks the current
// colour.
Rgb Blend()
{
    const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    const wxColour high = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    return {(207 * menu.Red() + 48 * high.Red()) >> 8, (207 * menu.Green() + 48 * high.Green()) >> 8,
            (207 * menu.Blue() + 48 * high.Blue()) >> 8};
}
} // namespace

TEST_F(ColourPickerTest, ThePanelsCellsHoldTheFortyNamedColoursInRowsOfEight)
{
    ScopedTranslations catalogue(wxS("vestra"), {{"Grey 40%", "灰色-40%"}, {"More colours", "其他颜色"}});
    ASSERT_TRUE(catalogue.Loaded());
    auto* picker = new wxColourPicker(panel, wxID_ANY);
    wxColourPanel* colours = picker->GetColourPanel();
    EXPECT_EQ(colours->GetClientSize(), wxSize(150, 125));

    const Rgb expected[40] = {
        {0, 0, 0},       {153, 51, 0},    {51, 51, 0},     {0, 51, 0},      {0, 51, 102},    {0, 0, 128},
        {51, 51, 153},   {51, 51, 51},    {128, 0, 0},     {255, 102, 0},   {128, 128, 0},   {0, 128, 0},
        {0, 128, 128},   {0, 0, 255},     {102, 102, 153}, {128, 128, 128}, {255, 0, 0},     {255, 153, 0},
        {153, 204, 0},   {51, 153, 102},  {51, 204, 204},  {51, 102, 255},  {128, 0, 128},   {152, 153, 153},
        {255, 0, 255},   {255, 204, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},   {0, 204, 255},
        {153, 51, 102},  {192, 192, 192}, {255, 153, 204}, {255, 205, 153}, {255, 255, 153}, {204, 255, 204},
        {204, 255, 255}, {153, 204, 255}, {204, 153, 255}, {255, 255, 255},
    };
    wxColour colour;
    bool more = true;
    wxString name;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c)
        {
            SCOPED_TRACE(testing::Message() << "column " << c << ", row " << r);
            // The cell's first pixel and its last.
            for (int inset : {0, 17})
            {
                colours->HitTest(3 + 18 * c + inset, 3 + 18 * r + inset, colour, more, name);
                ASSERT_TRUE(colour.IsOk());
                EXPECT_EQ(RgbOf(colour), expected[c + 8 * r]);
                EXPECT_FALSE(more);
            }
        }
    colours->HitTest(3 + 18 * 7, 3 + 18 * 2, colour, more, name);
    EXPECT_EQ(name, U("灰色-40%"));
    colours->HitTest(3, 3, colour, more, name);
    EXPECT_EQ(name, wxS("Black")); // not in the catalogue
    // The margins left of and above the first cells belong to them.
    colours->HitTest(0, 0, colour, more, name);
    EXPECT_EQ(RgbOf(colour), (Rgb{0, 0, 0}));

    // Right of the last column above the strip, and below the last row.
    const wxPoint nothing[] = {{147, 50}, {148, 50}, {149, 50}, {50, 93}, {50, 94}, {50, 95}, {5, 110}, {150, 110}};
    for (const wxPoint& p : nothing)
    {
        colours->HitTest(p.x, p.y, colour, more, name);
        EXPECT_FALSE(colour.IsOk()) << p.x << ", " << p.y;
        EXPECT_FALSE(more) << p.x << ", " << p.y;
        EXPECT_EQ(name, wxString()) << p.x << ", " << p.y;
    }
    for (const wxPoint& p : {wxPoint(10, 100), wxPoint(6, 96), wxPoint(143, 118)})
    {
        colours->HitTest(p.x, p.y, colour, more, name);
        EXPECT_FALSE(colour.IsOk());
        EXPECT_TRUE(more) << p.x << ", " << p.y;
        EXPECT_EQ(name, U("其他颜色"));
    }
}

TEST_F(ColourPickerTest, OnlyAChangedColourIsShownAndSent)
{
    wxColourPicker* picker = MakePicker();
    EXPECT_EQ(RgbOf(picker->GetColour()), (Rgb{255, 255, 255}));
    const wxBitmap white = picker->GetBitmapLabel();

    picker->SetColour(*wxWHITE);
    EXPECT_TRUE(sent.empty());

    picker->SetColour(wxColour(255, 0, 0));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 10242);
    EXPECT_EQ(RgbOf(sent[0].second), (Rgb{255, 0, 0}));
    EXPECT_EQ(RgbOf(picker->GetColour()), (Rgb{255, 0, 0}));
    // The button shows it.
    const wxImage shown = picker->GetBitmapLabel().ConvertToImage();
    EXPECT_EQ(PixelAt(shown, 5, 5), (Rgb{255, 0, 0}));
    EXPECT_NE(PixelAt(white.ConvertToImage(), 5, 5), (Rgb{255, 0, 0}));

    picker->SetColour(wxColour(255, 0, 0));
    EXPECT_EQ(sent.size(), 1u);

    // The event goes to a handler of the dialog's own table as well, and a
    // copy keeps the colour.
    wxColourPickerEvent event(7, wxColour(1, 2, 3));
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* typed = dynamic_cast<wxColourPickerEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetEventType(), wxEVT_COMMAND_COLOUR_CHANGED);
    EXPECT_EQ(typed->GetId(), 7);
    EXPECT_EQ(RgbOf(typed->GetColour()), (Rgb{1, 2, 3}));
}

TEST_F(ColourPickerTest, AUserPicksASwatchOrGoesThroughTheColourDialog)
{
    ScopedTranslations catalogue(wxS("vestra"), {{"Red", "红色"}, {"More colours", "其他颜色"}});
    wxColourPicker* picker = MakePicker();
    wxColourPanel* colours = picker->GetColourPanel();

    Open(picker);
    // Under the button, its left edges in line.
    EXPECT_EQ(colours->GetScreenPosition(), picker->ClientToScreen(wxPoint(0, picker->GetSize().y)));
    EXPECT_EQ(RgbOf(colours->GetCurrentColour()), (Rgb{255, 255, 255}));
    // The pointer over a swatch names it.
    MoveTo(colours, wxPoint(12, 48));
    EXPECT_EQ(RgbOf(colours->GetHoveredColour()), (Rgb{255, 0, 0}));
    EXPECT_EQ(colours->GetToolTipText(), U("红色"));
    MoveTo(colours, wxPoint(75, 108));
    EXPECT_TRUE(colours->IsMoreHovered());
    EXPECT_FALSE(colours->GetHoveredColour().IsOk());
    EXPECT_EQ(colours->GetToolTipText(), U("其他颜色"));

    // The third row's first swatch.
    Click(colours, wxPoint(12, 48));
    Run(1, [&] { return !sent.empty(); });
    EXPECT_FALSE(colours->IsShown());
    EXPECT_EQ(colours->GetToolTipText(), wxString());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 10242);
    EXPECT_EQ(RgbOf(sent[0].second), (Rgb{255, 0, 0}));

    // The strip, the colour dialog cancelled: nothing.
    {
        ColourDialogAnswer user(false, wxColour(0, 255, 0));
        Open(picker);
        EXPECT_EQ(RgbOf(colours->GetCurrentColour()), (Rgb{255, 0, 0}));
        Click(colours, wxPoint(75, 108));
        Run(3, [&] { return user.Shown() && !colours->IsShown(); });
        Run(0.5);
        EXPECT_TRUE(user.Shown());
    }
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(RgbOf(picker->GetColour()), (Rgb{255, 0, 0}));

    // A margin only closes the panel.
    Open(picker);
    Click(colours, wxPoint(148, 50));
    EXPECT_FALSE(colours->IsShown());
    EXPECT_EQ(sent.size(), 1u);

    // Chosen there, any colour.
    {
        ColourDialogAnswer user(true, wxColour(10, 200, 30));
        Open(picker);
        Click(colours, wxPoint(75, 108));
        Run(3, [&] { return sent.size() == 2; });
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(RgbOf(sent[1].second), (Rgb{10, 200, 30}));
    EXPECT_EQ(RgbOf(picker->GetColour()), (Rgb{10, 200, 30}));
}

TEST_F(ColourPickerTest, ThePanelMarksTheCurrentColourOrElseTheStrip)
{
    wxColourPicker* picker = MakePicker();
    wxColourPanel* colours = picker->GetColourPanel();
    const Rgb highlight = RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    const Rgb menu = RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    auto at = [](const std::vector<std::array<int, 3>>& pixels, int x, int y) { return pixels[size_t(150 * y + x)]; };

    picker->SetColour(wxColour(255, 0, 0));
    Open(picker);
    // Away from the panel, so that nothing is hovered.
    auto pixels = ScreenOf(colours);
    ASSERT_EQ(pixels.size(), size_t(150 * 125));
    // Red's square (column 0, row 2) in the blend framed in the highlight,
    // the swatch in its middle framed in the button shadow.
    EXPECT_EQ(at(pixels, 3, 39), highlight);
    EXPECT_EQ(at(pixels, 20, 56), highlight);
    EXPECT_EQ(at(pixels, 4, 40), Blend());
    EXPECT_EQ(at(pixels, 6, 42), RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    EXPECT_EQ(at(pixels, 12, 48), (Rgb{255, 0, 0}));
    // Other cells and the strip's corner on the menu colour.
    EXPECT_EQ(at(pixels, 4, 4), menu);
    EXPECT_EQ(at(pixels, 8, 98), menu);
    EXPECT_EQ(at(pixels, 12, 12), (Rgb{0, 0, 0}));

    // The pointer's cell in the highlight.
    MoveTo(colours, wxPoint(30, 30));
    pixels = ScreenOf(colours);
    EXPECT_EQ(at(pixels, 22, 22), highlight);
    EXPECT_EQ(at(pixels, 30, 30), (Rgb{255, 102, 0}));
    MoveTo(picker, wxPoint(40, 13));
    Click(picker, wxPoint(40, 13));
    Run(1, [&] { return !colours->IsShown(); });

    // A colour of the dialog marks the strip.
    picker->SetColour(wxColour(10, 200, 30));
    Open(picker);
    MoveTo(picker, wxPoint(40, 13));
    pixels = ScreenOf(colours);
    EXPECT_EQ(at(pixels, 6, 96), highlight);
    EXPECT_EQ(at(pixels, 8, 98), Blend());
    EXPECT_EQ(at(pixels, 4, 40), menu);
}

TEST_F(ColourPickerTest, TheButtonPictureIsASwatchASeparatorAndAnArrow)
{
    const Rgb black{0, 0, 0}, green{0, 128, 0};
    const Rgb shadow = RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    const Rgb light = RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    const Rgb grey = RgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));

    const wxImage image = wxColourPicker::MakeBitmap(30, 27, wxColour(0, 128, 0), false).ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(22, 20));
    ASSERT_TRUE(image.HasMask());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 22; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // The arrow: rows of 7, 5, 3 and 1 pixels from (14, 8).
            const int row = y - 8;
            const bool arrow = row >= 0 && row < 4 && x >= 14 + row && x < 21 - row;
            if (x <= 7)
                EXPECT_EQ(PixelAt(image, x, y), x == 0 || x == 7 || y == 0 || y == 19 ? black : green);
            else if (x == 11)
                EXPECT_EQ(PixelAt(image, x, y), shadow);
            else if (x == 12)
                EXPECT_EQ(PixelAt(image, x, y), light);
            else if (arrow)
                EXPECT_EQ(PixelAt(image, x, y), black);
            else
                EXPECT_TRUE(MaskedAt(image, x, y));
        }

    // Magenta shows: light grey is the transparent colour then.
    const wxImage magenta = wxColourPicker::MakeBitmap(30, 27, wxColour(255, 0, 255), false).ConvertToImage();
    EXPECT_EQ(PixelAt(magenta, 3, 3), (Rgb{255, 0, 255}));
    EXPECT_FALSE(MaskedAt(magenta, 3, 3));
    EXPECT_TRUE(MaskedAt(magenta, 9, 3));

    // Disabled: no swatch, no highlight, the arrow grey.
    const wxImage disabled = wxColourPicker::MakeBitmap(30, 27, wxColour(0, 128, 0), true).ConvertToImage();
    EXPECT_TRUE(MaskedAt(disabled, 3, 3));
    EXPECT_EQ(PixelAt(disabled, 11, 5), shadow);
    EXPECT_TRUE(MaskedAt(disabled, 12, 5));
    EXPECT_EQ(PixelAt(disabled, 14, 8), grey);

    // 20 wide: no swatch; the separator at 1, the arrow from x 4.
    const wxImage narrow = wxColourPicker::MakeBitmap(20, 27, wxColour(0, 128, 0), false).ConvertToImage();
    ASSERT_EQ(narrow.GetSize(), wxSize(12, 20));
    EXPECT_TRUE(MaskedAt(narrow, 0, 5));
    EXPECT_EQ(RowsIn(narrow, 1, shadow).size(), 20u);
    EXPECT_EQ(ColumnsIn(narrow, 8, black), (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));

    // 15 wide: nothing but the transparent colour.
    const wxImage bare = wxColourPicker::MakeBitmap(15, 27, wxColour(0, 128, 0), false).ConvertToImage();
    ASSERT_EQ(bare.GetSize(), wxSize(7, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_TRUE(MaskedAt(bare, x, y)) << x << ", " << y;

    // Too small for a pixel: an empty bitmap.
    for (const wxSize& size : {wxSize(6, 5), wxSize(0, 0), wxSize(8, 20), wxSize(20, 7), wxSize(-3, -3)})
        EXPECT_FALSE(wxColourPicker::MakeBitmap(size.x, size.y, *wxRED, false).IsOk()) << size.x << " x " << size.y;
    EXPECT_EQ(wxColourPicker::MakeBitmap(9, 8, *wxRED, false).GetSize(), wxSize(1, 1));
}

TEST_F(ColourPickerTest, EveryResizePaintsBothPicturesAnew)
{
    wxColourPicker* picker = MakePicker();
    EXPECT_EQ(picker->GetBitmapLabel().GetSize(), wxSize(72, 19));
    picker->SetSize(40, 30);
    EXPECT_EQ(picker->GetBitmapLabel().GetSize(), wxSize(32, 23));
    EXPECT_EQ(picker->GetBitmapDisabled().GetSize(), wxSize(32, 23));
    const wxImage disabled = picker->GetBitmapDisabled().ConvertToImage();
    EXPECT_TRUE(MaskedAt(disabled, 3, 3));
}

TEST_F(ColourPickerTest, ThePanelGoesWithThePickerEvenWhenOpen)
{
    wxColourPicker* picker = MakePicker();
    Open(picker);
    wxWeakRef<wxColourPanel> colours(picker->GetColourPanel());
    delete picker;
    EXPECT_FALSE(colours);
    Run(0.2);
    // The pointer is free again: a click elsewhere reaches its window.
    bool clicked = false;
    panel->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        clicked = true;
        e.Skip();
    });
    Click(panel, wxPoint(300, 200));
    EXPECT_TRUE(clicked);
}

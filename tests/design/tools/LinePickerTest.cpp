// The line-type picker: the samples of the 16 fill line types, its list
// popup and the event it sends.
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/settings.h>

#include "design/tools/LinePanel.h"
#include "design/tools/LinePicker.h"
#include "design/tools/LinePickerEvent.h"
#include "design/tools/LineSample.h"
#include "tests/design/tools/PickerFixture.h"

using namespace Picker;

namespace {
// The fixture records each line-change event as a pair of the sender's ID and the line type.
class LinePickerTest : public PickerTest
{
protected:
    wxLinePicker* MakePicker()
    {
        auto* picker = new wxLinePicker(panel, 10444);
        // The button is 100 wide, and its list popup takes the same width.
        picker->SetSize(100, 24);
        // The handler is bound on the parent panel, which the picker's command event reaches. A
        // failed cast ends only the lambda; the missing entry in sent then fails the test's
        // checks.
        panel->Bind(wxEVT_COMMAND_LINE_CHANGED, [this](wxCommandEvent& e) {
            auto* event = dynamic_cast<wxLinePickerEvent*>(&e);
            ASSERT_NE(event, nullptr);
            sent.emplace_back(e.GetId(), event->GetLineType());
        });
        Run(0.2);
        return picker;
    }

    // A sample as a list row of width 100 has it: (2, 2), 96 x 14.
    static wxImage Sample(int type)
    {
        // One list row is 18 high; the sample fills (2, 2) to 98 by 16, so its middle row is 2 +
        // 14 / 2 = 9.
        wxImage image(100, 18);
        image.SetRGB(wxRect(0, 0, 100, 18), 255, 255, 255);
        DrawLineSample(image, 2, 2, 96, 14, type);
        return image;
    }

    // The rows that hold blue.
    static std::set<int> BlueRows(const wxImage& image)
    {
        // BlueRows collects every row holding blue, so a test can check that nothing is drawn
        // outside the rows it expects.
        std::set<int> rows;
        for (int y = 0; y < image.GetHeight(); ++y)
            if (!ColumnsIn(image, y, Blue).empty())
                rows.insert(y);
        return rows;
    }

    std::vector<std::pair<int, int>> sent;
};
} // namespace

TEST_F(LinePickerTest, OnlyAChangedTypeIsSentAndTheTypeAskedIsGivenBack)
{
    wxLinePicker* picker = MakePicker();
    EXPECT_EQ(picker->GetLineType(), 1);
    // Setting the type the picker already has returns it without sending an event; the first
    // change to 15 sends one event carrying the picker's ID 10444.
    EXPECT_EQ(picker->SetLineType(1), 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(picker->SetLineType(15), 15);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{10444, 15}}));
    EXPECT_EQ(picker->GetLineType(), 15);
    EXPECT_EQ(picker->SetLineType(15), 15);
    EXPECT_EQ(sent.size(), 1u);

    wxLinePickerEvent event(4, 9);
    // Clone is checked for keeping the event type, the ID and the line type.
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* kept = dynamic_cast<wxLinePickerEvent*>(copy.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetEventType(), wxEVT_COMMAND_LINE_CHANGED);
    EXPECT_EQ(kept->GetId(), 4);
    EXPECT_EQ(kept->GetLineType(), 9);
}

TEST_F(LinePickerTest, StraightTypesStrokeTheirRowsSolidOrDotted)
{
    // Rows from the middle row 9: -1 dotted, 1 solid, 0 none, for rows
    // 5, 7, 9, 11 and 13.
    const struct
    {
        int type;
        int rows[5];
    } cases[] = {
        {1, {0, 0, 1, 0, 0}},   {2, {0, 0, -1, 0, 0}},  {3, {0, 1, 0, 1, 0}},   {4, {0, -1, 0, -1, 0}},
        {5, {0, 1, 0, -1, 0}},  {6, {0, -1, 0, 1, 0}},  {7, {1, 0, 1, 0, 1}},   {8, {-1, 0, -1, 0, -1}},
        {9, {-1, 0, -1, 0, 1}}, {10, {-1, 0, 1, 0, -1}}, {11, {1, 0, -1, 0, -1}}, {12, {1, 0, 1, 0, -1}},
        {13, {-1, 0, 1, 0, 1}}, {14, {1, 0, -1, 0, 1}},
    };
    // Solid covers columns 2 to 97. Dotted is 3 columns on and 3 off from x = 2: columns 2 to 4
    // are on, 5 to 7 off, 8 to 10 on.
    std::vector<int> solid, dotted;
    for (int x = 2; x < 98; ++x)
    {
        solid.push_back(x);
        if ((x - 2) % 6 < 3)
            dotted.push_back(x);
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        const wxImage image = Sample(c.type);
        std::set<int> rows;
        for (int i = 0; i < 5; ++i)
        {
            // The checked rows are 5, 7, 9, 11 and 13, two apart around the middle row 9.
            const int y = 5 + 2 * i;
            if (c.rows[i] == 0)
                continue;
            rows.insert(y);
            EXPECT_EQ(ColumnsIn(image, y, Blue), c.rows[i] > 0 ? solid : dotted) << "row " << y;
        }
        EXPECT_EQ(BlueRows(image), rows);
    }
}

TEST_F(LinePickerTest, TheZigzagAndTheWaveStartBelowTheMiddleRow)
{
    const wxImage zigzag = Sample(15);
    // Segments from x = 2, 8, 14 ... by turns from 4 below the middle row
    // up to 4 above it and back.
    for (int i = 0; 2 + 6 * i < 98; ++i)
    {
        // Each zigzag segment is 6 wide, so it crosses row 9 at x + 3. For example, i = 1 runs
        // from (8, 5) to (14, 13) and passes (11, 9).
        const int x = 2 + 6 * i, y = i % 2 == 0 ? 13 : 5;
        EXPECT_EQ(PixelAt(zigzag, x, y), Blue) << x;
        EXPECT_EQ(PixelAt(zigzag, x + 3, 9), Blue) << x;
    }
    // At x = 2 the zigzag is at row 13, below the middle, so row 5 is empty there.
    EXPECT_EQ(PixelAt(zigzag, 2, 5), White);
    EXPECT_EQ(BlueRows(zigzag), (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13}));

    const wxImage wave = Sample(16);
    // The wave is at row 13 at x = 2, at row 5 at x = 10 and at row 13 again at x = 18: one period
    // is 16 columns.
    EXPECT_EQ(PixelAt(wave, 2, 13), Blue);
    EXPECT_EQ(PixelAt(wave, 10, 5), Blue);
    EXPECT_EQ(PixelAt(wave, 18, 13), Blue);
    const std::vector<int> crossing = ColumnsIn(wave, 9, Blue);
    ASSERT_FALSE(crossing.empty());
    EXPECT_GT(crossing.front(), 2);
    EXPECT_LT(crossing.front(), 10);
    const std::set<int> rows = BlueRows(wave);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), 3);
    EXPECT_LE(*rows.rbegin(), 15);

    // Nothing for another type, or no width.
    for (int type : {0, 17, -1})
        EXPECT_TRUE(BlueRows(Sample(type)).empty()) << type;
    wxImage empty(20, 18);
    empty.SetRGB(wxRect(0, 0, 20, 18), 255, 255, 255);
    // A width of 0 draws nothing, even for a type that would otherwise draw.
    DrawLineSample(empty, 2, 2, 0, 14, 16);
    EXPECT_TRUE(BlueRows(empty).empty());
}

TEST_F(LinePickerTest, AUserPicksATypeFromTheListAsWideAsTheButton)
{
    wxLinePicker* picker = MakePicker();
    wxLinePanel* list = picker->GetLinePanel();
    // The list is 16 rows of 18 pixels, 288 in all; row r holds type r + 1, and points outside the
    // list hit -1.
    EXPECT_EQ(list->GetClientSize(), wxSize(100, 288));
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(list->HitTest(5, 18 * r + 2), r + 1) << r;
    for (const wxPoint& p : {wxPoint(5, 288), wxPoint(100, 5), wxPoint(-1, 5), wxPoint(5, -1)})
        EXPECT_EQ(list->HitTest(p.x, p.y), -1) << p.x << ", " << p.y;

    Open(picker);
    // The popup opens just below the button, 24 pixels down, which is the button's height.
    EXPECT_EQ(list->GetScreenPosition(), picker->ClientToScreen(wxPoint(0, 24)));
    // y = 18 * 6 + 9 is the middle of row 6, so type 7 is hovered.
    MoveTo(list, wxPoint(50, 18 * 6 + 9));
    EXPECT_EQ(list->GetHovered(), 7);
    EXPECT_EQ(list->GetToolTipText(), wxString());

    // The list paints the current type's row in the blend, and type 7's
    // sample in its row.
    MoveTo(picker, wxPoint(50, 12));
    const auto pixels = ScreenOf(list);
    ASSERT_EQ(pixels.size(), size_t(100 * 288));
    const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    const wxColour high = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    EXPECT_EQ(pixels[0], (Rgb{high.Red(), high.Green(), high.Blue()}));
    EXPECT_EQ(pixels[size_t(100 * 20 + 50)], (Rgb{menu.Red(), menu.Green(), menu.Blue()}));
    // Type 7 strokes rows 5, 9 and 13 of its sample; in list row 6 these are 18 * 6 + 5, + 9 and +
    // 13.
    for (int y : {18 * 6 + 5, 18 * 6 + 9, 18 * 6 + 13})
        EXPECT_EQ(pixels[size_t(100 * y + 50)], Blue) << y;

    // Clicking the middle of row 14 picks type 15; the wait lasts up to a second for the event and
    // then finds the list hidden.
    Click(list, wxPoint(50, 18 * 14 + 9));
    Run(1, [&] { return !sent.empty(); });
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{10444, 15}}));
    // The button's sample follows, and the list is rebuilt at every resize.
    const wxImage shown = picker->GetBitmapLabel().ConvertToImage();
    // The button's sample is drawn from y = 1 with height 16, so its middle row is 9; the zigzag
    // of type 15 starts 4 below it, at row 13.
    EXPECT_EQ(PixelAt(shown, 0, 13), Blue);
    picker->SetSize(70, 24);
    // Resizing the button to 70 rebuilds the list at the button's new client width, with the same
    // 288 height.
    EXPECT_EQ(list->GetClientSize(), wxSize(picker->GetClientSize().x, 288));
}

TEST_F(LinePickerTest, TheButtonShowsTheSampleLeftOfTheArrow)
{
    const wxImage image = wxLinePicker::MakeBitmap(40, 24, 1, false).ConvertToImage();
    // A 40 by 24 request gives a 32 by 17 bitmap with an 18-wide sample, so type 1 fills columns 0
    // to 17 of row 9. Pixels outside the line are masked.
    ASSERT_EQ(image.GetSize(), wxSize(32, 17));
    // DrawLineSample (image, 0, 1, 18, 16): the middle row 9.
    std::vector<int> row;
    for (int x = 0; x < 18; ++x)
        row.push_back(x);
    EXPECT_EQ(ColumnsIn(image, 9, Blue), row);
    EXPECT_TRUE(MaskedAt(image, 5, 5));
    const wxImage disabled = wxLinePicker::MakeBitmap(40, 24, 1, true).ConvertToImage();
    EXPECT_TRUE(ColumnsIn(disabled, 9, Blue).empty());
    // An 8 by 30 request gives no usable bitmap.
    EXPECT_FALSE(wxLinePicker::MakeBitmap(8, 30, 1, false).IsOk());
}

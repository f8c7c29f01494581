// The flag-kind picker: the kinds' names and icons, its list popup, and the
// library's flag event it sends.
#include <memory>

#include <gtest/gtest.h>
#include <wx/settings.h>

#include "design/tools/FlagIcon.h"
#include "design/tools/FlagPanel.h"
#include "design/tools/FlagPicker.h"
#include "design/tools/FlagPickerEvent.h"
#include "tests/design/tools/PickerFixture.h"
#include "tests/support/MessageCatalogue.h"

using namespace Picker;

namespace {
// A dialog that names the event in its table, as the notch dialog does.
class FlagDialog : public wxPanel
{
public:
    // Records, through its event table, the id and kind of each flag event from the control with
    // id 10223.
    explicit FlagDialog(wxWindow* parent) : wxPanel(parent) {}
    std::vector<std::pair<int, int>> sent;

private:
    // Only the table entry for id 10223 reaches here, so events from other ids are not recorded.
    void OnFlagChanged(CFlagChangedEvent& e) { sent.emplace_back(e.GetId(), e.GetFlagType()); }
    wxDECLARE_EVENT_TABLE();
};

// clang-format off
wxBEGIN_EVENT_TABLE(FlagDialog, wxPanel)
    EVT_FLAG_CHANGED(10223, FlagDialog::OnFlagChanged)
wxEND_EVENT_TABLE()
// clang-format on

class FlagPickerTest : public PickerTest
{
protected:
    // The picker is the dialog's child so that its events reach the dialog's table; the short Run
    // lets it lay out and paint.
    wxFlagPicker* MakePicker()
    {
        dialog = new FlagDialog(panel);
        dialog->SetSize(400, 300);
        auto* picker = new wxFlagPicker(dialog, 10223);
        picker->SetSize(120, 24);
        Run(0.2);
        return picker;
    }

    // An icon of side 14 at (2, 2), as a list row has it, on white.
    static wxImage Icon(int kind)
    {
        // The image is 100 wide so that past the icon there is room for the name an unknown kind
        // draws instead.
        wxImage image(100, 18);
        image.SetRGB(wxRect(0, 0, 100, 18), 255, 255, 255);
        DrawFlagIcon(image, 2, 2, 96, 14, kind);
        return image;
    }

    FlagDialog* dialog = nullptr;
};
} // namespace

TEST_F(FlagPickerTest, TheKindsAreNamedThroughTheCatalogueWhenAListIsMade)
{
    ScopedTranslations catalogue(wxS("vestra"), {{"Unknown", "未知"}, {"ButtonCircle", "圆扣"}});
    ASSERT_TRUE(catalogue.Loaded());
    // A picker is made before any name is asked for; it belongs to the panel and is not used
    // further.
    new wxFlagPicker(panel, wxID_ANY);
    // Kinds outside 1 to 16 all take the translated name of Unknown.
    for (int kind : {0, 17, -1, 19})
        EXPECT_EQ(GetFlagTypeName(kind), U("未知")) << kind;
    EXPECT_EQ(GetFlagTypeName(1), U("圆扣"));
    const char* untranslated[] = {"ButtonProtruding", "ButtonConcave",    "ButtonRect",      "ButtonRectX",
                                  "FibulaI",          "FibulaCalabash",   "PlaitSingleLeft", "PlaitSingleRight",
                                  "PlaitDoubleLeft",  "PlaitDoubleRight", "HoleCircle",      "HoleRect",
                                  "Wheel",            "Pushline",         "WavePlait"};
    // Kinds 2 to 16 are not in the catalogue and keep their names; kind k reads entry k - 2 of the
    // list.
    for (int kind = 2; kind <= 16; ++kind)
        EXPECT_EQ(GetFlagTypeName(kind), wxString::FromAscii(untranslated[kind - 2])) << kind;
}

TEST_F(FlagPickerTest, OnlyAChangedKindIsSentAsTheLibrarysFlagEvent)
{
    wxFlagPicker* picker = MakePicker();
    // A new picker starts at kind 1.
    EXPECT_EQ(picker->GetFlagType(), 1);
    std::vector<int> typed;
    // Handlers bound with Bind are searched before the event table, so the Skip is what lets the
    // dialog's own table receive the event too.
    dialog->Bind(wxEVT_COMMAND_FLAG_CHANGED, [&](CFlagChangedEvent& e) {
        EXPECT_NE(dynamic_cast<wxFlagPickerEvent*>(&e), nullptr);
        EXPECT_EQ(e.GetEventObject(), picker);
        typed.push_back(e.GetFlagType());
        e.Skip();
    });

    // Setting the kind it already has sends nothing.
    picker->SetFlagType(1);
    EXPECT_TRUE(dialog->sent.empty());
    picker->SetFlagType(7);
    EXPECT_EQ(dialog->sent, (std::vector<std::pair<int, int>>{{10223, 7}}));
    EXPECT_EQ(typed, std::vector<int>{7});
    EXPECT_EQ(picker->GetFlagType(), 7);
    picker->SetFlagType(7);
    EXPECT_EQ(dialog->sent.size(), 1u);
    // A kind outside the list is kept and shown as unknown.
    picker->SetFlagType(0);
    // Kind 0 is sent like any change.
    EXPECT_EQ(dialog->sent.back(), std::make_pair(10223, 0));

    wxFlagPickerEvent event(3, 12);
    // A clone keeps the event's type, id and kind.
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* kept = dynamic_cast<wxFlagPickerEvent*>(copy.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetEventType(), wxEVT_COMMAND_FLAG_CHANGED);
    EXPECT_EQ(kept->GetId(), 3);
    EXPECT_EQ(kept->GetFlagType(), 12);
}

TEST_F(FlagPickerTest, TheListIsAsWideAsTheButtonAnd16RowsHigh)
{
    wxFlagPicker* picker = MakePicker();
    wxFlagPanel* list = picker->GetFlagPanel();
    // The list takes the button's width and 16 rows of 18 pixels: 16 × 18 = 288.
    EXPECT_EQ(list->GetClientSize(), wxSize(120, 288));
    picker->SetSize(90, 30);
    // A resize of the button carries its new width to the list.
    EXPECT_EQ(list->GetClientSize(), wxSize(picker->GetClientSize().x, 288));
    EXPECT_EQ(list->GetClientSize(), wxSize(90, 288));

    for (int r = 0; r < 16; ++r)
    {
        // Row r covers y 18r to 18r + 17 and holds kind r + 1; x 89 is the last column at width
        // 90.
        EXPECT_EQ(list->HitTest(5, 18 * r + 2), r + 1) << r;
        EXPECT_EQ(list->HitTest(89, 18 * r + 17), r + 1) << r;
    }
    // Below the last row, at or past the width, or at a negative coordinate, the hit test gives
    // -1.
    for (const wxPoint& p : {wxPoint(5, 288), wxPoint(5, 400), wxPoint(90, 5), wxPoint(-1, 5), wxPoint(5, -1)})
        EXPECT_EQ(list->HitTest(p.x, p.y), -1) << p.x << ", " << p.y;
}

TEST_F(FlagPickerTest, AUserPicksAKindFromTheList)
{
    ScopedTranslations catalogue(wxS("vestra"), {{"ButtonProtruding", "凸扣"}});
    wxFlagPicker* picker = MakePicker();
    wxFlagPanel* list = picker->GetFlagPanel();

    Open(picker);
    // The list opens below the button, whose height is 24.
    EXPECT_EQ(list->GetScreenPosition(), picker->ClientToScreen(wxPoint(0, 24)));
    EXPECT_EQ(list->GetCurrent(), 1);
    // y 27 lies in the second row, kind 2.
    MoveTo(list, wxPoint(30, 18 + 9));
    EXPECT_EQ(list->GetHovered(), 2);
    EXPECT_EQ(list->GetToolTipText(), U("凸扣"));

    // The row of kind 4, then the button shows its square.
    Click(list, wxPoint(30, 18 * 3 + 9));
    // y 63 lies in the fourth row, whose kind is 4.
    Run(1, [&] { return !dialog->sent.empty(); });
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(list->GetToolTipText(), wxString());
    EXPECT_EQ(dialog->sent, (std::vector<std::pair<int, int>>{{10223, 4}}));
    const wxImage shown = picker->GetBitmapLabel().ConvertToImage();
    // The button's picture draws kind 4's square of side 16 from (0, 1) to (15, 16).
    EXPECT_EQ(PixelAt(shown, 0, 1), Blue);
    EXPECT_EQ(PixelAt(shown, 15, 16), Blue);

    // A click outside the list closes it; the kind stays.
    Open(picker);
    EXPECT_EQ(list->GetCurrent(), 4);
    // (350, 30) is on the panel, outside the open list.
    Click(panel, wxPoint(350, 30));
    Run(1, [&] { return !list->IsShown(); });
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(picker->GetFlagType(), 4);
    EXPECT_EQ(dialog->sent.size(), 1u);
}

TEST_F(FlagPickerTest, TheListMarksTheCurrentKindBehindItsRow)
{
    wxFlagPicker* picker = MakePicker();
    picker->SetFlagType(3);
    Open(picker);
    // The pointer rests on the button so that no row of the list is hovered and only the current
    // kind's mark shows.
    MoveTo(picker, wxPoint(60, 12));
    const auto pixels = ScreenOf(picker->GetPanel());
    ASSERT_EQ(pixels.size(), size_t(120 * 288));
    auto at = [&](int x, int y) { return pixels[size_t(120 * y + x)]; };
    const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    const wxColour high = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    // Each channel is (207 m + 48 h) >> 8, about four fifths menu and one fifth highlight; a menu
    // channel of 240 with a highlight of 0 gives 49680 >> 8 = 194.
    const Rgb blend{(207 * menu.Red() + 48 * high.Red()) >> 8, (207 * menu.Green() + 48 * high.Green()) >> 8,
                    (207 * menu.Blue() + 48 * high.Blue()) >> 8};
    // Every row framed in the button shadow, its inside showing what is
    // behind: the blend in the current kind's row, else the menu colour.
    EXPECT_EQ(at(0, 36), (Rgb{shadow.Red(), shadow.Green(), shadow.Blue()}));
    // Kind 3's row spans y 36 to 53; x 117 is inside its frame near the right edge.
    EXPECT_EQ(at(117, 36 + 9), blend);
    EXPECT_EQ(at(117, 9), (Rgb{menu.Red(), menu.Green(), menu.Blue()}));
    EXPECT_EQ(at(117, 54 + 9), (Rgb{menu.Red(), menu.Green(), menu.Blue()}));
    // Kind 4's square in the fourth row.
    EXPECT_EQ(at(2, 56), Blue);
    EXPECT_EQ(at(15, 69), Blue);
}

TEST_F(FlagPickerTest, TheCalabashHasABulbOfRadius3AndANeck)
{
    const wxImage image = Icon(7);
    // Its centre is (cx, cy) = (2 + 7, 2 + 14 - 3 - 1).
    const int cx = 9, cy = 12;
    // Left, right and below the centre, each at distance 3, lie on the bulb's outline.
    for (const wxPoint& p : {wxPoint(cx - 3, cy), wxPoint(cx + 3, cy), wxPoint(cx, cy + 3)})
        EXPECT_EQ(PixelAt(image, p.x, p.y), Blue) << p.x << ", " << p.y;
    // The bulb is drawn as an outline, so its centre stays white.
    EXPECT_EQ(PixelAt(image, cx, cy), White);
    // The neck: two lines from the top edge, closed there; the bulb open
    // between them.
    EXPECT_EQ(RowsIn(image, cx + 1, Blue).front(), 2);
    EXPECT_EQ(RowsIn(image, cx - 1, Blue).front(), 2);
    // On row 2 the neck is closed by the pixel between its two lines.
    EXPECT_EQ(ColumnsIn(image, 2, Blue), (std::vector<int>{cx - 1, cx, cx + 1}));
    // Row cy - 3 = 9 is where the neck meets the bulb, left open.
    EXPECT_EQ(PixelAt(image, cx, cy - 3), White);
    // Nothing is drawn above the square.
    EXPECT_EQ(ColumnsIn(image, 1, Blue), std::vector<int>{});
}

TEST_F(FlagPickerTest, TheDoublePlaitsShowTwoChevronsInTheirSquare)
{
    const struct
    {
        int kind;
        // Blue columns strictly inside the frame on row 9; the mirrored pair of kinds 10 and 11
        // puts them at 9 or 8.
        std::vector<int> vertices; // inside the frame, on the centre row
        wxPoint arm;               // a point of the first chevron's upper arm
    } cases[] = {
        {10, {9}, {3, 8}},
        {11, {8}, {14, 8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        const wxImage image = Icon(c.kind);
        // The frame (2, 2, 14, 14), and the vertices on row 9 (one of each
        // pair on the frame itself).
        EXPECT_EQ(ColumnsIn(image, 2, Blue).size(), 14u);
        EXPECT_EQ(RowsIn(image, 2, Blue).size(), 14u);
        std::vector<int> inside;
        // Only x from 3 to 14 are kept, dropping the frame's own columns 2 and 15.
        for (int x : ColumnsIn(image, 9, Blue))
            if (x > 2 && x < 15)
                inside.push_back(x);
        EXPECT_EQ(inside, c.vertices);
        EXPECT_EQ(PixelAt(image, c.arm.x, c.arm.y), Blue);
        // 18 - y reflects about row 9, so the arm at y 8 has its twin at y 10: each chevron is
        // symmetric about the centre row.
        EXPECT_EQ(PixelAt(image, c.arm.x, 18 - c.arm.y), Blue);
    }
}

TEST_F(FlagPickerTest, EveryKindDrawsInsideItsSquareAndUnknownOnesDrawNone)
{
    // Non-white pixels in the first 21 columns are counted inside and outside the square x 2 to
    // 15, y 2 to 15.
    for (int kind = 1; kind <= 16; ++kind)
    {
        const wxImage image = Icon(kind);
        int inside = 0, outside = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 21; ++x)
                if (PixelAt(image, x, y) != White)
                    ++((x >= 2 && x < 16 && y >= 2 && y < 16) ? inside : outside);
        // More than 10 inside shows that each known kind draws a picture.
        EXPECT_GT(inside, 10) << kind;
        // The wave picture is 16 wide: it reaches one pixel past each side
        // on its 8 rows.
        EXPECT_EQ(outside, kind == 16 ? 16 : 0) << kind;
    }
    // Unknown kinds leave the icon columns white and draw only their name to the right.
    for (int kind : {0, 17, -5})
    {
        const wxImage image = Icon(kind);
        int icon = 0, name = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 100; ++x)
                if (PixelAt(image, x, y) != White)
                    ++(x < 21 ? icon : name);
        EXPECT_EQ(icon, 0) << kind;
        EXPECT_GT(name, 0) << kind;
    }
}

TEST_F(FlagPickerTest, TheButtonShowsTheIconOnWhiteThatIsTransparent)
{
    const wxImage image = wxFlagPicker::MakeBitmap(40, 24, 4, false).ConvertToImage();
    // The picture is 8 narrower and 7 lower than the button: 40 × 24 gives 32 × 17.
    ASSERT_EQ(image.GetSize(), wxSize(32, 17));
    // Kind 4's square of side 16 from (0, 1); inside it transparent.
    EXPECT_EQ(ColumnsIn(image, 1, Blue), (std::vector<int>{0, 1, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(PixelAt(image, 15, 16), Blue);
    // The square's white inside and the row above it are both masked.
    EXPECT_TRUE(MaskedAt(image, 8, 8));
    EXPECT_TRUE(MaskedAt(image, 8, 0));
    // The arrow's widest row, 7 pixels at y 6, ends at x 30 of 32.
    EXPECT_EQ(ColumnsIn(image, 6, Rgb{0, 0, 0}), (std::vector<int>{24, 25, 26, 27, 28, 29, 30}));

    const wxImage disabled = wxFlagPicker::MakeBitmap(40, 24, 4, true).ConvertToImage();
    // A disabled picture draws no square.
    EXPECT_TRUE(MaskedAt(disabled, 0, 1));
    // A button of 6 × 5 leaves no pixel for a picture, so the bitmap is invalid.
    EXPECT_FALSE(wxFlagPicker::MakeBitmap(6, 5, 4, false).IsOk());
}

// The two-column grid of a grading rule as the grading dialog holds it:
// what a fresh grid shows, steps typed into "Horz" and "Vert", the straight
// line from a row header, the base row that takes nothing, the changed
// flags and the clearing of a column.
#include "design/grading/DoubleYardGridWnd.h"

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "tests/design/grading/GradingFixture.h"

namespace {
using Strings = std::vector<std::string>;

// Each case starts from a garment of five sizes, XS to XL, with M the base at row 2, and a
// CDoubleYardGridWnd alone in a shown, raised frame.
class TwoColumnTest : public GradingTest
{
protected:
    void SetUp() override
    {
        GradingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The garment comes before the grid: the first case finds the grid's rows and base to be
        // these sizes, so the grid takes them when it is made.
        Open({"XS", "S", "M", "L", "XL"}, "M");
        frame = new wxFrame(nullptr, wxID_ANY, wxS("grading"), wxPoint(0, 0), wxSize(300, 260));
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        // The first case checks the id 10371; wxWANTS_CHARS lets Tab, Enter and the arrows reach
        // the grid for the key cases.
        grid = new CDoubleYardGridWnd(frame, 10371, wxDefaultPosition, wxSize(-1, 150),
                                      wxSIMPLE_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
        sizer->Add(grid, 0, wxEXPAND | wxALL, 5);
        frame->SetSizer(sizer);
        frame->Show();
        // Clicks and pixel reads go through the screen, so the case waits up to 2 seconds for the
        // grid to be shown, raises the frame and lets pending events run.
        Run(2, [this] { return grid->IsShownOnScreen(); });
        frame->Raise();
        Settle();
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        frame = nullptr;
        GradingTest::TearDown();
    }

    // Unlike Values, which prints the stored numbers, this is what each cell displays: a size's
    // step from its neighbour towards the base, as three decimals, and the base its own value.
    Strings Texts(int column) const
    {
        Strings out;
        for (int r = 0; r < grid->GetRowCount(); ++r)
            out.push_back(std::string(grid->GetCellText(r, column).utf8_str()));
        return out;
    }

    // Row r's header, on its middle.
    void ClickRowHeader(int row, bool twice)
    {
        const wxRect cell = grid->GetCellRect(row, 0);
        Click(grid, wxPoint(grid->GetRowHeaderWidth() / 2, cell.y + cell.height / 2), twice);
    }

    // Writes the numbers straight into the cells, so the changed flags stay as they were;
    // TheBaseRowTakesNothing relies on them staying false.
    void SetColumn(int column, const std::vector<float>& values)
    {
        for (size_t r = 0; r < values.size(); ++r)
            grid->SetAsFloat(int(r), column, values[r]);
        grid->Refresh();
    }

    wxFrame* frame = nullptr;
    CDoubleYardGridWnd* grid = nullptr;
    // Five zeros, as Values prints a column of zero cells.
    const Strings zeros = Strings(5, "0");
};
} // namespace

TEST_F(TwoColumnTest, AFreshGridShowsZeroWithTheBaseRowInCyan)
{
    EXPECT_EQ(grid->GetId(), 10371);
    ASSERT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetColumn(0)->GetName(), wxS("Horz"));
    EXPECT_EQ(grid->GetColumn(1)->GetName(), wxS("Vert"));
    EXPECT_EQ(grid->GetColumn(0)->GetColor(), 0x0000FFu);
    EXPECT_EQ(grid->GetColumn(1)->GetColor(), 0xFF0000u);
    ASSERT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetRow(0)->GetName(), wxS("XS"));
    EXPECT_EQ(grid->GetRow(4)->GetName(), wxS("XL"));
    EXPECT_EQ(grid->GetRow(0)->GetHeight(), 20);
    EXPECT_EQ(grid->GetBaseSizeName(), wxS("M"));
    EXPECT_EQ(grid->GetRowHeaderWidth(), 50);
    EXPECT_EQ(grid->GetColumnHeaderHeight(), 20);
    EXPECT_FALSE(grid->IsHorzChanged());
    EXPECT_FALSE(grid->IsVertChanged());
    EXPECT_EQ(Values(*grid, 0), zeros);
    EXPECT_EQ(Values(*grid, 1), zeros);
    EXPECT_EQ(Texts(0), Strings(5, "0.000"));
    // The columns share the window's width.
    const int width = (grid->GetSize().x - 50 - 2) / 2;
    EXPECT_EQ(grid->GetColumn(0)->GetWidth(), width);
    EXPECT_EQ(grid->GetColumn(1)->GetWidth(), width);

    const Rgb cyan{153, 255, 255};
    const Rgb white{255, 255, 255};
    for (int c : {0, 1})
    {
        EXPECT_EQ(Shown(grid, InFill(grid, 2, c)), cyan) << c;
        EXPECT_EQ(Shown(grid, InFill(grid, 1, c)), white) << c;
        EXPECT_EQ(Shown(grid, InFill(grid, 3, c)), white) << c;
    }
    const wxRect base = grid->GetCellRect(2, 0);
    // The base row's header is cyan too; the header of row 1 is not.
    EXPECT_EQ(Shown(grid, wxPoint(4, base.y + base.height / 2)), cyan);
    EXPECT_NE(Shown(grid, wxPoint(4, grid->GetCellRect(1, 0).y + 10)), cyan);
}

TEST_F(TwoColumnTest, ATypedStepMovesTheSizesBeyondIt)
{
    // L's Horz step 0.5: L and XL move, Horz changed only.
    ClickCell(grid, 3, 0);
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    Type("0.5");
    // Typing on a current cell opens the editor without a double click.
    ASSERT_TRUE(grid->IsEditing());
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid, 0), (Strings{"0", "0", "0", "0.5", "0.5"}));
    EXPECT_EQ(Values(*grid, 1), zeros);
    EXPECT_TRUE(grid->IsHorzChanged());
    EXPECT_FALSE(grid->IsVertChanged());
    // The stored text is the cumulative value printed with "%f", not the step the cell displays.
    EXPECT_EQ(grid->GetAsString(3, 0), wxS("0.500000"));
    EXPECT_EQ(Texts(0), (Strings{"0.000", "0.000", "0.000", "0.500", "0.000"}));
    // Enter went on to L's Vert; a step that is already there changes
    // nothing.
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    Type("0");
    Key(WXK_RETURN);
    EXPECT_FALSE(grid->IsVertChanged());

    // Before the base: S and XS move.
    ClickCell(grid, 1, 1, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("0.000"));
    Type("2");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid, 1), (Strings{"-2", "-2", "0", "0", "0"}));
    EXPECT_TRUE(grid->IsVertChanged());

    // Delete on a cell that is not 0 empties it, sets its flag and moves
    // nothing; the steps of that row and the next change.
    grid->SetHorzChanged(false);
    ClickCell(grid, 3, 0);
    Key(WXK_DELETE);
    // XL keeps 0.5; with L empty, XL's displayed step is its whole value.
    EXPECT_EQ(Values(*grid, 0), (Strings{"0", "0", "0", "", "0.5"}));
    EXPECT_TRUE(grid->IsHorzChanged());
    EXPECT_EQ(Texts(0), (Strings{"0.000", "0.000", "0.000", "0.000", "0.500"}));
}

TEST_F(TwoColumnTest, ARowHeaderMakesBothColumnsStraight)
{
    SetColumn(0, {0, 0, 0, 0, 1});
    SetColumn(1, {0, 0, 0, 0, 1});
    // A double click on XL's header: XL holds 1 two sizes past M, so each size steps 0.5, the
    // sizes below M mirror it, and both columns change and set their flags.
    ClickRowHeader(4, true);
    const Strings line{"-1", "-0.5", "0", "0.5", "1"};
    EXPECT_EQ(Values(*grid, 0), line);
    EXPECT_EQ(Values(*grid, 1), line);
    EXPECT_TRUE(grid->IsHorzChanged());
    EXPECT_TRUE(grid->IsVertChanged());
    EXPECT_EQ(Texts(0), (Strings{"0.500", "0.500", "0.000", "0.500", "0.500"}));
}

TEST_F(TwoColumnTest, TheBaseRowTakesNothing)
{
    SetColumn(0, {-2, -1, 0.25f, 1, 2});
    SetColumn(1, {-2, -1, 0.25f, 1, 2});
    const Strings before = Values(*grid, 0);
    wxRect hit;
    const wxRect cell = grid->GetCellRect(2, 0);
    // With its last argument true, HitTest also makes what it hits current, as the row check after
    // it shows; on the base cell it reports HitNothing but still fills in the cell's rectangle.
    EXPECT_EQ(grid->HitTest(cell.x + 5, cell.y + 5, &hit, true), CYardGridWnd::HitNothing);
    EXPECT_EQ(hit, cell);
    // The cell is still current.
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    ClickCell(grid, 2, 0);
    for (int key : {int('5'), int(WXK_BACK), int(WXK_DELETE)})
    {
        Key(key);
        EXPECT_FALSE(grid->IsEditing()) << key;
    }
    ClickCell(grid, 2, 1, true);
    EXPECT_FALSE(grid->IsEditing());
    ClickRowHeader(2, true);
    EXPECT_EQ(Values(*grid, 0), before);
    EXPECT_EQ(Values(*grid, 1), before);
    EXPECT_FALSE(grid->IsHorzChanged());
    EXPECT_FALSE(grid->IsVertChanged());
    EXPECT_EQ(grid->GetCellText(2, 0), wxS("0.250"));
}

TEST_F(TwoColumnTest, TheArrowsWalkRowByRow)
{
    // Left on (S, Horz) goes to (XS, Vert).
    ClickCell(grid, 1, 0);
    Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    Key(WXK_RIGHT);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    ClickCell(grid, 4, 1);
    Key(WXK_RIGHT);
    Key(WXK_DOWN);
    EXPECT_EQ(grid->GetCurrentRow(), 4);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    // Up and Down in the editor commit and move.
    Type("1");
    Key(WXK_UP);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    EXPECT_EQ(Values(*grid, 1), (Strings{"0", "0", "0", "0", "1"}));
    // A column header selects the column alone.
    EXPECT_EQ(grid->HitTest(grid->GetCellRect(0, 1).x + 5, 5, nullptr, true), CYardGridWnd::HitColumnHeader);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
}

TEST_F(TwoColumnTest, ClearingAColumnZeroesItAndSetsItsFlag)
{
    SetColumn(0, {-2, -1, 0.5f, 1, 2});
    SetColumn(1, {-2, -1, 0.5f, 1, 2});
    // Clears only its own column and flag; Horz keeps its numbers until ClearHorz.
    grid->ClearVert();
    EXPECT_EQ(Values(*grid, 1), zeros);
    EXPECT_TRUE(grid->IsVertChanged());
    EXPECT_FALSE(grid->IsHorzChanged());
    EXPECT_EQ(Values(*grid, 0), (Strings{"-2", "-1", "0.5", "1", "2"}));
    grid->ClearHorz();
    EXPECT_EQ(Values(*grid, 0), zeros);
    EXPECT_TRUE(grid->IsHorzChanged());
    grid->SetHorzChanged(false);
    grid->SetVertChanged(false);
    EXPECT_FALSE(grid->IsHorzChanged());
    EXPECT_FALSE(grid->IsVertChanged());
}

TEST_F(TwoColumnTest, ManySizesScrollDown)
{
    // This case needs its own sizes and frame; the new frame is stored back in frame so TearDown
    // destroys it.
    frame->Destroy();
    std::vector<std::string> sizes;
    for (int i = 0; i < 20; ++i)
        sizes.push_back(std::to_string(150 + 5 * i));
    // Twenty sizes, 150 to 245 in steps of 5, with 170 the base at row 4: 20 rows of 20 pixels do
    // not fit in 150, so only the vertical bar shows.
    Open(sizes, "170");
    frame = new wxFrame(nullptr, wxID_ANY, wxS("grading"), wxPoint(0, 0), wxSize(300, 200));
    grid = new CDoubleYardGridWnd(frame, 10371, wxPoint(0, 0), wxSize(280, 150));
    frame->Show();
    Run(2, [this] { return grid->IsShownOnScreen(); });
    Settle();
    ASSERT_EQ(grid->GetRowCount(), 20);
    EXPECT_EQ(grid->GetBaseSizeName(), wxS("170"));
    EXPECT_TRUE(grid->IsBarShown(false));
    EXPECT_FALSE(grid->IsBarShown(true));
    Wheel(grid, wxPoint(100, 60), false);
    // One notch down scrolls by 20, the height of one row.
    EXPECT_EQ(grid->GetScrollPosition(false), 20);
    // Down to the last row: it comes into view.
    ClickCell(grid, 1, 0);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    // Eighteen steps from row 1 reach row 19, and the grid scrolls so its end is in view.
    for (int i = 0; i < 18; ++i)
        Key(WXK_DOWN);
    EXPECT_EQ(grid->GetCurrentRow(), 19);
    EXPECT_EQ(grid->GetScrollPosition(false), grid->GetContentExtent(false));
}

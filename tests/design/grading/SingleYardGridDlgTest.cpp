// The per-size value popup as the user meets it: steps shown and typed,
// the keys and clicks of its grid, scrolling, the calling sequence of the
// "Yard data" buttons with OK, Cancel and the close box, and an edit still
// open when the popup ends.
#include "design/grading/SingleYardGridDlg.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "design/grading/SingleYardGridWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "tests/design/grading/GradingFixture.h"
#include "tests/support/ModalDialog.h"

namespace {
using Strings = std::vector<std::string>;

class PopupTest : public SmlGradingTest
{
protected:
    void TearDown() override
    {
        if (popup)
            popup->Destroy();
        popup = nullptr;
        SmlGradingTest::TearDown();
    }

    // The popup shown (not modal) on a copy of the table, as the buttons
    // fill it.
    CSingleYardGridWnd* Show(const CGrid& table)
    {
        if (popup)
            popup->Destroy();
        popup = new CSingleYardGridDlg(nullptr, 10150, wxS("Yard grid edit"));
        CSingleYardGridWnd* grid = popup->m_gridWnd;
        *grid = table;
        grid->AdjustScrollbars();
        popup->Show();
        Run(2, [grid] { return grid->IsShownOnScreen(); });
        popup->Raise();
        Settle();
        return grid;
    }

    // The calling sequence of every "Yard data" button, the user acting on
    // the modal popup.
    static int Edit(CGrid& table, const std::function<void(CSingleYardGridDlg*)>& user)
    {
        ModalDialogDriver driver([&](wxDialog* d) { user(static_cast<CSingleYardGridDlg*>(d)); });
        CSingleYardGridDlg dialog(nullptr, 10150, wxS("Yard grid edit"), wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        *dialog.m_gridWnd = table;
        dialog.m_gridWnd->AdjustScrollbars();
        const int result = dialog.ShowModal();
        if (result == wxID_OK)
            table = static_cast<const CGrid&>(*dialog.m_gridWnd);
        return result;
    }

    static Strings Texts(CSingleYardGridWnd* grid, int row = 0)
    {
        Strings out;
        for (int k = 0; k < grid->GetColumnCount(); ++k)
            out.push_back(std::string(grid->GetCellText(row, k).utf8_str()));
        return out;
    }

    CSingleYardGridDlg* popup = nullptr;
    const CGrid sml = YardRow({"S", "M", "L"}, "M", {"10", "12", "15"});
};
} // namespace

TEST_F(PopupTest, IsTheGridAboveOkAndCancel)
{
    CSingleYardGridWnd* grid = Show(sml);
    EXPECT_EQ(popup->GetId(), 10150);
    EXPECT_EQ(popup->GetGridWnd(), grid);
    EXPECT_EQ(grid->GetId(), 10151);
    EXPECT_TRUE(grid->HasFlag(wxSTATIC_BORDER));
    EXPECT_TRUE(grid->HasFlag(wxWANTS_CHARS));
    EXPECT_EQ(grid->GetFont().GetPointSize(), 9);
    wxButton* ok = dynamic_cast<wxButton*>(popup->FindWindow(wxID_OK));
    wxButton* cancel = dynamic_cast<wxButton*>(popup->FindWindow(wxID_CANCEL));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetLabel(), wxS("&OK"));
    EXPECT_EQ(cancel->GetLabel(), wxS("&Cancel"));
    EXPECT_EQ(popup->GetDefaultItem(), ok);
    EXPECT_NE(dynamic_cast<wxStaticLine*>(popup->FindWindow(wxID_STATIC)), nullptr);
    // Top to bottom, the buttons on the right, OK first.
    EXPECT_LT(grid->GetRect().GetBottom(), ok->GetRect().y);
    EXPECT_LT(ok->GetRect().x, cancel->GetRect().x);
    EXPECT_GT(ok->GetRect().x, popup->GetClientSize().x / 2);
    // Step display; the table brought its unit.
    EXPECT_FALSE(grid->IsAbsolute());
    EXPECT_FALSE(grid->IsModified());
    EXPECT_EQ(grid->GetRowHeaderWidth(), 80);
    EXPECT_EQ(grid->GetColumnHeaderHeight(), 25);
    EXPECT_EQ(grid->GetBaseSizeName(), wxS("M"));

    // The main window's icon, when it has one.
    EXPECT_TRUE(popup->GetIcons().IsEmpty());
    wxTopLevelWindow* main = dynamic_cast<wxTopLevelWindow*>(m_app->GetTopWindow());
    ASSERT_NE(main, nullptr);
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(24, 24));
    main->SetIcon(icon);
    Show(sml);
    ASSERT_EQ(popup->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(popup->GetIcons().GetIconByIndex(0).GetWidth(), 24);
}

TEST_F(PopupTest, ShowsStepsAndTakesATypedStep)
{
    CSingleYardGridWnd* grid = Show(sml);
    EXPECT_EQ(Texts(grid), (Strings{"2.000", "12.000", "3.000"}));

    // Each typed from 10, 12, 15: a click, the number, Enter.
    struct Case
    {
        int column;
        const char* typed;
        Strings values;
    } const cases[] = {{2, "4", {"10", "12", "16"}}, {0, "1", {"11", "12", "15"}}, {1, "20", {"18", "20", "23"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        grid = Show(sml);
        ClickCell(grid, 0, c.column);
        EXPECT_EQ(grid->GetCurrentColumn(), c.column);
        Type(c.typed);
        ASSERT_TRUE(grid->IsEditing());
        EXPECT_EQ(grid->GetEditor()->GetValue(), wxString(c.typed));
        Key(WXK_RETURN);
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(Values(*grid), c.values);
        EXPECT_TRUE(grid->IsModified());
    }
    // The edited cell as "%f" text, the cells moved along as floats.
    EXPECT_EQ(grid->GetAsString(0, 1), wxS("20.000000"));
    EXPECT_EQ(grid->GetAsVariant(0, 0).GetType(), VAR_FLOAT);
    EXPECT_EQ(grid->GetAsVariant(0, 2).GetType(), VAR_FLOAT);
    EXPECT_EQ(Texts(grid), (Strings{"2.000", "20.000", "3.000"}));
    // Enter moved on to the right; on the last cell it stays there.
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    Key(WXK_RETURN);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    // The base's edit starts from its own text.
    ClickCell(grid, 0, 1, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("20.000000"));
    EXPECT_EQ(grid->GetEditor()->GetStringSelection(), wxS("20.000000"));
}

TEST_F(PopupTest, AStepBeforeTheBaseMovesTheSizesBeforeIt)
{
    CSingleYardGridWnd* grid = Show(YardRow({"XS", "S", "M", "L", "XL"}, "M", {"8", "10", "12", "15", "17"}));
    EXPECT_EQ(Texts(grid), (Strings{"2.000", "2.000", "12.000", "3.000", "2.000"}));
    // A double click opens the editor with the step selected.
    ClickCell(grid, 0, 1, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("2.000"));
    const wxRect cell = grid->GetCellRect(0, 1);
    EXPECT_EQ(grid->GetEditor()->GetPosition(), cell.GetPosition() + wxPoint(2, 2));
    Type("3");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"7", "9", "12", "15", "17"}));
    EXPECT_EQ(Texts(grid), (Strings{"2.000", "3.000", "12.000", "3.000", "2.000"}));
}

TEST_F(PopupTest, KeysOnTheGrid)
{
    CGrid table = YardRow({"XS", "S", "M", "L", "XL"}, "M", {"8", "10", "12", "15", "17"});
    table.AddRow(wxS("Second"), 20);
    for (int k = 0; k < 5; ++k)
        table.SetAsFloat(1, k, float(k));
    CSingleYardGridWnd* grid = Show(table);

    // Delete empties a cell and moves nothing.
    ClickCell(grid, 0, 3);
    Key(WXK_DELETE);
    EXPECT_EQ(Values(*grid), (Strings{"8", "10", "12", "", "17"}));
    EXPECT_TRUE(grid->IsModified());
    // XL's neighbour towards the base is empty: XL shows its value.
    EXPECT_EQ(Texts(grid), (Strings{"2.000", "2.000", "12.000", "", "17.000"}));
    // Empty cells stay empty when their neighbours move.
    ClickCell(grid, 0, 2);
    Type("13");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"9", "11", "13", "", "18"}));

    // A minus sign or a point starts no edit; a digit does and replaces
    // the value.
    ClickCell(grid, 0, 1);
    for (int key : {'-', '.', ' '})
    {
        Key(key);
        EXPECT_FALSE(grid->IsEditing()) << key;
    }
    Key(WXK_SHIFT);
    Key(WXK_HOME);
    Key(WXK_F5);
    EXPECT_FALSE(grid->IsEditing());
    Key('5');
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("5"));
    Type(".5");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"5.5", "7.5", "13", "", "18"}));

    // Backspace empties the entry: a step of 0.
    ClickCell(grid, 0, 4);
    Key(WXK_BACK);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxString());
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"5.5", "7.5", "13", "", "0"}));

    // Right on the last cell of the last row stays there; Left on the first
    // cell of a row goes to the last cell of the row above, and on the
    // first row stays.
    ClickCell(grid, 1, 4);
    Key(WXK_RIGHT);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 4);
    ClickCell(grid, 1, 0);
    Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 4);
    Key(WXK_RIGHT);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    Key(WXK_UP);
    Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    Key(WXK_DOWN);
    Key(WXK_DOWN);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
}

TEST_F(PopupTest, TheEditorCommitsOnUpDownAndTheLossOfFocus)
{
    CGrid table = YardRow({"S", "M", "L"}, "M", {"10", "12", "15"});
    table.AddRow(wxS("Second"), 20);
    table.SetAsString(1, 0, wxS("1"));
    table.SetAsString(1, 1, wxS("2"));
    table.SetAsString(1, 2, wxS("3"));
    CSingleYardGridWnd* grid = Show(table);
    ClickCell(grid, 0, 2);
    Type("1");
    Key(WXK_DOWN);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(Values(*grid), (Strings{"10", "12", "13"}));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_TRUE(grid->HasFocus());
    Type("4");
    Key(WXK_UP);
    EXPECT_EQ(grid->GetAsFloat(1, 2), 6);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    // Tab takes the focus away from the editor: the edit is committed.
    Type("2");
    Key(WXK_TAB);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(Values(*grid), (Strings{"10", "12", "14"}));
    // A click elsewhere commits too.
    ClickCell(grid, 0, 0, true);
    Type("3");
    ClickCell(grid, 1, 1);
    EXPECT_EQ(Values(*grid), (Strings{"9", "12", "14"}));
}

TEST_F(PopupTest, ATableWithoutABaseTakesValues)
{
    CSingleYardGridWnd* grid = Show(YardRow({"S", "M", "L"}, "", {"10", "12", "15"}));
    EXPECT_EQ(Texts(grid), (Strings{"10.000", "12.000", "15.000"}));
    ClickCell(grid, 0, 1, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("12.000"));
    Type("7");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"10", "7", "15"}));
    EXPECT_EQ(grid->GetAsString(0, 1), wxS("7.000000"));
    // An empty entry empties the cell, as in absolute display.
    Key(WXK_BACK);
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"10", "7", ""}));

    // Absolute display on a table with a base.
    grid = Show(sml);
    grid->SetAbsolute(true);
    EXPECT_EQ(Texts(grid), (Strings{"10.000", "12.000", "15.000"}));
    ClickCell(grid, 0, 2);
    Type("4");
    Key(WXK_RETURN);
    EXPECT_EQ(Values(*grid), (Strings{"10", "12", "4"}));
}

TEST_F(PopupTest, InchFractionsAreShownAndTyped)
{
    Open({"S", "M", "L"}, "M", UNIT_INCH8);
    CSingleYardGridWnd* grid = Show(YardRow({"S", "M", "L"}, "M", {"10", "11.5", "13"}, UNIT_INCH8));
    EXPECT_EQ(grid->GetUnit(), UNIT_INCH8);
    EXPECT_EQ(Texts(grid), (Strings{"1'1/2", "11'1/2", "1'1/2"}));
    ClickCell(grid, 0, 2, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("1'1/2"));
    Type("1'1/4");
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("1'1/4"));
    Key(WXK_RETURN);
    EXPECT_FLOAT_EQ(grid->GetAsFloat(0, 2), 11.5f + 1.25f);
    EXPECT_EQ(grid->GetCellText(0, 2), wxS("1'1/4"));
    // A table without a unit of its own takes the garment's.
    CSingleYardGridDlg inch(nullptr, 10150, wxS("Yard grid edit"));
    EXPECT_EQ(inch.m_gridWnd->GetUnit(), UNIT_INCH8);
    inch.Destroy();
}

TEST_F(PopupTest, TheCornerClearsTheSelection)
{
    CSingleYardGridWnd* grid = Show(sml);
    ClickCell(grid, 0, 0);
    const Rgb current{51, 153, 255};
    const Rgb cyan{153, 255, 255};
    const Rgb white{255, 255, 255};
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 0)), current);
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 1)), cyan);
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 2)), white);
    wxRect hit;
    EXPECT_EQ(grid->HitTest(5, 5, &hit, true), CYardGridWnd::HitNothing);
    EXPECT_TRUE(hit.IsEmpty());
    Click(grid, wxPoint(5, 5));
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), -1);
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 0)), white);
    // The headers select a row or a column.
    EXPECT_EQ(grid->HitTest(40, 30, &hit, true), CYardGridWnd::HitRowHeader);
    EXPECT_EQ(hit, wxRect(0, 25, 81, 21));
    EXPECT_EQ(grid->HitTest(150, 10, &hit, true), CYardGridWnd::HitColumnHeader);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    // A key with no row current starts nothing.
    Key('5');
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(PopupTest, AWideTableScrollsByWheelKeysAndClicks)
{
    std::vector<std::string> sizes, values;
    for (int i = 0; i < 12; ++i)
    {
        sizes.push_back("S" + std::to_string(i));
        values.push_back(std::to_string(10 + i));
    }
    CSingleYardGridWnd* grid = Show(YardRow(sizes, "S5", values));
    ASSERT_TRUE(grid->IsBarShown(true));
    EXPECT_FALSE(grid->IsBarShown(false));
    EXPECT_GT(grid->GetContentExtent(true), 0);
    const wxSize client = grid->GetClientSize();
    // One notch moves 50 pixels, whatever its size; up goes back.
    Wheel(grid, wxPoint(client.x / 2, 35), false);
    EXPECT_EQ(grid->GetScrollPosition(true), 50);
    EXPECT_EQ(grid->GetScrollPos(wxHORIZONTAL), 50);
    Wheel(grid, wxPoint(client.x / 2, 35), false);
    EXPECT_EQ(grid->GetScrollPosition(true), 100);
    Wheel(grid, wxPoint(client.x / 2, 35), true);
    EXPECT_EQ(grid->GetScrollPosition(true), 50);
    // A turn of nothing scrolls nothing.
    wxMouseEvent still(wxEVT_MOUSEWHEEL);
    still.m_wheelRotation = 0;
    still.m_wheelDelta = 120;
    grid->GetEventHandler()->ProcessEvent(still);
    EXPECT_EQ(grid->GetScrollPosition(true), 50);
    // Scrolling commits an open edit.
    ClickCell(grid, 0, 3, true);
    ASSERT_TRUE(grid->IsEditing());
    Type("2");
    Wheel(grid, wxPoint(client.x / 2, 35), false);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_FLOAT_EQ(grid->GetAsFloat(0, 3), 12);

    // The arrows keep the current cell in view.
    EXPECT_EQ(grid->GetCurrentColumn(), 3);
    for (int i = 0; i < 8; ++i)
        Key(WXK_RIGHT);
    EXPECT_EQ(grid->GetCurrentColumn(), 11);
    // As far as the bar goes: the last border line just beyond the edge.
    EXPECT_EQ(grid->GetScrollPosition(true), grid->GetContentExtent(true));
    EXPECT_EQ(grid->GetCellRect(0, 11).GetRight(), client.x);
    for (int i = 0; i < 11; ++i)
        Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    EXPECT_EQ(grid->GetScrollPosition(true), 0);
    // A partly hidden cell that is clicked comes fully into view.
    int partly = 0;
    while (grid->GetCellRect(0, partly).GetRight() < client.x - 1)
        ++partly;
    ASSERT_GT(grid->GetCellRect(0, partly).GetRight() + 1, client.x) << "the window fits its cells exactly";
    wxRect hit;
    EXPECT_EQ(grid->HitTest(client.x - 1, 35, &hit, true), CYardGridWnd::HitCell);
    EXPECT_EQ(grid->GetCurrentColumn(), partly);
    EXPECT_EQ(hit, grid->GetCellRect(0, partly));
    EXPECT_EQ(hit.GetRight() + 1, client.x);
    EXPECT_GT(grid->GetScrollPosition(true), 0);

    // With both bars the wheel scrolls vertically 20 pixels when the
    // pointer is farther from the bottom than from the right edge.
    CGrid tall = YardRow(sizes, "S5", values);
    for (int r = 1; r < 8; ++r)
        tall.AddRow(wxString::Format("Row %d", r), 20);
    grid = Show(tall);
    ASSERT_TRUE(grid->IsBarShown(true));
    ASSERT_TRUE(grid->IsBarShown(false));
    const wxSize both = grid->GetClientSize();
    Wheel(grid, wxPoint(both.x - 5, 30), false);
    EXPECT_EQ(grid->GetScrollPosition(false), 20);
    EXPECT_EQ(grid->GetScrollPosition(true), 0);
    Wheel(grid, wxPoint(100, both.y - 5), false);
    EXPECT_EQ(grid->GetScrollPosition(false), 20);
    EXPECT_EQ(grid->GetScrollPosition(true), 50);
}

TEST_F(PopupTest, TheScrollRequests)
{
    std::vector<std::string> sizes, values;
    for (int i = 0; i < 20; ++i)
    {
        sizes.push_back("S" + std::to_string(i));
        values.push_back("1");
    }
    CSingleYardGridWnd* grid = Show(YardRow(sizes, "S5", values));
    const int range = grid->GetContentExtent(true);
    ASSERT_GT(range, 500);
    struct Case
    {
        int request;
        int position;
        int expected;
    } const cases[] = {
        {CYardGridWnd::ScrollLineDown, 0, 50},   {CYardGridWnd::ScrollPageDown, 0, 300},
        {CYardGridWnd::ScrollLineUp, 0, 250},    {CYardGridWnd::ScrollPageUp, 0, 0},
        {CYardGridWnd::ScrollLineUp, 0, 0},      {CYardGridWnd::ScrollThumbTrack, 123, 123},
        {CYardGridWnd::ScrollThumbPosition, 7, 123}, {CYardGridWnd::ScrollBottom, 0, range},
        {CYardGridWnd::ScrollPageDown, 0, range}, {CYardGridWnd::ScrollTop, 0, 0},
        {CYardGridWnd::ScrollThumbTrack, 100000, range},
    };
    for (const Case& c : cases)
    {
        grid->OnScroll(true, c.request, c.position);
        EXPECT_EQ(grid->GetScrollPosition(true), c.expected) << c.request;
    }
    // The vertical bar is hidden: its range counts as 0.
    grid->OnScroll(false, CYardGridWnd::ScrollLineDown, 0);
    EXPECT_EQ(grid->GetScrollPosition(false), 0);
    // The toolkit's bar events.
    grid->OnScroll(true, CYardGridWnd::ScrollTop, 0);
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxHORIZONTAL);
    grid->GetEventHandler()->ProcessEvent(line);
    EXPECT_EQ(grid->GetScrollPosition(true), 50);
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 77, wxHORIZONTAL);
    grid->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(grid->GetScrollPosition(true), 77);
    // A window wide enough hides the bar and returns to the start.
    popup->SetSize(wxSize(2000, 300));
    Settle();
    EXPECT_FALSE(grid->IsBarShown(true));
    EXPECT_EQ(grid->GetScrollPosition(true), 0);
}

TEST_F(PopupTest, ChangesOfTheTableThroughTheWindow)
{
    CSingleYardGridWnd* grid = Show(sml);
    ASSERT_FALSE(grid->IsModified());
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(grid->AddColumn(wxString::Format("X%d", i), 60), nullptr);
    EXPECT_TRUE(grid->IsModified());
    ASSERT_TRUE(grid->IsBarShown(true));
    // Scrolled to the new column at the right end.
    EXPECT_EQ(grid->GetScrollPosition(true), grid->GetContentExtent(true));
    EXPECT_NE(grid->InsertColumn(0, wxS("XXS"), 60), nullptr);
    EXPECT_EQ(grid->GetColumn(0)->GetName(), wxS("XXS"));
    // A long row name widens the row headers.
    const wxString name(wxS("A rather long row name for the headers"));
    ASSERT_NE(grid->AddRow(name, 20), nullptr);
    EXPECT_EQ(grid->GetRowHeaderWidth(), grid->GetTextExtent(name).x + 4);
    EXPECT_TRUE(grid->RemoveRow(name));
    EXPECT_EQ(grid->GetRowHeaderWidth(), 84);
    EXPECT_FALSE(grid->RemoveRow(name));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(grid->RemoveColumn(wxString::Format("X%d", i)));
    EXPECT_FALSE(grid->RemoveColumn(wxS("X0")));
    EXPECT_TRUE(grid->RemoveColumn(wxS("XXS")));
    EXPECT_FALSE(grid->IsBarShown(true));
    EXPECT_EQ(grid->GetScrollPosition(true), 0);

    // A window made from the class information has no native window: the
    // table works alone.
    wxObject* made = wxCreateDynamicObject(wxS("CSingleYardGridWnd"));
    ASSERT_NE(made, nullptr);
    CSingleYardGridWnd* bare = dynamic_cast<CSingleYardGridWnd*>(made);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(bare->AddColumn(wxS("S"), 60), nullptr);
    ASSERT_NE(bare->AddRow(wxS("Yard data"), 20), nullptr);
    EXPECT_EQ(bare->GetContentExtent(true), 60);
    EXPECT_EQ(bare->HitTest(100, 30, nullptr, true), CYardGridWnd::HitNothing);
    bare->BeginEdit();
    EXPECT_EQ(bare->GetEditor(), nullptr);
    delete bare;
}

TEST_F(PopupTest, OkCopiesTheTableBackAndCancelLeavesItAlone)
{
    // Cancel after edits, and Escape: the caller's table is the same bytes.
    for (int way : {0, 1})
    {
        CGrid table = sml;
        const std::string before = TableBytes(table);
        const int result = Edit(table, [&](CSingleYardGridDlg* d) {
            CSingleYardGridWnd* grid = d->m_gridWnd;
            ClickCell(grid, 0, 2);
            Type("4");
            Key(WXK_RETURN);
            ClickCell(grid, 0, 0);
            Key(WXK_DELETE);
            EXPECT_EQ(Values(*grid), (Strings{"", "12", "16"}));
            // Last: the popup ends on it.
            if (way == 0)
                PressButton(d, wxID_CANCEL);
            else
                wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(TableBytes(table), before);
    }

    // OK copies it back.
    CGrid table = sml;
    EXPECT_EQ(Edit(table,
                   [&](CSingleYardGridDlg* d) {
                       ClickCell(d->m_gridWnd, 0, 0);
                       Type("1");
                       Key(WXK_RETURN);
                       PressButton(d, wxID_OK);
                   }),
              wxID_OK);
    EXPECT_EQ(Values(table), (Strings{"11", "12", "15"}));
    EXPECT_EQ(table.GetPrimary(false), wxS("M"));
}

TEST_F(PopupTest, AnEditStillOpenIsKeptByOkThroughItsMnemonic)
{
    CGrid table = sml;
    EXPECT_EQ(Edit(table,
                   [&](CSingleYardGridDlg* d) {
                       ClickCell(d->m_gridWnd, 0, 2);
                       Type("4");
                       EXPECT_TRUE(d->m_gridWnd->IsEditing());
                       EXPECT_TRUE(d->m_gridWnd->GetEditor()->HasFocus());
                       // Last: the popup ends on it.
                       wxUIActionSimulator().Char('o', wxMOD_ALT);
                   }),
              wxID_OK);
    EXPECT_EQ(Values(table), (Strings{"10", "12", "16"}));
    EXPECT_EQ(table.GetAsString(0, 2), wxS("16.000000"));

    // The close box commits the edit into the grid, and the caller's table
    // stays as it was.
    table = sml;
    wxString committed;
    EXPECT_EQ(Edit(table,
                   [&](CSingleYardGridDlg* d) {
                       ClickCell(d->m_gridWnd, 0, 2);
                       Type("4");
                       d->Close();
                       committed = d->m_gridWnd->GetAsString(0, 2);
                   }),
              wxID_CANCEL);
    EXPECT_EQ(committed, wxS("16.000000"));
    EXPECT_EQ(Values(table), (Strings{"10", "12", "15"}));
}

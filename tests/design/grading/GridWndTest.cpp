// The size table as the size-table dialog holds it, with a parent that
// records what the grid tells it: sizes named, added and removed in their
// headers, values in relative display, headers dragged, rows removed, the
// keys, the colours and scrolling by whole steps.
#include "design/grading/GridWnd.h"

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "tests/design/grading/GradingFixture.h"
#include "tests/support/ColourDialogAnswer.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
using Strings = std::vector<std::string>;

// One notification as the parent got it, with the number of columns the
// table had then.
struct Note
{
    wxEventType type;
    int index;
    std::string name;
    int columns;

    bool operator==(const Note& other) const
    {
        return type == other.type && index == other.index && name == other.name;
    }
};

std::ostream& operator<<(std::ostream& out, const Note& note)
{
    return out << "(" << note.type << ", " << note.index << ", \"" << note.name << "\")";
}

class SizeTableTest : public SmlGradingTest
{
protected:
    void TearDown() override
    {
        if (host)
            host->Destroy();
        host = nullptr;
        SmlGradingTest::TearDown();
    }

    // The grid on a copy of the table, alone in a parent of that client
    // size that records the notifications.
    CGridWnd* Show(const CGrid& table, const wxSize& client = wxSize(480, 300))
    {
        if (host)
            host->Destroy();
        notes.clear();
        host = new wxFrame(nullptr, wxID_ANY, wxS("sizes"), wxPoint(0, 0));
        host->SetClientSize(client);
        grid = new CGridWnd(host, 10037, wxDefaultPosition, wxSize(-1, 300),
                            wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
        *grid = table;
        grid->UpdateRowHeaderWidth();
        for (const auto* type : {&GRID_ROW_REMOVED, &GRID_SIZE_ADDED, &GRID_SIZE_REMOVED, &GRID_SIZE_NAMED,
                                 &GRID_SIZES_MOVED, &GRID_ROWS_MOVED})
            host->Bind(*type, [this](wxCommandEvent& event) {
                notes.push_back({event.GetEventType(), event.GetInt(), std::string(event.GetString().utf8_str()),
                                 grid->GetColumnCount()});
            });
        host->Show();
        Run(2, [this] { return grid->IsShownOnScreen(); });
        host->Raise();
        Settle();
        return grid;
    }

    // Sizes (then "..."), the base, and rows of values ("" for an empty
    // cell), in centimetres.
    static CGrid Table(const Strings& sizes, const std::string& base,
                       const std::vector<std::pair<std::string, Strings>>& rows = {})
    {
        CGrid table;
        for (const std::string& size : sizes)
            table.AddColumn(wxString(size), 60);
        table.AddColumn(CGridWnd::Placeholder, 60);
        if (!base.empty())
            table.SetPrimary(false, wxString(base));
        for (const auto& row : rows)
        {
            const int r = table.AddRow(wxString(row.first), 20)->GetIndex();
            for (size_t k = 0; k < row.second.size(); ++k)
                if (!row.second[k].empty())
                    table.SetAsString(r, int(k), wxString(row.second[k]));
        }
        return table;
    }

    static Strings Names(const CGrid& table)
    {
        Strings out;
        for (int k = 0; k < table.GetColumnCount(); ++k)
            out.push_back(std::string(table.GetColumn(k)->GetName().utf8_str()));
        return out;
    }

    static Strings RowNames(const CGrid& table)
    {
        Strings out;
        for (int r = 0; r < table.GetRowCount(); ++r)
            out.push_back(std::string(table.GetRow(r)->GetName().utf8_str()));
        return out;
    }

    // What the sizes show in the row.
    Strings Texts(int row = 0) const
    {
        Strings out;
        for (int k = 0; k + 1 < grid->GetColumnCount(); ++k)
            out.push_back(std::string(grid->GetCellText(row, k).utf8_str()));
        return out;
    }

    // The values of the sizes in row 0, "" for an empty cell.
    Strings Sizes() const
    {
        Strings all = Values(*grid);
        all.pop_back();
        return all;
    }

    // The middle of a size's name band or colour band, of a row header.
    wxPoint NameBand(int column) const
    {
        const wxRect r = grid->GetColumnHeaderRect(column);
        return wxPoint(r.x + r.width / 2, 8);
    }
    wxPoint ColourBand(int column) const
    {
        const wxRect r = grid->GetColumnHeaderRect(column);
        return wxPoint(r.x + r.width / 2, 21);
    }
    wxPoint RowHeader(int row) const
    {
        const wxRect r = grid->GetRowHeaderRect(row);
        return wxPoint(r.width / 2, r.y + r.height / 2);
    }

    // Presses on from, moves to to, hands the grid to during() while the
    // button is still down there, and lets go.
    void Drag(const wxPoint& from, const wxPoint& to, const std::function<void()>& during = {})
    {
        wxUIActionSimulator sim;
        sim.MouseMove(grid->ClientToScreen(from));
        Run(0.05);
        sim.MouseDown();
        Settle();
        sim.MouseMove(grid->ClientToScreen((from + to) / 2));
        Run(0.05);
        sim.MouseMove(grid->ClientToScreen(to));
        Settle();
        if (during)
            during();
        sim.MouseUp();
        Settle();
    }

    // The name typed over the size header's name, then Enter.
    void Rename(int column, const char* name)
    {
        Click(grid, NameBand(column));
        if (*name)
            Type(name);
        else
            Key(WXK_BACK);
        Key(WXK_RETURN);
    }

    wxFrame* host = nullptr;
    CGridWnd* grid = nullptr;
    std::vector<Note> notes;
};
} // namespace

TEST(SizeColours, ComeInTurnFromTheTable)
{
    EXPECT_EQ(GetNextColour(true), 0x0000FFu);
    EXPECT_EQ(GetNextColour(false), 0x00FF00u);
    EXPECT_EQ(GetNextColour(false), 0xFF0000u);
    EXPECT_EQ(GetNextColour(false), 0xFF0080u);
    std::vector<uint32_t> all{0x0000FF, 0x00FF00, 0xFF0000, 0xFF0080};
    for (int i = 4; i < 48; ++i)
        all.push_back(GetNextColour(false));
    // 38 and 41 are the same, 40 is white, 47 the last.
    EXPECT_EQ(all[38], 0x400040u);
    EXPECT_EQ(all[41], all[38]);
    EXPECT_EQ(all[40], 0xFFFFFFu);
    EXPECT_EQ(all[47], 0x404040u);
    // After the last, the first again.
    EXPECT_EQ(GetNextColour(false), 0x0000FFu);
    EXPECT_EQ(GetNextColour(false), 0x00FF00u);
    EXPECT_EQ(GetNextColour(true), 0x0000FFu);
}

TEST_F(SizeTableTest, SizesAreNamedAddedAndRemovedInTheirHeaders)
{
    // A new garment's S, M and L, entries 0 to 2 of the colours.
    CGarment& g = m_app->GetGarment();
    ASSERT_TRUE(g.New(dir.WxFile("new.zid")));
    CGrid table = *g.GetSizeGrid();
    table.AddRow(wxS("Bust"), 20);
    for (int k = 0; k < 4; ++k)
        table.SetAsFloat(0, k, 88.0f + 4.0f * float(k));
    Show(table);
    ASSERT_EQ(Names(*grid), (Strings{"S", "M", "L", "..."}));
    EXPECT_FALSE(grid->IsModified());

    GetNextColour(true);
    Click(grid, NameBand(3));
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), 3);
    Type("XL");
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("XL"));
    // Over the name band.
    const wxRect band = grid->GetColumnHeaderRect(3);
    EXPECT_EQ(grid->GetEditor()->GetPosition(), wxPoint(band.x + 2, 2));
    EXPECT_EQ(grid->GetEditor()->GetSize().x, band.width - 4);
    Key(WXK_RETURN);
    ASSERT_EQ(notes, (std::vector<Note>{{GRID_SIZE_ADDED, 3, "XL", 0}}));
    // The new placeholder was there before the parent heard of the size.
    EXPECT_EQ(notes[0].columns, 5);
    EXPECT_EQ(Names(*grid), (Strings{"S", "M", "L", "XL", "..."}));
    EXPECT_EQ(grid->GetAsString(0, 3), wxString());
    EXPECT_EQ(grid->GetColumn(3)->GetColor(), 0x00FF0080u);
    EXPECT_EQ(grid->GetColumn(4)->GetWidth(), 60);
    EXPECT_TRUE(grid->IsModified());
    // Enter moved on to the placeholder.
    EXPECT_EQ(grid->GetCurrentColumn(), 4);

    // A name another size has: the message, and nothing changes.
    {
        MessageBoxRecorder boxes;
        notes.clear();
        grid->SetModified(false);
        const std::string before = TableBytes(*grid);
        Rename(1, "L");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("你所输入的规格已经存在！"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxString(wxMessageBoxCaptionStr));
        EXPECT_EQ(TableBytes(*grid), before);
        // The same when the editor loses the focus, once the focus settled.
        Click(grid, NameBand(1));
        Type("XL");
        Key(WXK_TAB);
        EXPECT_FALSE(grid->IsEditing());
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(TableBytes(*grid), before);
        EXPECT_TRUE(notes.empty());
        EXPECT_FALSE(grid->IsModified());
        // And when a click elsewhere ends the edit; the click goes on.
        Click(grid, NameBand(1));
        Type("S");
        ClickCell(grid, 0, 0);
        ASSERT_EQ(boxes.Shown().size(), 3u);
        EXPECT_EQ(TableBytes(*grid), before);
        EXPECT_EQ(grid->GetCurrentRow(), 0);
        EXPECT_EQ(grid->GetCurrentColumn(), 0);
        EXPECT_FALSE(grid->HasCapture());
        // Its own name again changes nothing either.
        Rename(1, "M");
        EXPECT_EQ(boxes.Shown().size(), 3u);
        EXPECT_EQ(TableBytes(*grid), before);
    }

    // A new name; the size stays the base.
    Rename(1, "M2");
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_SIZE_NAMED, 1, "M", 0}}));
    EXPECT_EQ(Names(*grid), (Strings{"S", "M2", "L", "XL", "..."}));
    EXPECT_EQ(grid->GetPrimary(false), wxS("M2"));
    EXPECT_TRUE(grid->IsModified());

    // An erased name removes the size.
    notes.clear();
    Rename(2, "");
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_SIZE_REMOVED, 2, "L", 0}}));
    EXPECT_EQ(Names(*grid), (Strings{"S", "M2", "XL", "..."}));

    // The placeholder stays, erased or deleted.
    notes.clear();
    Rename(3, "");
    Click(grid, NameBand(3));
    Key(WXK_DELETE);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Names(*grid), (Strings{"S", "M2", "XL", "..."}));
    // Delete on a size's header removes it; the current column steps back
    // when it is past the last.
    Click(grid, NameBand(2));
    Key(WXK_DELETE);
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_SIZE_REMOVED, 2, "XL", 0}}));
    EXPECT_EQ(Names(*grid), (Strings{"S", "M2", "..."}));
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
}

TEST_F(SizeTableTest, RelativeDisplayShowsAndTakesSteps)
{
    const CGrid table = Table({"XS", "S", "M", "L", "XL", "XXL"}, "M", {{"Bust", {"92", "96", "100", "104", "108", ""}}});
    Show(table);
    EXPECT_TRUE(grid->IsAbsolute());
    EXPECT_EQ(Texts(), (Strings{"92.000", "96.000", "100.000", "104.000", "108.000", ""}));
    grid->SetAbsolute(false);
    EXPECT_EQ(Texts(), (Strings{"4.000", "4.000", "100.000", "4.000", "4.000", ""}));
    // The base's editor opens on its value as shown.
    ClickCell(grid, 0, 2, true);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("100.000"));
    ClickCell(grid, 0, 3, true);
    EXPECT_EQ(grid->GetEditor()->GetValue(), wxS("4.000"));

    // Each typed from the same values; the edited size and those beyond it
    // move together, empty cells stay empty.
    struct Case
    {
        int column;
        const char* typed;
        Strings values;
    } const cases[] = {
        {3, "5", {"92", "96", "100", "105", "109", ""}},
        {2, "98", {"90", "94", "98", "102", "106", ""}},
        {1, "3", {"93", "97", "100", "104", "108", ""}},
        // An empty entry is a step of 0.
        {3, "", {"92", "96", "100", "100", "104", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        Show(table);
        grid->SetAbsolute(false);
        ClickCell(grid, 0, c.column);
        if (*c.typed)
            Type(c.typed);
        else
            Key(WXK_BACK);
        Key(WXK_RETURN);
        EXPECT_EQ(Sizes(), c.values);
        EXPECT_TRUE(grid->IsModified());
    }
    // The edited cell as "%f" text.
    EXPECT_EQ(grid->GetAsString(0, 3), wxS("100.000000"));

    // In absolute display an empty entry empties the cell.
    Show(table);
    ClickCell(grid, 0, 3);
    Key(WXK_BACK);
    Key(WXK_RETURN);
    EXPECT_EQ(Sizes(), (Strings{"92", "96", "100", "", "108", ""}));
    // A cell whose neighbour towards the base is empty shows its value.
    grid->SetAbsolute(false);
    EXPECT_EQ(Texts(), (Strings{"4.000", "4.000", "100.000", "", "108.000", ""}));

    // Without a base size relative display takes a number as the value.
    Show(Table({"S", "M", "L"}, "", {{"Bust", {"96", "100", "104"}}}));
    grid->SetAbsolute(false);
    EXPECT_EQ(Texts(), (Strings{"96.000", "100.000", "104.000"}));
    ClickCell(grid, 0, 2);
    Type("7");
    Key(WXK_RETURN);
    EXPECT_EQ(Sizes(), (Strings{"96", "100", "7"}));
}

TEST_F(SizeTableTest, DraggedHeadersMoveSizesAndRows)
{
    const CGrid table = Table({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}, {"Waist", {"70", "74", "78"}}});
    Show(table);
    const int H = grid->GetColumnHeaderHeight();

    // S onto the right half of L: the marker at L's right edge while the
    // button is down.
    const wxRect l = grid->GetColumnHeaderRect(2);
    Drag(NameBand(0), wxPoint(l.x + l.width * 3 / 4, 8), [&] {
        EXPECT_EQ(grid->GetDragMode(), CGridWnd::DragSize);
        EXPECT_EQ(grid->GetDragIndex(), 0);
        EXPECT_EQ(Shown(grid, wxPoint(l.GetRight(), H + 3)), (Rgb{80, 80, 80}));
        EXPECT_TRUE(notes.empty());
    });
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_SIZES_MOVED, 0, "", 0}}));
    EXPECT_EQ(grid->GetDragMode(), CGridWnd::DragNone);
    EXPECT_FALSE(grid->HasCapture());
    EXPECT_TRUE(grid->IsModified());
    // What the table saves: the sizes in their new order, with their cells.
    CMemFile saved;
    ASSERT_TRUE(grid->Save(&saved));
    saved.SeekToBegin();
    CGrid read;
    ASSERT_TRUE(read.Load(&saved));
    EXPECT_EQ(Names(read), (Strings{"M", "L", "S", "..."}));
    EXPECT_EQ(Values(read), (Strings{"92", "96", "88", ""}));
    EXPECT_EQ(grid->GetCurrentColumn(), 2);

    // On its own header, on the left half of its right neighbour, on the
    // placeholder: nothing moves.
    notes.clear();
    grid->SetModified(false);
    const std::string before = TableBytes(*grid);
    const wxRect m = grid->GetColumnHeaderRect(0);
    const wxRect lNow = grid->GetColumnHeaderRect(1);
    for (const wxPoint& to : {wxPoint(m.x + 5, 8), wxPoint(m.GetRight() - 5, 8), wxPoint(lNow.x + 5, 8), NameBand(3)})
    {
        Drag(NameBand(0), to);
        EXPECT_EQ(grid->GetCurrentColumn(), to == NameBand(3) ? 3 : 0);
    }
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(TableBytes(*grid), before);
    EXPECT_FALSE(grid->IsModified());
    // The placeholder itself is not dragged.
    Drag(NameBand(3), NameBand(0));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(TableBytes(*grid), before);

    // Bust onto the lower half of Waist: the marker at Waist's bottom.
    const wxRect waist = grid->GetRowHeaderRect(1);
    Drag(RowHeader(0), wxPoint(20, waist.GetBottom() - 3), [&] {
        EXPECT_EQ(grid->GetDragMode(), CGridWnd::DragRow);
        EXPECT_EQ(Shown(grid, wxPoint(waist.GetRight() + 3, waist.GetBottom())), (Rgb{80, 80, 80}));
    });
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_ROWS_MOVED, 0, "", 0}}));
    EXPECT_EQ(RowNames(*grid), (Strings{"Waist", "Bust"}));
    EXPECT_EQ(grid->GetAsFloat(1, 0), 92.0f);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    // A size dragged onto a row header does nothing.
    notes.clear();
    Drag(NameBand(0), RowHeader(0));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(RowNames(*grid), (Strings{"Waist", "Bust"}));
}

TEST_F(SizeTableTest, RowsCellsAndKeys)
{
    Show(Table({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}, {"Waist", {"70", "74", "78"}}, {"Hip", {}}}));

    // A double click on a row header removes the row at once.
    Click(grid, RowHeader(1), true);
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_ROW_REMOVED, 1, "Waist", 0}}));
    EXPECT_EQ(RowNames(*grid), (Strings{"Bust", "Hip"}));
    EXPECT_TRUE(grid->IsModified());
    // Delete on the last row's header: the current row steps back.
    notes.clear();
    Click(grid, RowHeader(1));
    Key(WXK_DELETE);
    EXPECT_EQ(notes, (std::vector<Note>{{GRID_ROW_REMOVED, 1, "Hip", 0}}));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    grid->AddRow(wxS("Waist"), 20);
    for (int k = 0; k < 3; ++k)
        grid->SetAsFloat(1, k, 70.0f + 4.0f * float(k));

    // Delete on a cell empties it.
    grid->SetModified(false);
    ClickCell(grid, 0, 0);
    Key(WXK_DELETE);
    EXPECT_EQ(Sizes(), (Strings{"", "92", "96"}));
    EXPECT_TRUE(grid->IsModified());

    // A double click on a cell edits it; Enter commits and moves right,
    // from the last size on to the next row, and stays on the last size of
    // the last row.
    ClickCell(grid, 0, 2, true);
    ASSERT_TRUE(grid->IsEditing());
    Type("97");
    Key(WXK_RETURN);
    EXPECT_EQ(Sizes(), (Strings{"", "92", "97"}));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    ClickCell(grid, 1, 2);
    Type("79");
    Key(WXK_RETURN);
    EXPECT_FLOAT_EQ(grid->GetAsFloat(1, 2), 79);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    // Left from the first size goes to the last size of the row above.
    ClickCell(grid, 1, 0);
    Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    // Under the placeholder only the arrows work.
    const wxRect under = grid->GetCellRect(0, 3);
    Click(grid, wxPoint(under.x + 10, under.y + 10), true);
    EXPECT_EQ(grid->GetCurrentColumn(), 3);
    EXPECT_FALSE(grid->IsEditing());
    for (int key : {int('5'), int(WXK_DELETE), int(WXK_RETURN)})
        Key(key);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetCurrentColumn(), 3);
    EXPECT_EQ(Shown(grid, wxPoint(under.x + 10, under.y + 10)), (Rgb{112, 112, 112}));
    // Right along the size headers goes as far as the placeholder.
    Click(grid, NameBand(1));
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    EXPECT_EQ(grid->GetCurrentColumn(), 3);

    // Up in a table without rows leaves none current.
    Show(Table({"S", "M", "L"}, "M"));
    Click(grid, NameBand(1));
    Key(WXK_UP);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
    Key(WXK_DOWN);
    EXPECT_EQ(grid->GetCurrentRow(), -1);
}

TEST_F(SizeTableTest, ColoursOfTheSizes)
{
    Show(Table({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}}));
    grid->GetColumn(1)->SetColor(0x00FF00);
    grid->Refresh();
    Settle();
    EXPECT_EQ(Shown(grid, ColourBand(1)), (Rgb{0, 255, 0}));
    // The base's cells in light cyan, the current cell in blue.
    ClickCell(grid, 0, 0);
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 0)), (Rgb{51, 153, 255}));
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 1)), (Rgb{153, 255, 255}));
    EXPECT_EQ(Shown(grid, InFill(grid, 0, 2)), (Rgb{255, 255, 255}));
    // A raised edge: light along the top and the left, dark along the right
    // and the bottom, each line without its last pixel.
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxRect l = grid->GetCellRect(0, 2);
    EXPECT_EQ(Shown(grid, wxPoint(l.x + 3, l.y)), (Rgb{light.Red(), light.Green(), light.Blue()}));
    EXPECT_EQ(Shown(grid, wxPoint(l.x, l.y + 3)), (Rgb{light.Red(), light.Green(), light.Blue()}));
    EXPECT_EQ(Shown(grid, wxPoint(l.x + l.width - 2, l.y + 3)), (Rgb{dark.Red(), dark.Green(), dark.Blue()}));
    EXPECT_EQ(Shown(grid, wxPoint(l.x + 3, l.y + l.height - 2)), (Rgb{dark.Red(), dark.Green(), dark.Blue()}));
    EXPECT_EQ(Shown(grid, wxPoint(l.x + l.width - 2, l.y)), (Rgb{255, 255, 255}));

    // A double click on the colour band picks the size's colour.
    {
        ColourDialogAnswer answer(true, wxColour(10, 20, 30));
        Click(grid, ColourBand(1), true);
        Run(3, [&] { return grid->IsAppearanceChanged(); });
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(answer.Initial(), wxColour(0, 255, 0));
    }
    EXPECT_EQ(grid->GetColumn(1)->GetColor(), 0x1E140Au);
    EXPECT_TRUE(grid->IsAppearanceChanged());
    EXPECT_FALSE(grid->IsEditing());
    Settle();
    EXPECT_EQ(Shown(grid, ColourBand(1)), (Rgb{10, 20, 30}));
    grid->SetAppearanceChanged(false);
    // Past the double-click time of the last.
    Click(grid, NameBand(0));
    Run(1);
    {
        ColourDialogAnswer answer(false, wxColour(1, 2, 3));
        Click(grid, ColourBand(1), true);
        Run(3, [&] { return answer.Shown(); });
        Run(0.5);
        EXPECT_TRUE(answer.Shown());
    }
    EXPECT_EQ(grid->GetColumn(1)->GetColor(), 0x1E140Au);
    EXPECT_FALSE(grid->IsAppearanceChanged());

    // With every colour of the table taken a new size still gets one.
    Strings sizes;
    for (int i = 0; i < 48; ++i)
        sizes.push_back("S" + std::to_string(i));
    CGrid full = Table(sizes, "S0");
    GetNextColour(true);
    for (int i = 0; i < 48; ++i)
        full.GetColumn(i)->SetColor(GetNextColour(false));
    Show(full);
    GetNextColour(true);
    ASSERT_NE(grid->AddColumn(wxS("S48"), 60), nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 50);
    EXPECT_EQ(grid->GetColumn(48)->GetName(), wxS("S48"));
    EXPECT_EQ(grid->GetColumn(49)->GetName(), wxS("..."));
}

TEST_F(SizeTableTest, AWideTallTableScrollsByWholeSteps)
{
    Strings sizes;
    for (int i = 0; i < 20; ++i)
        sizes.push_back("S" + std::to_string(i));
    std::vector<std::pair<std::string, Strings>> rows;
    for (int r = 0; r < 30; ++r)
        rows.push_back({"Part " + std::to_string(r), Strings(20, std::to_string(r))});
    Show(Table(sizes, "S5", rows));
    const wxSize client = grid->GetClientSize();
    const int W = grid->GetRowHeaderWidth();
    const int H = grid->GetColumnHeaderHeight();
    const int across = (client.x - W) / 60;
    const int down = (client.y - H) / 20;
    ASSERT_TRUE(grid->IsBarShown(true));
    ASSERT_TRUE(grid->IsBarShown(false));
    EXPECT_EQ(grid->GetScrollThumb(wxHORIZONTAL), across);
    EXPECT_EQ(grid->GetScrollRange(wxHORIZONTAL), 21);
    EXPECT_EQ(grid->GetScrollThumb(wxVERTICAL), down);
    EXPECT_EQ(grid->GetScrollRange(wxVERTICAL), 30);

    // The wheel at the bottom edge moves the sizes by a step, near the top
    // the rows.
    Wheel(grid, wxPoint(client.x / 2, client.y - 3), false);
    EXPECT_EQ(grid->GetScrollPosition(true), 1);
    EXPECT_EQ(grid->GetScrollPosition(false), 0);
    EXPECT_EQ(grid->GetColumnHeaderRect(1).x, W);
    Wheel(grid, wxPoint(client.x / 2, 30), false);
    Wheel(grid, wxPoint(client.x / 2, 30), false);
    EXPECT_EQ(grid->GetScrollPosition(false), 2);
    EXPECT_EQ(grid->GetRowHeaderRect(2).y, H);
    Wheel(grid, wxPoint(client.x / 2, 30), true);
    EXPECT_EQ(grid->GetScrollPosition(false), 1);
    // A turn of nothing scrolls nothing.
    wxMouseEvent still(wxEVT_MOUSEWHEEL);
    still.m_wheelRotation = 0;
    still.m_wheelDelta = 120;
    grid->GetEventHandler()->ProcessEvent(still);
    EXPECT_EQ(grid->GetScrollPosition(false), 1);

    // The scroll requests, in steps; as far as the last steps in view.
    struct Case
    {
        int request;
        int position;
        int expected;
    } const cases[] = {
        {CYardGridWnd::ScrollTop, 0, 0},          {CYardGridWnd::ScrollLineDown, 0, 1},
        {CYardGridWnd::ScrollPageDown, 0, 1 + across}, {CYardGridWnd::ScrollPageUp, 0, 1},
        {CYardGridWnd::ScrollLineUp, 0, 0},       {CYardGridWnd::ScrollLineUp, 0, 0},
        {CYardGridWnd::ScrollThumbTrack, 4, 4},   {CYardGridWnd::ScrollBottom, 0, 21 - across},
        {CYardGridWnd::ScrollLineDown, 0, 21 - across},
    };
    for (const Case& c : cases)
    {
        grid->OnScroll(true, c.request, c.position);
        EXPECT_EQ(grid->GetScrollPosition(true), c.expected) << c.request;
    }
    // The placeholder in view at the end.
    EXPECT_LE(grid->GetColumnHeaderRect(20).GetRight(), client.x);

    // The arrows scroll the current cell into view.
    grid->OnScroll(true, CYardGridWnd::ScrollTop, 0);
    grid->OnScroll(false, CYardGridWnd::ScrollTop, 0);
    ClickCell(grid, 2, 1);
    for (int i = 0; i < 16; ++i)
        Key(WXK_RIGHT);
    for (int i = 0; i < 24; ++i)
        Key(WXK_DOWN);
    ASSERT_EQ(grid->GetCurrentColumn(), 17);
    ASSERT_EQ(grid->GetCurrentRow(), 26);
    wxRect cell = grid->GetCellRect(26, 17);
    EXPECT_GE(cell.x, W);
    EXPECT_LE(cell.GetRight(), client.x);
    EXPECT_GE(cell.y, H);
    EXPECT_LE(cell.GetBottom(), client.y);
    EXPECT_GT(grid->GetScrollPosition(true), 0);
    EXPECT_GT(grid->GetScrollPosition(false), 0);
    for (int i = 0; i < 17; ++i)
        Key(WXK_LEFT);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    EXPECT_EQ(grid->GetScrollPosition(true), 0);
    cell = grid->GetCellRect(26, 0);
    EXPECT_EQ(cell.x, W);

    // A size added through the window: the view at the last size, the
    // bars fitted again.
    ASSERT_NE(grid->AddColumn(wxS("S20"), 60), nullptr);
    EXPECT_EQ(grid->GetScrollRange(wxHORIZONTAL), 22);
    EXPECT_EQ(grid->GetScrollPosition(true), 22 - across);
    EXPECT_EQ(grid->GetScrollPosition(false), 0);
}

TEST_F(SizeTableTest, ChangesOfTheTableThroughTheWindow)
{
    Show(Table({"S", "M"}, "M"));
    GetNextColour(true);
    // Added or inserted sizes keep the placeholder last and take the next
    // free colour.
    ASSERT_NE(grid->AddColumn(wxS("L"), 60), nullptr);
    ASSERT_NE(grid->InsertColumn(0, wxS("XS"), 60), nullptr);
    ASSERT_NE(grid->InsertColumn(5, wxS("XL"), 60), nullptr);
    EXPECT_EQ(Names(*grid), (Strings{"XS", "S", "M", "L", "XL", "..."}));
    // After the first, which GetNextColour(true) gave.
    EXPECT_EQ(grid->GetColumn(3)->GetColor(), 0x00FF00u);
    EXPECT_EQ(grid->GetColumn(0)->GetColor(), 0xFF0000u);
    EXPECT_EQ(grid->GetColumn(4)->GetColor(), 0xFF0080u);
    EXPECT_TRUE(grid->IsModified());
    EXPECT_TRUE(notes.empty());
    // The placeholder is neither added again nor removed.
    EXPECT_EQ(grid->AddColumn(wxS("..."), 60), grid->GetColumn(5));
    EXPECT_FALSE(grid->RemoveColumn(wxS("...")));
    EXPECT_EQ(Names(*grid), (Strings{"XS", "S", "M", "L", "XL", "..."}));
    EXPECT_EQ(grid->GetColumn(5)->GetColor(), 0u);
    EXPECT_TRUE(grid->RemoveColumn(wxS("XS")));
    EXPECT_FALSE(grid->RemoveColumn(wxS("XS")));

    // Rows widen the row headers to their names.
    const wxString name(wxS("A rather long name of a measurement"));
    ASSERT_NE(grid->AddRow(name, 20), nullptr);
    EXPECT_EQ(grid->GetRowHeaderWidth(), grid->GetTextExtent(name).x + 4);
    EXPECT_TRUE(grid->RemoveRow(name));
    EXPECT_EQ(grid->GetRowHeaderWidth(), 84);

    // The base size.
    EXPECT_TRUE(grid->SetBaseSize(wxS("L")));
    EXPECT_EQ(grid->GetPrimary(false), wxS("L"));
    EXPECT_FALSE(grid->SetBaseSize(wxS("XXL")));
    EXPECT_EQ(grid->GetPrimary(false), wxS("L"));

    // Made from the class information, without a window: the table alone,
    // with its placeholder.
    wxObject* made = wxCreateDynamicObject(wxS("CGridWnd"));
    ASSERT_NE(made, nullptr);
    CGridWnd* bare = wxDynamicCast(made, CGridWnd);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Names(*bare), (Strings{"..."}));
    ASSERT_NE(bare->AddColumn(wxS("S"), 60), nullptr);
    EXPECT_EQ(Names(*bare), (Strings{"S", "..."}));
    ASSERT_NE(bare->AddRow(wxS("Bust"), 20), nullptr);
    EXPECT_EQ(bare->HitTest(100, 30, nullptr, true), CYardGridWnd::HitNothing);
    bare->BeginEdit();
    EXPECT_EQ(bare->GetEditor(), nullptr);
    delete bare;
}

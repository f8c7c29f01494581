/*
 * Tests the size table CGrid and the CRow and CColumn objects it owns. The tests cover cells
 * stored as tagged variants and their conversions, the answers for positions outside the table,
 * adding, inserting, removing, renaming and moving, the single-primary rule, filling from a base,
 * unit conversion and deep copies. Most tests build the same four-column, two-row table with
 * MakeSizeTable and then compare names and cell texts. They also call ExpectConsistent to check
 * that name lookup, stored indices and back pointers still agree after each change. Cells are
 * reached by index, by name, or through a row or column object, and the tests check that these
 * paths share one storage.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "garvel/garment/Grid.h"
#include "tests/support/CommaLocale.h"

namespace {
// A size table as a garment has it: three sizes and the trailing column.
void MakeSizeTable(CGrid& grid)
{
    // Columns are appended in order, so S is 0, M is 1, L is 2 and "..." is 3; the tests address
    // cells by these positions.
    grid.AddColumn("S", 60);
    grid.AddColumn("M", 60);
    grid.AddColumn("L", 60);
    grid.AddColumn("...", 60);
    // The false argument selects columns; other tests pass true for rows. Column M starts as the
    // primary column.
    grid.SetPrimary(false, "M");
    // Bust becomes row 0 and Waist row 1.
    grid.AddRow("Bust", 20);
    grid.AddRow("Waist", 20);
}

// Collects the names in index order so that a whole layout can be compared in one EXPECT_EQ
// against a vector literal.
std::vector<wxString> ColumnNames(const CGrid& grid)
{
    std::vector<wxString> names;
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        names.push_back(grid.GetColumn(i)->GetName());
    return names;
}

std::vector<wxString> RowNames(const CGrid& grid)
{
    std::vector<wxString> names;
    for (int i = 0; i < grid.GetRowCount(); ++i)
        names.push_back(grid.GetRow(i)->GetName());
    return names;
}

// Every name maps to its position, every row has one cell per column, and
// everything points back to the table.
void ExpectConsistent(const CGrid& grid)
{
    for (int i = 0; i < grid.GetColumnCount(); ++i)
    {
        const CColumn* column = grid.GetColumn(i);
        // Looking the name up must give back the same position; a name map left stale by a rename,
        // move or remove fails here.
        EXPECT_EQ(grid.GetColumnIndex(column->GetName()), i) << column->GetName();
        EXPECT_EQ(column->GetIndex(), i);
        EXPECT_EQ(column->GetGridCtrl(), &grid);
    }
    for (int i = 0; i < grid.GetRowCount(); ++i)
    {
        const CRow* row = grid.GetRow(i);
        EXPECT_EQ(grid.GetRowIndex(row->GetName()), i) << row->GetName();
        EXPECT_EQ(row->GetIndex(), i);
        EXPECT_EQ(row->GetGridCtrl(), &grid);
        // No cell beyond the last column: that index answers as outside.
        EXPECT_EQ(row->GetAsVariant(grid.GetColumnCount()).GetType(), VAR_INT) << "one cell too many";
    }
}

// Reads through the grid's GetAsString, so an empty cell shows as "".
std::vector<wxString> Texts(const CGrid& grid, int row)
{
    std::vector<wxString> texts;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        texts.push_back(grid.GetAsString(row, c));
    return texts;
}
} // namespace

// ------------------------------------------------------------------ cells

TEST(GridCells, EachSetterStoresItsTagAndConverts)
{
    // One setter applied to cell (0,0) of a fresh one-cell grid, with the tag it must store and
    // what every getter must return afterwards.
    struct Case
    {
        const char* what;
        std::function<void(CGrid&)> set;
        VARTYPE tag;
        const char* text;
        double number; // as double and, where it fits, float
        int integer;
        bool flag;
        unsigned char byte;
    };
    // The expected values record the conversion rules. For float, 12.5 reads as 12 and 13.5 as 14.
    // A true bool reads as -1. A byte gives 0 for -7, 0.1 and 1e3. Text may carry surrounding
    // spaces, a plus sign or an exponent. Any text, even "", reads as true.
    const Case cases[] = {
        {"empty", [](CGrid&) {}, VAR_EMPTY, "", 0, 0, false, 0},
        {"int", [](CGrid& g) { g.SetAsInt(0, 0, -7); }, VAR_INT, "-7", -7, -7, true, 0},
        {"float", [](CGrid& g) { g.SetAsFloat(0, 0, 12.5f); }, VAR_FLOAT, "12.5", 12.5, 12, true, 12},
        {"float half up", [](CGrid& g) { g.SetAsFloat(0, 0, 13.5f); }, VAR_FLOAT, "13.5", 13.5, 14, true, 14},
        {"double", [](CGrid& g) { g.SetAsDouble(0, 0, 0.1); }, VAR_DOUBLE, "0.1", 0.1, 0, true, 0},
        {"bool true", [](CGrid& g) { g.SetAsBool(0, 0, true); }, VAR_BOOL, "-1", -1, -1, true, 0},
        {"bool false", [](CGrid& g) { g.SetAsBool(0, 0, false); }, VAR_BOOL, "0", 0, 0, false, 0},
        {"byte", [](CGrid& g) { g.SetAsByte(0, 0, 200); }, VAR_BYTE, "200", 200, 200, true, 200},
        {"number text", [](CGrid& g) { g.SetAsString(0, 0, " 40.25 "); }, VAR_TEXT, " 40.25 ", 40.25, 40, true, 40},
        {"signed text", [](CGrid& g) { g.SetAsString(0, 0, "+3"); }, VAR_TEXT, "+3", 3, 3, true, 3},
        {"exponent text", [](CGrid& g) { g.SetAsString(0, 0, "1e3"); }, VAR_TEXT, "1e3", 1000, 1000, true, 0},
        // A text that is no number fails every conversion: 0, and true.
        {"word", [](CGrid& g) { g.SetAsString(0, 0, "abc"); }, VAR_TEXT, "abc", 0, 0, true, 0},
        {"comma", [](CGrid& g) { g.SetAsString(0, 0, "1,5"); }, VAR_TEXT, "1,5", 0, 0, true, 0},
        {"empty text", [](CGrid& g) { g.SetAsString(0, 0, ""); }, VAR_TEXT, "", 0, 0, true, 0},
        {"infinity text", [](CGrid& g) { g.SetAsString(0, 0, "inf"); }, VAR_TEXT, "inf", 0, 0, true, 0},
        {"too big for int", [](CGrid& g) { g.SetAsDouble(0, 0, 3e9); }, VAR_DOUBLE, "3000000000", 3e9, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE(c.what);
        // A new grid per case keeps one case from leaking into the next; the "empty" case relies
        // on an untouched cell being VAR_EMPTY.
        CGrid grid;
        grid.AddColumn("A", 100);
        grid.AddRow("R", 25);
        c.set(grid);
        EXPECT_EQ(grid.GetAsVariant(0, 0).GetType(), c.tag);
        EXPECT_EQ(grid.GetAsString(0, 0), c.text);
        EXPECT_EQ(grid.GetAsDouble(0, 0), c.number);
        // The float expectation is the double narrowed, so the 0.1 case compares against
        // float(0.1), not against the double.
        EXPECT_EQ(grid.GetAsFloat(0, 0), float(c.number));
        EXPECT_EQ(grid.GetAsInt(0, 0), c.integer);
        EXPECT_EQ(grid.GetAsBool(0, 0), c.flag);
        EXPECT_EQ(grid.GetAsByte(0, 0), c.byte);
        // Getters never change the cell.
        EXPECT_EQ(grid.GetAsVariant(0, 0).GetType(), c.tag);
    }
}

TEST(GridCells, NumbersBecomeTextWithAPointThatReadsBackExactly)
{
    CommaLocale german;
    // Without the comma locale actually active the check for a point would pass trivially, so the
    // test stops here instead.
    ASSERT_TRUE(german.Active());

    // Each value is written, read as text, written back as that text and parsed again; the
    // comparison is exact, so the text must carry enough digits for the value to come back bit for
    // bit, extremes and the subnormal included.
    const float floats[] = {12.5f, 0.1f, 1.0f / 3.0f, -2.75f, 1e-7f, 123456.79f, 16777216.0f, FLT_MAX, FLT_MIN,
                            1e-40f /* subnormal */, 25.4f, 0.0f};
    for (const float v : floats)
    {
        CGrid grid;
        grid.AddColumn("A", 100);
        grid.AddRow("R", 25);
        grid.SetAsFloat(0, 0, v);
        const wxString text = grid.GetAsString(0, 0);
        SCOPED_TRACE(std::string(text.utf8_str()));
        EXPECT_EQ(text.find(','), wxString::npos);
        // Storing the text turns the cell into VAR_TEXT, so the next GetAsFloat has to parse it
        // rather than return the stored float.
        grid.SetAsString(0, 0, text);
        EXPECT_EQ(grid.GetAsFloat(0, 0), v);
    }
    const double doubles[] = {0.1, 1.0 / 3.0, -1e300, 2.2250738585072014e-308, 45321.5};
    for (const double v : doubles)
    {
        CGrid grid;
        grid.AddColumn("A", 100);
        grid.AddRow("R", 25);
        grid.SetAsDouble(0, 0, v);
        const wxString text = grid.GetAsString(0, 0);
        SCOPED_TRACE(std::string(text.utf8_str()));
        EXPECT_EQ(text.find(','), wxString::npos);
        grid.SetAsString(0, 0, text);
        EXPECT_EQ(grid.GetAsDouble(0, 0), v);
    }
    // Plain digits where a table's values lie.
    CGrid grid;
    grid.AddColumn("A", 100);
    grid.AddRow("R", 25);
    // Whole numbers of this size must print as plain digits, not in exponent form, and small
    // fractions likewise.
    grid.SetAsFloat(0, 0, 1234567.0f);
    EXPECT_EQ(grid.GetAsString(0, 0), "1234567");
    grid.SetAsFloat(0, 0, 0.0001f);
    EXPECT_EQ(grid.GetAsString(0, 0), "0.0001");
    // Even with the comma locale active, a comma is not taken as the decimal separator, so the
    // text reads as 0.
    grid.SetAsString(0, 0, "2,5");
    EXPECT_EQ(grid.GetAsFloat(0, 0), 0.0f);
}

TEST(GridCells, DatesRoundTripAndCountFromTheEndOf1899)
{
    CGrid grid;
    grid.AddColumn("A", 100);
    grid.AddRow("R", 25);
    // wxDateTime built from a wxLongLong counts milliseconds from the Unix epoch, so this instant
    // carries 123 milliseconds.
    const wxDateTime when(wxLongLong(wxLL(1700000000123)));
    grid.SetAsDate(0, 0, when);
    EXPECT_EQ(grid.GetAsVariant(0, 0).GetType(), VAR_DATE);
    EXPECT_EQ(grid.GetAsDate(0, 0), when);

    // Saved as text, a date still reads back.
    const wxString text = grid.GetAsString(0, 0);
    // The date text must keep the milliseconds, since GetAsDate is compared with the exact
    // instant.
    grid.SetAsString(0, 0, text);
    EXPECT_EQ(grid.GetAsDate(0, 0), when);

    // Whole days from 1899-12-30 UTC; a word is no date.
    grid.SetAsInt(0, 0, 2);
    // An int cell is read as a count of whole days, so 2 is two days after day zero.
    EXPECT_EQ(grid.GetAsDate(0, 0), wxDateTime(wxLongLong(wxLL(-2208988800000)))); // 1900-01-01
    grid.SetAsString(0, 0, "soon");
    EXPECT_FALSE(grid.GetAsDate(0, 0).IsValid());
    // An invalid wxDateTime is still stored with the date tag and reads back invalid.
    grid.SetAsDate(0, 0, wxDateTime());
    EXPECT_EQ(grid.GetAsVariant(0, 0).GetType(), VAR_DATE);
    EXPECT_FALSE(grid.GetAsDate(0, 0).IsValid());
}

TEST(GridCells, OutsideTheTableTablesAnswerZeroRowsAndColumnsMissing)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetAsString("Bust", "M", "88");
    // The date that the outside answer, int 0, converts to: zero whole days.
    const wxDateTime zeroDay(wxLongLong(wxLL(-2209161600000))); // 1899-12-30 UTC

    // The table answers int32 0 for a negative index, an index past the end
    // and an unknown name.
    const std::function<CVariant(const CGrid&)> outside[] = {
        [](const CGrid& g) { return g.GetAsVariant(-1, 1); },
        [](const CGrid& g) { return g.GetAsVariant(0, 4); },
        [](const CGrid& g) { return g.GetAsVariant(2, 0); },
        [](const CGrid& g) { return g.GetAsVariant("Hip", "M"); },
        [](const CGrid& g) { return g.GetAsVariant("Bust", "XL"); },
    };
    for (const auto& ask : outside)
        EXPECT_EQ(ask(grid).GetType(), VAR_INT);
    // Each getter converts that int 0: text "0", false, and the zero day.
    EXPECT_EQ(grid.GetAsString("Hip", "M"), "0");
    EXPECT_EQ(grid.GetAsString(-1, 0), "0");
    EXPECT_FALSE(grid.GetAsBool("Hip", "M"));
    EXPECT_EQ(grid.GetAsDate("Hip", "M"), zeroDay);
    EXPECT_EQ(grid.GetAsDate(0, -1), zeroDay);
    // The same name path still reaches a real cell.
    EXPECT_EQ(grid.GetAsDouble("Bust", "M"), 88.0);

    // Rows and columns answer "missing" for a name they lack...
    const CRow* row = grid.GetRow("Bust");
    const CColumn* column = grid.GetColumn("M");
    EXPECT_EQ(row->GetAsVariant("XL").GetType(), VAR_MISSING);
    EXPECT_EQ(column->GetAsVariant("Hip").GetType(), VAR_MISSING);
    EXPECT_EQ(row->GetAsString("XL"), "");
    EXPECT_TRUE(row->GetAsBool("XL"));
    EXPECT_EQ(row->GetAsFloat("XL"), 0.0f);
    EXPECT_FALSE(column->GetAsDate("Hip").IsValid());
    // A column takes a row name and a row takes a column name.
    EXPECT_EQ(column->GetAsFloat("Bust"), 88.0f);
    // ... and what the table answers for an index outside.
    EXPECT_EQ(row->GetAsString(4), "0");
    EXPECT_FALSE(column->GetAsBool(2));
    EXPECT_EQ(column->GetAsString(-1), "0");
}

TEST(GridCells, SettersOutsideTheTableChangeNothing)
{
    CGrid grid;
    MakeSizeTable(grid);
    // The copy is kept only to compare names afterwards; each setter below aims at an unknown name
    // or an index outside, through the grid, a row or a column.
    const CGrid before(grid);
    CRow* row = grid.GetRow(0);
    CColumn* column = grid.GetColumn(0);
    grid.SetAsString("Hip", "M", "1");
    grid.SetAsString("Bust", "XL", "1");
    grid.SetAsFloat(-1, 0, 1);
    grid.SetAsFloat(0, 4, 1);
    grid.SetAsInt(2, 0, 1);
    row->SetAsBool("XL", true);
    // Index 4 equals the column count, so it is outside.
    row->SetAsDouble(4, 1);
    column->SetAsByte("Hip", 1);
    column->SetAsDate(2, wxDateTime::Now());
    // After all those calls every cell is still empty and no row or column has been created.
    for (int r = 0; r < grid.GetRowCount(); ++r)
    {
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            EXPECT_EQ(grid.GetAsVariant(r, c).GetType(), VAR_EMPTY) << r << "," << c;
    }
    EXPECT_EQ(ColumnNames(grid), ColumnNames(before));
    EXPECT_EQ(RowNames(grid), RowNames(before));
}

TEST(GridCells, RowsAndColumnsReachTheSameCells)
{
    CGrid grid;
    MakeSizeTable(grid);
    // A row takes the column name and a column takes the row name; column 1 with row index 1 is
    // the Waist cell under M.
    grid.GetRow("Waist")->SetAsFloat("L", 70.5f);
    grid.GetColumn("S")->SetAsString("Bust", "80");
    grid.GetColumn(1)->SetAsInt(1, 66);
    EXPECT_EQ(grid.GetAsFloat(1, 2), 70.5f);
    EXPECT_EQ(grid.GetRow(0)->GetAsDouble(0), 80.0);
    EXPECT_EQ(grid.GetAsString("Waist", "M"), "66");
    EXPECT_EQ(grid.GetColumn("L")->GetAsFloat(1), 70.5f);
    // The float tag survives even though a new column's data type defaults to VAR_TEXT.
    EXPECT_EQ(grid.GetAsVariant(1, 2).GetType(), VAR_FLOAT);
}

// ------------------------------------------------------------------ shape

TEST(Grid, AddingAnExistingNameOnlyResizesIt)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetAsString(0, 1, "88");
    CColumn* m = grid.GetColumn("M");
    // Adding a name already present returns the existing object and only updates its width.
    EXPECT_EQ(grid.AddColumn("M", 90), m);
    EXPECT_EQ(m->GetWidth(), 90);
    // Inserting an existing name neither moves it nor adds a second M; only the width changes.
    EXPECT_EQ(grid.InsertColumn(0, "M", 70), m);
    EXPECT_EQ(m->GetWidth(), 70);
    EXPECT_EQ(m->GetIndex(), 1);
    CRow* bust = grid.GetRow("Bust");
    EXPECT_EQ(grid.AddRow("Bust", 40), bust);
    EXPECT_EQ(bust->GetHeight(), 40);
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"S", "M", "L", "..."}));
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Bust", "Waist"}));
    EXPECT_EQ(grid.GetAsString(0, 1), "88");
    ExpectConsistent(grid);
}

TEST(Grid, NewColumnsAndRowsHaveTheirDefaults)
{
    CGrid grid;
    MakeSizeTable(grid);
    const CColumn* column = grid.AddColumn("XL", 55);
    // New column defaults: data type VAR_TEXT, color 0 and not primary; its cells start empty.
    EXPECT_EQ(column->GetDataType(), VAR_TEXT);
    EXPECT_EQ(column->GetColor(), 0u);
    EXPECT_FALSE(column->IsPrimary());
    EXPECT_EQ(column->GetWidth(), 55);
    const CRow* row = grid.AddRow("Hip", 30);
    EXPECT_EQ(row->GetHeight(), 30);
    EXPECT_FALSE(row->IsPrimary());
    EXPECT_EQ(grid.GetAsVariant("Hip", "XL").GetType(), VAR_EMPTY);
    EXPECT_EQ(grid.GetUnit(), UNIT_CM);

    // Built outside any grid: default width 100, height 25, index -1, and SetIndex fails since
    // there is nothing to move within.
    CColumn loose;
    CRow free;
    EXPECT_EQ(loose.GetWidth(), 100);
    EXPECT_EQ(free.GetHeight(), 25);
    EXPECT_EQ(loose.GetIndex(), -1);
    EXPECT_FALSE(loose.SetIndex(0));
    // Only the low 24 bits are kept: 0xFF123456 reads back as 0x123456.
    loose.SetColor(0xFF123456);
    EXPECT_EQ(loose.GetColor(), 0x123456u);
}

TEST(Grid, InsertingShiftsCellsAndRenumbers)
{
    CGrid grid;
    MakeSizeTable(grid);
    for (int c = 0; c < 4; ++c)
        grid.SetAsInt(0, c, c);

    // Positions above the count, 5 here, and negative positions are refused and add nothing.
    EXPECT_EQ(grid.InsertColumn(5, "XXL", 60), nullptr);
    EXPECT_EQ(grid.InsertColumn(-1, "XXS", 60), nullptr);
    EXPECT_EQ(grid.GetColumnCount(), 4);

    ASSERT_NE(grid.InsertColumn(1, "S+", 60), nullptr);
    // After S+ the count is 5, so inserting at 5 appends.
    ASSERT_NE(grid.InsertColumn(5, "End", 60), nullptr); // count appends
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"S", "S+", "M", "L", "...", "End"}));
    // The new columns get empty cells and the old values shift right with their columns.
    EXPECT_EQ(Texts(grid, 0), (std::vector<wxString>{"0", "", "1", "2", "3", ""}));

    // With two rows, position 3 is above the count and refused.
    EXPECT_EQ(grid.InsertRow(3, "Hip", 20), nullptr);
    ASSERT_NE(grid.InsertRow(0, "Neck", 20), nullptr);
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Neck", "Bust", "Waist"}));
    EXPECT_EQ(grid.GetAsString("Bust", "L"), "2");
    ExpectConsistent(grid);
}

TEST(Grid, RemovingTakesCellsAlongAndRenumbers)
{
    CGrid grid;
    MakeSizeTable(grid);
    for (int c = 0; c < 4; ++c)
        grid.SetAsInt(1, c, 10 + c);
    // An unknown name returns false and leaves the table as it was.
    EXPECT_FALSE(grid.RemoveColumn("XL"));
    EXPECT_TRUE(grid.RemoveColumn("S"));
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"M", "L", "..."}));
    // Row 1 held 10 to 13; removing S drops its 10, and the rest stay under their own columns.
    EXPECT_EQ(Texts(grid, 1), (std::vector<wxString>{"11", "12", "13"}));
    EXPECT_EQ(grid.GetColumn("S"), nullptr);

    EXPECT_FALSE(grid.RemoveRow("Hip"));
    EXPECT_TRUE(grid.RemoveRow("Bust"));
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Waist"}));
    EXPECT_EQ(grid.GetAsString("Waist", "L"), "12");
    ExpectConsistent(grid);
}

TEST(Grid, RenamingOntoATakenNameSwapsTheNames)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetAsString("Bust", "S", "80");
    // S is renamed to M, the name column 1 holds. The two columns swap names and each keeps its
    // cells, so the "80" is now found under "M".
    grid.GetColumn("S")->SetName("M");
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"M", "S", "L", "..."}));
    EXPECT_EQ(grid.GetAsString("Bust", "M"), "80");
    // The column that was M and primary now carries the name S and is still primary.
    EXPECT_TRUE(grid.GetColumn("S")->IsPrimary()) << "the flag stays with the column";
    ExpectConsistent(grid);

    // Renaming Waist to the taken name Bust swaps the two names again.
    grid.GetRow("Waist")->SetName("Bust");
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Waist", "Bust"}));
    // A name nobody holds is a plain rename, so Waist no longer exists.
    grid.GetRow(0)->SetName("Hip");
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Hip", "Bust"}));
    EXPECT_EQ(grid.GetRow("Waist"), nullptr);
    // Renaming a row to the name it already has changes nothing.
    grid.GetRow(1)->SetName("Bust");
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Hip", "Bust"}));
    ExpectConsistent(grid);
}

TEST(Grid, MovingRowsAndColumns)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.AddRow("Hip", 20);
    for (int c = 0; c < 4; ++c)
        grid.SetAsInt(0, c, c);

    CRow* bust = grid.GetRow("Bust");
    // With three rows, 4 and -1 are refused, and 3, the count, moves the row to the end.
    EXPECT_FALSE(bust->SetIndex(4));
    EXPECT_FALSE(bust->SetIndex(-1));
    // The target counts positions before the row is taken out: it lands before the row now at that
    // position, so Bust ends at index 2, not 3.
    EXPECT_TRUE(bust->SetIndex(3)); // count: to the end
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Waist", "Hip", "Bust"}));
    EXPECT_TRUE(bust->SetIndex(0));
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Bust", "Waist", "Hip"}));
    // Moving a row to the index it already has still reports success.
    EXPECT_TRUE(bust->SetIndex(0));
    // Hip moves from 2 to land before Waist, which was at 1.
    EXPECT_TRUE(grid.GetRow("Hip")->SetIndex(1));
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Bust", "Hip", "Waist"}));
    ExpectConsistent(grid);

    // A column takes its cell along in every row.
    CColumn* s = grid.GetColumn("S");
    EXPECT_FALSE(s->SetIndex(5));
    // S moves from 0 to before "...", which was at 3, so S ends at index 2; row 0 had 0 to 3 in
    // column order.
    EXPECT_TRUE(s->SetIndex(3)); // before "..."
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"M", "L", "S", "..."}));
    EXPECT_EQ(Texts(grid, 0), (std::vector<wxString>{"1", "2", "0", "3"}));
    // Moving to 0 puts "..." first, and every row's cells follow.
    EXPECT_TRUE(grid.GetColumn("...")->SetIndex(0));
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"...", "M", "L", "S"}));
    EXPECT_EQ(Texts(grid, 0), (std::vector<wxString>{"3", "1", "2", "0"}));
    EXPECT_EQ(grid.GetAsString("Bust", "S"), "0");
    ExpectConsistent(grid);
}

TEST(Grid, OnlyOneRowAndOneColumnArePrimary)
{
    CGrid grid;
    MakeSizeTable(grid);
    EXPECT_EQ(grid.GetPrimary(false), "M");
    // GetPrimary gives the name, or "" when nothing is primary.
    EXPECT_EQ(grid.GetPrimary(true), "");
    // Making L primary clears M's flag.
    EXPECT_TRUE(grid.SetPrimary(false, "L"));
    EXPECT_EQ(grid.GetPrimary(false), "L");
    EXPECT_FALSE(grid.GetColumn("M")->IsPrimary());
    // An unknown name returns false and keeps the current primary.
    EXPECT_FALSE(grid.SetPrimary(false, "XL"));
    EXPECT_EQ(grid.GetPrimary(false), "L");

    EXPECT_TRUE(grid.SetPrimary(true, "Waist"));
    EXPECT_EQ(grid.GetPrimary(true), "Waist");
    // Clearing the flag on a row that lacks it leaves the other row's flag alone.
    grid.GetRow("Bust")->SetAsPrimary(false); // clears only its own
    EXPECT_EQ(grid.GetPrimary(true), "Waist");
    grid.GetRow("Waist")->SetAsPrimary(false);
    EXPECT_EQ(grid.GetPrimary(true), "");
}

TEST(Grid, FillEmptyByBaseCopiesThePrimaryTexts)
{
    CGrid grid;
    MakeSizeTable(grid);
    // Clearing the flag leaves no primary column, so the fill below has no base.
    grid.GetColumn("M")->SetAsPrimary(false);
    grid.SetAsString("Bust", "M", "40");
    EXPECT_FALSE(grid.FillEmptyByBase(false)) << "no primary column";
    EXPECT_EQ(grid.GetAsVariant("Bust", "S").GetType(), VAR_EMPTY);

    grid.SetPrimary(false, "M");
    grid.SetAsString("Bust", "L", "44");
    // Each empty cell in a row takes the text of that row's primary-column cell: S and "..." get
    // 40, and L keeps its 44.
    EXPECT_TRUE(grid.FillEmptyByBase(false));
    EXPECT_EQ(Texts(grid, 0), (std::vector<wxString>{"40", "40", "44", "40"}));
    EXPECT_EQ(grid.GetAsVariant("Bust", "S").GetType(), VAR_TEXT);
    EXPECT_EQ(grid.GetAsVariant("Waist", "S").GetType(), VAR_EMPTY) << "the base cell is empty";
    // A second fill finds no empty cell with a non-empty base and returns false.
    EXPECT_FALSE(grid.FillEmptyByBase(false)) << "nothing left to fill";

    grid.SetAsFloat("Waist", "...", 2.5f);
    // A default CVariant is empty, so this empties the Bust cell under "...".
    grid.SetAsVariant("Bust", "...", CVariant());
    grid.SetPrimary(true, "Waist");
    // Filling by the primary row works down each column. The empty Bust cell under "..." takes
    // "2.5" as text although the base is a float. Waist's own empty cells stay empty.
    EXPECT_TRUE(grid.FillEmptyByBase(true));
    EXPECT_EQ(Texts(grid, 0), (std::vector<wxString>{"40", "40", "44", "2.5"}));
    EXPECT_EQ(grid.GetAsVariant("Bust", "...").GetType(), VAR_TEXT);
    EXPECT_EQ(Texts(grid, 1), (std::vector<wxString>{"", "", "", "2.5"}));
}

TEST(Grid, SetUnitConvertsTheCellsWithText)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetAsString("Bust", "S", "2.5");
    grid.SetAsString("Bust", "M", "wide");
    grid.SetAsInt("Bust", "L", 3);

    // Setting the unit already in use converts nothing, so the text stays text.
    grid.SetUnit(UNIT_CM);
    EXPECT_EQ(grid.GetAsVariant("Bust", "S").GetType(), VAR_TEXT);

    // Going from cm to mm multiplies each non-empty cell by 10 and stores a float. "2.5" gives 25,
    // "wide" gives 0 and the int 3 gives 30; empty cells stay empty.
    grid.SetUnit(UNIT_MM);
    EXPECT_EQ(grid.GetUnit(), UNIT_MM);
    EXPECT_EQ(grid.GetAsVariant("Bust", "S").GetType(), VAR_FLOAT);
    EXPECT_EQ(grid.GetAsFloat("Bust", "S"), 25.0f);
    EXPECT_EQ(grid.GetAsVariant("Bust", "M").GetType(), VAR_FLOAT);
    EXPECT_EQ(grid.GetAsFloat("Bust", "M"), 0.0f);
    EXPECT_EQ(grid.GetAsFloat("Bust", "L"), 30.0f);
    EXPECT_EQ(grid.GetAsVariant("Waist", "S").GetType(), VAR_EMPTY);
    EXPECT_EQ(grid.GetAsVariant("Bust", "...").GetType(), VAR_EMPTY);
}

TEST(Grid, FreeKeepsTheUnitAndCleanDataKeepsTheShape)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetUnit(UNIT_INCH);
    grid.SetAsFloat(0, 0, 1.5f);
    // CleanData empties the cells but keeps the names, the primary column and the unit.
    grid.CleanData();
    EXPECT_EQ(ColumnNames(grid), (std::vector<wxString>{"S", "M", "L", "..."}));
    EXPECT_EQ(RowNames(grid), (std::vector<wxString>{"Bust", "Waist"}));
    EXPECT_EQ(grid.GetAsVariant(0, 0).GetType(), VAR_EMPTY);
    EXPECT_EQ(grid.GetPrimary(false), "M");
    EXPECT_EQ(grid.GetUnit(), UNIT_INCH);
    // Free drops every row and column, so lookups give nullptr and -1, but the unit stays.
    grid.Free();
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumn("M"), nullptr);
    EXPECT_EQ(grid.GetRowIndex("Bust"), -1);
    EXPECT_EQ(grid.GetUnit(), UNIT_INCH);
}

TEST(Grid, CopiesAreDeepAndOwnTheirRowsAndColumns)
{
    CGrid grid;
    MakeSizeTable(grid);
    grid.SetUnit(UNIT_MM);
    grid.SetAsFloat("Bust", "M", 880.5f);
    grid.GetColumn("L")->SetColor(0xFF0000);
    grid.GetRow("Waist")->SetColor(0x00FF00);
    grid.SetPrimary(true, "Waist");
    grid.GetColumn("S")->SetDataType(VAR_FLOAT);

    CGrid copy(grid);
    // Clone returns a new heap grid that the caller deletes.
    CGrid* clone = grid.Clone();
    CGrid assigned;
    assigned.AddColumn("old", 10);
    // Assignment replaces the target's old column entirely.
    assigned = grid;
    for (const CGrid* other : std::vector<const CGrid*>{&copy, clone, &assigned})
    {
        EXPECT_EQ(ColumnNames(*other), ColumnNames(grid));
        EXPECT_EQ(RowNames(*other), RowNames(grid));
        EXPECT_EQ(other->GetUnit(), UNIT_MM);
        EXPECT_EQ(other->GetAsVariant("Bust", "M").GetType(), VAR_FLOAT);
        EXPECT_EQ(other->GetAsFloat("Bust", "M"), 880.5f);
        EXPECT_EQ(other->GetColumn("L")->GetColor(), 0xFF0000u);
        EXPECT_EQ(other->GetRow("Waist")->GetColor(), 0x00FF00u);
        EXPECT_EQ(other->GetPrimary(false), "M");
        EXPECT_EQ(other->GetPrimary(true), "Waist");
        EXPECT_EQ(other->GetColumn("S")->GetDataType(), VAR_FLOAT);
        ExpectConsistent(*other);
    }
    // Changes to the copy must not reach the source, through its cells or through its column
    // names.
    copy.SetAsString("Bust", "M", "1");
    copy.GetColumn("L")->SetName("XL");
    EXPECT_EQ(grid.GetAsFloat("Bust", "M"), 880.5f);
    EXPECT_NE(grid.GetColumn("L"), nullptr);
    delete clone;

    // Self-assignment must leave the content intact.
    assigned = assigned;
    EXPECT_EQ(assigned.GetAsFloat("Bust", "M"), 880.5f);
}

TEST(Row, CloneCopiesEverythingButIsNotLinked)
{
    CGrid grid;
    MakeSizeTable(grid);
    CRow* bust = grid.GetRow("Bust");
    bust->SetAsString("S", "80");
    bust->SetColor(0x123456);
    bust->SetAsPrimary(true);
    // The clone keeps the name, cells, color, flag and grid pointer, but the grid's row count
    // stays 2: it is not inserted.
    CRow* clone = bust->Clone();
    EXPECT_EQ(clone->GetName(), "Bust");
    EXPECT_EQ(clone->GetGridCtrl(), &grid);
    EXPECT_EQ(clone->GetAsString(0), "80");
    EXPECT_EQ(clone->GetColor(), 0x123456u);
    EXPECT_TRUE(clone->IsPrimary());
    EXPECT_EQ(grid.GetRowCount(), 2);
    // Freeing the clone empties only its own cells, so index 0 gives the outside answer while the
    // source row keeps "80".
    clone->Free();
    EXPECT_EQ(clone->GetAsVariant(0).GetType(), VAR_INT) << "no cells left";
    delete clone;
    EXPECT_EQ(bust->GetAsString(0), "80");
}

TEST(Column, CloneCopiesEverythingButIsNotLinked)
{
    CGrid grid;
    MakeSizeTable(grid);
    CColumn* m = grid.GetColumn("M");
    m->SetColor(0x00FF00);
    m->SetDataType(VAR_DOUBLE);
    // The clone keeps M's width, color, data type and primary flag and points to the same grid,
    // but the grid still has 4 columns.
    CColumn* clone = m->Clone();
    EXPECT_EQ(clone->GetName(), "M");
    EXPECT_EQ(clone->GetWidth(), 60);
    EXPECT_EQ(clone->GetColor(), 0x00FF00u);
    EXPECT_EQ(clone->GetDataType(), VAR_DOUBLE);
    EXPECT_TRUE(clone->IsPrimary());
    EXPECT_EQ(clone->GetGridCtrl(), &grid);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    delete clone;
}

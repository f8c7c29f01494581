/*
 * Checks the binary record that CGrid writes for a garment's size table, and how it reads one
 * back. Helpers save a grid into a CMemFile and return its bytes, or attach given bytes and load
 * them, so most tests compare whole records byte for byte. A record holds a tag, a layout version
 * and a unit, then the column count and columns, then the row count and rows, each row carrying
 * its cells as text. The loading tests require that a refused record leaves the receiving grid
 * exactly as it was, which ExpectUnchangedTarget checks against bytes saved beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <wx/file.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "tests/garvel/foundation/RecordBytes.h"
#include "tests/support/TempDir.h"

namespace {
using RecordBytes::Record;

// The tag takes 13 bytes in the record, as the 29-byte empty table shows, and the offsets in the
// damaged-record test depend on that.
const char GridTag[] = "SizeGridData";

// A failed Save is reported here as a test failure rather than returned, so callers compare bytes
// without checking a flag.
std::string Saved(const CGrid& grid)
{
    CMemFile f;
    EXPECT_TRUE(grid.Save(&f));
    return RecordBytes::Of(f);
}

// Returns Load's answer so tests can assert both acceptance and refusal on the same grid they
// inspect afterwards.
bool LoadBytes(CGrid& grid, const std::string& bytes)
{
    CMemFile f;
    RecordBytes::Attach(f, bytes);
    return grid.Load(&f);
}

// A garment's size table with something of every kind in it.
void MakeRichTable(CGrid& grid)
{
    grid.SetUnit(UNIT_MM);
    // The widths come out 60 to 63 and the last colour is 0, so a loaded table shows whether each
    // column kept its own width and colour.
    const wxString sizes[] = {"S", "M", "L", "..."};
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0};
    for (int i = 0; i < 4; ++i)
        grid.AddColumn(sizes[i], 60 + i)->SetColor(colours[i]);
    // false marks a column as primary and true marks a row, as the GetPrimary checks after loading
    // show.
    grid.SetPrimary(false, "M");
    grid.GetColumn("L")->SetDataType(VAR_DOUBLE);
    // A UTF-8 row name, and later a UTF-8 cell text, check that non-ASCII text survives the round
    // trip.
    CRow* bust = grid.AddRow(wxString::FromUTF8("胸围"), 20);
    bust->SetColor(0x808080);
    CRow* waist = grid.AddRow("Waist", 22);
    grid.SetPrimary(true, "Waist");
    // Each bust cell holds a different type (int, float, double, bool), so saving must turn each
    // kind into text.
    bust->SetAsInt(0, -3);
    bust->SetAsFloat(1, 12.5f);
    bust->SetAsDouble(2, 0.1);
    bust->SetAsBool(3, true);
    waist->SetAsByte(0, 7);
    waist->SetAsDate(1, wxDateTime(wxLongLong(wxLL(1700000000000))));
    waist->SetAsString(2, wxString::FromUTF8("模板 x"));
    // waist, "..." stays empty
}

// The table that every damaged read must leave alone: a size table with its
// trailing column.
void MakeTarget(CGrid& grid)
{
    // The unit differs from the rich table's, so a partial load that overwrote the unit would
    // show.
    grid.SetUnit(UNIT_INCH);
    grid.AddColumn("XS", 60);
    grid.AddColumn("...", 60);
    grid.SetPrimary(false, "XS");
    grid.AddRow("Hip", 20);
    grid.SetAsString("Hip", "XS", "36");
}

// Besides the saved bytes, it checks that the "..." column still reports this grid as its owner
// and that a cell still reads "36", which a byte comparison alone could miss.
void ExpectUnchangedTarget(const CGrid& grid, const std::string& before)
{
    EXPECT_EQ(Saved(grid), before);
    EXPECT_EQ(grid.GetUnit(), UNIT_INCH);
    ASSERT_NE(grid.GetColumn("..."), nullptr);
    EXPECT_EQ(grid.GetColumn("...")->GetGridCtrl(), &grid);
    EXPECT_EQ(grid.GetAsString("Hip", "XS"), "36");
}
} // namespace

TEST(SizeTable, AnEmptyTableIsTwentyNineBytes)
{
    CGrid grid;
    grid.SetUnit(UNIT_INCH16);
    // 13 tag bytes plus four 4-byte integers (version, unit, column count 0, row count 0) give the
    // 29 checked below.
    const std::string expected = Record().Tag(GridTag).I32(0x00010001).I32(UNIT_INCH16).I32(0).I32(0).bytes;
    EXPECT_EQ(Saved(grid), expected);
    EXPECT_EQ(expected.size(), 29u);

    CGrid other;
    MakeRichTable(other);
    // Loading the empty record into a full table must drop its columns and rows and take the
    // record's unit, not merge with what was there.
    ASSERT_TRUE(LoadBytes(other, expected));
    EXPECT_EQ(other.GetColumnCount(), 0);
    EXPECT_EQ(other.GetRowCount(), 0);
    EXPECT_EQ(other.GetUnit(), UNIT_INCH16);
}

TEST(SizeTable, RecordsHaveTheirFieldsInOrder)
{
    CGrid grid;
    grid.SetUnit(UNIT_CM);
    grid.AddColumn("S", 60)->SetColor(0x0000FF);
    grid.SetPrimary(false, "S");
    grid.AddRow("B", 20)->SetColor(0x00FF00);
    grid.SetAsFloat(0, 0, 1.5f);
    // The float 1.5 is stored as the text "1.5"; column S, made primary, has flag 1, while row B,
    // not primary, has 0.
    const std::string expected = Record()
                                     .Tag(GridTag)
                                     .I32(0x00010001)
                                     .I32(UNIT_CM)
                                     .I32(1)
                                     // column: type, name, width, colour, flag
                                     .U16(VAR_TEXT)
                                     .Str("S")
                                     .I32(60)
                                     .U32(0x0000FF)
                                     .U8(1)
                                     .I32(1)
                                     // row: name, height, cells, flag, colour
                                     .Str("B")
                                     .I32(20)
                                     .I32(1)
                                     .Str("1.5")
                                     .U8(0)
                                     .U32(0x00FF00)
                                     .bytes;
    EXPECT_EQ(Saved(grid), expected);
}

TEST(SizeTable, SavingTheLoadedTableGivesTheSameBytes)
{
    CGrid grid;
    MakeRichTable(grid);
    const std::string first = Saved(grid);
    // Saving must not change the table, so two saves in a row give the same bytes.
    EXPECT_EQ(Saved(grid), first) << "saving twice";

    CGrid loaded;
    ASSERT_TRUE(LoadBytes(loaded, first));
    // Each further load and save must reproduce the first bytes exactly, so nothing is lost or
    // reordered in a round trip.
    EXPECT_EQ(Saved(loaded), first);
    CGrid again;
    ASSERT_TRUE(LoadBytes(again, Saved(loaded)));
    EXPECT_EQ(Saved(again), first);

    // Every cell comes back as text and still converts to what was set.
    for (int r = 0; r < loaded.GetRowCount(); ++r)
    {
        for (int c = 0; c < loaded.GetColumnCount(); ++c)
            EXPECT_EQ(loaded.GetAsVariant(r, c).GetType(), VAR_TEXT) << r << "," << c;
    }
    const CRow* bust = loaded.GetRow(wxString::FromUTF8("胸围"));
    ASSERT_NE(bust, nullptr);
    EXPECT_EQ(bust->GetAsInt(0), -3);
    EXPECT_EQ(bust->GetAsFloat(1), 12.5f);
    EXPECT_EQ(bust->GetAsDouble(2), 0.1);
    EXPECT_TRUE(bust->GetAsBool(3));
    // The bool true, now stored as text, reads back as -1 through GetAsInt.
    EXPECT_EQ(bust->GetAsInt(3), -1);
    const CRow* waist = loaded.GetRow("Waist");
    EXPECT_EQ(waist->GetAsByte(0), 7);
    EXPECT_EQ(waist->GetAsDate(1), wxDateTime(wxLongLong(wxLL(1700000000000))));
    EXPECT_EQ(waist->GetAsString(2), wxString::FromUTF8("模板 x"));
    EXPECT_EQ(waist->GetAsString(3), "");
    EXPECT_TRUE(waist->GetAsBool(3)) << "an empty text is no number";

    EXPECT_EQ(loaded.GetUnit(), UNIT_MM);
    EXPECT_EQ(loaded.GetPrimary(false), "M");
    EXPECT_EQ(loaded.GetPrimary(true), "Waist");
    EXPECT_EQ(loaded.GetColumn("S")->GetColor(), 0x0000FFu);
    EXPECT_EQ(loaded.GetColumn("L")->GetDataType(), VAR_DOUBLE);
    // The "..." column was added with i = 3, so its width is 60 + 3 = 63.
    EXPECT_EQ(loaded.GetColumn("...")->GetWidth(), 63);
    EXPECT_EQ(bust->GetHeight(), 20);
    EXPECT_EQ(bust->GetColor(), 0x808080u);
    // Indices are rebuilt on load: Waist is the second row, and column 2 reports its own index 2.
    EXPECT_EQ(loaded.GetRowIndex("Waist"), 1);
    EXPECT_EQ(loaded.GetColumn(2)->GetIndex(), 2);
    EXPECT_EQ(waist->GetGridCtrl(), &loaded);
}

TEST(SizeTable, ANumberThatIsNoNumberReadsAsZero)
{
    CGrid grid;
    grid.AddColumn("A", 60);
    grid.AddColumn("B", 60);
    grid.AddRow("R", 20);
    grid.SetAsFloat(0, 0, 12.5f);
    grid.SetAsString(0, 1, "loose");
    CGrid loaded;
    ASSERT_TRUE(LoadBytes(loaded, Saved(grid)));
    EXPECT_EQ(loaded.GetAsFloat(0, 0), 12.5f);
    // "loose" is no number, so as a float it reads 0, while 12.5 survives as text.
    EXPECT_EQ(loaded.GetAsFloat(0, 1), 0.0f);
}

TEST(SizeTable, OlderAndNewerLayoutsLoad)
{
    struct Case
    {
        const char* what;
        int32_t version;
        bool unit;
        bool columnType;
        UNIT expectedUnit;
    };
    // Versions below 0x00010001, negative ones included, have no unit field and load as
    // centimetres; the later version has a unit but no column type, so its column loads as text.
    const Case cases[] = {
        {"first layout, no unit", 0x00010000, false, true, UNIT_CM},
        {"negative version, no unit", -5, false, true, UNIT_CM},
        {"current layout", 0x00010001, true, true, UNIT_INCH},
        {"later layout, no column type", 0x00010002, true, false, UNIT_INCH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Record r;
        r.Tag(GridTag).I32(c.version);
        if (c.unit)
            r.I32(UNIT_INCH);
        r.I32(1);
        if (c.columnType)
            r.U16(VAR_FLOAT);
        // The colour stored as 0xFF0000FF is expected back as 0x0000FF, so only its low 24 bits
        // are kept.
        r.Str("S").I32(60).U32(0xFF0000FF).U8(1);
        r.I32(1).Str("B").I32(20).I32(1).Str("7").U8(1).U32(0x10203);
        CGrid grid;
        // Starting in millimetres shows that old layouts get centimetres as a default instead of
        // keeping the previous unit.
        grid.SetUnit(UNIT_MM);
        ASSERT_TRUE(LoadBytes(grid, r.bytes));
        EXPECT_EQ(grid.GetUnit(), c.expectedUnit);
        ASSERT_EQ(grid.GetColumnCount(), 1);
        EXPECT_EQ(grid.GetColumn(0)->GetDataType(), c.columnType ? VAR_FLOAT : VAR_TEXT);
        EXPECT_EQ(grid.GetColumn(0)->GetColor(), 0x0000FFu);
        EXPECT_TRUE(grid.GetColumn(0)->IsPrimary());
        EXPECT_EQ(grid.GetAsInt("B", "S"), 7);
        EXPECT_TRUE(grid.GetRow("B")->IsPrimary());
        EXPECT_EQ(grid.GetRow("B")->GetColor(), 0x10203u);
    }
}

TEST(SizeTable, RowsWithTooFewOrTooManyCellsGetOnePerColumn)
{
    Record r;
    r.Tag(GridTag).I32(0x00010001).I32(UNIT_CM).I32(2);
    r.U16(VAR_TEXT).Str("S").I32(60).U32(0).U8(0);
    r.U16(VAR_TEXT).Str("M").I32(60).U32(0).U8(0);
    r.I32(2);
    // Short has one cell for two columns and Long has three; loading pads the first with an empty
    // cell and drops Long's third.
    r.Str("Short").I32(20).I32(1).Str("1").U8(0).U32(0);
    r.Str("Long").I32(20).I32(3).Str("1").Str("2").Str("3").U8(0).U32(0);
    CGrid grid;
    ASSERT_TRUE(LoadBytes(grid, r.bytes));
    EXPECT_EQ(grid.GetAsString("Short", "S"), "1");
    EXPECT_EQ(grid.GetAsVariant("Short", "M").GetType(), VAR_EMPTY);
    EXPECT_EQ(grid.GetAsString("Long", "M"), "2");
    EXPECT_EQ(grid.GetRow("Long")->GetAsVariant(2).GetType(), VAR_INT) << "the surplus cell is gone";

    // Saved again, both rows have one cell per column.
    CGrid again;
    ASSERT_TRUE(LoadBytes(again, Saved(grid)));
    EXPECT_EQ(Saved(again), Saved(grid));
    // A column added after loading gives the Long row an empty cell in it.
    grid.AddColumn("L", 60);
    EXPECT_EQ(grid.GetAsString("Long", "L"), "");
}

TEST(SizeTable, ALaterDuplicateNameTakesTheMapEntry)
{
    Record r;
    r.Tag(GridTag).I32(0x00010001).I32(UNIT_CM).I32(2);
    r.U16(VAR_TEXT).Str("S").I32(60).U32(0).U8(0);
    r.U16(VAR_TEXT).Str("S").I32(70).U32(0).U8(0);
    r.I32(2);
    r.Str("R").I32(20).I32(2).Str("a").Str("b").U8(0).U32(0);
    r.Str("R").I32(20).I32(2).Str("c").Str("d").U8(0).U32(0);
    CGrid grid;
    ASSERT_TRUE(LoadBytes(grid, r.bytes));
    // Both columns named S are kept, but the name lookup lands on the later one (index 1, width
    // 70), and the row lookup on the second R, whose cell there is "d".
    EXPECT_EQ(grid.GetColumnIndex("S"), 1);
    EXPECT_EQ(grid.GetColumn("S")->GetWidth(), 70);
    EXPECT_EQ(grid.GetAsString("R", "S"), "d");
    // Renaming the first of two equal names leaves the second reachable.
    grid.GetColumn(0)->SetName("M");
    EXPECT_EQ(grid.GetColumnIndex("M"), 0);
    EXPECT_EQ(grid.GetColumnIndex("S"), 1);
}

TEST(SizeTable, LoadReadsAtThePositionAndStopsAfterTheRecord)
{
    CGrid grid;
    MakeRichTable(grid);
    CMemFile f;
    f.Write(int32_t(11));
    ASSERT_TRUE(grid.Save(&f));
    f.Write(int32_t(22));
    // Skips the leading int 11 so that Load starts at the record, not at the start of the file.
    f.SeekFromBegin(4);
    CGrid loaded;
    ASSERT_TRUE(loaded.Load(&f));
    int32_t after = 0;
    ASSERT_TRUE(f.Read(after));
    // Reading 22 straight after Load proves Load consumed exactly the record's bytes.
    EXPECT_EQ(after, 22);

    // Null file pointers are refused, for loading and saving alike.
    EXPECT_FALSE(loaded.Load(static_cast<CMemFile*>(nullptr)));
    EXPECT_FALSE(grid.Save(static_cast<CMemFile*>(nullptr)));
    EXPECT_FALSE(loaded.Load(static_cast<wxFile*>(nullptr)));
}

TEST(SizeTable, DamagedRecordsAreRefusedAndLeaveTheTableAsItWas)
{
    CGrid source;
    MakeRichTable(source);
    const std::string good = Saved(source);
    CGrid target;
    MakeTarget(target);
    const std::string before = Saved(target);

    // Cut off at every byte: the record always ends too early.
    for (size_t n = 0; n < good.size(); ++n)
    {
        SCOPED_TRACE(n);
        ASSERT_FALSE(LoadBytes(target, good.substr(0, n)));
        // Cuts from 0 bytes up to one byte short leave no prefix that is a full record, so each is
        // refused.
        ExpectUnchangedTarget(target, before);
    }

    // Absurd counts where counts stand: the column count after tag, version
    // and unit; the row count after the columns; each row's cell count after
    // its name and height.
    const size_t columnCount = 13 + 4 + 4;
    // The row count starts after the column count's 4 bytes and each column's record; a column's
    // length is found by saving that column alone.
    size_t at = columnCount + 4;
    for (int i = 0; i < source.GetColumnCount(); ++i)
    {
        CMemFile f;
        source.GetColumn(i)->Save(&f);
        at += size_t(f.GetLength());
    }
    const size_t rowCount = at;
    at += 4;
    std::vector<size_t> counts = {columnCount, rowCount};
    for (int i = 0; i < source.GetRowCount(); ++i)
    {
        int32_t nameLength = 0;
        std::memcpy(&nameLength, good.data() + at, 4);
        // A row's cell count follows its name string (a 4-byte length plus that many bytes) and
        // its 4-byte height.
        counts.push_back(at + 4 + size_t(nameLength) + 4);
        CMemFile f;
        source.GetRow(i)->Save(&f);
        at += size_t(f.GetLength());
    }
    // The walk must end exactly at the record's end, or the offsets would be wrong.
    ASSERT_EQ(at, good.size());
    for (const size_t offset : counts)
    {
        int32_t stored = 0;
        std::memcpy(&stored, good.data() + offset, 4);
        // Before anything is changed, the stored values must be the known counts (4 columns, 2
        // rows, 4 cells per row), so each offset really points at a count.
        ASSERT_EQ(stored, offset == columnCount ? 4 : offset == rowCount ? 2 : 4) << offset;
        // Negative values, both int32 extremes, 0x01000000 and the real count plus 1000 must all
        // be refused without touching the target.
        for (const int32_t absurd : {-1, INT32_MIN, INT32_MAX, 0x01000000, stored + 1000})
        {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " count " << absurd);
            std::string bad = good;
            std::memcpy(&bad[offset], &absurd, 4);
            ASSERT_FALSE(LoadBytes(target, bad));
            ExpectUnchangedTarget(target, before);
        }
    }

    // Any byte turned over, and any four bytes made huge or negative: never a
    // crash, and a refusal changes nothing.
    for (size_t i = 0; i < good.size(); ++i)
    {
        SCOPED_TRACE(i);
        std::string flipped = good;
        flipped[i] = char(flipped[i] ^ 0xFF);
        CGrid probe;
        MakeTarget(probe);
        // A flipped byte can still make a record that loads, so only refusals are checked against
        // the target; a load that succeeds just must not crash.
        if (!LoadBytes(probe, flipped))
            ExpectUnchangedTarget(probe, before);
        if (i + 4 <= good.size())
        {
            for (const int32_t huge : {INT32_MAX, -2})
            {
                std::string bad = good;
                std::memcpy(&bad[i], &huge, 4);
                CGrid other;
                MakeTarget(other);
                if (!LoadBytes(other, bad))
                    ExpectUnchangedTarget(other, before);
            }
        }
    }

    // Not a table at all.
    std::string wrongTag = good;
    // Changing only the tag's first letter is enough for a refusal.
    wrongTag[0] = 's';
    EXPECT_FALSE(LoadBytes(target, wrongTag));
    ExpectUnchangedTarget(target, before);
    // A tag one character short, padded with zero bytes to a plausible length, is refused too.
    EXPECT_FALSE(LoadBytes(target, std::string("SizeGridDat") + std::string(20, '\0')));
    ExpectUnchangedTarget(target, before);
}

TEST(SizeTable, ACellWithoutTextCannotBeSaved)
{
    TempDir dir;
    CGrid grid;
    MakeRichTable(grid);
    // A Missing variant has no text form, so the whole save fails.
    grid.SetAsVariant(0, 0, CVariant::Missing());
    CMemFile f;
    EXPECT_FALSE(grid.Save(&f));

    dir.Write("kept.sgd", "old contents");
    // The failing save to a path must leave the file's old contents in place.
    EXPECT_FALSE(grid.Save(dir.WxFile("kept.sgd")));
    EXPECT_EQ(dir.Read("kept.sgd"), "old contents");
    // Opened for appending, the file must still hold only its old contents after the refused save.
    wxFile file(dir.WxFile("kept.sgd"), wxFile::write_append);
    EXPECT_FALSE(grid.Save(&file));
    file.Close();
    EXPECT_EQ(dir.Read("kept.sgd"), "old contents");
}

TEST(SizeTable, TheFileHoldsTheRecordAlone)
{
    TempDir dir;
    CGrid grid;
    MakeRichTable(grid);
    const std::string bytes = Saved(grid);
    ASSERT_TRUE(grid.Save(dir.WxFile("table.sgd")));
    EXPECT_EQ(dir.Read("table.sgd"), bytes);
    ASSERT_TRUE(grid.Save(dir.WxFile("table.sgd"))) << "an existing file is replaced";
    EXPECT_EQ(dir.Read("table.sgd"), bytes);

    CGrid loaded;
    ASSERT_TRUE(loaded.Load(dir.WxFile("table.sgd")));
    EXPECT_EQ(Saved(loaded), bytes);

    CGrid target;
    MakeTarget(target);
    const std::string before = Saved(target);
    EXPECT_FALSE(target.Load(dir.WxFile("missing.sgd")));
    ExpectUnchangedTarget(target, before);
    EXPECT_FALSE(grid.Save(dir.WxFile("no/such/folder.sgd")));
    // Cuts of 0 bytes, 12 bytes (short of the 13-byte tag), half and one byte short must each be
    // refused.
    for (const size_t n : {size_t(0), size_t(12), bytes.size() / 2, bytes.size() - 1})
    {
        dir.Write("cut.sgd", bytes.substr(0, n));
        EXPECT_FALSE(target.Load(dir.WxFile("cut.sgd"))) << n;
        ExpectUnchangedTarget(target, before);
    }
}

TEST(SizeTable, OpenFilesAreReadAndWrittenAtTheirPosition)
{
    TempDir dir;
    CGrid grid;
    MakeRichTable(grid);
    const std::string bytes = Saved(grid);
    {
        wxFile file(dir.WxFile("mixed.bin"), wxFile::write);
        file.Write("HEAD", 4);
        ASSERT_TRUE(grid.Save(&file));
        file.Write("TAIL", 4);
    }
    EXPECT_EQ(dir.Read("mixed.bin"), "HEAD" + bytes + "TAIL");

    wxFile file(dir.WxFile("mixed.bin"), wxFile::read);
    // Past "HEAD", so Load starts at the record and must stop before "TAIL".
    file.Seek(4);
    CGrid loaded;
    ASSERT_TRUE(loaded.Load(&file));
    EXPECT_EQ(Saved(loaded), bytes);
    char tail[4] = {};
    ASSERT_EQ(file.Read(tail, 4), 4);
    EXPECT_EQ(std::string(tail, 4), "TAIL");

    // A row and a column read and write their own records the same way.
    wxFile parts(dir.WxFile("parts.bin"), wxFile::write);
    ASSERT_TRUE(grid.GetColumn("L")->Save(&parts));
    ASSERT_TRUE(grid.GetRow("Waist")->Save(&parts));
    parts.Close();
    wxFile in(dir.WxFile("parts.bin"), wxFile::read);
    CColumn column;
    CRow row;
    ASSERT_TRUE(column.Load(&in));
    ASSERT_TRUE(row.Load(&in));
    // The column and row records together fill the file, so each Load read exactly its own record.
    EXPECT_TRUE(in.Eof());
    EXPECT_EQ(column.GetName(), "L");
    EXPECT_EQ(column.GetDataType(), VAR_DOUBLE);
    EXPECT_EQ(row.GetName(), "Waist");
    EXPECT_EQ(row.GetAsString(2), wxString::FromUTF8("模板 x"));
}

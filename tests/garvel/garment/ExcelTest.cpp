/*
 * Drives the workbook class through its whole life. Create or Open chooses a file, and LoadSheet
 * picks a 1-based sheet that every cell and sheet-name call then works on. Destroy finishes the
 * workbook, writing it if it was created or changed, and ends the object's use. Python scripts
 * using openpyxl read the results independently and produce workbooks of another writer. The tests
 * cover the limits of cells, texts and sheet names, refusal of bad input, and that an earlier file
 * of the same name is replaced only by a fully written workbook.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "garvel/garment/Excel.h"
#include "tests/support/NoRoom.h"
#include "tests/support/RunPython.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf8.h"

namespace {
// The width of columns A to D of the first sheet, 0 where none is set.
const char* const WidthScript = R"PY(
import sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
widths = {}
for key, dim in ws.column_dimensions.items():
    for index in range(dim.min or 0, (dim.max or 0) + 1):
        if dim.customWidth:
            widths[openpyxl.utils.get_column_letter(index)] = dim.width
print(" ".join("%.1f" % widths.get(c, 0) for c in "ABCD"))
)PY";

// A workbook made by the other writer: text, numbers, a truth value.
const char* const WriteScript = R"PY(
import sys
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"] = "text"
ws["B1"] = 42
ws["C1"] = 2.5
ws["D1"] = True
ws["A2"] = " padded "
ws["B3"] = "\u6a21\u677f"
ws["C4"] = "two\nlines"
wb.create_sheet("Second")["A1"] = "x"
wb.properties.creator = "Someone"
wb.save(sys.argv[1])
)PY";

// The size table export of the design program, as it drives the workbook.
void ExportSizeTable(const wxString& path)
{
    // Sizes go across row 1 from column B and measure names down column A, so table value r, c
    // lands at row r + 2, column c + 2; the empty value leaves B3 empty.
    CExcel excel;
    ASSERT_TRUE(excel.Create(path));
    EXPECT_TRUE(excel.SetAuthor("Brevanta"));
    ASSERT_TRUE(excel.LoadSheet(1));
    EXPECT_TRUE(excel.SetSheetName(U("规格表")));
    const char* sizes[] = {"S", "M", "L"};
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(excel.SetValue(1, c + 2, sizes[c]));
    EXPECT_TRUE(excel.SetValue(2, 1, U("胸围")));
    EXPECT_TRUE(excel.SetValue(3, 1, "Waist"));
    const char* values[2][3] = {{"80", "84.5", "88"}, {"", "66", "70.25"}};
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(excel.SetValue(r + 2, c + 2, values[r][c]));
    }
    // The marker program writes to the second sheet.
    ASSERT_TRUE(excel.LoadSheet(2));
    EXPECT_TRUE(excel.SetSheetName("Marker"));
    EXPECT_TRUE(excel.SetValue(1, 1, " spaced "));
    // Only the second sheet gets its widths fitted; the export still ends with Destroy, which
    // writes the file.
    EXPECT_TRUE(excel.AutoFitColumnWidth());
    excel.Destroy();
}
} // namespace

TEST(Excel, ANewWorkbookHasThreeSheetsNamedAsUsual)
{
    TempDir dir;
    CExcel excel;
    // Before Create or Open there is no workbook, so even the author cannot be set.
    EXPECT_EQ(excel.GetSheetCount(), 0);
    EXPECT_FALSE(excel.LoadSheet(1)) << "no workbook yet";
    EXPECT_FALSE(excel.SetAuthor("x"));
    ASSERT_TRUE(excel.Create(dir.WxFile("new.xlsx")));
    EXPECT_EQ(excel.GetSheetCount(), 3);
    for (int n = 1; n <= 3; ++n)
    {
        ASSERT_TRUE(excel.LoadSheet(n));
        EXPECT_EQ(excel.GetSheetName(), wxString::Format("Sheet%d", n));
    }
    // A fresh sheet reports the full grid limits of the xlsx format, 1048576 rows by 16384
    // columns, not the used range.
    EXPECT_EQ(excel.GetRowCount(), 1048576);
    EXPECT_EQ(excel.GetColumnCount(), 16384);
    EXPECT_EQ(excel.GetAuthor(), "");
    // Create only prepares the workbook; nothing reaches the disk before Destroy.
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.xlsx"))) << "written when closed";

    // Without a sheet every cell operation fails softly.
    for (const int n : {0, 4, -1})
    {
        // Sheet 3 was loaded in the loop above, so these checks also show that a failed LoadSheet
        // leaves no sheet chosen rather than keeping the previous one.
        SCOPED_TRACE(n);
        EXPECT_FALSE(excel.LoadSheet(n));
        EXPECT_FALSE(excel.SetValue(1, 1, "x"));
        EXPECT_EQ(excel.GetValue(1, 1), "");
        EXPECT_FALSE(excel.SetSheetName("x"));
        EXPECT_EQ(excel.GetSheetName(), "");
        EXPECT_FALSE(excel.AutoFitColumnWidth());
        EXPECT_EQ(excel.GetRowCount(), 0);
        EXPECT_EQ(excel.GetColumnCount(), 0);
    }
    EXPECT_TRUE(excel.SetAuthor("x")) << "the author needs no sheet";
}

TEST(Excel, CellsOutsideTheSheetAndOverlongTextsAreRefused)
{
    TempDir dir;
    CExcel excel;
    ASSERT_TRUE(excel.Create(dir.WxFile("edge.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(1));
    struct Case
    {
        int row;
        int column;
        bool ok;
    };
    // Rows and columns count from 1; the last valid cell is row 1048576, column 16384, and one
    // step past either limit is refused and reads back empty.
    const Case cases[] = {{0, 1, false}, {1, 0, false}, {1048577, 1, false}, {1, 16385, false},
                          {1048576, 16384, true}, {1, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(excel.SetValue(c.row, c.column, "v"), c.ok);
        EXPECT_EQ(excel.GetValue(c.row, c.column), c.ok ? "v" : "");
    }
    // A cell holds at most 32767 characters; one more is refused.
    EXPECT_FALSE(excel.SetValue(2, 1, wxString('x', 32768)));
    EXPECT_TRUE(excel.SetValue(2, 1, wxString('x', 32767)));
    EXPECT_TRUE(excel.SetValue(1, 1, ""));
    EXPECT_EQ(excel.GetValue(1, 1), "") << "empty text empties the cell";
}

TEST(Excel, SheetNamesFollowTheFormatsRules)
{
    TempDir dir;
    CExcel excel;
    ASSERT_TRUE(excel.Create(dir.WxFile("names.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(1));
    struct Case
    {
        wxString name;
        bool ok;
    };
    const Case cases[] = {
        {"", false},          {wxString('n', 32), false}, {"a:b", false}, {"a\\b", false},
        {"a/b", false},       {"a?b", false},             {"a*b", false}, {"a[b", false},
        {"a]b", false},       {"'ab", false},             {"ab'", false}, {"sheet2", false},
        {wxString('n', 31), true}, {"a'b", true},         {U("规格表"), true}, {"SHEET1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name.utf8_str()));
        const wxString before = excel.GetSheetName();
        EXPECT_EQ(excel.SetSheetName(c.name), c.ok);
        // A refused name leaves the sheet's earlier name in place.
        EXPECT_EQ(excel.GetSheetName(), c.ok ? c.name : before);
    }
}

TEST(Excel, AnIndependentReaderSeesAuthorSheetNamesAndTexts)
{
    TempDir dir;
    ExportSizeTable(dir.WxFile("sizes.xlsx"));
    // The reader lists the author, the sheet names in order and each non-empty cell as quoted
    // text, so numbers written as text stay text and the empty B3 does not appear.
    const std::string expected = "author=Brevanta\n"
                                 "sheets=规格表|Marker|Sheet3\n"
                                 "规格表!B1='S'\n"
                                 "规格表!C1='M'\n"
                                 "规格表!D1='L'\n"
                                 "规格表!A2='胸围'\n"
                                 "规格表!B2='80'\n"
                                 "规格表!C2='84.5'\n"
                                 "规格表!D2='88'\n"
                                 "规格表!A3='Waist'\n"
                                 "规格表!C3='66'\n"
                                 "规格表!D3='70.25'\n"
                                 "Marker!A1=' spaced '\n";
    EXPECT_EQ(RunPython(dir, WorkbookDumpScript, dir.File("sizes.xlsx")).Text(), expected);
}

TEST(Excel, WhatWasSetReadsBackAfterDestroyAndOpen)
{
    TempDir dir;
    ExportSizeTable(dir.WxFile("sizes.xlsx"));
    CExcel excel;
    ASSERT_TRUE(excel.Open(dir.WxFile("sizes.xlsx")));
    EXPECT_EQ(excel.GetAuthor(), "Brevanta");
    EXPECT_EQ(excel.GetSheetCount(), 3);
    ASSERT_TRUE(excel.LoadSheet(1));
    EXPECT_EQ(excel.GetSheetName(), U("规格表"));
    EXPECT_EQ(excel.GetValue(1, 1), "");
    EXPECT_EQ(excel.GetValue(1, 3), "M");
    EXPECT_EQ(excel.GetValue(2, 1), U("胸围"));
    EXPECT_EQ(excel.GetValue(2, 3), "84.5");
    EXPECT_EQ(excel.GetValue(3, 2), "");
    EXPECT_EQ(excel.GetValue(3, 4), "70.25");
    ASSERT_TRUE(excel.LoadSheet(2));
    EXPECT_EQ(excel.GetSheetName(), "Marker");
    EXPECT_EQ(excel.GetValue(1, 1), " spaced ");
    ASSERT_TRUE(excel.LoadSheet(3));
    EXPECT_EQ(excel.GetSheetName(), "Sheet3");
    EXPECT_EQ(excel.GetValue(1, 1), "");
}

TEST(Excel, AwkwardTextsReadBackAsTheyWere)
{
    TempDir dir;
    // These texts must be escaped or kept intact: whitespace only, markup characters, tab,
    // newline, a control character, and text already in the _xHHHH_ escape form. They also include
    // non-ASCII text and a number-like string that must stay text.
    const wxString texts[] = {"  ",
                              "<a href=\"x\">&amp;</a>",
                              "tab\tand\nline",
                              wxString("bell\x07", 5) + "!",
                              "_x0041_ looks escaped",
                              "_x005F_",
                              U("模板 \u00e9"),
                              "-1e+20"};
    {
        CExcel excel;
        ASSERT_TRUE(excel.Create(dir.WxFile("texts.xlsx")));
        ASSERT_TRUE(excel.LoadSheet(3));
        for (size_t i = 0; i < std::size(texts); ++i)
            EXPECT_TRUE(excel.SetValue(int(i) + 1, 2, texts[i]));
        // The first object is finished before the second opens the same file.
        EXPECT_TRUE(excel.Destroy());
    }
    CExcel excel;
    ASSERT_TRUE(excel.Open(dir.WxFile("texts.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(3));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(excel.GetValue(int(i) + 1, 2), texts[i]) << i;
}

TEST(Excel, TheOldFileStaysUntilTheNewOneIsComplete)
{
    TempDir dir;
    dir.Write("book.xlsx", "the previous export");
    {
        CExcel excel;
        ASSERT_TRUE(excel.Create(dir.WxFile("book.xlsx")));
        ASSERT_TRUE(excel.LoadSheet(1));
        EXPECT_TRUE(excel.SetValue(1, 1, "new"));
        // Setting cells writes nothing yet: the earlier file is untouched until Destroy.
        EXPECT_EQ(dir.Read("book.xlsx"), "the previous export");
        EXPECT_TRUE(excel.Destroy());
    }
    CExcel excel;
    ASSERT_TRUE(excel.Open(dir.WxFile("book.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(1));
    EXPECT_EQ(excel.GetValue(1, 1), "new");
    // Nothing but the workbook is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().filename() == "book.xlsx" ? 0 : 1;
    EXPECT_EQ(files, 0);
}

// How a workbook's writing ends, over an earlier file of its name: only a
// workbook finished by Destroy and written whole takes the name. One that a
// full disk stops says why; one whose writer an exception stopped half way,
// or that its writer never finished, goes with its object unwritten. Either
// way the earlier file stays byte for byte and nothing else is left.
TEST(Excel, OnlyAFinishedWorkbookTakesTheNameOfTheEarlierFile)
{
    enum Ending
    {
        WRITTEN,
        FULL_DISK,
        THROWN,
        NEVER_FINISHED,
    };
    const struct
    {
        const char* what;
        Ending ending;
    } cases[] = {
        {"written", WRITTEN},
        {"a full disk", FULL_DISK},
        {"a throw half way", THROWN},
        {"never finished", NEVER_FINISHED},
    };
    const std::string earlier = "the previous export";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("book.xlsx", earlier);
        bool saved = false;
        wxString error;
        try
        {
            CExcel excel;
            ASSERT_TRUE(excel.Create(dir.WxFile("book.xlsx")));
            ASSERT_TRUE(excel.LoadSheet(1));
            for (int row = 1; row <= 40; ++row)
            {
                // The exception leaves the try block, so excel is destroyed without Destroy having
                // been called.
                if (c.ending == THROWN && row == 20)
                    throw std::runtime_error("the writer failed");
                EXPECT_TRUE(excel.SetValue(row, 1, wxString::Format("new %d", row)));
            }
            if (c.ending == WRITTEN)
                saved = excel.Destroy();
            else if (c.ending == FULL_DISK)
            {
                // Destroy runs while the guard is in scope, so its writing meets the full disk,
                // and GetError must then say why.
                NoRoom full(300);
                ASSERT_TRUE(full.IsSet());
                saved = excel.Destroy();
                error = excel.GetError();
            }
        }
        catch (const std::runtime_error&)
        {
            EXPECT_EQ(c.ending, THROWN);
        }
        // Only the written case may report success, and only the full-disk case may leave an error
        // text.
        EXPECT_EQ(saved, c.ending == WRITTEN);
        EXPECT_EQ(error.empty(), c.ending != FULL_DISK) << error;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            left.push_back(entry.path().filename().string());
        // Whatever the ending, the folder holds just the workbook's name, so no partial or working
        // file is left.
        EXPECT_EQ(left, std::vector<std::string>{"book.xlsx"});
        if (c.ending != WRITTEN)
        {
            EXPECT_EQ(dir.Read("book.xlsx"), earlier);
            continue;
        }
        CExcel excel;
        ASSERT_TRUE(excel.Open(dir.WxFile("book.xlsx")));
        ASSERT_TRUE(excel.LoadSheet(1));
        // Row 40 is the last row set, so finding it shows the whole workbook was written.
        EXPECT_EQ(excel.GetValue(40, 1), "new 40");
    }
}

TEST(Excel, OpeningAnotherWorkbookSavesTheOpenOne)
{
    TempDir dir;
    CExcel excel;
    ASSERT_TRUE(excel.Create(dir.WxFile("first.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(1));
    excel.SetValue(2, 2, "kept");
    // Opening a missing file first closes the open workbook and writes it. The failed open leaves
    // no workbook, yet first.xlsx then opens with the cell set before.
    EXPECT_FALSE(excel.Open(dir.WxFile("missing.xlsx")));
    EXPECT_FALSE(excel.LoadSheet(1)) << "the failed open left no workbook";
    ASSERT_TRUE(excel.Open(dir.WxFile("first.xlsx")));
    ASSERT_TRUE(excel.LoadSheet(1));
    EXPECT_EQ(excel.GetValue(2, 2), "kept");
    ASSERT_TRUE(excel.Create(dir.WxFile("second.xlsx")));
    // Create likewise closes the reopened workbook and starts a new one with no sheet loaded, so
    // cell reads give empty text.
    EXPECT_EQ(excel.GetValue(2, 2), "") << "a new workbook has no sheet chosen";
}

TEST(Excel, WorkbooksOfAnotherWriterAreRead)
{
    TempDir dir;
    const std::string path = dir.File("other.xlsx");
    ASSERT_EQ(RunPython(dir, WriteScript, path).Text(), "");
    const std::string original = dir.Read("other.xlsx");
    {
        CExcel excel;
        ASSERT_TRUE(excel.Open(wxString::FromUTF8(path)));
        EXPECT_EQ(excel.GetAuthor(), "Someone");
        EXPECT_EQ(excel.GetSheetCount(), 2);
        ASSERT_TRUE(excel.LoadSheet(1));
        EXPECT_EQ(excel.GetSheetName(), "Data");
        EXPECT_EQ(excel.GetValue(1, 1), "text");
        // Cells of other types come back as text: numbers in their plain form and the truth value
        // as "true".
        EXPECT_EQ(excel.GetValue(1, 2), "42");
        EXPECT_EQ(excel.GetValue(1, 3), "2.5");
        EXPECT_EQ(excel.GetValue(1, 4), "true");
        EXPECT_EQ(excel.GetValue(2, 1), " padded ");
        EXPECT_EQ(excel.GetValue(3, 2), U("模板"));
        EXPECT_EQ(excel.GetValue(4, 3), "two\nlines");
        ASSERT_TRUE(excel.LoadSheet(2));
        EXPECT_EQ(excel.GetValue(1, 1), "x");
        EXPECT_TRUE(excel.Destroy());
    }
    // An opened workbook left unchanged is not rewritten by Destroy, so the file keeps its exact
    // bytes.
    EXPECT_EQ(dir.Read("other.xlsx"), original) << "read only: not written back";

    {
        CExcel excel;
        ASSERT_TRUE(excel.Open(wxString::FromUTF8(path)));
        ASSERT_TRUE(excel.LoadSheet(2));
        // A changed cell, by contrast, makes Destroy write the workbook back, which the dump then
        // shows.
        EXPECT_TRUE(excel.SetValue(1, 1, "changed"));
        EXPECT_TRUE(excel.Destroy());
    }
    EXPECT_NE(RunPython(dir, WorkbookDumpScript, path).Text().find("Second!A1='changed'"), std::string::npos);
}

TEST(Excel, WhatIsNoWorkbookDoesNotOpen)
{
    TempDir dir;
    dir.Write("plain.xlsx", "just some text, not a package");
    dir.Write("empty.xlsx", "");
    // A package without the workbook part.
    ASSERT_EQ(RunPython(dir, "import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('a.xml', '<a/>')\n",
                        dir.File("other.zip"))
                  .Text(),
              "");
    // A package whose workbook part is no XML.
    ASSERT_EQ(RunPython(dir,
                        "import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('xl/workbook.xml', "
                        "'<workbook><sheets')\n",
                        dir.File("broken.xlsx"))
                  .Text(),
              "");
    // A workbook part without sheets.
    ASSERT_EQ(RunPython(dir,
                        "import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('xl/workbook.xml', "
                        "'<workbook><sheets/></workbook>')\n",
                        dir.File("sheetless.xlsx"))
                  .Text(),
              "");
    // Each case must fail to open and leave the object with no sheets. The cases are a missing
    // file, text that is no package, an empty file, a package without xl/workbook.xml, one whose
    // workbook part is broken XML, and one with no sheets.
    for (const char* name : {"missing.xlsx", "plain.xlsx", "empty.xlsx", "other.zip", "broken.xlsx", "sheetless.xlsx"})
    {
        SCOPED_TRACE(name);
        CExcel excel;
        EXPECT_FALSE(excel.Open(dir.WxFile(name)));
        EXPECT_EQ(excel.GetSheetCount(), 0);
    }
}

TEST(Excel, AutoFitSetsWidthsFromTheLongestText)
{
    TempDir dir;
    {
        CExcel excel;
        ASSERT_TRUE(excel.Create(dir.WxFile("fit.xlsx")));
        ASSERT_TRUE(excel.LoadSheet(1));
        excel.SetValue(1, 1, "ab");
        excel.SetValue(2, 1, "a");
        excel.SetValue(1, 2, "a much longer text");
        excel.SetValue(1, 3, U("规格表格")); // four wide characters
        excel.SetValue(2, 3, "abcd");
        EXPECT_TRUE(excel.AutoFitColumnWidth());
        EXPECT_TRUE(excel.Destroy());
    }
    std::istringstream widths(RunPython(dir, WidthScript, dir.File("fit.xlsx")).Text());
    // d starts at -1 so that reading back 0 shows the script really reported column D.
    double a = 0, b = 0, c = 0, d = -1;
    ASSERT_TRUE(widths >> a >> b >> c >> d);
    // Widths must rank by the longest text in each column: A's two characters, then C's four wide
    // characters counted as eight, then B's eighteen.
    EXPECT_LT(a, c);
    EXPECT_LT(c, b);
    EXPECT_GT(a, 2.0) << "at least the text";
    EXPECT_GT(c, 8.0) << "wide characters count twice";
    EXPECT_EQ(d, 0.0) << "a column without text keeps the standard width";
}

TEST(Excel, NothingWorksAfterDestroy)
{
    TempDir dir;
    CExcel excel;
    ASSERT_TRUE(excel.Create(dir.WxFile("done.xlsx")));
    excel.Destroy();
    // The first Destroy writes the created file even with no cell set.
    EXPECT_TRUE(std::filesystem::exists(dir.File("done.xlsx")));
    // Afterwards the object can neither create nor open, and every call fails as with no workbook.
    EXPECT_FALSE(excel.Create(dir.WxFile("again.xlsx")));
    EXPECT_FALSE(excel.Open(dir.WxFile("done.xlsx")));
    EXPECT_EQ(excel.GetSheetCount(), 0);
    EXPECT_FALSE(excel.LoadSheet(1));
    EXPECT_FALSE(excel.SetAuthor("x"));
    EXPECT_FALSE(excel.AutoFitColumnWidth());
    excel.Destroy();
    // The second Destroy has nothing to write, and the refused Create left no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("again.xlsx")));
}

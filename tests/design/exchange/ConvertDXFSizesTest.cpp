// The DXF import's sizes and grade rules: the size table from the sample
// and block size texts, from a rule file or a size file beside the DXF,
// the rule table and its steps, and how companion files are found.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>

#include "design/exchange/ConvertDXF.h"
#include "design/grading/GridWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TempDir.h"

namespace {
// Answers the file dialog with Cancel without showing it, noting that it
// was asked for and in which folder.
struct FileDialogAnswer : wxModalDialogHook
{
    FileDialogAnswer() { Register(); }
    ~FileDialogAnswer() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            ++asked;
            folder = files->GetDirectory();
            return wxID_CANCEL;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    int asked = 0;
    wxString folder;
};

class ConvertDXFSizesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table as the import command leaves it: the base size S.
        CGrid* grid = garment.GetSizeGrid();
        grid->Free();
        grid->AddColumn(wxS("S"), 60);
        grid->AddColumn(wxS("..."), 60);
        grid->SetPrimary(false, wxS("S"));
        grid->AddRow(wxS("Chest"), 20);
    }

    // A DXF of one block per size, with these texts in its ENTITIES.
    void WriteDxf(const std::vector<std::string>& sizes, const std::vector<std::string>& texts,
                  const std::string& name = "coat.dxf")
    {
        DxfFixture f;
        for (size_t i = 0; i < sizes.size(); ++i)
        {
            f.BeginBlock("FRONT" + std::to_string(i));
            f.Text("Piece Name: FRONT");
            f.Text("Size: " + sizes[i]);
            f.Text("Size: ignored");
            f.EndBlock();
        }
        f.Entities();
        for (const std::string& t : texts)
            f.Text(t);
        dir.Write(name, f.Dxf());
    }

    void ReadSizes(const std::string& name = "coat.dxf")
    {
        ASSERT_TRUE(converter.LoadFile(dir.WxFile(name)));
        converter.ReadSizes(&garment);
    }

    // The columns, the primary one in brackets.
    std::string Columns()
    {
        const CGrid* grid = garment.GetSizeGrid();
        std::string out;
        for (int i = 0; i < grid->GetColumnCount(); ++i)
        {
            const CColumn* c = grid->GetColumn(i);
            const std::string name(c->GetName().utf8_str());
            out += (out.empty() ? "" : " ") + (c->IsPrimary() ? "[" + name + "]" : name);
        }
        return out;
    }

    // The steps of a rule for each size column, as "dx,dy".
    std::string Steps(int rule, int columns, float baseX = 0, float baseY = 0)
    {
        std::string out;
        for (int c = 1; c <= columns; ++c)
        {
            float dx = -99, dy = -99;
            if (!converter.GetRuleDelta(rule, c, dx, dy, baseX, baseY))
                return out + "none";
            out += wxString::Format("%g,%g ", dx, dy).utf8_string();
        }
        return out;
    }

    TempDir dir;
    CGarment garment;
    CConvertDXF converter;
    FileDialogAnswer fileDialog;
};

TEST_F(ConvertDXFSizesTest, BlockSizesWithAndWithoutSample)
{
    const struct
    {
        std::vector<std::string> sizes;
        std::vector<std::string> texts;
        std::string columns;
    } cases[] = {
        {{"S", "M", "L"}, {"Sample Size: L"}, "S M [L] ..."},
        {{"S", "M", "L"}, {"MASTER SIZE: XL"}, "S [M] L ..."},
        {{"S", "M", "L", "XL"}, {}, "S M [L] XL ..."},
        {{"M", "m", "M"}, {}, "M [m] ..."},
        {{"S", "M"}, {"Sample Size: S"}, "[S] M ..."},
        // Not a size of its own: an empty name, a repeated one, the placeholder.
        {{"S", "", "...", "M", "S"}, {}, "S [M] ..."},
    };
    for (const auto& c : cases)
    {
        SetUp();
        WriteDxf(c.sizes, c.texts);
        ReadSizes();
        EXPECT_EQ(Columns(), c.columns);
        EXPECT_EQ(garment.GetSizeGrid()->GetRowCount(), 0);
    }
    // Each size in its colour from the start of the colour list.
    const uint32_t first = GetNextColour(true) & 0xFFFFFF;
    const uint32_t second = GetNextColour(false) & 0xFFFFFF;
    EXPECT_EQ(garment.GetSizeGrid()->GetColumn(0)->GetColor(), first);
    EXPECT_EQ(garment.GetSizeGrid()->GetColumn(1)->GetColor(), second);
    EXPECT_EQ(fileDialog.asked, 0);
}

TEST_F(ConvertDXFSizesTest, NoSizesLeaveTheTable)
{
    WriteDxf({}, {"Sample Size: L"});
    ReadSizes();
    EXPECT_EQ(Columns(), "[S] ...");
    EXPECT_EQ(garment.GetSizeGrid()->GetRowCount(), 1);
}

TEST_F(ConvertDXFSizesTest, SizeNamesDecodedLikePieceTexts)
{
    const std::string japanese = "\x91\xe5";  // 大 in Shift-JIS
    WriteDxf({"S", japanese}, {"Sample Size: " + japanese});
    ReadSizes();
    EXPECT_EQ(Columns(), "S [大] ...");
}

const char* const CoatRules = "GRADE RULE TABLE: coat\r\n"
                              "SIZE LIST: S  M L\r\n"
                              "SAMPLE SIZE:   M\r\n"
                              "RULE: DELTA 1 -0.5,0.5 0,0 0.5,-0.5\r\n"
                              "\r\n"
                              "RULE: DELTA -2\r\n"
                              "-0.5,0.5\r\n"
                              "0,0 0.5\r\n"
                              ",-0.5\r\n"
                              "rule: absolute 3\r\n"
                              "9,9 10,10 11,12\r\n"
                              "END\r\n"
                              "RULE: DELTA 4 1,1 1,1 1,1\r\n"
                              "END\r\n";

TEST_F(ConvertDXFSizesTest, RuleFileBesideTheDxfWins)
{
    WriteDxf({"XS", "XL"}, {"Sample Size: XL", "GRADE RULE TABLE: coat"});
    dir.Write("coat.RUL", CoatRules);
    ReadSizes();
    EXPECT_EQ(Columns(), "S [M] L ...");
    EXPECT_EQ(garment.GetSizeGrid()->GetRowCount(), 0);
    // A rule over several lines reads as on one; an absolute rule's steps
    // are its values less the base point; END after a rule's lines goes on.
    EXPECT_EQ(Steps(1, 3), "-0.5,0.5 0,0 0.5,-0.5 ");
    EXPECT_EQ(Steps(2, 3), Steps(1, 3));
    EXPECT_EQ(Steps(3, 3, 10, 10), "-1,-1 0,0 1,2 ");
    EXPECT_EQ(Steps(4, 3), "1,1 1,1 1,1 ");
    EXPECT_EQ(Steps(5, 3), "none");
    float dx, dy;
    EXPECT_FALSE(converter.GetRuleDelta(1, 4, dx, dy, 0, 0));
    EXPECT_EQ(fileDialog.asked, 0);
}

TEST_F(ConvertDXFSizesTest, RuleTableReading)
{
    const struct
    {
        const char* text;
        int rule;
        const char* steps;
    } cases[] = {
        // Without END: to the end of the text.
        {"RULE: DELTA 7\n1,2\n3,4", 7, "1,2 3,4 "},
        // Before the first rule END stops the reading.
        {"END\nRULE: DELTA 7 1,2 3,4", 7, "none"},
        // Missing numbers are 0; more than the sizes are left.
        {"RULE: DELTA 7 1", 7, "1,0 0,0 "},
        {"RULE: DELTA 7 1 2 3 4 5 6", 7, "1,2 3,4 "},
        {"RULE: DELTA 7 x,2 3,y", 7, "0,2 3,0 "},
    };
    for (const auto& c : cases)
    {
        converter.ReadRuleTable(c.text, 2);
        EXPECT_EQ(Steps(c.rule, 2), c.steps) << c.text;
    }
    // Values longer than any one line of a file used to hold.
    std::string line = "RULE: DELTA 1";
    for (int i = 0; i < 1500; ++i)
        line += " 0.125000,-0.250000";
    converter.ReadRuleTable(line, 1500);
    float dx = 0, dy = 0;
    ASSERT_TRUE(converter.GetRuleDelta(1, 1500, dx, dy, 0, 0));
    EXPECT_EQ(dx, 0.125f);
    EXPECT_EQ(dy, -0.25f);
    // The numbers of the table and of the files do not follow the language.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    converter.ReadRuleTable("RULE: DELTA 2 1.5,-2.25", 1);
    ASSERT_TRUE(converter.GetRuleDelta(2, 1, dx, dy, 0, 0));
    EXPECT_EQ(dx, 1.5f);
    EXPECT_EQ(dy, -2.25f);
}

TEST_F(ConvertDXFSizesTest, SizeFileGivesSizesAndMeasurements)
{
    WriteDxf({"XS"}, {"GRADING RULE TABLE: coat"});
    dir.Write("coat.siz", "size file\n"
                          "3,2,3\n"
                          "\"S\"\n"
                          "M\n"
                          "\"L\"\n"
                          "\"Chest\"\n"
                          "80 84,88\n"
                          "\"Waist\"\n"
                          "60\n"
                          "\"Hip\"\n");
    ReadSizes();
    EXPECT_EQ(Columns(), "S [L] ...");
    const CGrid* grid = garment.GetSizeGrid();
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetRow(0)->GetName(), "Chest");
    EXPECT_EQ(grid->GetRow(0)->GetAsFloat(0), 80.0f);
    EXPECT_EQ(grid->GetRow(0)->GetAsFloat(1), 84.0f);
    EXPECT_EQ(grid->GetRow(1)->GetAsFloat(0), 60.0f);
    EXPECT_EQ(grid->GetRow(2)->GetName(), "Hip");
    EXPECT_EQ(converter.GetRuleTable()->GetRowCount(), 0);

    // A count beyond the file ends with it.
    wxArrayString sizes;
    wxString sample;
    CConvertDXF::ReadSizeFileSizes("x\n999999999,1,5\n\"A\"\n\"B\"", sizes, sample);
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sample, "A");
    // An empty name is no size.
    CConvertDXF::ReadSizeFileSizes("x\n2,1,0\n\" \"\n\"B\"", sizes, sample);
    EXPECT_EQ(sizes, wxArrayString(1, wxS("B")));
    EXPECT_EQ(sample, "B");
}

TEST_F(ConvertDXFSizesTest, CompanionFilesAreFoundOnlyInTheDxfFolder)
{
    ASSERT_TRUE(wxMkdir(dir.WxFile("in")));
    WriteDxf({"S", "M"}, {"GRADE RULE TABLE: ../x"}, "in/coat.dxf");
    // Outside the folder, named as the table: never read.
    dir.Write("x.rul", CoatRules);
    dir.Write("in/x.rul", CoatRules);
    ReadSizes("in/coat.dxf");
    EXPECT_EQ(Columns(), "S [M] ...");
    EXPECT_EQ(fileDialog.asked, 1);
    EXPECT_EQ(fileDialog.folder, dir.WxFile("in"));

    // A file of the folder whose text names the table.
    WriteDxf({"S", "M"}, {"GRADE RULE TABLE: jacket 2"}, "in/coat.dxf");
    dir.Write("in/other.Txt", "notes\ngrading rule table:  jacket 2 \nSIZE LIST: 1 2 3 4\nEND\n");
    SetUp();
    ReadSizes("in/coat.dxf");
    EXPECT_EQ(Columns(), "1 2 [3] 4 ...");
    EXPECT_EQ(converter.FindRuleFile(wxS("jacket 2")), dir.WxFile("in/other.Txt"));
    EXPECT_EQ(converter.FindRuleFile(wxS("x")), dir.WxFile("in/x.rul"));
    EXPECT_EQ(fileDialog.asked, 1);
    EXPECT_EQ(converter.FindRuleFile(wxS("..")), wxString());
    EXPECT_EQ(fileDialog.asked, 2);
}

TEST(ConvertDXFRules, TextLines)
{
    const std::string text = "one\r\n\r\ntwo\rthree\n\n";
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::vector<std::string> lines;
    std::string line;
    while (CConvertDXF::ReadTextLine(cursor, end, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(cursor, end);
}
} // namespace

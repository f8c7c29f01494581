// The AAMA DXF export: fixture garments of two pieces in three sizes are
// written, and the files are read as groups, by our own DXF reader and by
// an independent one; garments of every kind of piece are written and
// imported again.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/garment/Row.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RunPython.h"
#include "tests/support/TempDir.h"

namespace {
using Groups = std::vector<std::pair<std::string, std::string>>;

// One entity: its type and its groups after the type.
struct Entity
{
    std::string type;
    Groups groups;

    std::string Value(const std::string& code) const
    {
        for (const auto& g : groups)
            if (g.first == code)
                return g.second;
        return "?";
    }
};

// The lines of a text with CR LF line ends.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size())
    {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
        {
            ADD_FAILURE() << "a line without CR LF at the end: " << bytes.substr(at);
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class ConvertDXFExportTest : public ::testing::Test
{
protected:
    // A new garment in sizes S, M (the base), L and the placeholder; in
    // every size the pieces Front and Back, each framed by a rectangle of
    // four lines, Front with a straight and a curved inner line; sizes grow
    // by one unit each.
    void SetUp() override
    {
        ASSERT_TRUE(garment.New(dir.WxFile("coat.zid")));
        garment.UseActList(false);
        int step = 0;
        for (const char* size : {"S", "M", "L"})
        {
            CDataManage* store = garment.GetActionList()->GetDM(size);
            ASSERT_NE(store, nullptr);
            const std::vector<CPointF*> front = AddPiece(store, "Front", 0, 10.0f + float(step), 20);
            CPiece* piece = store->GetPiece("Front");
            CPointManage* points = store->GetPM();
            piece->AddObject(CPiece::INNER, store->AddLine(NewPoint(points, 2, 2), NewPoint(points, 2, 8)));
            CSpline* curve = store->AddSpline();
            for (float x : {3.0f, 5.0f, 7.0f})
                curve->AddPoint(NewPoint(points, x, x == 5.0f ? 12.0f : 10.0f));
            curve->OnlyUsePts(true);
            piece->AddObject(CPiece::INNER, curve);
            // Back shares the right side of Front.
            AddPiece(store, "Back", front[1]->x(), 12.0f + float(step), 20, front[1], front[2]);
            ++step;
        }
    }

    static CPointF* NewPoint(CPointManage* points, float x, float y)
    {
        CPointF* p = points->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }

    // The piece framed by a rectangle of four lines from (x, 0); its
    // corners counter-clockwise, the left ones given or new.
    static std::vector<CPointF*> AddPiece(CDataManage* store, const char* name, float x, float width, float height,
                                          CPointF* bottomLeft = nullptr, CPointF* topLeft = nullptr)
    {
        CPointManage* points = store->GetPM();
        std::vector<CPointF*> corners = {bottomLeft ? bottomLeft : NewPoint(points, x, 0),
                                         NewPoint(points, x + width, 0), NewPoint(points, x + width, height),
                                         topLeft ? topLeft : NewPoint(points, x, height)};
        CPiece* piece = store->AddPiece(name);
        piece->SetMaterial("Wool");
        piece->SetPieceNum(2);
        piece->SetGrainLength(10);
        piece->SetGrainAngle(90);
        for (int i = 0; i < 4; ++i)
            piece->AddObject(CPiece::FRAME, store->AddLine(corners[i], corners[(i + 1) % 4]));
        return corners;
    }

    std::string Export(const std::string& name = "coat.dxf")
    {
        EXPECT_TRUE(converter.ExportAllSizes(dir.WxFile(name), &garment));
        return dir.Read(name);
    }

    // The groups of the file, every line checked for its CR LF and every
    // code for its three characters.
    static Groups Parse(const std::string& bytes)
    {
        Groups groups;
        const std::vector<std::string> lines = Lines(bytes);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(lines.size() % 2, 0u);
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
        {
            EXPECT_EQ(lines[i].size(), 3u) << "code \"" << lines[i] << "\"";
            groups.emplace_back(lines[i], lines[i + 1]);
        }
        return groups;
    }

    static std::vector<Entity> Entities(const Groups& groups)
    {
        std::vector<Entity> out;
        for (const auto& g : groups)
            if (g.first == "  0")
                out.push_back({g.second, {}});
            else if (!out.empty())
                out.back().groups.push_back(g);
        return out;
    }

    // The entities of the named block, BLOCK and ENDBLK left out.
    static std::vector<Entity> Block(const std::vector<Entity>& all, const std::string& name)
    {
        std::vector<Entity> out;
        bool inside = false;
        for (const Entity& e : all)
        {
            if (e.type == "BLOCK")
                inside = e.Value("  2") == name;
            else if (e.type == "ENDBLK")
                inside = false;
            else if (inside)
                out.push_back(e);
        }
        return out;
    }

    // The inner lines of a block (layer 8): each LINE as "LINE" and its ends,
    // each POLYLINE as "POLYLINE" and its vertices.
    static std::multiset<std::string> InnerLines(const std::vector<Entity>& block)
    {
        std::multiset<std::string> lines;
        std::string polyline;
        for (const Entity& e : block)
        {
            if (e.type == "LINE" && e.Value("  8") == "8")
                lines.insert("LINE " + e.Value(" 10") + "," + e.Value(" 20") + " " + e.Value(" 11") + "," +
                             e.Value(" 21"));
            else if (e.type == "POLYLINE" && e.Value("  8") == "8")
                polyline = "POLYLINE";
            else if (e.type == "VERTEX" && !polyline.empty())
                polyline += " " + e.Value(" 10") + "," + e.Value(" 20");
            else if (e.type == "SEQEND" && !polyline.empty())
            {
                lines.insert(polyline);
                polyline.clear();
            }
        }
        return lines;
    }

    // Entities as "TYPE layer", with the texts' text.
    static std::vector<std::string> Summary(const std::vector<Entity>& entities)
    {
        std::vector<std::string> out;
        for (const Entity& e : entities)
            out.push_back(e.type + " " + e.Value("  8") + (e.type == "TEXT" ? " " + e.Value("  1") : ""));
        return out;
    }

    TempDir dir;
    CGarment garment;
    CConvertDXF converter;
};

TEST_F(ConvertDXFExportTest, EveryPieceOfEverySizeIsABlockInsertedInTheSameOrder)
{
    const std::vector<Entity> all = Entities(Parse(Export()));
    std::vector<std::string> blocks, inserts;
    for (const Entity& e : all)
    {
        if (e.type == "BLOCK")
        {
            blocks.push_back(e.Value("  2"));
            EXPECT_EQ(e.Value("  8") + " " + e.Value(" 70") + " " + e.Value(" 10") + " " + e.Value(" 20"),
                      "0 64 0.0000 0.0000");
        }
        if (e.type == "INSERT")
        {
            inserts.push_back(e.Value("  2"));
            EXPECT_EQ(e.Value("  8") + " " + e.Value(" 10") + " " + e.Value(" 20"), "1 0.0000 0.0000");
        }
    }
    // Within a size in the order the size's data lists its pieces.
    const std::vector<std::string> expected = {"Back_S", "Front_S", "Back_M", "Front_M", "Back_L", "Front_L"};
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(inserts, expected);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0].type + " " + all[0].Value("  2") + " " + all[1].type, "SECTION HEADER ENDSEC");
    EXPECT_EQ(all.back().type, "EOF");

    // Our own reader finds every piece with its size and its closed outline.
    ASSERT_TRUE(converter.LoadFile(dir.WxFile("coat.dxf")));
    CConvertDXF::CAPieceArray pieces;
    CGarment other;
    ASSERT_EQ(converter.ReadPieces(pieces, &other), 6);
    EXPECT_EQ(pieces[3]->name + " " + pieces[3]->size, "Front M");
    ASSERT_EQ(pieces[3]->outline.size(), 1u);
    EXPECT_EQ(pieces[3]->outline[0]->points.size(), 5u);
    ASSERT_EQ(pieces[5]->outline.size(), 1u);
    EXPECT_FLOAT_EQ(pieces[5]->outline[0]->GetLength(), 2 * (12 + 20));
}

TEST_F(ConvertDXFExportTest, ABlockHoldsTextsCutLineGrainInnerLinesInTheirForms)
{
    const std::vector<Entity> front = Block(Entities(Parse(Export())), "Front_M");
    const std::vector<std::string> summary = Summary(front);
    ASSERT_GE(summary.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + 5),
              (std::vector<std::string>{"TEXT 1 Piece Name: Front", "TEXT 1 ANNOTATION", "TEXT 1 CATEGORY: Wool",
                                        "TEXT 1 Quantity: 2", "TEXT 1 SIZE: M"}));
    // The texts stand above the centre of the piece, 0.14 inch apart.
    EXPECT_EQ(front[0].Value(" 10") + " " + front[0].Value(" 20") + " " + front[4].Value(" 20"),
              "5.5000 10.0000 11.4224");
    EXPECT_EQ(front[0].Value(" 50") + " " + front[0].Value("  7"), "0.0000 STANDARD");

    // The closed cut line of five vertices: the first edge's two points,
    // the last point of each later one.
    std::vector<std::string> rest(summary.begin() + 5, summary.end());
    const std::vector<std::string> expected = {
        "POLYLINE 1", "VERTEX 1", "VERTEX 1", "VERTEX 1", "VERTEX 1", "VERTEX 1", "SEQEND 1",
        "POINT 2", "POINT 2", "POINT 2", "POINT 2", "POINT 2",
        "LINE 7", "LINE 5", "POINT 2", "POINT 2",
        "LINE 8", "POINT 2", "POINT 2",
        "POLYLINE 8", "VERTEX 8", "VERTEX 8", "VERTEX 8", "SEQEND 8", "POINT 2", "POINT 3", "POINT 2"};
    ASSERT_GE(rest.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rest.begin(), rest.begin() + long(expected.size())), expected);
    EXPECT_EQ(front[5].Value(" 66") + " " + front[5].Value(" 70"), "1 1");
    std::string cut;
    for (int i = 6; i <= 10; ++i)
        cut += front[size_t(i)].Value(" 10") + "," + front[size_t(i)].Value(" 20") + " ";
    EXPECT_EQ(cut, "0.0000,0.0000 11.0000,0.0000 11.0000,20.0000 0.0000,20.0000 0.0000,0.0000 ");
    const Entity& inner = front[5 + 16];
    EXPECT_EQ(inner.Value(" 10") + "," + inner.Value(" 20") + " " + inner.Value(" 11") + "," + inner.Value(" 21"),
              "2.0000,2.0000 2.0000,8.0000");
    EXPECT_EQ(front[5 + 19].Value(" 70"), "0");
}

TEST_F(ConvertDXFExportTest, FixedSizesFollowTheGarmentsUnit)
{
    struct Case
    {
        UNIT unit;
        const char* height;
        const char* second;
        const char* units;
        const char* tolerance;
    };
    for (const Case& c : {Case{UNIT_CM, "0.6350", "0.3556", "Units: METRIC", "TOLERANCE: 0.015"},
                          Case{UNIT_MM, "6.3500", "3.5560", "Units: METRIC", "TOLERANCE: 0.152"},
                          Case{UNIT_INCH, "0.2500", "0.1400", "Units: ENGLISH", "TOLERANCE: 0.006"},
                          Case{UNIT_INCH16, "0.2500", "0.1400", "Units: ENGLISH", "TOLERANCE: 0.006"},
                          Case{UNIT_RULER, "0.0191", "0.0107", "Units: ENGLISH", "TOLERANCE: 0.000"}})
    {
        SCOPED_TRACE(int(c.unit));
        garment.GetSizeGrid()->SetUnit(c.unit);
        std::vector<Entity> file;
        for (const Entity& e : Entities(Parse(Export())))
            if (e.type == "TEXT" && e.Value("  1").rfind("Piece Name", 0) != 0)
                file.push_back(e);
        // The file's own texts follow the blocks' ones.
        std::vector<Entity> texts(file.end() - 9, file.end());
        std::vector<std::string> lines;
        for (const Entity& e : texts)
        {
            EXPECT_EQ(e.Value(" 40"), c.height);
            EXPECT_EQ(e.Value(" 10"), "0.0000");
            lines.push_back(e.Value("  1"));
        }
        EXPECT_EQ(texts[1].Value(" 20"), c.second);
        EXPECT_EQ(lines[0], "Style Name: coat");
        EXPECT_EQ(lines[1].rfind("Creation Date: ", 0), 0u);
        EXPECT_EQ(lines[1].size(), std::string("Creation Date: 13-12-2026").size());
        EXPECT_EQ(lines[2].size(), std::string("Creation Time: 16:05").size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
                  (std::vector<std::string>{"Author: BREVANTA", "PRODUCT: DESIGN", "VERSION: 2.0.0",
                                            "Sample Size: M", c.units, c.tolerance}));
    }
}

TEST_F(ConvertDXFExportTest, NumbersKeepTheirPointAndNamesTheirBytes)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    garment.GetActionList()->GetDM("S")->GetPiece("Front")->SetName(wxString::FromUTF8("前片"));
    const std::string bytes = Export();
    EXPECT_NE(bytes.find("\r\n 40\r\n0.6350\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find(",6350"), std::string::npos);
    // The name in the document's 8-bit bytes (GBK).
    EXPECT_NE(bytes.find("\r\n  2\r\n\xc7\xb0\xc6\xac_S\r\n"), std::string::npos);
}

TEST_F(ConvertDXFExportTest, ASizeWithoutDataMakesNoBlock)
{
    // A size column that the history holds no data for.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    ASSERT_EQ(garment.GetActionList()->GetDM("XL"), nullptr);
    std::vector<std::string> names;
    for (const Entity& e : Entities(Parse(Export())))
        if (e.type == "BLOCK" || e.type == "INSERT")
            names.push_back(e.Value("  2"));
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Front_XL"), 0);
}

TEST_F(ConvertDXFExportTest, AFailedWriteLeavesNoFileAndKeepsAnOldOne)
{
    dir.Write("old.dxf", "old bytes\r\n");
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    const std::string seen = AsOrdinaryUser([&] {
        const bool fresh = converter.ExportAllSizes(dir.WxFile("new.dxf"), &garment);
        const bool old = converter.ExportAllSizes(dir.WxFile("old.dxf"), &garment);
        const bool graded = converter.ExportGraded(dir.WxFile("graded.dxf"), &garment);
        return std::string(fresh ? "written" : "refused") + " " + (old ? "written" : "refused") + " " +
               (graded ? "written" : "refused");
    });
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(seen, "refused refused refused");
    for (const char* name : {"new.dxf", "graded.dxf", "graded.RUL"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_EQ(dir.Read("old.dxf"), "old bytes\r\n");
    // No file written beside its name is left, under any name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name[0] != '.' && name.find(".tmp") == std::string::npos) << entry.path();
    }
}

TEST_F(ConvertDXFExportTest, AnIndependentReaderSeesTheBlocksAndInserts)
{
    Export();
    const char* script = R"PY(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    kinds = [e.dxftype() + ":" + e.dxf.layer for e in block]
    closed = [int(e.is_closed) for e in block if e.dxftype() == "POLYLINE"]
    print(block.name, len(kinds), kinds[:2], closed)
print(" ".join(e.dxf.name for e in doc.modelspace().query("INSERT")))
)PY";
    EXPECT_EQ(RunPython(dir, script, dir.File("coat.dxf")).Text(),
              "Back_S 27 ['TEXT:1', 'TEXT:1'] [1]\n"
              "Front_S 34 ['TEXT:1', 'TEXT:1'] [1, 0]\n"
              "Back_M 27 ['TEXT:1', 'TEXT:1'] [1]\n"
              "Front_M 34 ['TEXT:1', 'TEXT:1'] [1, 0]\n"
              "Back_L 27 ['TEXT:1', 'TEXT:1'] [1]\n"
              "Front_L 34 ['TEXT:1', 'TEXT:1'] [1, 0]\n"
              "Back_S Front_S Back_M Front_M Back_L Front_L\n");
}

// ---------------------------------------------------------------- grade rules

// The marks that are neither cutter nor direction marks (buttons,
// buttonholes, pleat marks, holes: notches of every cut type) are inner
// lines of the graded export as of the all-sizes one, and take no rule.
TEST_F(ConvertDXFExportTest, MarksAreInnerLinesOfBothExports)
{
    // The lines that the mark adds to the block Front_M of the file.
    auto marks = [](const std::string& with, const std::string& without) {
        std::multiset<std::string> added = InnerLines(Block(Entities(Parse(with)), "Front_M"));
        for (const std::string& line : InnerLines(Block(Entities(Parse(without)), "Front_M")))
        {
            auto at = added.find(line);
            if (at != added.end())
                added.erase(at);
        }
        return added;
    };
    // The rule file but its creation date and time.
    auto rules = [](std::string bytes) {
        std::vector<std::string> lines = Lines(bytes);
        if (lines.size() > 6)
            lines.erase(lines.begin() + 4, lines.begin() + 6);
        return lines;
    };
    const std::string plain = Export();
    ASSERT_TRUE(converter.ExportGraded(dir.WxFile("graded.dxf"), &garment));
    const std::string plainGraded = dir.Read("graded.dxf");
    const std::vector<std::string> plainRules = rules(dir.Read("graded.RUL"));

    const struct
    {
        const char* what;
        int type;
        size_t lines;
    } cases[] = {
        {"a circle with a cross", 1, 3},
        {"two circles", 2, 2},
        {"a box with its diagonals", 5, 3},
        {"a hatched band", 8, 0},
        {"an arched tab", 7, 3},
        {"a hole to cut", 12, 1},
        {"a box to cut", 13, 1},
    };
    CDataManage* base = garment.GetActionList()->GetDM("M");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CFlag* mark = new CFlag(base);
        mark->SetType(c.type);
        mark->SetWidth(1.5f);
        mark->SetHeight(1);
        mark->SetPos(0.5f);
        mark->SetEdge(base->GetPiece("Front")->GetFrame()[0]);
        base->GetFlags().AddFlag(mark);
        const std::string all = Export();
        ASSERT_TRUE(converter.ExportGraded(dir.WxFile("graded.dxf"), &garment));
        const std::multiset<std::string> expected = marks(all, plain);
        if (c.lines > 0)
        {
            EXPECT_EQ(expected.size(), c.lines);
        }
        else
        {
            EXPECT_GT(expected.size(), 1u);
        }
        EXPECT_EQ(marks(dir.Read("graded.dxf"), plainGraded), expected);
        EXPECT_EQ(rules(dir.Read("graded.RUL")), plainRules);
        ASSERT_TRUE(base->GetFlags().DeleteFlag(base, mark));
    }
}

TEST_F(ConvertDXFExportTest, RuleFileStepsAreFormedFromFourDecimalsAndLaidOutByFours)
{
    struct Case
    {
        std::vector<const char*> sizes;
        std::vector<std::string> block;
    };
    const std::string zero = "    0.0000,    0.0000";
    const std::string step = "    0.0543,   -1.0000";
    for (const Case& c : {Case{{"S", "M", "L"}, {step + zero + step, ""}},
                          Case{{"S", "M", "L", "XL"}, {step + zero + step + step, ""}},
                          Case{{"S", "M", "L", "XL", "XXL"}, {step + zero + step + step, step, ""}}})
    {
        SCOPED_TRACE(c.sizes.size());
        CGrid table;
        table.SetUnit(UNIT_INCH);
        for (const char* size : c.sizes)
            table.AddColumn(size, 60);
        ASSERT_TRUE(table.SetPrimary(false, "M"));
        for (const char* key : {"7", "F10000"})
        {
            CRow* row = table.AddRow(key, 20);
            for (int i = 0; i < table.GetColumnCount(); ++i)
                row->SetAsString(i, i == 1 ? "12.3457,3.0000" : "12.4000,2.0000");
        }
        ASSERT_TRUE(CConvertDXF::WriteRuleFile(dir.WxFile("coat.RUL"), &table));
        const std::vector<std::string> lines = Lines(dir.Read("coat.RUL"));
        ASSERT_GE(lines.size(), 11u);
        std::string sizeList = "SIZE LIST:";
        for (const char* size : c.sizes)
            sizeList += std::string(" ") + size;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                  (std::vector<std::string>{"ANSI/AAMA VERSION: 1.0.0", "AUTHOR: BREVANTA TECHNOLOGY",
                                            "PRODUCT: DESIGN", "VERSION: 2.0.0"}));
        EXPECT_EQ(lines[4].rfind("CREATION DATE: ", 0), 0u);
        EXPECT_EQ(lines[5].rfind("CREATION TIME: ", 0), 0u);
        std::vector<std::string> expected = {"UNITS: ENGLISH", "GRADE RULE TABLE: coat",
                                             "NUMBER OF SIZES: " + std::to_string(c.sizes.size()), sizeList,
                                             "SAMPLE SIZE: M"};
        for (const char* rule : {"RULE: DELTA 0", "RULE: DELTA 1"})
        {
            expected.push_back(rule);
            expected.insert(expected.end(), c.block.begin(), c.block.end());
        }
        expected.push_back("END");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()), expected);
    }
}

TEST_F(ConvertDXFExportTest, TheRuleTableHoldsEveryOutlineAndInnerPointOnceAndFlagsApart)
{
    // A cut mark on Front's first line in every size, and in the base size a
    // point whose id is the flag's key.
    for (const char* size : {"S", "M", "L"})
    {
        CDataManage* store = garment.GetActionList()->GetDM(size);
        CCutFlag* flag = new CCutFlag(store);
        flag->SetSingle(true);
        flag->SetScale(true);
        flag->SetPos(0.5f);
        flag->SetEdge(store->GetPiece("Front")->GetFrame()[0]);
        flag->SetEdgeDir(1);
        store->GetFlags().AddFlag(flag);
    }
    CDataManage* base = garment.GetActionList()->GetDM("M");
    const int flagIndex = base->GetFlags().GetCount() - 1;
    CPointF* odd = base->GetPM()->NewPoint(10000 + flagIndex);
    ASSERT_NE(odd, nullptr);
    odd->x(4);
    odd->y(4);
    CPointF* other = base->GetPM()->NewPoint();
    other->x(6);
    other->y(4);
    base->GetPiece("Front")->AddObject(CPiece::INNER, base->AddLine(odd, other));

    CGrid table;
    CConvertDXF::BuildRuleTable(&garment, &table);
    ASSERT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetPrimary(false), "M");
    // Back's 4 corners, then Front's flag, its 2 own corners, its inner
    // lines (2 + 3 points) and the odd line.
    ASSERT_EQ(table.GetRowCount(), 4 + 1 + 2 + 5 + 2);
    const CRow* flag = table.GetRow(CConvertDXF::FlagRuleKey(flagIndex));
    const CRow* point = table.GetRow(CConvertDXF::PointRuleKey(10000 + flagIndex));
    ASSERT_TRUE(flag && point);
    EXPECT_NE(flag->GetIndex(), point->GetIndex());
    // Back comes first with its four corners; then Front's flag.
    EXPECT_EQ(flag->GetIndex(), 4);
    // The flag at the middle of the bottom line in every size.
    EXPECT_EQ(flag->GetAsString(0) + " " + flag->GetAsString(1) + " " + flag->GetAsString(2),
              "5.0000,0.0000 5.5000,0.0000 6.0000,0.0000");
    // A point that the other sizes lack keeps the base position there.
    EXPECT_EQ(point->GetAsString(0) + " " + point->GetAsString(2), "4.0000,4.0000 4.0000,4.0000");
}

TEST_F(ConvertDXFExportTest, GradedExportWritesTheBaseSizeNumberedBesideItsRuleFile)
{
    ASSERT_TRUE(converter.ExportGraded(dir.WxFile("coat.dxf"), &garment));
    const std::vector<Entity> all = Entities(Parse(dir.Read("coat.dxf")));
    std::vector<std::string> blocks, inserts;
    std::string tableText;
    for (const Entity& e : all)
    {
        if (e.type == "BLOCK")
            blocks.push_back(e.Value("  2"));
        if (e.type == "INSERT")
            inserts.push_back(e.Value("  2"));
        if (e.type == "TEXT" && e.Value("  1").rfind("Grade Rule Table: ", 0) == 0)
            tableText = e.Value("  1");
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"Back_M", "Front_M"}));
    EXPECT_EQ(inserts, blocks);
    EXPECT_EQ(tableText, "Grade Rule Table: coat");

    const std::vector<std::string> rules = Lines(dir.Read("coat.RUL"));
    ASSERT_GE(rules.size(), 11u);
    EXPECT_EQ(rules[8] + "|" + rules[9] + "|" + rules[10], "NUMBER OF SIZES: 3|SIZE LIST: S M L|SAMPLE SIZE: M");
    std::set<std::string> declared;
    for (size_t i = 11; i + 2 < rules.size(); i += 3)
    {
        ASSERT_EQ(rules[i].rfind("RULE: DELTA ", 0), 0u) << rules[i];
        declared.insert(rules[i].substr(12));
        EXPECT_EQ(rules[i + 1].size(), 63u) << rules[i + 1];
        EXPECT_EQ(rules[i + 1].substr(21, 21), "    0.0000,    0.0000");
        EXPECT_EQ(rules[i + 2], "");
    }
    EXPECT_EQ(rules.back(), "END");

    // Every number names a rule; Front's right corners, shared with Back,
    // carry one number in both blocks.
    std::map<std::string, std::set<std::string>> numbersAt;
    for (const char* block : {"Front_M", "Back_M"})
        for (const Entity& e : Block(all, block))
            if (e.type == "TEXT" && e.Value("  1").rfind("# ", 0) == 0)
            {
                EXPECT_EQ(declared.count(e.Value("  1").substr(2)), 1u) << e.Value("  1");
                numbersAt[e.Value(" 10") + "," + e.Value(" 20")].insert(e.Value("  1"));
            }
    EXPECT_EQ(numbersAt["11.0000,0.0000"].size(), 1u);
    EXPECT_EQ(numbersAt["11.0000,20.0000"].size(), 1u);
    EXPECT_EQ(numbersAt.size(), 4u + 5u + 2u);

    // Without an extension the rule file takes one.
    ASSERT_TRUE(converter.ExportGraded(dir.WxFile("plain"), &garment));
    EXPECT_TRUE(std::filesystem::exists(dir.File("plain.RUL")));
}

TEST_F(ConvertDXFExportTest, ObjectsWithoutTwoOwnPointsAndFlagsWithoutPositionGetNoNumbers)
{
    CDataManage* base = garment.GetActionList()->GetDM("M");
    CPointF* centre = base->GetPM()->NewPoint();
    centre->x(5);
    centre->y(15);
    CDataObj* circle = base->AddCircle(centre, 1);
    ASSERT_NE(circle, nullptr);
    base->GetPiece("Front")->AddObject(CPiece::INNER, circle);
    // A cut mark on the circle's edge, which gives no position.
    CCutFlag* flag = new CCutFlag(base);
    flag->SetPos(0.5f);
    flag->SetEdge(circle->GetID());
    base->GetFlags().AddFlag(flag);

    ASSERT_TRUE(converter.ExportGraded(dir.WxFile("coat.dxf"), &garment));
    CGrid table;
    CConvertDXF::BuildRuleTable(&garment, &table);
    const CRow* row = table.GetRow(CConvertDXF::PointRuleKey(centre->GetID()));
    ASSERT_NE(row, nullptr);
    const std::string centreNumber = "# " + std::to_string(row->GetIndex());
    int numbers = 0;
    for (const Entity& e : Block(Entities(Parse(dir.Read("coat.dxf"))), "Front_M"))
    {
        EXPECT_NE(e.Value("  8"), "4");
        if (e.type == "TEXT" && e.Value("  1").rfind("# ", 0) == 0)
        {
            EXPECT_NE(e.Value("  1"), centreNumber);
            ++numbers;
        }
    }
    // The five points of the cut line (its start again at its end) and the
    // five of the inner lines.
    EXPECT_EQ(numbers, 10);
}

// ---------------------------------------------------------------- round trip
// A garment written by either export and read back by the import run on a
// fresh garment, as the Import Dxf command makes it: the pieces of every
// size come back with their names, materials, counts and mirror flags,
// and the templates as templates.

// A piece as it is made and as it comes back.
struct Cut
{
    const char* name;
    const char* material;
    bool drawn, mirrored;
    int count;
};

// What the label reads after the name: how many pieces are cut.
int Times(const Cut& c)
{
    return ((c.drawn ? 1 : 0) + (c.mirrored ? 1 : 0)) * c.count;
}

std::string Describe(const Cut& c)
{
    return wxString::Format("%s|%s|%s%s|%d|x%d", wxString::FromUTF8(c.name), wxString::FromUTF8(c.material),
                            c.drawn ? "drawn" : "", c.mirrored ? "+mirrored" : "", c.count, Times(c))
        .utf8_string();
}

std::string Describe(const CPiece& p)
{
    return wxString::Format("%s|%s|%s%s|%d|x%d", p.GetName(), p.GetMaterial(), p.IsMakeOrgPiece() ? "drawn" : "",
                            p.IsMakeMirrorPiece() ? "+mirrored" : "", p.GetPieceNum(), p.CutCount())
        .utf8_string();
}

// Pieces that come back as they were written.
const Cut Kept[] = {
    {"Front", "Cloth", true, true, 1},
    {"Pocket", "Cloth", true, false, 1},
    {"Belt loop", "Lining", true, false, 3},
    {"Plate", "模板", true, false, 1},
    {"前片", "面布", true, true, 2},
    // Text that reads as code page 932 too: read as the file declares it.
    {"褶", "里布", true, false, 1},
};

// Pieces the one number of the file cannot tell apart from others, and
// what they come back as: an even count cut as drawn only is read as
// pairs, one mirrored piece as one drawn.
const struct
{
    Cut written, read;
} Changed[] = {
    {{"Facing", "Cloth", true, false, 2}, {"Facing", "Cloth", true, true, 1}},
    {{"Left", "Cloth", false, true, 1}, {"Left", "Cloth", true, false, 1}},
};

// One of the two exports, by its name.
struct ExportMember
{
    const char* name;
    bool (CConvertDXF::*write)(const wxString&, CGarment*, CConvertDXF::WriteFailure*);
};

void PrintTo(const ExportMember& e, std::ostream* out)
{
    *out << e.name;
}

// The DXF file imported into a new garment of the one size "S" in
// centimetres, as the Import Dxf command makes it.
void ImportIntoNewGarment(const wxString& dxf, const wxString& zid, CGarment& read)
{
    ASSERT_TRUE(read.New(zid));
    CGrid* grid = read.GetSizeGrid();
    ASSERT_TRUE(grid->SetPrimary(false, wxS("S")));
    grid->RemoveColumn(wxS("M"));
    grid->RemoveColumn(wxS("L"));
    grid->SetUnit(UNIT_CM);
    CConvertDXF converter;
    ASSERT_TRUE(converter.LoadFile(dxf));
    ASSERT_TRUE(converter.ImportToGarment(&read, false, false, false, false));
}

class ConvertDXFRoundTripTest : public ::testing::TestWithParam<ExportMember>
{
protected:
    // The garment in sizes S, M (the base) and L, every size with every
    // piece of both tables, each framed by its own rectangle.
    void SetUp() override
    {
        ASSERT_TRUE(written.New(dir.WxFile("coat.zid")));
        written.UseActList(false);
        std::vector<Cut> cuts(std::begin(Kept), std::end(Kept));
        for (const auto& c : Changed)
            cuts.push_back(c.written);
        for (const char* size : {"S", "M", "L"})
        {
            CDataManage* store = written.GetActionList()->GetDM(size);
            ASSERT_NE(store, nullptr);
            float x = 0;
            for (const Cut& c : cuts)
            {
                AddPiece(store, c, x);
                x += 30;
            }
        }
    }

    static void AddPiece(CDataManage* store, const Cut& c, float x)
    {
        CPointManage* points = store->GetPM();
        CPointF* corners[4];
        const float at[4][2] = {{x, 0}, {x + 20, 0}, {x + 20, 25}, {x, 25}};
        for (int i = 0; i < 4; ++i)
        {
            corners[i] = points->NewPoint();
            corners[i]->x(at[i][0]);
            corners[i]->y(at[i][1]);
        }
        CPiece* piece = store->AddPiece(wxString::FromUTF8(c.name));
        piece->SetMaterial(wxString::FromUTF8(c.material));
        piece->MakeOrgPiece(c.drawn);
        piece->MakeMirrorPiece(c.mirrored);
        piece->SetPieceNum(c.count);
        for (int i = 0; i < 4; ++i)
            piece->AddObject(CPiece::FRAME, store->AddLine(corners[i], corners[(i + 1) % 4]));
    }

    // The file written by the export, imported into a new garment.
    void ExportAndImport()
    {
        ASSERT_TRUE((CConvertDXF().*GetParam().write)(dir.WxFile("coat.dxf"), &written, nullptr));
        ImportIntoNewGarment(dir.WxFile("coat.dxf"), dir.WxFile("back.zid"), read);
    }

    TempDir dir;
    CGarment written, read;
};

TEST_P(ConvertDXFRoundTripTest, PiecesComeBackWithTheirMaterialsAndCounts)
{
    ASSERT_NO_FATAL_FAILURE(ExportAndImport());
    CGrid* sizes = read.GetSizeGrid();
    std::string columns;
    for (int i = 0; i < sizes->GetColumnCount(); ++i)
        columns += sizes->GetColumn(i)->GetName().utf8_string() + " ";
    EXPECT_EQ(columns, "S M L ... ");
    EXPECT_EQ(sizes->GetPrimary(false), wxS("M"));

    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = read.GetActionList()->GetDM(size);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetPieceCount(), int(std::size(Kept) + std::size(Changed)));
        for (const Cut& c : Kept)
        {
            const CPiece* piece = store->GetPiece(wxString::FromUTF8(c.name));
            ASSERT_NE(piece, nullptr) << c.name;
            EXPECT_EQ(Describe(*piece), Describe(c));
            EXPECT_EQ(piece->IsPiece(), std::string(c.material) != "模板") << c.name;
        }
        for (const auto& c : Changed)
        {
            const CPiece* piece = store->GetPiece(wxString::FromUTF8(c.read.name));
            ASSERT_NE(piece, nullptr) << c.read.name;
            EXPECT_EQ(Describe(*piece), Describe(c.read));
            // The number of pieces cut is kept.
            EXPECT_EQ(Times(c.read), Times(c.written)) << c.read.name;
        }
    }
}

// The grain line that the exports write twice (layers 7 and 5) comes back
// as the grain line only, never as an inner line too; a piece's own inner
// line comes back.
TEST_P(ConvertDXFRoundTripTest, TheGrainLineComesBackAsNoInnerLine)
{
    const std::string own = "5,5 5,20";
    for (const char* size : {"S", "M", "L"})
    {
        CDataManage* store = written.GetActionList()->GetDM(size);
        CPointManage* points = store->GetPM();
        CPointF* a = points->NewPoint();
        CPointF* b = points->NewPoint();
        a->x(5);
        a->y(5);
        b->x(5);
        b->y(20);
        store->GetPiece("Front")->AddObject(CPiece::INNER, store->AddLine(a, b));
    }
    ASSERT_NO_FATAL_FAILURE(ExportAndImport());
    auto at = [](float x, float y) { return wxString::Format("%g,%g", x, y).utf8_string(); };
    for (const char* size : {"S", "M", "L"})
    {
        CDataManage* store = read.GetActionList()->GetDM(size);
        ASSERT_NE(store, nullptr);
        wxArrayString names;
        store->GetPiecesName(&names);
        ASSERT_EQ(names.size(), std::size(Kept) + std::size(Changed));
        for (const wxString& name : names)
        {
            SCOPED_TRACE(std::string(size) + " " + name.utf8_string());
            const CPiece* piece = store->GetPiece(name);
            ASSERT_NE(piece, nullptr);
            EXPECT_GT(piece->GetGrainLength(), 1);
            // The grain line as the file holds it (the import centres it
            // on the piece).
            const CPiece* was = written.GetActionList()->GetDM(size)->GetPiece(name);
            ASSERT_NE(was, nullptr);
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            was->GetGrainPos(x1, y1, x2, y2);
            // The inner lines, each as its ends.
            std::set<std::string> inner;
            for (int id : piece->GetInner())
            {
                const CDataObj* obj = store->GetObject(id);
                ASSERT_TRUE(obj && obj->NumPoints() >= 2);
                const CPointF* first = obj->Point(0);
                const CPointF* last = obj->Point(obj->NumPoints() - 1);
                inner.insert(at(first->x(), first->y()) + " " + at(last->x(), last->y()));
            }
            EXPECT_EQ(inner.count(at(x1, y1) + " " + at(x2, y2)) + inner.count(at(x2, y2) + " " + at(x1, y1)), 0u)
                << "the grain line as inner line";
            EXPECT_EQ(inner.count(own), name == "Front" ? 1u : 0u);
        }
    }
}

// The HEADER declares the code page of the texts: a reader elsewhere reads
// the template's material as it is, not in its own code page.
TEST_P(ConvertDXFRoundTripTest, TheHeaderDeclaresTheCodePageOfTheTexts)
{
    ASSERT_TRUE((CConvertDXF().*GetParam().write)(dir.WxFile("coat.dxf"), &written, nullptr));
    EXPECT_EQ(dir.Read("coat.dxf").rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                                         "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_936\r\n  0\r\nENDSEC\r\n",
                                         0),
              0u);
    const char* script = R"PY(
import codecs
import sys
import ezdxf
from ezdxf.filemanagement import dxf_file_info
info = dxf_file_info(sys.argv[1])
doc = ezdxf.readfile(sys.argv[1])
lines = ["%s %s %s" % (info.version, doc.header["$DWGCODEPAGE"],
                       codecs.lookup(info.encoding).name == codecs.lookup("cp936").name)]
for block in doc.blocks:
    if block.name.startswith("Plate_"):
        texts = [e.dxf.text for e in block if e.dxftype() == "TEXT" and e.dxf.text.startswith("CATEGORY")]
        lines.append("%s %s" % (block.name, "|".join(texts)))
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
)PY";
    std::string expected = "AC1009 ANSI_936 True\n";
    for (const char* size : {"S", "M", "L"})
        if (std::string(GetParam().name) != "Graded" || std::string(size) == "M")
            expected += std::string("Plate_") + size + " CATEGORY: 模板\n";
    EXPECT_EQ(RunPython(dir, script, dir.File("coat.dxf")).Text(), expected);

    // And the import reads what it declares.
    CConvertDXF converter;
    ASSERT_TRUE(converter.LoadFile(dir.WxFile("coat.dxf")));
    EXPECT_EQ(converter.GetCodePage(), "ANSI_936");
}

// ---------------------------------------------------------------- graded notches
// A Front in sizes S, M (the base), L and XL, 20 wide, 30 high in M and 1
// higher a size, so that its right side grows 1 a size. Two cut marks: one
// on the right side 20 above the foot that moves up 1 a size, as the side
// grows; one on the left side 12 above the foot in every size.
class ConvertDXFNotchGradingTest : public ::testing::Test
{
protected:
    struct Size
    {
        const char* name;
        int step;
    };
    static constexpr Size Sizes[] = {{"S", -1}, {"M", 0}, {"L", 1}, {"XL", 2}};

    void SetUp() override
    {
        ASSERT_TRUE(written.New(dir.WxFile("coat.zid")));
        written.UseActList(false);
        written.GetSizeGrid()->InsertColumn(3, wxS("XL"), 60);
        written.ChangeSizeGrid();
        for (const Size& size : Sizes)
        {
            CDataManage* store = written.GetActionList()->GetDM(size.name);
            ASSERT_NE(store, nullptr) << size.name;
            const float height = 30.0f + float(size.step);
            const float at[4][2] = {{0, 0}, {20, 0}, {20, height}, {0, height}};
            CPointF* corners[4];
            for (int i = 0; i < 4; ++i)
            {
                corners[i] = store->GetPM()->NewPoint();
                corners[i]->x(at[i][0]);
                corners[i]->y(at[i][1]);
            }
            CPiece* piece = store->AddPiece("Front");
            piece->SetMaterial("Cloth");
            std::vector<int> sides;
            for (int i = 0; i < 4; ++i)
            {
                CDataObj* side = store->AddLine(corners[i], corners[(i + 1) % 4]);
                piece->AddObject(CPiece::FRAME, side);
                sides.push_back(side->GetID());
            }
            // Right side upwards from the foot; left side downwards to it.
            AddMark(store, sides[1], 20.0f + float(size.step));
            AddMark(store, sides[3], height - 12.0f);
        }
    }

    static void AddMark(CDataManage* store, int edge, float distance)
    {
        CCutFlag* flag = new CCutFlag(store);
        flag->SetSingle(true);
        flag->SetScale(false);
        flag->SetPos(distance);
        flag->SetEdge(edge);
        flag->SetEdgeDir(1);
        store->GetFlags().AddFlag(flag);
    }

    // The graded export's file without the rule number of the mark at (x, y).
    void DropRuleNumber(const std::string& x, const std::string& y)
    {
        const std::string bytes = dir.Read("coat.dxf");
        std::string out;
        const std::vector<std::string> lines = Lines(bytes);
        size_t dropped = 0;
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
        {
            // An entity runs from its "  0" group to the next one.
            size_t end = i + 2;
            while (end + 1 < lines.size() && lines[end] != "  0")
                end += 2;
            std::string entity;
            for (size_t j = i; j < end; ++j)
                entity += lines[j] + "\r\n";
            const bool number = lines[i + 1] == "TEXT" && entity.find("  8\r\n4\r\n") != std::string::npos &&
                                entity.find(" 10\r\n" + x + "\r\n 20\r\n" + y + "\r\n") != std::string::npos;
            if (number)
                ++dropped;
            else
                out += entity;
            i = end - 2;
        }
        ASSERT_EQ(dropped, 1u);
        dir.Write("coat.dxf", out);
    }

    TempDir dir;
    CGarment written, read;
};

constexpr ConvertDXFNotchGradingTest::Size ConvertDXFNotchGradingTest::Sizes[];

// Through Export Dxf 2 and Import Dxf, a mark with its rule stands in every
// size at its base place plus the rule's step for the size, on the size's
// edge, and keeps that place when the sizes are graded again; a mark whose
// number was taken out stays at the same share of its edge in every size.
TEST_F(ConvertDXFNotchGradingTest, AMarkWithItsRuleStandsWhereTheRulePutsItInEverySize)
{
    ASSERT_TRUE(CConvertDXF().ExportGraded(dir.WxFile("coat.dxf"), &written));
    ASSERT_NO_FATAL_FAILURE(DropRuleNumber("0.0000", "12.0000"));
    ASSERT_NO_FATAL_FAILURE(ImportIntoNewGarment(dir.WxFile("coat.dxf"), dir.WxFile("back.zid"), read));
    CGrid* grid = read.GetSizeGrid();
    ASSERT_EQ(grid->GetPrimary(false), wxS("M"));
    CActionList* history = read.GetActionList();

    const struct
    {
        const char* what;
        float baseX, baseY;
        // The place in the size of that step from the base.
        float (*at)(int step);
    } cases[] = {
        {"with its rule", 20, 20, [](int step) { return 20.0f + float(step); }},
        {"without a rule", 0, 12, [](int step) { return 12.0f * (30.0f + float(step)) / 30.0f; }},
    };
    for (const char* stage : {"imported", "graded again"})
    {
        if (std::string(stage) == "graded again")
            history->RefreshAllData();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(stage) + ", " + c.what);
            // The mark, found by its place in the base size.
            CDataManage* base = history->GetDM(wxS("M"));
            ASSERT_NE(base, nullptr);
            int index = -1;
            for (int k = 0; k < base->GetFlags().GetCount(); ++k)
            {
                CFlagBase* flag = base->GetFlags().GetFlag(k);
                float x = 0, y = 0;
                if (flag && flag->IsCutter() && flag->GetPos(x, y, false) && std::fabs(x - c.baseX) < 0.01f &&
                    std::fabs(y - c.baseY) < 0.01f)
                    index = k;
            }
            ASSERT_GE(index, 0);
            for (const Size& size : Sizes)
            {
                SCOPED_TRACE(size.name);
                CDataManage* store = history->GetDM(size.name);
                ASSERT_NE(store, nullptr);
                CFlagBase* flag = store->GetFlags().GetFlag(index);
                ASSERT_TRUE(flag && flag->IsCutter());
                const CPiece* front = store->GetPiece("Front");
                ASSERT_NE(front, nullptr);
                EXPECT_TRUE(front->IsFrameObj(flag->GetEdge()));
                float x = 0, y = 0;
                ASSERT_TRUE(flag->GetPos(x, y, false));
                EXPECT_NEAR(x, c.baseX, 0.01f);
                EXPECT_NEAR(y, c.at(size.step), 0.01f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothExports, ConvertDXFRoundTripTest,
                         ::testing::Values(ExportMember{"AllSizes", &CConvertDXF::ExportAllSizes},
                                           ExportMember{"Graded", &CConvertDXF::ExportGraded}),
                         [](const ::testing::TestParamInfo<ExportMember>& info) { return info.param.name; });
} // namespace

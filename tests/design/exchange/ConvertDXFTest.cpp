// The DXF import's reading of pieces: vertex records, marks, grain lines,
// texts, outline chaining, names, loading of damaged files; fixtures are
// written as AAMA DXF text and checked with an independent reader.
#include <climits>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/garment/Garment.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RunPython.h"
#include "tests/support/TempDir.h"

namespace {
using Vertex = DxfFixture::Vertex;
using Pieces = CConvertDXF::CAPieceArray;

// Every test gets a fresh temporary folder, garment and converter. Within one test the same
// converter serves each Read, so a later read runs on whatever an earlier one left, and the
// damaged-file test relies on that.
class ConvertDXFTest : public ::testing::Test
{
protected:
    // The pieces of the file; none when it does not load.
    Pieces Read(const std::string& dxf, bool* loaded = nullptr)
    {
        // Each call writes over coat.dxf, so ReadWithEzdxf always checks the file of the latest
        // Read.
        dir.Write("coat.dxf", dxf);
        Pieces pieces;
        const bool ok = converter.LoadFile(dir.WxFile("coat.dxf"));
        if (loaded)
            *loaded = ok;
        // ReadPieces runs only after a successful load. A failed one returns the empty array, so a
        // test that reads nothing gets zero pieces rather than stale ones.
        if (ok)
        {
            const int count = converter.ReadPieces(pieces, &garment);
            // The returned count is checked against the array on every read, so each test also
            // checks that the two agree.
            EXPECT_EQ(count, int(pieces.size()));
        }
        return pieces;
    }

    // Each point as "x,y kind rule".
    static std::vector<std::string> Points(const CConvertDXF::CAEdge& edge)
    {
        // %g drops trailing zeros, so a vertex at (10, 0) with kind 1 and rule -1 prints as "10,0
        // 1 -1", the form the expectations use.
        std::vector<std::string> out;
        for (const CConvertDXF::EDGEPOINT& p : edge.points)
            out.push_back(wxString::Format("%g,%g %d %d", p.x, p.y, p.kind, p.rule).ToStdString());
        return out;
    }

    static std::vector<std::string> Notches(const CConvertDXF::CAPiece& piece)
    {
        std::vector<std::string> out;
        // Only the first point of each notch is printed: its place is what the tests compare.
        for (const auto& n : piece.notches)
            out.push_back(wxString::Format("%g,%g", n->points[0].x, n->points[0].y).ToStdString());
        return out;
    }

    // What the independent reader finds in the file: per block its name,
    // then per polyline its layer, closed flag and vertices.
    std::string ReadWithEzdxf()
    {
        // Blocks whose names start with "*" are the DXF format's anonymous and layout blocks, so
        // they are skipped. Only POLYLINE and TEXT entities are printed, which is why the first
        // test's expectation lists no point or line.
        const char* script = R"PY(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    print("block", block.name)
    for e in block:
        if e.dxftype() == "POLYLINE":
            pts = " ".join("%g,%g" % (v.dxf.location.x, v.dxf.location.y) for v in e.vertices)
            print(" polyline", e.dxf.layer, int(e.is_closed), pts)
        elif e.dxftype() == "TEXT":
            print(" text", e.dxf.text)
)PY";
        // The script gets the path of coat.dxf as its argument, so it must run after Read has
        // written the file; its whole printed text is compared.
        const PythonResult result = RunPython(dir, script, dir.File("coat.dxf"));
        return result.Text();
    }

    TempDir dir;
    CGarment garment;
    CConvertDXF converter;
};

// A 10 by 10 square, counterclockwise from the origin, whose vertices carry no vertex record text.
const std::vector<Vertex> SquareBlock = {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}};

TEST_F(ConvertDXFTest, VertexRecordsGiveKindsRulesAndNotches)
{
    DxfFixture f;
    f.BeginBlock("FRONT");
    // The expectation below traces these records. The first vertex gets rule 12 and keeps it
    // although "#44" stands on it, the second gets kind 1, and the third gets rule 5. The
    // unrecorded fourth takes kind 0 from the layer-2 point and rule 33 from "#-33", without the
    // sign. The outline ends with a copy of the first point.
    f.Polyline("1", {{0, 0, "0,1,1,12"}, {10, 0, "0,0"}, {10, 10, "0,1,0,5,7,9"}, {0, 10, ""}}, true);
    // Corners only where the vertex record gave no kind.
    f.Point("2", 0, 10);
    f.Point("2", 10, 0);
    f.Text("#-33", 0, 10);
    f.Text("#44", 0, 0);
    f.Line("7", 1, 1, 5, 5);
    f.Line("3", 2, 2, 8, 8);
    f.Text("Piece Name: FRONT");
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    const CConvertDXF::CAPiece& piece = *pieces[0];
    ASSERT_EQ(piece.outline.size(), 1u);
    EXPECT_EQ(Points(*piece.outline[0]), (std::vector<std::string>{"0,0 0 12", "10,0 1 -1", "10,10 0 5",
                                                                   "0,10 0 33", "0,0 0 12"}));
    // No layer-4 point is written in this block, so the one notch, at (0,0), stands where the
    // first vertex's record is.
    EXPECT_EQ(Notches(piece), std::vector<std::string>{"0,0"});
    // The later grain line wins; neither is an edge.
    EXPECT_TRUE(piece.grain);
    // The layer-3 line (2,2)-(8,8) comes after the layer-7 line (1,1)-(5,5), so its ends are the
    // grain line's.
    EXPECT_EQ(wxString::Format("%g %g %g %g", piece.grainX1, piece.grainY1, piece.grainX2, piece.grainY2),
              "2 2 8 8");
    EXPECT_TRUE(piece.inner.empty());
    EXPECT_EQ(piece.name, "FRONT");
    // The block has no Size or Material text: S and 面料 are what such a block gets, as the names
    // test shows too.
    EXPECT_EQ(piece.size, "S");
    EXPECT_EQ(piece.material, wxString::FromUTF8("面料"));

    // ezdxf reads the written file back on its own, so the fixture's DXF is checked as well; "1 1"
    // is the polyline's layer and its closed flag.
    EXPECT_EQ(ReadWithEzdxf(), "block FRONT\n polyline 1 1 0,0 10,0 10,10 0,10\n text #-33\n text #44\n"
                               " text Piece Name: FRONT\n");
}

TEST_F(ConvertDXFTest, MarksGoToTheEdgesSinceTheLastMarks)
{
    DxfFixture f;
    f.BeginBlock("P");
    f.Polyline("1", SquareBlock, true);
    // The layer-2 point at (10,0) turns only that square vertex into kind 0; the other vertices
    // keep kind -1.
    f.Point("2", 10, 0);
    // After a mark the next polyline starts a new list: the square's
    // (10,10) stays unmarked.
    f.Polyline("5", {{10, 10, ""}, {20, 20, ""}}, false);
    // The layer-3 point marks the start of the layer-5 line with kind 1, not the square's vertex
    // at the same place.
    f.Point("3", 10, 10);
    f.Point("4", 20, 20);
    // The same notch place twice still gives one notch, as the check at the end shows.
    f.Point("4", 20, 20);
    f.Point("9", 5, 5);
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    const CConvertDXF::CAPiece& piece = *pieces[0];
    ASSERT_EQ(piece.outline.size(), 1u);
    EXPECT_EQ(Points(*piece.outline[0]),
              (std::vector<std::string>{"0,0 -1 -1", "10,0 0 -1", "10,10 -1 -1", "0,10 -1 -1", "0,0 -1 -1"}));
    ASSERT_EQ(piece.inner.size(), 2u);
    EXPECT_EQ(Points(*piece.inner[0]), (std::vector<std::string>{"10,10 1 -1", "20,20 -1 -1"}));
    // A point on another layer is a drill hole of 0.5 cm.
    EXPECT_EQ(Points(*piece.inner[1]), (std::vector<std::string>{"5,5 -1000 -1", "0.5,0.5 -1000 -1"}));
    EXPECT_EQ(Notches(piece), std::vector<std::string>{"20,20"});
}

// A rule text at a notch's place gives the notch its rule (the first one
// there); one beside it gives none.
TEST_F(ConvertDXFTest, ARuleTextAtANotchGivesItsRule)
{
    DxfFixture f;
    f.BeginBlock("P");
    f.Polyline("1", SquareBlock, true);
    f.Point("4", 10, 5);
    // Both rule texts stand at (10,5) on layer 4; the notch takes 3 from the first, and 8 is not
    // used.
    f.Text("# 3", 10, 5, "4");
    f.Text("# 8", 10, 5, "4");
    f.Point("4", 0, 5);
    // This text is 0.5 above the notch at (0,5), too far to count as at its place, so that notch
    // keeps rule -1.
    f.Text("# 4", 0, 5.5, "4");
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    std::vector<std::string> notches;
    for (const auto& n : pieces[0]->notches)
    {
        const CConvertDXF::EDGEPOINT& p = n->points[0];
        notches.push_back(wxString::Format("%g,%g %d", p.x, p.y, p.rule).ToStdString());
    }
    // Notches come in file order: (10,5) with rule 3 first, then (0,5) with none.
    EXPECT_EQ(notches, (std::vector<std::string>{"10,5 3", "0,5 -1"}));
}

TEST_F(ConvertDXFTest, ClosedPolylinesAndChainedOutlines)
{
    // Repeating its first vertex with the flag set: stored as read.
    {
        DxfFixture f;
        f.BeginBlock("P");
        std::vector<Vertex> repeated = SquareBlock;
        repeated.push_back({0, 0, ""});
        // Five vertices, the last repeating (0,0), with the closed flag set.
        f.Polyline("1", repeated, true);
        f.EndBlock();
        const Pieces pieces = Read(f.Dxf());
        ASSERT_EQ(pieces.size(), 1u);
        ASSERT_EQ(pieces[0]->outline.size(), 1u);
        // Five points show that no further closing point was appended, unlike the four-vertex
        // square of the first test, whose outline ends with a copy of (0,0).
        EXPECT_EQ(pieces[0]->outline[0]->points.size(), 5u);
    }
    // Four open sides on layer 8 meeting end to start, in order.
    const std::vector<std::vector<Vertex>> sides = {{{0, 0, ""}, {10, 0, ""}},
                                                    {{10, 0, ""}, {10, 5, ""}, {10, 10, ""}},
                                                    {{10, 10, ""}, {0, 10, ""}},
                                                    {{0, 10, ""}, {0, 0, ""}}};
    for (const bool reversed : {false, true})
    {
        DxfFixture f;
        f.BeginBlock("P");
        for (size_t i = 0; i < sides.size(); ++i)
        {
            std::vector<Vertex> side = sides[i];
            // Swapping the ends of the third side makes it run from (0,10) to (10,10), so it no
            // longer starts where the second side ends and the chain breaks.
            if (reversed && i == 2)
                std::swap(side.front(), side.back());
            f.Polyline("8", side, false);
        }
        f.EndBlock();
        const Pieces pieces = Read(f.Dxf());
        ASSERT_EQ(pieces.size(), 1u);
        SCOPED_TRACE(reversed ? "one side reversed" : "in order");
        // With the chain broken, no side becomes outline and all four become inner lines; in
        // order, each side stays its own outline edge.
        EXPECT_EQ(pieces[0]->outline.size(), reversed ? 0u : 4u);
        EXPECT_EQ(pieces[0]->inner.size(), reversed ? 4u : 0u);
        if (!reversed)
        {
            // The second side keeps its middle vertex (10,5), so its edge has three points.
            EXPECT_EQ(pieces[0]->outline[1]->points.size(), 3u);
        }
    }
}

TEST_F(ConvertDXFTest, EntityRecordsCircleArcAndSpline)
{
    DxfFixture f;
    f.BeginBlock("P");
    // The entity's own record names its layer: a grain line, the outline.
    f.Line("0", 1, 2, 3, 4);
    f.Group(999, "7");
    f.Polyline("8", SquareBlock, true);
    f.Group(999, "1");
    f.Group(0, "CIRCLE");
    f.Group(8, "1");
    f.Number(10, 5);
    f.Number(20, 5);
    f.Number(40, 2);
    f.Group(0, "ARC");
    f.Group(8, "1");
    f.Number(10, 0);
    f.Number(20, 0);
    f.Number(40, 1);
    // DXF angles are in degrees; 450 is 90 past a full turn, so the arc runs from 90 to 180 as
    // checked below.
    f.Number(50, 450);
    f.Number(51, 180);
    f.Group(0, "SPLINE");
    f.Group(8, "1");
    // In DXF, group 70 holds the spline's flags and 71 its degree; the 11, 21 and 31 groups give
    // its fit points, three of them here.
    f.Group(70, "8");
    f.Group(71, "3");
    for (const auto& p : {std::make_pair(0, 0), std::make_pair(3, 4), std::make_pair(6, 0)})
    {
        f.Number(11, p.first);
        f.Number(21, p.second);
        f.Number(31, 0);
    }
    // Curves never join the marked edges.
    f.Point("2", 6, 0);
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    const CConvertDXF::CAPiece& piece = *pieces[0];
    EXPECT_TRUE(piece.grain);
    // 3 is the x of the second end of the layer-0 line, which its group 999 record moved to the
    // grain layer.
    EXPECT_EQ(piece.grainX2, 3);
    ASSERT_EQ(piece.outline.size(), 1u);
    // The circle, arc and spline on layer 1 become inner lines in the order written, while the
    // square stays the one outline.
    ASSERT_EQ(piece.inner.size(), 3u);
    for (const auto& edge : piece.inner)
    {
        ASSERT_GE(edge->points.size(), 3u);
        for (size_t i = 0; i < edge->points.size(); ++i)
            EXPECT_EQ(edge->points[i].kind, i == 0 || i + 1 == edge->points.size() ? 0 : 1);
    }
    // The circle about its centre, the arc from 90 to 180 degrees.
    for (const auto& p : piece.inner[0]->points)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 2, 2e-3);
    EXPECT_NEAR(piece.inner[1]->points.front().x, 0, 1e-5);
    EXPECT_NEAR(piece.inner[1]->points.front().y, 1, 1e-5);
    EXPECT_NEAR(piece.inner[1]->points.back().x, -1, 1e-5);
    // The spline comes back as exactly its three fit points.
    EXPECT_EQ(Points(*piece.inner[2]), (std::vector<std::string>{"0,0 0 -1", "3,4 1 -1", "6,0 0 -1"}));
}

TEST_F(ConvertDXFTest, NamesSizesAndQuantities)
{
    DxfFixture f;
    // Three blocks share one name text: the first keeps A and each later one gets A$, not A$$, as
    // the expectation shows.
    for (int i = 0; i < 3; ++i)
    {
        f.BeginBlock("A" + std::to_string(i));
        f.Text("PIECE NAME: A");
        f.Text("Size: M");
        f.EndBlock();
    }
    // A block without texts takes its name from the block, BACK.L, along with the default size S
    // and material 面料.
    f.BeginBlock("BACK.L");
    f.EndBlock();
    f.BeginBlock("BACK.L2");
    f.Text("SIZE: L");
    f.Text("Material: Lining");
    // "2,1" gives 2 unmirrored and 1 mirrored copies.
    f.Text("Quantity: 2,1");
    f.Text("Name: BACK.L");
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 5u);
    std::vector<std::string> seen;
    for (const auto& p : pieces)
        seen.push_back(
            wxString::Format("%s|%s|%s|%d/%d", p->name, p->size, p->material, p->unmirrored, p->mirrored).utf8_string());
    // The last block's Name text BACK.L reads as BACK here, while the earlier text-less block
    // keeps BACK.L.
    EXPECT_EQ(seen, (std::vector<std::string>{"A|M|面料|1/0", "A$|M|面料|1/0", "A$|M|面料|1/0",
                                              "BACK.L|S|面料|1/0", "BACK|L|Lining|2/1"}));
}

// The exports write the material as CATEGORY: it is the material of a
// block without MATERIAL or FABRIC text, wherever it stands, and is never
// taken for a name or a size.
TEST_F(ConvertDXFTest, CategoryIsTheMaterialOfABlockWithoutOne)
{
    const struct
    {
        std::vector<std::string> texts;
        const char* read; // name|size|material
    } cases[] = {
        {{"Piece Name: A", "CATEGORY: Wool", "SIZE: M"}, "A|M|Wool"},
        {{"category:\xc4\xa3\xb0\xe5"}, "B|S|模板"},
        {{"Material: Lining", "CATEGORY: Wool"}, "C|S|Lining"},
        {{"CATEGORY: Wool", "FABRIC: Silk", "CATEGORY: Cotton"}, "D|S|Silk"},
        {{"CATEGORY: Cotton", "CATEGORY: Wool"}, "E|S|Wool"},
        {{"CATEGORY: Size: XL", "Piece Name: F", "SIZE: L"}, "F|L|Size: XL"},
        {{"CATEGORY: Piece Name: X"}, "G|S|Piece Name: X"},
        {{"CATEGORY:"}, "H|S|面料"},
        {{"The CATEGORY: Wool"}, "I|S|面料"},
    };
    DxfFixture f;
    // Each case gets its own block, named A, B, C and so on, which is also the name a case without
    // a name text reads.
    char block = 'A';
    for (const auto& c : cases)
    {
        f.BeginBlock(std::string(1, block++));
        for (const std::string& text : c.texts)
            f.Text(text);
        f.EndBlock();
    }
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), std::size(cases));
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(wxString::Format("%s|%s|%s", pieces[i]->name, pieces[i]->size, pieces[i]->material).utf8_string(),
                  cases[i].read)
            << i;
    // The sizes the blocks give the size table.
    wxArrayString sizes;
    // Only size texts count: M from block A and L from block F, in block order. The "Size: XL"
    // inside block F's category gives no size.
    converter.ReadBlockSizes(sizes);
    EXPECT_EQ(wxJoin(sizes, ' '), "M L");
}

TEST(ConvertDXFText, QuantityValues)
{
    const struct
    {
        const char* value;
        int unmirrored, mirrored;
    } cases[] = {{"3", 3, 0}, {"4", 2, 2}, {"2,1", 2, 1}, {"", 1, 0}, {" 0", 0, 0}, {"x", 1, 0}};
    // A lone 3 stays 3 unmirrored while a lone 4 splits into 2 and 2. Empty or non-numeric text
    // gives one unmirrored copy, and " 0" gives none at all.
    for (const auto& c : cases)
    {
        // -5 is no result of any case, so each check also shows that both outputs were written.
        int unmirrored = -5, mirrored = -5;
        CConvertDXF::ReadQuantity(c.value, unmirrored, mirrored);
        EXPECT_EQ(unmirrored, c.unmirrored) << '"' << c.value << '"';
        EXPECT_EQ(mirrored, c.mirrored) << '"' << c.value << '"';
    }
}

TEST(ConvertDXFText, ClassifiersAndValues)
{
    EXPECT_TRUE(CConvertDXF::IsRuleText("#12"));
    // Text before the '#' makes it no rule text.
    EXPECT_FALSE(CConvertDXF::IsRuleText(" x#12"));
    EXPECT_TRUE(CConvertDXF::IsPieceNameText("piece: front"));
    EXPECT_TRUE(CConvertDXF::IsPieceNameText("File name: x"));
    EXPECT_TRUE(CConvertDXF::IsMaterialText("fabric: wool"));
    EXPECT_TRUE(CConvertDXF::IsSizeText("sample size: M"));
    EXPECT_TRUE(CConvertDXF::IsQuantityText("QUANTITY:2"));
    EXPECT_TRUE(CConvertDXF::IsCommentText("Comment: x"));
    EXPECT_FALSE(CConvertDXF::IsCommentText("Comment x"));
    EXPECT_TRUE(CConvertDXF::IsCategoryText("CATEGORY: Size: M"));
    EXPECT_TRUE(CConvertDXF::IsCategoryText("category:"));
    // CATEGORY must open the text and be followed by its colon; the value may look like a size
    // text, and may be empty.
    EXPECT_FALSE(CConvertDXF::IsCategoryText("Piece category: x"));
    EXPECT_FALSE(CConvertDXF::IsCategoryText("CATEGORY x"));
    // The value starts after the first colon and its spaces; later colons and trailing spaces
    // stay.
    EXPECT_EQ(CConvertDXF::GetTextValue(wxString("Size:   M: L ")), "M: L ");
    EXPECT_EQ(CConvertDXF::GetTextValue(wxString("Size")), "");
    // Shift-JIS; bytes that are none, and the project's 8-bit text that
    // reads as Shift-JIS only with half-width katakana, read as the
    // project's 8-bit text.
    const struct
    {
        std::string bytes;
        const char* text;
    } decoded[] = {
        {"\x91\x4f\x90\x67", "前身"},
        {"\x81\xfe", "侢"},
        {"FRONT", "FRONT"},
        {"\xc3\xe6\xc1\xcf", "面料"},
        {"\xc7\xb0\xc6\xac 2", "前片 2"},
        {"\xc4\xa3\xb0\xe5", "模板"},
        // Half-width katakana that is no GB18030 text.
        {"\xb1\x31", "ｱ1"},
    };
    // Each byte string is checked against the text the table gives for it, compared as UTF-8.
    for (const auto& d : decoded)
        EXPECT_EQ(CConvertDXF::DecodeText(d.bytes).utf8_string(), d.text) << d.text;
    // Leading spaces and a sign are read, and the first non-digit ends the number.
    EXPECT_EQ(CConvertDXF::ReadInteger(" -12x"), -12);
    // Text with no digits reads as 0.
    EXPECT_EQ(CConvertDXF::ReadInteger("back"), 0);
    // A number too large for int is clamped to INT_MAX.
    EXPECT_EQ(CConvertDXF::ReadInteger("99999999999999"), INT_MAX);
}

TEST_F(ConvertDXFTest, LabelsAndTextsInOtherEncodings)
{
    DxfFixture f;
    f.BeginBlock("B");
    // 300 comment texts at (i, 2i), more than the labels a piece keeps.
    for (int i = 0; i < 300; ++i)
        f.Text("Comment: note " + std::to_string(i), i, 2 * i);
    f.Text(std::string("Piece Name: \x91\x4f\x90\x67"));
    f.EndBlock();
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    const CConvertDXF::CAPiece& piece = *pieces[0];
    // The last label kept is note 249, the 250th, at (249, 498): the first comments are kept in
    // order, the rest dropped, and the Comment: prefix is gone from the text.
    ASSERT_EQ(piece.labels.size(), size_t(CConvertDXF::MaxLabels));
    EXPECT_EQ(piece.labels.back().text, "note 249");
    EXPECT_EQ(piece.labels.back().x, 249);
    EXPECT_EQ(piece.labels.back().y, 498);
    EXPECT_EQ(piece.labels.back().height, 1);
    // The name text's bytes read as 前身, as the byte table of ClassifiersAndValues checks for the
    // same bytes.
    EXPECT_EQ(piece.name, wxString::FromUTF8("前身"));
}

// The exports write the grain line on layer 7 and again on layer 5: the
// copy is no inner line, while a layer-5 line that is not the block's grain
// line, or that another entity draws too, stays one.
TEST_F(ConvertDXFTest, ALayer5CopyOfTheGrainLineIsNoInnerLine)
{
    struct Line
    {
        const char* layer;
        double x1, y1, x2, y2;
    };
    const Line grain = {"7", 1, 2, 6, 9};
    const Line copy = {"5", 1, 2, 6, 9};
    // In the cases, ends at 1.0005 and 8.9995 are 0.0005 off and count as the copy, while 1.01
    // does not. A later layer-7 line at (0,0)-(0,5) becomes the grain line, so the copy no longer
    // matches and stays inner.
    const struct
    {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> inner;
    } cases[] = {
        {"the copy after the grain line", {grain, copy}, {}},
        {"the copy before it", {copy, grain}, {}},
        {"the copy drawn the other way", {grain, {"5", 6, 9, 1, 2}}, {}},
        {"the copy within the tolerance", {grain, {"5", 1.0005, 2, 6, 8.9995}}, {}},
        {"the copy twice", {grain, copy, copy}, {}},
        {"a line beside it", {grain, {"5", 1.01, 2, 6, 9}}, {"1.01,2 6,9"}},
        {"a line from one of its ends", {grain, {"5", 1, 2, 6, 3}}, {"1,2 6,3"}},
        {"a line elsewhere", {grain, {"5", 0, 0, 3, 3}, copy}, {"0,0 3,3"}},
        {"no grain line", {copy}, {"1,2 6,9"}},
        {"an inner line on it after", {grain, copy, {"8", 1, 2, 6, 9}}, {"1,2 6,9"}},
        {"an inner line on it before", {{"8", 6, 9, 1, 2}, grain, {"5", 6, 9, 1, 2}}, {"6,9 1,2"}},
        {"a later grain line elsewhere", {grain, copy, {"7", 0, 0, 0, 5}}, {"1,2 6,9"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DxfFixture f;
        f.BeginBlock("P");
        f.Polyline("1", SquareBlock, true);
        for (const Line& l : c.lines)
            f.Line(l.layer, l.x1, l.y1, l.x2, l.y2);
        f.EndBlock();
        const Pieces pieces = Read(f.Dxf());
        ASSERT_EQ(pieces.size(), 1u);
        std::vector<std::string> inner;
        for (const auto& edge : pieces[0]->inner)
        {
            std::string line;
            for (const CConvertDXF::EDGEPOINT& p : edge->points)
                line += wxString::Format("%s%g,%g", line.empty() ? "" : " ", p.x, p.y).utf8_string();
            inner.push_back(line);
        }
        EXPECT_EQ(inner, c.inner);
        // Whatever the lines, the square stays the one outline.
        EXPECT_EQ(pieces[0]->outline.size(), 1u);
    }
}

// Texts are read in the code page the HEADER declares; a file that declares
// none, or one not known here, or whose bytes are no text of it, is read by
// the guess.
TEST_F(ConvertDXFTest, TextsInTheDeclaredCodePage)
{
    const struct
    {
        const char* version;
        const char* codePage;
        std::string bytes;
        // Null: as the guess reads the bytes.
        const char* text;
        // The code page that GetCodePage reports: the declared name trimmed of spaces but in its
        // own case, UTF-8 from AC1021 on, and empty when nothing is declared.
        const char* read;
    } cases[] = {
        // GBK that the guess reads as code page 932.
        {nullptr, "ANSI_936", "\xf1\xde", "褶", "ANSI_936"},
        {"AC1009", "ansi_936", "\xf1\xde", "褶", "ansi_936"},
        // Half-width katakana that the guess reads as GBK.
        {"AC1009", "ANSI_932", "\xb1\xb2", "ｱｲ", "ANSI_932"},
        {nullptr, "ANSI_1252", "Caf\xe9", "Café", "ANSI_1252"},
        {nullptr, " ANSI_1251 ", "\xcf\xeb\xe0\xf2\xfc\xe5", "Платье", "ANSI_1251"},
        // From version AC1021 on, UTF-8 whatever the code page.
        {"AC1021", "ANSI_1252", "Caf\xc3\xa9", "Café", "UTF-8"},
        {"AC1032", nullptr, "\xe8\xa4\xb6", "褶", "UTF-8"},
        {"AC1021", "ANSI_936", "\xf1\xde", nullptr, "UTF-8"},
        {nullptr, "ANSI_936", "\xb1\x31", nullptr, "ANSI_936"},
        {"AC1015", "ANSI_99999", "\xf1\xde", nullptr, "ANSI_99999"},
        {nullptr, "DOS437", "\xf1\xde", nullptr, "DOS437"},
        {nullptr, nullptr, "\xf1\xde", nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.version ? c.version : "-") + " " + (c.codePage ? c.codePage : "-") + " " +
                     (c.text ? c.text : "guessed"));
        DxfFixture f;
        if (c.version)
            f.Header("$ACADVER", 1, c.version);
        if (c.codePage)
            f.Header("$DWGCODEPAGE", 3, c.codePage);
        f.BeginBlock("A");
        f.Polyline("1", SquareBlock, true);
        f.Text("Piece Name: " + c.bytes);
        f.Text("CATEGORY: " + c.bytes);
        f.EndBlock();
        // A block named by the bytes, without a name text.
        f.BeginBlock(c.bytes);
        f.Polyline("1", SquareBlock, true);
        f.Text("SIZE: M");
        f.EndBlock();
        const Pieces pieces = Read(f.Dxf());
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(converter.GetCodePage(), c.read);
        const wxString guessed = CConvertDXF::DecodeText(c.bytes);
        const wxString text = c.text ? wxString::FromUTF8(c.text) : guessed;
        if (c.text)
        {
            // Where a text is given, the guess must read the bytes otherwise, so a match proves
            // the declared code page was used.
            EXPECT_NE(guessed, text) << "the guess reads these bytes alike";
        }
        EXPECT_EQ(pieces[0]->name, text);
        EXPECT_EQ(pieces[0]->material, text);
        // The second block has no name text, so its name comes from the block name, decoded in the
        // same code page.
        EXPECT_EQ(pieces[1]->name, text);
    }
    // The companion files are read in the code page of their DXF.
    wxArrayString sizes;
    wxString sample;
    // The code page is passed as the last argument; the size list is split on spaces, so the first
    // name and M give two sizes.
    CConvertDXF::ReadRuleFileSizes("SIZE LIST: \xf1\xde M\r\nSAMPLE SIZE: \xf1\xde\r\n", sizes, sample, "ANSI_936");
    EXPECT_EQ(wxJoin(sizes, ' ') + "|" + sample, wxString::FromUTF8("褶 M|褶"));
    // The quoted name, read in ANSI_932, is both the one size and the sample.
    CConvertDXF::ReadSizeFileSizes("x\n1,1,0\n\"\xb1\xb2\"\n", sizes, sample, "ANSI_932");
    EXPECT_EQ(wxJoin(sizes, ' ') + "|" + sample, wxString::FromUTF8("ｱｲ|ｱｲ"));
}

TEST_F(ConvertDXFTest, NumbersReadWithADecimalPointInAnyLanguage)
{
    DxfFixture f;
    f.BeginBlock("P");
    f.Polyline("1", {{0.5, 0.25, ""}, {10.75, 0, ""}, {10, 10.5, ""}}, true);
    f.EndBlock();
    // The DXF text is built before the comma locale starts, so the file holds decimal points that
    // the reader must parse under that locale.
    const std::string dxf = f.Dxf();
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    const Pieces pieces = Read(dxf);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0]->outline.size(), 1u);
    EXPECT_EQ(pieces[0]->outline[0]->points[1].x, 10.75f);
    EXPECT_EQ(pieces[0]->outline[0]->points[2].y, 10.5f);
}

TEST_F(ConvertDXFTest, FreeLinesOfAFileWithoutBlocks)
{
    DxfFixture f;
    // No BLOCKS section is written; the entities go straight into ENTITIES.
    f.Entities();
    f.Polyline("1", SquareBlock, true);
    f.Line("1", 0, 0, 5, 5);
    f.Text("Piece Name: X");
    const Pieces pieces = Read(f.Dxf());
    ASSERT_EQ(pieces.size(), 1u);
    // Without a block, even the closed layer-1 polyline is an inner line, and the size and
    // material stay empty instead of S and 面料.
    EXPECT_TRUE(pieces[0]->outline.empty());
    EXPECT_EQ(pieces[0]->inner.size(), 2u);
    EXPECT_EQ(pieces[0]->name, "X");
    EXPECT_EQ(pieces[0]->size, "");
    EXPECT_EQ(pieces[0]->material, "");
}

TEST_F(ConvertDXFTest, DamagedFilesLoadNothing)
{
    DxfFixture f;
    f.BeginBlock("FRONT");
    f.Polyline("1", {{0, 0, "0,1,1,12"}, {10, 0, "0,0"}, {10, 10, "0,1"}}, true);
    f.Text("Size: M");
    f.EndBlock();
    const std::string whole = f.Dxf();
    bool loaded = false;
    // The whole file loads and gives its one piece, so the failures below come from the damage
    // alone.
    EXPECT_EQ(Read(whole, &loaded).size(), 1u);
    ASSERT_TRUE(loaded);
    // Cut short anywhere: no load, and the earlier model is gone.
    for (size_t cut = 0; cut < whole.size(); cut += 64)
    {
        // Cuts fall every 64 bytes from the empty file up, each read on the same converter that
        // just loaded the whole file.
        Read(whole.substr(0, cut), &loaded);
        EXPECT_FALSE(loaded) << "cut at " << cut;
        EXPECT_FALSE(converter.IsLoaded());
    }
    // A fixed seed makes the 20 random files, each under 4000 bytes, the same on every run.
    std::mt19937 random(81);
    for (int i = 0; i < 20; ++i)
    {
        std::string bytes(size_t(random() % 4000), '\0');
        for (char& c : bytes)
            c = char(random());
        Read(bytes, &loaded);
        EXPECT_FALSE(loaded);
    }
    // A file that opens as binary DXF does not load.
    Read("AutoCAD Binary DXF\r\n\x1a", &loaded);
    EXPECT_FALSE(loaded);
    // A path with no file behind it fails to load as well.
    EXPECT_FALSE(converter.LoadFile(dir.WxFile("missing.dxf")));
}
} // namespace

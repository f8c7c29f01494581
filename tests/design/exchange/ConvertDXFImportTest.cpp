// The DXF import run: DXF files written as text become the lines, splines,
// cutter marks, pieces, labels and grading rules of a new garment, which is
// then saved and opened again through the document itself.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/support/TempDir.h"

namespace {
using Vertex = DxfFixture::Vertex;
using Edge = CConvertDXF::CAEdge;

// The corners of a square of side 10 at (x, y), counter-clockwise.
std::vector<Vertex> SquareAt(double x, double y, double side = 10)
{
    return {{x, y, ""}, {x + side, y, ""}, {x + side, y + side, ""}, {x, y + side, ""}};
}

std::string Near(float a, float b, float c, float d)
{
    return wxString::Format("%.3f %.3f %.3f %.3f", a, b, c, d).utf8_string();
}

class ConvertDXFImportTest : public ::testing::Test
{
protected:
    // A new garment as the import command leaves it: the base size S alone.
    void SetUp() override
    {
        garment.Destroy();
        ASSERT_TRUE(garment.New(dir.WxFile("coat.zid")));
        CGrid* grid = garment.GetSizeGrid();
        ASSERT_TRUE(grid->SetPrimary(false, wxS("S")));
        grid->RemoveColumn(wxS("M"));
        grid->RemoveColumn(wxS("L"));
    }

    bool Import(DxfFixture& f, bool autoSort = false, bool smooth = false, bool autoJoin = false,
                bool autoDecrease = false)
    {
        dir.Write("coat.dxf", f.Dxf());
        if (!converter.LoadFile(dir.WxFile("coat.dxf")))
            return false;
        return converter.ImportToGarment(&garment, autoSort, smooth, autoJoin, autoDecrease);
    }

    CDataManage* Store(const wxString& size = wxS("S")) const { return garment.GetActionList()->GetDM(size); }

    // The objects of the store by type: lines "L", splines "S", circles "C".
    static std::string Kinds(const CDataManage* store, const wxArrayInt& ids)
    {
        std::string out;
        for (int id : ids)
        {
            const CDataObj* obj = store->GetObject(id);
            out += !obj ? "?" : obj->IsLine() ? "L" : obj->IsSpline() ? "S" : "C";
        }
        return out;
    }

    // The flags of one kind of the store.
    template <class Flag>
    static std::vector<Flag*> FlagsOf(CDataManage* store, bool (CFlagBase::*isKind)() const)
    {
        std::vector<Flag*> out;
        for (int i = 0; i < store->GetFlags().GetCount(); ++i)
            if ((store->GetFlags().GetFlag(i)->*isKind)())
                out.push_back(static_cast<Flag*>(store->GetFlags().GetFlag(i)));
        return out;
    }
    static std::vector<CCutFlag*> CutFlags(CDataManage* store)
    {
        return FlagsOf<CCutFlag>(store, &CFlagBase::IsCutter);
    }
    static std::vector<CLabelFlag*> Labels(CDataManage* store)
    {
        return FlagsOf<CLabelFlag>(store, &CFlagBase::IsLabel);
    }

    // The object whose end points are these (graded points come within a
    // rounding of their place).
    static CDataObj* ObjectBetween(CDataManage* store, float x1, float y1, float x2, float y2)
    {
        unsigned long cursor = 0;
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            auto at = [](const CPointF* p, float x, float y) {
                return p && std::fabs(p->x() - x) < 1e-4f && std::fabs(p->y() - y) < 1e-4f;
            };
            if (at(a, x1, y1) && at(b, x2, y2))
                return obj;
        }
        return nullptr;
    }

    static std::string Names(const CDataManage* store)
    {
        wxArrayString names;
        store->GetPiecesName(&names);
        std::string out;
        for (const wxString& n : names)
            out += (out.empty() ? "" : " ") + n.utf8_string();
        return out;
    }

    TempDir dir;
    CGarment garment;
    CConvertDXF converter;
};

TEST_F(ConvertDXFImportTest, ASquareWithoutKindsBecomesFourLinesOfOnePiece)
{
    DxfFixture f;
    f.BeginBlock("FRONT");
    f.Polyline("1", SquareAt(0, 0), true);
    f.Text("Comment: hello", 7, 8);
    f.EndBlock();
    ASSERT_TRUE(Import(f));

    EXPECT_FALSE(garment.IsUseActList());
    EXPECT_TRUE(garment.IsDxfFile());
    CDataManage* store = Store();
    ASSERT_NE(store, nullptr);
    CPiece* piece = store->GetPiece(wxS("FRONT"));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Kinds(store, piece->GetFrame()), "LLLL");
    EXPECT_TRUE(piece->GetInner().IsEmpty());
    // The lines meet in four shared points.
    EXPECT_EQ(store->GetPM()->GetPointCount(), 4);
    EXPECT_EQ(piece->GetMaterial(), wxString::FromUTF8("面料"));
    EXPECT_EQ(piece->GetPieceNum(), 1);
    EXPECT_TRUE(piece->IsMakeOrgPiece());
    EXPECT_FALSE(piece->IsMakeMirrorPiece());

    // No grain line in the file: across the middle third of the box at its
    // mid-height, placed from the box's centre.
    float dx = 0, dy = 0;
    piece->GetGrainPos(dx, dy);
    EXPECT_EQ(Near(dx, dy, piece->GetGrainLength(), piece->GetGrainAngle()), Near(10.0f / 3 - 5, 0, 10.0f / 3, 0));

    // The comment is a label placed from the piece's centre.
    const std::vector<CLabelFlag*> labels = Labels(store);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetPieceName(), wxS("FRONT"));
    EXPECT_EQ(labels[0]->GetLabel(), wxS("hello"));
    EXPECT_EQ(Near(labels[0]->GetX(), labels[0]->GetY(), labels[0]->GetHeight(), labels[0]->GetAngle()),
              Near(2, 3, 1, 0));
}

TEST_F(ConvertDXFImportTest, AGrainLineIsCentredOnThePiece)
{
    DxfFixture f;
    f.BeginBlock("BACK");
    f.Polyline("1", SquareAt(0, 0, 20), true);
    f.Line("7", 0, 0, 0, 6);
    f.EndBlock();
    ASSERT_TRUE(Import(f));
    CPiece* piece = Store()->GetPiece(wxS("BACK"));
    ASSERT_NE(piece, nullptr);
    float dx = 0, dy = 0;
    piece->GetGrainPos(dx, dy);
    EXPECT_EQ(Near(dx, dy, piece->GetGrainLength(), piece->GetGrainAngle()), Near(0, -3, 6, 90));
}

TEST_F(ConvertDXFImportTest, AutoJoinMakesSplinesOfNearlyStraightNeighbours)
{
    // A 36-gon: neighbouring sides meet at 170 degrees; and a square, whose
    // sides never join.
    std::vector<Vertex> polygon;
    for (int i = 0; i < 36; ++i)
        polygon.push_back({100 + 20 * std::cos(i * M_PI / 18), 20 * std::sin(i * M_PI / 18), ""});
    const struct
    {
        bool autoJoin;
        bool smooth;
        std::string polygon;
        bool onlyPoints;
    } cases[] = {
        {false, false, std::string(36, 'L'), false},
        {true, false, "S", true},
        {true, true, "S", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.autoJoin * 2 + c.smooth);
        SetUp();
        DxfFixture f;
        f.BeginBlock("ROUND");
        f.Polyline("1", polygon, true);
        f.EndBlock();
        f.BeginBlock("SQUARE");
        f.Polyline("1", SquareAt(0, 0), true);
        f.EndBlock();
        ASSERT_TRUE(Import(f, false, c.smooth, c.autoJoin));
        CDataManage* store = Store();
        CPiece* round = store->GetPiece(wxS("ROUND"));
        CPiece* square = store->GetPiece(wxS("SQUARE"));
        ASSERT_TRUE(round && square);
        EXPECT_EQ(Kinds(store, round->GetFrame()), c.polygon);
        EXPECT_EQ(Kinds(store, square->GetFrame()), "LLLL");
        if (c.polygon == "S")
        {
            auto* spline = static_cast<CSpline*>(store->GetObject(round->GetFrame()[0]));
            EXPECT_EQ(spline->GetPointCount(), 37);
            EXPECT_EQ(spline->IsOnlyUsePts(), c.onlyPoints);
        }
    }
}

TEST_F(ConvertDXFImportTest, EdgePreparationSteps)
{
    // Split at corners and join: the joints of a joined edge are curve
    // points; a drill hole is never cut nor joined.
    CConvertDXF::CAEdgeArray edges;
    edges.emplace_back(new Edge);
    for (int i = 0; i < 4; ++i)
        edges.back()->AddPoint(float(i), i % 2 ? 0.1f : 0.0f, CConvertDXF::KindNone, CConvertDXF::NoRule);
    edges.emplace_back(new Edge);
    edges.back()->AddPoint(3, 0.1f, CConvertDXF::KindHole, -1);
    edges.back()->AddPoint(0.5f, 0.5f, CConvertDXF::KindHole, -1);
    // One point only, and no point: dropped.
    edges.emplace_back(new Edge);
    edges.back()->AddPoint(7, 7, CConvertDXF::KindCurve, -1);
    edges.emplace_back(new Edge);
    CConvertDXF::SplitAtCorners(edges);
    ASSERT_EQ(edges.size(), 4u);
    CConvertDXF::JoinEdges(edges);
    ASSERT_EQ(edges.size(), 2u);
    std::string kinds;
    for (const CConvertDXF::EDGEPOINT& p : edges[0]->points)
        kinds += std::to_string(p.kind) + " ";
    EXPECT_EQ(kinds, "0 1 1 0 ");
    EXPECT_EQ(edges[1]->points.size(), 2u);
    EXPECT_EQ(edges[1]->points[0].kind, CConvertDXF::KindHole);

    // A curve between two corners stays one edge.
    edges.clear();
    edges.emplace_back(new Edge);
    for (int kind : {0, 1, 1, 0, -1, 0})
        edges.back()->AddPoint(float(edges.back()->points.size()), 0, kind, -1);
    CConvertDXF::SplitAtCorners(edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->points.size(), 4u);
    EXPECT_EQ(edges[1]->points.size(), 3u);
}

TEST_F(ConvertDXFImportTest, AutoDecreaseThinsOnlyLongDenseEdges)
{
    const struct
    {
        int points;
        std::vector<int> ruled;
        size_t left;
    } cases[] = {
        // Every other point goes: the next one is then compared with the
        // point before the removed one, and lies too far from it.
        {31, {}, 16},
        // Ruled points stay.
        {31, {1, 3}, 17},
        {30, {}, 30},
        {2, {}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.points);
        CConvertDXF::CAEdgeArray edges;
        edges.emplace_back(new Edge);
        for (int i = 0; i < c.points; ++i)
        {
            const bool ruled = std::find(c.ruled.begin(), c.ruled.end(), i) != c.ruled.end();
            edges.back()->AddPoint(float(i), 0, CConvertDXF::KindCurve, ruled ? 5 : CConvertDXF::NoRule);
        }
        CConvertDXF::DecreasePoints(edges);
        EXPECT_EQ(edges[0]->points.size(), c.left);
        for (int r : c.ruled)
            EXPECT_TRUE(std::any_of(edges[0]->points.begin(), edges[0]->points.end(),
                                    [r](const CConvertDXF::EDGEPOINT& p) { return p.x == float(r); }));
    }
}

TEST_F(ConvertDXFImportTest, EndsWithinATolerancePointShareOnePoint)
{
    DxfFixture f;
    f.BeginBlock("P");
    f.Polyline("1", SquareAt(0, 0), true);
    f.Polyline("5", {{2, 2, ""}, {5, 5, ""}}, false);
    f.Polyline("5", {{5.0009, 4.9991, ""}, {8, 2, ""}}, false);
    f.Polyline("5", {{5.002, 5, ""}, {8, 8, ""}}, false);
    f.EndBlock();
    ASSERT_TRUE(Import(f));
    CDataManage* store = Store();
    CPiece* piece = store->GetPiece(wxS("P"));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(Kinds(store, piece->GetInner()), "LLL");
    const CDataObj* a = store->GetObject(piece->GetInner()[0]);
    const CDataObj* b = store->GetObject(piece->GetInner()[1]);
    const CDataObj* c = store->GetObject(piece->GetInner()[2]);
    EXPECT_EQ(a->Point(1), b->Point(0));
    EXPECT_NE(a->Point(1), c->Point(0));

    std::vector<CPointF*> points;
    CPointF* p = FindOrNewPoint(1, 1, points, store->GetPM(), 0.001f);
    EXPECT_EQ(FindOrNewPoint(1.0009f, 0.9995f, points, store->GetPM(), 0.001f), p);
    EXPECT_NE(FindOrNewPoint(1.0015f, 1, points, store->GetPM(), 0.001f), p);
    EXPECT_EQ(points.size(), 2u);
}

TEST_F(ConvertDXFImportTest, BlocksOfOneNameAndSizeGetNamesOfTheirOwn)
{
    DxfFixture f;
    for (int i = 0; i < 3; ++i)
    {
        f.BeginBlock("A");
        f.Polyline("1", SquareAt(20 * i, 0), true);
        f.EndBlock();
    }
    ASSERT_TRUE(Import(f));
    EXPECT_EQ(Names(Store()), "A A$ A$1");
}

TEST_F(ConvertDXFImportTest, NotchesBecomeCutterMarksOnTheNearestObject)
{
    const struct
    {
        std::vector<Vertex> outline;
        int dir;
    } cases[] = {
        // Counter-clockwise the inside is on the left of every side, else on
        // the right.
        {SquareAt(0, 0), FLAGDIR_LEFT},
        {{{0, 0, ""}, {0, 10, ""}, {10, 10, ""}, {10, 0, ""}}, FLAGDIR_RIGHT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dir);
        SetUp();
        DxfFixture f;
        f.BeginBlock("P");
        f.Polyline("1", c.outline, true);
        // 1.5 from every object: dropped.
        f.Point("4", 5, -1.5);
        // Within 1.0 of the bottom and the right side, nearer the right.
        f.Point("4", 9.8, 0.5);
        f.EndBlock();
        ASSERT_TRUE(Import(f));
        CDataManage* store = Store();
        const std::vector<CCutFlag*> flags = CutFlags(store);
        ASSERT_EQ(flags.size(), 1u);
        const CCutFlag* flag = flags[0];
        const bool up = c.dir == FLAGDIR_LEFT;
        const CDataObj* right = up ? ObjectBetween(store, 10, 0, 10, 10) : ObjectBetween(store, 10, 10, 10, 0);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(flag->GetEdge(), right->GetID());
        EXPECT_TRUE(flag->GetSingle());
        EXPECT_TRUE(flag->GetScale());
        EXPECT_NE(flag->GetEdgeDir(), 0);
        EXPECT_NEAR(flag->GetPos(), up ? 0.05f : 0.95f, 1e-4);
        EXPECT_EQ(flag->GetFlagDir(), c.dir);
    }
}

TEST_F(ConvertDXFImportTest, AutoSortLaysFivePiecesOutInThreeColumnsAndTwoRows)
{
    DxfFixture f;
    for (int i = 1; i <= 5; ++i)
    {
        f.BeginBlock("P" + std::to_string(i));
        // The third is wider; the fifth higher.
        const double w = i == 3 ? 20 : 10, h = i == 5 ? 14 : 10;
        f.Polyline("1", {{100.0 * i, 37.0 * i, ""}, {100.0 * i + w, 37.0 * i, ""},
                         {100.0 * i + w, 37.0 * i + h, ""}, {100.0 * i, 37.0 * i + h, ""}},
                   true);
        f.EndBlock();
    }
    ASSERT_TRUE(Import(f, true));
    // Cells of 25 x 19, from (0, 0) to the right and downwards.
    const float cells[][2] = {{12.5f, -9.5f}, {37.5f, -9.5f}, {62.5f, -9.5f}, {12.5f, -28.5f}, {37.5f, -28.5f}};
    for (int i = 1; i <= 5; ++i)
    {
        CPiece* piece = Store()->GetPiece(wxString::Format("P%d", i));
        ASSERT_NE(piece, nullptr);
        float x1, y1, x2, y2;
        ASSERT_TRUE(piece->GetBoundBox(x1, y1, x2, y2));
        EXPECT_NEAR((x1 + x2) / 2, cells[i - 1][0], 1e-3) << i;
        EXPECT_NEAR((y1 + y2) / 2, cells[i - 1][1], 1e-3) << i;
    }
}

TEST_F(ConvertDXFImportTest, AGradedImportSavedAndOpenedAgain)
{
    DxfFixture f;
    f.BeginBlock("FRONT");
    f.Polyline("1", {{0, 0, "0,1,0,7"}, {10, 0, "0,1"}, {10, 10, "0,1"}, {0, 10, "0,1"}}, true);
    f.Point("4", 5, 0.2);
    f.Text("Size: M");
    f.Text("Comment: front");
    f.EndBlock();
    // A piece of another size: drawn, but no rule, and made again from M.
    f.BeginBlock("FRONT.S");
    f.Polyline("1", {{50, 50, "0,1,0,7"}, {60, 50, ""}, {60, 60, ""}, {50, 60, ""}}, true);
    f.Text("Size: S");
    f.EndBlock();
    f.Entities();
    f.Text("Sample Size: M");
    f.Text("GRADE RULE TABLE: coat");
    dir.Write("coat.rul", "GRADE RULE TABLE: coat\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
                          "RULE: DELTA 7 -1,-2 0,0 1,2\nEND\n");
    ASSERT_TRUE(Import(f));

    CActionList* history = garment.GetActionList();
    EXPECT_EQ(history->GetBaseSize(), wxS("M"));
    CDataManage* base = Store(wxS("M"));
    ASSERT_NE(base, nullptr);
    CPiece* piece = base->GetPiece(wxS("FRONT"));
    ASSERT_NE(piece, nullptr);
    CPointF* ruled = nullptr;
    unsigned long cursor = 0;
    for (CPointF* p = base->GetPM()->GetFirstPoint(cursor); p; p = base->GetPM()->GetNextPoint(cursor))
        if (p->x() == 0 && p->y() == 0)
            ruled = p;
    ASSERT_NE(ruled, nullptr);
    ASSERT_EQ(history->GetYM()->GetCount(), 1);
    CYardMethod* yard = history->GetYM()->GetYard(ruled);
    ASSERT_NE(yard, nullptr);
    CGrid* steps = yard->GetGrid();
    EXPECT_EQ(Near(steps->GetAsFloat(0, 0), steps->GetAsFloat(0, 1), steps->GetAsFloat(2, 0),
                   steps->GetAsFloat(2, 1)),
              Near(-1, -2, 1, 2));
    EXPECT_EQ(yard->GetX(), wxS("1.000"));
    EXPECT_EQ(yard->GetY(), wxS("2.000"));

    // Every size is made from the base: the piece of size S is gone, the
    // base's is there with its corner moved by the rule.
    CDataManage* small = Store(wxS("S"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Names(small), "FRONT");
    EXPECT_EQ(ObjectBetween(small, 50, 50, 60, 50), nullptr);
    EXPECT_NE(ObjectBetween(small, -1, -2, 10, 0), nullptr);
    EXPECT_NE(ObjectBetween(Store(wxS("L")), 1, 2, 10, 0), nullptr);

    float beyond = 0;
    EXPECT_FALSE(CConvertDXF::FindValueBeyond(&garment, beyond));
    ASSERT_TRUE(garment.Save(false, false));
    CGarment opened;
    ASSERT_TRUE(opened.Load(dir.WxFile("coat.zid")));
    EXPECT_TRUE(opened.IsDxfFile());
    EXPECT_FALSE(opened.IsUseActList());
    CDataManage* store = opened.GetActionList()->GetDM(wxS("M"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Names(store), "FRONT");
    EXPECT_EQ(Kinds(store, store->GetPiece(wxS("FRONT"))->GetFrame()), "LLLL");
    EXPECT_EQ(CutFlags(store).size(), 1u);
    EXPECT_EQ(Labels(store).size(), 1u);
    ASSERT_EQ(opened.GetActionList()->GetYM()->GetCount(), 1);
    CYardMethod* reopened = opened.GetActionList()->GetYM()->FromIndex(0);
    EXPECT_EQ(reopened->GetX(), wxS("1.000"));
    EXPECT_EQ(reopened->GetGrid()->GetAsFloat(2, 1), 2.0f);
}

// Values the import makes of the file's that a garment file cannot hold,
// though every coordinate of the file is within its limit: a grading step,
// a grain line's length, the places auto sort lays pieces at.
TEST_F(ConvertDXFImportTest, ValuesMadeBeyondWhatAGarmentFileHoldsAreFound)
{
    const auto square = [](DxfFixture& f, const std::string& name, double side, const std::string& record) {
        f.BeginBlock(name);
        f.Polyline("1", {{0, 0, record}, {side, 0, ""}, {side, side, ""}, {0, side, ""}}, true);
    };
    const struct
    {
        const char* what;
        std::function<void(DxfFixture&)> dxf;
        std::string rules;
        bool autoSort;
        float value;
    } cases[] = {
        {"an absolute rule 1.5e6 from its point",
         [&](DxfFixture& f) {
             square(f, "FRONT", 10, "0,1,0,7");
             f.Text("Size: M");
             f.EndBlock();
             f.Entities();
             f.Text("GRADE RULE TABLE: coat");
         },
         "SIZE LIST: S M L\nSAMPLE SIZE: M\nRULE: ABSOLUTE 7 0,0 0,0 1500000,0\nEND\n", false, 1.5e6f},
        {"a grain line 1.8e6 long",
         [&](DxfFixture& f) {
             square(f, "FRONT", 10, "");
             f.Line("7", -9e5, 0, 9e5, 0);
             f.EndBlock();
         },
         "", false, 1.8e6f},
        {"four pieces 6e5 wide sorted into two columns",
         [&](DxfFixture& f) {
             for (const char* name : {"A", "B", "C", "D"})
             {
                 square(f, name, 6e5, "");
                 f.EndBlock();
             }
         },
         "", true, 1.2e6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        DxfFixture f;
        c.dxf(f);
        if (!c.rules.empty())
            dir.Write("coat.rul", c.rules);
        ASSERT_TRUE(Import(f, c.autoSort));
        float value = 0;
        ASSERT_TRUE(CConvertDXF::FindValueBeyond(&garment, value));
        EXPECT_NEAR(std::fabs(value), c.value, 1e-4 * c.value);
    }
}

// ---------------------------------------------------------------- notches and their rules
// A Front 20 wide and 30 high in M (sizes S, M, L), 1 higher a size: its
// top corners carry rule 2. Rule 1 moves a notch 1 up a size. A notch with
// rule 1 stands 1 higher in L and 1 lower in S than in M; one without
// stays at its share of its side (at 20 of 30 in M, 20.667 of 31 in L).
class ConvertDXFNotchRuleTest : public ConvertDXFImportTest
{
protected:
    static constexpr const char* RuleFile = "GRADE RULE TABLE: coat\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
                                            "RULE: DELTA 1 0,-1 0,0 0,1\nRULE: DELTA 2 0,-1 0,0 0,1\nEND\n";

    // Imports the Front with the entities the marks add after its outline
    // (the outline given, else the rectangle).
    void ImportFront(const std::function<void(DxfFixture&)>& marks, std::vector<Vertex> outline = {})
    {
        if (outline.empty())
            outline = {{0, 0, "0,1"}, {20, 0, "0,1"}, {20, 30, "0,1,0,2"}, {0, 30, "0,1,0,2"}};
        DxfFixture f;
        f.BeginBlock("FRONT");
        f.Polyline("1", outline, true);
        marks(f);
        f.Text("Size: M");
        f.EndBlock();
        f.Entities();
        f.Text("Sample Size: M");
        f.Text("GRADE RULE TABLE: coat");
        dir.Write("coat.rul", RuleFile);
        ASSERT_TRUE(Import(f));
        ASSERT_EQ(garment.GetActionList()->GetBaseSize(), wxS("M"));
    }

    // The cutter mark nearest (20, y) in M, within 0.05, stands in S and in L
    // where rule 1 puts it (1 lower and 1 higher), or else at its share of
    // the side; within 0.05, a tenth of what tells them apart.
    void ExpectGraded(float y, bool byRule)
    {
        CDataManage* base = Store(wxS("M"));
        ASSERT_NE(base, nullptr);
        int index = -1;
        float baseY = 0;
        for (int k = 0; k < base->GetFlags().GetCount(); ++k)
        {
            CFlagBase* flag = base->GetFlags().GetFlag(k);
            float fx = 0, fy = 0;
            if (flag->IsCutter() && flag->GetPos(fx, fy, false) && std::fabs(fx - 20) < 0.05f &&
                std::fabs(fy - y) < 0.05f && (index < 0 || std::fabs(fy - y) < std::fabs(baseY - y)))
            {
                index = k;
                baseY = fy;
            }
        }
        ASSERT_GE(index, 0) << "no mark at that place in M";
        for (const auto& size : {std::make_pair("S", -1), std::make_pair("L", 1)})
        {
            SCOPED_TRACE(size.first);
            CDataManage* store = Store(size.first);
            ASSERT_NE(store, nullptr);
            CFlagBase* flag = store->GetFlags().GetFlag(index);
            ASSERT_TRUE(flag && flag->IsCutter());
            float fx = 0, fy = 0;
            ASSERT_TRUE(flag->GetPos(fx, fy, false));
            EXPECT_NEAR(fx, 20, 0.01f);
            EXPECT_NEAR(fy, byRule ? baseY + float(size.second) : baseY * (30 + float(size.second)) / 30, 0.05f);
        }
    }
};

// A rule text gives its rule to the notch at its place, before or after
// it, its place written with other decimals than the notch's; not to a
// notch beyond those decimals, nor to one while another point of the piece
// lies nearer the text.
TEST_F(ConvertDXFNotchRuleTest, ARuleTextGradesTheNotchAtItsPlaceWhateverTheOrder)
{
    const struct
    {
        const char* what;
        std::function<void(DxfFixture&)> marks;
        // The notches: their place on the right side in M, and whether rule
        // 1 grades them.
        std::vector<std::pair<float, bool>> notches;
    } cases[] = {
        {"the number after its notch",
         [](DxfFixture& f) {
             f.Point("4", 20, 20);
             f.Text("# 1", 20, 20, "4");
         },
         {{20.0f, true}}},
        {"the number before its notch",
         [](DxfFixture& f) {
             f.Text("# 1", 20, 20, "4");
             f.Point("4", 20, 20);
         },
         {{20.0f, true}}},
        {"the number's place with fewer decimals",
         [](DxfFixture& f) {
             f.WrittenText("# 1", "20.00", "20.33", "4");
             f.WrittenPoint("4", "20.0000", "20.3333");
         },
         {{20.3333f, true}}},
        {"the notch's place with fewer decimals",
         [](DxfFixture& f) {
             f.WrittenPoint("4", "20", "20.67");
             f.WrittenText("# 1", "20.0000", "20.6667", "4");
         },
         {{20.67f, true}}},
        {"a notch beyond the number's decimals",
         [](DxfFixture& f) {
             f.WrittenText("# 1", "20.00", "20.00", "4");
             f.WrittenPoint("4", "20.0000", "20.0200");
         },
         {{20.02f, false}}},
        {"two notches within its decimals: the nearer",
         [](DxfFixture& f) {
             f.WrittenText("# 1", "20.00", "20.00", "4");
             f.WrittenPoint("4", "20.0000", "20.0040");
             f.WrittenPoint("4", "20.0000", "19.9990");
         },
         {{20.004f, false}, {19.999f, true}}},
        {"an inner line's end at the number's place",
         [](DxfFixture& f) {
             f.WrittenPoint("4", "20.0000", "20.0040");
             f.Polyline("8", {{10, 20, ""}, {20, 20, ""}}, false);
             f.WrittenText("# 1", "20.00", "20.00", "4");
         },
         {{20.004f, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_NO_FATAL_FAILURE(ImportFront(c.marks));
        for (const auto& notch : c.notches)
        {
            SCOPED_TRACE(notch.first);
            ExpectGraded(notch.first, notch.second);
        }
    }
}

// A notch flagged in a vertex record carries the vertex's rule: here a
// curve point of the right side, which rule 1 moves 1 up a size (a corner
// would end a line there, on which the notch's share is the same place).
TEST_F(ConvertDXFNotchRuleTest, AVertexRecordNotchCarriesTheVertexsRule)
{
    ASSERT_NO_FATAL_FAILURE(ImportFront([](DxfFixture&) {},
                                        {{0, 0, "0,1"},
                                         {20, 0, "0,1"},
                                         {20, 20, "0,0,1,1"},
                                         {20, 30, "0,1,0,2"},
                                         {0, 30, "0,1,0,2"}}));
    ExpectGraded(20, true);
}

TEST_F(ConvertDXFImportTest, BuildPieceIsSafeOnDegenerateInput)
{
    garment.GetActionList()->GenNewData();
    CDataManage* store = Store();
    // The store already holds A and A1 to A5.
    for (const char* name : {"A", "A1", "A2", "A3", "A4", "A5"})
        store->AddPiece(wxString(name));

    const struct
    {
        const char* what;
        std::vector<std::vector<float>> outline; // x, y pairs per edge
        int unmirrored, mirrored;
        const char* piece; // the piece made, or "" for none
        int count;
        bool drawn, mirror;
    } cases[] = {
        {"edge of one point", {{3, 3}}, 1, 0, "", 0, false, false},
        {"no outline", {}, 1, 0, "", 0, false, false},
        {"empty edge", {{}}, 1, 0, "", 0, false, false},
        {"zero-size box", {{2, 2, 2, 2, 2, 2}}, 1, 0, "", 0, false, false},
        {"piece count of 0", {{0, 0, 4, 0, 4, 4, 0, 0}}, 0, 0, "A6", 1, true, false},
        {"negative counts", {{0, 0, 4, 0, 4, 4, 0, 0}}, -3, -2, "A7", 1, true, false},
        {"mirrored only", {{0, 0, 4, 0, 4, 4, 0, 0}}, 0, 2, "A8", 2, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = store->GetPieceCount();
        CConvertDXF::CAPiece piece;
        piece.name = wxS("A");
        piece.size = wxS("S");
        piece.unmirrored = c.unmirrored;
        piece.mirrored = c.mirrored;
        piece.labels.push_back({1, 1, 1, 0, wxS("label")});
        piece.notches.emplace_back(new Edge);
        piece.notches.back()->AddPoint(2, 2, CConvertDXF::KindNone, CConvertDXF::NoRule);
        for (const std::vector<float>& xy : c.outline)
        {
            piece.outline.emplace_back(new Edge);
            for (size_t i = 0; i + 1 < xy.size(); i += 2)
                piece.outline.back()->AddPoint(xy[i], xy[i + 1], CConvertDXF::KindNone, 3);
        }
        converter.BuildPiece(&piece, &garment, false, true, true);
        if (!*c.piece)
        {
            EXPECT_EQ(store->GetPieceCount(), before);
            continue;
        }
        ASSERT_EQ(store->GetPieceCount(), before + 1);
        CPiece* made = store->GetPiece(wxString(c.piece));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetPieceNum(), c.count);
        EXPECT_EQ(made->IsMakeOrgPiece(), c.drawn);
        EXPECT_EQ(made->IsMakeMirrorPiece(), c.mirror);
    }
    // Without a loaded file nothing is imported.
    CConvertDXF empty;
    EXPECT_FALSE(empty.ImportToGarment(&garment, true, true, true, true));
    EXPECT_EQ(CConvertDXF::FindObjectAt(0, 0, {}), nullptr);
}
} // namespace

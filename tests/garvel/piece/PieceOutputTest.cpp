#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include <wx/translation.h>

#include "garvel/marker/PieceData.h"
#include "garvel/foundation/Setting.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PieceFillGrid.h"
#include "output/StringPolys.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/piece/SeamFixture.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace PH = PolylineHelpers;

namespace {
// Pieces of size M with the settings in a folder of the test's own.
class Output : public SeamTest
{
protected:
    void SetUp() override
    {
        m_previousFolder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
        garment.SetFile("/work/coats/Winter coat.zid");
        garment.GetSizeGrid()->GetColumn("M")->SetColor(0x00C0FF);
    }
    void TearDown() override { CProgramFolder::SetOverride(m_previousFolder); }

    // The 10 x 4 rectangle from the origin; its edges drawn in mixed
    // directions.
    CPiece* Rectangle(const char* name = "P") { return Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, 0b0101, name); }

    CPieceData Data(CPiece* piece, bool seam = true, bool texts = false, bool full = false, bool onSeam = false,
                    bool toCm = true)
    {
        CPieceData data;
        EXPECT_TRUE(piece->MakePieceData(seam, texts, full, &data, onSeam, toCm));
        return data;
    }

    // The polylines run on from one to the next, end to start.
    static void ExpectChained(const CPolylineFArray& lines, const char* what, float tol = 1e-4f)
    {
        for (unsigned i = 0; i < lines.GetCount(); ++i)
        {
            const CPolylineFBase& a = lines[i];
            const CPolylineFBase& b = lines[(i + 1) % lines.GetCount()];
            float ax, ay, bx, by;
            a.GetPoint(a.GetCount() - 1, ax, ay);
            b.GetPoint(0, bx, by);
            EXPECT_NEAR(ax, bx, tol) << what << " " << i;
            EXPECT_NEAR(ay, by, tol) << what << " " << i;
        }
    }

    static void Box(const CPolylineFArray& lines, float& minX, float& minY, float& maxX, float& maxY)
    {
        minX = minY = FLT_MAX;
        maxX = maxY = -FLT_MAX;
        for (unsigned i = 0; i < lines.GetCount(); ++i)
        {
            float a, b, c, d;
            if (lines[i].GetBoundBox(a, b, c, d))
            {
                minX = std::min(minX, a);
                minY = std::min(minY, b);
                maxX = std::max(maxX, c);
                maxY = std::max(maxY, d);
            }
        }
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};

private:
    wxString m_previousFolder;
};
} // namespace

TEST_F(Output, RectangleWithSeamGivesItsIdentityOutlinesAndGrain)
{
    CPiece* piece = Rectangle();
    ASSERT_TRUE(store.RenamePiece("P", wxString::FromUTF8("前片\n上")));
    piece->SetMaterial("Wool");
    piece->SetShrink(0.02f, 0.01f);
    piece->SetTextHeight(1.5f);
    piece->SetTextAngle(10);
    piece->ResetSewEdge(1);
    CPieceData data = Data(piece);

    EXPECT_EQ(data.GetFile(), "/work/coats/Winter coat.zid");
    EXPECT_EQ(data.GetName(), wxString::FromUTF8("前片\t上"));
    EXPECT_EQ(data.GetSize(), "M");
    EXPECT_EQ(data.GetMaterial(), "Wool");
    EXPECT_EQ(data.GetColor(), 0x00C0FFu);
    EXPECT_EQ(data.GetNum(), 1);
    EXPECT_EQ(data.GetInvNum(), 0);
    float warp = 0, weft = 0;
    data.GetShrink(warp, weft);
    EXPECT_FLOAT_EQ(warp, 0.02f);
    EXPECT_FLOAT_EQ(weft, 0.01f);
    EXPECT_FLOAT_EQ(data.GetTextHeight(), 1.5f);
    EXPECT_FLOAT_EQ(data.GetTextAngle(), 10);

    // One polyline per edge, in chain order, each turned to follow.
    ASSERT_EQ(data.GetFrame()->GetCount(), 4u);
    ExpectChained(*data.GetFrame(), "frame");
    EXPECT_FLOAT_EQ(data.CalcuArea(false), 40);
    ASSERT_EQ(data.GetSew()->GetCount(), 4u);
    ExpectChained(*data.GetSew(), "seam");
    float minX, minY, maxX, maxY;
    data.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, -1, 1e-4);
    EXPECT_NEAR(maxX, 11, 1e-4);
    EXPECT_NEAR(maxY, 5, 1e-4);
    EXPECT_EQ(data.GetInner()->GetCount(), 0u);
    EXPECT_EQ(data.GetFlag()->GetCount(), 0u);
    for (const CPolylineFArray* text : {data.GetCharGarment(), data.GetCharName(), data.GetCharSize()})
        EXPECT_EQ(text->GetCount(), 0u);

    // Grain: from the box's centre, 10 along angle 0, one barb.
    PH::ExpectPoints(*data.GetDir(), PH::Points{{5, 2}, {15, 2}});
    ASSERT_EQ(data.GetDirect()->GetCount(), 2u);
    const float h = 2, c = std::cos(0.2617994f) * h, s = std::sin(0.2617994f) * h;
    PH::ExpectPoints(data.GetDirect()->Item(1), PH::Points{{15, 2}, {15 - c, 2 - s}});

    // Without the seam asked for, none.
    EXPECT_EQ(Data(piece, false).GetSew()->GetCount(), 0u);
}

TEST_F(Output, GrainTypesAndAGrainThatFollowsALine)
{
    CPiece* piece = Rectangle();
    struct Case
    {
        int type;
        unsigned polylines;
        int headPoints;
    } cases[] = {{1, 2, 2}, {2, 2, 3}, {3, 5, 2}, {0, 5, 2}};
    for (const Case& c : cases)
    {
        piece->SetGrainType(c.type);
        const CPieceData data = Data(piece);
        ASSERT_EQ(data.GetDirect()->GetCount(), c.polylines) << c.type;
        EXPECT_EQ(data.GetDirect()->Item(1).GetCount(), c.headPoints) << c.type;
        PH::ExpectPoints(data.GetDirect()->Item(0), PH::Points{{5, 2}, {15, 2}});
    }
    // Type 3: full heads at both ends, the barbs pointing back along the shaft.
    const CPieceData data = Data(piece);
    const float h = 2, c = std::cos(0.2617994f) * h, s = std::sin(0.2617994f) * h;
    PH::ExpectPoints(data.GetDirect()->Item(2), PH::Points{{5, 2}, {5 + c, 2 + s}});
    PH::ExpectPoints(data.GetDirect()->Item(3), PH::Points{{15, 2}, {15 - c, 2 + s}}, 1e-4);

    // Following a slanted inner line: same start and length, its direction.
    CLine* guide = Line(1, 1, 4, 5);
    piece->AddObject(CPiece::INNER, guide);
    piece->SetGrainParam(guide->GetID());
    piece->SetGrainAngle(90);
    PH::ExpectPoints(*Data(piece).GetDir(), PH::Points{{5, 2}, {11, 10}});
    // Upright now: the grain's own angle still chooses up or down.
    guide->Point(1)->x(1);
    guide->Point(1)->y(-9);
    PH::ExpectPoints(*Data(piece).GetDir(), PH::Points{{5, 2}, {5, 12}});
    piece->SetGrainAngle(-100);
    PH::ExpectPoints(*Data(piece).GetDir(), PH::Points{{5, 2}, {5, -8}});
}

TEST_F(Output, SeamOrderFollowsTheConnectionsFromTheFirstFrameObject)
{
    // A path A - B - C listed as B, A, C, drawn every which way: from B the
    // scan finds A and stops, then from B again backwards finds C.
    CPointF* p0 = Pt(0, 0);
    CPointF* p1 = Pt(5, 0);
    CPointF* p2 = Pt(5, 5);
    CPointF* p3 = Pt(0, 5);
    CLine* a = store.AddLine(p1, p0);
    CLine* b = store.AddLine(p1, p2);
    CLine* c = store.AddLine(p3, p2);
    CPiece* piece = store.AddPiece("open");
    for (CLine* line : {b, a, c})
        piece->AddObject(CPiece::FRAME, line);
    const CPieceData data = Data(piece);
    ASSERT_EQ(data.GetSew()->GetCount(), 3u);
    PH::ExpectPoints(data.GetSew()->Item(0), PH::Points{{0, 5}, {5, 5}});
    PH::ExpectPoints(data.GetSew()->Item(1), PH::Points{{5, 5}, {5, 0}});
    PH::ExpectPoints(data.GetSew()->Item(2), PH::Points{{5, 0}, {0, 0}});
    // The frame of an open path chains too.
    EXPECT_EQ(data.GetFrame()->GetCount(), 3u);

    // A frame that does not chain gives no frame, and the seam only what
    // connects to the first object.
    piece->AddObject(CPiece::FRAME, Line(20, 20, 30, 20));
    const CPieceData broken = Data(piece);
    EXPECT_EQ(broken.GetFrame()->GetCount(), 0u);
    EXPECT_EQ(broken.GetSew()->GetCount(), 3u);
}

TEST_F(Output, InnerLinesJoinByDrawnAndCutGroupsThenTheFills)
{
    CPiece* piece = Polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    // Two plain lines meeting within 0.0005, reversed against each other.
    piece->AddObject(CPiece::INNER, Line(2, 2, 6, 2));
    piece->AddObject(CPiece::INNER, Line(10, 2, 6.0005f, 2.0004f));
    // A line to cut, and a dashed line whose pieces do not meet.
    CLine* cut = Line(2, 6, 8, 6);
    cut->EnableCut(true);
    piece->AddObject(CPiece::INNER, cut);
    CLine* dashed = Line(2, 10, 12, 10);
    dashed->SetLineType(2);
    piece->AddObject(CPiece::INNER, dashed);
    // A slot 1 wide: its two sides and two caps, to cut, not its centre.
    CLine* slot = Line(4, 15, 14, 15);
    slot->Slot(true);
    slot->GetSlot()->Init(0, 1, 0.5f, 0, 0, false);
    piece->AddObject(CPiece::INNER, slot);

    CPieceFillGrid grid(nullptr);
    grid.SetStyle(1);
    grid.SetAngle(0);
    grid.SetCross(false);
    grid.SetDist(100);
    piece->AddFillGrid(grid);

    const CPieceData data = Data(piece);
    const CPolylineFArray& inner = *data.GetInner();
    dashed->GenData(false, false);
    const unsigned dashes = dashed->GetData()->GetCount();
    ASSERT_GT(dashes, 5u);
    // Drawn group: the joined pair, the dashes; cut group: the cut line,
    // then the slot's sides joined with their caps into one loop; the fill.
    ASSERT_EQ(inner.GetCount(), 1u + dashes + 1u + 1u + 1u);
    PH::ExpectPoints(inner[0], PH::Points{{2, 2}, {6.0005f, 2.0004f}, {10, 2}});
    EXPECT_FALSE(inner[0].IsCut());
    for (unsigned i = 1; i <= dashes; ++i)
        EXPECT_FALSE(inner[i].IsCut());
    PH::ExpectPoints(inner[dashes + 1], PH::Points{{2, 6}, {8, 6}});
    EXPECT_TRUE(inner[dashes + 1].IsCut());
    const CPolylineFBase& loop = inner[dashes + 2];
    EXPECT_TRUE(loop.IsCut());
    EXPECT_TRUE(loop.IsClosed());
    float minX, minY, maxX, maxY;
    loop.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_NEAR(minY, 14.5f, 1e-4);
    EXPECT_NEAR(maxY, 15.5f, 1e-4);
    EXPECT_NEAR(minX, 4, 1e-4);
    EXPECT_NEAR(maxX, 14, 1e-4);
    PH::ExpectPoints(inner[dashes + 3], PH::Points{{20, 10}, {0, 10}}); // the fill's line
    EXPECT_FALSE(inner[dashes + 3].IsCut());
}

TEST_F(Output, NotchesGoToTheFlagGroupOnTheOutlineOrTheSeam)
{
    CPiece* piece = Rectangle();
    piece->ResetSewEdge(1);
    CFlag* notch = new CFlag(&store);
    notch->SetEdge(piece->GetFrame()[0]);
    notch->SetType(1);
    notch->SetPos(3);
    store.GetFlags().AddFlag(notch);

    for (bool onSeam : {false, true})
    {
        CPolylineFArray expected, cutters, holes;
        store.GetFlags().MakePolylines(piece, &expected, &cutters, &holes, onSeam);
        ASSERT_GT(expected.GetCount(), 0u);
        const CPieceData data = Data(piece, true, false, false, onSeam);
        ASSERT_EQ(data.GetFlag()->GetCount(), expected.GetCount());
        for (unsigned i = 0; i < expected.GetCount(); ++i)
            PH::ExpectPoints(data.GetFlag()->Item(i), PH::PointsOf(expected[i]));
    }
}

TEST_F(Output, TemplatesAndCounts)
{
    CPiece* tpl = Rectangle("A");
    tpl->SetMaterial(wxString::FromUTF8("模板"));
    tpl->SetPieceNum(5);
    CPieceData data = Data(tpl);
    EXPECT_EQ(data.GetName(), "\rA\r");
    EXPECT_EQ(data.GetNum(), 2);
    EXPECT_EQ(data.GetInvNum(), 0);

    CPiece* piece = Polygon({{20, 0}, {30, 0}, {30, 4}, {20, 4}}, 0, "B");
    piece->MakeOrgPiece(false);
    piece->MakeMirrorPiece(true);
    piece->SetPieceNum(3);
    data = Data(piece);
    EXPECT_EQ(data.GetNum(), 0);
    EXPECT_EQ(data.GetInvNum(), 3);
    piece->MakeOrgPiece(true);
    data = Data(piece);
    EXPECT_EQ(data.GetNum(), 3);
    EXPECT_EQ(data.GetInvNum(), 3);
}

// The materials of a template, of the imports' pieces (DXF, plot) and of a
// welt are the stored words in the piece data as in the garment; the text
// written on the piece reads in the user's language, the imports' and the
// welt's materials as the catalogue gives them in their own context, not as the column header of
// the same word. The user's own cloth names are written as they are.
TEST_F(Output, StoredMaterialsKeepTheirWordsAndAreWrittenInTheUsersLanguage)
{
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed already";
    ScopedTranslations catalogue(wxS("vestra"), {{"模板", "Template"},
                                                 {"面料", "Material"},
                                                 {"material\x04面料", "Fabric"},
                                                 {"material\x04物料", "Stuff"},
                                                 {"material\x04里料", "Lining stuff"}});
    ASSERT_TRUE(catalogue.Loaded());
    const struct
    {
        const char* material;
        const char* written;
    } cases[] = {{"模板", "Template"}, {"面料", "Fabric"},         {"物料", "Stuff"},   {"面料 ", "面料 "},
                 {"模板 ", "模板 "},   {"Template", "Template"}, {"Fabric", "Fabric"}, {"面布", "面布"},
                 {"里料", "Lining stuff"}, {"里布", "里布"}};
    std::string name = "A";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.material);
        const wxString material = wxString::FromUTF8(c.material);
        EXPECT_EQ(CPiece::ShownMaterial(material), wxString::FromUTF8(c.written));
        CPiece* piece = Rectangle(name.c_str());
        name += "A";
        piece->SetMaterial(material);
        piece->SetTextHeight(1);
        const CPieceData data = Data(piece, true, true, true);
        EXPECT_EQ(data.GetMaterial(), material);
        CPolylineFArray written;
        ASSERT_TRUE(GetStringPolys(0, 0, wxString::FromUTF8(c.written), written, 1, 0, false, 17));
        float minX, minY, maxX, maxY, wMinX, wMinY, wMaxX, wMaxY;
        Box(*data.GetCharMaterial(), minX, minY, maxX, maxY);
        Box(written, wMinX, wMinY, wMaxX, wMaxY);
        EXPECT_EQ(data.GetCharMaterial()->GetCount(), written.GetCount());
        EXPECT_NEAR(maxX - minX, wMaxX - wMinX, 1e-3);
    }
}

TEST_F(Output, TextsStandRoundTheMiddleOfTheGrain)
{
    CPiece* piece = Rectangle("Front  ");
    piece->SetMaterial("Wool");
    piece->MakeMirrorPiece(true);
    piece->SetPieceNum(3);
    piece->SetTextHeight(1);
    const float mx = 10, my = 2; // the grain runs from (5, 2) to (15, 2)

    // Short texts: the name line alone, its middle half the gap left of
    // the grain's middle, its top 0.2 below it.
    CPieceData data = Data(piece, true, true, false);
    EXPECT_EQ(data.GetCharMaterial()->GetCount(), 0u);
    EXPECT_EQ(data.GetCharShrink()->GetCount(), 0u);
    CPolylineFArray expected;
    ASSERT_TRUE(GetStringPolys(mx, my, wxString::FromUTF8("Front×6"), expected, 1, 0, false, 17));
    float eMinX, eMinY, eMaxX, eMaxY;
    Box(expected, eMinX, eMinY, eMaxX, eMaxY);
    const float w = eMaxX - eMinX, hgt = eMaxY - eMinY;
    ASSERT_EQ(data.GetCharName()->GetCount(), expected.GetCount());
    for (unsigned i = 0; i < expected.GetCount(); ++i)
    {
        CPolylineFBase moved = expected[i];
        moved.Offset(-w / 2 - 0.25f, -hgt - 0.2f);
        PH::ExpectPoints(data.GetCharName()->Item(i), PH::PointsOf(moved), 1e-4);
    }
    // The garment's file name and the size above, 0.5 apart, the pair
    // centred.
    float minX, minY, maxX, maxY, sMinX, sMinY, sMaxX, sMaxY;
    Box(*data.GetCharGarment(), minX, minY, maxX, maxY);
    Box(*data.GetCharSize(), sMinX, sMinY, sMaxX, sMaxY);
    EXPECT_GT(minY, my);
    EXPECT_NEAR(sMinX - maxX, 0.5f, 1e-3);
    EXPECT_NEAR((minX + sMaxX) / 2, mx, 1e-3);
    CPolylineFArray coat;
    GetStringPolys(0, 0, "Winter coat", coat, 1, 0, false, 17);
    EXPECT_EQ(data.GetCharGarment()->GetCount(), coat.GetCount());

    // Full texts: the material right of the name, the shrinkage centred
    // below them.
    data = Data(piece, true, true, true);
    Box(*data.GetCharMaterial(), minX, minY, maxX, maxY);
    float nMinX, nMinY, nMaxX, nMaxY;
    Box(*data.GetCharName(), nMinX, nMinY, nMaxX, nMaxY);
    EXPECT_NEAR(minX - nMaxX, 0.5f, 1e-3);
    EXPECT_NEAR((nMinX + maxX) / 2, mx, 1e-3);
    Box(*data.GetCharShrink(), minX, minY, maxX, maxY);
    ASSERT_GT(data.GetCharShrink()->GetCount(), 0u);
    EXPECT_NEAR((minX + maxX) / 2, mx, 1e-3);
    EXPECT_LT(maxY, nMinY);

    // Turned with the grain and the text angle about the grain's middle.
    piece->SetTextAngle(90);
    const CPieceData turned = Data(piece, true, true, true);
    Box(*turned.GetCharShrink(), minX, minY, maxX, maxY);
    EXPECT_GT(minX, mx);
    EXPECT_NEAR((minY + maxY) / 2, my, 1e-3);
}

TEST_F(Output, AMillimetreDocumentIsConvertedToCentimetres)
{
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    CPiece* piece = Polygon({{0, 0}, {100, 0}, {100, 40}, {0, 40}});
    piece->SetGrainLength(100);
    piece->SetTextHeight(7);
    piece->ResetSewEdge(10);
    CPieceData asDrawn = Data(piece, true, true, true, false, false);
    CPieceData inCm = Data(piece, true, true, true, false, true);
    asDrawn.ConvertToCM(UNIT_MM);
    CMemFile a, b;
    asDrawn.Save(&a);
    inCm.Save(&b);
    EXPECT_EQ(Bytes(a), Bytes(b));
    PH::ExpectPoints(*inCm.GetDir(), PH::Points{{5, 2}, {15, 2}});
    EXPECT_FLOAT_EQ(inCm.GetTextHeight(), 0.7f);
    // The arrow's barbs are 2 cm long, the same in any unit.
    EXPECT_NEAR(inCm.GetDirect()->Item(1).Length(), 2, 1e-4);
    float minX, minY, maxX, maxY;
    inCm.GetBoundBox(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, -1, 1e-4);
    EXPECT_NEAR(maxX, 11, 1e-4);

    // A centimetre document is left as it is.
    garment.GetSizeGrid()->SetUnit(UNIT_CM);
    CPieceData cm = Data(piece, true, false, false, false, true);
    PH::ExpectPoints(*cm.GetDir(), PH::Points{{50, 20}, {150, 20}});
}

namespace {
// A cutter mark of the store on the edge, measured from its start, on the
// left of it (inside a piece drawn counter-clockwise).
CCutFlag* CutterMark(CDataManage& store, int edge, float pos)
{
    CCutFlag* mark = new CCutFlag(&store);
    mark->SetEdge(edge);
    mark->SetEdgeDir(1);
    mark->SetPos(pos);
    mark->SetFlagDir(FLAGDIR_LEFT);
    store.GetFlags().AddFlag(mark);
    return mark;
}
} // namespace

TEST_F(Output, CutterVsAndTabsAreSplicedIntoTheOutlineAndTheSeam)
{
    // [Cutter] Height and Width 0.5: a V from 4.75 to 5.25, 0.5 deep.
    CSetting::SetCutType2(4);
    CPiece* piece = Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    piece->ResetSewEdge(1);
    const int bottom = piece->GetFrame()[0];
    CutterMark(store, bottom, 5);
    CPieceData data = Data(piece);
    ASSERT_EQ(data.GetFrame()->GetCount(), 4u);
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{0, 0}, {4.75f, 0}, {5, 0.5f}, {5.25f, 0}, {10, 0}});
    ExpectChained(*data.GetFrame(), "frame");
    // On the seam line too, where the mark stands on it.
    ASSERT_EQ(data.GetSew()->GetCount(), 4u);
    PH::ExpectPoints(data.GetSew()->Item(0),
                     PH::Points{{-1, -1}, {0, -1}, {4.75f, -1}, {5, -0.5f}, {5.25f, -1}, {10, -1}, {11, -1}});
    ExpectChained(*data.GetSew(), "seam");
    // The outline carries the mark: no flag polylines, no cut lines.
    EXPECT_EQ(data.GetFlag()->GetCount(), 0u);
    EXPECT_EQ(data.GetCutter()->GetCount(), 0u);

    // A tab: its outer corners cut off by a fifth of the width and height.
    CSetting::SetCutType2(3);
    data = Data(piece);
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{0, 0},
                                                          {4.75f, 0},
                                                          {4.75f, 0.4f},
                                                          {4.85f, 0.5f},
                                                          {5.15f, 0.5f},
                                                          {5.25f, 0.4f},
                                                          {5.25f, 0},
                                                          {10, 0}},
                     1e-4);

    // Stems and Ts stay marks of their own and give the cutter its lines.
    CSetting::SetCutType2(2);
    data = Data(piece);
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{0, 0}, {10, 0}});
    EXPECT_EQ(data.GetFlag()->GetCount(), 3u);
    EXPECT_EQ(data.GetCutter()->GetCount(), 1u);
}

TEST_F(Output, ACutterMarkAtAnEndTrimsTheNeighbourAndKeepsItWhole)
{
    CSetting::SetCutType2(4);
    CPiece* piece = Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    const int bottom = piece->GetFrame()[0];
    CCutFlag* mark = CutterMark(store, bottom, 9.75f);
    CPieceData data = Data(piece, false);
    // The V ends at the corner: the bottom ends there, the right side starts
    // there and, standing level with the V's end, keeps its far point.
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{0, 0}, {9.5f, 0}, {9.75f, 0.5f}, {10, 0}});
    PH::ExpectPoints(data.GetFrame()->Item(1), PH::Points{{10, 0}, {10, 4}});

    mark->SetPos(0.25f);
    data = Data(piece, false);
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{0, 0}, {0.25f, 0.5f}, {0.5f, 0}, {10, 0}});
    PH::ExpectPoints(data.GetFrame()->Item(3), PH::Points{{0, 4}, {0, 0}});

    // A neighbour that runs back over the V: its points within the V's
    // span go, but never its far end, so the outline stays closed.
    CPiece* slanted = Polygon({{20, 0}, {30, 0}, {29.6f, 4}, {20, 4}}, 0, "S");
    CutterMark(store, slanted->GetFrame()[0], 9.75f);
    data = Data(slanted, false);
    PH::ExpectPoints(data.GetFrame()->Item(0), PH::Points{{20, 0}, {29.5f, 0}, {29.75f, 0.5f}, {30, 0}});
    PH::ExpectPoints(data.GetFrame()->Item(1), PH::Points{{30, 0}, {29.6f, 4}});
}

TEST_F(Output, MarksOnInnerLinesAndLabelsGoToTheFlagPolylines)
{
    CSetting::SetCutType2(4);
    CPiece* piece = Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    CLine* inner = Line(2, 2, 8, 2);
    piece->AddObject(CPiece::INNER, inner);
    CutterMark(store, inner->GetID(), 3);
    CLabelFlag* label = new CLabelFlag(&store);
    label->SetPieceName("P");
    label->SetLabel("Left");
    label->SetX(1);
    label->SetY(1);
    label->SetHeight(0.5f);
    store.GetFlags().AddFlag(label);

    const CPieceData data = Data(piece);
    // The inner line's mark: cut line and V; its stem for the cutter.
    CPolylineFArray text;
    ASSERT_TRUE(GetStringPolys(0, 0, "Left", text, 0.5f, 0, false, 17));
    EXPECT_EQ(data.GetFlag()->GetCount(), 2u + text.GetCount());
    EXPECT_EQ(data.GetCutter()->GetCount(), 1u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(data.GetFrame()->Item(i).GetCount(), 2) << i;
    EXPECT_EQ(data.GetCharLabel()->GetCount(), 0u);
}

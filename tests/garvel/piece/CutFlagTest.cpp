/*
 * Checks the cut mark (CCutFlag) on the fixture's garment: its saved record and the older record
 * LoadCad1 reads, comparison and unit changes, and where its single mark or pair stands along an
 * edge. It also covers the notch and cutter outlines MakePolyline builds for each shape type of
 * the [Cutter] settings, picking, splits, group operations, seam-line placement and how often the
 * settings are read. Marks are made through Cutter, which adds them to the store's flag group, so
 * group calls such as SplitFlag, InvertDir and DeleteObject reach them. Output outlines are turned
 * into point lists by FlagShapes and compared point by point.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "garvel/foundation/CutterSetting.h"
#include "garvel/foundation/Setting.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/SewEdgeData.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using RecordBytes::Record;

using FlagShapes::ExpectShape;
using FlagShapes::P;
using FlagShapes::Shape;
using FlagShapes::Shapes;

// Compares distances along the edge within 1e-4; the size check is fatal, so the loop never
// indexes past a shorter result.
void ExpectDistances(const std::vector<float>& got, const std::vector<float>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "mark " << i;
}
} // namespace

// The edge (0, 0)-(10, 0), the frame of piece "P"; the [Cutter] settings at
// their defaults: a T, 0.5 high and wide, pairs 0.8 apart.
class CutFlagTest : public FlagTest
{
protected:
    CutFlagTest() : edge(Line(0, 0, 10, 0)), piece(PieceOf(edge)) {}

    // Makes a cut mark on the given edge and adds it to the store's group: fromStart becomes edge
    // direction 1 and measuring from the end 0, and single false asks for a pair.
    CCutFlag* Cutter(int edgeId, float pos, bool fromStart = true, bool single = true)
    {
        CCutFlag* flag = new CCutFlag(&store);
        flag->SetEdge(edgeId);
        flag->SetPos(pos);
        flag->SetEdgeDir(fromStart ? 1 : 0);
        flag->SetSingle(single);
        store.GetFlags().AddFlag(flag);
        return flag;
    }

    // Builds the mark's outlines for the fixture piece or the one given. The cutter array is
    // passed only when cuts is given, which changes what MakePolyline emits for tabs and Vs on an
    // outline. Cut marks make no holes, so that array must stay empty.
    std::vector<Shape> Out(CCutFlag* flag, std::vector<Shape>* cuts, CPiece* of = nullptr, bool onSeam = false)
    {
        CPolylineFArray notches, cutters, holes;
        flag->MakePolyline(of ? of : piece, &notches, cuts ? &cutters : nullptr, &holes, false, onSeam);
        EXPECT_EQ(holes.GetCount(), 0u);
        if (cuts)
            *cuts = Shapes(cutters);
        return Shapes(notches);
    }

    CLine* edge;
    CPiece* piece;
};

TEST_F(CutFlagTest, NewMarkAndItsRecord)
{
    // A new mark takes its colour from this setting when it is built, as GetColor shows below.
    CSetting::SetCutColor(0x123456);
    CCutFlag flag(&store);
    EXPECT_TRUE(flag.IsCutter());
    EXPECT_EQ(flag.GetStyle(), FLAG_CUTTER);
    EXPECT_TRUE(flag.GetSingle());
    EXPECT_EQ(flag.GetFlagDir(), FLAGDIR_LEFT);
    EXPECT_FALSE(flag.GetScale());
    EXPECT_EQ(flag.GetPos(), 0);
    EXPECT_EQ(flag.GetTail(), 0);
    EXPECT_FALSE(flag.IsSelected());
    EXPECT_EQ(flag.GetColor(), 0x123456u);
    EXPECT_EQ(flag.GetEdgeDir(), 1);

    CCutFlag* mark = Cutter(edge->GetID(), 2.5f, false, false);
    mark->SetFlagDir(FLAGDIR_RIGHT);
    mark->SetScale(true);
    mark->SetTail(0.75f);
    mark->SetGenIndex(8);
    mark->SelectFlag(true);
    CMemFile f;
    ASSERT_TRUE(mark->Save(&f));
    // The 20-byte base record is followed by 15 bytes: a byte, an int, a byte, pos 2.5, tail 0.75,
    // and a last byte of 1 for the selection. That gives 35.
    const std::string expected =
        BaseRecord(4, 0x123456, edge->GetID(), 0, 8).U8(0).I32(1).U8(1).F32(2.5f).F32(0.75f).U8(1).bytes;
    EXPECT_EQ(Bytes(f), expected);
    ASSERT_EQ(expected.size(), 35u);

    // In a group block, selection included.
    CFlagGroup back;
    CMemFile g;
    RecordBytes::Attach(g, SaveFlags(store.GetFlags()));
    ASSERT_TRUE(back.Load(&store, &g));
    ASSERT_EQ(back.GetCount(), 1);
    ASSERT_TRUE(back.GetFlag(0)->IsCutter());
    EXPECT_TRUE(*back.GetFlag(0) == *mark);
    EXPECT_TRUE(back.GetFlag(0)->IsSelected());
    EXPECT_EQ(SaveFlags(back), SaveFlags(store.GetFlags()));

    // Cut short: zeros for what is missing.
    CMemFile cut;
    // 26 bytes keep the base record and the next three fields up to the scale byte. Scale reads as
    // true, while pos and the selection, which lie beyond, load as zero and false, and Load still
    // succeeds.
    RecordBytes::Attach(cut, expected.substr(0, 26));
    CCutFlag shortened(&store);
    EXPECT_TRUE(shortened.Load(&cut));
    EXPECT_TRUE(shortened.GetScale());
    EXPECT_EQ(shortened.GetPos(), 0);
    EXPECT_FALSE(shortened.IsSelected());

    // Each stream call fails on a null file instead of reading or writing.
    EXPECT_FALSE(mark->Save(nullptr));
    EXPECT_FALSE(mark->Load(nullptr));
    EXPECT_FALSE(mark->LoadCad1(nullptr));
}

TEST_F(CutFlagTest, OlderRecordEvaluatesItsPositionAndAddsTheSizesCell)
{
    // The record LoadCad1 reads has the same base. The position follows as a string expression
    // instead of a float, then a tail of 0.5 and a selection byte, and then a sizes table whose
    // cell may add to the position.
    const std::string base = BaseRecord(4, 0xFF, edge->GetID(), 1, 2).bytes;
    auto older = [&](bool scale, const std::string& position, const std::string& table) {
        return base + Record().U8(0).I32(1).U8(scale).Str(position).F32(0.5f).U8(1).bytes + table;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        float pos;
    } cases[] = {
        {"by distance", older(false, "2+1", SizeTableRecord({0.25f})), 3.25f},
        {"by proportion: no cell", older(true, "0.5", SizeTableRecord({0.25f})), 0.5f},
        {"no column for the size", older(false, "3", SizeTableRecord({0.25f}, false)), 3},
        {"no row", older(false, "3", SizeTableRecord({})), 3},
    };
    // Worked: "2+1" evaluates to 3 and the size's cell adds 0.25, giving 3.25. In proportion mode
    // the cell is not added, and without a matching column or any row the expression stands alone.
    // Each time the whole table is consumed, so the stream ends at its length.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        CCutFlag flag(&store);
        ASSERT_TRUE(flag.LoadCad1(&f));
        EXPECT_FLOAT_EQ(flag.GetPos(), c.pos);
        EXPECT_FALSE(flag.GetSingle());
        EXPECT_EQ(flag.GetFlagDir(), FLAGDIR_RIGHT);
        EXPECT_FLOAT_EQ(flag.GetTail(), 0.5f);
        EXPECT_TRUE(flag.IsSelected());
        EXPECT_EQ(f.GetPos(), f.GetLength());
    }
}

TEST_F(CutFlagTest, ComparisonCopyCloneAndUnitChange)
{
    CCutFlag* a = Cutter(edge->GetID(), 2);
    CCutFlag* b = static_cast<CCutFlag*>(a->Clone());
    EXPECT_TRUE(*a == *b);
    b->SelectFlag(true);
    EXPECT_TRUE(*a != *b); // the selection is part of the record
    // Assigning a notch changes nothing.
    CFlag notch(&store);
    notch.SetPos(7);
    *static_cast<CFlagBase*>(b) = notch;
    // Assigning a notch through the base reference leaves the cut mark's position and selection as
    // they were; the next assignment, from a cut mark, does copy.
    EXPECT_EQ(b->GetPos(), 2);
    EXPECT_TRUE(b->IsSelected());
    *static_cast<CFlagBase*>(b) = *a;
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == notch);
    delete b;

    a->SetTail(1);
    // Unit change scales lengths only. In distance mode pos 2 cm becomes 20 mm and the tail is
    // left alone. In proportion mode the fraction 0.5 stays and the tail of 1 cm becomes 10 mm.
    a->ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_FLOAT_EQ(a->GetPos(), 20);
    EXPECT_FLOAT_EQ(a->GetTail(), 1);
    a->SetScale(true);
    a->SetPos(0.5f);
    a->ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_FLOAT_EQ(a->GetPos(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetTail(), 10);
}

TEST_F(CutFlagTest, MarksStandAtTheirDistances)
{
    struct Case
    {
        const char* what;
        bool scale, fromStart, single;
        float pos, tail, length;
        std::vector<float> want;
    } cases[] = {
        {"from the start", false, true, true, 2, 9, 10, {2}},
        {"a pair from the start", false, true, false, 2, 0, 10, {2, 2.8f}},
        {"a pair from the end", false, false, false, 2, 0, 10, {8, 7.2f}},
        {"proportion from the end", true, false, true, 0.5f, 1, 20, {9}},
        {"proportion from the start", true, true, false, 0.25f, 1, 20, {6, 6.8f}},
        {"past the end", false, true, true, 12, 0, 10, {12}},
        {"an edge of no length", false, false, true, 0, 0, 0, {0.00001f}},
    };
    // Worked: in proportion mode from the end, 20 - (0.5 * 20 + 1) = 9. From the start, 0.25 * 20
    // + 1 = 6, and the pair's second mark stands 0.8 further on, at 6.8. From the end the second
    // mark steps back toward the start: 8, then 7.2.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCutFlag flag(&store);
        flag.SetScale(c.scale);
        flag.SetEdgeDir(c.fromStart ? 1 : 0);
        flag.SetSingle(c.single);
        flag.SetPos(c.pos);
        flag.SetTail(c.tail);
        // In distance mode the tail is ignored and a position past the end is not clamped; an edge
        // of no length gives a small positive distance, not zero.
        ExpectDistances(flag.Distances(c.length), c.want);
    }

    // On an edge of no length the mark stands on it.
    CLine* dot = Line(3, 3, 3, 3);
    // Measured from the end of a zero-length edge, GetPos still resolves to its single point.
    CCutFlag* onDot = Cutter(dot->GetID(), 0, false);
    float x = 0, y = 0;
    ASSERT_TRUE(onDot->GetPos(x, y, false));
    EXPECT_NEAR(x, 3, 1e-4);
    EXPECT_NEAR(y, 3, 1e-4);

    // In millimetres the pair's distance is 8.
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    CCutFlag pair(&store);
    pair.SetSingle(false);
    pair.SetPos(20);
    ExpectDistances(pair.Distances(100), {20, 28});
}

TEST_F(CutFlagTest, EachShapeOfTheSettingsStandsOnItsCutLine)
{
    // Expected shapes at the default size 0.5: the cut line crosses the edge 0.25 either side at x
    // = 4, and the stem rises 0.5 from it.
    const Shape cutLine{{4, -0.25f}, {4, 0.25f}};
    const Shape stem{{4, 0}, {4, 0.5f}};
    struct Case
    {
        int type;
        std::vector<Shape> want;
    } cases[] = {
        {1, {cutLine, stem}},
        {2, {cutLine, stem, {{3.75f, 0.5f}, {4.25f, 0.5f}}}},
        {3, {cutLine, {{3.75f, 0}, {3.75f, 0.4f}, {3.85f, 0.5f}, {4.15f, 0.5f}, {4.25f, 0.4f}, {4.25f, 0}}}},
        {4, {cutLine, {{3.75f, 0}, {4, 0.5f}, {4.25f, 0}}}},
        {5, {cutLine}},
        {0, {cutLine}},
    };
    // An inner line is used because on the outline tabs and Vs are held back from the notch output
    // (see the next test), while here every type's shape comes out.
    CLine* inner = Line(0, 0, 10, 0);
    piece->AddObject(CPiece::INNER, inner);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Type 1 draws a stem; 2 adds a crossbar; 3 a tab whose corners are cut 0.1; 4 a V; 5 and
        // 0 the cut line alone.
        CSetting::SetCutType2(c.type);
        // Measured from the end on the other side: the same place.
        for (CCutFlag* flag : {Cutter(inner->GetID(), 4), Cutter(inner->GetID(), 6, false)})
        {
            // Measuring from the end turns the side the shape stands on, so the right flag
            // direction brings it back beside the mark measured from the start.
            if (flag->GetEdgeDir() == 0)
                flag->SetFlagDir(FLAGDIR_RIGHT);
            std::vector<Shape> cuts;
            const std::vector<Shape> out = Out(flag, &cuts);
            ASSERT_EQ(out.size(), c.want.size());
            for (size_t i = 0; i < out.size(); ++i)
            {
                // The crossbar runs along the measuring direction.
                Shape want = c.want[i];
                if (c.type == 2 && i == 2 && flag->GetEdgeDir() == 0)
                    std::reverse(want.begin(), want.end());
                ExpectShape(out[i], want);
            }
            // The cutter gets the stem whatever the shape.
            ASSERT_EQ(cuts.size(), 1u);
            ExpectShape(cuts[0], stem);
        }
    }
}

TEST_F(CutFlagTest, TabsAndVsOnTheOutlineAreLeftToIt)
{
    for (int type : {3, 4})
    {
        SCOPED_TRACE(type);
        CSetting::SetCutType2(type);
        CCutFlag* flag = Cutter(edge->GetID(), 4);
        std::vector<Shape> cuts;
        // With a cut array on a frame edge, a tab or V gives neither notch nor cutter output.
        EXPECT_TRUE(Out(flag, &cuts).empty());
        EXPECT_TRUE(cuts.empty());
        // The outline builders ask without a cut array: the cut line and
        // the shape, the second of which they splice into the outline.
        EXPECT_EQ(Out(flag, nullptr).size(), 2u);
    }
    CSetting::SetCutType2(2);
    std::vector<Shape> cuts;
    // A T on the outline still gives its cut line, stem and crossbar, with the stem as the cutter.
    EXPECT_EQ(Out(Cutter(edge->GetID(), 4), &cuts).size(), 3u);
    EXPECT_EQ(cuts.size(), 1u);

    // Only for a piece that holds the edge.
    CPiece* other = store.AddPiece("Q");
    other->AddObject(CPiece::FRAME, Line(0, 0, 1, 1));
    EXPECT_TRUE(Out(Cutter(edge->GetID(), 4), &cuts, other).empty());
    EXPECT_TRUE(cuts.empty());
}

TEST_F(CutFlagTest, PairsAndMillimetres)
{
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    edge->GetPt2()->x(100);
    // A pair from the end at 20: at 80 and 72, the T 5 high and wide.
    CCutFlag* flag = Cutter(edge->GetID(), 20, false, false);
    std::vector<Shape> cuts;
    const std::vector<Shape> out = Out(flag, &cuts);
    // Six shapes, three per mark: cut line, stem and crossbar. Here they stand on the negative y
    // side, and the crossbar runs from 82.5 to 77.5, along the direction measured from the end.
    ASSERT_EQ(out.size(), 6u);
    ExpectShape(out[0], {{80, 2.5f}, {80, -2.5f}});
    ExpectShape(out[1], {{80, 0}, {80, -5}});
    ExpectShape(out[2], {{82.5f, -5}, {77.5f, -5}});
    ExpectShape(out[3], {{72, 2.5f}, {72, -2.5f}});
    ASSERT_EQ(cuts.size(), 2u);
    // The second cutter is the stem of the mark at 72, the pair's second mark, 8 from the first.
    ExpectShape(cuts[1], {{72, 0}, {72, -5}});
}

TEST_F(CutFlagTest, PickedByCutLineAndStem)
{
    CCutFlag* flag = Cutter(edge->GetID(), 4);
    struct Click
    {
        float x, y;
        bool hit;
    } clicks[] = {
        {4.2f, 0, true},    {4.3f, 0, false},  {3.8f, -0.2f, true}, {4, -0.3f, false},
        {4.2f, 0.45f, true}, {4, 0.55f, false},
    };
    // Hits lie within 0.25 across the cut line or the stem and not past their ends: (4, -0.3) lies
    // 0.05 beyond the cut line's lower end, and (4, 0.55) lies beyond the stem's top.
    for (const Click& c : clicks)
        EXPECT_EQ(flag->HitTest(c.x, c.y, false), c.hit) << c.x << ", " << c.y;
    EXPECT_TRUE(flag->Select(3, 0.3f, 5, 1, false)); // the stem only
    // The rectangle may be given by either pair of opposite corners.
    EXPECT_TRUE(flag->Select(5, 0.3f, 3, 1, false));
    EXPECT_FALSE(flag->Select(3, 0.5f, 5, 1, false)); // touching is not enough
    EXPECT_FALSE(flag->Select(4, -1, 5, 1, false));

    // Off any piece there is no stem to pick.
    CLine* loose = Line(0, 5, 10, 5);
    // A mark on a line of no piece draws only its cut line, so (4, 5.45), where a stem would
    // stand, misses.
    CCutFlag* free = Cutter(loose->GetID(), 4);
    EXPECT_TRUE(free->HitTest(4, 5.2f, false));
    EXPECT_FALSE(free->HitTest(4, 5.45f, false));
    EXPECT_FALSE(free->Select(3, 5.3f, 5, 6, false));

    // A pair is picked by either mark; no line or spline, no mark.
    flag->SetSingle(false);
    // (4.8, 0.1) lies on the pair's second cut line, 0.8 from the first.
    EXPECT_TRUE(flag->HitTest(4.8f, 0.1f, false));
    // An edge id with no object behind it makes HitTest, Select and GetPos all fail.
    flag->SetEdge(999);
    EXPECT_FALSE(flag->HitTest(4, 0, false));
    EXPECT_FALSE(flag->Select(-100, -100, 100, 100, false));
    float x = 0, y = 0;
    EXPECT_FALSE(flag->GetPos(x, y, false));
}

TEST_F(CutFlagTest, SplitEdgesGetACopyOnThePartThatHoldsTheFirstMark)
{
    CCutFlag* pair = Cutter(edge->GetID(), 2, false, false);
    CCutFlag* single = Cutter(edge->GetID(), 3);
    single->SetScale(true);
    single->SetPos(0.5f);
    single->SetTail(1); // at 6
    CLine* a = Line(0, 0, 5, 0);
    CLine* b = Line(5, 0, 10, 0);
    piece->AddObject(CPiece::FRAME, a);
    piece->AddObject(CPiece::FRAME, b);
    // Outlines from before the split, to check that the copy draws the same marks.
    std::vector<Shape> before = Out(pair, nullptr);

    // Worked: the pair from the end at 2 stands at 8 and 7.2 on the whole edge, and both lie on b
    // (5 to 10). The copy is therefore measured from b's start, with its first distance 7.2 - 5 =
    // 2.2, and turns to the right flag direction to keep its side. The proportional single at 0.5
    // * 10 + 1 = 6 becomes a plain distance 1 on b.
    store.GetFlags().SplitFlag(edge->GetID(), a->GetID(), b->GetID());
    ASSERT_EQ(store.GetFlags().GetCount(), 4);
    EXPECT_EQ(pair->GetEdge(), edge->GetID()); // stays for the caller to delete
    auto* copy = static_cast<CCutFlag*>(store.GetFlags().GetFlag(2));
    EXPECT_EQ(copy->GetEdge(), b->GetID());
    EXPECT_EQ(copy->GetEdgeDir(), 1);
    EXPECT_FLOAT_EQ(copy->GetPos(), 2.2f);
    EXPECT_EQ(copy->GetFlagDir(), FLAGDIR_RIGHT);
    EXPECT_FALSE(copy->GetSingle());
    ExpectDistances(copy->Distances(5), {2.2f, 3.0f});
    // The same two marks, on the same side.
    std::vector<Shape> after = Out(copy, nullptr);
    ASSERT_EQ(after.size(), before.size());
    // The copy's marks come in reverse order, so its first stem matches the old second one and the
    // other way round.
    ExpectShape(after[1], before[4]);
    ExpectShape(after[4], before[1]);

    auto* copy2 = static_cast<CCutFlag*>(store.GetFlags().GetFlag(3));
    EXPECT_EQ(copy2->GetEdge(), b->GetID());
    EXPECT_FALSE(copy2->GetScale());
    EXPECT_FLOAT_EQ(copy2->GetPos(), 1);
    EXPECT_EQ(copy2->GetFlagDir(), FLAGDIR_LEFT);

    // Nothing without both parts, or without a garment.
    store.GetFlags().SplitFlag(b->GetID(), 998, a->GetID());
    EXPECT_EQ(store.GetFlags().GetCount(), 4);
    // A store built on a null garment: with the mark's edge split into two existing lines, the
    // group still holds only the original mark.
    CDataManage loose(nullptr);
    CPointF* p = loose.GetPM()->NewPoint();
    CPointF* q = loose.GetPM()->NewPoint();
    q->x(10);
    CLine* whole = loose.AddLine(p, q);
    CCutFlag* orphan = new CCutFlag(&loose);
    orphan->SetEdge(whole->GetID());
    loose.GetFlags().AddFlag(orphan);
    CLine* half = loose.AddLine(p, q);
    loose.GetFlags().SplitFlag(whole->GetID(), half->GetID(), half->GetID());
    EXPECT_EQ(loose.GetFlags().GetCount(), 1);
}

TEST_F(CutFlagTest, TheGroupTurnsCopiesAndDeletesThem)
{
    CCutFlag* flag = Cutter(edge->GetID(), 4);
    CFlagGroup& group = store.GetFlags();
    // Each InvertDir call on the edge flips the flag direction, left to right and back.
    group.InvertDir(edge->GetID());
    EXPECT_EQ(flag->GetFlagDir(), FLAGDIR_RIGHT);
    group.InvertDir(edge->GetID());
    EXPECT_EQ(flag->GetFlagDir(), FLAGDIR_LEFT);
    CLine* other = Line(0, 5, 10, 5);
    EXPECT_TRUE(group.CopyFlag(edge->GetID(), other->GetID(), &store));
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(group.GetFlag(1)->IsCutter());
    EXPECT_EQ(group.GetFlag(1)->GetEdge(), other->GetID());
    // Deleting the edge removes its mark from the group and leaves the copy, which the group's
    // HitTest then finds by its cut line at y = 5.
    EXPECT_TRUE(store.DeleteObject(edge->GetID()));
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.HitTest(true, &store, 4, 5.1f, false), group.GetFlag(0));
}

TEST_F(CutFlagTest, OnTheSeamLineTheShapesStandOnItAndTheCutLinesStay)
{
    // A square piece with a seam 1 wide: the lower edge's seam line runs at
    // y = -1, on the side away from the marks.
    CPointF* c[4] = {Pt(30, 0), Pt(50, 0), Pt(50, 10), Pt(30, 10)};
    CPiece* square = store.AddPiece("S");
    CLine* lower = store.AddLine(c[0], c[1]);
    square->AddObject(CPiece::FRAME, lower);
    for (int k = 1; k < 4; ++k)
        square->AddObject(CPiece::FRAME, store.AddLine(c[k], c[(k + 1) % 4]));
    square->ResetSewEdge(1);
    float sx = 0, sy = 0;
    ASSERT_NE(square->GetSewEdge(lower), nullptr);
    square->GetSewEdge(lower)->GetData(0, sx, sy);
    // Precondition for what follows: the lower edge's seam line must start at y = -1.
    ASSERT_NEAR(sy, -1, 1e-4);

    CCutFlag* flag = Cutter(lower->GetID(), 4);
    std::vector<Shape> cuts;
    // With onSeam the stem and crossbar move to the seam line and point back toward the edge, from
    // y = -1 to -0.5. The cut line stays across the edge itself, and the cutter follows the stem.
    std::vector<Shape> out = Out(flag, &cuts, square, true);
    ASSERT_EQ(out.size(), 3u);
    ExpectShape(out[0], {{34, -0.25f}, {34, 0.25f}});
    ExpectShape(out[1], {{34, -1}, {34, -0.5f}});
    ExpectShape(out[2], {{33.75f, -0.5f}, {34.25f, -0.5f}});
    ASSERT_EQ(cuts.size(), 1u);
    ExpectShape(cuts[0], {{34, -1}, {34, -0.5f}});
    // Without the seam option, on the edge.
    out = Out(flag, &cuts, square, false);
    ExpectShape(out[1], {{34, 0}, {34, 0.5f}});

    float x = 0, y = 0;
    // GetPos follows the same option: the seam line with true and the edge with false; HitTest
    // does likewise.
    ASSERT_TRUE(flag->GetPos(x, y, true));
    EXPECT_NEAR(y, -1, 1e-4);
    ASSERT_TRUE(flag->GetPos(x, y, false));
    EXPECT_NEAR(y, 0, 1e-4);
    EXPECT_TRUE(flag->HitTest(34, -0.6f, true));
    EXPECT_FALSE(flag->HitTest(34, -0.6f, false));

    // A tab's corners go onto the seam line too.
    CSetting::SetCutType2(3);
    out = Out(flag, nullptr, square, true);
    ASSERT_EQ(out.size(), 2u);
    // The tab's feet land on y = -1 and its top at -0.5.
    ExpectShape(out[1],
                {{33.75f, -1}, {33.75f, -0.6f}, {33.85f, -0.5f}, {34.15f, -0.5f}, {34.25f, -0.6f}, {34.25f, -1}});
}

TEST_F(CutFlagTest, TheSettingsAreReadOnceUntilTheFileChanges)
{
    CCutFlag* flag = Cutter(edge->GetID(), 4);
    flag->SetSingle(false);
    CPolylineFArray notches, cutters;
    flag->MakePolyline(piece, &notches, &cutters, nullptr, false, false);
    // The first MakePolyline above has already loaded the settings, so fifty rounds of hit tests,
    // selections and outlines must not read them again.
    const unsigned long reads = CCutterSetting::GetReadCount();
    for (int i = 0; i < 50; ++i)
    {
        flag->HitTest(4, 0, false);
        flag->Select(0, 0, 1, 1, false);
        flag->MakePolyline(piece, &notches, &cutters, nullptr, false, false);
    }
    EXPECT_EQ(CCutterSetting::GetReadCount(), reads);

    // Written by this program: seen at once.
    CSetting::SetCutHeight2(2);
    std::vector<Shape> cuts;
    Out(flag, &cuts);
    ASSERT_EQ(cuts.size(), 2u);
    ExpectShape(cuts[0], {{4, 0}, {4, 2}});
    // A value set through CSetting causes exactly one new read.
    EXPECT_EQ(CCutterSetting::GetReadCount(), reads + 1);

    // Written by another program: seen once the file's stamps are looked
    // at again, a tenth of a second on.
    {
        std::ofstream ini(dir.File("Setting.ini"), std::ios::trunc);
        ini << "[Cutter]\nHeight=3\nDist=1\n";
    }
    // The 150 ms pause is longer than the tenth of a second after which the file's stamps are
    // looked at again; a shorter wait would leave the old values in use.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Out(flag, &cuts);
    ExpectShape(cuts[0], {{4, 0}, {4, 3}});
    // Height 3 and Dist 1 come from the file: stems 3 high, and the pair's marks 1 apart, at 4 and
    // 5.
    ExpectShape(cuts[1], {{5, 0}, {5, 3}});
    EXPECT_EQ(CCutterSetting::GetReadCount(), reads + 2);
}

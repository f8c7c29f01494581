/*
 * Checks the direction mark (CDirFlag), which stands where a second object, or its extension,
 * meets an edge, and points along that object. The cases cover its defaults, its record and round
 * trip through both group loaders, comparison and copying, and where it stands with the stem and
 * crossbar it draws. They also cover picking, how splits and copies carry it, and seam-line
 * placement. Marks are made through Mark, which stores the second object's id and adds the mark to
 * the store's group so group calls reach it. Shape collects the notch outlines and expects neither
 * cutters nor holes.
 */
#include <vector>

#include "garvel/foundation/Setting.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/SewEdgeData.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using RecordBytes::Record;

using FlagShapes::P;

// Compares a two-point shape with a and b, in order, within 1e-4; the size check is fatal, so
// short shapes are not indexed.
void ExpectLine(const std::vector<P>& got, P a, P b)
{
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].x, a.x, 1e-4);
    EXPECT_NEAR(got[0].y, a.y, 1e-4);
    EXPECT_NEAR(got[1].x, b.x, 1e-4);
    EXPECT_NEAR(got[1].y, b.y, 1e-4);
}
} // namespace

// The edge (0, 0)-(20, 0), the frame of piece "P", and a line that starts
// on it at (5, 0) and runs up to (5, 4).
class DirFlagTest : public FlagTest
{
protected:
    DirFlagTest() : edge(Line(0, 0, 20, 0)), second(Line(5, 0, 5, 4)), piece(PieceOf(edge)) {}

    // The second object's id is kept in the field GetEdgeDir reads, as the first test shows.
    CDirFlag* Mark(int edgeId, int secondId, bool fromStart = true)
    {
        CDirFlag* mark = new CDirFlag(&store);
        mark->SetEdge(edgeId);
        mark->SetSecond(secondId);
        mark->SetFromStart(fromStart);
        store.GetFlags().AddFlag(mark);
        return mark;
    }

    // A null piece with drawing true gives the canvas shapes; a piece with drawing false gives
    // that piece's output.
    std::vector<std::vector<P>> Shape(CDirFlag* mark, CPiece* of, bool drawing, bool onSeam)
    {
        CPolylineFArray notches, cutters, holes;
        mark->MakePolyline(of, &notches, &cutters, &holes, drawing, onSeam);
        EXPECT_EQ(cutters.GetCount(), 0u);
        EXPECT_EQ(holes.GetCount(), 0u);
        return FlagShapes::Shapes(notches);
    }

    CLine* edge;
    CLine* second;
    CPiece* piece;
};

TEST_F(DirFlagTest, NewMarkPointsFromTheStartInWhite)
{
    // Unlike a cut mark, a new direction mark ignores the cut colour setting and comes out white.
    CSetting::SetCutColor(0x123456);
    CDirFlag mark(&store);
    EXPECT_TRUE(mark.IsObjDir());
    EXPECT_EQ(mark.GetStyle(), FLAG_OBJDIR);
    EXPECT_TRUE(mark.GetFromStart());
    EXPECT_EQ(mark.GetFlagDir(), FLAGDIR_RIGHT);
    EXPECT_EQ(mark.GetColor(), 0xFFFFFFu);
    // The flag direction drives fromStart: left means measured from the end, and any other value,
    // even 7, means from the start.
    mark.SetFlagDir(FLAGDIR_LEFT);
    EXPECT_FALSE(mark.GetFromStart());
    mark.SetFlagDir(FlagDir(7));
    EXPECT_TRUE(mark.GetFromStart());
    mark.SetSecond(12);
    EXPECT_EQ(mark.GetEdgeDir(), 12);
}

TEST_F(DirFlagTest, RecordIsTheBaseAndOneByteAndRoundTrips)
{
    CDirFlag* mark = Mark(edge->GetID(), second->GetID(), false);
    mark->SetGenIndex(6);
    mark->SelectFlag(true);
    CMemFile f;
    ASSERT_TRUE(mark->Save(&f));
    // The 20-byte base record carries the second object's id in the edge-direction slot; one more
    // byte makes 21.
    const std::string expected = BaseRecord(3, 0xFFFFFF, edge->GetID(), second->GetID(), 6).U8(0).bytes;
    EXPECT_EQ(Bytes(f), expected);
    ASSERT_EQ(expected.size(), 21u);

    // Both Load and LoadCad1 read the same block. The mark comes back equal but not selected, with
    // measuring from the end restored as the left flag direction. It is selected again so the two
    // group blocks compare equal.
    for (bool older : {false, true})
    {
        SCOPED_TRACE(older);
        CFlagGroup back;
        CMemFile g;
        RecordBytes::Attach(g, SaveFlags(store.GetFlags()));
        ASSERT_TRUE(older ? back.LoadCad1(&store, &g) : back.Load(&store, &g));
        ASSERT_EQ(back.GetCount(), 1);
        ASSERT_TRUE(back.GetFlag(0)->IsObjDir());
        EXPECT_TRUE(*back.GetFlag(0) == *mark);
        EXPECT_FALSE(back.GetFlag(0)->IsSelected());
        EXPECT_EQ(back.GetFlag(0)->GetFlagDir(), FLAGDIR_LEFT);
        back.GetFlag(0)->SelectFlag(true);
        EXPECT_EQ(SaveFlags(back), SaveFlags(store.GetFlags()));
    }
    EXPECT_FALSE(mark->Save(nullptr));
    EXPECT_FALSE(mark->Load(nullptr));
    EXPECT_FALSE(mark->LoadCad1(nullptr));
}

TEST_F(DirFlagTest, ComparisonCopyAndClone)
{
    CDirFlag* a = Mark(edge->GetID(), second->GetID());
    CDirFlag* b = static_cast<CDirFlag*>(a->Clone());
    EXPECT_TRUE(*a == *b);
    b->SetGenIndex(4);
    b->SelectFlag(true);
    // Neither the gen index nor the selection enters the comparison; fromStart and the second
    // object do.
    EXPECT_TRUE(*a == *b);
    b->SetFromStart(false);
    EXPECT_TRUE(*a != *b);
    b->SetFromStart(true);
    b->SetSecond(99);
    EXPECT_TRUE(*a != *b);

    OtherFlag cutter(&store, FLAG_CUTTER);
    *static_cast<CFlagBase*>(b) = cutter;
    // Assigning a cut mark through the base reference keeps the second object 99.
    EXPECT_EQ(b->GetSecond(), 99);
    *static_cast<CFlagBase*>(b) = *a;
    EXPECT_TRUE(*a == *b);
    EXPECT_TRUE(b->IsSelected() == a->IsSelected());
    delete b;

    // The unit changes nothing: the mark is 0.3 cm in every unit.
    const std::string before = SaveFlags(store.GetFlags());
    store.GetFlags().ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_EQ(SaveFlags(store.GetFlags()), before);
}

TEST_F(DirFlagTest, TheMarkStandsWhereTheSecondObjectMeetsTheEdge)
{
    struct Case
    {
        const char* what;
        P from, to;
        bool fromStart;
        P at, stemEnd;
    } cases[] = {
        // On the edge without a seam line the stem points back against the
        // second object.
        {"from the start", {5, 0}, {5, 4}, true, {5, 0}, {5, -0.3f}},
        {"from the end", {5, 0}, {5, 4}, false, {5, 0}, {5, 0.3f}},
        // Meeting the edge only when extended.
        {"short of the edge", {7, 2}, {7, 6}, true, {7, 0}, {7, -0.3f}},
        {"slanting", {2, -2}, {6, 2}, true, {4, 0}, {4 - 0.212132f, -0.212132f}},
        // Never meeting it: at the chosen end of the second object.
        {"parallel from the start", {2, 3}, {8, 3}, true, {2, 3}, {1.7f, 3}},
        {"parallel from the end", {2, 3}, {8, 3}, false, {8, 3}, {8.3f, 3}},
    };
    // Worked slanting case: the line from (2, -2) to (6, 2) meets y = 0 at x = 4. The stem runs
    // 0.3 back along that line, 0.3 / sqrt 2 = 0.212132 on each axis. From the end, the stem
    // points the other way along the second object.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLine* other = Line(c.from.x, c.from.y, c.to.x, c.to.y);
        CDirFlag* mark = Mark(edge->GetID(), other->GetID(), c.fromStart);
        float x = 0, y = 0;
        ASSERT_TRUE(mark->GetPos(x, y, false));
        EXPECT_NEAR(x, c.at.x, 1e-4);
        EXPECT_NEAR(y, c.at.y, 1e-4);
        ASSERT_TRUE(mark->GetPos(x, y, true)); // no seam line: the same place
        EXPECT_NEAR(x, c.at.x, 1e-4);

        // Without a seam, the canvas (null piece) and the piece output give the same shape.
        for (bool drawing : {true, false})
        {
            const std::vector<std::vector<P>> shape = Shape(mark, drawing ? nullptr : piece, drawing, false);
            ASSERT_EQ(shape.size(), 2u);
            ExpectLine(shape[0], c.at, c.stemEnd);
            // The crossbar, 0.3 across the stem's end.
            const float ux = (c.stemEnd.x - c.at.x) / 0.3f, uy = (c.stemEnd.y - c.at.y) / 0.3f;
            ExpectLine(shape[1], {c.stemEnd.x - 0.15f * uy, c.stemEnd.y + 0.15f * ux},
                       {c.stemEnd.x + 0.15f * uy, c.stemEnd.y - 0.15f * ux});
        }
    }
}

TEST_F(DirFlagTest, WithoutAPlaceThereIsNoShape)
{
    CCircle* circle = store.AddCircle(Pt(5, 0), 2);
    // No place can be found when the second object is the edge itself, a circle, or missing, or
    // when the edge is a circle.
    for (CDirFlag* mark : {Mark(edge->GetID(), edge->GetID()), Mark(edge->GetID(), circle->GetID()),
                           Mark(circle->GetID(), second->GetID()), Mark(edge->GetID(), 999)})
    {
        float x = 7, y = 7;
        EXPECT_FALSE(mark->GetPos(x, y, false));
        // A failed GetPos leaves x as it was.
        EXPECT_EQ(x, 7);
        EXPECT_TRUE(Shape(mark, piece, false, false).empty());
        EXPECT_TRUE(Shape(mark, nullptr, true, false).empty());
        EXPECT_FALSE(mark->HitTest(5, 0, false));
        EXPECT_FALSE(mark->Select(-100, -100, 100, 100, false));
    }
    // Output goes to the edge's own piece only.
    CDirFlag* mark = Mark(edge->GetID(), second->GetID());
    CPiece* other = store.AddPiece("Q");
    other->AddObject(CPiece::FRAME, Line(0, 0, 1, 1));
    EXPECT_TRUE(Shape(mark, other, false, false).empty());
    EXPECT_EQ(Shape(mark, piece, false, false).size(), 2u);
}

TEST_F(DirFlagTest, TheSizeOfTheMarkIsAFixedLengthInEveryUnit)
{
    garment.GetSizeGrid()->SetUnit(UNIT_MM);
    CDirFlag* mark = Mark(edge->GetID(), second->GetID());
    const std::vector<std::vector<P>> shape = Shape(mark, piece, false, false);
    ASSERT_EQ(shape.size(), 2u);
    // 0.3 cm becomes 3 mm: a stem 3 long and a crossbar 3 across. The hit zone widens with it, so
    // a click 2.9 from the stem hits and one 3.1 away misses.
    ExpectLine(shape[0], {5, 0}, {5, -3});
    ExpectLine(shape[1], {6.5f, -3}, {3.5f, -3});
    EXPECT_TRUE(mark->HitTest(7.9f, -1.5f, false));
    EXPECT_FALSE(mark->HitTest(8.1f, -1.5f, false));
}

TEST_F(DirFlagTest, PickedByItsStem)
{
    CDirFlag* mark = Mark(edge->GetID(), second->GetID());
    // The stem runs from (5, 0) down to (5, -0.3).
    struct Click
    {
        float x, y;
        bool hit;
    } clicks[] = {
        {5, -0.15f, true}, {5.29f, -0.15f, true}, {4.71f, -0.05f, true}, {5.31f, -0.15f, false},
        {5, 0.05f, false}, {5, -0.35f, false},
    };
    // Hits lie within 0.3 across the stem and between its ends: 5.29 hits and 5.31 misses, while
    // (5, 0.05) and (5, -0.35) lie past its ends.
    for (const Click& c : clicks)
        EXPECT_EQ(mark->HitTest(c.x, c.y, false), c.hit) << c.x << ", " << c.y;

    // The rectangle must overlap the stem; reaching to -0.29 covers 0.01 of it.
    EXPECT_TRUE(mark->Select(4, -1, 6, -0.29f, false));
    EXPECT_TRUE(mark->Select(6, -0.29f, 4, -1, false));
    EXPECT_FALSE(mark->Select(4, -1, 6, -0.3f, false)); // touching is not enough
    // A rectangle whose left side lies on the stem at x = 5 does not select it.
    EXPECT_FALSE(mark->Select(5, -1, 6, 1, false));
    // The group's HitTest finds the mark through the store.
    EXPECT_EQ(store.GetFlags().HitTest(true, &store, 5, -0.1f, false), mark);
}

TEST_F(DirFlagTest, SplitsMoveTheMarkOntoThePartsThatStillMeet)
{
    CDirFlag* mark = Mark(edge->GetID(), second->GetID());
    CFlagGroup& group = store.GetFlags();

    // The edge split beyond the meeting point: the first part holds it.
    CLine* head = Line(0, 0, 8, 0);
    CLine* tail = Line(8, 0, 20, 0);
    // The meeting point x = 5 lies on head (0 to 8), so the mark moves there.
    group.SplitFlag(edge->GetID(), head->GetID(), tail->GetID());
    EXPECT_EQ(mark->GetEdge(), head->GetID());
    // Split again before it: the second part.
    CLine* head2 = Line(0, 0, 3, 0);
    CLine* tail2 = Line(3, 0, 8, 0);
    group.SplitFlag(head->GetID(), head2->GetID(), tail2->GetID());
    // Now x = 5 lies on tail2 (3 to 8).
    EXPECT_EQ(mark->GetEdge(), tail2->GetID());
    // A part missing: nothing changes.
    group.SplitFlag(tail2->GetID(), 998, 999);
    EXPECT_EQ(mark->GetEdge(), tail2->GetID());

    // The second object split: the part with an end on the edge.
    CLine* low = Line(5, 0, 5, 2);
    CLine* high = Line(5, 2, 5, 4);
    // The parts are given high first, yet the mark takes low, whose end (5, 0) lies on the edge.
    group.SplitFlag(second->GetID(), high->GetID(), low->GetID());
    EXPECT_EQ(mark->GetSecond(), low->GetID());
    // With one part missing, the second object stays low.
    group.SplitFlag(low->GetID(), 998, high->GetID());
    EXPECT_EQ(mark->GetSecond(), low->GetID());
    EXPECT_EQ(mark->GetEdge(), tail2->GetID());

    // Mirrors do not turn direction marks; copies of the edge take them.
    group.InvertDir(tail2->GetID());
    EXPECT_TRUE(mark->GetFromStart());
    EXPECT_TRUE(group.CopyFlag(tail2->GetID(), head2->GetID(), &store));
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(group.GetFlag(1)->IsObjDir());
    EXPECT_EQ(group.GetFlag(1)->GetEdge(), head2->GetID());
    // The copy keeps low as its second object, read back through GetEdgeDir.
    EXPECT_EQ(group.GetFlag(1)->GetEdgeDir(), low->GetID());
    // Deleting the second object deletes both marks along it.
    EXPECT_TRUE(store.DeleteObject(low->GetID()));
    EXPECT_EQ(group.GetCount(), 0);
}

TEST_F(DirFlagTest, OnTheSeamLineTheMarkPointsAlongItsLine)
{
    // A square piece with a seam 1 wide all round: the seam line of its
    // lower edge runs at y = -1.
    CPointF* c[4] = {Pt(30, 0), Pt(50, 0), Pt(50, 10), Pt(30, 10)};
    CPiece* square = store.AddPiece("S");
    CLine* lower = store.AddLine(c[0], c[1]);
    square->AddObject(CPiece::FRAME, lower);
    for (int k = 1; k < 4; ++k)
        square->AddObject(CPiece::FRAME, store.AddLine(c[k], c[(k + 1) % 4]));
    square->ResetSewEdge(1);
    const CSewEdgeData* seam = square->GetSewEdge(lower);
    ASSERT_NE(seam, nullptr);
    ASSERT_GE(seam->GetCount(), 2);
    float sx = 0, sy = 0;
    seam->GetData(0, sx, sy);
    ASSERT_NEAR(sy, -1, 1e-4);

    // The mark meets the lower edge at x = 35, through a vertical line made in place.
    CDirFlag* mark = Mark(lower->GetID(), Line(35, 0, 35, 4)->GetID());
    // Output outlines stand on the seam line, pointing along the line.
    std::vector<std::vector<P>> shape = Shape(mark, square, false, false);
    ASSERT_EQ(shape.size(), 2u);
    // For output, the stem runs from the seam line at y = -1 toward the edge, 0.3 long, whatever
    // the onSeam argument.
    ExpectLine(shape[0], {35, -1}, {35, -0.7f});
    ExpectLine(shape[1], {34.85f, -0.7f}, {35.15f, -0.7f});
    EXPECT_EQ(Shape(mark, square, false, true).size(), 2u);
    ExpectLine(Shape(mark, square, false, true)[0], {35, -1}, {35, -0.7f});
    // On the canvas only with the seam option.
    ExpectLine(Shape(mark, nullptr, true, false)[0], {35, 0}, {35, -0.3f});
    ExpectLine(Shape(mark, nullptr, true, true)[0], {35, -1}, {35, -0.7f});
    float x = 0, y = 0;
    // GetPos gives the edge point without the option and the seam point with it; HitTest and
    // Select follow the same choice.
    ASSERT_TRUE(mark->GetPos(x, y, false));
    EXPECT_NEAR(y, 0, 1e-4);
    ASSERT_TRUE(mark->GetPos(x, y, true));
    EXPECT_NEAR(x, 35, 1e-4);
    EXPECT_NEAR(y, -1, 1e-4);
    EXPECT_TRUE(mark->HitTest(35, -0.85f, true));
    EXPECT_FALSE(mark->HitTest(35, -0.85f, false));
    EXPECT_TRUE(mark->Select(34, -0.9f, 36, -0.8f, true));
    EXPECT_FALSE(mark->Select(34, -0.9f, 36, -0.8f, false));

    // A seam of no width has no seam line: the mark stays on the edge.
    square->ResetSewEdge(0);
    ExpectLine(Shape(mark, square, false, false)[0], {35, 0}, {35, -0.3f});
}

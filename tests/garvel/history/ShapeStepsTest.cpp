// Circles and corner arcs, parallels, welts and joined groups, and the
// small property edits: colour, line type, cut flag, spline point count and
// equal division.
#include <cmath>

#include "garvel/garment/Row.h"
#include "garvel/piece/PgmCapObjScale.h"

#include "tests/garvel/history/ShapeFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

class ShapeSteps : public ShapeTest
{
protected:
    CCircle* LastCircle() const
    {
        CCircle* found = nullptr;
        unsigned long cursor = 0;
        for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
            if (obj->IsCircle())
                found = static_cast<CCircle*>(obj);
        return found;
    }

    // The objects made after the first `from` ids, as Shapes gives them.
    std::vector<std::string> ShapesFrom(int from) const
    {
        std::vector<std::string> all = Shapes(Store());
        return std::vector<std::string>(all.begin() + from, all.end());
    }
};

TEST_F(ShapeSteps, ACircleThroughAPointKeepsOnlyItsCentreAndNeverTakesACaughtPoint)
{
    const int free = FreePoint(8, 9);
    const int points = Store()->GetPM()->GetPointCount();
    // A point on the circle made for the step goes again.
    ASSERT_TRUE(Add(40, Shapes::Circle1(Free(5, 5), Free(5, 9))));
    ASSERT_NE(LastCircle(), nullptr);
    EXPECT_FLOAT_EQ(LastCircle()->GetR(), 4);
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), points + 1);
    // A caught free point stays, with its grading rule.
    history->GetYM()->NewYard(free);
    ASSERT_TRUE(Add(40, Shapes::Circle1(Free(5, 5), Caught(free))));
    EXPECT_FLOAT_EQ(LastCircle()->GetR(), 5);
    ASSERT_NE(Pt(free), nullptr);
    EXPECT_EQ(At(free), "8,9");
    EXPECT_NE(history->GetYM()->GetYard(free), nullptr);
    // With an offset the caught point only gives the place.
    const int before = Store()->GetPM()->GetPointCount();
    ASSERT_TRUE(Add(40, Shapes::Circle1(Caught(free), Caught(free, 0, 2))));
    EXPECT_FLOAT_EQ(LastCircle()->GetR(), 2);
    EXPECT_EQ(LastCircle()->GetPt(), Pt(free));
    EXPECT_EQ(Store()->GetPM()->GetPointCount(), before);
    // A centre that yields no point fails.
    EXPECT_FALSE(Add(40, Shapes::Circle1(Caught(999), Free(1, 1))));
}

TEST_F(ShapeSteps, ARadiusIsTheExpressionPlusTheSizesTableValue)
{
    ASSERT_TRUE(Everywhere(41, Shapes::Circle2(Free(0, 0), "3", Steps::SizeValues(0.2f, 0.5f, 0.9f))));
    const struct
    {
        const char* size;
        float radius;
    } cases[] = {{"S", 3.2f}, {"M", 3.5f}, {"L", 3.9f}};
    for (const auto& c : cases)
    {
        history->ShowSize(c.size);
        ASSERT_NE(LastCircle(), nullptr) << c.size;
        EXPECT_FLOAT_EQ(LastCircle()->GetR(), c.radius) << c.size;
    }
    history->ShowSize("M");
    // Re-fit: the table follows the size table's new column.
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    RECORD* record = history->GetRecord(history->GetCurIndex());
    ASSERT_TRUE(history->DoDrawCircle2(record, true));
    CMemFile f;
    f.Attach(record->data, record->size);
    CPtGenMethod centre;
    wxString text;
    CGrid table;
    ASSERT_TRUE(centre.Load(&f));
    ASSERT_TRUE(f.Read(text));
    ASSERT_TRUE(table.Load(&f));
    f.Detach();
    EXPECT_EQ(text, "3");
    EXPECT_FLOAT_EQ(table.GetRow(0)->GetAsFloat("XL"), 0.9f);
}

TEST_F(ShapeSteps, ACornerArcReplacesTheEndsOfBothObjects)
{
    Square();
    // Line 1 at its end (10,0) and line 2 at its start, 2 from the corner.
    ASSERT_TRUE(Add(42, Shapes::Cirque(1, true, "2", 2, false, "2")));
    const std::vector<std::string> shapes = Shapes(Store());
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), "2:8,0-10,2"), shapes.end());
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), "1:0,0-8,0"), shapes.end());
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), "1:10,2-10,10"), shapes.end());
    EXPECT_EQ(std::find(shapes.begin(), shapes.end(), "1:0,0-10,0"), shapes.end());
    // The arc runs round the corner, inside the square.
    CSpline* arc = nullptr;
    unsigned long cursor = 0;
    for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
        if (obj->IsSpline())
            arc = static_cast<CSpline*>(obj);
    ASSERT_NE(arc, nullptr);
    for (int i = 0; i < arc->GetPointCount(); ++i)
    {
        EXPECT_LE(arc->GetPoint(i)->x(), 10.001f);
        EXPECT_GE(arc->GetPoint(i)->y(), -0.001f);
    }
}

TEST_F(ShapeSteps, ACornerArcFartherThanTheObjectStartsAtItsFarEnd)
{
    Square();
    ASSERT_TRUE(Add(42, Shapes::Cirque(1, true, "25", 2, false, "2")));
    const std::vector<std::string> shapes = Shapes(Store());
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), "2:0,0-10,2"), shapes.end()) << ::testing::PrintToString(shapes);
    // Ids naming nothing, or a circle, fail.
    EXPECT_FALSE(Add(42, Shapes::Cirque(1, true, "1", 99, false, "1")));
    ASSERT_TRUE(Add(41, Shapes::Circle2(Free(50, 50), "3")));
    EXPECT_FALSE(Add(42, Shapes::Cirque(3, true, "1", LastCircle()->GetID(), false, "1")));
}

TEST_F(ShapeSteps, ACornerArcOfAGarmentPieceTakesSeamWidthOneAndOfATemplateNone)
{
    const struct
    {
        const char* material;
        bool seam;
    } cases[] = {{"", true}, {"模板", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.material);
        history->GenNewData();
        Square();
        PieceSteps::PieceForm form;
        form.frame = {1, 2, 3, 4};
        form.keepOld = false;
        form.edgeWidth = 2;
        form.material = wxString::FromUTF8(c.material);
        ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
        CPiece* piece = Store()->GetPiece("Front");
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(piece->IsFrameObj(1) && piece->IsFrameObj(2));
        const int next = Store()->GenID();
        ASSERT_TRUE(Add(42, Shapes::Cirque(1, true, "2", 2, false, "2")));
        CDataObj* arc = Store()->GetObject(next);
        ASSERT_TRUE(arc && arc->IsSpline());
        EXPECT_TRUE(piece->IsFrameObj(arc->GetID()));
        float start = 0, end = 0;
        const bool has = piece->GetSewEdge(arc, start, end);
        if (c.seam)
        {
            EXPECT_TRUE(has);
            EXPECT_FLOAT_EQ(start, 1.0f);
            EXPECT_FLOAT_EQ(end, 1.0f);
        }
        else
            EXPECT_FALSE(has && start == 1.0f && end == 1.0f);
    }
}

TEST_F(ShapeSteps, ParallelCopiesLieAtTheSignedMultiplesOfTheDistance)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(57, Shapes::ValueIds(3, {1})));
    // The side of a positive distance, from one copy.
    ASSERT_TRUE(Add(48, Shapes::Parallel(1, 1, "2", 1)));
    const float d = Store()->GetObject(2)->Point(0)->y();
    ASSERT_FLOAT_EQ(std::fabs(d), 2);
    history->Undo();
    const struct
    {
        int side;
        int count;
        std::vector<float> ys; // in units of d
    } cases[] = {{-1, 1, {-1}}, {1, 3, {1, 2, 3}}, {2, 2, {2, 4}}, {1, 0, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.side * 10 + c.count);
        ASSERT_TRUE(Add(48, Shapes::Parallel(1, c.side, "2", c.count)));
        std::vector<std::string> expected;
        for (float k : c.ys)
            expected.push_back("1:0," + std::to_string(int(k * d)) + "-10," + std::to_string(int(k * d)));
        EXPECT_EQ(ShapesFrom(1), expected);
        // The copies take the drawing properties.
        for (int id = 2; id < Store()->GenID(); ++id)
            EXPECT_EQ(Store()->GetObject(id)->GetLineType(), 3);
        history->Undo();
    }
    // A curve's copy keeps its shape at the distance.
    Curve();
    const int curve = Store()->GenID() - 1;
    ASSERT_TRUE(Add(48, Shapes::Parallel(curve, 1, "1", 1)));
    CDataObj* copy = Store()->GetObject(curve + 1);
    ASSERT_TRUE(copy && copy->IsSpline());
    EXPECT_NEAR(copy->GetLength(), Store()->GetObject(curve)->GetLength(), 1.0f);
    // Not a line or spline: fails.
    EXPECT_FALSE(Add(48, Shapes::Parallel(99, 1, "2", 1)));
}

TEST_F(ShapeSteps, AnOlderParallelPayloadMakesOneCopyAndCarriesTheCountAfterRefit)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    const std::string older = Shapes::Parallel(1, 1, "2", 1, false);
    ASSERT_TRUE(Add(48, older));
    EXPECT_EQ(ShapesFrom(1).size(), 1u);
    RECORD* record = history->GetRecord(history->GetCurIndex());
    ASSERT_TRUE(history->DoParallel(record, true));
    ASSERT_EQ(record->size, int(older.size()) + 4);
    int32_t count = 0;
    memcpy(&count, record->data + record->size - 4, 4);
    EXPECT_EQ(count, 1);
}

TEST_F(ShapeSteps, WeltsAreNumberedByTheFirstFreeNumber)
{
    // Base line 1 along y = 0, side lines 2 and 3 across it.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 20, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(5, -5, 5, 5)));
    ASSERT_TRUE(Add(2, Steps::Line(15, -5, 15, 5)));
    ASSERT_TRUE(Add(48, Shapes::Parallel(1, 1, "3", 1)));
    const int side = Store()->GetObject(4)->Point(0)->y() > 0 ? 1 : -1;
    history->Undo();
    const int objects = Store()->GetObjectCount();
    ASSERT_TRUE(Add(58, Shapes::Welt(2, 3, 1, side, "3")));
    CPiece* first = Store()->GetPiece("Welt-1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMaterial(), wxString::FromUTF8("里料"));
    EXPECT_TRUE(first->IsMakeOrgPiece() && first->IsMakeMirrorPiece());
    EXPECT_EQ(first->GetFrame().GetCount(), 4u);
    EXPECT_EQ(Box(first), "5,0 15,3");
    // The drawn lines stay; the parallel is gone.
    for (int id = 1; id <= 3; ++id)
        EXPECT_NE(Store()->GetObject(id), nullptr);
    EXPECT_EQ(Store()->GetObject(4), nullptr);
    EXPECT_EQ(Store()->GetObjectCount(), objects + 4);

    ASSERT_TRUE(Add(58, Shapes::Welt(2, 3, 1, side, "3")));
    EXPECT_NE(Store()->GetPiece("Welt-2"), nullptr);
    ASSERT_TRUE(Add(34, PieceSteps::Name("Welt-1")));
    ASSERT_TRUE(Add(58, Shapes::Welt(2, 3, 1, side, "3")));
    EXPECT_NE(Store()->GetPiece("Welt-1"), nullptr);
    EXPECT_EQ(Store()->GetPiece("Welt-3"), nullptr);
    // A base that is not there fails.
    EXPECT_FALSE(Add(58, Shapes::Welt(2, 3, 99, side, "3")));
}

// The welt gets the notches, buttonholes and cutter marks of the lines it is
// made of: those on the welt's stretch of a line stand where they stood,
// measured from the same end as before and in the same way; those beyond
// it leave the welt (not clamped to its corners), yet keep their places in
// the flag list, which are the same in every size.
TEST_F(ShapeSteps, AWeltKeepsTheFlagsOfItsStretchWhereTheyStoodAndNoneBeyond)
{
    // Base 1 along y = 0 from x = 0 to 20; side 2 up x = 5 from y = -5 to
    // 15, side 3 down x = 15 from y = 15 to -5. The welt is 3 high: its
    // sides run from y = 0 to 3, its base from x = 5 to 15.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 20, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(5, -5, 5, 15)));
    ASSERT_TRUE(Add(2, Steps::Line(15, 15, 15, -5)));
    ASSERT_TRUE(Add(48, Shapes::Parallel(1, 1, "3", 1)));
    const int side = Store()->GetObject(4)->Point(0)->y() > 0 ? 1 : -1;
    history->Undo();

    enum Kind
    {
        NOTCH = 1,
        BUTTONHOLE = 6,
        CUT_BY_LENGTH = -1,
        CUT_BY_SHARE = -2
    };
    const struct
    {
        const char* what;
        int line;
        int kind;
        bool fromStart;
        float pos;       // a length, or a share with a tail of 1
        int num;         // a row stepped by 1.5
        bool atTop;      // attached to the top end of side 2 instead
        bool kept;       // on the welt, then:
        float x, y;      // where its first notch or mark stands
        float keptPos;   // its length or share from the same end
        int keptNum;
    } cases[] = {
        {"notch on the stretch", 2, NOTCH, true, 6, 1, false, true, 5, 1, 1, 1},
        {"buttonhole on the stretch, from the end", 2, BUTTONHOLE, false, 12.5f, 1, false, true, 5, 2.5f, 0.5f, 1},
        {"notch above the welt", 2, NOTCH, true, 12, 1, false, false, 0, 0, 0, 0},
        {"buttonhole below the base", 2, BUTTONHOLE, true, 2, 1, false, false, 0, 0, 0, 0},
        {"notch at the side's top end", 2, NOTCH, true, 0, 1, true, false, 0, 0, 0, 0},
        {"row from below the base onto the stretch", 2, NOTCH, true, 4, 3, false, true, 5, 0.5f, 0.5f, 2},
        {"cutter mark below the base, from the end", 2, CUT_BY_LENGTH, false, 17, 1, false, false, 0, 0, 0, 0},
        {"cutter mark by a share on the stretch", 2, CUT_BY_SHARE, true, 0.3f, 1, false, true, 5, 2, 1.0f / 3, 1},
        {"notch on the side running down", 3, NOTCH, true, 13.5f, 1, false, true, 15, 1.5f, 1.5f, 1},
        {"buttonhole on the base between the sides", 1, BUTTONHOLE, true, 12, 1, false, true, 12, 0, 7, 1},
        {"notch on the base outside the sides", 1, NOTCH, false, 2, 1, false, false, 0, 0, 0, 0},
    };
    // Added to the lines in the order of the welt's outline (sides 2 and 3,
    // then the base), as the welt clones them.
    for (int line : {2, 3, 1})
        for (const auto& c : cases)
        {
            if (c.line != line)
                continue;
            SCOPED_TRACE(c.what);
            if (c.kind < 0)
            {
                const bool share = c.kind == CUT_BY_SHARE;
                ASSERT_TRUE(Add(90, PieceSteps::CutFlags(share, true, wxString::Format("%g", c.pos), share ? 1 : 0,
                                                         PieceSteps::NoTable(), {{line, c.fromStart}})));
                continue;
            }
            CFlag notch(Store());
            notch.SetEdge(line);
            notch.SetEdgeDir(c.fromStart ? 1 : 0);
            notch.SetType(c.kind);
            notch.SetPos(c.pos);
            notch.SetNum(c.num);
            notch.SetAverage(false);
            notch.SetStep(1.5f);
            if (c.atTop)
            {
                // A notch at a point: no step places one so.
                notch.SetPosPt(Store()->GetObject(2)->Point(1));
                ASSERT_NE(notch.GetPosPt(), nullptr);
                Store()->GetFlags().AddFlag(notch.Clone());
                continue;
            }
            ASSERT_TRUE(Add(85, PieceSteps::Notch(notch)));
        }
    CFlagGroup& flags = Store()->GetFlags();
    const int n = flags.GetCount();
    ASSERT_EQ(n, int(sizeof cases / sizeof cases[0]));
    std::vector<std::string> originals;
    for (int i = 0; i < n; ++i)
        originals.push_back(PieceSteps::FlagRecord(*flags.GetFlag(i)));

    ASSERT_TRUE(Add(58, Shapes::Welt(2, 3, 1, side, "3")));
    CPiece* welt = Store()->GetPiece("Welt-1");
    ASSERT_NE(welt, nullptr);
    ASSERT_EQ(welt->GetFrame().GetCount(), 4u);
    EXPECT_EQ(Box(welt), "5,0 15,3");
    const std::map<int, int> weltEdge = {{2, welt->GetFrame()[0]}, {3, welt->GetFrame()[2]}, {1, welt->GetFrame()[3]}};
    // Every flag got its clone; the drawn lines keep theirs as they were.
    ASSERT_EQ(flags.GetCount(), 2 * n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(PieceSteps::FlagRecord(*flags.GetFlag(i)), originals[size_t(i)]) << i;
    int k = n;
    for (int line : {2, 3, 1})
        for (const auto& c : cases)
        {
            if (c.line != line)
                continue;
            SCOPED_TRACE(c.what);
            CFlagBase* clone = flags.GetFlag(k++);
            if (!c.kept)
            {
                EXPECT_EQ(clone->GetEdge(), -1);
                float x = 0, y = 0;
                EXPECT_FALSE(clone->GetPos(x, y, false)) << x << "," << y;
                continue;
            }
            ASSERT_EQ(clone->GetEdge(), weltEdge.at(line));
            EXPECT_EQ(clone->GetEdgeDir(), c.fromStart ? 1 : 0);
            float x = 0, y = 0;
            ASSERT_TRUE(clone->GetPos(x, y, false));
            EXPECT_NEAR(x, c.x, 1e-4);
            EXPECT_NEAR(y, c.y, 1e-4);
            if (clone->IsCutter())
            {
                const CCutFlag* mark = static_cast<CCutFlag*>(clone);
                EXPECT_EQ(mark->GetScale(), c.kind == CUT_BY_SHARE);
                EXPECT_NEAR(mark->GetPos(), c.keptPos, 1e-5);
                EXPECT_FLOAT_EQ(mark->GetTail(), c.kind == CUT_BY_SHARE ? 1.0f : 0.0f);
                continue;
            }
            const CFlag* notch = static_cast<CFlag*>(clone);
            EXPECT_EQ(notch->GetType(), c.kind);
            EXPECT_NEAR(notch->GetPos(), c.keptPos, 1e-5);
            EXPECT_EQ(notch->GetNum(), c.keptNum);
            EXPECT_FLOAT_EQ(notch->GetStep(), 1.5f);
        }
    // Nothing of the welt reaches beyond it.
    CPolylineFArray notches, cutters, holes;
    flags.MakePolylines(welt, &notches, &cutters, &holes, false);
    for (unsigned i = 0; i < notches.GetCount(); ++i)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(notches[i].GetBoundBox(x1, y1, x2, y2));
        EXPECT_TRUE(x1 > 3 && x2 < 17 && y1 > -2 && y2 < 5) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

// Along a curved base, cut back and fitted again between the sides, the
// base's notches between the sides stand where they stood; the others
// leave the welt.
TEST_F(ShapeSteps, AWeltAlongACurveKeepsTheNotchesBetweenItsSides)
{
    // The base curves from (0,0) up to (10,2) and down to (20,0); the sides
    // stand at x = 5 and x = 15.
    ASSERT_TRUE(Add(3, Steps::Template({{0, 0, {}}, {10, 2, {}}, {20, 0, {}}})));
    ASSERT_TRUE(Add(2, Steps::Line(5, -5, 5, 15)));
    ASSERT_TRUE(Add(2, Steps::Line(15, -5, 15, 15)));
    ASSERT_TRUE(Add(48, Shapes::Parallel(1, 1, "3", 1)));
    const int side = Store()->GetObject(4)->Point(0)->y() > 1 ? 1 : -1;
    history->Undo();
    // A notch every 1 along the base from 0.5.
    const float length = Store()->GetObject(1)->GetLength();
    for (float d = 0.5f; d < length; d += 1)
    {
        CFlag notch(Store());
        notch.SetEdge(1);
        notch.SetPos(d);
        ASSERT_TRUE(Add(85, PieceSteps::Notch(notch)));
    }
    CFlagGroup& flags = Store()->GetFlags();
    const int n = flags.GetCount();
    ASSERT_EQ(n, 20);
    ASSERT_TRUE(Add(58, Shapes::Welt(2, 3, 1, side, "3")));
    CPiece* welt = Store()->GetPiece("Welt-1");
    ASSERT_NE(welt, nullptr);
    ASSERT_EQ(flags.GetCount(), 2 * n);
    int kept = 0;
    for (int i = 0; i < n; ++i)
    {
        float x0 = 0, y0 = 0, x = 0, y = 0;
        ASSERT_TRUE(flags.GetFlag(i)->GetPos(x0, y0, false));
        CFlagBase* clone = flags.GetFlag(n + i);
        if (x0 < 5 || x0 > 15)
        {
            EXPECT_EQ(clone->GetEdge(), -1) << x0;
            continue;
        }
        ++kept;
        EXPECT_EQ(clone->GetEdge(), welt->GetFrame()[3]);
        ASSERT_TRUE(clone->GetPos(x, y, false));
        EXPECT_LT(std::hypot(x - x0, y - y0), 0.01) << x0 << "," << y0 << " to " << x << "," << y;
    }
    EXPECT_EQ(kept, 10);
}

TEST_F(ShapeSteps, AJoinedGroupLandsOnTheTargetWhileItsNeighboursStay)
{
    Square();
    // Line 5 from (20,0) to (30,0), line 6 from its end up to (30,5).
    ASSERT_TRUE(Add(2, Steps::Line(20, 0, 30, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(6), Free(30, 5))));
    const std::vector<std::vector<int>> refused = {{5}, {5, 2, 3}, {99, 2}, {5, 99}};
    for (const auto& points : refused)
        EXPECT_FALSE(Add(51, Shapes::JoinObjs({5}, points)));
    EXPECT_FALSE(Add(51, Shapes::JoinObjs({5, 99}, {5, 2})));

    ASSERT_TRUE(Add(51, Shapes::JoinObjs({5}, {5, 2})));
    CDataObj* moved = Store()->GetObject(5);
    EXPECT_EQ(moved->Point(0)->GetID(), 2);
    EXPECT_EQ(Xy(moved->Point(1)), "20,0");
    // Line 6 keeps its start where it was, in a point of its own.
    CDataObj* neighbour = Store()->GetObject(6);
    EXPECT_EQ(Xy(neighbour->Point(0)), "30,0");
    EXPECT_NE(neighbour->Point(0), moved->Point(1));
    EXPECT_EQ(Shapes(Store())[1], "1:10,0-10,10");
}

TEST_F(ShapeSteps, AJoinWithDirectionsTurnsTheGroupOntoTheTargetDirection)
{
    // Line 1 (0,0)-(10,0) is the target; line 2 stands upright elsewhere.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(20, 20, 20, 25)));
    // S (20,20) onto T (0,0), S2 (20,25) towards T2 (10,0).
    ASSERT_TRUE(Add(51, Shapes::JoinObjs({2}, {3, 1, 4, 2})));
    EXPECT_EQ(Shapes(Store())[1], "1:0,0-5,0");
}

TEST_F(ShapeSteps, ColourLineTypeAndCutFlagChangeTheListedObjectsOnly)
{
    Square();
    ASSERT_TRUE(Add(80, Shapes::ValueIds(0x0000FF, {1, 2})));
    ASSERT_TRUE(Add(57, Shapes::ValueIds(4, {2})));
    ASSERT_TRUE(Add(78, Shapes::Ids({2, 3})));
    const struct
    {
        int id;
        bool colour;
        int type;
        bool cut;
    } cases[] = {{1, true, 1, false}, {2, true, 4, true}, {3, false, 1, true}, {4, false, 1, false}};
    for (const auto& c : cases)
    {
        CDataObj* obj = Store()->GetObject(c.id);
        EXPECT_EQ(obj->IsColorEnabled(), c.colour) << c.id;
        if (c.colour)
        {
            EXPECT_EQ(obj->GetColor(), 0x0000FFu) << c.id;
        }
        EXPECT_EQ(obj->GetLineType(), c.type) << c.id;
        EXPECT_EQ(obj->IsCut(), c.cut) << c.id;
    }
    // The cut flag toggles back.
    ASSERT_TRUE(Add(78, Shapes::Ids({2})));
    EXPECT_FALSE(Store()->GetObject(2)->IsCut());
    // An id naming nothing fails the step, and nothing changes.
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(80, Shapes::ValueIds(0xFF0000, {1, 99})));
    EXPECT_FALSE(Add(57, Shapes::ValueIds(2, {99, 1})));
    EXPECT_FALSE(Add(78, Shapes::Ids({3, 99})));
    EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
}

TEST_F(ShapeSteps, ASplineTakesANewPointCountOrBecomesALine)
{
    Square();
    Curve();
    EXPECT_FALSE(Add(44, Shapes::ValueIds(5, {}).substr(0, 4) + Shapes::Int(1)));
    EXPECT_FALSE(Add(44, Shapes::Int(1) + Shapes::Int(3)));  // a line
    EXPECT_FALSE(Add(44, Shapes::Int(99) + Shapes::Int(3))); // nothing
    ASSERT_TRUE(Add(44, Shapes::Int(5) + Shapes::Int(6)));
    CDataObj* spline = Store()->GetObject(5);
    ASSERT_TRUE(spline->IsSpline());
    EXPECT_EQ(spline->NumPoints(), 6);
    EXPECT_EQ(Shapes(Store())[4], "2:0,20-15,23");
    ASSERT_TRUE(Add(44, Shapes::Int(5) + Shapes::Int(2)));
    EXPECT_EQ(Shapes(Store())[4], "1:0,20-15,23");
}

TEST_F(ShapeSteps, EqualDivisionWalksEachChainOfConnectedObjects)
{
    const struct
    {
        const char* name;
        std::vector<std::string> lines; // steps of type 2
        int parts;
        std::vector<std::string> points;
    } cases[] = {
        // 10 then 30 along the chain: points at 10, 20 and 30.
        {"with the chain", {Steps::Line(0, 0, 10, 0), Steps::Line(Caught(2), Free(40, 0))}, 4,
         {"10,0", "20,0", "30,0"}},
        // The second line runs against the chain.
        {"against the chain", {Steps::Line(0, 0, 10, 0), Steps::Line(Free(40, 0), Caught(2))}, 4,
         {"10,0", "20,0", "30,0"}},
        // The first line runs against the chain.
        {"first against", {Steps::Line(10, 0, 0, 0), Steps::Line(Caught(1), Free(40, 0))}, 4,
         {"10,0", "20,0", "30,0"}},
        // Two lines apart: each divided on its own.
        {"apart", {Steps::Line(0, 0, 10, 0), Steps::Line(0, 5, 20, 5)}, 2, {"5,0", "10,5"}},
        // A line without length: its start.
        {"no length", {Steps::Line(3, 3, 3, 3)}, 3, {"3,3", "3,3"}},
        {"one part", {Steps::Line(0, 0, 10, 0)}, 1, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        history->GenNewData();
        for (const std::string& line : c.lines)
            ASSERT_TRUE(Add(2, line));
        const std::set<int> before = PointIds();
        std::vector<int> ids;
        for (size_t i = 0; i < c.lines.size(); ++i)
            ids.push_back(int(i) + 1);
        ASSERT_TRUE(Add(76, Shapes::ValueIds(c.parts, ids)));
        std::vector<std::string> made;
        for (int id : PointIds())
            if (!before.count(id))
                made.push_back(At(id));
        std::sort(made.begin(), made.end());
        std::vector<std::string> expected = c.points;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(made, expected);
        // No object was split.
        EXPECT_EQ(Store()->GetObjectCount(), int(c.lines.size()));
    }
    EXPECT_FALSE(Add(76, Shapes::ValueIds(2, {1, 99})));
}
} // namespace

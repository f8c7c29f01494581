/*
 * Tests the notch class itself: its defaults and settings, where each notch of a row stands along
 * its edge, the frames it builds, attachment to a point, unit changes, comparison and copying, and
 * the binary records in the current and older layouts. Placement is read through GetNotches.
 * Distances turns each frame's parameter t into a distance from the edge's start. NotchFields
 * writes the fields that follow the base record in the order Save writes them, so that a saved
 * record can be compared byte for byte. The last test cuts an edge in two and checks which notches
 * survive on each part.
 */
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "garvel/garment/Row.h"
#include "tests/garvel/piece/FlagFixture.h"

namespace {
using RecordBytes::Record;

// The distances from the edge's start of the notches of the row.
std::vector<float> Distances(CFlag& notch, float length)
{
    std::vector<float> out;
    // frame.t is a fraction of the edge. Times the length of 20, it gives the distance from the
    // start.
    for (const CFlag::Notch& n : notch.GetNotches())
        out.push_back(n.frame.t * length);
    return out;
}

// A notch record after the base record, field by field.
Record NotchFields(int32_t type, const std::string& name, float width, float height, float angle, int32_t dir,
                   int32_t posPt, float pos, int32_t num, float offset, bool average, float step, bool selected)
{
    Record r;
    // The order must follow the record exactly. The two flags are single bytes, and the name goes
    // through Str.
    r.I32(type).Str(name).F32(width).F32(height).F32(angle).I32(dir).I32(posPt).F32(pos).I32(num).F32(offset);
    r.U8(average).F32(step).U8(selected);
    return r;
}
} // namespace

TEST_F(FlagTest, NewNotchWithoutSettingsTakesTheDefaults)
{
    // With no settings file, the type, sizes, step, colour and side come from the class's own
    // defaults.
    CFlag notch(&store);
    EXPECT_EQ(notch.GetStyle(), FLAG_NORMAL);
    EXPECT_TRUE(notch.IsNormal());
    EXPECT_EQ(notch.GetType(), 1);
    EXPECT_EQ(notch.GetName(), wxString());
    EXPECT_FLOAT_EQ(notch.GetWidth(), 1.8f);
    EXPECT_FLOAT_EQ(notch.GetHeight(), 1.8f);
    EXPECT_EQ(notch.GetNum(), 1);
    EXPECT_TRUE(notch.GetAverage());
    EXPECT_FLOAT_EQ(notch.GetStep(), 5.0f);
    EXPECT_EQ(notch.GetOffset(), 0);
    EXPECT_EQ(notch.GetAngle(), 0);
    EXPECT_EQ(notch.GetFlagDir(), FLAGDIR_LEFT);
    EXPECT_EQ(notch.GetPosPtID(), -1);
    EXPECT_EQ(notch.GetPos(), 0);
    EXPECT_EQ(notch.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(notch.GetEdge(), -1);
    EXPECT_EQ(notch.GetEdgeDir(), 1);
    EXPECT_EQ(notch.GetGenIndex(), -1);
    EXPECT_FALSE(notch.IsSelected());
    EXPECT_EQ(notch.GetDM(), &store);
}

TEST_F(FlagTest, NewNotchTakesTypeSizesAndColourFromTheSettings)
{
    // The type and colour come from the file. The width key with its suffix is read for type 9
    // here, while the height falls back to its default of 1.
    dir.Write("Setting.ini", "[CutFlag]\nCutType=9\nCutColor=255\nCutWidth-3=12.5\n");
    CFlag band(&store);
    EXPECT_EQ(band.GetType(), 9);
    EXPECT_FLOAT_EQ(band.GetWidth(), 12.5f);
    EXPECT_FLOAT_EQ(band.GetHeight(), 1.0f); // CutHeight-3 default
    EXPECT_EQ(band.GetColor(), 255u);
    EXPECT_EQ(band.GetName(), wxString());

    // Type 20 is not a known type. It is kept, but named "Unknown" and given a width of 0.5.
    dir.Write("Setting.ini", "[CutFlag]\nCutType=20\n");
    CFlag unknown(&store);
    EXPECT_EQ(unknown.GetType(), 20);
    EXPECT_EQ(unknown.GetName(), "Unknown");
    EXPECT_FLOAT_EQ(unknown.GetWidth(), 0.5f);
}

TEST_F(FlagTest, RowsStandAtTheirDistancesForEachDirectionAndSpread)
{
    // The edge is 20 long. Without averaging, the notches stand at pos + i·step: 2, 7, 12, or 18,
    // 13, 8 from the end. With averaging, count notches spread evenly from pos to the length minus
    // the step: from 2 to 16 gives 2, 9, 16. A count of 0 or less gives none, and a pos past the
    // end is kept, so 25 down to 19.
    CLine* edge = Line(0, 0, 20, 0);
    struct Case
    {
        int count;
        bool average;
        float pos, step;
        int edgeDir;
        std::vector<float> at;
    } cases[] = {
        {3, false, 2, 5, 1, {2, 7, 12}},
        {3, false, 2, 5, 0, {18, 13, 8}},
        {3, true, 2, 4, 1, {2, 9, 16}},
        {3, true, 2, 4, 0, {18, 11, 4}},
        {1, true, 2, 4, 1, {2}},  // the step plays no part
        {1, false, 3, 4, 0, {17}},
        {0, false, 3, 4, 1, {}},  // no notches
        {-2, true, 3, 4, 1, {}},
        {2, true, 25, 1, 1, {25, 19}}, // beyond the edge: still there
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " average " << c.average << " dir " << c.edgeDir);
        CFlag notch(&store);
        notch.SetEdge(edge->GetID());
        notch.SetNum(c.count);
        notch.SetAverage(c.average);
        notch.SetPos(c.pos);
        notch.SetStep(c.step);
        notch.SetEdgeDir(c.edgeDir);
        const std::vector<float> at = Distances(notch, 20);
        ASSERT_EQ(at.size(), c.at.size());
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i], c.at[i], 1e-4) << i;
    }
}

TEST_F(FlagTest, FramesPointAlongTheMeasuringDirectionAndToTheFlagsSide)
{
    // With the edge measured from its start, flag side 0 puts N to the left (0, 1) and any other
    // side to the right. Measured from the end, P moves to 20 - 5 = 15, T flips and N flips with
    // it. The offset moves P along N for type 4 but not for bands 15 and 16.
    CLine* edge = Line(0, 0, 20, 0);
    struct Case
    {
        int edgeDir, flagDir;
        float offset;
        int type;
        float px, py, tx, ty, nx, ny;
    } cases[] = {
        {1, 0, 0, 1, 5, 0, 1, 0, 0, 1},
        {1, 1, 0, 1, 5, 0, 1, 0, 0, -1},
        {0, 0, 0, 1, 15, 0, -1, 0, 0, -1},
        {0, 1, 0, 1, 15, 0, -1, 0, 0, 1},
        {1, 7, 0, 1, 5, 0, 1, 0, 0, -1}, // any non-zero side is the right
        {1, 0, 0.5f, 4, 5, 0.5f, 1, 0, 0, 1},
        {1, 1, 0.5f, 4, 5, -0.5f, 1, 0, 0, -1},
        {1, 0, 0.5f, 15, 5, 0, 1, 0, 0, 1}, // bands keep P on the edge
        {1, 0, 0.5f, 16, 5, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "edgeDir " << c.edgeDir << " flagDir " << c.flagDir << " type " << c.type);
        CFlag notch(&store);
        notch.SetEdge(edge->GetID());
        notch.SetType(c.type);
        notch.SetPos(5);
        notch.SetEdgeDir(c.edgeDir);
        notch.SetFlagDir(FlagDir(c.flagDir));
        notch.SetOffset(c.offset);
        ASSERT_EQ(notch.GetNotches().size(), 1u);
        const CFlag::Frame& f = notch.GetNotches()[0].frame;
        EXPECT_NEAR(f.px, c.px, 1e-5);
        EXPECT_NEAR(f.py, c.py, 1e-5);
        EXPECT_NEAR(f.tx, c.tx, 1e-6);
        EXPECT_NEAR(f.ty, c.ty, 1e-6);
        EXPECT_NEAR(f.nx, c.nx, 1e-6);
        EXPECT_NEAR(f.ny, c.ny, 1e-6);

        // GetPos with true gives P with its offset, and with false the point on the edge itself,
        // here y 0.
        float x = 0, y = 0;
        ASSERT_TRUE(notch.GetPos(x, y, true));
        EXPECT_NEAR(x, c.px, 1e-5);
        EXPECT_NEAR(y, c.py, 1e-5);
        ASSERT_TRUE(notch.GetPos(x, y, false));
        EXPECT_NEAR(y, 0, 1e-6);
    }
}

TEST_F(FlagTest, FramesOnASplineFollowItsTangent)
{
    // At half the spline's length the curve is at its top near (10, 5), so the tangent is level
    // and N points up.
    CSpline* edge = Spline({{0, 0}, {10, 5}, {20, 0}});
    CFlag notch(&store);
    notch.SetEdge(edge->GetID());
    notch.SetPos(edge->GetLength() / 2);
    ASSERT_EQ(notch.GetNotches().size(), 1u);
    const CFlag::Frame& f = notch.GetNotches()[0].frame;
    EXPECT_NEAR(f.px, 10, 0.05);
    EXPECT_NEAR(f.py, 5, 0.05);
    EXPECT_NEAR(f.tx, 1, 1e-3); // level at the top
    EXPECT_NEAR(f.ny, 1, 1e-3);
}

TEST_F(FlagTest, NotchesNeedALineOrSplineEdge)
{
    // With no edge, or with an edge that is a circle, GetPos fails and leaves x and y as they
    // were, and no notches are made.
    CFlag notch(&store);
    float x = 7, y = 7;
    EXPECT_FALSE(notch.GetPos(x, y, true)); // no edge
    CCircle* circle = store.AddCircle(Pt(0, 0), 3);
    notch.SetEdge(circle->GetID());
    EXPECT_FALSE(notch.GetPos(x, y, true));
    EXPECT_TRUE(notch.GetNotches().empty());
    EXPECT_EQ(x, 7);

    // An edge of no length is taken as 0.00001 long: nothing divides by 0.
    CLine* point = Line(3, 3, 3, 3);
    notch.SetEdge(point->GetID());
    notch.SetNum(3);
    notch.SetAverage(true);
    notch.SetStep(1);
    ASSERT_EQ(notch.GetNotches().size(), 3u);
    for (const CFlag::Notch& n : notch.GetNotches())
        EXPECT_TRUE(std::isfinite(n.frame.t));
}

TEST_F(FlagTest, ADamagedCountIsCappedButKept)
{
    CLine* edge = Line(0, 0, 20, 0);
    CFlag notch(&store);
    notch.SetEdge(edge->GetID());
    // GetNotches stops at MaxNotches, but the stored count stays as set, and a save and load keep
    // it.
    notch.SetNum(2000000000);
    EXPECT_EQ(int(notch.GetNotches().size()), CFlag::MaxNotches);
    EXPECT_EQ(notch.GetNum(), 2000000000);
    CFlag copy(&store);
    CMemFile f;
    notch.Save(&f);
    f.SeekToBegin();
    copy.Load(&f);
    EXPECT_EQ(copy.GetNum(), 2000000000);
}

TEST_F(FlagTest, AttachedNotchFollowsItsPointAndKeepsItsPlaceWhenLetGo)
{
    // Measured from the end, a point at x 6 becomes the position 20 - 6 = 14. The point's y of 3
    // plays no part.
    CLine* edge = Line(0, 0, 20, 0);
    CPointF* pt = Pt(6, 3);
    CFlag notch(&store);
    notch.SetEdge(edge->GetID());
    notch.SetPos(1);
    notch.SetEdgeDir(0);
    notch.SetPosPt(pt);
    EXPECT_EQ(notch.GetPosPt(), pt);
    EXPECT_EQ(notch.GetPosPtID(), pt->GetID());
    EXPECT_NEAR(notch.GetPos(), 14, 1e-5); // measured from the end
    EXPECT_NEAR(Distances(notch, 20)[0], 6, 1e-4);

    // The point moves: the notch goes with it, whatever its position says.
    pt->x(9);
    EXPECT_NEAR(Distances(notch, 20)[0], 9, 1e-4);
    EXPECT_NEAR(notch.GetPos(), 14, 1e-5);

    // Letting go of the point leaves the notch where the point last had it, at 9.
    notch.SetPosPt(pt);
    notch.SetPosPt(nullptr);
    EXPECT_EQ(notch.GetPosPt(), nullptr);
    EXPECT_NEAR(Distances(notch, 20)[0], 9, 1e-4);

    // An id without a point detaches; SetPos detaches too.
    notch.SetPosPt(pt->GetID());
    EXPECT_EQ(notch.GetPosPt(), pt);
    notch.SetPosPt(999);
    EXPECT_EQ(notch.GetPosPtID(), -1);
    notch.SetPosPt(pt);
    notch.SetPos(2);
    EXPECT_EQ(notch.GetPosPtID(), -1);
}

TEST_F(FlagTest, ChangeUnitConvertsTheLengthsOnly)
{
    CFlag notch(&store);
    notch.SetWidth(1);
    notch.SetHeight(2);
    notch.SetPos(3);
    notch.SetOffset(0.5f);
    notch.SetStep(4);
    notch.SetAngle(30);
    notch.SetNum(3);
    // From cm to mm every length is multiplied by 10. The angle and the count stay as they are.
    notch.ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_FLOAT_EQ(notch.GetWidth(), 10);
    EXPECT_FLOAT_EQ(notch.GetHeight(), 20);
    EXPECT_FLOAT_EQ(notch.GetPos(), 30);
    EXPECT_FLOAT_EQ(notch.GetOffset(), 5);
    EXPECT_FLOAT_EQ(notch.GetStep(), 40);
    EXPECT_FLOAT_EQ(notch.GetAngle(), 30);
    EXPECT_EQ(notch.GetNum(), 3);
}

TEST_F(FlagTest, ComparisonCopyAndClone)
{
    // Equality covers the selection and the gen index as well as the settings.
    CFlag a(&store), b(&store);
    EXPECT_TRUE(a == b);
    b.SelectFlag(true);
    EXPECT_TRUE(a != b); // the selection is in the record
    b.SelectFlag(false);
    b.SetGenIndex(4);
    EXPECT_FALSE(a == b);
    b.SetName("x");
    b.SetEdge(3);
    b.SetFlagDir(FLAGDIR_RIGHT);
    b.SetNum(4);
    b.SetColor(0x123456);

    CDataManage other(&garment);
    CFlag c(&other);
    // Assignment copies every setting but keeps the target's own store.
    c = b;
    EXPECT_EQ(c.GetDM(), &other); // keeps its store
    EXPECT_TRUE(c == b);
    CFlagBase& asBase = c;
    // Assigning through the base class from another notch copies it as well.
    asBase = static_cast<const CFlagBase&>(a);
    EXPECT_TRUE(c == a);

    // The clone shares the original's store.
    std::unique_ptr<CFlagBase> clone(b.Clone());
    EXPECT_EQ(clone->GetDM(), &store);
    EXPECT_TRUE(*clone == b);

    // Another kind changes nothing, and never equals a notch.
    for (int kind : {FLAG_LABEL, FLAG_OBJDIR, FLAG_CUTTER})
    {
        // Assigning a flag of another kind leaves the notch as it was, and a notch never equals a
        // flag of another kind.
        OtherFlag other(&store, kind);
        other.SetEdge(9);
        c = b;
        asBase = other;
        EXPECT_TRUE(c == b) << kind;
        EXPECT_FALSE(c == other) << kind;
    }
}

TEST_F(FlagTest, RecordHasItsLayoutAndReadsBackAsItWas)
{
    CFlag notch(&store);
    notch.SetColor(0x00FF00);
    notch.SetEdge(7);
    notch.SetEdgeDir(0);
    notch.SetGenIndex(12);
    notch.SetType(5);
    notch.SetName("ab");
    notch.SetWidth(1.5f);
    notch.SetHeight(2.5f);
    notch.SetAngle(45);
    notch.SetFlagDir(FLAGDIR_RIGHT);
    notch.SetPos(3.25f);
    notch.SetNum(4);
    notch.SetOffset(0.75f);
    notch.SetAverage(false);
    notch.SetStep(6);
    notch.SelectFlag(true);
    CMemFile f;
    ASSERT_TRUE(notch.Save(&f));
    // The base record holds kind 1, colour, edge, edge direction and gen index. The right-hand
    // side is written as 1, and no point as -1.
    const std::string expected =
        BaseRecord(1, 0x00FF00, 7, 0, 12).bytes +
        NotchFields(5, "ab", 1.5f, 2.5f, 45, 1, -1, 3.25f, 4, 0.75f, false, 6, true).bytes;
    EXPECT_EQ(Bytes(f), expected);

    CFlag back(&store);
    f.SeekToBegin();
    ASSERT_TRUE(back.Load(&f));
    EXPECT_TRUE(back == notch);
    EXPECT_TRUE(back.IsSelected());

    // A record cut short still loads; what is missing reads as 0.
    CMemFile cut;
    // The first 30 bytes reach the type, which reads as 5. Every field past them, such as the
    // count and the step, reads as 0.
    RecordBytes::Attach(cut, expected.substr(0, 30));
    CFlag shortened(&store);
    EXPECT_TRUE(shortened.Load(&cut));
    EXPECT_EQ(shortened.GetType(), 5);
    EXPECT_EQ(shortened.GetNum(), 0);
    EXPECT_EQ(shortened.GetStep(), 0);

    // The kind stays the class's own, whatever the record says.
    CMemFile odd;
    // The first 20 bytes are replaced by a base record of kind 3. The notch still loads as the
    // normal kind, with its type read from the rest.
    RecordBytes::Attach(odd, BaseRecord(3, 0, 7, 1, -1).bytes + expected.substr(20));
    CFlag read(&store);
    ASSERT_TRUE(read.Load(&odd));
    EXPECT_TRUE(read.IsNormal());
    EXPECT_EQ(read.GetType(), 5);

    // A null file makes Load, Save and LoadCad1 all fail.
    EXPECT_FALSE(back.Load(nullptr));
    EXPECT_FALSE(back.Save(nullptr));
    EXPECT_FALSE(back.LoadCad1(nullptr));
}

TEST_F(FlagTest, OlderRecordWithAndWithoutItsPointTagAndPerSizeTables)
{
    // The older layout: type 3, name, width, height, angle and side 1 in head; then pos 5, count
    // 2, offset 0.5, averaging, step 3 and selection 0 in tail. A "*#2#*" tag followed by a point
    // id may stand between them. Two per-size tables follow.
    const std::string base = BaseRecord(1, 0xFF, 4, 1, 2).bytes;
    Record head;
    head.I32(3).Str("").F32(1).F32(2).F32(0).I32(1);
    Record tail;
    tail.F32(5).I32(2).F32(0.5f).U8(1).F32(3).U8(0);

    struct Case
    {
        const char* what;
        std::string bytes;
        int posPt;
        float pos, step;
    } cases[] = {
        {"no tag", base + head.bytes + tail.bytes + SizeTableRecord({1.5f}) + SizeTableRecord({0.25f}), -1, 6.5f,
         3.25f},
        {"tag",
         base + head.bytes + "*#2#*" + Record().I32(9).bytes + tail.bytes + SizeTableRecord({1.5f}) +
             SizeTableRecord({0.25f}),
         9, 6.5f, 3.25f},
        {"no column for the size",
         base + head.bytes + tail.bytes + SizeTableRecord({1.5f}, false) + SizeTableRecord({0}, false), -1, 5, 3},
    };
    // The table values are added for the current size, so pos 5 + 1.5 = 6.5 and step 3 + 0.25 =
    // 3.25. Without a column for the size, 5 and 3 stay as they are. Every case must read the
    // record to its end.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMemFile f;
        RecordBytes::Attach(f, c.bytes);
        CFlag notch(&store);
        ASSERT_TRUE(notch.LoadCad1(&f));
        EXPECT_EQ(notch.GetType(), 3);
        EXPECT_EQ(notch.GetFlagDir(), FLAGDIR_RIGHT);
        EXPECT_EQ(notch.GetPosPtID(), c.posPt);
        EXPECT_FLOAT_EQ(notch.GetPos(), c.pos);
        EXPECT_EQ(notch.GetNum(), 2);
        EXPECT_FLOAT_EQ(notch.GetOffset(), 0.5f);
        EXPECT_TRUE(notch.GetAverage());
        EXPECT_FLOAT_EQ(notch.GetStep(), c.step);
        EXPECT_EQ(notch.GetEdge(), 4);
        EXPECT_EQ(f.GetPos(), f.GetLength());
    }
}

TEST_F(FlagTest, SplittingAnEdgePutsEachNotchOnItsPart)
{
    // whole is cut at 4. The row has two notches 5 apart from 3, so at 3 and 8: 3 stays 3 on
    // first, and 8 becomes 8 - 4 = 4 on second. Measured from the end they stand at 7 and 2 from
    // the start, so the new notches come in that order, at 7 - 4 = 3 on second and 2 on first.
    // Their sides flip because they are measured from the start.
    CLine* whole = Line(0, 0, 10, 0);
    CLine* first = Line(0, 0, 4, 0);
    CLine* second = Line(4, 0, 10, 0);
    struct Case
    {
        int type, edgeDir, flagDir;
        // The new notches: part, position, side.
        std::vector<std::tuple<int, float, int>> made;
    } cases[] = {
        {1, 1, 0, {{first->GetID(), 3, 0}, {second->GetID(), 4, 0}}},
        {13, 1, 1, {{first->GetID(), 3, 1}, {second->GetID(), 4, 1}}},
        // Measured from the end: 7 and 2 from the start, sides swapped.
        {4, 0, 0, {{second->GetID(), 3, 1}, {first->GetID(), 2, 1}}},
        {8, 1, 0, {}}, // bands do not survive a cut
        {16, 1, 0, {}},
        {17, 1, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " edgeDir " << c.edgeDir);
        store.GetFlags().Destroy();
        CFlag* row = Notch(whole->GetID(), 3, c.type);
        row->SetEdgeDir(c.edgeDir);
        row->SetFlagDir(FlagDir(c.flagDir));
        row->SetNum(2);
        row->SetAverage(false);
        row->SetStep(5);
        row->SetColor(0x0000FF);
        row->SetGenIndex(6);
        row->SetAngle(30);
        row->SetOffset(0.25f);
        // The row stays first, and one single notch is added per surviving notch, keeping the
        // type, colour, gen index, angle, offset, step and averaging.
        store.GetFlags().SplitFlag(whole->GetID(), first->GetID(), second->GetID());
        ASSERT_EQ(store.GetFlags().GetCount(), 1 + int(c.made.size()));
        EXPECT_EQ(store.GetFlags().GetFlag(0), row); // the split row stays
        for (size_t i = 0; i < c.made.size(); ++i)
        {
            auto* made = static_cast<CFlag*>(store.GetFlags().GetFlag(int(i) + 1));
            EXPECT_EQ(made->GetEdge(), std::get<0>(c.made[i])) << i;
            EXPECT_NEAR(made->GetPos(), std::get<1>(c.made[i]), 1e-5) << i;
            EXPECT_EQ(int(made->GetFlagDir()), std::get<2>(c.made[i])) << i;
            EXPECT_EQ(made->GetEdgeDir(), 1);
            EXPECT_EQ(made->GetNum(), 1);
            EXPECT_EQ(made->GetStep(), 5.0f);
            EXPECT_EQ(made->GetType(), c.type);
            EXPECT_EQ(made->GetColor(), 0x0000FFu);
            EXPECT_EQ(made->GetGenIndex(), 6);
            EXPECT_EQ(made->GetAngle(), 30);
            EXPECT_EQ(made->GetOffset(), 0.25f);
            EXPECT_FALSE(made->GetAverage());
            EXPECT_EQ(made->GetPosPtID(), -1);
        }
    }

    // Another edge, or a missing part: nothing happens.
    store.GetFlags().Destroy();
    Notch(whole->GetID(), 3);
    // Splitting an edge the row is not on changes nothing, and neither does a split naming a part
    // that does not exist.
    store.GetFlags().SplitFlag(first->GetID(), whole->GetID(), second->GetID());
    store.GetFlags().SplitFlag(whole->GetID(), first->GetID(), 999);
    EXPECT_EQ(store.GetFlags().GetCount(), 1);
}

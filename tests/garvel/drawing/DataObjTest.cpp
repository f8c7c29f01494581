/*
 * Tests lines, circles and splines kept in the fixture's store. It checks their saved record sizes
 * and the loading of records with and without newer fields. It also covers the once-reported dirty
 * flag, point lookups, cut-slot data, and the geometric answers each kind of object gives. Objects
 * come from the fixture's Line, Pt and Spline helpers or straight from store.Add*, so every object
 * here shares the one store and its point manager.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "garvel/foundation/MathOp.h"
#include "tests/garvel/drawing/StoreFixture.h"

using DataObj = StoreTest;

// A line and a circle both save to 61 bytes. A spline saves to 58 bytes plus 4 per point, so three
// points give 70 and no points give 58.
TEST_F(DataObj, RecordsHaveTheirFixedSizes)
{
    struct Case
    {
        const char* what;
        CDataObj* obj;
        int size;
    } cases[] = {
        {"line", Line(0, 0, 1, 0), 61},
        {"circle", store.AddCircle(Pt(0, 0), 2), 61},
        {"spline of 3", Spline({{0, 0}, {1, 1}, {2, 0}}), 58 + 4 * 3},
        {"empty spline", store.AddSpline(), 58},
    };
    for (const Case& c : cases)
    {
        CMemFile f;
        // Each case saves into a fresh memory file, so GetLength is exactly that one record.
        ASSERT_TRUE(c.obj->Save(&f));
        EXPECT_EQ(f.GetLength(), c.size) << c.what;
        // The optional-field marker of the round-ends byte sits at 48.
        int32_t marker = 0;
        f.SeekFromBegin(48);
        f.Read(marker);
        EXPECT_EQ(marker, OPTIONAL_FIELD_MARKER) << c.what;
        // All three kinds report record version 1.
        EXPECT_EQ(c.obj->GetRecordVersion(), 1);
    }
    CMemFile p;
    // A point has its own record, of the fixed CPointF::RecordSize.
    Pt(1, 2)->Save(&p);
    EXPECT_EQ(p.GetLength(), CPointF::RecordSize);
}

TEST_F(DataObj, BaseRecordWithoutTheRoundEndsMarkerHandsItsBytesBack)
{
    // An older cut-slot record ends after the end extension; the four bytes
    // that follow are the line's first point id.
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(3, 4);
    CMemFile f;
    f.Write(int32_t(1));
    f.Write(int32_t(OBJ_LINE));
    f.Write(int32_t(7));
    f.Write(false);
    f.Write(int32_t(-1));
    // The line type, which GetLineType reads back as 2.
    f.Write(int32_t(2));
    f.Write(false);
    f.Write(false);
    f.Write(uint32_t(0xFFFFFF));
    f.Write(true);
    f.Write(int32_t(0));
    f.Write(1.0f);
    f.Write(0.5f);
    f.Write(0.0f);
    f.Write(0.0f);
    // These bytes sit where a newer record puts the round-ends marker. A point id is not the
    // marker, so the loader leaves roundEnds false and reads these same bytes as the first point.
    f.Write(int32_t(a->GetID()));
    f.Write(int32_t(b->GetID()));
    f.SeekToBegin();
    CLine line(&store);
    ASSERT_TRUE(line.Load(&f));
    EXPECT_FALSE(line.GetSlot()->roundEnds);
    EXPECT_EQ(line.GetPt1(), a);
    EXPECT_EQ(line.GetPt2(), b);
    EXPECT_EQ(line.GetLineType(), 2);
    // The points (0,0) and (3,4) give the 3-4-5 triangle's length of 5.
    EXPECT_FLOAT_EQ(line.GetLength(), 5);
    // Nothing is left unread after the second point id.
    EXPECT_TRUE(f.IsEOF());
}

TEST_F(DataObj, DirtyOnlyWhenGeometryOrLookChanges)
{
    CLine* line = Line(0, 0, 10, 0);
    // A freshly made line reports dirty once. The second call already answers false, so each
    // change is seen by one reader only.
    EXPECT_TRUE(line->IsDirty());
    EXPECT_FALSE(line->IsDirty());
    // Enabling the cut and selecting the line are not counted as changes.
    line->EnableCut(true);
    line->Select(true, true);
    EXPECT_FALSE(line->IsDirty());
    // Moving the end point from x = 10 to x = 11 is counted.
    line->GetPt2()->x(11);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_FALSE(line->IsDirty());
    line->SetLineType(3);
    EXPECT_TRUE(line->IsDirty());
    line->SetColor(0x123456); // not enabled: not drawn, not counted
    EXPECT_FALSE(line->IsDirty());
    // Enabling the colour counts, because it brings the colour set above into the drawing.
    line->EnableColor(true);
    EXPECT_TRUE(line->IsDirty());

    // Closing a spline onto its first point adds no new point, but changes
    // the curve.
    CSpline* s = Spline({{0, 0}, {5, 3}, {10, 0}});
    EXPECT_TRUE(s->IsDirty());
    // The spline already has three points, and this adds its first point again at the end.
    s->AddPoint(s->GetPoint(0));
    EXPECT_TRUE(s->IsDirty());
    EXPECT_FALSE(s->IsDirty());
}

TEST_F(DataObj, PointsOfAnObject)
{
    CPointF* p = Pt(1, 1);
    // The same point used at both ends still counts as two ends. However, GetPoints counts it
    // once, and p's reference count is 2, one for each use.
    CLine* loop = store.AddLine(p, p);
    EXPECT_EQ(loop->NumPoints(), 2);
    EXPECT_EQ(loop->GetPoints(nullptr), 1);
    EXPECT_EQ(p->GetRefCount(), 2);

    // Two points at the same distance: the lower index wins.
    CLine* line = Line(0, 0, 2, 0);
    // (1,0) lies 1 from both (0,0) and (2,0), which is within 1.5 of each end.
    EXPECT_EQ(line->HitPoint(1, 0, 1.5f), line->GetPt1());
    // (5,0) is 3 from the nearest end, which is beyond 1.5, so no point is hit.
    EXPECT_EQ(line->HitPoint(5, 0, 1.5f), nullptr);

    // A line's ends are corner points. A spline's middle point belongs to the object but is not a
    // corner.
    EXPECT_TRUE(line->IsCornerPt(line->GetPt2()->GetID()));
    CSpline* s = Spline({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_FALSE(s->IsCornerPt(s->GetPoint(1)->GetID()));
    EXPECT_TRUE(s->IsObjectPt(s->GetPoint(1)->GetID()));
}

TEST_F(DataObj, SlotOffZeroesTheSlotData)
{
    CLine* line = Line(0, 0, 1, 0);
    // The width, asserted below as 2, is the second argument.
    line->GetSlot()->Init(1, 2, 0.5f, 0.1f, 0.2f, true);
    line->Slot(true);
    EXPECT_FLOAT_EQ(line->GetSlot()->width, 2);
    // Switching the slot off resets its data rather than only hiding it.
    line->Slot(false);
    EXPECT_EQ(line->GetSlot()->width, 0);
    EXPECT_EQ(line->GetSlot()->sideDist, 0);
    EXPECT_FALSE(line->GetSlot()->roundEnds);

    CUTSLOT centred;
    // With 0 as the first argument, sideDist comes out as half the width, 3 / 2 = 1.5, and the 99
    // given for it is not kept.
    centred.Init(0, 3, 99, 0, 0, false);
    EXPECT_FLOAT_EQ(centred.sideDist, 1.5f);
}

TEST_F(DataObj, OlderRecordsReadWhatTheirVersionHas)
{
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(1, 0);
    // Two record versions are tried: 0x20000 has neither the cut byte nor the colour, and 0x20002
    // has both.
    for (int32_t version : {0x20000, 0x20002})
    {
        CMemFile f;
        f.Write(version);
        f.Write(int32_t(OBJ_LINE));
        f.Write(int32_t(4));
        f.Write(true);
        f.Write(int32_t(3));
        f.Write(int32_t(5)); // line type
        f.Write(int32_t(0)); // no texts
        if (version >= 0x20001)
            f.Write(true); // cut
        if (version >= 0x20002)
        {
            f.Write(true);
            f.Write(uint32_t(0x0000FF));
        }
        f.Write(int32_t(a->GetID()));
        f.Write(int32_t(b->GetID()));
        f.SeekToBegin();
        CLine line(&store);
        ASSERT_TRUE(line.LoadCad1(&f));
        // Reaching the end shows the reader took exactly the fields its version holds.
        EXPECT_TRUE(f.IsEOF()) << std::hex << version;
        EXPECT_EQ(line.GetLineType(), 5);
        EXPECT_EQ(line.IsCut(), version >= 0x20002);
        EXPECT_EQ(line.IsColorEnabled(), version >= 0x20002);
        // Without a stored colour, the line keeps 0xFFFFFF.
        EXPECT_EQ(line.GetColor(), version >= 0x20002 ? 0x0000FFu : 0xFFFFFFu);
        EXPECT_EQ(line.GetPt2(), b);
    }
}

TEST_F(DataObj, LineAnswers)
{
    // A zero-length line still answers. Its tangent is (0,0) and reported as found, and every
    // percent gives its single place.
    CLine* zero = Line(2, 2, 2, 2);
    float dx = 9, dy = 9;
    EXPECT_TRUE(zero->GetTangent(0.3f, dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    float x = 0, y = 0;
    zero->GetPtByPercent(0.7f, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    CLine* line = Line(0, 0, 10, 0);
    float px = 15, py = 3, t = 0;
    line->GetNearestPt(px, py, t);
    EXPECT_FLOAT_EQ(px, 15);
    EXPECT_FLOAT_EQ(py, 0);
    EXPECT_FLOAT_EQ(t, 1.5f);
    // For a line along +x, the normal at the start is (0,1).
    EXPECT_TRUE(line->GetNormal(0, dx, dy));
    EXPECT_NEAR(dx, 0, 1e-6);
    EXPECT_NEAR(dy, 1, 1e-6);

    // A point 3 off the line, distance 5: 4 along from the foot.
    line->CatchPtWithLineDist(2, 3, false, 5, x, y);
    EXPECT_NEAR(x, 6, 1e-5);
    EXPECT_NEAR(y, 0, 1e-5);
    // With the other flag and -5, the point lies 4 back from the foot at x = 2, which is x = -2.
    line->CatchPtWithLineDist(2, 3, true, -5, x, y);
    EXPECT_NEAR(x, -2, 1e-5);
    // The line farther than the distance: that far towards it.
    line->CatchPtWithLineDist(2, 4, false, 1, x, y);
    EXPECT_NEAR(x, 2, 1e-5);
    EXPECT_NEAR(y, 3, 1e-5);

    EXPECT_TRUE(line->MovePoint(1, 0, 10, 5));
    EXPECT_NEAR(line->GetPt2()->x(), 5 / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(line->GetLength(), 5, 1e-5);
}

TEST_F(DataObj, CircleUsesItsRadiusSize)
{
    // The radius is given as -2. Length, hit test, bounding box and nearest point all work with
    // its size 2, for example length 2π·2 = 4π.
    CCircle* c = store.AddCircle(Pt(0, 0), -2);
    EXPECT_NEAR(c->GetLength(), 4 * M_PI, 1e-5);
    EXPECT_TRUE(c->HitTest(2, 0, 0.01f, nullptr));
    float x0, y0, x1, y1;
    ASSERT_TRUE(c->GetBoundBox(x0, y0, x1, y1));
    EXPECT_EQ(x0, -2);
    EXPECT_EQ(y1, 2);
    float x = 0, y = 5, t = 0;
    c->GetNearestPt(x, y, t);
    EXPECT_NEAR(y, 2, 1e-6);
    // The nearest point to (0,5) is (0,2), a quarter of the way round, at t = 0.25.
    EXPECT_NEAR(t, 0.25f, 1e-6);
    CMemFile f;
    c->Save(&f);
    // The radius is the record's last 4 bytes, and it is saved with its sign.
    f.SeekFromEnd(4);
    float r = 0;
    f.Read(r);
    EXPECT_EQ(r, -2);
}

TEST_F(DataObj, SplinePointEdits)
{
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(1, 1);
    CPointF* c = Pt(2, 0);
    CSpline* s = store.AddSpline();
    s->AddPoint(a);
    // Adding the last point again is ignored, so the count stays at 1.
    s->AddPoint(a);
    EXPECT_EQ(s->GetPointCount(), 1);
    s->AddPoint(b);
    s->AddPoint(c);
    // Index 5 lies past the three points, so the insert fails.
    EXPECT_FALSE(s->InsertPoint(5, a));
    // Setting the neighbour of an entry removes the entry.
    EXPECT_TRUE(s->SetPoint(1, a));
    EXPECT_EQ(s->GetPointCount(), 2);
    EXPECT_EQ(s->GetPoint(1), c);
    // b lost its only use and went with it.
    EXPECT_EQ(store.GetPM()->GetPointCount(), 2);
}

TEST_F(DataObj, SplineGeometry)
{
    CSpline* s = Spline({{0, 0}, {5, 3}, {10, 0}});
    const float length = s->GetLength();
    // The arch through (5,3) is longer than its chord of 10.
    ASSERT_GT(length, 10);
    float x = 0, y = 0;
    s->GetPtByPercent(0.5f, x, y);
    // Half way along the length: the symmetric arch's top.
    EXPECT_NEAR(x, 5, 0.05);
    float dx, dy;
    // A percent of 1.5 lies outside 0..1, so there is no tangent there.
    EXPECT_FALSE(s->GetTangent(1.5f, dx, dy));
    EXPECT_TRUE(s->GetTangent(0.5f, dx, dy));

    // Farther than the far end: a point on the tangent beyond it.
    s->CatchPtWithLineDist(0, 0, false, 14, x, y);
    EXPECT_NEAR(std::hypot(x, y), 14, 0.01);
    EXPECT_GT(x, 10);

    // From above a valley, perpendiculars meet it on both slopes (and
    // at the bottom); the foot nearer the start comes back.
    CSpline* valley = Spline({{0, 5}, {5, 0}, {10, 5}});
    float t = -1, fx = 0, fy = 0;
    // The foot's parameter and place come back through the pointers.
    ASSERT_TRUE(valley->FindApeakFoot(5, 5, &t, &fx, &fy));
    EXPECT_LT(t, 0.45f);
    EXPECT_LT(fx, 3.0f);
    float nx = 0, ny = 0;
    valley->GetNormal(t, nx, ny);
    // The normal at the foot runs through (5,5), which confirms the foot is a perpendicular one.
    EXPECT_LT(CMathOp::PtToSegment(5, 5, fx, fy, fx + nx, fy + ny), 0.01f);
}

TEST_F(DataObj, SplineResetPointCountToTwoBecomesALineWithTheSameId)
{
    CSpline* s = Spline({{0, 0}, {5, 3}, {10, 0}});
    const int id = s->GetID();
    // Cutting the spline to two points replaces it with a line under the same id. The middle point
    // goes, leaving one object and two points.
    ASSERT_TRUE(s->ResetPointCount(2));
    CDataObj* obj = store.GetObject(id);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsLine());
    EXPECT_EQ(store.GetObjectCount(), 1);
    EXPECT_EQ(store.GetPM()->GetPointCount(), 2);

    CSpline* t = Spline({{0, 0}, {5, 3}, {10, 0}});
    // Raising the count to 5 adds points to the spline instead.
    ASSERT_TRUE(t->ResetPointCount(5));
    EXPECT_EQ(t->GetPointCount(), 5);
}

TEST_F(DataObj, SplineMorphMirrorsAnArchAcrossTheNewChord)
{
    CSpline* s = Spline({{0, 0}, {5, 3}, {10, 0}});
    CPointF* start = Pt(0, 0);
    CPointF* end = Pt(10, 0);
    // The new ends lie where the old ones did. With true, the arch's middle point (5,3) is
    // mirrored to (5,-3) across the chord.
    ASSERT_TRUE(s->Morph(start, end, true));
    EXPECT_EQ(s->GetPoint(0), start);
    EXPECT_EQ(s->GetPoint(2), end);
    EXPECT_NEAR(s->GetPoint(1)->y(), -3, 1e-5);
    EXPECT_NEAR(s->GetPoint(1)->x(), 5, 1e-5);
}

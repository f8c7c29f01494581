#include <gtest/gtest.h>

#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/garment/YardManage.h"
#include "tests/garvel/drawing/StoreFixture.h"

using Selection = StoreTest;

TEST_F(Selection, HitTestTakesTheNearestThenTheFirst)
{
    CLine* a = Line(0, 1, 10, 1);
    CLine* b = Line(0, -1, 10, -1);
    Line(0, 0.5f, 10, 0.5f);
    EXPECT_EQ(store.HitTest(true, 5, 0.9f, 0.5f)->GetID(), a->GetID());
    // Equally near a and b: the one met first.
    CDataManage s2(&garment);
    CLine* first = Line(s2, 0, 1, 10, 1);
    CLine* second = Line(s2, 0, -1, 10, -1);
    EXPECT_EQ(s2.HitTest(true, 5, 0, 2), first);
    EXPECT_EQ(s2.HitTestExclude(true, first, 5, 0, 2), second);
    EXPECT_EQ(store.HitTest(true, 5, 5, 0.5f), nullptr);
    (void)b;
}

TEST_F(Selection, RectangleSelection)
{
    CLine* inside = Line(1, 1, 2, 1.2f);       // wholly inside
    CLine* rightEdge = Line(9, 5, 12, 5);      // crosses the right edge only
    CLine* touching = Line(10.5f, 11, 12, 10.5f); // box touches from outside
    Line(20, 20, 21, 21);                      // far away

    struct Case
    {
        float x1, y1, x2, y2;
    } corners[] = {{0, 0, 10, 10}, {10, 10, 0, 0}, {10, 0, 0, 10}};
    for (const Case& c : corners)
    {
        CSelObjInfoArray infos;
        ASSERT_EQ(store.Select(true, c.x1, c.y1, c.x2, c.y2, infos), 2);
        EXPECT_EQ(infos.Item(0).id, inside->GetID());
        // The point of the line nearest the rectangle's centre is its end.
        EXPECT_FALSE(infos.Item(0).nearStart);
        EXPECT_EQ(infos.Item(1).id, rightEdge->GetID());
        EXPECT_TRUE(infos.Item(1).nearStart); // crossing at x = 10, t = 1/3
    }
    wxArrayInt ids;
    EXPECT_EQ(store.Select2(true, 0, 0, 10, 10, ids), 1);
    // Select2 takes a box lying exactly on the border.
    EXPECT_EQ(store.Select2(true, 1, 1, 2, 1.2f, ids), 1);
    (void)touching;
}

TEST_F(Selection, BoundBoxOfNothingIsFalseAndZero)
{
    float x1 = 5, y1 = 5, x2 = 5, y2 = 5;
    EXPECT_FALSE(store.GetBoundBox(true, x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y2, 0);
    Line(1, 2, 3, 4);
    store.AddCircle(Pt(0, 0), 1);
    EXPECT_TRUE(store.GetBoundBox(true, x1, y1, x2, y2));
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(y2, 4);
}

TEST_F(Selection, CrossedObjects)
{
    CLine* base = Line(0, 0, 10, 0);
    CLine* across = Line(5, -1, 5, 1);
    Line(0, 5, 10, 5);
    wxArrayInt ids;
    EXPECT_EQ(store.GetCrossedObj(true, base, &ids), 1);
    EXPECT_EQ(ids[0], across->GetID());
}

TEST_F(Selection, DoYardMorphsBetweenGradedPoints)
{
    CSpline* s = Spline({{0, 0}, {2, 1}, {4, 1}, {6, 0}});
    CPointF* end = s->GetPoint(3);
    // Only the moved point is graded: the whole spline follows.
    garment.GetActionList()->GetYM()->NewYard(end);
    const float innerX = s->GetPoint(1)->x();
    store.DoYard(end->GetID(), 12, 0, nullptr);
    EXPECT_EQ(end->x(), 12);
    EXPECT_NEAR(s->GetPoint(1)->x(), 2 * innerX, 1e-4); // scaled by 2 about the start
    EXPECT_EQ(s->GetPoint(0)->x(), 0);
}

TEST_F(Selection, MovePointWithoutFollowTouchesOnlyCurvesAtTheEnds)
{
    CSpline* s = Spline({{0, 0}, {5, 2}, {10, 0}});
    CSpline* through = store.AddSpline();
    through->AddPoint(Pt(5, -5));
    through->AddPoint(s->GetPoint(1)); // ends at the first spline's middle point
    through->AddPoint(Pt(5, 8));
    wxArrayInt done;
    store.MovePoint(s->GetPoint(2)->GetID(), 20, 0, false, &done);
    EXPECT_TRUE(done.IsEmpty());
    EXPECT_EQ(s->GetPoint(2)->x(), 20);
    EXPECT_NEAR(s->GetPoint(1)->x(), 10, 1e-4);

    // Follow without a list: a local one is used, nothing crashes.
    store.MovePoint(s->GetPoint(0)->GetID(), -5, 0, true, nullptr);
    EXPECT_EQ(s->GetPoint(0)->x(), -5);
}

TEST_F(Selection, MovePointOntoAnother)
{
    CLine* a = Line(0, 0, 5, 0);
    CLine* b = Line(5.001f, 0, 5, 5);
    const int from = b->GetPt1()->GetID();
    store.MovePoint(from, a->GetPt2()->GetID(), false);
    EXPECT_EQ(b->GetPt1(), a->GetPt2());
    EXPECT_EQ(store.GetPoint(from), nullptr);
}

TEST_F(Selection, MakeSameDirect)
{
    CLine* a = Line(0, 0, 10, 0);
    CLine* at45 = Line(10, 0, 17, 7);
    CLine* b = Line(20, 0, 30, 0);
    CLine* at90 = Line(30, 0, 30, 10);
    wxArrayInt pair1, pair2;
    pair1.Add(a->GetID());
    pair1.Add(at45->GetID());
    pair2.Add(b->GetID());
    pair2.Add(at90->GetID());
    store.MakeSameDirect(&pair1);
    store.MakeSameDirect(&pair2);
    EXPECT_EQ(at45->GetPt1()->x(), 10);  // kept
    EXPECT_EQ(at90->GetPt1()->y(), 10);  // reversed
}

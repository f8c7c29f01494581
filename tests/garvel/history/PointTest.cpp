// Point methods evaluated into points of the shown size.
#include <cmath>
#include <functional>

#include "garvel/drawing/Circle.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"
#include "tests/garvel/history/HistoryFixture.h"

namespace {
// Size M's geometry: A (0,0)-(10,0), B (5,-5)-(5,5), E (0,8)-(10,8), Z a
// line of no length at (30,0), a curve C through (0,10), (5,12), (10,10), a
// circle about (20,0), and the previous point P at (2,3).
class Points : public HistoryTest
{
protected:
    // The circle's pointer is not kept, and no case below refers to it.
    Points()
    {
        // Store() is read once here, so every fixture field points into the store of the size
        // shown when the fixture is built, which is size M.
        store = Store();
        a = Line(0, 0, 10, 0);
        b = Line(5, -5, 5, 5);
        e = Line(0, 8, 10, 8);
        // z starts and ends at (30,0), which gives the object of no length that the scaled case
        // lands on.
        z = Line(30, 0, 30, 0);
        c = store->AddSpline();
        // Only the middle point is raised to 12, so the curve is symmetric about x = 5 and its top
        // is point 1.
        for (float x : {0.0f, 5.0f, 10.0f})
            c->AddPoint(Pt(x, x == 5 ? 12.0f : 10.0f));
        store->AddCircle(Pt(20, 0), 5);
        p = Pt(2, 3);
    }

    // Each point comes from the store's point manager, so it counts in GetPointCount, which the
    // tests compare before and after each call.
    CPointF* Pt(float x, float y)
    {
        CPointF* pt = store->GetPM()->NewPoint();
        pt->x(x);
        pt->y(y);
        return pt;
    }
    CLine* Line(float x1, float y1, float x2, float y2) { return store->AddLine(Pt(x1, y1), Pt(x2, y2)); }

    // Switches m to T's kind and casts what SetKind returns to T, so a case can fill in T's own
    // fields; T must be the type that goes with T::Kind.
    template <class T> static T* Make(CPtGenMethod& m) { return static_cast<T*>(m.SetKind(T::Kind)); }

    CDataManage* store;
    CLine *a, *b, *e, *z;
    CSpline* c;
    CPointF* p;
};

// One point method, and the point it should give in size M.
struct Case
{
    const char* name;
    std::function<CPtGenMethod()> method;
    bool relative; // measured from P
    float x, y;
    // When none is set, the call must return null and leave the point count unchanged; x and y are
    // then ignored.
    bool none = false;
};

TEST_F(Points, EveryKindGivesItsPoint)
{
    // √73 is the length from P (2,3) to a's end (10,0), the direction used by the signed-length
    // case.
    const float root73 = std::sqrt(73.0f);
    // Sets the expression and a size table whose only nonzero entry is valueM, in M's column, the
    // middle one.
    auto number = [](wxString& text, CGrid& table, const char* expr, float valueM) {
        text = expr;
        table = Steps::SizeValues(0, valueM, 0);
    };
    // The free case expects (1,2) even though dx is 5. The caught case adds 0.5 to a's end at
    // (10,0), giving (10.5,0).
    const std::vector<Case> cases = {
        {"free ignores its offset", [] { CPtGenMethod m = Steps::Free(1, 2); m.GetParam()->dx = 5; return m; }, false,
         1, 2},
        {"caught with offset", [&] { return Steps::Caught(a->GetPt2()->GetID(), 0.5f, 0); }, false, 10.5f, 0},
        {"length along: sign of the text does not count", [&] {
             CPtGenMethod m;
             pgmCapObjLen* q = Make<pgmCapObjLen>(m);
             q->objId = a->GetID();
             q->ptId = a->GetPt1()->GetID();
             // 3 along a from its start, plus M's 1, gives x = 4; dy then lifts the point to
             // (4,1).
             number(q->lenText, q->lenTable, "-3", 1);
             q->dy = 1;
             return m;
         }, false, 4, 1},
        {"length from a crossing", [&] {
             CPtGenMethod m;
             pgmCapObjLenCross* q = Make<pgmCapObjLenCross>(m);
             q->objId = a->GetID();
             // a and b cross at (5,0), and 2 further along a gives (7,0).
             q->crossObjId = b->GetID();
             number(q->lenText, q->lenTable, "2", 0);
             return m;
         }, false, 7, 0},
        {"scaled length", [&] {
             CPtGenMethod m;
             pgmCapObjScale* q = Make<pgmCapObjScale>(m);
             q->objId = a->GetID();
             // Half of a's length 10 is 5, and the addition of 1 moves the point to (6,0).
             q->ratio = 0.5f;
             q->addition = 1;
             return m;
         }, false, 6, 0},
        {"scaled on no length is the start", [&] {
             CPtGenMethod m;
             pgmCapObjScale* q = Make<pgmCapObjScale>(m);
             // z has no length, so the ratio has nothing to scale and the point is z's start,
             // (30,0).
             q->objId = z->GetID();
             q->ratio = 0.5f;
             return m;
         }, false, 30, 0},
        {"crossing with offset", [&] {
             CPtGenMethod m;
             pgmCross* q = Make<pgmCross>(m);
             q->objId1 = a->GetID();
             q->objId2 = b->GetID();
             // The crossing (5,0), shifted by (1,1).
             q->dx = 1;
             q->dy = 1;
             return m;
         }, false, 6, 1},
        {"direction and signed length", [&] {
             CPtGenMethod m;
             pgmDirLen* q = Make<pgmDirLen>(m);
             q->dirPt = Steps::Caught(a->GetPt2()->GetID());
             // Together, -2 and M's 0.5 give 2.5 backwards: P moves away from (10,0), along minus
             // (8,-3)/√73.
             number(q->lenText, q->lenTable, "-2", 0.5f);
             return m;
         }, true, 2 - 2.5f * 8 / root73, 3 + 2.5f * 3 / root73},
        {"parallel to a line onto an object", [&] {
             CPtGenMethod m;
             pgmParallel* q = Make<pgmParallel>(m);
             q->lineId = a->GetID();
             // The target is a nested scaled method on b. The horizontal line through P meets b at
             // (5,3).
             pgmCapObjScale* t = Make<pgmCapObjScale>(q->target);
             t->objId = b->GetID();
             return m;
         }, true, 5, 3},
        {"parallel by a distance, reversed", [&] {
             CPtGenMethod m;
             pgmParallelFree* q = Make<pgmParallelFree>(m);
             q->lineId = b->GetID();
             // Moving 3 against b's +y direction takes P (2,3) down to (2,0).
             q->reverse = true;
             number(q->distText, q->distTable, "3", 0);
             return m;
         }, true, 2, 0},
        {"angle and signed length", [&] {
             CPtGenMethod m;
             pgmAngleLen* q = Make<pgmAngleLen>(m);
             q->angle = 90;
             // At 90 degrees, -3 and M's 1 move P 4 downward, to (2,-1).
             number(q->lenText, q->lenTable, "-3", 1);
             return m;
         }, true, 2, -1},
        {"angle onto an object", [&] {
             CPtGenMethod m;
             pgmAngleLen* q = Make<pgmAngleLen>(m);
             // Angle 0 runs along +x from P. The length 100 goes past b, yet the expected point is
             // where the ray meets b, (5,3).
             q->targetId = b->GetID();
             number(q->lenText, q->lenTable, "100", 0);
             return m;
         }, true, 5, 3},
        {"length from the size table", [&] {
             CPtGenMethod m;
             pgmAngleLen* q = Make<pgmAngleLen>(m);
             // M's W is 64 (the square "W/6.4" is 10 wide in M), so W/16 is 4. P moved 4 along +x
             // and then 0.5 by dx gives (6.5,3).
             number(q->lenText, q->lenTable, "W/16", 0);
             q->dx = 0.5f;
             return m;
         }, true, 6.5f, 3},
        {"turned tangent", [&] {
             CPtGenMethod m;
             pgmRotate* q = Make<pgmRotate>(m);
             q->objId = a->GetID();
             // a's tangent runs along +x, and turning it by 90 points it up, so 2 from P gives
             // (2,5).
             q->angle = 90;
             number(q->lenText, q->lenTable, "2", 0);
             return m;
         }, true, 2, 5},
        {"turned reversed tangent", [&] {
             CPtGenMethod m;
             pgmRotate* q = Make<pgmRotate>(m);
             q->objId = a->GetID();
             // Reversed, the tangent runs along -x, so the same turn points down and gives (2,1).
             q->reverse = true;
             q->angle = 90;
             number(q->lenText, q->lenTable, "2", 0);
             return m;
         }, true, 2, 1},
        {"turned tangent onto an object", [&] {
             CPtGenMethod m;
             pgmRotate* q = Make<pgmRotate>(m);
             q->objId = a->GetID();
             // The upward ray from P meets e at y = 8.
             q->targetId = e->GetID();
             q->angle = 90;
             return m;
         }, true, 2, 8},
        {"dividers", [&] {
             CPtGenMethod m;
             pgmDivider* q = Make<pgmDivider>(m);
             q->objId = a->GetID();
             // The point on a at distance 5 from P: (x-2)² + 3² = 25 gives x = 6.
             number(q->distText, q->distTable, "5", 0);
             return m;
         }, true, 6, 0},
        {"dividers on a perpendicular", [&] {
             CPtGenMethod m;
             pgmDividerApeak* q = Make<pgmDividerApeak>(m);
             q->objId = a->GetID();
             // The perpendicular to a through its start is x = 0. At distance 5 from P on it, y =
             // 3 ± √21, and the larger root is expected.
             q->ptId = a->GetPt1()->GetID();
             number(q->distText, q->distTable, "5", 0);
             return m;
         }, true, 0, 3 + std::sqrt(21.0f)},
        {"dividers short of the perpendicular", [&] {
             CPtGenMethod m;
             pgmDividerApeak* q = Make<pgmDividerApeak>(m);
             q->objId = a->GetID();
             q->ptId = a->GetPt1()->GetID();
             // P is 2 from that perpendicular, so a distance of 1 cannot reach it; the expected
             // point is P moved 1 towards it, (1,3).
             number(q->distText, q->distTable, "1", 0);
             return m;
         }, true, 1, 3},
        {"foot", [&] {
             CPtGenMethod m;
             pgmApeakFoot* q = Make<pgmApeakFoot>(m);
             // The foot of the perpendicular from P onto a, (2,0).
             q->objId = a->GetID();
             return m;
         }, true, 2, 0},
        {"towards the foot", [&] {
             CPtGenMethod m;
             pgmApeakFoot* q = Make<pgmApeakFoot>(m);
             q->objId = a->GetID();
             // 1 from P towards that foot gives (2,2).
             number(q->lenText, q->lenTable, "1", 0);
             return m;
         }, true, 2, 2},
        {"along the normal, reversed", [&] {
             CPtGenMethod m;
             pgmApeak* q = Make<pgmApeak>(m);
             q->objId = a->GetID();
             // Reversed, the normal points down, so 2 from P is (2,1).
             q->reverse = true;
             number(q->lenText, q->lenTable, "2", 0);
             return m;
         }, true, 2, 1},
        {"along the normal onto an object", [&] {
             CPtGenMethod m;
             pgmApeak* q = Make<pgmApeak>(m);
             q->objId = a->GetID();
             // The normal through P meets e at (2,8).
             q->targetId = e->GetID();
             return m;
         }, true, 2, 8},
        {"foot on a normal line", [&] {
             CPtGenMethod m;
             pgmApeakApeak* q = Make<pgmApeakApeak>(m);
             // The normal to a at its end (10,0) is x = 10, and P's foot on it is (10,3).
             q->objId = a->GetID();
             q->ptId = a->GetPt2()->GetID();
             return m;
         }, true, 10, 3},
        {"angle expression", [&] {
             CPtGenMethod m;
             pgmAngleLen2* q = Make<pgmAngleLen2>(m);
             // 45+45 evaluates to 90, so the result must match the angle-and-signed-length case.
             q->angleText = "45+45";
             number(q->lenText, q->lenTable, "-3", 1);
             return m;
         }, true, 2, -1},
        {"turned by an angle expression", [&] {
             CPtGenMethod m;
             pgmRotate2* q = Make<pgmRotate2>(m);
             q->objId = a->GetID();
             // 180/2 is 90, so the result must match the turned-tangent case.
             q->angleText = "180/2";
             number(q->lenText, q->lenTable, "2", 0);
             return m;
         }, true, 2, 5},
        // No point: names nothing, needs P, misses, unknown kinds.
        {"kind 0", [] { return CPtGenMethod(); }, true, 0, 0, true},
        {"kind 19", [] { CPtGenMethod m; m.SetKind(19); return m; }, true, 0, 0, true},
        {"caught point missing", [] { return Steps::Caught(999); }, false, 0, 0, true},
        {"parallel objects never cross", [&] {
             CPtGenMethod m;
             pgmCross* q = Make<pgmCross>(m);
             q->objId1 = a->GetID();
             // a and e are parallel, so the two never cross.
             q->objId2 = e->GetID();
             return m;
         }, false, 0, 0, true},
        {"relative without a previous point", [&] {
             CPtGenMethod m;
             // The angle method is measured from a previous point, but this case passes none.
             Make<pgmAngleLen>(m);
             return m;
         }, false, 0, 0, true},
        {"object missing", [&] {
             CPtGenMethod m;
             pgmApeakFoot* q = Make<pgmApeakFoot>(m);
             // 999 names no object in the store.
             q->objId = 999;
             return m;
         }, true, 0, 0, true},
        {"a length beyond floats", [&] {
             CPtGenMethod m;
             pgmAngleLen* q = Make<pgmAngleLen>(m);
             // The product, 1e42, is beyond the largest float.
             q->lenText = "1000000000000000000000*1000000000000000000000";
             return m;
         }, true, 0, 0, true},
        {"nested kind not allowed", [&] {
             CPtGenMethod m;
             pgmDirLen* q = Make<pgmDirLen>(m);
             // A free point is used as the nested direction here, and the expected result is no
             // point.
             q->dirPt = Steps::Free(1, 1);
             return m;
         }, true, 0, 0, true},
    };
    for (const Case& t : cases)
    {
        SCOPED_TRACE(t.name);
        // Each case builds a fresh method, so fields set by one case cannot carry over into the
        // next.
        CPtGenMethod method = t.method();
        // Counted before the call, so the test can show that a failed method adds no point.
        const int before = store->GetPM()->GetPointCount();
        CPointF* pt = history->NewPoint(method, t.relative ? p : nullptr);
        // The last point tracks every call, including the calls that return null.
        EXPECT_EQ(history->GetLastPoint(), pt);
        if (t.none)
        {
            EXPECT_EQ(pt, nullptr);
            EXPECT_EQ(store->GetPM()->GetPointCount(), before);
            continue;
        }
        ASSERT_NE(pt, nullptr);
        EXPECT_NEAR(pt->x(), t.x, 1e-4);
        EXPECT_NEAR(pt->y(), t.y, 1e-4);
        // A new point of the size, made in the current step and used by
        // nothing yet.
        EXPECT_EQ(store->GetPM()->GetPointCount(), before + 1);
        EXPECT_EQ(pt->GetRefCount(), 0);
        EXPECT_EQ(pt->GetGenIndex(), history->GetCurIndex());
        EXPECT_EQ(pt->GetYardType(), 0);
    }
}

TEST_F(Points, ACaughtPointWithoutOffsetIsShared)
{
    // With no offset, the call returns a's own end point instead of a new one, so the point count
    // stays the same.
    CPtGenMethod m = Steps::Caught(a->GetPt2()->GetID());
    const int before = store->GetPM()->GetPointCount();
    EXPECT_EQ(history->NewPoint(m, nullptr), a->GetPt2());
    EXPECT_EQ(store->GetPM()->GetPointCount(), before);
}

TEST_F(Points, CurvesGiveTheirDirectionAndNormalWhereThePointLies)
{
    // At the top of the symmetric curve the tangent runs along x.
    CPointF* top = c->GetPoint(1);
    // Turned 90 degrees, the tangent at the top points up, so length 1 from (5,12) gives (5,13).
    CPtGenMethod m;
    pgmRotate* q = Make<pgmRotate>(m);
    q->objId = c->GetID();
    q->angle = 90;
    q->lenText = "1";
    CPointF* pt = history->NewPoint(m, top);
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt->x(), 5, 1e-3);
    EXPECT_NEAR(pt->y(), 13, 1e-3);

    // The perpendicular at the curve's middle point is vertical too.
    CPtGenMethod n;
    // The perpendicular through the top is x = 5, and P's foot on it is (5,3).
    pgmApeakApeak* r = Make<pgmApeakApeak>(n);
    r->objId = c->GetID();
    r->ptId = top->GetID();
    pt = history->NewPoint(n, p);
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt->x(), 5, 1e-3);
    EXPECT_NEAR(pt->y(), 3, 1e-3);
}

TEST_F(Points, NumbersAreReadForTheShownSize)
{
    // The same method in size L: W is 68 there and L's own value is added.
    history->ShowSize("L");
    // After ShowSize, Store() returns size L's store, so the start point and the result both
    // belong to L's point manager.
    CDataManage* large = Store();
    CPointF* from = large->GetPM()->NewPoint();
    CPtGenMethod m;
    pgmAngleLen* q = Make<pgmAngleLen>(m);
    // In L, W/4 is 17 and L's table value 3 makes 20. Angle 0 puts all of the length along x.
    q->lenText = "W/4";
    q->lenTable = Steps::SizeValues(1, 2, 3);
    CPointF* pt = history->NewPoint(m, from);
    ASSERT_NE(pt, nullptr);
    EXPECT_FLOAT_EQ(pt->x(), 20);
    EXPECT_EQ(pt->GetPM(), large->GetPM());
}
} // namespace

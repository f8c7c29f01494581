/*
 * Checks COutLine, which takes object ids from a store and, on Build, orders them so that each one
 * joins the next. Build also records which objects are walked reversed and yields the points along
 * the walk. Objects are added first and Build comes after. Clear empties the objects, the reversed
 * list and the points together. A Build that fails keeps the added ids but leaves no reversed list
 * and no points; a null store or objects that do not touch make it fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "design/piece/OutLine.h"
#include "output/PolylineFBase.h"
#include "tests/garvel/drawing/StoreFixture.h"

using OutLine = StoreTest;

namespace {
std::vector<int> Ids(const wxArrayInt& a)
{
    return std::vector<int>(a.begin(), a.end());
}

// GetPoints fills two parallel arrays; they are paired into (x, y) points for comparison.
std::vector<std::pair<double, double>> Points(const COutLine& chain)
{
    wxArrayDouble xs, ys;
    chain.GetPoints(xs, ys);
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < xs.GetCount(); ++i)
        pts.emplace_back(xs[i], ys[i]);
    return pts;
}

using Pts = std::vector<std::pair<double, double>>;
} // namespace

TEST_F(OutLine, NothingAndOneLine)
{
    COutLine chain(&store);
    // An empty chain builds successfully and yields no points and no reversed list.
    EXPECT_TRUE(chain.Build());
    EXPECT_TRUE(Points(chain).empty());
    EXPECT_TRUE(chain.GetReversed().IsEmpty());

    CLine* line = Line(1, 2, 3, 4);
    chain.AddObject(line->GetID());
    ASSERT_TRUE(chain.Build());
    EXPECT_EQ(Points(chain), (Pts{{1, 2}, {3, 4}}));
    EXPECT_EQ(Ids(chain.GetReversed()), std::vector<int>{0});

    // The point added beforehand does not survive: after GetPolyline there are exactly the chain's
    // two points.
    CPolylineFBase polyline;
    polyline.AddPoint(9, 9);
    chain.GetPolyline(&polyline);
    ASSERT_EQ(polyline.GetCount(), 2);
    float x = 0, y = 0;
    polyline.GetPoint(1, x, y);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(y, 4.f);

    chain.Clear();
    EXPECT_TRUE(chain.GetObjects().IsEmpty());
    EXPECT_TRUE(chain.GetReversed().IsEmpty());
    EXPECT_TRUE(Points(chain).empty());
}

// A-B-C joined end to end: added from an end, or from the middle (the search
// then starts again from the object that continues the chain backwards).
TEST_F(OutLine, ChainFoundWhateverTheOrderAdded)
{
    CPointF* p = Pt(0, 0);
    CPointF* q = Pt(1, 0);
    CPointF* r = Pt(1, 1);
    CPointF* s = Pt(0, 1);
    CLine* a = store.AddLine(p, q);
    // b is drawn from r to q, against the walk from p, so at least one object must be reversed.
    CLine* b = store.AddLine(r, q);
    CLine* c = store.AddLine(r, s);
    std::vector<int> added{a->GetID(), b->GetID(), c->GetID()};
    std::sort(added.begin(), added.end());
    for (const std::vector<CLine*>& order :
         {std::vector<CLine*>{c, a, b}, std::vector<CLine*>{b, a, c}, std::vector<CLine*>{b, c, a}})
    {
        // Prints the order being tried, so a failure names it.
        SCOPED_TRACE(::testing::Message() << order[0]->GetID() << order[1]->GetID() << order[2]->GetID());
        COutLine chain(&store);
        for (CLine* l : order)
            chain.AddObject(l->GetID());
        ASSERT_TRUE(chain.Build());
        std::vector<int> ids = Ids(chain.GetObjects());
        ASSERT_EQ(ids.size(), 3u);
        std::vector<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, added);
        for (size_t i = 1; i < ids.size(); ++i)
            EXPECT_TRUE(store.GetObject(ids[i - 1])->IsConnect(store.GetObject(ids[i])));
        // Every object walked on from where the one before ended.
        ASSERT_EQ(chain.GetReversed().GetCount(), 3u);
        const Pts pts = Points(chain);
        ASSERT_EQ(pts.size(), 4u);
        // The walk may run either way, but it must start at one free end and finish at the other.
        EXPECT_TRUE((pts.front() == Pts::value_type{0, 0} && pts.back() == Pts::value_type{0, 1})
                    || (pts.front() == Pts::value_type{0, 1} && pts.back() == Pts::value_type{0, 0}));
    }
}

// A closed loop of four lines, added out of order and drawn in mixed
// directions, is walked round once and ends where it began.
TEST_F(OutLine, ClosedLoopWalkedRoundOnce)
{
    CPointF* p = Pt(0, 0);
    CPointF* q = Pt(4, 0);
    CPointF* r = Pt(4, 3);
    CPointF* s = Pt(0, 3);
    CLine* sides[] = {store.AddLine(p, q), store.AddLine(r, q), store.AddLine(r, s), store.AddLine(p, s)};
    COutLine chain(&store);
    // The sides are added out of order, and two of them run against the walk.
    for (int k : {2, 0, 3, 1})
        chain.AddObject(sides[k]->GetID());
    ASSERT_TRUE(chain.Build());
    ASSERT_EQ(chain.GetObjects().GetCount(), 4u);
    ASSERT_EQ(chain.GetReversed().GetCount(), 4u);
    const Pts pts = Points(chain);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), pts.back());
    // No two points in a row are equal, so a shared corner appears only once.
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_NE(pts[i - 1], pts[i]);
}

TEST_F(OutLine, DirectionsFromSharedEnds)
{
    struct Case
    {
        const char* what;
        bool shareFirsts; // else the second ends where the first ends
        std::vector<int> flags;
        Pts points;
    };
    // With shared first points, the first line is reversed: (5, 0) to (0, 0), then up to (0, 5).
    // With shared last points, the second line is reversed: (0, 0) to (5, 0), then to (5, 5).
    for (const Case& t : {Case{"first points shared", true, {1, 0}, {{5, 0}, {0, 0}, {0, 5}}},
                          Case{"last points shared", false, {0, 1}, {{0, 0}, {5, 0}, {5, 5}}}})
    {
        SCOPED_TRACE(t.what);
        COutLine chain(&store);
        if (t.shareFirsts)
        {
            CPointF* o = Pt(0, 0);
            chain.AddObject(store.AddLine(o, Pt(5, 0))->GetID());
            chain.AddObject(store.AddLine(o, Pt(0, 5))->GetID());
        }
        else
        {
            CPointF* e = Pt(5, 0);
            chain.AddObject(store.AddLine(Pt(0, 0), e)->GetID());
            chain.AddObject(store.AddLine(Pt(5, 5), e)->GetID());
        }
        ASSERT_TRUE(chain.Build());
        EXPECT_EQ(Ids(chain.GetReversed()), t.flags);
        EXPECT_EQ(Points(chain), t.points);
    }
}

// Three lines from one point chain up (each shares an end with the next) but
// cannot be walked end to end: the flags stop at the misfit and the object
// past it is read in its own direction.
TEST_F(OutLine, ObjectPastAMisfitKeepsItsOwnDirection)
{
    CPointF* o = Pt(0, 0);
    COutLine chain(&store);
    for (auto end : {std::make_pair(1.f, 0.f), std::make_pair(0.f, 1.f), std::make_pair(-1.f, 0.f)})
        chain.AddObject(store.AddLine(o, Pt(end.first, end.second))->GetID());
    ASSERT_TRUE(chain.Build());
    // The three lines give only two reversed flags: the first line is reversed and the second is
    // not. The third line adds just its far end, (-1, 0), after (0, 1).
    EXPECT_EQ(Ids(chain.GetReversed()), (std::vector<int>{1, 0}));
    EXPECT_EQ(Points(chain), (Pts{{1, 0}, {0, 0}, {0, 1}, {-1, 0}}));
}

TEST_F(OutLine, CircleIsSampledClosed)
{
    CCircle* circle = store.AddCircle(Pt(10, 20), 5);
    ASSERT_NE(circle, nullptr);
    COutLine chain(&store);
    chain.AddObject(circle->GetID());
    ASSERT_TRUE(chain.Build());
    const Pts pts = Points(chain);
    // A circle of radius 5 at (10, 20) gives 51 points, starting at the centre plus the radius
    // along x, (15, 20), and closing back onto that point within 1e-5.
    ASSERT_EQ(pts.size(), 51u);
    EXPECT_DOUBLE_EQ(pts.front().first, 15);
    EXPECT_DOUBLE_EQ(pts.front().second, 20);
    EXPECT_NEAR(pts.back().first, pts.front().first, 1e-5);
    EXPECT_NEAR(pts.back().second, pts.front().second, 1e-5);
}

TEST_F(OutLine, ObjectsThatDoNotChainFail)
{
    CLine* a = Line(0, 0, 1, 0);
    CLine* b = Line(5, 5, 6, 6);
    COutLine chain(&store);
    chain.AddObject(b->GetID());
    chain.AddObject(a->GetID());
    // Lines that touch nowhere fail to build. The ids stay in the order added, and no flags or
    // points are produced.
    EXPECT_FALSE(chain.Build());
    EXPECT_EQ(Ids(chain.GetObjects()), (std::vector<int>{b->GetID(), a->GetID()}));
    EXPECT_TRUE(chain.GetReversed().IsEmpty());
    EXPECT_TRUE(Points(chain).empty());

    // A circle never connects, not even to a line through its centre.
    CCircle* circle = store.AddCircle(a->Point(0), 2);
    COutLine withCircle(&store);
    withCircle.AddObject(a->GetID());
    withCircle.AddObject(circle->GetID());
    EXPECT_FALSE(withCircle.Build());

    // With no store, no object can be looked up, so Build fails.
    COutLine ownerless(nullptr);
    ownerless.AddObject(a->GetID());
    EXPECT_FALSE(ownerless.Build());
}

TEST_F(OutLine, RepeatedAndUnknownIdsAreIgnored)
{
    CLine* a = Line(0, 0, 1, 0);
    COutLine chain(&store);
    chain.AddObject(a->GetID());
    chain.AddObject(a->GetID());
    chain.AddObject(a->GetID() + 1000);
    // The repeated id and the id that is not in the store are both dropped, leaving one entry.
    EXPECT_EQ(Ids(chain.GetObjects()), std::vector<int>{a->GetID()});
}

/*
 * Tests chaining drawing objects into outlines and the piece geometry built on those chains: area,
 * perimeter, containment, contours, splits, inner objects and held frames. The fixture draws
 * rectangles from four lines whose directions do not follow one another, so chaining has to join
 * ends whatever their order and direction. A randomized test compares CObjChain::Sort with a
 * reference walk, ChainByTrying, over shuffled outlines that may be broken, branched or include a
 * circle. It checks both whether the chain succeeds and the exact order found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/piece/ObjChain.h"
#include "output/PolylineFBase.h"
#include "tests/garvel/drawing/StoreFixture.h"

using ObjChain = StoreTest;

namespace {
// The four sides of one rectangle, kept apart so that a test can add them to a piece as a frame or
// as a hole.
struct Rect
{
    CLine *top, *bottom, *left, *right;
};
} // namespace

class PieceGeometry : public StoreTest
{
protected:
    // A rectangle of four lines, listed top, bottom, left, right, each drawn
    // in its own direction.
    Rect Rectangle(float x0, float y0, float x1, float y1)
    {
        // Corners a, b, c and d go anticlockwise from (x0, y0). With top running c to d and right
        // running c to b, every corner joins two starts or two ends, so no side follows on from
        // another as drawn.
        CPointF* a = Pt(x0, y0);
        CPointF* b = Pt(x1, y0);
        CPointF* c = Pt(x1, y1);
        CPointF* d = Pt(x0, y1);
        Rect r;
        r.top = store.AddLine(c, d);
        r.bottom = store.AddLine(a, b);
        r.left = store.AddLine(a, d);
        r.right = store.AddLine(c, b);
        return r;
    }

    CPiece* PieceOf(const Rect& r, const char* name = "P")
    {
        // Adds the four sides as the frame of a new piece.
        CPiece* piece = store.AddPiece(name);
        for (CLine* l : {r.top, r.bottom, r.left, r.right})
            piece->AddObject(CPiece::FRAME, l);
        return piece;
    }
};

TEST_F(PieceGeometry, RectangleChainsClosedInAnyOrder)
{
    Rect r = Rectangle(0, 0, 4, 3);
    CObjChain chain(&store);
    for (CLine* l : {r.top, r.bottom, r.left, r.right})
        chain.AddObject(l->GetID());
    // Sort succeeds and the points close: five points for four sides, the last repeating the
    // first.
    ASSERT_TRUE(chain.Sort());
    wxArrayDouble x, y;
    chain.GetPoints(x, y);
    ASSERT_EQ(x.GetCount(), 5u);
    EXPECT_EQ(x[0], x[4]);
    EXPECT_EQ(y[0], y[4]);

    CPiece* piece = PieceOf(r);
    // A 4 by 3 rectangle gives area 12 and perimeter 2 × (4 + 3) = 14.
    EXPECT_FLOAT_EQ(piece->GetArea(), 12);
    EXPECT_FLOAT_EQ(piece->GetPerimeter(), 14);
    EXPECT_TRUE(piece->PtInPiece(2, 1));
    EXPECT_FALSE(piece->PtInPiece(5, 1));
    double* contour = nullptr;
    // GetContour returns the point count, five here, and allocates the array, which the caller
    // frees with delete[].
    EXPECT_EQ(piece->GetContour(true, 10, &contour), 5);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour[2], 0);
    delete[] contour;
}

TEST_F(PieceGeometry, HolesSubtractWhenTheyChain)
{
    CPiece* piece = PieceOf(Rectangle(0, 0, 10, 10));
    Rect hole = Rectangle(2, 2, 4, 4);
    for (CLine* l : {hole.top, hole.bottom, hole.left, hole.right})
        piece->AddObject(CPiece::HOLE, l);
    // One 2 by 2 hole takes 4 from 100.
    EXPECT_FLOAT_EQ(piece->GetArea(), 96);
    // Its sides join the first hole's list, so nothing at all is subtracted, not even the first
    // hole's 4.
    Rect other = Rectangle(6, 6, 7, 7);
    for (CLine* l : {other.top, other.bottom, other.left, other.right})
        piece->AddObject(CPiece::HOLE, l);
    EXPECT_FLOAT_EQ(piece->GetArea(), 100); // two islands do not chain
}

TEST_F(PieceGeometry, LinesThatDoNotTouchDoNotChain)
{
    CPiece* piece = store.AddPiece("P");
    piece->AddObject(CPiece::FRAME, Line(0, 0, 1, 0));
    piece->AddObject(CPiece::FRAME, Line(0, 1, 1, 1));
    EXPECT_FALSE(piece->PtInPiece(0.5f, 0.5f));
    EXPECT_EQ(piece->GetArea(), 0);
    // Preset to a non-null value so the check below shows GetContour clears it when there is no
    // closed outline.
    double* contour = reinterpret_cast<double*>(1);
    EXPECT_EQ(piece->GetContour(true, 1, &contour), 0);
    EXPECT_EQ(contour, nullptr);
}

TEST_F(PieceGeometry, CircleFrame)
{
    CPiece* piece = store.AddPiece("C");
    piece->AddObject(CPiece::FRAME, store.AddCircle(Pt(0, 0), 2));
    CObjChain chain(&store);
    chain.AddObject(piece->GetFrame()[0]);
    ASSERT_TRUE(chain.Sort());
    wxArrayDouble x, y;
    chain.GetPoints(x, y);
    // A circle is chained as 50 segments plus the closing point. The area is that of the inscribed
    // 50-gon, ½ n r² sin(2π/n) with r = 2, about 12.533 rather than 4π ≈ 12.566.
    EXPECT_EQ(x.GetCount(), 51u);
    const double polygon = 0.5 * 50 * 4 * std::sin(2 * M_PI / 50);
    EXPECT_NEAR(piece->GetArea(), polygon, 1e-3);
}

TEST_F(PieceGeometry, SplitsAndInnerObjects)
{
    Rect r = Rectangle(0, 0, 10, 10);
    CPiece* piece = PieceOf(r);
    // A line crossing from below the bottom to above the top can split the piece. One touching
    // only the corner (0, 0), a side of the frame, and null cannot.
    EXPECT_TRUE(piece->CanSplit(Line(5, -1, 5, 11)));
    EXPECT_FALSE(piece->CanSplit(Line(-1, 1, 1, -1))); // touches one corner
    EXPECT_FALSE(piece->CanSplit(r.top));
    EXPECT_FALSE(piece->CanSplit(nullptr));

    // End points on the outline count as inside.
    CLine* inner = store.AddLine(r.bottom->GetPt1(), Pt(5, 5));
    // The line from the corner (0, 0) to the centre (5, 5) counts as inside; one running out to x
    // 15 does not.
    EXPECT_TRUE(piece->ObjectInPiece(inner));
    EXPECT_FALSE(piece->ObjectInPiece(Line(5, 5, 15, 5)));

    float a = 7, b = 7, c = 7, d = 7;
    // A piece with no frame leaves the box outputs untouched, so the 7s stay.
    store.AddPiece("empty")->GetBoundBox(a, b, c, d);
    EXPECT_EQ(a, 7);
    wxArrayInt pts;
    // The four sides share their four corners, so there are four points.
    EXPECT_EQ(piece->GetAllPoints(pts), 4);
}

namespace {
// The chain as Sort found it by trying every candidate in turn: from the
// start, each time the first one not yet chained that touches the last;
// after a break, again from the first one left that touches the head.
bool ChainByTrying(CDataManage& store, const std::vector<int>& candidates, std::vector<int>& chain)
{
    // Each pass copies the full candidate list, removes the start and walks greedily. From the
    // last object, the first remaining candidate in list order that touches it is appended, until
    // none does; if nothing is left, the chain is complete.
    chain.clear();
    size_t start = 0, attempts = 0;
    for (;;)
    {
        std::vector<int> rest = candidates;
        int current = rest[start];
        rest.erase(rest.begin() + long(start));
        chain.push_back(current);
        for (bool found = true; found && !rest.empty();)
        {
            found = false;
            for (size_t i = 0; i < rest.size() && !found; ++i)
                if (store.GetObject(current)->IsConnect(store.GetObject(rest[i])))
                {
                    current = rest[i];
                    rest.erase(rest.begin() + long(i));
                    chain.push_back(current);
                    found = true;
                }
        }
        if (rest.empty())
            return true;
        // Each restart is counted, and after more restarts than there are candidates the walk
        // gives up, which bounds the loop when starts keep failing.
        if (++attempts > candidates.size())
            break;
        // The next start is the first leftover that touches the current chain's head, so a piece
        // that could only be reached backwards becomes the new front. The walk restarts from that
        // candidate's place with every candidate available again.
        int next = -1;
        for (int id : rest)
            if (store.GetObject(chain.front())->IsConnect(store.GetObject(id)))
            {
                next = id;
                break;
            }
        if (next < 0)
            break;
        start = size_t(std::find(candidates.begin(), candidates.end(), next) - candidates.begin());
        chain.clear();
    }
    // On failure the chain is emptied, so Sort's order is expected to be empty too.
    chain.clear();
    return false;
}
} // namespace

// Outlines of lines and splines in shuffled order and directions, some
// broken, branched, run back over themselves or holding a circle: the
// chain is the one trying every candidate in turn gives.
TEST_F(ObjChain, ChainsAsTryingEveryCandidateDoes)
{
    // A fixed seed makes every round repeatable, including any failure reported by its round
    // number.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        store.Destroy();
        // n corners at (k, k² mod 7) are joined in a loop, each edge randomly reversed. With n = 1
        // the single edge starts and ends at the same corner.
        const int n = 1 + int(random() % 12);
        std::vector<CPointF*> corners;
        for (int k = 0; k < n; ++k)
            corners.push_back(Pt(float(k), float(k * k % 7)));
        std::vector<int> ids;
        for (int k = 0; k < n; ++k)
        {
            CPointF* a = corners[size_t(k)];
            CPointF* b = corners[size_t((k + 1) % n)];
            if (random() % 2)
                std::swap(a, b);
            CDataObj* obj = nullptr;
            // About one edge in four is a spline bowed through (0.5, 9) rather than a straight
            // line.
            if (random() % 4 == 0)
            {
                CSpline* spline = store.AddSpline();
                spline->AddPoint(a);
                spline->AddPoint(Pt(0.5f, 9));
                spline->AddPoint(b);
                obj = spline;
            }
            else
                obj = store.AddLine(a, b);
            ids.push_back(obj->GetID());
        }
        // Each round picks one of five outcomes: remove an edge, add a line from a corner out to
        // (20, 20), add a chord from the first corner to the middle one, add a circle centred on
        // the first corner, or change nothing.
        switch (random() % 5)
        {
        case 0: // a break
            if (ids.size() > 1)
                ids.erase(ids.begin() + long(random() % ids.size()));
            break;
        case 1: // a branch off a corner
            ids.push_back(store.AddLine(corners[random() % corners.size()], Pt(20, 20))->GetID());
            break;
        case 2: // a second run back over two corners
            ids.push_back(store.AddLine(corners[0], corners[corners.size() / 2])->GetID());
            break;
        case 3:
            ids.push_back(store.AddCircle(corners[0], 2)->GetID());
            break;
        default:
            break;
        }
        // The shuffle uses the same generator, so the candidate order is also fixed by the seed.
        std::shuffle(ids.begin(), ids.end(), random);
        std::vector<int> expected;
        const bool chains = ChainByTrying(store, ids, expected);

        CObjChain chain(&store);
        for (int id : ids)
            chain.AddObject(id);
        // Sort must agree with the reference on success and produce exactly its order, which is
        // empty on failure. On success, the candidate list is rewritten into that order as well.
        EXPECT_EQ(chain.Sort(), chains);
        const wxArrayInt order = chain.GetOrder();
        EXPECT_EQ(std::vector<int>(order.begin(), order.end()), expected);
        if (chains)
        {
            EXPECT_EQ(std::vector<int>(chain.GetCandidates().begin(), chain.GetCandidates().end()), expected);
        }
    }
}

// While a hold lives, the piece answers from the frame as it was: the
// same answers as without it, once chained and indexed.
TEST_F(PieceGeometry, AHeldFrameAnswersAsTheFrameDoes)
{
    CPiece* piece = PieceOf(Rectangle(0, 0, 10, 6));
    // An inner line from a corner: its far end is no corner.
    CLine* extra = store.AddLine(store.GetObject(piece->GetFrame()[0])->Point(0), Pt(14, 3));
    piece->AddObject(CPiece::INNER, extra);
    wxArrayInt points;
    piece->GetAllPoints(points);
    points.Add(extra->GetPt2()->GetID());
    // Each point's corner answer is recorded as its id, whether two edges were found, and the two
    // edge ids. The inner line's far end is included among these points.
    std::vector<std::vector<int>> corners;
    for (int id : points)
    {
        int first = 0, second = 0;
        const bool both = piece->GetCornerEdge(id, first, second);
        corners.push_back({id, both, first, second});
    }
    const std::vector<std::pair<float, float>> probes{{5, 3}, {-1, 3}, {10, 3}, {11, 3}, {0.01f, 5.99f}};
    std::vector<bool> inside;
    for (const auto& p : probes)
        inside.push_back(piece->PtInPiece(p.first, p.second));
    // The point on the right side at x 10 and the points outside miss; the centre and the point
    // just inside the top-left corner hit.
    EXPECT_EQ(inside, (std::vector<bool>{true, false, false, false, true}));
    {
        // While this hold lives, every recorded corner answer and every probe must come back
        // unchanged.
        CPiece::FrameHold hold(*piece);
        for (const std::vector<int>& c : corners)
        {
            int first = 0, second = 0;
            const bool both = piece->GetCornerEdge(c[0], first, second);
            EXPECT_EQ((std::vector<int>{c[0], both, first, second}), c);
        }
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_EQ(piece->PtInPiece(probes[i].first, probes[i].second), inside[i]) << i;
        // Holds nest; the inner one goes, the outer one still answers.
        {
            CPiece::FrameHold inner(*piece);
        }
        EXPECT_TRUE(piece->PtInPiece(5, 3));
    }
    // A piece without a frame has nothing inside, held or not.
    CPiece* empty = store.AddPiece("empty");
    // A hold on a piece with no frame is allowed and changes none of its answers.
    CPiece::FrameHold hold(*empty);
    EXPECT_FALSE(empty->PtInPiece(0, 0));
    int first = 0, second = 0;
    EXPECT_FALSE(empty->GetCornerEdge(1, first, second));
}

// The piece outline maker: the closed chain of largest area among selected
// objects, the other objects as inner lines, ends that meet, overshooting
// corners, closed splines, unknown ids, and a selection too large to search
// through.
#include <cmath>
#include <vector>

#include "design/canvas/MakePiece.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/piece/PolylineF.h"
#include "tests/garvel/history/HistoryFixture.h"

namespace {
// Fixture that draws lines and splines into the store, feeds their ids to CMakePiece and checks
// the results; message boxes shown during a case are recorded in boxes.
class MakePieceTest : public HistoryTest
{
protected:
    // Each call makes a separate point, so two lines built with Line share no point object and
    // their ends meet only by coordinates; the grid case shares nodes instead.
    CPointF* Pt(float x, float y)
    {
        CPointF* p = Store()->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    int Line(float x1, float y1, float x2, float y2) { return Store()->AddLine(Pt(x1, y1), Pt(x2, y2))->GetID(); }
    // A spline through the points, as the pen draws one.
    int Spline(const std::vector<std::pair<float, float>>& points)
    {
        CSpline* spline = Store()->AddSpline();
        for (const auto& p : points)
            spline->AddPoint(Pt(p.first, p.second));
        return spline->GetID();
    }

    // Keeps the ids in the order given, duplicates included, so the order in which ids are
    // collected can be tested.
    static wxArrayInt Ids(std::initializer_list<int> ids)
    {
        wxArrayInt out;
        for (int id : ids)
            out.Add(id);
        return out;
    }
    // Copies into a std::vector so EXPECT_EQ can compare and print the result.
    static std::vector<int> V(const wxArrayInt* ids) { return std::vector<int>(ids->begin(), ids->end()); }

    // The area the outline's objects enclose, walked end to end from the
    // first one; -1 when they do not join into a closed chain.
    float OutlineArea(const wxArrayInt& outline)
    {
        std::vector<float> xs, ys;
        for (int id : outline)
        {
            CPolylineF path;
            path.FromVector(Store()->GetObject(id));
            float fx = 0, fy = 0, lx = 0, ly = 0;
            path.GetPoint(0, fx, fy);
            path.GetPoint(path.GetCount() - 1, lx, ly);
            // A later object that does not start within 0.1 of the last point gathered is tried
            // reversed; if its end is also farther than 0.1, the chain is broken. For example, a
            // line drawn (0,5)→(10,5) after one ending at (10,5) is inverted and walked from
            // (10,5) to (0,5).
            if (!xs.empty() && CMathOp::Dist(xs.back(), ys.back(), fx, fy) > 0.1f)
            {
                if (CMathOp::Dist(xs.back(), ys.back(), lx, ly) > 0.1f)
                    return -1;
                path.Invert();
            }
            for (int i = 0; i < path.GetCount(); ++i)
            {
                float x = 0, y = 0;
                path.GetPoint(i, x, y);
                xs.push_back(x);
                ys.push_back(y);
            }
        }
        // The walk must come back within 0.1 of its first point; a single closed spline passes
        // this on its own. Each join point is pushed twice, once as an end and once as the next
        // start.
        if (xs.empty() || CMathOp::Dist(xs.front(), ys.front(), xs.back(), ys.back()) > 0.1f)
            return -1;
        return CMathOp::PolygonArea(xs.data(), ys.data(), int(xs.size()));
    }

    // Each case expects no box, except the grid case when the search was cut short.
    MessageBoxRecorder boxes;
};
} // namespace

TEST_F(MakePieceTest, TheRectangleIsTheOutlineAndItsDiagonalAnInnerLine)
{
    const int bottom = Line(0, 0, 10, 0), right = Line(10, 0, 10, 5), top = Line(10, 5, 0, 5),
              left = Line(0, 5, 0, 0), diagonal = Line(0, 0, 10, 5);
    CMakePiece maker(&garment);
    maker.AddObjects(Ids({bottom, right, top}));
    // top is collected twice and 9999 is an id with no object, so deduplication and unknown ids
    // are both exercised.
    maker.AddObjects(Ids({left, diagonal, top, 9999}));

    EXPECT_TRUE(maker.Make(false));
    // The outline keeps the order in which its objects were collected, and the diagonal, which is
    // not part of the chain, becomes the only inner line.
    EXPECT_EQ(V(maker.GetOutline()), (std::vector<int>{bottom, right, top, left}));
    EXPECT_EQ(V(maker.GetInner()), (std::vector<int>{diagonal}));
    EXPECT_FALSE(maker.WasCutShort());

    // Only inner lines: each collected once, the unknown id left out.
    EXPECT_FALSE(maker.Make(true));
    EXPECT_TRUE(maker.GetOutline()->IsEmpty());
    EXPECT_EQ(V(maker.GetInner()), (std::vector<int>{bottom, right, top, left, diagonal}));

    // After Clear nothing is collected, so Make(false) fails and leaves no inner lines.
    maker.Clear();
    EXPECT_FALSE(maker.Make(false));
    EXPECT_TRUE(maker.GetInner()->IsEmpty());
    EXPECT_TRUE(boxes.Shown().empty());
}

// The left side ends at (0, gap) while the bottom starts at (0, 0), so the gap equals the distance
// the 0.1 tolerance is tested against: 0.099 closes and 0.101 does not.
TEST_F(MakePieceTest, EndsMeetUpToATenthApart)
{
    struct Case
    {
        float gap;
        bool closes;
    };
    for (const Case c : {Case{0.099f, true}, Case{0.101f, false}})
    {
        SCOPED_TRACE(c.gap);
        history->GenNewData();
        // The left side stops short of the bottom's start.
        const wxArrayInt ids = Ids({Line(0, 0, 10, 0), Line(10, 0, 10, 5), Line(10, 5, 0, 5), Line(0, 5, 0, c.gap)});
        CMakePiece maker(&garment);
        maker.AddObjects(ids);
        EXPECT_EQ(maker.Make(false), c.closes);
        // On failure neither list is filled; the lines are not turned into inner lines.
        EXPECT_EQ(maker.GetOutline()->GetCount(), c.closes ? 4u : 0u);
        EXPECT_TRUE(maker.GetInner()->IsEmpty());
    }
}

// Each line runs 0.5 past both corners; the outline is still the four ids in collected order, with
// none left over as inner lines.
TEST_F(MakePieceTest, LinesOvershootingTheirCornersAreCutBackToTheRectangle)
{
    const wxArrayInt ids = Ids({Line(-0.5f, 0, 10.5f, 0), Line(10, -0.5f, 10, 5.5f), Line(10.5f, 5, -0.5f, 5),
                                Line(0, 5.5f, 0, -0.5f)});
    CMakePiece maker(&garment);
    maker.AddObjects(ids);
    ASSERT_TRUE(maker.Make(false));
    EXPECT_EQ(V(maker.GetOutline()), V(&ids));
    EXPECT_TRUE(maker.GetInner()->IsEmpty());
}

TEST_F(MakePieceTest, AClosedSplineCompetesByItsOwnArea)
{
    struct Case
    {
        float side;
        bool splineWins;
    };
    // The rectangle encloses 50.
    for (const Case c : {Case{12, true}, Case{4, false}})
    {
        SCOPED_TRACE(c.side);
        history->GenNewData();
        // The spline starts and ends at (20, 0), so it closes by itself and lies apart from the
        // rectangle. Side 12 encloses 144 and beats the rectangle's 50; side 4 encloses 16 and
        // loses.
        const int loop = Spline({{20, 0}, {20 + c.side, 0}, {20 + c.side, c.side}, {20, c.side}, {20, 0}});
        const wxArrayInt rectangle = Ids({Line(0, 0, 10, 0), Line(10, 0, 10, 5), Line(10, 5, 0, 5), Line(0, 5, 0, 0)});
        CMakePiece maker(&garment);
        maker.AddObjects(Ids({loop}));
        maker.AddObjects(rectangle);
        ASSERT_TRUE(maker.Make(false));
        if (c.splineWins)
        {
            EXPECT_EQ(V(maker.GetOutline()), std::vector<int>{loop});
            EXPECT_EQ(V(maker.GetInner()), V(&rectangle));
        }
        else
        {
            EXPECT_EQ(V(maker.GetOutline()), V(&rectangle));
            EXPECT_EQ(V(maker.GetInner()), std::vector<int>{loop});
        }
    }
}

// Both rectangles enclose 10 × 5 = 50; b is collected first and is kept as the outline.
TEST_F(MakePieceTest, OfTwoEqualAreasTheOneCollectedFirstWins)
{
    const wxArrayInt a = Ids({Line(0, 0, 10, 0), Line(10, 0, 10, 5), Line(10, 5, 0, 5), Line(0, 5, 0, 0)});
    const wxArrayInt b = Ids({Line(20, 0, 30, 0), Line(30, 0, 30, 5), Line(30, 5, 20, 5), Line(20, 5, 20, 0)});
    CMakePiece maker(&garment);
    maker.AddObjects(b);
    maker.AddObjects(a);
    ASSERT_TRUE(maker.Make(false));
    EXPECT_EQ(V(maker.GetOutline()), V(&b));
    EXPECT_EQ(V(maker.GetInner()), V(&a));
}

// The grid has 7 rows of 6 horizontal segments (42) and 7 columns of 6 vertical ones (42). The
// largest closed chain is the border, which encloses 36.
TEST_F(MakePieceTest, AGridOfUnitSegmentsEndsWithAnOutlineOrSaysTheSearchWasCutShort)
{
    // 6 x 6 cells: 42 horizontal and 42 vertical segments, each between
    // shared points.
    constexpr int k = 6;
    std::vector<std::vector<CPointF*>> nodes(k + 1);
    for (int y = 0; y <= k; ++y)
        for (int x = 0; x <= k; ++x)
            nodes[size_t(y)].push_back(Pt(float(x), float(y)));
    wxArrayInt ids;
    for (int y = 0; y <= k; ++y)
        for (int x = 0; x < k; ++x)
            ids.Add(Store()->AddLine(nodes[size_t(y)][size_t(x)], nodes[size_t(y)][size_t(x) + 1])->GetID());
    for (int x = 0; x <= k; ++x)
        for (int y = 0; y < k; ++y)
            ids.Add(Store()->AddLine(nodes[size_t(y)][size_t(x)], nodes[size_t(y) + 1][size_t(x)])->GetID());
    ASSERT_EQ(ids.GetCount(), 84u);

    CMakePiece maker(&garment);
    maker.AddObjects(ids);
    const bool made = maker.Make(false);
    // Whether the search finishes or is cut short, a true result always comes with an outline, and
    // all 84 ids are split between outline and inner lines.
    EXPECT_EQ(made, !maker.GetOutline()->IsEmpty());
    EXPECT_EQ(maker.GetOutline()->GetCount() + maker.GetInner()->GetCount(), made ? 84u : 0u);
    if (made)
    {
        // Any outline found encloses at least one unit cell.
        EXPECT_GT(OutlineArea(*maker.GetOutline()), 0.99f);
    }
    if (maker.WasCutShort())
    {
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    }
    else
    {
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_GE(OutlineArea(*maker.GetOutline()), 36 - 0.001f);
    }
}

// The small square touches the big one only at (10, 10). A figure eight through both would sum 100
// + 4 = 104, which would beat the big square alone if passing twice through one end were allowed.
TEST_F(MakePieceTest, AnOutlineNeverPassesTwiceThroughOneEnd)
{
    // A square with a small one hanging at its corner (10, 10): the figure
    // eight through both would count both areas.
    const wxArrayInt big = Ids({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)});
    const wxArrayInt small =
        Ids({Line(10, 10, 12, 10), Line(12, 10, 12, 12), Line(12, 12, 10, 12), Line(10, 12, 10, 10)});
    CMakePiece maker(&garment);
    maker.AddObjects(big);
    maker.AddObjects(small);
    ASSERT_TRUE(maker.Make(false));
    EXPECT_EQ(V(maker.GetOutline()), V(&big));
    EXPECT_EQ(V(maker.GetInner()), V(&small));
}

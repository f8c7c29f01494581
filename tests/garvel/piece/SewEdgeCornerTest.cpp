#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "garvel/piece/SewEdgeCorner.h"
#include "tests/garvel/piece/SeamFixture.h"

// The six corner treatments, on a convex right angle and on the concave
// corner of an L.
using SewEdgeCorner = SeamTest;

namespace {
const SeamTest::Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const SeamTest::Points kL = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
} // namespace

TEST_F(SewEdgeCorner, EachTypeJoinsTheSeamsAtARightAngle)
{
    // The bottom edge (width 1) runs into the corner (10, 0), the right edge
    // (width 2) leaves it; the other edges have no seam, so the far ends of
    // both seams close down to the outline.
    const double s5 = std::sqrt(5.0);
    struct Case
    {
        const char* what;
        unsigned long type;
        int flagEdge; // 0 bottom, 1 right, -1 none
        float length;
        Points bottom, right;
    } cases[] = {
        {"NoAngle: where the offset lines cross", CSewEdgeCorner::NOANGLE, -1, 0,
         {{0, 0}, {0, -1}, {10, -1}, {12, -1}}, {{12, -1}, {12, 0}, {12, 10}, {10, 10}}},
        {"unknown types join like NoAngle", 17, -1, 0, {{0, 0}, {0, -1}, {10, -1}, {12, -1}},
         {{12, -1}, {12, 0}, {12, 10}, {10, 10}}},
        {"TurnOver the bottom: the side seam mirrored up the hem", CSewEdgeCorner::TURNOVER, 0, 0,
         {{0, 0}, {0, -1}, {10, -1}, {12, -1}, {12, 0}}, {{12, 0}, {12, 10}, {10, 10}}},
        {"TurnOver the side", CSewEdgeCorner::TURNOVER, 1, 0, {{0, 0}, {0, -1}, {10, -1}},
         {{10, -1}, {12, -1}, {12, 0}, {12, 10}, {10, 10}}},
        {"Apeak without length: squared off on the bottom's line", CSewEdgeCorner::APEAK, 0, 0,
         {{0, 0}, {0, -1}, {10, -1}, {12, -1}, {12, 0}}, {{12, 0}, {12, 10}, {10, 10}}},
        {"Apeak 3 along the bottom's line", CSewEdgeCorner::APEAK, 0, 3,
         {{0, 0}, {0, -1}, {10, -1}, {13, -1}, {13, 0}}, {{13, 0}, {12, 0}, {12, 10}, {10, 10}}},
        {"Solid box of 3", CSewEdgeCorner::SOLID, -1, 3, {{0, 0}, {0, -1}, {10, -1}, {13, -1}, {13, -3}},
         {{13, -3}, {12, -3}, {12, 0}, {12, 10}, {10, 10}}},
        {"Mirror: a cut through the corner point", CSewEdgeCorner::MIRROR, -1, 0,
         {{0, 0}, {0, -1}, {8, -1}, {10, 0}}, {{10, 0}, {12, 1}, {12, 10}, {10, 10}}},
        // At a right angle both moved notch lines are one line, through C
        // moved out by 1, where the two seams meet.
        {"Mirror moved out by 1", CSewEdgeCorner::MIRROR, -1, 1, {{0, 0}, {0, -1}, {8 + s5, -1}, {10 + 1 / s5, -2 / s5}},
         {{10 + 1 / s5, -2 / s5}, {12, (2 - s5) / 2}, {12, 10}, {10, 10}}},
        {"Extend: each to the other's outline", CSewEdgeCorner::EXTEND, -1, 0,
         {{0, 0}, {0, -1}, {10, -1}, {12, 0}}, {{12, 0}, {12, 10}, {10, 10}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        CPiece* piece = Polygon(kSquare, 0, ("P" + std::to_string(n++)).c_str());
        CDataObj* bottom = Edge(piece, 0);
        CDataObj* right = Edge(piece, 1);
        piece->SetSewEdge(bottom, 1, 1);
        piece->SetSewEdge(right, 2, 2);
        const int flag = c.flagEdge < 0 ? -1 : Edge(piece, c.flagEdge)->GetID();
        ASSERT_TRUE(piece->SetCornerData(bottom->Point(1), c.type, flag, c.length));
        piece->UpdateSewEdge();
        ExpectPoints(SeamPoints(piece, 0), c.bottom, 1e-4, std::string(c.what) + ", bottom");
        ExpectPoints(SeamPoints(piece, 1), c.right, 1e-4, std::string(c.what) + ", right");
    }
}

TEST_F(SewEdgeCorner, EachTypeTrimsSeamsThatCrossAtAConcaveCorner)
{
    for (unsigned long type = 1; type <= 6; ++type)
    {
        CPiece* piece = Polygon(kL, 0, ("L" + std::to_string(type)).c_str());
        CDataObj* in = Edge(piece, 2); // (20, 10) to (10, 10); edge 3 leaves the corner
        piece->ResetSewEdge(1);
        ASSERT_TRUE(piece->SetCornerData(in->Point(1), type, in->GetID(), 2));
        piece->UpdateSewEdge();
        const std::string what = "type " + std::to_string(type);
        Points a = SeamPoints(piece, 2), b = SeamPoints(piece, 3);
        ASSERT_GE(a.size(), 2u) << what;
        ASSERT_GE(b.size(), 2u) << what;
        ExpectPoints({a.back()}, {{11, 11}}, 1e-4, what);
        ExpectPoints({b.front()}, {{11, 11}}, 1e-4, what);
        EXPECT_NEAR(a[a.size() - 2].second, 11, 1e-4) << what << Show(a);
        EXPECT_NEAR(b[1].first, 11, 1e-4) << what << Show(b);
        CheckSeamOutline(piece, what);
    }
}

TEST_F(SewEdgeCorner, NearlyStraightCornersAndSeamsThatNeverMeet)
{
    // The bottom in two parts meeting at (5, 0) in a straight line, with
    // widths 1 and 2.
    const Points pts = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    {
        CPiece* piece = Polygon(pts, 0, "straight");
        piece->SetSewEdge(Edge(piece, 0), 1, 1);
        piece->SetSewEdge(Edge(piece, 1), 2, 2);
        piece->UpdateSewEdge();
        // NoAngle joins the first straight to the second's end.
        ExpectPoints(SeamPoints(piece, 0), {{0, 0}, {0, -1}, {5, -1}, {5, -2}});
        ExpectPoints(SeamPoints(piece, 1), {{5, -2}, {10, -2}, {10, 0}});
    }
    // Mirror: the two seams mirrored into the piece are parallel and never
    // meet, even lengthened by 1000: both stay as they were.
    CPiece* piece = Polygon(pts, 0, "mirror");
    CDataObj* first = Edge(piece, 0);
    CDataObj* second = Edge(piece, 1);
    piece->SetSewEdge(first, 1, 1);
    piece->SetSewEdge(second, 2, 2);
    ASSERT_TRUE(piece->SetCornerData(first->Point(1), CSewEdgeCorner::MIRROR, -1, 0.5f));
    piece->GetSewEdge(first)->GenData();
    piece->GetSewEdge(second)->GenData();
    const Points before0 = SeamPoints(piece, 0), before1 = SeamPoints(piece, 1);
    CSewEdge& allowance = piece->GetSewEdgeObj();
    EXPECT_TRUE(allowance.GetSewEdgeCorner(first->Point(1)->GetID())->GenData(&allowance));
    ExpectPoints(SeamPoints(piece, 0), before0, 0);
    ExpectPoints(SeamPoints(piece, 1), before1, 0);
}

TEST_F(SewEdgeCorner, OneSeamedEdgeClosesDownToTheCorner)
{
    struct Case
    {
        const char* what;
        unsigned long type;
        bool flagged;
        Points bottom;
    } cases[] = {
        {"NoAngle: onto the neighbour's line, then the corner", CSewEdgeCorner::NOANGLE, false,
         {{0, 0}, {0, -1}, {10, -1}, {10, 0}}},
        {"Apeak: the corner point", CSewEdgeCorner::APEAK, false, {{0, 0}, {0, -1}, {10, -1}, {10, 0}}},
        {"TurnOver of the flag edge: the neighbour's outline mirrored", CSewEdgeCorner::TURNOVER, true,
         {{0, 0}, {0, -1}, {10, -1}, {10, 0}}},
        {"Solid", CSewEdgeCorner::SOLID, false, {{0, 0}, {0, -1}, {10, -1}, {10, 0}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A slanted right side shows where the neighbour's line matters.
        CPiece* piece = Polygon({{0, 0}, {10, 0}, {12, 10}, {0, 10}}, 0, ("P" + std::to_string(n++)).c_str());
        CDataObj* bottom = Edge(piece, 0);
        piece->SetSewEdge(bottom, 1, 1);
        piece->SetCornerData(bottom->Point(1), c.type, c.flagged ? bottom->GetID() : -1, 0);
        piece->UpdateSewEdge();
        Points expected = c.bottom;
        if (c.type == CSewEdgeCorner::NOANGLE || c.type == CSewEdgeCorner::SOLID)
            expected = {{0, 0}, {0, -1}, {9.8, -1}, {10, 0}}; // the slanted side's line at y = -1
        if (c.type == CSewEdgeCorner::TURNOVER)
            expected = {{0, 0}, {0, -1}, {10, -1}, {10.2, -1}, {10, 0}}; // the side mirrored under the bottom
        ExpectPoints(SeamPoints(piece, 0), expected, 1e-4, c.what);
    }
}

TEST_F(SewEdgeCorner, CornersOfSplineEdges)
{
    // A square whose right side bulges out as a spline: the corners at its
    // ends join the bottom and top seams on the spline's tangent lines. (The
    // box and mirror treatments are made for right angles: at these obtuse
    // corners their lines cross the neighbouring seam.)
    for (unsigned long type : {1, 2, 3, 6})
    {
        const std::string name = "S" + std::to_string(type);
        CPiece* piece = store.AddPiece(name);
        CPointF* p0 = Pt(0, 0);
        CPointF* p1 = Pt(10, 0);
        CPointF* p2 = Pt(10, 10);
        CPointF* p3 = Pt(0, 10);
        CSpline* side = store.AddSpline();
        side->AddPoint(p1);
        side->AddPoint(Pt(12, 5));
        side->AddPoint(p2);
        for (CDataObj* o : {static_cast<CDataObj*>(store.AddLine(p0, p1)), static_cast<CDataObj*>(side),
                            static_cast<CDataObj*>(store.AddLine(p2, p3)), static_cast<CDataObj*>(store.AddLine(p3, p0))})
            piece->AddObject(CPiece::FRAME, o);
        piece->ResetSewEdge(1);
        piece->SetCornerData(p1, type, Edge(piece, 0)->GetID(), 0.5f);
        piece->SetCornerData(p2, type, side->GetID(), 1.5f);
        piece->UpdateSewEdge();
        CheckSeamOutline(piece, "type " + std::to_string(type));
    }
}

TEST_F(SewEdgeCorner, CornerDataThroughThePiece)
{
    CPiece* piece = Polygon(kSquare);
    CDataObj* bottom = Edge(piece, 0);
    unsigned long type = 0;
    int flag = 0;
    float length = 0;
    EXPECT_FALSE(piece->GetCornerData(bottom->Point(1), type, flag, length));
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(length, 1.0f);
    // Only a corner of the frame takes corner data.
    CLine* inner = Line(2, 2, 5, 5);
    piece->AddObject(CPiece::INNER, inner);
    EXPECT_FALSE(piece->SetCornerData(inner->Point(0), 4, -1, 1));
    EXPECT_FALSE(piece->SetCornerData(999, 4, -1, 1));
    EXPECT_FALSE(piece->GetCornerData(static_cast<CPointF*>(nullptr), type, flag, length));
    EXPECT_TRUE(piece->SetCornerData(bottom->Point(1), 4, bottom->GetID(), 2.5f));
    EXPECT_TRUE(piece->GetCornerData(bottom->Point(1), type, flag, length));
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(flag, bottom->GetID());
    EXPECT_EQ(length, 2.5f);

    int first = 0, second = 0;
    EXPECT_TRUE(piece->GetCornerEdge(bottom->Point(1)->GetID(), first, second));
    EXPECT_EQ(first, bottom->GetID());
    EXPECT_EQ(second, Edge(piece, 1)->GetID());
    EXPECT_FALSE(piece->GetCornerEdge(inner->Point(0)->GetID(), first, second));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);

    CSewEdgeCorner corner(piece);
    corner.SetType(7, 5, 3, 1.25f);
    std::unique_ptr<CSewEdgeCorner> clone(corner.Clone(nullptr));
    EXPECT_EQ(clone->GetLength(), 1.25f);
    EXPECT_EQ(clone->GetType(), 5u);
    EXPECT_EQ(clone->GetFlagEdge(), 3);
    EXPECT_EQ(clone->GetPointID(), 7);
    EXPECT_EQ(clone->GetPiece(), nullptr);
    // Without an allowance, a piece or a point there is nothing to join.
    EXPECT_FALSE(corner.GenData(nullptr));
    EXPECT_FALSE(clone->GenData(&piece->GetSewEdgeObj()));
    CSewEdgeCorner nowhere(piece);
    EXPECT_FALSE(nowhere.GenData(&piece->GetSewEdgeObj()));
}

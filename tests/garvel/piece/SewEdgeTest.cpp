/*
 * Exercises a piece's seam allowance through the shared seam fixture. The two outline tests build
 * straight and spline-edged pieces, give every edge one width with ResetSewEdge and check the seam
 * outline; for straight pieces its area is also compared with a Clipper offset of the same points.
 * The other tests drive the allowance through its piece: per-edge widths and their deletion,
 * corners that follow point and edge renames, sections on frame edges, deep copies and assignment,
 * and offsetting and unit conversion. Corner counts are checked only after UpdateSewEdge or
 * ResetSewEdge has built the seam.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "garvel/piece/SewEdge.h"
#include "tests/garvel/piece/SeamFixture.h"

// The allowance of whole pieces: seam outlines of hard shapes, element
// bookkeeping and the piece's forwarding members.
using SewEdge = SeamTest;

namespace {
// A 10 by 10 square listed counterclockwise from the origin; the tests take its edge 0 as the
// bottom, (0,0) to (10,0), and edge 1 as the right side.
const SeamTest::Points kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Takes the points by value so the caller's list stays as it is; reversing the square's
// counterclockwise order makes it clockwise.
SeamTest::Points Reversed(SeamTest::Points pts)
{
    std::reverse(pts.begin(), pts.end());
    return pts;
}
} // namespace

TEST_F(SewEdge, OutlinesOfStraightPiecesAreSimpleAndAgreeWithAPolygonLibrary)
{
    // Several shapes make the offset meet itself: the notch from x 8 to 12 is 4 wide, so two 2.5
    // seams (5 together) overlap inside it, and the slanted notch is only 2 wide at its bottom
    // against 2 + 2. The 0.01 steps, chamfer and edge put tiny segments between corners.
    struct Shape
    {
        const char* name;
        Points pts;
        float width;
    } shapes[] = {
        {"square", kSquare, 1},
        {"L shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 1.5f},
        {"notched rectangle", {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {12, 6}, {8, 6}, {8, 10}, {0, 10}}, 1},
        {"notch narrower than the seams", {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {12, 6}, {8, 6}, {8, 10}, {0, 10}}, 2.5f},
        {"slanted notch narrower than the seams", {{0, 0}, {20, 0}, {20, 10}, {12, 10}, {11, 4}, {9, 4}, {8, 10}, {0, 10}}, 2},
        {"two notches, one slanted", {{0, 0}, {30, 0}, {30, 10}, {24, 10}, {22, 5}, {20, 10}, {12, 10}, {12, 4},
                                      {8, 4}, {8, 10}, {0, 10}}, 0.8f},
        {"a 0.01 step in the bottom", {{0, 0}, {10, 0}, {10, 0.01}, {20, 0.01}, {20, 10}, {0, 10}}, 1},
        {"a 0.01 chamfer", {{0, 0}, {9.99, 0}, {10, 0.01}, {10, 10}, {0, 10}}, 1},
        {"a 0.01 edge between two slants", {{0, 0}, {10, 0}, {14, 5}, {14.01, 5}, {18, 0}, {28, 0}, {28, 12}, {0, 12}}, 1},
        {"obtuse and acute corners", {{0, 0}, {12, 0}, {16, 3}, {14, 11}, {3, 9}}, 2},
    };
    // Gives each piece a distinct name, P0 to P59, for 10 shapes, 2 directions and 3 flip masks.
    int n = 0;
    for (const Shape& s : shapes)
        for (bool reversed : {false, true})
            for (unsigned flips : {0u, 0x55u, 0x2Au})
            {
                const std::string what = std::string(s.name) + (reversed ? ", clockwise" : "") + ", flips " +
                                         std::to_string(flips);
                const Points pts = reversed ? Reversed(s.pts) : s.pts;
                // The same outline is tried with each of the three flip masks; the expected area
                // does not depend on the mask.
                CPiece* piece = Polygon(pts, flips, ("P" + std::to_string(n++)).c_str());
                piece->ResetSewEdge(s.width);
                const Points seam = CheckSeamOutline(piece, what);
                // The expected area is taken from s.pts, not the reversed copy, so clockwise input
                // must give the same area; the tolerance is relative, about 0.0014 for an area
                // near 140.
                const double expected = ClipperOffsetArea(s.pts, s.width);
                EXPECT_NEAR(Area(seam), expected, expected * 1e-5) << what;
            }
}

TEST_F(SewEdge, OutlinesWithSplineEdgesAreSimple)
{
    // Rectangles 20 wide whose top edge is a spline: a deep narrow dip
    // whose offset loops, an overhang that turns back over the piece, and
    // a wave.
    struct Shape
    {
        const char* name;
        Points top; // inner control points, from (20, 10) to (0, 10)
        float width;
    } shapes[] = {
        {"narrow dip", {{13, 10}, {10.5, 3}, {10, 2.5}, {9.5, 3}, {7, 10}}, 1.5f},
        {"overhang turning back", {{26, 14}, {22, 20}, {12, 19}, {6, 14}}, 1},
        {"turns back on itself", {{24, 16}, {18, 18}, {20, 13}, {12, 16}, {4, 14}}, 1},
        {"wave", {{15, 12}, {10, 9}, {5, 12}}, 1},
    };
    int n = 0;
    for (const Shape& s : shapes)
        for (bool flipSpline : {false, true})
        {
            const std::string what = std::string(s.name) + (flipSpline ? ", spline drawn backward" : "");
            // Each run adds a fresh piece, S0 to S7, to the store.
            CPiece* piece = store.AddPiece("S" + std::to_string(n++));
            // The frame runs p0, p1, p2, the spline, p3 and back to p0, so the spline must start
            // at (20,10) and end at (0,10); reversing ctrl draws the same curve from its other
            // end.
            CPointF* p0 = Pt(0, 0);
            CPointF* p1 = Pt(20, 0);
            CPointF* p2 = Pt(20, 10);
            CPointF* p3 = Pt(0, 10);
            std::vector<CPointF*> ctrl = {p2};
            for (const auto& p : s.top)
                ctrl.push_back(Pt(float(p.first), float(p.second)));
            ctrl.push_back(p3);
            if (flipSpline)
                std::reverse(ctrl.begin(), ctrl.end());
            CSpline* top = store.AddSpline();
            for (CPointF* p : ctrl)
                top->AddPoint(p);
            // The cast gives the initializer list a single element type; the objects are added in
            // order around the outline.
            for (CDataObj* o : {static_cast<CDataObj*>(store.AddLine(p0, p1)), static_cast<CDataObj*>(store.AddLine(p1, p2)),
                                static_cast<CDataObj*>(top), static_cast<CDataObj*>(store.AddLine(p3, p0))})
                piece->AddObject(CPiece::FRAME, o);
            // Only the outline's simplicity is checked for splines; no area is compared.
            piece->ResetSewEdge(s.width);
            CheckSeamOutline(piece, what);
        }
}

TEST_F(SewEdge, SettingAndDeletingEdgeInformation)
{
    CPiece* piece = Polygon(kSquare);
    CDataObj* bottom = Edge(piece, 0);
    CDataObj* right = Edge(piece, 1);
    CSewEdge& allowance = piece->GetSewEdgeObj();
    EXPECT_TRUE(allowance.IsEmpty());
    // s and e start at 5 so the test sees a failed lookup set both to 0 rather than leave them.
    float s = 5, e = 5;
    EXPECT_FALSE(piece->GetSewEdge(static_cast<CDataObj*>(nullptr), s, e));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(piece->GetSewEdge(static_cast<CDataObj*>(nullptr)), nullptr);

    // Bottom gets start width 1 and end width 2, returned in that order; the three corners are at
    // (0,0), the shared (10,0) and (10,10).
    piece->SetSewEdge(bottom, 1, 2);
    piece->SetSewEdge(right, 1, 1);
    EXPECT_TRUE(piece->GetSewEdge(bottom, s, e));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 2);
    piece->UpdateSewEdge();
    // Every end of a seamed edge has a corner.
    EXPECT_EQ(allowance.GetCorners().size(), 3u);
    // The corner at the right edge's far end, (10,10), gets type 3 with the bottom as its flag
    // edge.
    piece->SetCornerData(right->Point(1), 3, bottom->GetID(), 1);

    // Zero widths delete the edge's seam and its corners, and corners that
    // fold on it.
    piece->SetSewEdge(right, 0, 0.000001f);
    // An end width of 0.000001 still deletes the seam; of the three corners only the one at (0,0)
    // stays, so the shared corner at (10,0) goes although the bottom keeps its seam, and so does
    // the one flagged with the bottom.
    EXPECT_EQ(piece->GetSewEdge(right), nullptr);
    EXPECT_EQ(allowance.GetCorners().size(), 1u);
    EXPECT_NE(allowance.GetSewEdgeCorner(bottom->Point(0)->GetID()), nullptr);

    // A frame edge taken out of the piece takes its seam along.
    piece->SetCornerData(bottom->Point(1), 3, right->GetID(), 1);
    // The corner just set at (10,0) is flagged with the right edge, whose seam is already gone;
    // removing the bottom still leaves no corners.
    piece->RemoveObject(bottom);
    EXPECT_TRUE(allowance.IsEmpty());
    EXPECT_TRUE(allowance.GetCorners().empty());

    // Information about an object the store does not have stays.
    allowance.SetSewEdgeData(999, 1, 1);
    // 999 names no object in the store; zero widths given by id leave its entry in place.
    piece->SetSewEdge(999, 0, 0);
    EXPECT_NE(allowance.GetSewEdgeData(999), nullptr);
    // ... until the seam is made: then the missing edge is dropped.
    piece->UpdateSewEdge();
    EXPECT_EQ(allowance.GetSewEdgeData(999), nullptr);
}

TEST_F(SewEdge, CornersFollowThePiece)
{
    CPiece* piece = Polygon(kSquare);
    CDataObj* bottom = Edge(piece, 0);
    piece->ResetSewEdge(1);
    CSewEdge& allowance = piece->GetSewEdgeObj();
    // All four sides are seamed, so each of the four vertices has a corner.
    EXPECT_EQ(allowance.GetCorners().size(), 4u);
    const int corner = bottom->Point(1)->GetID();
    // Type 4, flagged with the bottom and of length 2, at (10,0).
    piece->SetCornerData(corner, 4, bottom->GetID(), 2);
    // A corner at a point that is no longer the piece's goes; the ends of
    // seamed edges get NoAngle corners.
    allowance.SetSewEdgeCornerType(Pt(50, 50)->GetID(), 2, -1, 0);
    // The corner at (50,50), a point on no edge of the piece, is dropped, bringing the count back
    // to 4, while the type set at (10,0) survives the update.
    piece->UpdateSewEdge();
    EXPECT_EQ(allowance.GetCorners().size(), 4u);
    unsigned long type = 0;
    int flag = 0;
    float length = 0;
    EXPECT_TRUE(allowance.GetSewEdgeCornerType(corner, type, flag, length));
    EXPECT_EQ(type, 4u);

    // Renaming points and edges.
    CPointF* moved = Pt(10, 0);
    // ReplacePt moves both the corner's key and its stored point id; replacing an id by itself
    // keeps the corner.
    allowance.ReplacePt(corner, moved->GetID());
    EXPECT_EQ(allowance.GetSewEdgeCorner(corner), nullptr);
    EXPECT_EQ(allowance.GetSewEdgeCorner(moved->GetID())->GetPointID(), moved->GetID());
    allowance.ReplacePt(moved->GetID(), moved->GetID());
    EXPECT_NE(allowance.GetSewEdgeCorner(moved->GetID()), nullptr);

    // A new line with the bottom's coordinates; ReplaceEdge moves the seam entry to it and
    // retargets the corner flagged with the bottom.
    CLine* other = Line(0, 0, 10, 0);
    piece->ReplaceEdge(bottom, other);
    EXPECT_EQ(piece->GetSewEdge(bottom), nullptr);
    ASSERT_NE(piece->GetSewEdge(other), nullptr);
    EXPECT_EQ(piece->GetSewEdge(other)->GetID(), other->GetID());
    EXPECT_EQ(allowance.GetSewEdgeCorner(moved->GetID())->GetFlagEdge(), other->GetID());
    // An edge put in its own place keeps its seam.
    piece->ReplaceEdge(other, other);
    EXPECT_NE(piece->GetSewEdge(other), nullptr);
    // ReplaceFlagEdge changes only flag ids; 77 needs no object in the store.
    piece->ReplaceFlagEdge(other->GetID(), 77);
    EXPECT_EQ(allowance.GetSewEdgeCorner(moved->GetID())->GetFlagEdge(), 77);
}

TEST_F(SewEdge, SectionsThroughThePiece)
{
    CPiece* piece = Polygon(kSquare);
    CDataObj* bottom = Edge(piece, 0);
    MULEDGE section;
    section.edgeWidth = 3;
    section.edgeLength = 0.5f;
    MULEDGE got;
    // edgeWidth starts at 9 so the test sees a failed get reset it to 2 and edgeId to -1.
    got.edgeWidth = 9;
    // No seam yet, or not a frame edge: no section.
    EXPECT_FALSE(piece->SetMulEdge(bottom, &section));
    EXPECT_FALSE(piece->GetMulEdge(bottom, &got));
    EXPECT_EQ(got.edgeWidth, 2.0f);
    got.edgeWidth = 9;
    EXPECT_FALSE(piece->GetMulEdge(static_cast<CDataObj*>(nullptr), &got));
    EXPECT_EQ(got.edgeWidth, 2.0f);
    EXPECT_EQ(got.edgeId, -1);
    // An inner line with its own seam still takes no section; SetMulEdge needs a seamed frame
    // edge.
    CLine* inner = Line(2, 2, 4, 4);
    piece->AddObject(CPiece::INNER, inner);
    piece->SetSewEdge(inner, 1, 1);
    EXPECT_FALSE(piece->SetMulEdge(inner, &section));

    piece->SetSewEdge(bottom, 1, 1);
    EXPECT_TRUE(piece->SetMulEdge(bottom, &section));
    EXPECT_TRUE(piece->GetMulEdge(bottom, &got));
    EXPECT_EQ(got.edgeId, bottom->GetID());
    EXPECT_EQ(got.edgeWidth, 3);
    EXPECT_TRUE(piece->RemoveMulEdge(bottom));
    EXPECT_FALSE(piece->GetMulEdge(bottom, &got));
    // RemoveMulEdge is false for edge 2, which never had a section, and for null.
    EXPECT_FALSE(piece->RemoveMulEdge(Edge(piece, 2)));
    EXPECT_FALSE(piece->RemoveMulEdge(static_cast<CDataObj*>(nullptr)));
}

TEST_F(SewEdge, CopiesAreDeepAndSelfAssignmentKeepsTheAllowance)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1);
    MULEDGE section;
    section.edgeWidth = 2.5f;
    piece->SetMulEdge(Edge(piece, 0), &section);
    piece->SetCornerData(Edge(piece, 0)->Point(1), 4, -1, 2);
    piece->UpdateSewEdge();
    CSewEdge& allowance = piece->GetSewEdgeObj();
    // The saved bytes are the reference for both self-assignment and the copy.
    CMemFile before;
    allowance.Save(&before);

    CSewEdge& same = allowance;
    // Assignment through a reference to itself must not clear the allowance before copying; the
    // saved bytes must match.
    allowance = same;
    CMemFile after;
    allowance.Save(&after);
    EXPECT_EQ(RecordBytes::Of(after), RecordBytes::Of(before));

    CPiece other(&store);
    CSewEdge copy(&other);
    copy = allowance;
    // Destroying the source after the copy shows the copy holds its own edge and corner objects,
    // each pointing at the copy's piece.
    allowance.Destroy();
    CMemFile copied;
    copy.Save(&copied);
    EXPECT_EQ(RecordBytes::Of(copied), RecordBytes::Of(before));
    for (const auto& e : copy.GetEdges())
        EXPECT_EQ(e.second->GetPiece(), &other);
    for (const auto& c : copy.GetCorners())
        EXPECT_EQ(c.second->GetPiece(), &other);

    // Copy construction keeps the source's piece; SetPiece then repoints every edge.
    CSewEdge constructed(copy);
    EXPECT_EQ(constructed.GetPiece(), &other);
    EXPECT_EQ(constructed.GetEdges().size(), 4u);
    constructed.SetPiece(piece);
    for (const auto& e : constructed.GetEdges())
        EXPECT_EQ(e.second->GetPiece(), piece);
}

TEST_F(SewEdge, PieceAssignmentCarriesTheAllowance)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1.5f);
    CDataManage other(&garment);
    CPiece copy(&other);
    // The copy lives under another data manager, yet the original piece's edge ids still find
    // their widths in it, here 1.5 on edge 2.
    copy = piece;
    EXPECT_EQ(copy.GetSewEdgeObj().GetEdges().size(), 4u);
    for (const auto& e : copy.GetSewEdgeObj().GetEdges())
        EXPECT_EQ(e.second->GetPiece(), &copy);
    float s = 0, e = 0;
    EXPECT_TRUE(copy.GetSewEdge(Edge(piece, 2)->GetID(), s, e));
    EXPECT_EQ(s, 1.5f);
}

TEST_F(SewEdge, MovedAndConvertedWithThePiece)
{
    CPiece* piece = Polygon(kSquare);
    piece->ResetSewEdge(1);
    piece->SetCornerData(Edge(piece, 0)->Point(1), 4, -1, 2);
    CSewEdge& allowance = piece->GetSewEdgeObj();
    const Points before = SeamPoints(piece, 0);
    // Every seam point of edge 0 shifts by (5, -2).
    allowance.Offset(5, -2);
    Points after = SeamPoints(piece, 0);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_FLOAT_EQ(after[i].first, before[i].first + 5);
        EXPECT_FLOAT_EQ(after[i].second, before[i].second - 2);
    }
    // From centimetres to millimetres scales by 10: width 1 becomes 10, corner length 2 becomes
    // 20, and the first seam point's x becomes ten times its offset value.
    piece->ChangeUnit(UNIT_CM, UNIT_MM);
    float s = 0, e = 0;
    piece->GetSewEdge(Edge(piece, 0), s, e);
    EXPECT_FLOAT_EQ(s, 10);
    EXPECT_FLOAT_EQ(allowance.GetSewEdgeCorner(Edge(piece, 0)->Point(1)->GetID())->GetLength(), 20);
    EXPECT_FLOAT_EQ(float(SeamPoints(piece, 0)[0].first), float(after[0].first * 10));
}

#include <gtest/gtest.h>

#include <cmath>

#include "garvel/piece/ObjChain.h"
#include "output/PolylineFBase.h"
#include "tests/garvel/drawing/StoreFixture.h"

using ObjChain = StoreTest;

namespace {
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
    ASSERT_TRUE(chain.Sort());
    wxArrayDouble x, y;
    chain.GetPoints(x, y);
    ASSERT_EQ(x.GetCount(), 5u);
    EXPECT_EQ(x[0], x[4]);
    EXPECT_EQ(y[0], y[4]);

    CPiece* piece = PieceOf(r);
    EXPECT_FLOAT_EQ(piece->GetArea(), 12);
    EXPECT_FLOAT_EQ(piece->GetPerimeter(), 14);
    EXPECT_TRUE(piece->PtInPiece(2, 1));
    EXPECT_FALSE(piece->PtInPiece(5, 1));
    double* contour = nullptr;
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
    EXPECT_FLOAT_EQ(piece->GetArea(), 96);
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
    EXPECT_EQ(x.GetCount(), 51u);
    const double polygon = 0.5 * 50 * 4 * std::sin(2 * M_PI / 50);
    EXPECT_NEAR(piece->GetArea(), polygon, 1e-3);
}

TEST_F(PieceGeometry, SplitsAndInnerObjects)
{
    Rect r = Rectangle(0, 0, 10, 10);
    CPiece* piece = PieceOf(r);
    EXPECT_TRUE(piece->CanSplit(Line(5, -1, 5, 11)));
    EXPECT_FALSE(piece->CanSplit(Line(-1, 1, 1, -1))); // touches one corner
    EXPECT_FALSE(piece->CanSplit(r.top));
    EXPECT_FALSE(piece->CanSplit(nullptr));

    // End points on the outline count as inside.
    CLine* inner = store.AddLine(r.bottom->GetPt1(), Pt(5, 5));
    EXPECT_TRUE(piece->ObjectInPiece(inner));
    EXPECT_FALSE(piece->ObjectInPiece(Line(5, 5, 15, 5)));

    float a = 7, b = 7, c = 7, d = 7;
    store.AddPiece("empty")->GetBoundBox(a, b, c, d);
    EXPECT_EQ(a, 7);
    wxArrayInt pts;
    EXPECT_EQ(piece->GetAllPoints(pts), 4);
}

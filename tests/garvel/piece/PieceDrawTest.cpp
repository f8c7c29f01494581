#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFillGrid.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/support/GlTest.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
// Pieces of size M (drawn in white) on a 200 x 120 canvas: model units are
// ten pixels.
class PieceDrawing : public GlTest
{
protected:
    PieceDrawing() : store(&garment)
    {
        garment.GetSizeGrid()->AddColumn("M", 60)->SetColor(0xFFFFFF);
        store.SetSize("M");
    }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = store.GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }

    // A piece framed by lines through the points, closed.
    CPiece* Polygon(const std::vector<std::pair<float, float>>& pts, const char* name = "P")
    {
        CPiece* piece = store.AddPiece(name);
        std::vector<CPointF*> corners;
        for (const auto& p : pts)
            corners.push_back(Pt(p.first, p.second));
        for (size_t k = 0; k < corners.size(); ++k)
            piece->AddObject(CPiece::FRAME, store.AddLine(corners[k], corners[(k + 1) % corners.size()]));
        return piece;
    }

    // The 18 x 10 rectangle from (1, 1), its grain 6 long from its middle.
    CPiece* Rectangle(const char* name = "P")
    {
        CPiece* piece = Polygon({{1, 1}, {19, 1}, {19, 11}, {1, 11}}, name);
        piece->SetGrainLength(6);
        piece->SetTextHeight(1.2f);
        return piece;
    }

    std::vector<unsigned char> Drawn(CPiece* piece, bool seamWidths = false)
    {
        Clear();
        piece->Draw(true, false, true, seamWidths, 0xFFFF80);
        return Pixels();
    }

    // Runs what was left for after the drawing, as the event loop would.
    static void AfterDrawing() { wxTheApp->ProcessPendingEvents(); }

    CGarment garment;
    CDataManage store;
};

using Colour = std::array<unsigned char, 3>;
const Colour Black = {0, 0, 0};

// The interior of a selected piece: (0.1, 0.4, 0.1).
bool IsSelectedFill(const Colour& c)
{
    return c[0] >= 25 && c[0] <= 26 && c[1] == 102 && c[2] == c[0];
}

// Whether the two pictures differ anywhere in the box (pixels, from the
// lower left, bounds included).
bool DifferIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, int x0, int y0,
              int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int k = 0; k < 3; ++k)
            {
                const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x)) + size_t(k);
                if (a[i] != b[i])
                    return true;
            }
    return false;
}
} // namespace

TEST_F(PieceDrawing, AnInvisiblePieceDrawsNothing)
{
    CPiece* piece = Rectangle();
    piece->SetMaterial("Wool");
    piece->ResetSewEdge(0.5f);
    piece->Select(true);
    piece->Show(false);
    piece->Draw(true, true, true, true, 0xFFFF80);
    EXPECT_TRUE(DrawnColours().empty());

    piece->Show(true);
    piece->Draw(true, false, false, false, 0xFFFF80);
    EXPECT_TRUE(DrawnNear(100, 10));  // the bottom edge
    EXPECT_TRUE(DrawnNear(190, 60));  // the right edge
    EXPECT_TRUE(DrawnNear(130, 60));  // the grain's shaft
    EXPECT_TRUE(IsSelectedFill(PixelAt(60, 30)));
}

TEST_F(PieceDrawing, ASelectedPieceIsFilledExceptItsHole)
{
    CPiece* piece = Rectangle();
    CPointF* h[4] = {Pt(3, 3), Pt(7, 3), Pt(7, 7), Pt(3, 7)};
    for (int k = 0; k < 4; ++k)
        piece->AddObject(CPiece::HOLE, store.AddLine(h[k], h[(k + 1) % 4]));
    piece->SetGrainPos(4, 0); // the grain away from the hole
    piece->Select(true);
    Drawn(piece);
    EXPECT_TRUE(IsSelectedFill(PixelAt(150, 30)));
    EXPECT_EQ(PixelAt(50, 50), Black); // inside the hole
    EXPECT_TRUE(DrawnNear(30, 50));    // the hole's edge

    piece->Select(false);
    Drawn(piece);
    EXPECT_EQ(PixelAt(150, 30), Black);
}

TEST_F(PieceDrawing, TextLinesNameCountSizeMaterialAndShrinkage)
{
    CPiece* piece = Rectangle();
    piece->SetMaterial("Wool");
    // Cut as drawn and mirrored, 2 each: the same text as 4 drawn only.
    piece->MakeMirrorPiece(true);
    piece->SetPieceNum(2);
    const std::vector<unsigned char> both = Drawn(piece);
    piece->MakeMirrorPiece(false);
    piece->SetPieceNum(4);
    EXPECT_EQ(Drawn(piece), both);
    piece->SetPieceNum(3);
    EXPECT_NE(Drawn(piece), both);

    // Shrinkage stands after the material, as a material of that text would.
    piece->SetPieceNum(4);
    piece->SetShrink(0.02f, 0);
    const std::vector<unsigned char> shrunk = Drawn(piece);
    piece->SetShrink(0, 0);
    EXPECT_NE(Drawn(piece), shrunk);
    piece->SetMaterial("Wool(W:2.0% B:0.0%)");
    EXPECT_EQ(Drawn(piece), shrunk);

    // Texts drawn again come from the last drawing unless they changed.
    ASSERT_TRUE(store.RenamePiece("P", "Q"));
    EXPECT_NE(Drawn(piece), shrunk);
    ASSERT_TRUE(store.RenamePiece("Q", "P"));
    EXPECT_EQ(Drawn(piece), shrunk);
}

TEST_F(PieceDrawing, SeamWidthLabelsStandAboveTheEdges)
{
    CPiece* piece = Rectangle();
    piece->SetGrainPos(100, 100); // grain and texts off the canvas
    piece->ResetSewEdge(1);
    const CDataObj* bottom = store.GetObject(piece->GetFrame()[0]);
    const std::vector<unsigned char> plain = Drawn(piece);
    const std::vector<unsigned char> labelled = Drawn(piece, true);
    // "1.00" over the middle of the bottom edge (100, 10), centred, 12
    // pixels high from 2.4 above the edge; nothing of it below the edge.
    EXPECT_TRUE(DifferIn(plain, labelled, m_width, 85, 12, 115, 26));
    EXPECT_FALSE(DifferIn(plain, labelled, m_width, 40, 0, 160, 8));
    piece->SetSewEdge(bottom->GetID(), 1.0f, 1.5f);
    const std::vector<unsigned char> range = Drawn(piece, true);
    EXPECT_TRUE(DifferIn(labelled, range, m_width, 60, 12, 140, 26));
    // Wider than "1.00": "1.00 - 1.50" reaches further to both sides.
    EXPECT_TRUE(DifferIn(plain, range, m_width, 60, 12, 80, 26));
}

TEST_F(PieceDrawing, ASeamWidthLabelFollowsItsCurve)
{
    // A piece whose bottom is a curve through (10, bow): drawn with the
    // bottom's middle at one height, then at another, it must look as a
    // piece drawn fresh with the second curve.
    auto make = [this](CDataManage& in, float bow, CSpline** bottom) {
        auto pt = [&in](float x, float y) {
            CPointF* p = in.GetPM()->NewPoint();
            p->x(x);
            p->y(y);
            return p;
        };
        CPointF* c[4] = {pt(1, 3), pt(19, 3), pt(19, 11), pt(1, 11)};
        CPiece* piece = in.AddPiece("P");
        CSpline* curve = in.AddSpline();
        curve->AddPoint(c[0]);
        curve->AddPoint(pt(10, bow));
        curve->AddPoint(c[1]);
        piece->AddObject(CPiece::FRAME, curve);
        for (int k = 1; k < 4; ++k)
            piece->AddObject(CPiece::FRAME, in.AddLine(c[k], c[(k + 1) % 4]));
        piece->SetGrainPos(100, 100);
        piece->SetTextHeight(1.2f);
        piece->ResetSewEdge(0.5f);
        *bottom = curve;
        return piece;
    };
    CSpline* curve = nullptr;
    CPiece* piece = make(store, 1.5f, &curve);
    const std::vector<unsigned char> before = Drawn(piece, true);
    curve->GetPoint(1)->y(5);
    piece->UpdateSewEdge();
    const std::vector<unsigned char> after = Drawn(piece, true);
    EXPECT_NE(after, before);

    CDataManage fresh(&garment);
    fresh.SetSize("M");
    CSpline* other = nullptr;
    EXPECT_EQ(Drawn(make(fresh, 5, &other), true), after);
}

TEST_F(PieceDrawing, FillsAreDrawnInTheSizeColour)
{
    garment.GetSizeGrid()->GetColumn("M")->SetColor(0x0000FF);
    CPiece* piece = Rectangle();
    piece->SetGrainPos(100, 100);
    CPieceFillGrid grid(nullptr);
    grid.SetStyle(1);
    grid.SetAngle(90);
    grid.SetCross(false);
    grid.SetDist(100);
    piece->AddFillGrid(grid);
    const std::vector<unsigned char> filled = Drawn(piece);
    EXPECT_TRUE(DrawnNear(100, 60)); // the vertical line through the middle
    for (const Rgb& c : DrawnColours())
        EXPECT_EQ(c, (Rgb{255, 0, 0}));
    piece->DeleteFillGrid();
    Drawn(piece);
    EXPECT_FALSE(DrawnNear(100, 60));
}

TEST_F(PieceDrawing, ObjectsTheStoreLostAreDroppedAndReportedOnceAfterDrawing)
{
    MessageBoxRecorder boxes;
    CPiece* piece = Rectangle();
    CPiece* other = Polygon({{1, 13}, {3, 13}, {3, 15}}, "Other");
    piece->GetInner().Add(9001);
    piece->GetFrame().Add(9002);
    other->GetHole().Add(9003);
    Clear();
    piece->Draw(true, false, true, false, 0xFFFF80);
    other->Draw(true, false, true, false, 0xFFFF80);
    EXPECT_TRUE(boxes.Shown().empty()); // not from inside the drawing
    EXPECT_EQ(piece->GetInner().Index(9001), wxNOT_FOUND);
    EXPECT_EQ(piece->GetFrame().Index(9002), wxNOT_FOUND);
    EXPECT_EQ(other->GetHole().Index(9003), wxNOT_FOUND);
    EXPECT_EQ(piece->GetFrame().GetCount(), 4u);
    EXPECT_TRUE(DrawnNear(100, 10));
    AfterDrawing();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Information");
    EXPECT_EQ(boxes.Shown()[0].text, wxString::FromUTF8("发现未知要素，自动修正数据！"));
    EXPECT_TRUE(boxes.Shown()[0].style & wxICON_WARNING);

    // The next drawings are silent.
    Drawn(piece);
    Drawn(other);
    AfterDrawing();
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(PieceDrawing, DrawObjsSkipsWhatTheStoreLacks)
{
    CPiece* piece = Rectangle();
    CLine* inner = store.AddLine(Pt(5, 5), Pt(15, 5));
    piece->AddObject(CPiece::INNER, inner);
    piece->GetInner().Add(9001);
    Clear();
    piece->DrawObjs(0xFFFF, false, 0xFFFF);
    EXPECT_TRUE(DrawnNear(100, 10));
    EXPECT_FALSE(DrawnNear(100, 50));
    piece->DrawObjs(0xFFFF, true, 0xFFFF);
    EXPECT_TRUE(DrawnNear(100, 50));
    for (const Rgb& c : DrawnColours())
        EXPECT_EQ(c, (Rgb{255, 255, 0}));
    EXPECT_EQ(piece->GetInner().Index(9001), 1); // kept: only drawing drops it
}

namespace {
class PiecePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GlTest::HaveDisplay() || !wxTheApp)
            GTEST_SKIP() << "bitmaps need a display";
    }

    // The preview into a white bitmap of the rectangle's size; true where
    // it is red.
    static std::vector<std::vector<bool>> Preview(CPiece* piece, wxRect rect, wxSize size)
    {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            piece->Draw(&dc, rect);
        }
        const wxImage image = bitmap.ConvertToImage();
        std::vector<std::vector<bool>> red(size_t(size.y), std::vector<bool>(size_t(size.x)));
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                red[size_t(y)][size_t(x)] =
                    image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
        return red;
    }

    static bool RowHasRed(const std::vector<std::vector<bool>>& red, int y)
    {
        for (bool r : red[size_t(y)])
            if (r)
                return true;
        return false;
    }
};
} // namespace

TEST_F(PiecePreview, AWideFrameSpansTheWidthCentredAndUpright)
{
    CGarment garment;
    CDataManage store(&garment);
    store.SetSize("M");
    auto pt = [&](float x, float y) {
        CPointF* p = store.GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    };
    // 40 x 6 with a peak on top: scale 5 (the width decides), so 200 x 30
    // pixels in the middle of 200 x 100.
    CPointF* c[5] = {pt(0, 0), pt(40, 0), pt(40, 4), pt(20, 6), pt(0, 4)};
    CPiece* piece = store.AddPiece("P");
    for (int k = 0; k < 5; ++k)
        piece->AddObject(CPiece::FRAME, store.AddLine(c[k], c[(k + 1) % 5]));
    const auto red = Preview(piece, wxRect(0, 0, 200, 100), wxSize(200, 100));
    EXPECT_TRUE(red[64][0]);   // bottom left: model (0, 0)
    EXPECT_TRUE(red[64][199]); // bottom right
    EXPECT_TRUE(red[54][0]);   // the left side, up to model (0, 4) at row 44
    EXPECT_TRUE(red[34][100]); // the peak, higher in the bitmap than the sides
    EXPECT_FALSE(red[50][100]);
    for (int y : {0, 20, 30, 66, 80, 99})
        EXPECT_FALSE(RowHasRed(red, y)) << y;

    // The same into the lower right part of a larger bitmap.
    const auto shifted = Preview(piece, wxRect(50, 20, 200, 100), wxSize(260, 130));
    EXPECT_TRUE(shifted[84][50]);
    EXPECT_TRUE(shifted[54][150]);
    EXPECT_FALSE(shifted[64][150]);
    EXPECT_FALSE(RowHasRed(shifted, 10));

    // A frame of one horizontal line has no height to scale by.
    CPiece* flat = store.AddPiece("flat");
    flat->AddObject(CPiece::FRAME, store.AddLine(pt(0, 0), pt(10, 0)));
    const auto line = Preview(flat, wxRect(0, 0, 100, 50), wxSize(100, 50));
    EXPECT_TRUE(line[24][0]);
    EXPECT_TRUE(line[24][98]);
}

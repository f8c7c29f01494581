// Drawing grading rules in a real OpenGL context, and picking their axis
// handles and helper lines.
#include <gtest/gtest.h>

#include <cmath>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/ProgramFolder.h"
#include "tests/support/GlTest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// Sizes M (the base) and L; the drawing shows L, where every point stands
// where it does in M unless a test moves it. One model unit is ten pixels.
class YardDrawing : public GlTest
{
protected:
    YardDrawing()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"M", "L", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        history->GenNewData();
    }
    void SetUp() override
    {
        m_folder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
        GlTest::SetUp();
    }
    void TearDown() override
    {
        GlTest::TearDown();
        CProgramFolder::SetOverride(m_folder);
    }

    CDataManage* Base() { return history->GetDM("M"); }
    CDataManage* Shown() { return history->GetDM("L"); }
    CPointF* Pt(float x, float y)
    {
        CPointF* p = Base()->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    CLine* Line(CPointF* a, CPointF* b) { return Base()->AddLine(a, b); }
    // L becomes a copy of M and is shown.
    void ShowCopy()
    {
        ASSERT_TRUE(Shown()->CopyData(Base()));
        history->ShowSize("L");
    }
    void Move(const CPointF* p, float x, float y)
    {
        CPointF* q = Shown()->GetPoint(p->GetID());
        q->x(x);
        q->y(y);
    }

    static bool Is(const Rgb& c, int r, int g, int b)
    {
        return std::abs(c[0] - r) <= 2 && std::abs(c[1] - g) <= 2 && std::abs(c[2] - b) <= 2;
    }
    // Pixels of that colour in the box around (x, y).
    int CountNear(int x, int y, int reach, int r, int g, int b) const
    {
        int n = 0;
        for (int py = y - reach; py <= y + reach; ++py)
            for (int px = x - reach; px <= x + reach; ++px)
                if (px >= 0 && py >= 0 && px < m_width && py < m_height && Is(PixelAt(px, py), r, g, b))
                    ++n;
        return n;
    }
    int Count(int r, int g, int b) const
    {
        int n = 0;
        for (const Rgb& c : DrawnColours())
            n += Is(c, r, g, b) ? 1 : 0;
        return n;
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};
    CGarment garment;
    CActionList* history = garment.GetActionList();
    CYardManage* yards = history->GetYM();

private:
    wxString m_folder;
};

TEST_F(YardDrawing, TheAxesAreArrowsAtTheTargetInTheShownSize)
{
    CPointF* p = Pt(4, 4);
    CPointF* a = Pt(2, 2);
    CPointF* b = Pt(2, 10);
    CLine* wall = Line(a, b);
    ShowCopy();
    Move(p, 5, 5);
    CYardMethod* rule = yards->NewYard(p);
    rule->Draw(5, 0);
    // x axis red to (100, 50) with its head, y axis blue to (50, 100), the
    // target white at (50, 50).
    EXPECT_GT(CountNear(75, 50, 1, 255, 0, 0), 0);
    EXPECT_GT(CountNear(94, 52, 1, 255, 0, 0), 0);
    EXPECT_GT(CountNear(94, 48, 1, 255, 0, 0), 0);
    EXPECT_EQ(CountNear(75, 75, 3, 255, 0, 0), 0);
    EXPECT_GT(CountNear(50, 75, 1, 0, 0, 255), 0);
    EXPECT_GT(CountNear(52, 94, 1, 0, 0, 255), 0);
    EXPECT_TRUE(Is(PixelAt(50, 50), 255, 255, 255));
    EXPECT_EQ(Count(33, 222, 62), 0);

    // A horizontal parallel rule highlights its edge.
    Clear();
    rule->SetMethod(CYardMethod::HORZ_PARALLEL);
    rule->SetParam(wall->GetID());
    rule->Draw(5, 0);
    EXPECT_GT(CountNear(20, 60, 1, 33, 222, 62), 0);

    // A between rule marks its two points.
    Clear();
    rule->SetMethod(CYardMethod::BETWEEN);
    rule->SetParam(0, a->GetID());
    rule->SetParam(1, b->GetID());
    rule->Draw(5, 0);
    EXPECT_GT(CountNear(20, 20, 1, 0, 255, 0), 0);
    EXPECT_GT(CountNear(20, 100, 1, 0, 255, 0), 0);
    EXPECT_EQ(Count(33, 222, 62), 0);

    // Not drawn where the point is missing.
    Clear();
    Shown()->GetPM()->DeletePoint(p->GetID());
    rule->Draw(5, 0);
    EXPECT_TRUE(DrawnColours().empty());
}

TEST_F(YardDrawing, ASegmentLengthRuleShowsTheNormalOfItsObject)
{
    CPointF* r = Pt(2, 5);
    CPointF* p = Pt(10, 5);
    CLine* edge = Line(r, p);
    Base()->AddPiece("A")->AddObject(CPiece::FRAME, edge);
    CPointF* apart = Pt(5, 9);
    ShowCopy();
    CYardMethod* rule = yards->NewYard(p);
    rule->SetMethod(CYardMethod::SEGMENT_LENGTH);
    rule->SetParam(r->GetID());
    rule->Draw(4, 0);
    // Only a blue arrow up from (100, 50); the reference marked green.
    EXPECT_GT(CountNear(100, 70, 1, 0, 0, 255), 0);
    EXPECT_EQ(Count(255, 0, 0), 0);
    EXPECT_GT(CountNear(20, 50, 1, 0, 255, 0), 0);

    // A reference that shares no object of a piece with the point: the axes.
    Clear();
    rule->SetParam(apart->GetID());
    rule->Draw(4, 0);
    EXPECT_GT(CountNear(120, 50, 1, 255, 0, 0), 0);
    EXPECT_GT(CountNear(100, 70, 1, 0, 0, 255), 0);
}

TEST_F(YardDrawing, AFlagRuleDrawsAtItsNotchUntilTheFlagIsGone)
{
    CLine* edge = Line(Pt(2, 5), Pt(12, 5));
    CFlag* notch = new CFlag(Base());
    notch->SetEdge(edge->GetID());
    notch->SetPos(3);
    Base()->GetFlags().AddFlag(notch);
    ShowCopy();
    CYardMethod* rule = yards->NewYard(-10000);
    ASSERT_NE(rule, nullptr);
    rule->Draw(4, 0);
    EXPECT_TRUE(Is(PixelAt(50, 50), 255, 255, 255));
    EXPECT_GT(CountNear(70, 50, 1, 255, 0, 0), 0);
    // The flag's picking answers nothing: handles belong to points.
    EXPECT_EQ(rule->HitAxis(9, 5, 4, 1), 0);

    Clear();
    ASSERT_TRUE(Shown()->GetFlags().DeleteFlag(Shown(), 0));
    rule->Draw(4, 0);
    EXPECT_TRUE(DrawnColours().empty());
}

TEST_F(YardDrawing, AxisHandlesAreHitWithinTheTolerance)
{
    CPointF* p = Pt(5, 5);
    ShowCopy();
    CYardMethod* rule = yards->NewYard(p);
    struct Case
    {
        float x, y, tol;
        int hit;
    };
    // Handles at (7, 5) for x and (5, 7) for y, len 2.
    const Case cases[] = {
        {7, 5.5f, 0.5f, 1},    // exactly at the tolerance
        {7, 5.5f, 0.49f, 0},   // just beyond it
        {6, 6, 1.5f, 1},       // both within: the x axis
        {5, 7.25f, 0.5f, 2},   // the y axis only
        {5, 5, 1, 0},          // at the point itself
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " tol " << c.tol);
        Clear();
        EXPECT_EQ(rule->HitAxis(c.x, c.y, 2, c.tol), c.hit);
        // A handle that is hit shows a white dot.
        const int hx = c.hit == 1 ? 70 : 50, hy = c.hit == 2 ? 70 : 50;
        if (c.hit)
            EXPECT_GT(CountNear(hx, hy, 1, 255, 255, 255), 0);
        else
            EXPECT_TRUE(DrawnColours().empty());
    }
    rule->MirrorX();
    EXPECT_EQ(rule->HitAxis(3, 5, 2, 0.1f), 1);
    Shown()->GetPM()->DeletePoint(p->GetID());
    EXPECT_EQ(rule->HitAxis(3, 5, 2, 0.1f), 0);
}

TEST_F(YardDrawing, HelperLinesFollowTheBaseEdgesThroughThePoint)
{
    // P where a horizontal and a vertical edge meet; in L it stands at (10, 6).
    CPointF* p = Pt(5, 5);
    Line(p, Pt(15, 5));
    Line(p, Pt(5, 15));
    ShowCopy();
    Move(p, 10, 6);
    CYardMethod* rule = yards->NewYard(p);
    rule->DrawHelper(4);
    // Dotted lines 20 pixels either way of (100, 60), along and across.
    EXPECT_GT(CountNear(88, 60, 4, 77, 77, 0), 0);
    EXPECT_GT(CountNear(112, 60, 4, 77, 77, 0), 0);
    EXPECT_GT(CountNear(100, 48, 4, 77, 77, 0), 0);
    EXPECT_GT(CountNear(100, 72, 4, 77, 77, 0), 0);
    EXPECT_EQ(CountNear(50, 50, 10, 77, 77, 0), 0);

    // Catching: at equal distances the first line wins (the first edge's
    // tangent), else the nearest.
    struct Case
    {
        float x, y;
        bool caught;
        float cx, cy;
    };
    const Case cases[] = {
        {13, 9, true, 13, 6},
        {13, 8.9f, true, 13, 6},
        {12.9f, 9, true, 10, 9},
        {20, 20, false, 20, 20},
    };
    for (const Case& c : cases)
    {
        float x = c.x, y = c.y;
        EXPECT_EQ(rule->CatchHelper(x, y, 5), c.caught) << c.x << "," << c.y;
        EXPECT_NEAR(x, c.cx, 1e-4);
        EXPECT_NEAR(y, c.cy, 1e-4);
    }

    // A point without objects has no helpers.
    CPointF* alone = Pt(1, 1);
    ShowCopy();
    CYardMethod* lone = yards->NewYard(alone);
    Clear();
    lone->DrawHelper(4);
    EXPECT_TRUE(DrawnColours().empty());
    float x = 1, y = 1;
    EXPECT_FALSE(lone->CatchHelper(x, y, 5));
}

TEST_F(YardDrawing, OnOneEdgeOfAPieceTheOtherPieceObjectsThroughThePointHelp)
{
    // P's only edge is the second of the piece's outline; the first, a
    // diagonal, passes through P without using it.
    CPointF* p = Pt(5, 5);
    CLine* diagonal = Line(Pt(0, 0), Pt(10, 10));
    CLine* edge = Line(p, Pt(15, 5));
    CPiece* piece = Base()->AddPiece("A");
    piece->AddObject(CPiece::FRAME, diagonal);
    piece->AddObject(CPiece::FRAME, edge);
    ShowCopy();
    CYardMethod* rule = yards->NewYard(p);
    rule->DrawHelper(4);
    // Along the edge, across it, and along the diagonal, from (50, 50).
    EXPECT_GT(CountNear(35, 50, 2, 77, 77, 0), 0);
    EXPECT_GT(CountNear(50, 35, 2, 77, 77, 0), 0);
    EXPECT_GT(CountNear(60, 60, 2, 77, 77, 0), 0);
    EXPECT_GT(CountNear(40, 60, 2, 77, 77, 0), 0);
    // Dotted: part of each line is left out.
    int along = 0;
    for (int x = 31; x <= 69; ++x)
        along += Is(PixelAt(x, 49), 77, 77, 0) || Is(PixelAt(x, 50), 77, 77, 0) || Is(PixelAt(x, 51), 77, 77, 0);
    EXPECT_GT(along, 20);
    EXPECT_LT(along, 36);

    float x = 8, y = 8.2f;
    ASSERT_TRUE(rule->CatchHelper(x, y, 1));
    EXPECT_NEAR(x, 8.1f, 1e-4);
    EXPECT_NEAR(y, 8.1f, 1e-4);
    // Not a helper of a flag.
    Base()->GetFlags().AddFlag(new CFlag(Base()));
    x = 8;
    EXPECT_FALSE(yards->NewYard(-10000)->CatchHelper(x, y, 1));
}
} // namespace

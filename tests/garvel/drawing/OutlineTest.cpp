/*
 * Tests the outlines that GenData makes for lines: one polyline per dash, and for cut slots a
 * centre, two sides and caps. It also checks how slots at a shared point join, trim or keep their
 * caps, how many segments ArcPoly gives an arc, and the colours a drawn line takes when selected.
 * Outline runs on the StoreTest fixture; OutlineDrawing builds its own garment and store over
 * GlTest and reads pixels back after drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "garvel/foundation/MathOp.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/GlTest.h"

using Outline = StoreTest;

namespace {
float LengthOf(const CPolylineFBase& p)
{
    return p.Length();
}

// True only if point i exists and lies within tol of (x,y) on both axes.
bool Near(const CPolylineFBase& p, int i, float x, float y, float tol = 1e-3f)
{
    float px = 0, py = 0;
    return p.GetPoint(i, px, py) && std::fabs(px - x) < tol && std::fabs(py - y) < tol;
}
} // namespace

TEST_F(Outline, UnchangedObjectsAreNotGeneratedAgain)
{
    CLine* line = Line(0, 0, 10, 0);
    line->SetLineType(2);
    // With line type 2 the output holds several polylines, one per dash.
    line->GenData(false, false);
    ASSERT_GT(line->GetData()->GetCount(), 1u); // dashes
    const CPolylineFBase* first = &line->GetData()->Item(0);
    line->GenData(false, false);
    // The same address shows that nothing was generated again.
    EXPECT_EQ(&line->GetData()->Item(0), first);
    // Going back to type 1 regenerates the output as one polyline, the full 10 long.
    line->SetLineType(1);
    line->GenData(false, false);
    EXPECT_EQ(line->GetData()->GetCount(), 1u);
    EXPECT_FLOAT_EQ(LengthOf(line->GetData()->Item(0)), 10);
}

TEST_F(Outline, EveryLineTypeDrawsAlongTheObject)
{
    // Types 1 to 10 each stay within 0.6 of the line's own box.
    for (int type = 1; type <= 10; ++type)
    {
        CLine* line = Line(0, 0, 10, 0);
        line->SetLineType(type);
        line->GenData(true, false);
        ASSERT_GT(line->GetData()->GetCount(), 0u) << type;
        for (unsigned i = 0; i < line->GetData()->GetCount(); ++i)
        {
            float x0, y0, x1, y1;
            line->GetData()->Item(i).GetBoundBox(x0, y0, x1, y1);
            EXPECT_GE(x0, -0.6f) << type;
            EXPECT_LE(x1, 10.6f) << type;
            EXPECT_LE(std::max(std::fabs(y0), std::fabs(y1)), 0.6f) << type;
        }
    }
}

TEST_F(Outline, SlotOfNoWidth)
{
    CLine* line = Line(0, 0, 10, 0);
    // The width is zero, and the extensions are 1 and 2.
    line->GetSlot()->Init(0, 0, 0, 1, 2, false);
    line->Slot(true);
    line->GenData(true, false);
    CPolylineFArray& out = *line->GetData();
    // The output is the centre, two sides and two end caps.
    ASSERT_EQ(out.GetCount(), 5u);
    EXPECT_FLOAT_EQ(LengthOf(out[0]), 10); // the centre, unextended
    // Each side is 10 + 1 + 2 = 13 long.
    EXPECT_FLOAT_EQ(LengthOf(out[1]), 13);
    EXPECT_FLOAT_EQ(LengthOf(out[2]), 13);
    // The caps span the width, which is zero.
    EXPECT_FLOAT_EQ(LengthOf(out[3]), 0);
    EXPECT_FLOAT_EQ(LengthOf(out[4]), 0);
}

TEST_F(Outline, SlotsMeetingAtACornerJoinCleanly)
{
    CPointF* corner = Pt(10, 0);
    CLine* a = store.AddLine(Pt(0, 0), corner);
    CLine* b = store.AddLine(corner, Pt(10, 10));
    for (CLine* l : {a, b})
    {
        // Both slots are 1 wide and not extended.
        l->GetSlot()->Init(0, 1, 0, 0, 0, false);
        l->Slot(true);
    }
    a->GenData(true, false);
    b->GenData(false, false);
    // Three outlines and a cap at the free start only.
    ASSERT_EQ(a->GetData()->GetCount(), 4u);
    ASSERT_EQ(b->GetData()->GetCount(), 4u);
    const CPolylineFBase& aRight = a->GetData()->Item(1); // y = -0.5
    const CPolylineFBase& aLeft = a->GetData()->Item(2);  // y = +0.5
    // a's right side ends at (10.5, -0.5), the outer corner shared with b's right side. Its left
    // side ends at the inner corner (9.5, 0.5).
    EXPECT_TRUE(Near(aRight, aRight.GetCount() - 1, 10.5f, -0.5f));
    EXPECT_TRUE(Near(aLeft, aLeft.GetCount() - 1, 9.5f, 0.5f));
    const CPolylineFBase& bRight = b->GetData()->Item(1); // x = 10.5
    const CPolylineFBase& bLeft = b->GetData()->Item(2);  // x = 9.5
    EXPECT_TRUE(Near(bRight, 0, 10.5f, -0.5f));
    EXPECT_TRUE(Near(bLeft, 0, 9.5f, 0.5f));

    // Without joining, every end has a cap.
    a->GenData(true, true);
    EXPECT_EQ(a->GetData()->GetCount(), 5u);
    const CPolylineFBase& cap = a->GetData()->Item(4);
    // The cap crosses a's end at x = 10, from one side (y = -0.5) to the other (y = 0.5).
    EXPECT_TRUE(Near(cap, 0, 10, -0.5f));
    EXPECT_TRUE(Near(cap, 1, 10, 0.5f));
}

TEST_F(Outline, ANewNeighbourReplacesACap)
{
    CPointF* corner = Pt(10, 0);
    CLine* a = store.AddLine(Pt(0, 0), corner);
    a->GetSlot()->Init(0, 1, 0, 0, 0, false);
    a->Slot(true);
    a->GenData(false, false);
    // There is no neighbour yet, so the output is the centre, two sides and two caps.
    EXPECT_EQ(a->GetData()->GetCount(), 5u); // caps at both ends

    CLine* b = store.AddLine(corner, Pt(10, 10));
    b->GetSlot()->Init(0, 1, 0, 0, 0, false);
    b->Slot(true);
    // Generating b also refreshes a's output.
    b->GenData(false, false);
    // a did not change, yet its joint now meets b: no cap there any more.
    EXPECT_EQ(a->GetData()->GetCount(), 4u);
    EXPECT_EQ(b->GetData()->GetCount(), 4u);
}

TEST_F(Outline, CollinearSlotsTrimToEachOther)
{
    CPointF* middle = Pt(10, 0);
    CLine* a = store.AddLine(Pt(0, 0), middle);
    CLine* b = store.AddLine(middle, Pt(20, 0));
    a->GetSlot()->Init(0, 1, 0, 0, 0, false);
    a->Slot(true);
    // The last argument extends b past (20,0) only.
    b->GetSlot()->Init(0, 1, 0, 0, 3, false); // extended beyond its far end only
    b->Slot(true);
    a->GenData(true, false);
    ASSERT_EQ(a->GetData()->GetCount(), 4u);
    // a's right side stops at the shared point x = 10 rather than running into b.
    EXPECT_TRUE(Near(a->GetData()->Item(1), a->GetData()->Item(1).GetCount() - 1, 10, -0.5f));
}

TEST_F(Outline, RoundCapsKeepTheSlotLength)
{
    CLine* line = Line(0, 0, 10, 0);
    // The slot is 2 wide with round ends.
    line->GetSlot()->Init(0, 2, 0, 0, 0, true);
    line->Slot(true);
    line->GenData(true, false);
    ASSERT_EQ(line->GetData()->GetCount(), 5u);
    float x0, y0, x1, y1;
    line->GetData()->Item(3).GetBoundBox(x0, y0, x1, y1);
    // The half circle of radius 1 is centred at x = 1.
    EXPECT_NEAR(x0, 0, 1e-3);  // the half circle reaches the old end
    EXPECT_NEAR(x1, 1, 1e-3);
    // The sides are shortened by the radius at each end: 10 - 2·1 = 8.
    EXPECT_NEAR(LengthOf(line->GetData()->Item(1)), 8, 1e-3);
}

TEST(ArcPoly, SegmentsFollowTheArcLength)
{
    CPolylineFBase out;
    // The three points lie on the unit circle and give the half circle through (1,0).
    ASSERT_TRUE(CDataObj::ArcPoly(0, 1, 1, 0, 0, -1, out, UNIT_CM));
    EXPECT_EQ(out.GetCount(), 64); // 31.4 mm, two segments a millimetre
    EXPECT_NEAR(out.Length(), M_PI, 1e-3);
    float x0, y0, x1, y1;
    out.GetBoundBox(x0, y0, x1, y1);
    EXPECT_NEAR(x1, 1, 1e-3); // through (1, 0), on the right
    // A half circle a hundredth as large still gets 11 points.
    ASSERT_TRUE(CDataObj::ArcPoly(0, 0.01f, 0.01f, 0, 0, -0.01f, out, UNIT_CM));
    EXPECT_EQ(out.GetCount(), 11);
    // A radius of 10 gives 201 points, not the 628 segments that two a millimetre over 314 mm
    // would call for.
    ASSERT_TRUE(CDataObj::ArcPoly(0, 10, 10, 0, 0, -10, out, UNIT_CM));
    EXPECT_EQ(out.GetCount(), 201);
    // Two of the points coincide, so it fails. The output then holds 3 points.
    EXPECT_FALSE(CDataObj::ArcPoly(1, 1, 1, 1, 3, 3, out, UNIT_CM));
    EXPECT_EQ(out.GetCount(), 3);
    // Three points on one line also fail.
    EXPECT_FALSE(CDataObj::ArcPoly(0, 0, 1, 1, 2, 2, out, UNIT_CM));
}

class OutlineDrawing : public GlTest
{
protected:
    OutlineDrawing() : store(&garment)
    {
        // The size column "M" is given the colour white, and the store shows that size.
        garment.GetSizeGrid()->AddColumn("M", 60)->SetColor(0xFFFFFF);
        store.SetSize("M");
    }

    CLine* Line(float x1, float y1, float x2, float y2)
    {
        CPointF* a = store.GetPM()->NewPoint();
        CPointF* b = store.GetPM()->NewPoint();
        a->x(x1);
        a->y(y1);
        b->x(x2);
        b->y(y2);
        return store.AddLine(a, b);
    }

    CGarment garment;
    CDataManage store;
};

TEST_F(OutlineDrawing, SelectionHighlightColours)
{
    struct Case
    {
        bool selected, alternate;
        Rgb colour;
    } cases[] = {
        {false, false, {255, 255, 255}},
        {true, false, {0, 255, 0}},
        {true, true, {255, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Clear();
        // The line's pixels run from x 20 to 150 at about y 30, so (80,30) lies on it.
        CLine* line = Line(2, 3.05f, 15, 3.05f); // drawing coordinates are times 10
        line->Select(c.selected, c.alternate);
        // Unselected, the pixel is white. Selected, it is green, and with the alternate flag it is
        // red.
        line->Draw(false, 0x00FFFF);
        const Rgb at = PixelAt(80, 30);
        EXPECT_EQ(at, c.colour) << c.selected << c.alternate;
        // Deleting the line leaves the store empty for the next case.
        store.DeleteObject(line->GetID());
    }
}

/*
 * Tests the point store of a drawing. It checks expressions evaluated against the garment's size
 * table, the undo block of points saved into one store and loaded into another, hit testing and
 * rectangle selection, and deleting a point that has a grading rule. Each test uses the fixture's
 * store and garment. A second CDataManage built over the same garment stands for the drawing in
 * another size.
 */
#include <gtest/gtest.h>

#include "garvel/garment/YardManage.h"
#include "tests/garvel/drawing/StoreFixture.h"

using PointManage = StoreTest;

TEST_F(PointManage, ExpressionsReadTheSizeTable)
{
    CGrid* table = garment.GetSizeGrid();
    // The row name is the variable the expression reads; each size column below gets its own value
    // for it.
    table->AddRow(wxString::FromUTF8("胸围"), 20);
    const char* sizes[] = {"S", "M", "L"};
    const float values[] = {92, 96, 100};
    for (int i = 0; i < 3; ++i)
        table->SetAsFloat(wxString::FromUTF8("胸围"), sizes[i], values[i]);
    const wxString text = wxString::FromUTF8("胸围/4+1");

    // Without the step flag the expression is worked out in the chosen size: for M, 96/4+1 = 25;
    // for S, 92/4+1 = 24.
    struct Case
    {
        const char* size;
        bool step;
        float expected;
    } cases[] = {
        {"M", false, 25}, {"S", false, 24}, {"M", true, 1}, {"S", true, 2}, {"L", true, 2},
    };
    for (const Case& c : cases)
    {
        // A fresh store per case, so each size's value is read only through its own SetSize.
        CDataManage s(&garment);
        s.SetSize(c.size);
        EXPECT_FLOAT_EQ(s.GetPM()->Expression(text, c.step), c.expected) << c.size << c.step;
    }
    // An unknown name and unbalanced brackets both give 0 rather than an error.
    EXPECT_EQ(store.GetPM()->Expression("waist+1", false), 0);
    EXPECT_EQ(store.GetPM()->Expression("2*(3+", false), 0);
}

TEST_F(PointManage, BlockRoundTrip)
{
    CPointF* a = Pt(1.5f, -2);
    a->EnableYard(1);
    a->SetGenIndex(4);
    store.AddLine(a, Pt(3, 3));
    CMemFile f;
    store.GetPM()->SaveUndo(&f);
    // A four-byte lead followed by one fixed-size record for each of the line's two points.
    EXPECT_EQ(f.GetLength(), 4 + 2 * CPointF::RecordSize);
    f.SeekToBegin();
    CDataManage other(&garment);
    ASSERT_TRUE(other.GetPM()->LoadUndo(&f));
    CPointF* b = other.GetPoint(a->GetID());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x(), 1.5f);
    EXPECT_EQ(b->y(), -2);
    // The reference count comes through the load: the line used the point once.
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(b->GetGenIndex(), 4);
    EXPECT_TRUE(b->IsYard());
}

TEST_F(PointManage, HitTestAndSelect)
{
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(2, 0);
    // Equal distances: the one met first.
    EXPECT_EQ(store.GetPM()->HitTest(true, 1, 0, 1.5f), a);
    EXPECT_EQ(store.GetPM()->HitTestExclude(true, a, 1, 0, 1.5f), b);
    wxArrayInt ids;
    EXPECT_EQ(store.GetPM()->Select(true, 2, 1, 0, 0, ids), 2); // border included, corners ordered
    // Corners may be given in either order; this box from (0.5,-1) to (3,1) holds only b at (2,0).
    EXPECT_EQ(store.GetPM()->Select(true, 0.5f, -1, 3, 1, ids), 1);
}

TEST_F(PointManage, DeletingAnUnusedPointDropsItsRuleOnlyInTheBaseSize)
{
    // The rules hang off the garment's action list, so both stores here see the same set.
    CYardManage* rules = garment.GetActionList()->GetYM();
    CPointF* p = Pt(1, 1);
    rules->NewYard(p);
    CDataManage other(&garment);
    other.SetSize("L");
    // Point q in size L takes p's id, so both points look up the same rule.
    CPointF* q = other.GetPM()->NewPoint(p->GetID());
    EXPECT_TRUE(other.GetPM()->DeletePoint(q->GetID()));
    // Deleting in size L leaves the rule in place; only the delete in the base size below removes
    // it.
    EXPECT_NE(rules->GetYard(p->GetID()), nullptr);
    EXPECT_TRUE(store.GetPM()->DeletePoint(p->GetID()));
    EXPECT_EQ(rules->GetYard(1), nullptr);
}

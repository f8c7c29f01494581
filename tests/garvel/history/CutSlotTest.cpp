// Cut slots: set (older payloads too), made hollow where slots cross,
// shifted, removed and split.
#include <algorithm>
#include <cmath>

#include "tests/garvel/history/ShapeFixture.h"

namespace {
struct SlotForm
{
    int align = 0;
    float width = 1;
    float side = 0;
    float startExt = 0.5f;
    float endExt = 0.5f;
    bool roundEnds = false;
    // Slots() writes the optional marker and the round-ends flag only when this is true, so false
    // gives the older, shorter layout.
    bool marker = true; // payloads written before round ends had none
};

// Type 95; type 103 with the hollow flag after it.
std::string Slots(const SlotForm& s, const std::vector<int>& ids)
{
    // Fields go out in the order a type 95 step reads them: align as int32, width, side distance,
    // both end extensions, then the optional part, then the id list.
    CMemFile f;
    f.Write(int32_t(s.align));
    f.Write(s.width);
    f.Write(s.side);
    f.Write(s.startExt);
    f.Write(s.endExt);
    if (s.marker)
    {
        f.Write(OPTIONAL_FIELD_MARKER);
        f.Write(s.roundEnds);
    }
    Edits::WriteIds(f, ids);
    return Steps::Bytes(f);
}
// A type 103 payload is a complete type 95 payload with one trailing bool, so every check on the
// shared head covers both types.
std::string Slots2(const SlotForm& s, const std::vector<int>& ids, bool hollow)
{
    CMemFile f;
    f.Write(hollow);
    return Slots(s, ids) + Steps::Bytes(f);
}

// Type 98.
std::string Split(int id, float position, float gap)
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(position);
    f.Write(gap);
    return Steps::Bytes(f);
}

class CutSlots : public ShapeTest
{
protected:
    CDataObj* Obj(int id) const { return Store()->GetObject(id); }

    // Collects the slotted objects in the store's iteration order, which tests must not rely on;
    // the split test sorts its results for that reason.
    std::vector<CDataObj*> Slotted() const
    {
        std::vector<CDataObj*> out;
        unsigned long cursor = 0;
        for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
            if (obj->IsSlot())
                out.push_back(obj);
        return out;
    }
};

TEST_F(CutSlots, SettingReadsOlderPayloadsAndFailsOnAMissingObject)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 5, 10, 5)));
    SlotForm form;
    form.align = 1;
    form.width = 2;
    form.side = 0.5f;
    form.roundEnds = true;
    ASSERT_TRUE(Add(95, Slots(form, {1})));
    // Align 1 arrives as kind 1, and a side distance of 0.5 is kept as given because the slot is
    // not centred.
    CUTSLOT* slot = Obj(1)->GetSlot();
    EXPECT_TRUE(Obj(1)->IsSlot());
    EXPECT_EQ(slot->kind, 1);
    EXPECT_FLOAT_EQ(slot->sideDist, 0.5f);
    EXPECT_TRUE(slot->roundEnds);
    // Without the marker: round ends off, and the ids are still read.
    form.align = 0;
    form.marker = false;
    ASSERT_TRUE(Add(95, Slots(form, {2})));
    EXPECT_TRUE(Obj(2)->IsSlot());
    EXPECT_FALSE(Obj(2)->GetSlot()->roundEnds);
    // Centred: the side distance is half the width whatever was given.
    EXPECT_FLOAT_EQ(Obj(2)->GetSlot()->sideDist, 1);
    // A missing id fails the step and the undo takes back the first.
    const std::string before = SaveBlock(Store());
    // A default form would change object 1, so an unchanged block shows the whole step rolled
    // back, not only the missing id.
    EXPECT_FALSE(Add(95, Slots(SlotForm(), {1, 99})));
    EXPECT_EQ(SaveBlock(Store()), before);
    // One object listed with hollow set is an ordinary slot.
    ASSERT_TRUE(Add(2, Steps::Line(0, 9, 10, 9)));
    // A hollow step with a single id has no crossings to merge, so it behaves like type 95.
    ASSERT_TRUE(Add(103, Slots2(SlotForm(), {3}, true)));
    EXPECT_TRUE(Obj(3)->IsSlot());
}

TEST_F(CutSlots, ShiftingSwapsTheSideAndRemovingClearsTheSlot)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 5, 10, 5)));
    SlotForm off;
    off.align = 2;
    off.side = 0.3f;
    ASSERT_TRUE(Add(95, Slots(off, {1})));
    ASSERT_TRUE(Add(95, Slots(SlotForm(), {2})));
    const std::string slotted = SaveBlock(Store());
    // Id 77 names no object, yet the step succeeds. Kind 2 on object 1 becomes 1, while the
    // centred kind 0 on object 2 stays 0.
    ASSERT_TRUE(Add(96, Shapes::Ids({1, 2, 77})));
    EXPECT_EQ(Obj(1)->GetSlot()->kind, 1);
    EXPECT_EQ(Obj(2)->GetSlot()->kind, 0);
    // A second shift gives back the exact saved block, so shifting is its own inverse for both
    // kinds.
    ASSERT_TRUE(Add(96, Shapes::Ids({1, 2})));
    EXPECT_EQ(SaveBlock(Store()), slotted);

    // The missing id 55 is skipped. Object 1 loses its slot flag and its width drops to 0, and
    // object 2 is untouched.
    ASSERT_TRUE(Add(97, Shapes::Ids({1, 55})));
    EXPECT_FALSE(Obj(1)->IsSlot());
    EXPECT_FLOAT_EQ(Obj(1)->GetSlot()->width, 0);
    EXPECT_TRUE(Obj(2)->IsSlot());
}

TEST_F(CutSlots, SplittingOpensAGapWithUnextendedFacingEnds)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(95, Slots(SlotForm(), {1})));
    const std::string before = SaveBlock(Store());
    // Gaps that reach an end, a position off the object, no slot.
    for (const auto& bad : {Split(1, 0.5f, 10), Split(1, 0.05f, 1), Split(1, 1.2f, 1), Split(1, -0.5f, -2),
                            Split(42, 0.5f, 1)})
    {
        EXPECT_FALSE(Add(98, bad));
        EXPECT_EQ(SaveBlock(Store()), before);
    }
    // A gap of -2 at the middle cuts 2 units around x = 5, which leaves pieces 0..4 and 6..10,
    // each of length 4.
    ASSERT_TRUE(Add(98, Split(1, 0.5f, -2)));
    std::vector<CDataObj*> slots = Slotted();
    ASSERT_EQ(slots.size(), 2u);
    std::vector<std::string> ends;
    for (CDataObj* s : slots)
    {
        EXPECT_NEAR(s->GetLength(), 4, 1e-4);
        ends.push_back(Xy(s->Point(0)) + "-" + Xy(s->Point(1)) + " " + std::to_string(s->GetSlot()->startExt) + " " +
                       std::to_string(s->GetSlot()->endExt));
    }
    std::sort(ends.begin(), ends.end());
    // The outer ends keep their 0.5 extension, and the ends facing the gap get 0.
    EXPECT_EQ(ends[0], "0,0-4,0 0.500000 0.000000");
    EXPECT_EQ(ends[1], "6,0-10,0 0.000000 0.500000");
}

TEST_F(CutSlots, HollowCrossingSlotsBecomeOneCuttingContourOfThePiece)
{
    Square();
    Piece();
    // A cross inside the square, and a line apart from it.
    ASSERT_TRUE(Add(2, Steps::Line(2, 5, 8, 5)));
    ASSERT_TRUE(Add(2, Steps::Line(5, 2, 5, 8)));
    ASSERT_TRUE(Add(2, Steps::Line(1, 9, 4, 9)));
    ASSERT_TRUE(Add(38, PieceSteps::PieceIds("Front", {5, 6})));
    ASSERT_TRUE(Store()->GetPiece("Front")->IsInnerObj(5));
    SlotForm form;
    form.startExt = 0;
    form.endExt = 0;
    // With zero extensions the arms end exactly at 2 and 8, which the bounding box checks below
    // rely on.
    ASSERT_TRUE(Add(103, Slots2(form, {5, 6, 7}, true)));
    // The crossing slots are gone (the contour may take a freed id).
    for (int id : {5, 6})
        EXPECT_TRUE(!Obj(id) || (!Obj(id)->IsSlot() && Obj(id)->IsCut())) << id;
    ASSERT_NE(Obj(7), nullptr);
    EXPECT_TRUE(Obj(7)->IsSlot());

    CPiece* piece = Store()->GetPiece("Front");
    ASSERT_NE(piece, nullptr);
    std::vector<CSpline*> cuts;
    unsigned long cursor = 0;
    for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
        if (obj->IsCut())
            cuts.push_back(static_cast<CSpline*>(obj));
    ASSERT_EQ(cuts.size(), 1u);
    CSpline* contour = cuts[0];
    EXPECT_TRUE(contour->IsSpline() && contour->IsOnlyUsePts());
    // The contour joins the piece as an inner object, taking the place of the crossing slots that
    // were inner.
    EXPECT_TRUE(piece->IsInnerObj(contour->GetID()));
    // The outline of the cross: closed, within the arms' reach, around the
    // centre and the arms but not the squares between them.
    CPolylineFBase outline;
    for (int i = 0; i < contour->GetPointCount(); ++i)
        outline.AddPoint(contour->GetPoint(i)->x(), contour->GetPoint(i)->y());
    EXPECT_TRUE(outline.IsClosed());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    outline.GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 2, 1e-3);
    EXPECT_NEAR(x2, 8, 1e-3);
    EXPECT_NEAR(y1, 2, 1e-3);
    EXPECT_NEAR(y2, 8, 1e-3);
    EXPECT_TRUE(outline.PtInPoly(5, 5));
    EXPECT_TRUE(outline.PtInPoly(7.5f, 5));
    EXPECT_TRUE(outline.PtInPoly(5, 2.5f));
    EXPECT_FALSE(outline.PtInPoly(3, 3));
    EXPECT_FALSE(outline.PtInPoly(7, 7));
    // Half of Orientation() is compared with the area of the cross: two 6 by 1 arms (width 1)
    // minus their 1 by 1 overlap, 6 + 6 - 1 = 11.
    EXPECT_NEAR(std::fabs(outline.Orientation()) / 2, 6 + 6 - 1, 1e-2);
}

TEST_F(CutSlots, HollowSlotsCrossingAtOnePointStillEnd)
{
    // Three slots through one point, and a fourth crossing two of them.
    ASSERT_TRUE(Add(2, Steps::Line(0, 5, 10, 5)));
    ASSERT_TRUE(Add(2, Steps::Line(5, 0, 5, 10)));
    ASSERT_TRUE(Add(2, Steps::Line(1, 1, 9, 9)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 8, 8, 0)));
    ASSERT_TRUE(Add(103, Slots2(SlotForm(), {1, 2, 3, 4}, true)));
    int contours = 0;
    unsigned long cursor = 0;
    for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
    {
        // No slot is left, because every one of the four slots crosses another and all are merged.
        EXPECT_FALSE(obj->IsSlot());
        if (!obj->IsCut())
            continue;
        ++contours;
        CPolylineFBase outline;
        for (int i = 0; i < obj->NumPoints(); ++i)
            outline.AddPoint(obj->Point(i)->x(), obj->Point(i)->y());
        EXPECT_TRUE(outline.IsClosed());
        EXPECT_TRUE(outline.PtInPoly(5, 5.3f));
        // (3,3) lies on the diagonal arm, and (2,7) lies in the open space between the arms.
        EXPECT_TRUE(outline.PtInPoly(3, 3));
        EXPECT_FALSE(outline.PtInPoly(2, 7));
    }
    EXPECT_EQ(contours, 1);
}

TEST_F(CutSlots, HollowSlotsThatCrossNothingStaySlots)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 5, 10, 5)));
    // The two lines are parallel and never meet, so hollow has nothing to merge.
    ASSERT_TRUE(Add(103, Slots2(SlotForm(), {1, 2}, true)));
    EXPECT_TRUE(Obj(1)->IsSlot());
    EXPECT_TRUE(Obj(2)->IsSlot());
}

TEST_F(CutSlots, DamagedPayloadsFailWithoutChange)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 10, 0)));
    const std::string before = SaveBlock(Store());
    const std::string full = Slots(SlotForm(), {1});
    // Cut short at every length: before the marker the ids are missing.
    for (size_t n = 0; n < full.size(); ++n)
    {
        // Each proper prefix fails, and the block is compared after each attempt.
        EXPECT_FALSE(Add(95, full.substr(0, n))) << n;
        EXPECT_EQ(SaveBlock(Store()), before);
    }
    ASSERT_TRUE(Add(2, Steps::Line(5, -5, 5, 5)));
    const std::string before2 = SaveBlock(Store());
    const std::string hollow = Slots2(SlotForm(), {1, 2}, true);
    // Only one comparison follows the loop, so it checks that none of the failed prefixes left a
    // change behind.
    for (size_t n = 0; n < hollow.size(); ++n)
        EXPECT_FALSE(Add(103, hollow.substr(0, n))) << n;
    EXPECT_EQ(SaveBlock(Store()), before2);
    CMemFile f;
    // A count of 0x7FFFFFFF claims far more ids than the payload holds.
    f.Write(int32_t(0x7FFFFFFF));
    const std::string hugeCount = Steps::Bytes(f);
    SlotForm form;
    std::string head = Slots(form, {});
    // Drops the last four bytes, the count written for the empty id list, so the huge count takes
    // its place.
    head.resize(head.size() - 4);
    for (int type : {95, 103})
        EXPECT_FALSE(Add(type, head + hugeCount));
    // Types 96 and 97 carry only an id list, so the huge count on its own is the whole payload.
    for (int type : {96, 97})
        EXPECT_FALSE(Add(type, hugeCount));
    const std::string split = Split(1, 0.5f, 1);
    // Every split payload cut short must fail, and the final comparison covers all of these
    // attempts.
    for (size_t n = 0; n < split.size(); ++n)
        EXPECT_FALSE(Add(98, split.substr(0, n)));
    EXPECT_EQ(SaveBlock(Store()), before2);
}
} // namespace

// Frame darts, dart hills, inner darts and dart transfers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "garvel/foundation/MathOp.h"
#include "tests/garvel/history/DartPayloads.h"
#include "tests/garvel/history/ShapeFixture.h"
#include "tests/support/CommaLocale.h"

namespace {
using Steps::Caught;
using Steps::SizeValues;
using DartPayloads::DartHill;
using DartPayloads::TransDart;
using DartPayloads::TransDart2;

// Payloads of the dart steps, written the way the tools write them.
std::string FrameDart(int edge, int dart, float width, const CGrid& table, int32_t mode)
{
    CMemFile f;
    f.Write(int32_t(edge));
    f.Write(int32_t(dart));
    f.Write(width);
    table.Save(&f);
    f.Write(mode);
    return Steps::Bytes(f);
}

std::string InnerDart(int centre, int waist, float width, const CGrid& table, float startGap, float endGap,
                      bool keep)
{
    CMemFile f;
    f.Write(int32_t(centre));
    f.Write(int32_t(waist));
    f.Write(width);
    table.Save(&f);
    f.Write(startGap);
    f.Write(endGap);
    f.Write(keep);
    return Steps::Bytes(f);
}

std::string XyOf(float x, float y)
{
    auto snap = [](float v) { return std::fabs(v) < 1e-4f ? 0.0 : double(v); };
    char text[64];
    snprintf(text, sizeof text, "%g,%g", snap(x), snap(y));
    return text;
}

// A segment whatever its direction.
std::string Seg(float x1, float y1, float x2, float y2)
{
    std::string a = XyOf(x1, y1), b = XyOf(x2, y2);
    if (b < a)
        std::swap(a, b);
    return a + "~" + b;
}

class DartSteps : public ShapeTest
{
protected:
    // A line drawn in every size; its id.
    int Draw(float x1, float y1, float x2, float y2)
    {
        EXPECT_TRUE(Everywhere(2, Steps::Line(x1, y1, x2, y2)));
        return LastId();
    }
    // A line between two existing points, drawn in every size; its id.
    int Join(int p1, int p2)
    {
        EXPECT_TRUE(Everywhere(2, Steps::Line(Caught(p1), Caught(p2))));
        return LastId();
    }
    // A free point in every size; its id.
    int Point(float x, float y)
    {
        const int id = FreePoint(x, y);
        RECORD* record = history->GetRecord(history->GetCurIndex());
        for (const char* size : {"S", "L"})
        {
            history->ShowSize(size);
            EXPECT_TRUE(history->DoCommand(record));
        }
        history->ShowSize("M");
        return id;
    }
    int LastId(const wxString& size = wxString()) const
    {
        int last = -1;
        unsigned long cursor = 0;
        for (CDataObj* obj = Store(size)->GetFirstObject(cursor); obj; obj = Store(size)->GetNextObject(cursor))
            last = std::max(last, obj->GetID());
        return last;
    }

    // Every line and spline of a size as a segment between its ends,
    // sorted.
    std::vector<std::string> Segments(const wxString& size = wxString()) const
    {
        std::vector<std::string> out;
        unsigned long cursor = 0;
        CDataManage* store = Store(size);
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            out.push_back(Seg(a->x(), a->y(), b->x(), b->y()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    CDataObj* Obj(int id, const wxString& size = wxString()) const { return Store(size)->GetObject(id); }

    // The object of the size with these ends (either way round); null when
    // none.
    CDataObj* Between(float x1, float y1, float x2, float y2, const wxString& size = wxString()) const
    {
        const std::string want = Seg(x1, y1, x2, y2);
        unsigned long cursor = 0;
        CDataManage* store = Store(size);
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            const CPointF* a = obj->Point(0);
            const CPointF* b = obj->Point(obj->NumPoints() - 1);
            if (Seg(a->x(), a->y(), b->x(), b->y()) == want)
                return obj;
        }
        return nullptr;
    }

    // The square of Square() drawn in every size.
    void SquareEverywhere()
    {
        ASSERT_TRUE(Everywhere(1, Steps::Rect(Steps::Free(0, 0), "10", "10", Edits::NoTable(), Edits::NoTable())));
    }

    // The edge (0,0)-(20,0) and the dart line (10,0)-(10,10) in every size.
    void EdgeAndDartLine()
    {
        edge = Draw(0, 0, 20, 0);
        dart = Draw(10, 0, 10, 10);
    }

    // The centred dart of type 28 with width 2 and a per-size addition of
    // 0, 1 and 2: each size opens by its own width, half on either side of
    // the dart line, and the dart line goes.
    void ExpectCentredDarts()
    {
        EdgeAndDartLine();
        ASSERT_TRUE(Everywhere(28, FrameDart(edge, dart, 2, SizeValues(0, 1, 2), 0)));
        const std::pair<const char*, float> sizes[] = {{"S", 2}, {"M", 3}, {"L", 4}};
        for (const auto& s : sizes)
        {
            SCOPED_TRACE(s.first);
            const float h = s.second / 2;
            EXPECT_EQ(Segments(s.first), Sorted({Seg(0, 0, 10 - h, 0), Seg(10 + h, 0, 20, 0), Seg(10, 10, 10 - h, 0),
                                                 Seg(10, 10, 10 + h, 0)}));
            EXPECT_EQ(Obj(dart, s.first), nullptr);
        }
    }

    // The object at the point at (x, y) that is none of the others.
    CDataObj* Other(const wxString& size, float x, float y, const std::vector<int>& others) const
    {
        CDataManage* store = Store(size);
        CPointF* at = nullptr;
        unsigned long cursor = 0;
        for (CPointF* pt = store->GetPM()->GetFirstPoint(cursor); pt && !at; pt = store->GetPM()->GetNextPoint(cursor))
            if (CMathOp::Dist(pt->x(), pt->y(), x, y) < 0.001f)
                at = pt;
        wxArrayInt users;
        if (at)
            store->GetObjsUsePt(at->GetID(), users);
        for (int id : users)
            if (std::find(others.begin(), others.end(), id) == others.end())
                return store->GetObject(id);
        return nullptr;
    }

    int edge = -1;
    int dart = -1;
};

// ---------------------------------------------------------------- type 28

TEST_F(DartSteps, ACentredFrameDartOpensEachSizeByItsOwnWidth)
{
    ExpectCentredDarts();
}

TEST_F(DartSteps, ACentredFrameDartRecordedUnderACommaLocaleReplaysAlike)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    ExpectCentredDarts();
    history->RunTo(history->GetCount() - 1);
    EXPECT_EQ(Segments(), Sorted({Seg(0, 0, 8.5, 0), Seg(11.5, 0, 20, 0), Seg(10, 10, 8.5, 0), Seg(10, 10, 11.5, 0)}));
}

TEST_F(DartSteps, ASideFrameDartKeepsTheDartLineAsItsFirstLegAndOpensByTheWidth)
{
    EdgeAndDartLine();
    history->SaveUndo();
    // Mode 1 opens towards the edge's end beyond the crossing on one side,
    // mode 2 on the other.
    for (int mode : {1, 2})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Add(28, FrameDart(edge, dart, 2, SizeValues(0, 1, 0), mode)));
        CDataObj* leg1 = Obj(dart);
        ASSERT_NE(leg1, nullptr);
        EXPECT_EQ(Seg(leg1->Point(0)->x(), leg1->Point(0)->y(), leg1->Point(1)->x(), leg1->Point(1)->y()),
                  Seg(10, 0, 10, 10));
        // The other leg runs from the apex to the point the width away from
        // the crossing, and the edge on that side now ends there.
        CPointF* apex = leg1->Point(std::fabs(leg1->Point(0)->y() - 10) < 1e-4f ? 0 : 1);
        CDataObj* leg2 = Other("M", apex->x(), apex->y(), {dart});
        ASSERT_NE(leg2, nullptr);
        const CPointF* mouth = leg2->Point(0) == apex ? leg2->Point(1) : leg2->Point(0);
        ASSERT_NE(mouth, nullptr);
        EXPECT_NEAR(CMathOp::Dist(mouth->x(), mouth->y(), 10, 0), 3, 1e-4);
        EXPECT_NEAR(CMathOp::Dist(mouth->x(), mouth->y(), 10, 10), 10, 1e-4);
        EXPECT_EQ(mode == 1, mouth->x() > 10);
        wxArrayInt users;
        Store()->GetObjsUsePt(mouth->GetID(), users);
        EXPECT_EQ(users.GetCount(), 2u) << "the leg and the edge";
        EXPECT_EQ(Segments().size(), 4u);
        history->Undo();
    }
}

TEST_F(DartSteps, AFrameDartFailsAndChangesNothingWithoutACrossingInsideTheEdge)
{
    const int e = Draw(0, 0, 20, 0);
    const struct
    {
        const char* what;
        float x1, y1, x2, y2;
        int mode;
    } cases[] = {
        {"at the edge's start", 0, 0, 0, 10, 0},
        {"at the edge's end", 20, 10, 20, 0, 1},
        {"beyond the edge", 30, 0, 30, 10, 0},
        {"parallel to the edge", 0, 5, 20, 5, 0},
        {"on the edge's own line", 2, 0, 8, 0, 2},
        {"in no mode", 10, 0, 10, 10, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int d = Draw(c.x1, c.y1, c.x2, c.y2);
        const std::string before = SaveBlock(Store());
        EXPECT_FALSE(Add(28, FrameDart(e, d, 2, SizeValues(0, 0, 0), c.mode)));
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
    }
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(28, FrameDart(e, 99, 2, SizeValues(0, 0, 0), 0)));
    EXPECT_FALSE(Add(28, FrameDart(99, e, 2, SizeValues(0, 0, 0), 0)));
    EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
}

TEST_F(DartSteps, AFrameDartInAPieceAddsItsLegsToTheOutlineWithoutSeamAndUndoes)
{
    SquareEverywhere();
    const int d = Draw(5, 0, 5, 4);
    Piece();
    ExpectUndoRestores(28, FrameDart(1, d, 2, SizeValues(0, 0, 0), 0));
    ASSERT_TRUE(Everywhere(28, FrameDart(1, d, 2, SizeValues(0, 1, 2), 0)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CPiece* piece = Store(size)->GetPiece("Front");
        const float h = size[0] == 'S' ? 1 : size[0] == 'M' ? 1.5f : 2;
        for (float x : {5 - h, 5 + h})
        {
            CDataObj* leg = Between(5, 4, x, 0, size);
            ASSERT_NE(leg, nullptr) << x;
            EXPECT_TRUE(piece->IsFrameObj(leg));
            float w1 = -1, w2 = -1;
            piece->GetSewEdge(leg, w1, w2);
            EXPECT_EQ(w1, 0);
            EXPECT_EQ(w2, 0);
        }
        EXPECT_TRUE(piece->IsFrameObj(Between(0, 0, 5 - h, 0, size)));
        EXPECT_TRUE(piece->IsFrameObj(Between(5 + h, 0, 10, 0, size)));
        EXPECT_EQ(Obj(d, size), nullptr);
    }
}

// ---------------------------------------------------------------- type 29

class DartHillSteps : public DartSteps
{
protected:
    // An outline (0,0)-(20,0)-(20,20)-(0,20) with a dart cut into its
    // bottom edge between (9,0) and (11,0): the mouth (9,0)-(11,0) closes
    // it, the legs (ids leg1 and leg2) meet at (10,10) or, with apart, end
    // short of each other at (9.9,9) and (10.1,9). The piece "Front" has
    // the outline and the mouth as frame, seam width 1 and 2 on the mouth.
    void Dart(bool apart)
    {
        const int a = Point(0, 0), b = Point(9, 0), c = Point(11, 0), d = Point(20, 0), e = Point(20, 20),
                  f = Point(0, 20);
        if (apart)
        {
            leg1 = Join(b, Point(9.9f, 9));
            leg2 = Join(Point(10.1f, 9), c);
        }
        else
        {
            const int h = Point(10, 10);
            leg1 = Join(b, h);
            leg2 = Join(h, c);
        }
        const std::vector<int> frame = {left = Join(a, b), mouth = Join(b, c), right = Join(c, d), Join(d, e),
                                        Join(e, f), Join(f, a)};
        for (const char* size : {"S", "M", "L"})
        {
            CPiece* piece = Store(size)->AddPiece("Front");
            for (int id : frame)
                piece->AddObject(CPiece::FRAME, id);
            piece->ResetSewEdge(1);
            piece->SetSewEdge(mouth, 2, 2);
            piece->UpdateSewEdge();
        }
        history->SaveUndo();
    }
    void ExpectHill(bool apart);
    int leg1 = -1, leg2 = -1, mouth = -1, left = -1, right = -1;
};

// A hill on a dart: the mouth goes, two frame lines with the mouth's seam
// widths run from the open ends through a tip that, folded shut along the
// second leg, lies on the edge beyond the dart; the legs become inner
// lines. Every size alike.
void DartHillSteps::ExpectHill(bool apart)
{
    Dart(apart);
    const std::set<int> points = PointIds();
    ASSERT_TRUE(Everywhere(29, DartHill(leg1, leg2)));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = Store(size);
        CPiece* piece = store->GetPiece("Front");
        EXPECT_EQ(Between(9, 0, 11, 0, size), nullptr);
        EXPECT_TRUE(piece->IsInnerObj(leg1));
        EXPECT_TRUE(piece->IsInnerObj(leg2));
        EXPECT_FALSE(piece->IsFrameObj(leg1));
        CDataObj* toTip = Other(size, 9, 0, {leg1, left});
        CDataObj* fromTip = Other(size, 11, 0, {leg2, right});
        ASSERT_TRUE(toTip && fromTip);
        const CPointF* tip = toTip->Point(1);
        EXPECT_EQ(fromTip->Point(0), tip);
        EXPECT_EQ(Xy(toTip->Point(0)), "9,0");
        EXPECT_EQ(Xy(fromTip->Point(1)), "11,0");
        float x = tip->x(), y = tip->y();
        CMathOp::SymmetryPt(x, y, 10, 10, 11, 0);
        EXPECT_NEAR(y, 0, 1e-3);
        EXPECT_LT(tip->y(), 0);
        for (CDataObj* line : {toTip, fromTip})
        {
            EXPECT_TRUE(piece->IsFrameObj(line));
            float w1 = 0, w2 = 0;
            piece->GetSewEdge(line, w1, w2);
            EXPECT_EQ(w1, 2);
            EXPECT_EQ(w2, 2);
        }
    }
    // The tip is the one point the hill leaves behind: a crossing made as
    // the apex of legs that do not meet is gone again.
    std::set<int> after = PointIds();
    for (int id : points)
        after.erase(id);
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(DartHillSteps, AHillOnLegsThatMeet)
{
    ExpectHill(false);
}

TEST_F(DartHillSteps, AHillOnLegsThatStopShortOfTheirTipLeavesNoApexBehind)
{
    ExpectHill(true);
}

TEST_F(DartHillSteps, UndoingAHillRestoresEverySize)
{
    Dart(false);
    ExpectUndoRestores(29, DartHill(leg1, leg2));
}

TEST_F(DartHillSteps, AHillFailsWhenTheLegsHaveNoTipOrTheDartNoEdgeBeyond)
{
    const int b = Point(9, 0), c = Point(11, 0);
    const int parallel1 = Join(b, Point(9, 10));
    const int parallel2 = Join(Point(11, 10), c);
    const int mouthLine = Join(b, c);
    (void)mouthLine;
    const std::string before = SaveBlock(Store());
    EXPECT_FALSE(Add(29, DartHill(parallel1, parallel2))) << "parallel legs";
    EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
    const int b2 = Point(9, 20), c2 = Point(11, 20), h = Point(10, 30);
    Join(b2, c2);
    const int l1 = Join(b2, h), l2 = Join(h, c2);
    const std::string again = SaveBlock(Store());
    EXPECT_FALSE(Add(29, DartHill(l1, l2))) << "only the mouth at the open ends";
    EXPECT_EQ(FirstDifference(SaveBlock(Store()), again), "");
    EXPECT_FALSE(Add(29, DartHill(l1, 99)));
    EXPECT_FALSE(Add(29, DartHill(l1, l1)));
}

// ---------------------------------------------------------------- types 31 and 32

class DartTransferSteps : public DartSteps
{
protected:
    // The outline (0,0)-(20,0)-(20,20)-(0,20) of the piece "Front" with an
    // open dart in its bottom edge: leg A (5,0)-(10,10), leg B
    // (10,10)-(15,0). The region that swings is the bottom edge right of
    // the dart and the right edge; the new dart line runs from (20,15)
    // on the right edge towards the apex, ending at `lineEnd`.
    void Bodice(float endX = 12, float endY = 11)
    {
        const int a = Point(0, 0), b = Point(5, 0), h = Point(10, 10), c = Point(15, 0), d = Point(20, 0),
                  e = Point(20, 20), f = Point(0, 20);
        legA = Join(b, h);
        legB = Join(h, c);
        bottom = Join(c, d);
        side = Join(d, e);
        const std::vector<int> frame = {Join(a, b), legA, legB, bottom, side, Join(e, f), Join(f, a)};
        line = Draw(20, 15, endX, endY);
        for (const char* size : {"S", "M", "L"})
        {
            CPiece* piece = Store(size)->AddPiece("Front");
            for (int id : frame)
                piece->AddObject(CPiece::FRAME, id);
            piece->ResetSewEdge(1);
            piece->UpdateSewEdge();
        }
        ptB = b;
        ptC = c;
        history->SaveUndo();
    }

    // The angle at (10,10) from (5,0) to the point, in degrees.
    static float OpeningAt(const CPointF* p)
    {
        return std::fabs(CMathOp::SegSegAngle(10, 10, 5, 0, 10, 10, p->x(), p->y(), true));
    }

    // The far end of the region's bottom edge: where the old dart's moving
    // leg ends.
    CPointF* MovingEnd(const wxString& size = wxString()) const
    {
        CDataObj* obj = Obj(bottom, size);
        if (!obj)
            return nullptr;
        return CMathOp::Dist(obj->Point(0)->x(), obj->Point(0)->y(), 20, 0) >
                       CMathOp::Dist(obj->Point(1)->x(), obj->Point(1)->y(), 20, 0)
                   ? obj->Point(0)
                   : obj->Point(1);
    }

    void ExpectNewDart(float legLength, float fromMiddle);
    int legA = -1, legB = -1, bottom = -1, side = -1, line = -1, ptB = -1, ptC = -1;
};

TEST_F(DartTransferSteps, AFullTransferClosesTheOldDartAndMergesItsFarEnds)
{
    const std::pair<int, float> steps[] = {{31, 1}, {31, 2.5f}, {32, 1}};
    Bodice();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.first);
        const std::string payload = step.first == 31 ? TransDart(legA, legB, line, step.second, {bottom, side})
                                                     : TransDart2(legA, legB, line, step.second, 0, {bottom, side});
        ASSERT_TRUE(Everywhere(step.first, payload));
        for (const char* size : {"S", "M", "L"})
        {
            SCOPED_TRACE(size);
            EXPECT_EQ(Obj(legA, size), nullptr);
            EXPECT_EQ(Obj(legB, size), nullptr);
            ASSERT_NE(MovingEnd(size), nullptr);
            EXPECT_EQ(MovingEnd(size)->GetID(), ptB) << "merged into the fixed leg's far end";
            EXPECT_EQ(Store(size)->GetPoint(ptC), nullptr);
        }
        history->Undo();
    }
}

TEST_F(DartTransferSteps, AHalfTransferLeavesTheOldDartHalfOpen)
{
    Bodice();
    const float before = OpeningAt(Store()->GetPoint(ptC));
    for (const std::string& payload : {TransDart(legA, legB, line, 0.5f, {bottom, side}),
                                       TransDart2(legA, legB, line, 0.5f, 0, {bottom, side})})
    {
        const int type = payload.size() == TransDart(legA, legB, line, 0.5f, {bottom, side}).size() ? 31 : 32;
        SCOPED_TRACE(type);
        ASSERT_TRUE(Add(type, payload));
        EXPECT_NE(Obj(legA), nullptr);
        EXPECT_NE(Obj(legB), nullptr);
        EXPECT_NEAR(OpeningAt(MovingEnd()), before / 2, 1e-3);
        history->Undo();
    }
}

TEST_F(DartTransferSteps, TheCutTransferKeepsAWholeNewLineAsTheNewDartsSide)
{
    Bodice();
    ASSERT_TRUE(Add(31, TransDart(legA, legB, line, 1, {bottom, side})));
    CDataObj* n = Obj(line);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->GetLength(), std::sqrt(80.0f), 1e-3);
    // The line turned with the region, and a closing side runs from where
    // it met the outline to its far end.
    const CPointF* far = n->Point(1);
    EXPECT_NE(Between(20, 15, far->x(), far->y()), nullptr);
    EXPECT_GT(CMathOp::Dist(n->Point(0)->x(), n->Point(0)->y(), 20, 15), 1);
}

// The new dart of type 32 after a full transfer: two frame legs without
// seam from where the new line met the outline and from the region's side
// of it, of equal length, meeting at the new apex. The new line goes.
void DartTransferSteps::ExpectNewDart(float legLength, float fromMiddle)
{
    ASSERT_TRUE(Everywhere(32, TransDart2(legA, legB, line, 1, 0, {bottom, side})));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(Obj(line, size), nullptr);
        CPiece* piece = Store(size)->GetPiece("Front");
        CDataObj* upper = Between(20, 15, 20, 20, size);
        ASSERT_NE(upper, nullptr);
        CDataObj* leg1 = Other(size, 20, 15, {upper->GetID()});
        ASSERT_NE(leg1, nullptr);
        const CPointF* apex = leg1->Point(1);
        CDataObj* leg2 = Other(size, apex->x(), apex->y(), {leg1->GetID()});
        ASSERT_NE(leg2, nullptr);
        const CPointF* d = leg2->Point(0);
        EXPECT_NEAR(leg1->GetLength(), leg2->GetLength(), 1e-3);
        if (!std::isnan(legLength))
        {
            EXPECT_NEAR(leg1->GetLength(), legLength, 1e-3);
        }
        if (!std::isnan(fromMiddle))
        {
            EXPECT_NEAR(CMathOp::Dist(apex->x(), apex->y(), (d->x() + 20) / 2, (d->y() + 15) / 2), fromMiddle, 1e-3);
        }
        for (CDataObj* leg : {leg1, leg2})
        {
            EXPECT_TRUE(piece->IsFrameObj(leg));
            float w1 = -1, w2 = -1;
            piece->GetSewEdge(leg, w1, w2);
            EXPECT_EQ(w1, 0);
            EXPECT_EQ(w2, 0);
        }
    }
}

TEST_F(DartTransferSteps, TheNewDartsLegsHaveTheNewLinesLength)
{
    Bodice();
    ExpectNewDart(std::sqrt(80.0f), NAN);
}

TEST_F(DartTransferSteps, ANewLineShorterThanHalfTheOpeningPutsTheApexAtItsLengthFromTheMiddle)
{
    Bodice(18, 14);
    ExpectNewDart(NAN, std::sqrt(5.0f));
}

TEST_F(DartTransferSteps, ANewLineCrossingTheFixedLegClosesOnItAndJoinsTheRegionThere)
{
    // The line from (20,15) towards (4,4) crosses leg A at (60/7,50/7)
    // and leg B short of the apex too, at (460/43,370/43).
    Bodice(4, 4);
    ASSERT_TRUE(Everywhere(31, TransDart(legA, legB, line, 0.5f, {bottom, side})));
    for (const char* size : {"S", "M", "L"})
    {
        SCOPED_TRACE(size);
        CDataObj* n = Obj(line, size);
        ASSERT_NE(n, nullptr) << "the line's part from the outline";
        // Its far end was carried onto the crossing with the fixed leg,
        // and the fixed leg's part without the apex ends there too.
        const CPointF* far = n->Point(1);
        EXPECT_EQ(Xy(far), XyOf(60.0f / 7, 50.0f / 7));
        CDataObj* fixedPart = Between(5, 0, far->x(), far->y(), size);
        ASSERT_NE(fixedPart, nullptr);
        EXPECT_TRUE(fixedPart->IsObjectPt(far->GetID()));
        EXPECT_EQ(Store(size)->GetPoint(n->Point(0)->GetID()), n->Point(0));
        // The closing side runs from where the line met the outline to
        // where it crossed leg B, and goes on there in leg B's part at the
        // apex, which stays.
        CDataObj* upper = Between(20, 15, 20, 20, size);
        ASSERT_NE(upper, nullptr);
        CDataObj* closing = Other(size, 20, 15, {upper->GetID()});
        ASSERT_NE(closing, nullptr);
        ASSERT_TRUE(closing->IsLine());
        const CPointF* l = closing->Point(1);
        if (CMathOp::Dist(l->x(), l->y(), 20, 15) < 0.001f)
            l = closing->Point(0);
        EXPECT_NEAR(l->x(), 460.0f / 43, 1e-3);
        EXPECT_NEAR(l->y(), 370.0f / 43, 1e-3);
        CDataObj* apexPart = Other(size, l->x(), l->y(), {closing->GetID()});
        ASSERT_NE(apexPart, nullptr);
        EXPECT_TRUE(apexPart->IsObjectPt(l->GetID()));
        EXPECT_EQ(Seg(apexPart->Point(0)->x(), apexPart->Point(0)->y(), apexPart->Point(1)->x(),
                      apexPart->Point(1)->y()),
                  Seg(10, 10, l->x(), l->y()));
    }
}

TEST_F(DartTransferSteps, AroundTheBustPointTheRegionKeepsItsDistancesFromIt)
{
    Bodice();
    const float bx = 10 + 3 * 5 / std::sqrt(125.0f), by = 10 + 3 * 10 / std::sqrt(125.0f);
    const float before = CMathOp::Dist(15, 0, bx, by);
    ASSERT_TRUE(Add(32, TransDart2(legA, legB, line, 0.5f, 1, {bottom, side})));
    const CPointF* je = MovingEnd();
    EXPECT_NEAR(CMathOp::Dist(je->x(), je->y(), bx, by), before, 1e-3);
    EXPECT_GT(std::fabs(CMathOp::Dist(je->x(), je->y(), 10, 10) - std::sqrt(125.0f)), 0.01f)
        << "not turned about the apex";
}

TEST_F(DartTransferSteps, TransfersFailAndChangeNothingWithoutAWayToMove)
{
    Bodice();
    const int loose = Draw(40, 40, 50, 50);
    const std::pair<int, std::string> payloads[] = {
        {31, TransDart(legA, legB, line, 0, {bottom, side})},
        {32, TransDart2(legA, legB, line, -1, 0, {bottom, side})},
        {31, TransDart(legA, legB, line, 1, {})},
        {31, TransDart(legA, legB, line, 1, {loose})},
        {32, TransDart2(legA, legB, line, 1, 0, {loose})},
        {31, TransDart(legA, 99, line, 1, {bottom, side})},
        {32, TransDart2(legA, legB, 99, 1, 0, {bottom, side})},
        {31, TransDart(legA, legB, line, 1, {bottom, 99})},
    };
    const std::map<wxString, std::string> before = Blocks();
    for (const auto& p : payloads)
    {
        EXPECT_FALSE(Add(p.first, p.second));
        EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");
    }
    const std::string huge = Shapes::Int(0x7FFFFFFF);
    for (const auto& p : payloads)
    {
        SCOPED_TRACE(p.first);
        const std::string head = p.second.substr(0, p.first == 31 ? 16 : 20);
        EXPECT_FALSE(Add(p.first, head + huge)) << "a count beyond the payload";
    }
}

TEST_F(DartTransferSteps, UndoAndDamagedPayloads)
{
    Bodice();
    const std::pair<int, std::string> payloads[] = {
        {31, TransDart(legA, legB, line, 0.5f, {bottom, side})},
        {32, TransDart2(legA, legB, line, 0.5f, 1, {bottom, side})},
    };
    const std::string floor = SaveBlock(Store());
    for (const auto& p : payloads)
    {
        SCOPED_TRACE(p.first);
        ExpectUndoRestores(p.first, p.second);
        for (size_t length = 0; length < p.second.size(); ++length)
        {
            EXPECT_FALSE(Run(p.first, p.second.substr(0, length))) << "cut at " << length;
            ASSERT_EQ(FirstDifference(SaveBlock(Store()), floor), "") << "cut at " << length;
        }
    }
}

// ---------------------------------------------------------------- what the steps need

// What the dart tools ask of the history before they record: whether a
// dart hill finds an outline beyond its open ends, and which leg of a dart
// transfer turns. Each case draws its dart in a place of its own, asks,
// then records the step (and runs it in the other sizes): the answer is
// yes exactly when the step does not fail for want of it (no case here
// fails for any other reason).
TEST_F(DartSteps, WhatTheToolsAskBeforeRecordingADartStepIsWhatTheStepNeeds)
{
    struct Dart
    {
        int leg1 = -1, leg2 = -1, line = -1;
        std::vector<int> turning;
    };
    enum Moving
    {
        NoLeg,
        First,
        Second
    };
    struct Case
    {
        const char* what;
        int type;
        Moving moving; // steps 31 and 32: the leg that turns
        bool needsMet;
        std::function<Dart(float)> draw; // at x offset
    };
    // A dart whose legs run from (9,0) and (11,0) to (10,10); mouth,
    // before and beyond say which of the mouth (9,0)-(11,0), the edge
    // (0,0)-(9,0) before it and the edge (11,0)-(20,0) beyond it are drawn.
    auto hill = [this](bool mouth, bool before, bool beyond, bool apart = false) {
        return [=](float x) {
            const int b = Point(x + 9, 0), c = Point(x + 11, 0);
            if (before)
                Join(Point(x, 0), b);
            if (mouth)
                Join(b, c);
            if (beyond)
                Join(c, Point(x + 20, 0));
            Dart d;
            if (apart)
            {
                d.leg1 = Join(b, Point(x + 9.9f, 9));
                d.leg2 = Join(Point(x + 10.1f, 9), c);
            }
            else
            {
                const int h = Point(x + 10, 10);
                d.leg1 = Join(b, h);
                d.leg2 = Join(h, c);
            }
            return d;
        };
    };
    // The legs end on the middle of the edge (0,0)-(20,0), which they do
    // not split.
    auto onAnEdge = [this](float x) {
        Draw(x, 0, x + 20, 0);
        const int h = Point(x + 10, 10);
        Dart d;
        d.leg1 = Join(Point(x + 9, 0), h);
        d.leg2 = Join(h, Point(x + 11, 0));
        return d;
    };
    // A mouth of the piece "Mouth", and the edge beyond it a free line.
    auto pieceMouth = [this, hill](float x) {
        Dart d = hill(false, true, true)(x);
        const int mouth = Join(Obj(d.leg1)->Point(0)->GetID(), Obj(d.leg2)->Point(1)->GetID());
        for (const char* size : {"S", "M", "L"})
            Store(size)->AddPiece(wxString::Format("Mouth %g", x))->AddObject(CPiece::FRAME, mouth);
        return d;
    };
    // The square (0,0)-(20,20) with a dart in its bottom edge, legs from
    // (5,0) and (15,0) to (10,10), the new dart line (20,15)-(12,11). With
    // chained, the edge is split at the legs' open ends and the bottom
    // right of the dart and the right side are given as turning (in the
    // order of `order`); otherwise the square is one rectangle whose sides
    // meet only at its corners, and its bottom and right side turn.
    auto transfer = [this](bool chained, std::vector<int> order = {0, 1}) {
        return [=](float x) {
            Dart d;
            std::vector<int> sides;
            const int h = Point(x + 10, 10);
            if (chained)
            {
                const int a = Point(x, 0), b = Point(x + 5, 0), c = Point(x + 15, 0), e = Point(x + 20, 0),
                          f = Point(x + 20, 20), g = Point(x, 20);
                d.leg1 = Join(b, h);
                d.leg2 = Join(h, c);
                sides = {Join(c, e), Join(e, f)};
                Join(f, g);
                Join(g, a);
                Join(a, b);
            }
            else
            {
                EXPECT_TRUE(Everywhere(1, Steps::Rect(Steps::Free(x, 0), "20", "20", Edits::NoTable(),
                                                        Edits::NoTable())));
                const int first = LastId() - 3;
                sides = {first, first + 1};
                d.leg1 = Join(Point(x + 5, 0), h);
                d.leg2 = Join(h, Point(x + 15, 0));
            }
            d.line = Draw(x + 20, 15, x + 12, 11);
            for (int i : order)
                d.turning.push_back(sides[size_t(i)]);
            return d;
        };
    };
    const Case cases[] = {
        {"a hill on a dart closed by its mouth, the outline running on", 29, NoLeg, true, hill(true, true, true)},
        {"a hill on an open dart, the outline running on", 29, NoLeg, true, hill(false, true, true)},
        {"a hill on legs that stop short of their tip", 29, NoLeg, true, hill(true, true, true, true)},
        {"a hill with the outline at the second open end only", 29, NoLeg, true, hill(false, false, true)},
        {"a hill on legs drawn onto the middle of an edge", 29, NoLeg, false, onAnEdge},
        {"a hill with only the mouth at the open ends", 29, NoLeg, false, hill(true, false, false)},
        {"a hill with the outline at the first open end only", 29, NoLeg, false, hill(true, true, false)},
        {"a hill whose mouth is a piece's and the edge beyond free", 29, NoLeg, false, pieceMouth},
        {"a transfer turning the outline from a leg's open end", 31, Second, true, transfer(true)},
        {"a transfer whose touching object comes second", 31, Second, true, transfer(true, {1, 0})},
        {"a transfer turning what touches no leg", 31, NoLeg, false, transfer(true, {1})},
        {"a transfer turning a rectangle drawn in one drag", 31, NoLeg, false, transfer(false)},
        {"a transfer turning nothing", 31, NoLeg, false, transfer(true, {})},
        {"a second transfer turning the outline from a leg's open end", 32, Second, true, transfer(true)},
        {"a second transfer turning a rectangle drawn in one drag", 32, NoLeg, false, transfer(false)},
    };
    float x = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        x += 100;
        const Dart d = c.draw(x);
        history->SaveUndo();
        bool met = false;
        std::string payload;
        if (c.type == 29)
        {
            met = CActionList::DartHillMeetsOutline(Store(), d.leg1, d.leg2);
            payload = DartHill(d.leg1, d.leg2);
        }
        else
        {
            const int moving = CActionList::TransferMovingLeg(Store(), d.leg1, d.leg2, d.turning);
            EXPECT_EQ(moving, c.moving == First ? d.leg1 : c.moving == Second ? d.leg2 : -1);
            met = moving >= 0;
            payload = c.type == 31 ? TransDart(d.leg1, d.leg2, d.line, 0.5f, d.turning)
                                   : TransDart2(d.leg1, d.leg2, d.line, 0.5f, 0, d.turning);
        }
        EXPECT_EQ(met, c.needsMet);
        EXPECT_EQ(Everywhere(c.type, payload), met);
    }
    // Legs the store does not hold, or one leg twice.
    EXPECT_FALSE(CActionList::DartHillMeetsOutline(Store(), 999, 998));
    EXPECT_EQ(CActionList::TransferMovingLeg(Store(), 999, 998, {1, 2}), -1);
    EXPECT_FALSE(CActionList::DartHillMeetsOutline(nullptr, 1, 2));
}

// ---------------------------------------------------------------- damaged payloads

TEST_F(DartHillSteps, PayloadsCutShortAnywhereFailAndLeaveTheDrawingAsItWas)
{
    Dart(false);
    const int dartLine = Draw(4, 0, 4, 5);
    const int centre = Draw(5, 5, 5, 15);
    const int waist = Draw(3, 10, 7, 10);
    history->SaveUndo();
    ExpectEveryCutShortPayloadFails({
        {28, FrameDart(left, dartLine, 1, SizeValues(0, 0.5f, 1), 0)},
        {28, FrameDart(left, dartLine, 1, SizeValues(0, 0.5f, 1), 2)},
        {29, DartHill(leg1, leg2)},
        {30, InnerDart(centre, waist, 1, SizeValues(0, 0.5f, 1), 0.5f, 0.5f, false)},
    });
}

// ---------------------------------------------------------------- type 30

TEST_F(DartSteps, AnInnerDartOpensAtTheWaistAndClosesTowardsTheAxisEnds)
{
    const struct
    {
        const char* what;
        float waistY, width;
        CGrid table;
        float startGap, endGap;
        bool keep;
        std::vector<std::string> made;
    } cases[] = {
        {"a closed diamond", 4, 2, SizeValues(0, 0, 0), 0, 0, false,
         {Seg(1, 4, 0, 0), Seg(-1, 4, 0, 0), Seg(1, 4, 0, 10), Seg(-1, 4, 0, 10)}},
        {"a single dart from the axis start", 0, 2, SizeValues(0, 0, 0), 0, 0, false,
         {Seg(1, 0, 0, 10), Seg(-1, 0, 0, 10), Seg(-1, 0, 1, 0)}},
        {"a single dart from the axis end", 10, 2, SizeValues(0, 0, 0), 0, 0, false,
         {Seg(1, 10, 0, 0), Seg(-1, 10, 0, 0), Seg(-1, 10, 1, 10)}},
        {"legs meeting at the waist, the table left out", 4, 0, SizeValues(5, 5, 5), 0, 0, false,
         {Seg(0, 4, 0, 0), Seg(0, 4, 0, 0), Seg(0, 4, 0, 10), Seg(0, 4, 0, 10)}},
        {"a single dart meeting at the waist", -2, 0, SizeValues(0, 0, 0), 0, 0, false,
         {Seg(0, -2, 0, 10), Seg(0, -2, 0, 10), Seg(0, -2, 0, -2)}},
        {"the table added", 4, 2, SizeValues(1, 1, 1), 0, 0, false,
         {Seg(1.5f, 4, 0, 0), Seg(-1.5f, 4, 0, 0), Seg(1.5f, 4, 0, 10), Seg(-1.5f, 4, 0, 10)}},
        {"gaps at both ends", 4, 2, SizeValues(0, 0, 0), 2, 4, false,
         {Seg(1, 4, 1, 0), Seg(-1, 4, -1, 0), Seg(1, 4, 2, 10), Seg(-1, 4, -2, 10), Seg(-1, 0, 1, 0),
          Seg(-2, 10, 2, 10)}},
        {"a single dart with an end gap", 0, 2, SizeValues(0, 0, 0), 3, 2, false,
         {Seg(1, 0, 1, 10), Seg(-1, 0, -1, 10), Seg(-1, 0, 1, 0), Seg(-1, 10, 1, 10)}},
        {"the guides kept", 4, 2, SizeValues(0, 0, 0), 0, 0, true,
         {Seg(0, 0, 0, 10), Seg(-5, 4, 5, 4), Seg(1, 4, 0, 0), Seg(-1, 4, 0, 0), Seg(1, 4, 0, 10),
          Seg(-1, 4, 0, 10)}},
    };
    const int centre = Draw(0, 0, 0, 10);
    history->SaveUndo();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int waist = Draw(-5, c.waistY, 5, c.waistY);
        ASSERT_TRUE(Add(30, InnerDart(centre, waist, c.width, c.table, c.startGap, c.endGap, c.keep)));
        EXPECT_EQ(Segments(), Sorted(c.made));
        history->Undo();
        history->Undo();
    }
}

TEST_F(DartSteps, AnInnerDartJoinsThePieceAsInnerLinesAndGivesEachSizeItsWidth)
{
    SquareEverywhere();
    Piece();
    const int centre = Draw(5, 2, 5, 8);
    const int waist = Draw(3, 5, 7, 5);
    for (const char* size : {"S", "M", "L"})
        Store(size)->GetPiece("Front")->AddObject(CPiece::INNER, centre);
    history->SaveUndo();
    ExpectUndoRestores(30, InnerDart(centre, waist, 1, SizeValues(0, 1, 2), 0, 0, false));
    ASSERT_TRUE(Everywhere(30, InnerDart(centre, waist, 1, SizeValues(0, 1, 2), 0, 0, false)));
    for (const auto& s : {std::make_pair("S", 0.5f), std::make_pair("M", 1.0f), std::make_pair("L", 1.5f)})
    {
        SCOPED_TRACE(s.first);
        CPiece* piece = Store(s.first)->GetPiece("Front");
        for (float side : {-s.second, s.second})
            for (float tipY : {2.0f, 8.0f})
            {
                CDataObj* leg = Between(5 + side, 5, 5, tipY, s.first);
                ASSERT_NE(leg, nullptr);
                EXPECT_TRUE(piece->IsInnerObj(leg));
            }
        EXPECT_EQ(Obj(centre, s.first), nullptr);
        EXPECT_EQ(Obj(waist, s.first), nullptr);
        EXPECT_FALSE(piece->IsInnerObj(centre));
    }
}

TEST_F(DartSteps, AnInnerDartWithParallelGuidesOrAnAxisOfNoLengthFailsAndChangesNothing)
{
    const int centre = Draw(0, 0, 0, 10);
    const int parallel = Draw(3, 0, 3, 10);
    const int along = Draw(0, 2, 0, 6);
    const int point = Point(4, 4);
    const int flat = Join(point, point);
    const int waist = Draw(-5, 4, 5, 4);
    const std::string before = SaveBlock(Store());
    for (const auto& pair : {std::make_pair(centre, parallel), std::make_pair(centre, along),
                             std::make_pair(flat, waist), std::make_pair(centre, 99),
                             std::make_pair(99, waist), std::make_pair(centre, centre)})
    {
        SCOPED_TRACE(pair.second);
        EXPECT_FALSE(Add(30, InnerDart(pair.first, pair.second, 2, SizeValues(0, 0, 0), 0, 0, false)));
        EXPECT_EQ(FirstDifference(SaveBlock(Store()), before), "");
    }
}

// The per-size table of a type 28 or 30 payload (after two ids and a
// width), by size.
std::vector<float> TableOf(const std::string& payload)
{
    CMemFile f;
    f.Write(payload.data(), int(payload.size()));
    f.SeekToBegin();
    int32_t id = 0;
    float width = 0;
    CGrid table;
    EXPECT_TRUE(f.Read(id) && f.Read(id) && f.Read(width) && table.Load(&f));
    std::vector<float> out;
    for (const char* size : {"S", "M", "L"})
        out.push_back(table.GetRow(0) ? table.GetRow(0)->GetAsFloat(size) : NAN);
    return out;
}

TEST_F(DartSteps, ReFittingAFrameOrInnerDartBringsItsTableInLineWithTheSizes)
{
    CGrid two;
    two.AddColumn("A", 60);
    two.AddColumn("B", 60);
    two.AddRow("0", 20);
    two.SetAsFloat(0, 0, 1);
    two.SetAsFloat(0, 1, 2);
    const std::pair<int, std::string> payloads[] = {{28, FrameDart(1, 2, 2, two, 1)},
                                                    {30, InnerDart(1, 2, 2, two, 0.5f, 0.25f, true)}};
    for (const auto& p : payloads)
    {
        SCOPED_TRACE(p.first);
        RECORD record;
        record.type = p.first;
        record.size = int(p.second.size());
        record.data = static_cast<char*>(malloc(p.second.size()));
        memcpy(record.data, p.second.data(), p.second.size());
        const CActionList::StepType* step = CActionList::GetStepType(p.first);
        ASSERT_TRUE(step && step->refit);
        // Called through a local: GCC 12's UBSan checks a member pointer
        // call on the fixture's own member with a temporary it set in only
        // one branch, and reports a null fixture.
        CActionList* list = history;
        EXPECT_TRUE((list->*(step->refit))(&record, true));
        const std::string fitted(record.data, size_t(record.size));
        free(record.data);
        EXPECT_EQ(TableOf(fitted), std::vector<float>({1, 2, 2}));
        // What follows the table is written back as it was.
        const size_t tail = p.first == 28 ? 4 : 9;
        EXPECT_EQ(fitted.substr(fitted.size() - tail), p.second.substr(p.second.size() - tail));
        EXPECT_EQ(fitted.substr(0, 12), p.second.substr(0, 12));
    }
}

} // namespace

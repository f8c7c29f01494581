// Grading: where each placement method puts its target in the sizes, on
// small hand-checked fixtures, and the rules of flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bspline/BSpline.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// A flag of a kind the rules do not grade (a label, say).
class OtherFlag : public CFlagBase
{
public:
    explicit OtherFlag(CDataManage* store) : CFlagBase(store) { m_style = FLAG_LABEL; }
    CFlagBase* Clone() const override { return new OtherFlag(*this); }
    bool HitTest(float, float, bool) override { return false; }
    bool Select(float, float, float, float, bool) override { return false; }
    void Draw(bool) override {}
    void MakePolyline(CPiece*, CPolylineFArray*, CPolylineFArray*, CPolylineFArray*, bool, bool) override {}
    void ChangeUnit(UNIT, UNIT) override {}
};

// Exposes the search for the object that carries a rule's points.
class Probe : public CYardMethod
{
public:
    using CYardMethod::FindObject;
};

// Sizes S, M (the base) and L of a garment whose sizes are filled by hand:
// the geometry is drawn in M and copied into S and L with its ids, which
// the tests then change per size. The settings come from a folder of the
// test's own.
class Grading : public ::testing::Test
{
protected:
    Grading()
    {
        CGrid* table = garment.GetSizeGrid();
        for (const char* size : {"S", "M", "L", "..."})
            table->AddColumn(size, 60);
        table->SetPrimary(false, "M");
        history->GenNewData();
    }
    void SetUp() override
    {
        m_folder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
    }
    void TearDown() override { CProgramFolder::SetOverride(m_folder); }

    CDataManage* Size(const char* name) { return history->GetDM(name); }
    CDataManage* Base() { return Size("M"); }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = Base()->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }
    CLine* Line(CPointF* a, CPointF* b) { return Base()->AddLine(a, b); }
    CSpline* Spline(std::vector<CPointF*> pts)
    {
        CSpline* s = Base()->AddSpline();
        for (CPointF* p : pts)
            s->AddPoint(p);
        return s;
    }
    CPiece* Piece(const char* name, std::vector<CDataObj*> frame)
    {
        CPiece* piece = Base()->AddPiece(name);
        for (CDataObj* obj : frame)
            piece->AddObject(CPiece::FRAME, obj);
        return piece;
    }
    CFlag* Notch(CDataObj* edge, float pos)
    {
        CFlag* notch = new CFlag(Base());
        notch->SetEdge(edge->GetID());
        notch->SetPos(pos);
        Base()->GetFlags().AddFlag(notch);
        return notch;
    }

    // S and L become copies of M.
    void Spread()
    {
        for (const char* size : {"S", "L"})
            ASSERT_TRUE(Size(size)->CopyData(Base()));
    }
    void Move(const char* size, const CPointF* p, float x, float y)
    {
        CPointF* q = Size(size)->GetPoint(p->GetID());
        ASSERT_NE(q, nullptr);
        q->x(x);
        q->y(y);
    }
    // A rule of the method with offsets (h, v) for S and L.
    CYardMethod* Rule(int key, unsigned char method, float hS, float vS, float hL, float vL)
    {
        CYardMethod* rule = yards->NewYard(key);
        EXPECT_NE(rule, nullptr);
        rule->SetMethod(method);
        CGrid* t = rule->GetGrid();
        t->SetAsFloat(0, 0, hS);
        t->SetAsFloat(0, 1, vS);
        t->SetAsFloat(2, 0, hL);
        t->SetAsFloat(2, 1, vL);
        return rule;
    }

    static std::string Xy(const CPointF* p)
    {
        if (!p)
            return "?";
        char text[64];
        auto snap = [](float v) { return std::fabs(v) < 5e-5f ? 0.0 : std::round(double(v) * 1000) / 1000; };
        snprintf(text, sizeof text, "%g,%g", snap(p->x()), snap(p->y()));
        return text;
    }
    std::string At(const char* size, const CPointF* base) { return Xy(Size(size)->GetPoint(base->GetID())); }

    // Whether the flag of that index stands at (x, y) in the size: exactly
    // on a line, within what a curve's length shares allow on a curve.
    ::testing::AssertionResult FlagAt(const char* size, int index, float x, float y)
    {
        CFlagBase* flag = Size(size)->GetFlags().GetFlag(index);
        float fx = 0, fy = 0;
        if (!flag || !flag->GetPos(fx, fy, false))
            return ::testing::AssertionFailure() << "no flag " << index << " in " << size;
        const float d = CMathOp::Dist(fx, fy, x, y);
        if (d <= 0.05f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "flag " << index << " of " << size << " at " << fx << "," << fy;
    }
    CFlag* NotchOf(const char* size, int index)
    {
        return static_cast<CFlag*>(Size(size)->GetFlags().GetFlag(index));
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};
    CGarment garment;
    CActionList* history = garment.GetActionList();
    CYardManage* yards = history->GetYM();

private:
    wxString m_folder;
};

TEST_F(Grading, ANormalRuleMovesThePointAlongItsAxes)
{
    CPointF* p = Pt(5, 5);
    CYardMethod* rule = Rule(p->GetID(), CYardMethod::NORMAL, -2, 1, 2, -1);
    struct Case
    {
        const char* name;
        void (*axes)(CYardMethod*);
        const char* inS;
        const char* inL;
    };
    const std::vector<Case> cases = {
        {"plain", [](CYardMethod*) {}, "3,6", "7,4"},
        {"x mirrored", [](CYardMethod* r) { r->MirrorX(); }, "7,6", "3,4"},
        {"y mirrored", [](CYardMethod* r) { r->MirrorY(); }, "3,4", "7,6"},
        {"a quarter turn", [](CYardMethod* r) { r->AngleAxis(1.5707964f); }, "4,3", "6,7"},
        {"turned by degrees", [](CYardMethod* r) { r->Rotate(90); }, "4,3", "6,7"},
        {"mirrored across the diagonal", [](CYardMethod* r) { r->Mirror(1, 1); }, "6,3", "4,7"},
    };
    history->ShowSize("S");
    history->ShowAllSize(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Spread();
        rule->NormalAxis();
        c.axes(rule);
        rule->DoYard();
        EXPECT_EQ(At("S", p), c.inS);
        EXPECT_EQ(At("L", p), c.inL);
        EXPECT_EQ(At("M", p), "5,5");
        // The shown size comes back.
        EXPECT_EQ(history->GetCurSize(), "S");
        EXPECT_TRUE(history->IsShowAllSize());
    }
    // A size without the point stays without it.
    Size("L")->Destroy();
    rule->DoYard();
    EXPECT_EQ(Size("L")->GetPoint(p->GetID()), nullptr);
}

TEST_F(Grading, APlaceBeyondAnyGarmentLeavesThePointWhereItWas)
{
    // Steps a record may hold, but together beyond any garment.
    CPointF* p = Pt(5, 5);
    CYardMethod* rule = Rule(p->GetID(), CYardMethod::NORMAL, CMathOp::MaxCoordinate, CMathOp::MaxCoordinate, 1, 1);
    Spread();
    rule->DoYard();
    EXPECT_EQ(At("S", p), "5,5");
    EXPECT_EQ(At("L", p), "6,6");
}

TEST_F(Grading, ParallelRulesSlideThePointAlongItsMovedEdge)
{
    // The edge O-P; in L its far end O moves right by 1, in S down by 2.
    CPointF* o = Pt(0, 0);
    CPointF* p = Pt(10, 5);
    CLine* edge = Line(o, p);
    // A curve through Q as an inner point.
    CPointF* q = Pt(5, 12);
    CSpline* curve = Spline({Pt(0, 10), q, Pt(10, 10)});
    struct Case
    {
        unsigned char method;
        const char* inS;
        const char* inL;
    };
    // L: Q = P + 2 X (or + 1 Y), then along Y (X) onto the edge moved by (1, 0).
    // S: Q = P - 1 X (or + 3 Y) onto the edge moved by (0, -2).
    for (const Case& c : {Case{CYardMethod::HORZ_PARALLEL, "9,2.5", "12,5.5"},
                          Case{CYardMethod::VERT_PARALLEL, "20,8", "13,6"}})
    {
        SCOPED_TRACE(int(c.method));
        Spread();
        Move("L", o, 1, 0);
        Move("S", o, 0, -2);
        yards->Destroy();
        Rule(p->GetID(), c.method, -1, 3, 2, 1)->SetParam(edge->GetID());
        Rule(q->GetID(), c.method, -1, 3, 2, 1)->SetParam(curve->GetID());
        yards->DoYard();
        EXPECT_EQ(At("S", p), c.inS);
        EXPECT_EQ(At("L", p), c.inL);
        // An inner point of its edge is no end to slide: nothing moves.
        EXPECT_EQ(At("S", q), "5,12");
        EXPECT_EQ(At("L", q), "5,12");
    }
}

TEST_F(Grading, BothParallelRulesMeetWhereTheMovedEdgesCross)
{
    CPointF* o1 = Pt(0, 0);
    CPointF* p = Pt(10, 0);
    CPointF* o2 = Pt(10, 10);
    CLine* e1 = Line(o1, p);
    CLine* e2 = Line(p, o2);
    // Collinear edges through R.
    CPointF* f1 = Pt(0, 20);
    CPointF* r = Pt(10, 20);
    CPointF* f2 = Pt(20, 20);
    CLine* c1 = Line(f1, r);
    CLine* c2 = Line(r, f2);
    Spread();
    Move("L", o1, 0, -1);
    Move("L", o2, 12, 10);
    Move("L", f1, 0, 23);
    Move("L", f2, 25, 20);
    Move("L", r, 11, 21);
    CYardMethod* rule = Rule(p->GetID(), CYardMethod::BOTH_PARALLEL, 5, 5, 5, 5);
    rule->SetParam(e2->GetID());
    rule->SetParam(e1->GetID());
    EXPECT_EQ(rule->GetParam(0), e1->GetID());
    EXPECT_EQ(rule->GetParam(1), e2->GetID());
    CYardMethod* collinear = Rule(r->GetID(), CYardMethod::BOTH_PARALLEL, 5, 5, 5, 5);
    collinear->SetParam(0, c1->GetID());
    collinear->SetParam(1, c2->GetID());
    yards->DoYard();
    EXPECT_EQ(At("L", p), "12,-1");
    EXPECT_EQ(At("S", p), "10,0");
    // Parallel edges: the point goes back to its base place.
    EXPECT_EQ(At("L", r), "10,20");
}

TEST_F(Grading, BetweenRulesKeepThePointsPlaceAgainstTwoPoints)
{
    CPointF* a = Pt(0, 0);
    CPointF* b = Pt(10, 0);
    CPointF* above = Pt(4, 3);
    CPointF* on = Pt(4, 0);
    Spread();
    Move("L", b, 0, 20); // A'B' turned upright
    Move("S", b, 5, 0);  // and halved
    for (CPointF* p : {above, on})
        Rule(p->GetID(), CYardMethod::BETWEEN, 9, 9, 9, 9)->SetParam(0, a->GetID());
    for (CPointF* p : {above, on})
        yards->GetYard(p->GetID())->SetParam(1, b->GetID());
    yards->DoYard();
    // u = 0.4 along A'B', 3 off it on the same side.
    EXPECT_EQ(At("L", above), "3,8");
    EXPECT_EQ(At("S", above), "2,3");
    EXPECT_EQ(At("L", on), "0,8");
    EXPECT_EQ(At("S", on), "2,0");

    // A and B the same point: nothing is placed.
    Spread();
    yards->GetYard(above->GetID())->SetParam(1, a->GetID());
    Move("L", above, 1, 1);
    yards->DoYard();
    EXPECT_EQ(At("L", above), "1,1");
}

TEST_F(Grading, PointDistanceAndSegmentLengthRulesMeasureFromTheirReference)
{
    // The outline R-P of a piece; P is graded from R.
    CPointF* r = Pt(0, 0);
    CPointF* p = Pt(10, 0);
    CLine* edge = Line(r, p);
    Piece("A", {edge});
    struct Case
    {
        const char* name;
        unsigned char method;
        float v;
        const char* inS;
        const char* inL;
    };
    const std::vector<Case> cases = {
        // Straight distance 10 from R', +3 in L and -2 in S.
        {"point distance", CYardMethod::POINT_DISTANCE, 1, "8,0", "13,0"},
        // Length 10 along the object from R', then v along its base normal.
        {"segment length", CYardMethod::SEGMENT_LENGTH, 1, "8,1", "13,1"},
        {"segment length without a vertical step", CYardMethod::SEGMENT_LENGTH, 0.000001f, "8,0", "13,0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Spread();
        yards->Destroy();
        Rule(p->GetID(), c.method, -2, c.v, 3, c.v)->SetParam(r->GetID());
        yards->DoYard();
        EXPECT_EQ(At("S", p), c.inS);
        EXPECT_EQ(At("L", p), c.inL);
    }

    // The second reference names the object to slide on; no piece needed.
    CPointF* r2 = Pt(0, 10);
    CPointF* p2 = Pt(6, 18);
    CLine* free = Line(r2, p2);
    Spread();
    Move("L", r2, 1, 10);
    yards->Destroy();
    CYardMethod* rule = Rule(p2->GetID(), CYardMethod::POINT_DISTANCE, 0, 0, 5, 0);
    rule->SetParam(0, r2->GetID());
    rule->SetParam(1, free->GetID());
    yards->DoYard();
    // 10 + 5 from R' (1, 10) along its own line (1, 10)-(6, 18).
    const CPointF* moved = Size("L")->GetPoint(p2->GetID());
    EXPECT_NEAR(CMathOp::Dist(1, 10, moved->x(), moved->y()), 15, 1e-4);
    // Without a second reference or a piece there is no object: no move.
    rule->SetParam(1, -1);
    Move("S", p2, 7, 7);
    yards->DoYard();
    EXPECT_EQ(At("S", p2), "7,7");
}

TEST_F(Grading, ASegmentLengthRuleLengthensACurvePastItsEnd)
{
    CPointF* r = Pt(0, 0);
    CPointF* p = Pt(10, 0);
    CSpline* curve = Spline({r, Pt(5, 3), p});
    Piece("A", {curve});
    Spread();
    const float length = curve->GetLength();
    float tx = 0, ty = 0;
    ASSERT_TRUE(curve->GetBSpline()->GetTangent(curve->GetBSpline()->MaxKnot(), tx, ty));
    Rule(p->GetID(), CYardMethod::SEGMENT_LENGTH, -2, 0, 4, 0)->SetParam(r->GetID());
    yards->DoYard();

    // L: the end goes 4 on along the end tangent; the old end stays on the
    // curve as an inner control point, and the shape is kept.
    CSpline* grown = static_cast<CSpline*>(Size("L")->GetObject(curve->GetID()));
    ASSERT_EQ(grown->GetPointCount(), 4);
    EXPECT_EQ(grown->GetPoint(3)->GetID(), p->GetID());
    EXPECT_NEAR(grown->GetPoint(3)->x(), 10 + 4 * tx, 1e-3);
    EXPECT_NEAR(grown->GetPoint(3)->y(), 4 * ty, 1e-3);
    EXPECT_EQ(Xy(grown->GetPoint(2)), "10,0");
    EXPECT_NEAR(grown->GetLength(), length + 4, 0.05);
    EXPECT_EQ(Xy(grown->GetPoint(0)), "0,0");

    // S: the end slides back along the curve; nothing is added.
    CSpline* shorter = static_cast<CSpline*>(Size("S")->GetObject(curve->GetID()));
    ASSERT_EQ(shorter->GetPointCount(), 3);
    EXPECT_EQ(shorter->GetPoint(2)->GetID(), p->GetID());
    EXPECT_NEAR(shorter->GetLength(), length - 2, 0.05);
    float x = shorter->GetPoint(2)->x(), y = shorter->GetPoint(2)->y(), t = 0;
    curve->GetNearestPt(x, y, t);
    EXPECT_NEAR(CMathOp::Dist(x, y, shorter->GetPoint(2)->x(), shorter->GetPoint(2)->y()), 0, 0.01);
    // The base curve is as it was.
    EXPECT_EQ(curve->GetPointCount(), 3);
}

TEST_F(Grading, CrossAndCollideRulesRunTheEdgeOnToAnotherObject)
{
    CPointF* o = Pt(0, 0);
    CPointF* p = Pt(10, 0);
    Line(o, p);
    CPointF* c1 = Pt(12, -5);
    CPointF* c2 = Pt(12, 5);
    CLine* wall = Line(c1, c2);
    // A curved edge for the collide rule, and its wall.
    CPointF* q = Pt(10, 20);
    CSpline* curve = Spline({Pt(0, 20), Pt(5, 22), q});
    CPointF* w1 = Pt(15, 10);
    CPointF* w2 = Pt(15, 30);
    CLine* far = Line(w1, w2);
    Spread();
    // L: the walls move right; S: the first wall lies along the ray.
    Move("L", c1, 14, -5);
    Move("L", c2, 14, 5);
    Move("S", c1, 0, 5);
    Move("S", c2, 20, 5);
    Move("S", p, 9, 1);
    Move("L", w1, 17, 10);
    Move("L", w2, 17, 30);
    Rule(p->GetID(), CYardMethod::DIRECT_CROSS, 0, 0, 0, 0)->SetParam(wall->GetID());
    Rule(q->GetID(), CYardMethod::EXTEND_COLLIDE, 0, 0, 0, 0)->SetParam(far->GetID());
    yards->DoYard();
    EXPECT_EQ(At("L", p), "14,0");
    // The ray misses: the point stays where it was.
    EXPECT_EQ(At("S", p), "9,1");

    // The curve runs on to x = 17 (x = 15 in S), keeping its old end.
    for (const char* size : {"S", "L"})
    {
        SCOPED_TRACE(size);
        const CPointF* end = Size(size)->GetPoint(q->GetID());
        EXPECT_NEAR(end->x(), size[0] == 'L' ? 17 : 15, 1e-3);
        CSpline* grown = static_cast<CSpline*>(Size(size)->GetObject(curve->GetID()));
        ASSERT_EQ(grown->GetPointCount(), 4);
        EXPECT_EQ(grown->GetPoint(3), end);
        EXPECT_EQ(Xy(grown->GetPoint(2)), "10,20");
    }
}

TEST_F(Grading, AlignRulesBringThePieceBackToItsBasePlace)
{
    CPointF* p = Pt(0, 0);
    CPointF* q = Pt(10, 0);
    CPointF* z = Pt(10, 10);
    Piece("A", {Line(p, q), Line(q, z)});
    CPointF* loose = Pt(30, 30);
    Spread();
    // L: the piece shifted by (3, 4); S: turned by 90 degrees about (1, 1).
    for (CPointF* pt : {p, q, z})
    {
        Move("L", pt, pt->x() + 3, pt->y() + 4);
        float x = pt->x(), y = pt->y();
        CMathOp::Rotate(x, y, 1.5707964f, 1.0f, 1.0f);
        Move("S", pt, x, y);
    }
    Move("L", loose, 31, 31);

    CYardMethod* place = yards->NewAlignYard(p->GetID());
    place->DoYard();
    EXPECT_EQ(At("L", p), "0,0");
    EXPECT_EQ(At("L", z), "10,10");
    EXPECT_EQ(At("L", loose), "31,31"); // not of the piece
    // S is only shifted: its turn stays.
    EXPECT_EQ(At("S", p), "0,0");
    EXPECT_EQ(At("S", q), "0,10");

    yards->Destroy();
    yards->NewAlignYard(p->GetID(), q->GetID())->DoYard();
    EXPECT_EQ(At("S", p), "0,0");
    EXPECT_EQ(At("S", q), "10,0");
    EXPECT_EQ(At("S", z), "10,10");

    // A loose point is aligned with the other loose points of its size.
    CPointF* other = Pt(40, 40);
    Spread();
    Move("L", loose, 32, 33);
    Move("L", other, 42, 43);
    Size("S")->GetPM()->DeletePoint(loose->GetID());
    Move("S", other, 0, 0);
    yards->Destroy();
    yards->NewAlignYard(loose->GetID())->DoYard();
    EXPECT_EQ(At("L", loose), "30,30");
    EXPECT_EQ(At("L", other), "40,40");
    EXPECT_EQ(At("L", p), "0,0");
    EXPECT_EQ(At("S", other), "0,0"); // no point of the rule there
}

TEST_F(Grading, TheObjectThatCarriesTwoPoints)
{
    CPointF* r = Pt(0, 0);
    CPointF* p = Pt(10, 0);
    CPointF* r2 = Pt(0, 5);
    CPointF* on2 = Pt(5, 5);
    CPointF* on3 = Pt(5, 10);
    CPointF* p3 = Pt(10, 10);
    CPointF* r4 = Pt(2, 15);
    CPointF* on4 = Pt(8, 15);
    CLine* both = Line(r, p);
    CLine* usesR = Line(r2, Pt(10, 5));
    CLine* usesP = Line(Pt(0, 10), p3);
    CLine* neither = Line(Pt(0, 15), Pt(10, 15));
    Piece("A", {both, usesR, usesP, neither, Line(r4, Pt(2, 30)), Line(Pt(20, 0), on3)});
    CPointF* outside = Pt(50, 50);
    CDataManage* base = Base();
    EXPECT_EQ(Probe::FindObject(base, r, p), both);
    EXPECT_EQ(Probe::FindObject(base, r2, on2), usesR);
    EXPECT_EQ(Probe::FindObject(base, on3, p3), usesP);
    EXPECT_EQ(Probe::FindObject(base, r4, on4), neither);
    EXPECT_EQ(Probe::FindObject(base, r, outside), nullptr);
    EXPECT_EQ(Probe::FindObject(base, outside, p), nullptr); // R in no piece
    EXPECT_EQ(Probe::FindObject(base, nullptr, p), nullptr);
}

TEST_F(Grading, FlagsAreReplacedAlongTheirEdge)
{
    // A notch 8 from the start of a 20 long edge; the edge is 30 long in L.
    CPointF* start = Pt(0, 0);
    CPointF* end = Pt(20, 0);
    CLine* edge = Line(start, end);
    Piece("A", {edge});
    CFlag* notch = Notch(edge, 8);
    const int key = -10000;
    CPointF* a = Pt(4, 2);
    CPointF* b = Pt(12, 2);
    CPointF* under = Pt(4, -2);
    struct Case
    {
        const char* name;
        unsigned char method;
        int first, second;
        float h, v;
        float inS, inL; // x on the edge; y is 0 but where said
    };
    const float slant = std::sqrt(20.0f); // from A = (4, 2) to F = (8, 0)
    const std::vector<Case> cases = {
        // The edge bends through F + (2, 1) in L.
        {"normal", CYardMethod::NORMAL, -1, -1, 2, 1, 8, 10},
        // A and B stand at 0.2 and 0.6 of the edge, F half way: in L at 0.1
        // and 0.9, so F at 0.5.
        {"between", CYardMethod::BETWEEN, a->GetID(), b->GetID(), 0, 0, 8, 15},
        // A and B at the same share: F goes to B's share, 0.3 in L, 0.2 in S.
        {"between one share", CYardMethod::BETWEEN, a->GetID(), under->GetID(), 0, 0, 4, 9},
        // Straight from A, plus 1 in L, from A' moved onto the edge.
        {"point distance", CYardMethod::POINT_DISTANCE, a->GetID(), -1, 1, 0, 4 + slant, 3 + slant + 1},
        // 4 along the edge from A, plus 1 in L, from A' moved onto the edge.
        {"segment length", CYardMethod::SEGMENT_LENGTH, a->GetID(), -1, 1, 0, 8, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Spread();
        Move("L", end, 30, 0);
        Move("L", a, 3, 2);
        Move("L", b, 27, 2);
        Move("L", under, 9, -2);
        yards->Destroy();
        CYardMethod* rule = Rule(key, c.method, 0, 0, c.h, c.v);
        rule->SetParam(0, c.first);
        rule->SetParam(1, c.second);
        yards->DoYard();
        EXPECT_TRUE(FlagAt("L", 0, c.inL, c.method == CYardMethod::NORMAL ? 1 : 0));
        EXPECT_TRUE(FlagAt("S", 0, c.inS, 0));
        EXPECT_TRUE(FlagAt("M", 0, 8, 0));
        // The base edge stays a line.
        EXPECT_TRUE(edge->IsLine());
    }
    // The normal method left a point in the bent edge of L.
    Spread();
    Move("L", end, 30, 0);
    yards->Destroy();
    Rule(key, CYardMethod::NORMAL, 0, 0, 2, 1);
    yards->DoYard();
    CDataObj* bent = Size("L")->GetObject(edge->GetID());
    ASSERT_TRUE(bent->IsSpline());
    EXPECT_EQ(static_cast<CSpline*>(bent)->GetPointCount(), 3);
    EXPECT_EQ(Xy(static_cast<CSpline*>(bent)->GetPoint(1)), "10,1");

    // A notch measured from the end is measured from the start once placed,
    // and stands on the other side of its now reversed measuring direction.
    notch->SetEdgeDir(0);
    notch->SetPos(12);
    notch->SetFlagDir(FLAGDIR_LEFT);
    Spread();
    Move("L", end, 30, 0);
    Move("L", a, 3, 2);
    yards->Destroy();
    Rule(key, CYardMethod::SEGMENT_LENGTH, 0, 0, 1, 0)->SetParam(0, a->GetID());
    yards->DoYard();
    EXPECT_TRUE(FlagAt("L", 0, 8, 0));
    EXPECT_NE(NotchOf("L", 0)->GetEdgeDir(), 0);
    EXPECT_EQ(NotchOf("L", 0)->GetFlagDir(), FLAGDIR_RIGHT);
    EXPECT_FLOAT_EQ(NotchOf("L", 0)->GetPos(), 8);
    EXPECT_EQ(NotchOf("M", 0)->GetEdgeDir(), 0);

    // Flags of other kinds, and flags that are gone, are not graded.
    Base()->GetFlags().AddFlag(new OtherFlag(Base()));
    EXPECT_EQ(yards->NewYard(-9999), nullptr);
    EXPECT_EQ(yards->NewYard(-9998), nullptr);
    EXPECT_EQ(yards->GetCount(), 1);
}

TEST_F(Grading, ACutterMarkPlacedByShareIsPlacedByLengthOnceGraded)
{
    CPointF* end = Pt(20, 0);
    CLine* edge = Line(Pt(0, 0), end);
    Piece("A", {edge});
    CCutFlag* mark = new CCutFlag(Base());
    mark->SetEdge(edge->GetID());
    mark->SetEdgeDir(1);
    mark->SetScale(true);
    mark->SetPos(0.4f);
    Base()->GetFlags().AddFlag(mark);
    Spread();
    Move("L", end, 30, 0);
    Rule(-10000, CYardMethod::NORMAL, 0, 0, 2, 0);
    yards->DoYard();
    auto* graded = static_cast<CCutFlag*>(Size("L")->GetFlags().GetFlag(0));
    EXPECT_FALSE(graded->GetScale());
    EXPECT_TRUE(FlagAt("L", 0, 10, 0));
    EXPECT_TRUE(mark->GetScale()); // the base size keeps its own
}

TEST_F(Grading, DerivedFlagRulesAndFlagRulesOfPieces)
{
    CPointF* start = Pt(0, 0);
    CPointF* end = Pt(20, 0);
    CLine* edge = Line(start, end);
    CPiece* piece = Piece("A", {edge});
    CLine* loose = Line(Pt(0, 40), Pt(20, 40));
    Notch(edge, 8);
    Notch(loose, 8);
    Spread();
    Base()->GetFlags().AddFlag(new OtherFlag(Base()));
    Move("L", end, 30, 0);
    NotchOf("L", 0)->SetPos(11);
    Move("S", end, 10, 0);
    NotchOf("S", 0)->SetPos(6);

    CFlagBase* flag = Base()->GetFlags().GetFlag(0);
    CYardMethod* rule = yards->GenYard(flag);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetPoint(), -10000);
    EXPECT_EQ(rule->GetMethod(), CYardMethod::SEGMENT_LENGTH);
    EXPECT_EQ(rule->GetParam(0), start->GetID());
    EXPECT_EQ(rule->GetParam(1), edge->GetID());
    EXPECT_FLOAT_EQ(rule->GetGrid()->GetAsFloat(0, 0), -2);
    EXPECT_FLOAT_EQ(rule->GetGrid()->GetAsFloat(1, 0), 0);
    EXPECT_FLOAT_EQ(rule->GetGrid()->GetAsFloat(2, 0), 3);
    EXPECT_EQ(rule->GetX(), "2.000");
    EXPECT_EQ(yards->GenYard(flag), rule);
    EXPECT_EQ(yards->GenYard(Base()->GetFlags().GetFlag(2)), nullptr);
    EXPECT_EQ(yards->GenYard(Size("L")->GetFlags().GetFlag(0)), nullptr); // not of the base size

    // Applied, the derived rule puts the notch back where it was in each size.
    NotchOf("L", 0)->SetPos(2);
    yards->DoYard();
    EXPECT_TRUE(FlagAt("L", 0, 11, 0));
    EXPECT_TRUE(FlagAt("S", 0, 6, 0));

    // The piece's rules turn with it: its notch's rule, not the loose one's.
    yards->GenYard(Base()->GetFlags().GetFlag(1));
    yards->RotatePieceYard(piece, 90);
    float xx, xy, yx, yy;
    rule->GetAxes(xx, xy, yx, yy);
    EXPECT_NEAR(xx, 0, 1e-6);
    EXPECT_NEAR(xy, 1, 1e-6);
    yards->GetYard(-9999)->GetAxes(xx, xy, yx, yy);
    EXPECT_EQ(xx, 1);
    yards->MirrorPieceYard(piece, 1, 0);
    rule->GetAxes(xx, xy, yx, yy);
    EXPECT_NEAR(xy, -1, 1e-6);

    // An older document's rules are made anew: its points and its notch.
    CMemFile none;
    none.Write(int32_t(0));
    none.SeekToBegin();
    ASSERT_TRUE(yards->LoadCad1(&none));
    EXPECT_NE(yards->GetYard(start->GetID()), nullptr);
    EXPECT_NE(yards->GetYard(end->GetID()), nullptr);
    ASSERT_NE(yards->GetYard(-10000), nullptr);
    EXPECT_EQ(yards->GetYard(-10000)->GetMethod(), CYardMethod::SEGMENT_LENGTH);
    EXPECT_EQ(yards->GetYard(-9999), nullptr); // on no piece
    EXPECT_EQ(yards->GetCount(), 3);
}

TEST_F(Grading, TheHistoryGradesThePieceOfAFlag)
{
    CPointF* end = Pt(20, 0);
    CLine* edge = Line(Pt(0, 0), end);
    Piece("A", {edge});
    Notch(edge, 8);
    Spread();
    Base()->GetFlags().AddFlag(new OtherFlag(Base()));
    Rule(-10000, CYardMethod::SEGMENT_LENGTH, 0, 0, 3, 0)->SetParam(0, edge->GetPt1()->GetID());
    // The piece is copied from the base size into L and graded there.
    Move("L", end, 30, 0);
    NotchOf("L", 0)->SetPos(1);
    wxArrayInt keys;
    keys.Add(-9999); // a label: touches nothing
    history->DoYard(keys);
    EXPECT_FLOAT_EQ(NotchOf("L", 0)->GetPos(), 1);
    keys.Add(-10000);
    history->DoYard(keys);
    EXPECT_EQ(At("L", end), "20,0");
    EXPECT_FLOAT_EQ(NotchOf("L", 0)->GetPos(), 11);
    history->DoDeleteYard(keys);
    EXPECT_EQ(yards->GetCount(), 0);
}
} // namespace

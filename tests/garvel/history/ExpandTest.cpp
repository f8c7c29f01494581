// Spreading: slash and spread of a piece between two edges (stepped with
// folds, or smooth with two new splines) and fan spreading of an edge about
// a base line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Unit.h"
#include "tests/garvel/history/EditFixture.h"

namespace {
using Steps::Caught;
using Steps::Free;

// Type 27.
struct AvgSpread
{
    int n = 1;
    float a = 0;
    CGrid tableA = Edits::NoTable();
    float b = 0;
    CGrid tableB = Edits::NoTable();
    bool inner = false, smooth = false, ccw = false, keep = true, swap = false;
    std::vector<int> edgeA{1}, edgeB{3};

    std::string Bytes() const
    {
        CMemFile f;
        f.Write(int32_t(n));
        f.Write(a);
        tableA.Save(&f);
        f.Write(b);
        tableB.Save(&f);
        for (bool flag : {inner, smooth, ccw, keep, swap})
            f.Write(flag);
        Edits::WriteIds(f, edgeA);
        Edits::WriteIds(f, edgeB);
        return Steps::Bytes(f);
    }
};

// Type 62.
struct FanCut
{
    int id;
    float amount;
    CGrid table;
};
struct FanSpread
{
    std::vector<int> edge{2};
    int base = 1;
    std::vector<FanCut> cuts;
    bool dartHill = false, smooth = false, inner = false;

    std::string Bytes() const
    {
        CMemFile f;
        Edits::WriteIds(f, edge);
        f.Write(int32_t(base));
        f.Write(int32_t(cuts.size()));
        for (const FanCut& c : cuts)
        {
            f.Write(int32_t(c.id));
            f.Write(c.amount);
            c.table.Save(&f);
        }
        f.Write(dartHill);
        f.Write(smooth);
        f.Write(inner);
        return Steps::Bytes(f);
    }
};

struct P
{
    float x, y;
};

float Dist(P a, P b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

P At(const CPointF* pt)
{
    return pt ? P{pt->x(), pt->y()} : P{NAN, NAN};
}

class Expand : public EditTest
{
protected:
    // In every size the outline objects become the piece "Front"; with a
    // seam, line 1 has widths 1 and 3 at its ends and a notch at 4.
    void MakePiece(const std::vector<int>& frame, bool seam)
    {
        history->RefreshAllData();
        for (const char* size : {"S", "M", "L"})
        {
            CDataManage* store = Store(size);
            CPiece* piece = store->AddPiece("Front");
            for (int id : frame)
                piece->AddObject(CPiece::FRAME, id);
            if (seam)
            {
                piece->ResetSewEdge(1);
                piece->SetSewEdge(1, 1, 3);
                piece->UpdateSewEdge();
                CFlag* notch = new CFlag(store);
                notch->SetEdge(1);
                notch->SetType(1);
                notch->SetPos(4);
                store->GetFlags().AddFlag(notch);
            }
        }
        history->SaveUndo();
    }

    // The rectangle 12 by 10 (bottom line 1, top line 3, both 12 long) as
    // the piece.
    void Panel(bool seam = true)
    {
        Square("12");
        MakePiece({1, 2, 3, 4}, seam);
    }

    // The rectangle 12 by 10 with its bottom (line 1) and top (line 3)
    // split at each x of joints: the piece, and the two edges' objects in
    // run order from x 0.
    void JointedPanel(const std::vector<float>& joints, std::vector<int>& bottom, std::vector<int>& top)
    {
        Square("12");
        for (float level : {0.0f, 10.0f})
            for (float x : joints)
            {
                const std::vector<int> run = Run(level);
                const auto holder = std::find_if(run.begin(), run.end(), [&](int id) {
                    CDataObj* obj = Store()->GetObject(id);
                    return std::min(obj->Point(0)->x(), obj->Point(1)->x()) < x &&
                           std::max(obj->Point(0)->x(), obj->Point(1)->x()) > x;
                });
                ASSERT_NE(holder, run.end());
                ASSERT_TRUE(Add(15, Edits::SplitByPt(*holder, Free(x, level))));
            }
        bottom = Run(0);
        top = Run(10);
        ASSERT_EQ(bottom.size(), joints.size() + 1);
        ASSERT_EQ(top.size(), joints.size() + 1);
        std::vector<int> frame = bottom;
        frame.push_back(2);
        frame.insert(frame.end(), top.begin(), top.end());
        frame.push_back(4);
        MakePiece(frame, false);
    }

    // The lines lying along y = level, from x 0 on.
    std::vector<int> Run(float level) const
    {
        std::vector<std::pair<float, int>> found;
        for (CDataObj* obj : Objects())
        {
            const P s = At(obj->Point(0)), e = At(obj->Point(obj->NumPoints() - 1));
            if (obj->IsLine() && std::fabs(s.y - level) < 0.001f && std::fabs(e.y - level) < 0.001f)
                found.push_back({std::min(s.x, e.x), obj->GetID()});
        }
        std::sort(found.begin(), found.end());
        std::vector<int> ids;
        for (const auto& f : found)
            ids.push_back(f.second);
        return ids;
    }

    CPiece* Front(const wxString& size = wxString()) const { return Store(size)->GetPiece("Front"); }

    P Corner(int id, const wxString& size = wxString()) const { return At(Store(size)->GetPoint(id)); }

    // The piece's lines of the list with an end at each place.
    std::vector<CDataObj*> LinesBetween(const wxArrayInt& list, P a, P b, float tol = 0.001f) const
    {
        std::vector<CDataObj*> out;
        for (int id : list)
        {
            CDataObj* obj = Store()->GetObject(id);
            if (!obj || !obj->IsLine())
                continue;
            const P s = At(obj->Point(0)), e = At(obj->Point(1));
            if ((Dist(s, a) < tol && Dist(e, b) < tol) || (Dist(s, b) < tol && Dist(e, a) < tol))
                out.push_back(obj);
        }
        return out;
    }

    // Every frame line of the piece lying along y = level, as "x1-x2" with
    // x1 < x2, sorted.
    std::vector<std::string> Along(float level) const
    {
        std::vector<std::pair<float, float>> spans;
        for (int id : Front()->GetFrame())
        {
            CDataObj* obj = Store()->GetObject(id);
            const P s = At(obj->Point(0)), e = At(obj->Point(obj->NumPoints() - 1));
            if (std::fabs(s.y - level) < 0.001f && std::fabs(e.y - level) < 0.001f)
                spans.push_back({std::min(s.x, e.x), std::max(s.x, e.x)});
        }
        std::sort(spans.begin(), spans.end());
        std::vector<std::string> out;
        for (const auto& span : spans)
        {
            char text[64];
            snprintf(text, sizeof text, "%g-%g", std::round(span.first * 1000) / 1000,
                     std::round(span.second * 1000) / 1000);
            out.push_back(text);
        }
        return out;
    }

    // A base line from (0,dy) to (20,dy), an opening edge from (0,10+dy)
    // to (20,10+dy) and a cut line from (10,dy-1) to (10,dy+11); drawn
    // first, they are lines 1, 2 and 3 on points 1 to 6.
    void Fan(float dy = 0)
    {
        ASSERT_TRUE(Add(2, Steps::Line(0, dy, 20, dy)));
        ASSERT_TRUE(Add(2, Steps::Line(0, 10 + dy, 20, 10 + dy)));
        ASSERT_TRUE(Add(2, Steps::Line(10, dy - 1, 10, dy + 11)));
    }

    // The panel (lines 1 to 4, the piece) and above it a fan (base 5,
    // edge 6 from point 7 to point 8, cut 7) 30 higher.
    void PanelAndFan()
    {
        Square("12");
        Fan(30);
        MakePiece({1, 2, 3, 4}, true);
    }

    // The gap that a fan spread opened in its edge: between the end of the
    // object that starts at the edge's first point and the start of the one
    // that ends at its last point.
    static float EdgeGap(CDataManage* store, int first, int last)
    {
        P xb{NAN, NAN}, xa{NAN, NAN};
        unsigned long cursor = 0;
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            if (obj->Point(0)->GetID() == first)
                xb = At(obj->Point(obj->NumPoints() - 1));
            if (obj->Point(obj->NumPoints() - 1)->GetID() == last)
                xa = At(obj->Point(0));
        }
        return Dist(xb, xa);
    }

    std::vector<CDataObj*> Objects() const
    {
        std::vector<CDataObj*> out;
        unsigned long cursor = 0;
        for (CDataObj* obj = Store()->GetFirstObject(cursor); obj; obj = Store()->GetNextObject(cursor))
            out.push_back(obj);
        return out;
    }

    // The line objects with an end within tol of each place.
    std::vector<CDataObj*> FreeLinesBetween(P a, P b, float tol = 0.001f) const
    {
        wxArrayInt ids;
        for (CDataObj* obj : Objects())
            ids.Add(obj->GetID());
        return LinesBetween(ids, a, b, tol);
    }
};

// ---------------------------------------------------------------- slash and spread

TEST_F(Expand, SteppedSpreadShiftsEqualOpeningsAndFoldsEveryGap)
{
    Panel();
    AvgSpread spread;
    spread.n = 3;
    spread.a = spread.b = 2;
    ASSERT_TRUE(Add(27, spread.Bytes()));
    // Cuts at 3, 6 and 9 of the edges; each part beyond moves 2 further
    // along without turning, and a fold F-T-G closes each gap (on a
    // straight edge its tip lies in the middle).
    const std::vector<std::string> edge = {"0-3",  "3-4",   "4-5",   "5-8",   "8-9",
                                           "9-10", "10-13", "13-14", "14-15", "15-18"};
    EXPECT_EQ(Along(0), edge);
    EXPECT_EQ(Along(10), edge);
    EXPECT_EQ(Xy(Store()->GetPoint(2)), "18,0");
    EXPECT_EQ(Xy(Store()->GetPoint(3)), "18,10");
    EXPECT_EQ(Xy(Store()->GetPoint(1)), "0,0");
    // The outline still closes, round the spread.
    EXPECT_NEAR(Front()->GetPerimeter(), 2 * 18 + 2 * 10, 0.01f);
}

TEST_F(Expand, SteppedSpreadTurnsAboutTheCutPointOfAnEdgeThatDoesNotOpen)
{
    struct Case
    {
        const char* name;
        float a, b;
        bool swap;
    };
    // Amount A with swap set goes to the run listed second: both cases
    // open the top by 2 and leave the bottom closed.
    const Case cases[] = {{"B opens", 0, 2, false}, {"swapped", 2, 0, true}};
    std::vector<std::string> shapes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        history->GenNewData();
        Panel();
        AvgSpread spread;
        spread.a = c.a;
        spread.b = c.b;
        spread.swap = c.swap;
        ASSERT_TRUE(Add(27, spread.Bytes()));
        // The far corners turned about (6,0), the bottom's cut point.
        EXPECT_NEAR(Dist(Corner(2), {6, 0}), 6, 0.001f);
        EXPECT_NEAR(Dist(Corner(3), {6, 0}), std::hypot(6.0f, 10.0f), 0.001f);
        EXPECT_GT(Dist(Corner(2), {12, 0}), 0.1f);
        // The top opened by 2 at its cut: the fold's two lines run from
        // (6,10) to the tip and from the tip to the moved side.
        const wxArrayInt& frame = Front()->GetFrame();
        std::vector<P> tops;
        for (int id : frame)
        {
            CDataObj* obj = Store()->GetObject(id);
            for (int k = 0; k < 2; ++k)
                if (Dist(At(obj->Point(k)), {6, 10}) < 0.001f)
                    tops.push_back(At(obj->Point(1 - k)));
        }
        ASSERT_EQ(tops.size(), 2u) << "the top's first part and the fold's first line";
        // No fold on the bottom: its two parts meet at (6,0) itself.
        int atBottomCut = 0;
        for (int id : frame)
        {
            CDataObj* obj = Store()->GetObject(id);
            for (int k = 0; k < 2; ++k)
                atBottomCut += Dist(At(obj->Point(k)), {6, 0}) < 0.001f ? 1 : 0;
        }
        EXPECT_EQ(atBottomCut, 2);
        EXPECT_EQ(Front()->GetFrame().GetCount(), 4u + 2u + 2u);
        std::string corners = Xy(Store()->GetPoint(2)) + " " + Xy(Store()->GetPoint(3));
        shapes.push_back(corners);
    }
    EXPECT_EQ(shapes[0], shapes[1]);
}

TEST_F(Expand, KeepDirectionOffMovesTheOtherEnd)
{
    Panel();
    AvgSpread spread;
    spread.a = spread.b = 2;
    spread.keep = false;
    ASSERT_TRUE(Add(27, spread.Bytes()));
    EXPECT_EQ(Xy(Store()->GetPoint(1)), "-2,0");
    EXPECT_EQ(Xy(Store()->GetPoint(4)), "-2,10");
    EXPECT_EQ(Xy(Store()->GetPoint(2)), "12,0");
    EXPECT_EQ(Xy(Store()->GetPoint(3)), "12,10");
}

TEST_F(Expand, FoldLinesTakeTheFirstPartsSeamAndInnerLinesShowTheCut)
{
    for (bool seam : {true, false})
    {
        SCOPED_TRACE(seam ? "seamed" : "no seam");
        history->GenNewData();
        Panel(seam);
        AvgSpread spread;
        spread.a = spread.b = 2;
        spread.inner = true;
        ASSERT_TRUE(Add(27, spread.Bytes()));
        CPiece* piece = Front();
        // Bottom: F (6,0), tip (7,0), G (8,0). Line 1's seam runs from 1
        // to 3, so its first part ends at 2.
        for (P tip : {P{7, 0}, P{7, 10}})
        {
            const P f{6, tip.y}, g{8, tip.y};
            const std::vector<CDataObj*> fold1 = LinesBetween(piece->GetFrame(), f, tip);
            const std::vector<CDataObj*> fold2 = LinesBetween(piece->GetFrame(), tip, g);
            ASSERT_EQ(fold1.size(), 1u);
            ASSERT_EQ(fold2.size(), 1u);
            const float expected2 = seam && tip.y == 0 ? 2.0f : 1.0f;
            for (CDataObj* fold : {fold1[0], fold2[0]})
            {
                float w1 = 0, w2 = 0;
                EXPECT_TRUE(piece->GetSewEdge(fold, w1, w2));
                EXPECT_FLOAT_EQ(w1, 1);
                EXPECT_FLOAT_EQ(w2, expected2);
            }
        }
        EXPECT_EQ(LinesBetween(piece->GetInner(), {6, 0}, {6, 10}).size(), 1u);
        EXPECT_EQ(LinesBetween(piece->GetInner(), {8, 0}, {8, 10}).size(), 1u);
    }
}

TEST_F(Expand, ACutOnAJointMovesIntoTheFirstObject)
{
    // Bottom and top in two lines of 6 each: the cut at half their length
    // falls on the joint.
    std::vector<int> bottom, top;
    JointedPanel({6}, bottom, top);
    AvgSpread spread;
    spread.a = spread.b = 2;
    spread.edgeA = bottom;
    spread.edgeB = top;
    ASSERT_TRUE(Add(27, spread.Bytes()));
    // 0.99 of the first line: 5.94; the joint moved on with the rest.
    const std::vector<std::string> edge = {"0-5.94", "5.94-6.94", "6.94-7.94", "7.94-8", "8-14"};
    EXPECT_EQ(Along(0), edge);
    EXPECT_EQ(Along(10), edge);
}

TEST_F(Expand, EveryNumberOfCutsSpreadsAnEdgeOfSeveralObjects)
{
    // The lengths of the rest of a run, added up part by part, come out a
    // hair off the place of a joint; every cut must still land inside an
    // object and the step succeed.
    const std::vector<std::vector<float>> jointsCases = {{6}, {4, 8}};
    for (const std::vector<float>& joints : jointsCases)
        for (int n = 1; n <= 8; ++n)
        {
            SCOPED_TRACE(testing::Message() << joints.size() + 1 << " objects, " << n << " cuts");
            history->GenNewData();
            std::vector<int> bottom, top;
            JointedPanel(joints, bottom, top);
            AvgSpread spread;
            spread.n = n;
            spread.a = spread.b = 1;
            spread.edgeA = bottom;
            spread.edgeB = top;
            if (!Add(27, spread.Bytes()))
            {
                ADD_FAILURE() << "the step failed";
                continue;
            }
            // Each cut splits one object of each edge and adds a fold of two
            // lines; the far side moved on by n.
            EXPECT_EQ(Front()->GetFrame().GetCount(), 2u + 2 * (joints.size() + 1) + 6u * unsigned(n));
            EXPECT_LT(Dist(Corner(2), {12.0f + n, 0}), 0.001f);
            EXPECT_LT(Dist(Corner(3), {12.0f + n, 10}), 0.001f);
            EXPECT_NEAR(Front()->GetPerimeter(), 2 * (12 + n) + 2 * 10, 0.01f);
            // No sliver left at a joint.
            for (float level : {0.0f, 10.0f})
                for (const std::string& span : Along(level))
                {
                    const float from = std::stof(span), to = std::stof(span.substr(span.find('-', 1) + 1));
                    EXPECT_GT(to - from, 0.001f) << span << " at y " << level;
                }
        }
}

TEST_F(Expand, SmoothSpreadReplacesBothEdgesByASpline)
{
    Panel();
    const P moved2{18, 0};
    AvgSpread spread;
    spread.n = 3;
    spread.a = spread.b = 2;
    spread.smooth = true;
    spread.inner = true;
    ASSERT_TRUE(Add(27, spread.Bytes()));
    CDataManage* store = Store();
    EXPECT_EQ(store->GetObject(1), nullptr);
    EXPECT_EQ(store->GetObject(3), nullptr);
    std::vector<CSpline*> splines;
    for (CDataObj* obj : Objects())
        if (CSpline* s = AsSpline(obj))
            splines.push_back(s);
    ASSERT_EQ(splines.size(), 2u);
    // Edge A from corner 1 to corner 2 (moved), edge B from corner 4 to
    // corner 3 (moved), each through n + 2 control points.
    const int ends[2][2] = {{1, 2}, {4, 3}};
    const float width = CUnit::CMTo(1.0f, store->GetUnit());
    for (int e = 0; e < 2; ++e)
    {
        CSpline* spline = splines[size_t(e)];
        ASSERT_EQ(spline->GetPointCount(), 5);
        EXPECT_EQ(spline->GetPoint(0)->GetID(), ends[e][0]);
        EXPECT_EQ(spline->GetPoint(4)->GetID(), ends[e][1]);
        EXPECT_TRUE(Front()->IsFrameObj(spline));
        float w1 = 0, w2 = 0;
        EXPECT_TRUE(Front()->GetSewEdge(spline, w1, w2));
        EXPECT_FLOAT_EQ(w1, width);
        EXPECT_FLOAT_EQ(w2, width);
    }
    EXPECT_NEAR(Dist(Corner(2), moved2), 0, 0.001f);
    // The notch that was on line 1 is on the new bottom.
    ASSERT_NE(FirstNotch(store), nullptr);
    EXPECT_EQ(FirstNotch(store)->GetEdge(), splines[0]->GetID());
    // Six cut lines; of each cut's two, the one off the control points now
    // ends on both splines.
    const wxArrayInt& inner = Front()->GetInner();
    ASSERT_EQ(inner.GetCount(), 6u);
    int onControlPoints = 0;
    for (int id : inner)
    {
        CDataObj* line = store->GetObject(id);
        ASSERT_NE(line, nullptr);
        const bool shares = splines[0]->GetPointIndex(line->Point(0)) >= 0 ||
                            splines[0]->GetPointIndex(line->Point(1)) >= 0;
        if (shares)
        {
            ++onControlPoints;
            continue;
        }
        for (int k = 0; k < 2; ++k)
        {
            const P end = At(line->Point(k));
            EXPECT_TRUE(splines[0]->PtOnObject(end.x, end.y) || splines[1]->PtOnObject(end.x, end.y))
                << end.x << "," << end.y;
        }
        EXPECT_TRUE(splines[0]->PtOnObject(At(line->Point(0)).x, At(line->Point(0)).y) !=
                    splines[0]->PtOnObject(At(line->Point(1)).x, At(line->Point(1)).y));
    }
    EXPECT_EQ(onControlPoints, 3);
}

TEST_F(Expand, ASpreadThatCannotBeMadeOrKeptFailsTheStep)
{
    MessageBoxRecorder boxes;
    // Both edges on one line, so that the cut runs along them.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 12, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(14, 0, 26, 0)));
    // And a line 3 across from it, 10 higher.
    ASSERT_TRUE(Add(2, Steps::Line(0, 10, 12, 10)));
    MakePiece({1}, false);
    const std::map<wxString, std::string> before = Blocks();
    // Smooth with inner lines, the cut lines off the control points (along
    // the splines) find nothing to end on; a shift far beyond the model's
    // range cannot be kept.
    for (int variant = 1; variant < 3; ++variant)
    {
        SCOPED_TRACE(variant);
        AvgSpread spread;
        spread.a = spread.b = 2;
        spread.edgeB = {2};
        spread.smooth = spread.inner = variant == 1;
        if (variant == 2)
        {
            spread.edgeB = {3};
            spread.a = spread.b = 1e5f;
            spread.n = 100;
        }
        EXPECT_FALSE(Add(27, spread.Bytes()));
        EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");
    }
}

TEST_F(Expand, AFoldWithoutCrossingFailsTheStep)
{
    MessageBoxRecorder boxes;
    // Edge A runs up from (0,0) to (0,8), then right to (4,8); edge B
    // from (-6,20) to (6,20). The cut from (0,6) to (0,20) runs along
    // edge A's first line, so the part beyond it moves to x 2 and the
    // fold's line (at x 3) runs beside it and never crosses it.
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 0, 8)));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(2), Free(4, 8))));
    ASSERT_TRUE(Add(2, Steps::Line(-6, 20, 6, 20)));
    MakePiece({1, 2}, false);
    const std::map<wxString, std::string> before = Blocks();
    AvgSpread spread;
    spread.a = spread.b = 2;
    spread.edgeA = {1, 2};
    EXPECT_FALSE(Add(27, spread.Bytes()));
    EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");
}

// ---------------------------------------------------------------- fan spreading

TEST(ExpandAngle, TurnsThePointSoThatItsImagesLieTheDistanceApart)
{
    struct Case
    {
        float d;
        P p, k1, k2;
        bool found;
    };
    const Case cases[] = {
        {2, {10, 10}, {0, 0}, {20, 0}, true},
        {2, {10, -10}, {0, 0}, {20, 0}, true}, // the other side of the hinges
        {0.5f, {3, 1}, {0, 0}, {20, 0}, true},
        {30, {10, 10}, {0, 0}, {20, 0}, true},
        {0, {10, 10}, {0, 0}, {20, 0}, false},
        {-1, {10, 10}, {0, 0}, {20, 0}, false},
        {1000, {10, 10}, {0, 0}, {20, 0}, false}, // beyond 175 degrees
        {2, {10, 0}, {10, 0}, {10, 0}, false},    // nothing turns
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.d) + " at " + std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        const float theta = CActionList::CalcuExpandAngle(c.d, c.p.x, c.p.y, c.k1.x, c.k1.y, c.k2.x, c.k2.y);
        if (!c.found)
        {
            EXPECT_EQ(theta, 0.0f);
            continue;
        }
        P a = c.p, b = c.p;
        CMathOp::Rotate(a.x, a.y, theta, c.k1.x, c.k1.y);
        CMathOp::Rotate(b.x, b.y, -theta, c.k2.x, c.k2.y);
        EXPECT_NEAR(Dist(a, b), c.d, 0.001f);
        EXPECT_LE(std::fabs(theta), 175 * 0.0174533f);
    }
}

TEST_F(Expand, FanSpreadOpensTheEdgeAtEveryCut)
{
    struct Case
    {
        const char* name;
        bool dartHill, smooth, inner;
    };
    const Case cases[] = {
        {"bridged", false, false, false},
        {"dart hill", true, false, false},
        {"smooth wins over dart hill", true, true, false},
        {"inner lines", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        history->GenNewData();
        Fan();
        FanSpread fan;
        fan.cuts = {{3, 2, Edits::NoTable()}};
        fan.dartHill = c.dartHill;
        fan.smooth = c.smooth;
        fan.inner = c.inner;
        ASSERT_TRUE(Add(62, fan.Bytes()));
        CDataManage* store = Store();
        // The cut line is gone; the hinges stayed.
        for (CDataObj* obj : Objects())
        {
            EXPECT_FALSE(obj->IsLine() && Dist(At(obj->Point(0)), {10, -1.1f}) < 0.01f) << "cut line left";
        }
        EXPECT_EQ(Xy(store->GetPoint(1)), "0,0");
        EXPECT_EQ(Xy(store->GetPoint(2)), "20,0");
        // The opening edge's two halves (from its point 3, and to its
        // point 4): the left turned about (0,0), the right about (20,0);
        // their cut ends lie 2 apart.
        std::vector<CDataObj*> halves;
        CSpline* spline = nullptr;
        for (CDataObj* obj : Objects())
        {
            if (obj->IsSpline())
                spline = AsSpline(obj);
            else if (obj->Point(0)->GetID() == 3 || obj->Point(1)->GetID() == 4)
                halves.push_back(obj);
        }
        P xb{}, xa{};
        if (c.smooth)
        {
            ASSERT_NE(spline, nullptr);
            EXPECT_TRUE(halves.empty());
            ASSERT_EQ(spline->GetPointCount(), 4);
            EXPECT_EQ(spline->GetPoint(0)->GetID(), 3);
            EXPECT_EQ(spline->GetPoint(3)->GetID(), 4);
            xb = At(spline->GetPoint(1));
            xa = At(spline->GetPoint(2));
        }
        else
        {
            ASSERT_EQ(halves.size(), 2u);
            xb = At(halves[0]->Point(1));
            xa = At(halves[1]->Point(0));
            EXPECT_EQ(spline, nullptr);
        }
        EXPECT_NEAR(Dist(xb, xa), 2, 0.002f);
        EXPECT_LT(xb.x, xa.x);
        const bool bridged = !FreeLinesBetween(xb, xa).empty();
        EXPECT_EQ(bridged, !c.dartHill && !c.smooth);
        // The fold: two lines meeting at a tip beyond the gap.
        std::vector<P> tips;
        for (CDataObj* obj : Objects())
            if (obj->IsLine() && Dist(At(obj->Point(0)), xb) < 0.001f && Dist(At(obj->Point(1)), xa) > 0.01f)
                tips.push_back(At(obj->Point(1)));
        const bool folded = std::any_of(tips.begin(), tips.end(),
                                        [&](P tip) { return !FreeLinesBetween(tip, xa).empty(); });
        EXPECT_EQ(folded, c.dartHill && !c.smooth);
        // The base line's gap is always bridged; the cut's sides show as
        // lines when asked.
        int bases = 0, sides = 0;
        for (CDataObj* obj : Objects())
        {
            if (!obj->IsLine())
                continue;
            const P s = At(obj->Point(0)), e = At(obj->Point(1));
            bases += std::fabs(s.y) < 3 && std::fabs(e.y) < 3 && Dist(s, e) < 3 ? 1 : 0;
            sides += (Dist(s, xb) < 0.001f || Dist(s, xa) < 0.001f) && std::fabs(e.y) < 3 ? 1 : 0;
        }
        EXPECT_EQ(bases, 1);
        EXPECT_EQ(sides, c.inner ? 2 : 0);
    }
}

TEST_F(Expand, FanCutThroughAJointSplitsNothingThere)
{
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 20, 0)));
    ASSERT_TRUE(Add(2, Steps::Line(0, 10, 10, 10)));
    ASSERT_TRUE(Add(2, Steps::Line(Caught(4), Free(20, 10))));
    ASSERT_TRUE(Add(2, Steps::Line(10, -1, 10, 11)));
    ASSERT_EQ(Store()->GetObject(3)->Point(0)->GetID(), 4);
    FanSpread fan;
    fan.edge = {2, 3};
    fan.cuts = {{4, 2, Edits::NoTable()}};
    ASSERT_TRUE(Add(62, fan.Bytes()));
    CDataObj* left = Store()->GetObject(2);
    CDataObj* right = Store()->GetObject(3);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Still the two lines, from point 3 and to point 5.
    EXPECT_EQ(left->Point(0)->GetID(), 3);
    EXPECT_EQ(right->Point(1)->GetID(), 5);
    EXPECT_NE(left->Point(1), right->Point(0));
    EXPECT_NEAR(Dist(At(left->Point(1)), At(right->Point(0))), 2, 0.002f);
}

TEST_F(Expand, FanCutsWithEqualFeetKeepTheirPayloadOrder)
{
    // Two cut lines whose starts, pushed out along them, lie at the same
    // place along the base (x 9.94): line 3 crosses the base at 10.75,
    // line 4 at 28.75. With no opening nothing turns, and the base's
    // bridges come in the order the cuts were made.
    for (bool secondFirst : {false, true})
    {
        SCOPED_TRACE(secondFirst ? "line 4 first" : "line 3 first");
        history->GenNewData();
        ASSERT_TRUE(Add(2, Steps::Line(0, 0, 40, 0)));
        ASSERT_TRUE(Add(2, Steps::Line(0, 10, 40, 10)));
        ASSERT_TRUE(Add(2, Steps::Line(10, -1, 19, 11)));
        ASSERT_TRUE(Add(2, Steps::Line(10, 25, 31, -3)));
        FanSpread fan;
        fan.cuts = {{3, 0, Edits::NoTable()}, {4, 0, Edits::NoTable()}};
        if (secondFirst)
            std::swap(fan.cuts[0], fan.cuts[1]);
        ASSERT_TRUE(Add(62, fan.Bytes()));
        std::vector<float> bridges;
        for (CDataObj* obj : Objects())
            if (obj->IsLine() && std::fabs(obj->Point(0)->y()) < 0.001f &&
                Dist(At(obj->Point(0)), At(obj->Point(1))) < 0.001f)
                bridges.push_back(obj->Point(0)->x());
        ASSERT_EQ(bridges.size(), 2u);
        EXPECT_NEAR(bridges[0], secondFirst ? 28.75f : 10.75f, 0.001f);
        EXPECT_NEAR(bridges[1], secondFirst ? 10.75f : 28.75f, 0.001f);
    }
}

TEST_F(Expand, FanSpreadThatCannotBeMadeFailsAndKeepsTheCutLines)
{
    MessageBoxRecorder boxes;
    Fan();
    // A line from (0,10) to the base's start: listed with the base line as
    // one edge run.
    ASSERT_TRUE(Add(2, Steps::Line(Free(0, 10), Caught(1))));
    const std::map<wxString, std::string> before = Blocks();
    struct Case
    {
        const char* name;
        std::vector<int> edge;
    };
    const Case cases[] = {
        {"an edge of two runs", {2, 4}},
        // The base line is cut as part of the edge and is then gone.
        {"the base line in the edge", {4, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FanSpread fan;
        fan.edge = c.edge;
        fan.cuts = {{3, 2, Edits::NoTable()}};
        EXPECT_FALSE(Add(62, fan.Bytes()));
        EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");
        EXPECT_NE(Store()->GetObject(3), nullptr);
    }
}

// ---------------------------------------------------------------- sizes, undo and damage

TEST_F(Expand, EverySizeGetsItsOwnAmounts)
{
    const CGrid table = Steps::SizeValues(-1, 0, 1);
    PanelAndFan();
    AvgSpread spread;
    spread.a = spread.b = 2;
    spread.tableA = spread.tableB = table;
    FanSpread fan;
    fan.edge = {6};
    fan.base = 5;
    fan.cuts = {{7, 2, table}};
    ASSERT_TRUE(Everywhere(27, spread.Bytes()));
    ASSERT_TRUE(Everywhere(62, fan.Bytes()));
    const std::pair<const char*, float> sizes[] = {{"S", 1}, {"M", 2}, {"L", 3}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.first);
        EXPECT_NEAR(Corner(2, size.first).x, 12 + size.second, 0.0001f);
        EXPECT_NEAR(Corner(3, size.first).x, 12 + size.second, 0.0001f);
        EXPECT_NEAR(EdgeGap(Store(size.first), 7, 8), size.second, 0.002f);
    }
}

TEST_F(Expand, RefittingGivesEveryTableTheNewSizeAndLeavesTheRest)
{
    const CGrid sizes = Steps::SizeValues(1, 2, 3);
    AvgSpread spread;
    spread.n = 2;
    spread.a = 1.5f;
    spread.b = -0.5f;
    spread.tableA = spread.tableB = sizes;
    spread.smooth = spread.swap = true;
    spread.edgeA = {1, 5};
    spread.edgeB = {3};
    FanSpread fan;
    fan.edge = {2, 6};
    fan.cuts = {{3, 2, sizes}, {4, -1, sizes}};
    fan.dartHill = true;
    garment.GetSizeGrid()->InsertColumn(3, "XL", 60);
    // What the step must write: the same fields, its tables re-fitted.
    AvgSpread spreadFitted = spread;
    CActionList::RepairYard(garment.GetSizeGrid(), &spreadFitted.tableA);
    CActionList::RepairYard(garment.GetSizeGrid(), &spreadFitted.tableB);
    FanSpread fanFitted = fan;
    for (FanCut& cut : fanFitted.cuts)
        CActionList::RepairYard(garment.GetSizeGrid(), &cut.table);
    const std::pair<int, std::pair<std::string, std::string>> payloads[] = {
        {27, {spread.Bytes(), spreadFitted.Bytes()}},
        {62, {fan.Bytes(), fanFitted.Bytes()}},
    };
    for (const auto& entry : payloads)
    {
        SCOPED_TRACE(entry.first);
        const CActionList::StepType* step = CActionList::GetStepType(entry.first);
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->refit, nullptr);
        const std::string& payload = entry.second.first;
        RECORD record;
        record.type = entry.first;
        record.size = int(payload.size());
        record.data = static_cast<char*>(malloc(payload.size()));
        memcpy(record.data, payload.data(), payload.size());
        CActionList* list = history;
        ASSERT_TRUE((list->*step->refit)(&record, true));
        const std::string once(record.data, size_t(record.size));
        EXPECT_NE(once.find("XL"), std::string::npos);
        EXPECT_EQ(once, entry.second.second);
        ASSERT_TRUE((list->*step->refit)(&record, true));
        EXPECT_EQ(std::string(record.data, size_t(record.size)), once);
        free(record.data);
    }
}

TEST_F(Expand, UndoGivesEverySizeBackByteForByte)
{
    AvgSpread stepped;
    stepped.n = 2;
    stepped.a = 2;
    stepped.b = 1;
    stepped.inner = true;
    AvgSpread smooth = stepped;
    smooth.smooth = true;
    FanSpread fan;
    fan.edge = {6};
    fan.base = 5;
    fan.cuts = {{7, 2, Edits::NoTable()}};
    fan.dartHill = true;
    FanSpread fanSmooth = fan;
    fanSmooth.smooth = fanSmooth.inner = true;
    const std::pair<int, std::string> cases[] = {
        {27, stepped.Bytes()},
        {27, smooth.Bytes()},
        {62, fan.Bytes()},
        {62, fanSmooth.Bytes()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        history->GenNewData();
        PanelAndFan();
        ExpectUndoRestores(c.first, c.second);
    }
}

TEST_F(Expand, DamagedPayloadsFailWithoutReadingPastThem)
{
    MessageBoxRecorder boxes;
    PanelAndFan();
    const std::map<wxString, std::string> before = Blocks();
    AvgSpread spread;
    spread.a = spread.b = 2;
    spread.edgeA = {1};
    FanSpread fan;
    fan.edge = {6};
    fan.base = 5;
    fan.cuts = {{7, 2, Edits::NoTable()}};
    std::vector<std::pair<int, std::string>> payloads;
    for (const auto& whole : {std::make_pair(27, spread.Bytes()), std::make_pair(62, fan.Bytes())})
        for (size_t n = 0; n < whole.second.size(); ++n)
            payloads.push_back({whole.first, whole.second.substr(0, n)});
    // Counts beyond the payload.
    AvgSpread longEdge = spread;
    longEdge.edgeB = {3, 3};
    std::string counted = longEdge.Bytes();
    counted[counted.size() - 12] = 0x7F;
    payloads.push_back({27, counted});
    std::string cuts = fan.Bytes();
    const size_t m = 4 + 4 + 4;
    cuts[m + 3] = 0x7F;
    payloads.push_back({62, cuts});
    // Ids naming no object, and a run named twice.
    for (const std::vector<int>& edgeA : {std::vector<int>{99}, std::vector<int>{1, 99}, std::vector<int>{3}})
    {
        AvgSpread missing = spread;
        missing.edgeA = edgeA;
        payloads.push_back({27, missing.Bytes()});
    }
    for (int id : {99, 6})
    {
        FanSpread missing = fan;
        missing.cuts[0].id = id;
        payloads.push_back({62, missing.Bytes()});
        missing = fan;
        missing.base = id;
        payloads.push_back({62, missing.Bytes()});
    }
    AvgSpread tooMany = spread;
    tooMany.n = 0x7FFFFFFF;
    payloads.push_back({27, tooMany.Bytes()});
    for (size_t i = 0; i < payloads.size(); ++i)
    {
        SCOPED_TRACE(std::to_string(payloads[i].first) + " case " + std::to_string(i));
        EXPECT_FALSE(Add(payloads[i].first, payloads[i].second));
        EXPECT_EQ(FirstDifference(Blocks().at("M"), before.at("M")), "");
    }
}
} // namespace

// Copies of a piece, its transforms, mirrored copies, swapping outline and
// seam line, and joining two pieces along an edge.
#include <cmath>
#include <functional>

#include "garvel/foundation/MathOp.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/PieceFillGrid.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/piece/SeamFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
class PieceTransform : public SeamTest
{
protected:
    void SetUp() override
    {
        m_previousFolder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
    }
    void TearDown() override { CProgramFolder::SetOverride(m_previousFolder); }

    // A 10 x 10 square piece at (x, y) with seam width 1 on every edge;
    // its corners are the first point of each edge, anticlockwise.
    CPiece* Square(const char* name = "P", float x = 0, float y = 0)
    {
        CPiece* piece = Polygon({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}, 0, name);
        piece->ResetSewEdge(1);
        return piece;
    }

    CPointF* Corner(CPiece* piece, int k) { return Edge(piece, k)->Point(0); }

    CFlag* Notch(int edge, float pos)
    {
        CFlag* notch = new CFlag(&store);
        notch->SetEdge(edge);
        notch->SetType(1);
        notch->SetPos(pos);
        store.GetFlags().AddFlag(notch);
        return notch;
    }

    CLabelFlag* Label(const char* piece, float x, float y)
    {
        CLabelFlag* label = new CLabelFlag(&store);
        label->SetPieceName(piece);
        label->SetLabel("text");
        label->SetX(x);
        label->SetY(y);
        store.GetFlags().AddFlag(label);
        return label;
    }

    std::vector<const CFlagBase*> FlagsOn(int edge) const
    {
        std::vector<const CFlagBase*> out;
        for (int i = 0; i < store.GetFlags().GetCount(); ++i)
            if (!store.GetFlags().GetFlag(i)->IsLabel() && store.GetFlags().GetFlag(i)->GetEdge() == edge)
                out.push_back(store.GetFlags().GetFlag(i));
        return out;
    }

    static std::string Axes(const CYardMethod* rule)
    {
        float xx = 0, xy = 0, yx = 0, yy = 0;
        rule->GetAxes(xx, xy, yx, yy);
        auto snap = [](float v) { return std::fabs(v) < 1e-5f ? 0.0 : double(v); };
        char text[96];
        snprintf(text, sizeof text, "%g,%g %g,%g", snap(xx), snap(xy), snap(yx), snap(yy));
        return text;
    }

    CYardManage* Rules() { return store.GetYM(); }

    static std::vector<int> Ids(const wxArrayInt& ids) { return std::vector<int>(ids.begin(), ids.end()); }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};

private:
    wxString m_previousFolder;
};

TEST_F(PieceTransform, ACopyHasNewObjectsAndPointsWithTheSameGeometrySeamsAndFlags)
{
    CPiece* from = Square("Back");
    from->SetSewEdge(Edge(from, 0), 1, 3);
    from->SetCornerData(Corner(from, 2), 4, Edge(from, 2)->GetID(), 0.5f);
    from->UpdateSewEdge();
    from->SetGrainAngle(30);
    from->SetPieceNum(2);
    from->SetMaterial("Wool");
    Notch(Edge(from, 0)->GetID(), 4);
    Label("Back", 1, 2);
    CDirFlag* dir = new CDirFlag(&store);
    dir->SetEdge(Edge(from, 1)->GetID());
    dir->SetEdgeDir(Edge(from, 2)->GetID());
    store.GetFlags().AddFlag(dir);
    Rules()->NewYard(Corner(from, 1))->SetX("1");
    const int points = store.GetPM()->GetPointCount();

    CPiece* copy = store.AddPiece("Copy");
    copy->Copy(from);
    copy->UpdateSewEdge();
    EXPECT_EQ(copy->GetName(), "Copy");
    EXPECT_EQ(copy->GetMaterial(), "Wool");
    EXPECT_EQ(copy->GetPieceNum(), 2);
    EXPECT_FLOAT_EQ(copy->GetGrainAngle(), 30);
    EXPECT_EQ(store.GetPM()->GetPointCount(), 2 * points);
    ASSERT_EQ(copy->GetFrame().GetCount(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NE(copy->GetFrame()[size_t(k)], from->GetFrame()[size_t(k)]);
        EXPECT_NE(Corner(copy, k), Corner(from, k));
        EXPECT_EQ(Corner(copy, k)->x(), Corner(from, k)->x());
        EXPECT_EQ(Corner(copy, k)->y(), Corner(from, k)->y());
        EXPECT_TRUE(Edge(copy, k)->IsPieceObj());
    }
    EXPECT_EQ(SeamOutline(copy), SeamOutline(from));
    float w1 = 0, w2 = 0;
    EXPECT_TRUE(copy->GetSewEdge(Edge(copy, 0), w1, w2));
    EXPECT_EQ(w2, 3);
    unsigned long type = 0;
    int corner = 0;
    float value = 0;
    EXPECT_TRUE(copy->GetCornerData(Corner(copy, 2), type, corner, value));
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(corner, Edge(copy, 2)->GetID());
    // The notch, the direction mark (pointing along the copy's edge) and
    // the label come along; the rule too, on the copy's corner.
    ASSERT_EQ(FlagsOn(Edge(copy, 0)->GetID()).size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<const CFlag*>(FlagsOn(Edge(copy, 0)->GetID())[0])->GetPos(), 4);
    ASSERT_EQ(FlagsOn(Edge(copy, 1)->GetID()).size(), 1u);
    EXPECT_EQ(FlagsOn(Edge(copy, 1)->GetID())[0]->GetEdgeDir(), Edge(copy, 2)->GetID());
    EXPECT_EQ(store.GetFlags().GetCount(), 6);
    const CYardMethod* rule = Rules()->GetYard(Corner(copy, 1));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetX(), "1");

    // Outside the base size the rules are not copied.
    store.SetSize("S");
    const int rules = Rules()->GetCount();
    store.AddPiece("Other")->Copy(from);
    EXPECT_EQ(Rules()->GetCount(), rules);
}

TEST_F(PieceTransform, AFrameOnlyCopyHasTheOutlineAndNothingElse)
{
    CPiece* piece = Square("Back");
    Edge(piece, 0)->SetLineType(3);
    Notch(Edge(piece, 0)->GetID(), 4);
    CPiece* temp = piece->CopyOnlyFrame();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetName(), "Back-temp_ccopy");
    EXPECT_EQ(FrameOutline(temp), FrameOutline(piece));
    EXPECT_NE(Corner(temp, 0), Corner(piece, 0));
    EXPECT_EQ(Edge(temp, 0)->GetLineType(), 1);
    EXPECT_TRUE(temp->GetSewEdgeObj().IsEmpty());
    EXPECT_TRUE(FlagsOn(Edge(temp, 0)->GetID()).empty());
    // Asked again, the same piece takes a second copy.
    EXPECT_EQ(piece->CopyOnlyFrame(), temp);
    EXPECT_EQ(temp->GetFrame().GetCount(), 8u);
    EXPECT_EQ(store.GetPieceCount(), 2);
}

TEST_F(PieceTransform, MovingMovesPointsAndSeamButNotForNothing)
{
    CPiece* piece = Square();
    CLine* outside = store.AddLine(Corner(piece, 1), Pt(20, 0));
    const Points seam = SeamPoints(piece, 0);
    piece->Offset(0.000001f, -0.000001f);
    EXPECT_EQ(Corner(piece, 0)->x(), 0);
    piece->Offset(2, 3);
    EXPECT_EQ(FrameOutline(piece)[0], std::make_pair(2.0, 3.0));
    // A point shared with an object outside moves as well.
    EXPECT_EQ(outside->GetPt1()->x(), 12);
    // The seam was moved with it.
    Points moved = seam;
    for (auto& p : moved)
    {
        p.first += 2;
        p.second += 3;
    }
    ExpectPoints(SeamPoints(piece, 0), moved);
}

TEST_F(PieceTransform, EveryTransformCarriesTheFills)
{
    using Lines = std::vector<Points>;
    auto linesOf = [](const CPieceFill& fill) {
        CPolylineFArray array;
        fill.MakePolylines(&array);
        Lines out;
        for (unsigned i = 0; i < array.GetCount(); ++i)
        {
            Points line;
            for (int k = 0; k < array[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                array[i].GetPoint(k, x, y);
                line.emplace_back(x, y);
            }
            out.push_back(line);
        }
        return out;
    };
    struct Case
    {
        const char* name;
        // The transform; the piece whose fills are then looked at.
        std::function<CPiece*(CPiece*)> apply;
        // Where the fill of a moved piece must be, moved by as much.
        float dx, dy;
    };
    const std::vector<Case> cases{
        {"offset", [](CPiece* p) { p->Offset(7.25f, -3.5f); return p; }, 7.25f, -3.5f},
        {"copy and move",
         [this](CPiece* p) {
             CPiece* copy = store.AddPiece("Copy");
             copy->Copy(p);
             copy->Offset(32, 0);
             return copy;
         },
         32, 0},
        {"rotate", [](CPiece* p) { p->Rotate(30); return p; }, 0, 0},
        {"mirror", [this](CPiece* p) { p->Mirror(Pt(20, 0), Pt(20, 10)); return p; }, 0, 0},
        {"mirrored copy", [this](CPiece* p) { return p->CopyMirror(Pt(20, 0), Pt(20, 10)); }, 0, 0},
        {"mirrored copy along an edge", [this](CPiece* p) { return p->CopyMirror(Corner(p, 1), Corner(p, 2)); }, 0,
         0},
        {"combine",
         [this](CPiece* p) {
             CPiece* other = Square("R", 30, 5);
             EXPECT_TRUE(p->Combine(other, Edge(p, 1)->GetID(), true, Edge(other, 3)->GetID(), true, false));
             return p;
         },
         0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        store.Destroy();
        CPiece* piece = Square();
        // Centred on the outline, crossed, 45 degrees apart.
        CPieceFillGrid grid(nullptr);
        grid.SetStyle(1);
        grid.SetAngle(45);
        grid.SetDist(1.5f);
        grid.SetCross(true);
        piece->AddFillGrid(grid);
        const Lines before = linesOf(piece->GetFill());
        ASSERT_FALSE(before.empty());

        CPiece* result = c.apply(piece);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetFillGridCount(), 1);
        const Lines after = linesOf(result->GetFill());
        // As the pattern would be drawn anew on the piece where it now is.
        CPieceFill fresh(result);
        fresh = result->GetFill();
        fresh.GenData();
        const Lines expected = linesOf(fresh);
        ASSERT_EQ(after.size(), expected.size());
        for (size_t i = 0; i < after.size(); ++i)
            ExpectPoints(after[i], expected[i], 1e-3, "line " + std::to_string(i));
        // Every line stays within the piece's box.
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(result->GetBoundBox(x1, y1, x2, y2));
        for (const Points& line : after)
            for (const auto& p : line)
                EXPECT_TRUE(p.first >= x1 - 1e-3 && p.first <= x2 + 1e-3 && p.second >= y1 - 1e-3 &&
                            p.second <= y2 + 1e-3)
                    << p.first << "," << p.second;
        // A move takes the lines along as they were.
        if (c.dx != 0 || c.dy != 0)
        {
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i)
            {
                Points moved = before[i];
                for (auto& p : moved)
                {
                    p.first += c.dx;
                    p.second += c.dy;
                }
                ExpectPoints(after[i], moved, 1e-4, "moved line " + std::to_string(i));
            }
        }
    }
}

TEST_F(PieceTransform, TurningTurnsGrainLabelsAndRulesAboutTheBoxCentre)
{
    CPiece* piece = Square();
    piece->SetGrainLength(10);
    CLabelFlag* label = Label("P", 2, 0);
    CYardMethod* rule = Rules()->NewYard(Corner(piece, 1));
    piece->Rotate(0.000001f);
    EXPECT_EQ(piece->GetGrainAngle(), 0);
    piece->Rotate(90);
    EXPECT_FLOAT_EQ(piece->GetGrainAngle(), 90);
    float gx = 0, gy = 0;
    piece->GetGrainPos(gx, gy);
    EXPECT_NEAR(gx, 0, 1e-6);
    EXPECT_NEAR(gy, -5, 1e-6);
    // About (5,5): corner (0,0) goes to (10,0).
    EXPECT_NEAR(Corner(piece, 0)->x(), 10, 1e-5);
    EXPECT_NEAR(Corner(piece, 0)->y(), 0, 1e-5);
    EXPECT_FLOAT_EQ(label->GetAngle(), 90);
    EXPECT_NEAR(label->GetY(), 2, 1e-5);
    EXPECT_EQ(Axes(rule), "0,1 -1,0");
    // The seam was made again around the turned outline.
    Points seam = SeamOutline(piece);
    EXPECT_NEAR(Area(seam), 144, 1e-3);

    store.SetSize("S");
    piece->Rotate(90);
    EXPECT_EQ(Axes(rule), "0,1 -1,0");
}

TEST_F(PieceTransform, TheGrainIsTurnedToTheNearestAxis)
{
    struct Case
    {
        float grain;
        bool horizontal;
        float turn, after;
    };
    const Case cases[] = {
        {100.4f, true, 79.6f, 180},  {-100.4f, true, -79.6f, -180}, {0, false, 270, 270},
        {45, true, -45, 0},          {200, false, 70, 270},         {-30, false, -60, -90},
        {400, true, -40, 0},         {91, false, -1, 90},
        // Whole turns of angles far beyond any rounding range: 152 and -152.
        {3e38f, true, 28, 180},      {-3e38f, false, 62, -90},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.grain) + (c.horizontal ? " horizontal" : " vertical"));
        store.Destroy();
        CPiece* piece = Square();
        piece->SetGrainAngle(c.grain);
        // Corner (10,0) turns about (5,5) by the turn.
        float x = 10, y = 0;
        CMathOp::Rotate(x, y, float(c.turn * 0.017453292519943295), 5.0f, 5.0f);
        piece->AdjustDirect(c.horizontal);
        EXPECT_FLOAT_EQ(piece->GetGrainAngle(), c.after);
        EXPECT_NEAR(Corner(piece, 1)->x(), x, 1e-3);
        EXPECT_NEAR(Corner(piece, 1)->y(), y, 1e-3);
    }
}

TEST_F(PieceTransform, MirroringKeepsTheAxisPointsAndChangesSides)
{
    CPiece* piece = Square();
    CDataObj* bottom = Edge(piece, 0);
    bottom->Slot(true);
    bottom->GetSlot()->Init(1, 0.5f, 0.2f, 0, 0, false);
    CFlag* notch = Notch(bottom->GetID(), 4);
    const FlagDir side = notch->GetFlagDir();
    CYardMethod* rule = Rules()->NewYard(Corner(piece, 2));
    CPointF* a = Corner(piece, 1);
    CPointF* b = Corner(piece, 2);
    piece->Mirror(a, b);
    EXPECT_EQ(Corner(piece, 1), a);
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(b->y(), 10);
    EXPECT_NEAR(Corner(piece, 0)->x(), 20, 1e-5);
    EXPECT_EQ(bottom->GetSlot()->kind, 2);
    EXPECT_NE(notch->GetFlagDir(), side);
    // Across the upright line x 10 the rule's x axis turns over.
    EXPECT_EQ(Axes(rule), "-1,0 0,1");
    // Grain and labels stay.
    EXPECT_EQ(piece->GetGrainAngle(), 0);
}

TEST_F(PieceTransform, AMirroredCopyTakesTheNextFreeNameOrJoinsAlongItsEdge)
{
    CPiece* back = Square("Back");
    store.AddPiece("BackA");
    CPointF* a = Pt(20, 0);
    CPointF* b = Pt(20, 10);
    CPiece* copy = back->CopyMirror(a, b);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "BackB");
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    copy->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 30, 1e-5);
    EXPECT_NEAR(x2, 40, 1e-5);
    // All 26 letters taken: "#" goes on and the letters start again.
    for (char c = 'A'; c <= 'Z'; ++c)
        store.AddPiece(wxString::Format("Back%c", c));
    EXPECT_EQ(back->CopyMirror(a, b)->GetName(), "Back#A");

    // Along its own right edge: one piece twice as wide, under its name.
    store.Destroy();
    back = Square("Back");
    Notch(Edge(back, 0)->GetID(), 4);
    const int rightId = Edge(back, 1)->GetID();
    const int pieces = store.GetPieceCount();
    CPiece* joined = back->CopyMirror(Corner(back, 1), Corner(back, 2));
    EXPECT_EQ(joined, back);
    EXPECT_EQ(store.GetPieceCount(), pieces);
    back->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x2, 20, 1e-5);
    EXPECT_EQ(back->GetFrame().GetCount(), 6u);
    EXPECT_EQ(Ids(back->GetInner()), (std::vector<int>{rightId}));
    EXPECT_NEAR(Area(SeamOutline(back)), 22 * 12, 1e-3);
    // Each bottom edge has its notch, the copy's on its mirrored side.
    int notches = 0;
    for (size_t k = 0; k < back->GetFrame().GetCount(); ++k)
        notches += int(FlagsOn(back->GetFrame()[k]).size());
    EXPECT_EQ(notches, 2);
}

TEST_F(PieceTransform, SwappingPutsTheOutlineOnTheSeamLine)
{
    CPiece* piece = Square();
    const int bottomId = Edge(piece, 0)->GetID();
    // A section of width 2 on the bottom edge: its seam line has steps.
    MULEDGE section;
    section.startPos = 3;
    section.edgeLength = 4;
    section.scale = false;
    ASSERT_TRUE(piece->SetMulEdge(bottomId, &section));
    // No seam on the left edge: it stays.
    piece->SetSewEdge(Edge(piece, 3), 0, 0);
    piece->UpdateSewEdge();
    CCutFlag* mark = new CCutFlag(&store);
    mark->SetEdge(Edge(piece, 1)->GetID());
    mark->SetEdgeDir(1);
    mark->SetPos(5);
    mark->SetTail(1);
    store.GetFlags().AddFlag(mark);
    const int n = piece->GetSewEdge(bottomId)->GetCount();
    ASSERT_GT(n, 2);
    const Points bottomSeam = SeamPoints(piece, 0);
    float mx = 0, my = 0;
    ASSERT_TRUE(mark->GetPos(mx, my, false));

    piece->SwapEdge();
    // The line became a spline of as many points as its seam line had.
    CSpline* curve = static_cast<CSpline*>(store.GetObject(bottomId));
    ASSERT_TRUE(curve->IsSpline());
    ASSERT_EQ(curve->GetPointCount(), n);
    // Its points are where the seam points were (the right edge's moved its
    // shared end afterwards).
    for (int k = 0; k + 1 < n; ++k)
    {
        EXPECT_NEAR(curve->GetPoint(k)->x(), bottomSeam[size_t(k)].first, 1e-4) << k;
        EXPECT_NEAR(curve->GetPoint(k)->y(), bottomSeam[size_t(k)].second, 1e-4) << k;
    }
    float w1 = 0, w2 = 0;
    EXPECT_TRUE(piece->GetSewEdge(bottomId, w1, w2));
    EXPECT_EQ(w1, -1);
    EXPECT_EQ(w2, -1);
    EXPECT_FALSE(piece->GetSewEdge(Edge(piece, 3), w1, w2));
    // The right edge moved out to x 11; the mark stands where it stood,
    // measured on the moved edge, its tail gone.
    EXPECT_NEAR(Edge(piece, 1)->Point(0)->x(), 11, 1e-4);
    EXPECT_EQ(mark->GetTail(), 0);
    float x = 0, y = 0;
    ASSERT_TRUE(mark->GetPos(x, y, false));
    EXPECT_NEAR(x, 11, 1e-4);
    EXPECT_NEAR(y, my, 1e-3);

    // Without seams nothing moves.
    store.Destroy();
    piece = Square();
    piece->ResetSewEdge(0);
    const Points outline = FrameOutline(piece);
    piece->SwapEdge();
    EXPECT_EQ(FrameOutline(piece), outline);
}

TEST_F(PieceTransform, CombiningJoinsACopyOfTheOtherPieceOnTheFarSide)
{
    CPiece* left = Square("L");
    CPiece* right = Square("R", 30, 5);
    Notch(Edge(right, 2)->GetID(), 3);
    const int leftEdge = Edge(left, 1)->GetID();    // (10,0) to (10,10)
    const int rightEdge = Edge(right, 3)->GetID();  // (30,15) to (30,5)
    EXPECT_FALSE(left->Combine(left, leftEdge, true, leftEdge, true, false));
    EXPECT_FALSE(left->Combine(right, leftEdge, true, leftEdge, true, false));
    EXPECT_FALSE(left->Combine(right, leftEdge, true, 999, true, false));
    EXPECT_FALSE(left->Combine(right, rightEdge, true, leftEdge, true, false));
    EXPECT_EQ(left->GetFrame().GetCount(), 4u);

    // Right's edge start (30,15) lands on left's start (10,0): the copy is
    // turned and lies beyond x 10.
    const int objects = store.GetObjectCount();
    ASSERT_TRUE(left->Combine(right, leftEdge, true, rightEdge, true, false));
    EXPECT_EQ(store.GetObjectCount(), objects + 3);
    EXPECT_EQ(left->GetFrame().GetCount(), 6u);
    EXPECT_EQ(Ids(left->GetInner()), (std::vector<int>{leftEdge}));
    EXPECT_EQ(store.GetObject(leftEdge)->GetLineType(), 2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    left->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 0, 1e-4);
    EXPECT_NEAR(x2, 20, 1e-4);
    EXPECT_NEAR(y2, 10, 1e-4);
    // The copies of the edges next to the joint share its two points.
    int sharing = 0;
    for (size_t k = 3; k < 6; ++k)
    {
        const CDataObj* obj = store.GetObject(left->GetFrame()[k]);
        sharing += obj->IsObjectPt(store.GetObject(leftEdge)->Point(0)->GetID()) ||
                   obj->IsObjectPt(store.GetObject(leftEdge)->Point(1)->GetID());
    }
    EXPECT_EQ(sharing, 2);
    // The copied top edge carries the notch; the other piece is untouched.
    int notches = 0;
    for (size_t k = 0; k < left->GetFrame().GetCount(); ++k)
        notches += int(FlagsOn(left->GetFrame()[k]).size());
    EXPECT_EQ(notches, 1);
    EXPECT_EQ(right->GetFrame().GetCount(), 4u);
    EXPECT_NEAR(Area(SeamOutline(left)), 22 * 12, 1e-3);

    // Keeping the other edge: two dashed lines along the joint.
    store.Destroy();
    left = Square("L");
    right = Square("R", 30, 5);
    ASSERT_TRUE(left->Combine(right, Edge(left, 1)->GetID(), true, Edge(right, 3)->GetID(), false, true));
    EXPECT_EQ(left->GetInner().GetCount(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(store.GetObject(left->GetInner()[k])->GetLineType(), 2);
    left->GetBoundBox(x1, y1, x2, y2);
    EXPECT_NEAR(x2, 20, 1e-4);
}
} // namespace

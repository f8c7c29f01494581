// Joining two objects of a piece into one spline (type 10) carries the
// notches and marks of both to where they stood.
#include <algorithm>
#include <cmath>

#include "tests/garvel/history/PieceFixture.h"

namespace {
// What a flag looks like on the cloth: every notch of a row with the
// normal towards its side, or the place of a mark.
struct Place
{
    int style;
    std::vector<float> at;
    std::vector<float> sides;
};

Place Where(CFlagBase* flag)
{
    Place out{flag->GetStyle(), {}, {}};
    if (flag->IsNormal())
    {
        for (const CFlag::Notch& notch : static_cast<CFlag*>(flag)->GetNotches())
        {
            out.at.insert(out.at.end(), {notch.frame.px, notch.frame.py});
            out.sides.insert(out.sides.end(), {notch.frame.nx, notch.frame.ny});
        }
        return out;
    }
    float x = 0, y = 0;
    if (flag->GetPos(x, y, false))
        out.at = {x, y};
    return out;
}

// The places of the non-label flags on the objects, object by object, each
// in index order.
std::vector<Place> Places(CDataManage* store, const std::vector<int>& objects)
{
    std::vector<Place> out;
    CFlagGroup& flags = store->GetFlags();
    for (int id : objects)
        for (int i = 0; i < flags.GetCount(); ++i)
        {
            CFlagBase* flag = flags.GetFlag(i);
            if (!flag->IsLabel() && flag->GetEdge() == id)
                out.push_back(Where(flag));
        }
    return out;
}

// The places within the tolerance; the normals within 0.05 (the joined
// spline bends a little differently near the joint), so on the same side.
void ExpectSamePlaces(const std::vector<Place>& actual, const std::vector<Place>& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("flag " + std::to_string(i));
        EXPECT_EQ(actual[i].style, expected[i].style);
        ASSERT_EQ(actual[i].at.size(), expected[i].at.size());
        ASSERT_EQ(actual[i].sides.size(), expected[i].sides.size());
        ASSERT_FALSE(expected[i].at.empty());
        for (size_t k = 0; k < expected[i].at.size(); ++k)
            EXPECT_NEAR(actual[i].at[k], expected[i].at[k], tolerance) << k;
        for (size_t k = 0; k < expected[i].sides.size(); ++k)
            EXPECT_NEAR(actual[i].sides[k], expected[i].sides[k], std::max(tolerance, 0.05f)) << k;
    }
}

// Every way round: which end of A and of B is free. Pair k lies 10 * k to
// the right: A runs between (1,2) and the joint (6,2), B between the joint
// and (10,5), each drawn so that the free end is the one the case names; a
// line X crosses B at its middle (8,3.5).
struct JoinCase
{
    const char* name;
    bool freeA, freeB;
};
const JoinCase kCases[] = {
    {"A's first and B's last point free", false, true},
    {"A's last and B's last point free", true, true},
    {"A's first and B's first point free", false, false},
    {"A's last and B's first point free", true, false},
};

class JoinFlags : public PieceTest
{
protected:
    static int A(int k) { return 5 + 3 * k; }
    static int B(int k) { return 6 + 3 * k; }
    static int X(int k) { return 7 + 3 * k; }

    // The square 40 wide is the piece "Front" with the pairs and their
    // crossing lines inside. On each A a notch 1.5 from its start (graded
    // -0.5, 0, +0.5); on each B a row of two spread evenly, measured from
    // its end (1.2 from it, graded -0.2, 0, +0.2, far margin 1.2); a cutter
    // mark by share on each (on A from its end, on B from its start); a
    // direction mark where X meets B. Every size replayed.
    void SetUp() override
    {
        PieceTest::SetUp();
        Square("40");
        PieceSteps::PieceForm form;
        form.frame = {1, 2, 3, 4};
        form.keepOld = false;
        for (int k = 0; k < 4; ++k)
        {
            const float ox = 10.0f * float(k);
            const JoinCase& c = kCases[k];
            const float fa[2] = {ox + 1, 2}, joint[2] = {ox + 6, 2}, fb[2] = {ox + 10, 5};
            ASSERT_TRUE(c.freeA ? Add(2, Steps::Line(joint[0], joint[1], fa[0], fa[1]))
                                : Add(2, Steps::Line(fa[0], fa[1], joint[0], joint[1])));
            ASSERT_TRUE(c.freeB ? Add(2, Steps::Line(joint[0], joint[1], fb[0], fb[1]))
                                : Add(2, Steps::Line(fb[0], fb[1], joint[0], joint[1])));
            ASSERT_TRUE(Add(2, Steps::Line(ox + 7, 4.5f, ox + 9, 2.5f)));
            form.inner.insert(form.inner.end(), {A(k), B(k), X(k)});
        }
        ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
        for (int k = 0; k < 4; ++k)
        {
            CFlag onA(Store());
            onA.SetEdge(A(k));
            onA.SetType(1);
            onA.SetPos(1.5f);
            ASSERT_TRUE(Add(85, PieceSteps::Notch(onA, Steps::SizeValues(-0.5f, 0, 0.5f))));
            CFlag onB(Store());
            onB.SetEdge(B(k));
            onB.SetType(1);
            onB.SetEdgeDir(0);
            onB.SetNum(2);
            onB.SetStep(1.2f);
            onB.SetPos(1.2f);
            ASSERT_TRUE(Add(85, PieceSteps::Notch(onB, Steps::SizeValues(-0.2f, 0, 0.2f))));
            ASSERT_TRUE(
                Add(90, PieceSteps::CutFlags(true, true, "0.3", 0.2f, PieceSteps::NoTable(), {{A(k), false}, {B(k), true}})));
            CDirFlag mark(Store());
            mark.SetEdge(B(k));
            mark.SetSecond(X(k));
            ASSERT_TRUE(Add(89, PieceSteps::FlagRecord(mark)));
        }
        history->RefreshAllData();
    }

    // The joined spline of pair k in the size: the last object of the
    // piece's inner list.
    int Joined(const char* size)
    {
        const wxArrayInt& inner = Store(size)->GetPiece("Front")->GetInner();
        return inner.IsEmpty() ? -1 : inner[inner.GetCount() - 1];
    }
};

TEST_F(JoinFlags, TheNotchesAndMarksOfBothStandOnTheSplineWhereTheyStoodInEverySize)
{
    const char* sizes[] = {"S", "M", "L"};
    std::map<wxString, std::vector<std::vector<Place>>> joined;
    for (int k = 0; k < 4; ++k)
    {
        const JoinCase& c = kCases[k];
        SCOPED_TRACE(c.name);
        std::map<wxString, std::vector<Place>> before;
        for (const char* size : sizes)
        {
            before[size] = Places(Store(size), {A(k), B(k)});
            // A notch, two cutter marks, the row and the direction mark.
            ASSERT_EQ(before[size].size(), 5u) << size;
        }
        history->SaveUndo();
        const std::map<wxString, std::string> blocks = Blocks();
        const std::string rules = Rules();
        const std::string payload = Edits::TwoEnds(A(k), c.freeA, B(k), c.freeB);
        ASSERT_TRUE(Everywhere(10, payload));
        for (const char* size : sizes)
        {
            SCOPED_TRACE(size);
            CDataManage* store = Store(size);
            EXPECT_EQ(store->GetObject(A(k)), nullptr);
            EXPECT_EQ(store->GetObject(B(k)), nullptr);
            const int id = Joined(size);
            ASSERT_NE(AsSpline(store->GetObject(id)), nullptr);
            ExpectSamePlaces(Places(store, {id}), before[size], 1e-2f);
            // Nothing is left on the objects that went.
            EXPECT_TRUE(Places(store, {A(k), B(k)}).empty());
        }
        // Undo gives every size and the rules back byte for byte.
        history->Undo();
        const std::map<wxString, std::string> undone = Blocks();
        for (const char* size : sizes)
            EXPECT_EQ(FirstDifference(undone.at(size), blocks.at(size)), "") << size;
        EXPECT_EQ(FirstDifference(Rules(), rules), "");
        ASSERT_TRUE(Everywhere(10, payload));
        for (const char* size : sizes)
            joined[size].push_back(Places(Store(size), {Joined(size)}));
    }

    // Replaying the whole history puts every flag in the same place again.
    history->RefreshAllData();
    for (const char* size : sizes)
    {
        SCOPED_TRACE(size);
        const wxArrayInt& inner = Store(size)->GetPiece("Front")->GetInner();
        // The four crossing lines and the four splines, in join order.
        ASSERT_EQ(inner.GetCount(), 8u);
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE(kCases[k].name);
            ExpectSamePlaces(Places(Store(size), {inner[size_t(4 + k)]}), joined[size][size_t(k)], 1e-4f);
        }
    }
}

TEST_F(JoinFlags, BaseSizeRulesOfTheFlagsOfBothFollowThemAndUndoGivesThemBack)
{
    // The rules of pair 0's notch on A (flag 0) and row on B (flag 1).
    CYardManage* rules = history->GetYM();
    ASSERT_NE(rules->NewYard(0 - CYardMethod::FlagKeyBase), nullptr);
    ASSERT_NE(rules->NewYard(1 - CYardMethod::FlagKeyBase), nullptr);
    history->SaveUndo();
    const std::string before = Rules();
    CFlagGroup& flags = Store()->GetFlags();
    const int count = flags.GetCount();
    ASSERT_TRUE(Add(10, Edits::TwoEnds(A(0), false, B(0), true)));
    // The four flags of A and B went from the front and came back at the
    // end: A's notch and cutter mark, then B's row, cutter and direction
    // marks.
    ASSERT_EQ(flags.GetCount(), count);
    const int id = Joined("M");
    const int notch = count - 5, row = count - 3;
    EXPECT_EQ(flags.GetFlag(notch)->GetEdge(), id);
    EXPECT_TRUE(flags.GetFlag(notch)->IsNormal());
    EXPECT_EQ(static_cast<CFlag*>(flags.GetFlag(row))->GetNum(), 2);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(rules->GetYard(i - CYardMethod::FlagKeyBase) != nullptr, i == notch || i == row) << i;
    history->Undo();
    EXPECT_EQ(FirstDifference(Rules(), before), "");
}
} // namespace

// The cirque tool: picking two lines or splines, the nearest ends, the
// cut lengths typed or taken from the pointer, and step 42.
#include "design/tools/StepPayload.h"
#include "design/tools/ToolCirque.h"
#include "tests/design/tools/DrawToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
class ToolCirqueTest : public DrawToolTest
{
protected:
    // A along the x axis and B up the y axis from the same corner.
    void OpenCorner() { Open({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 0, 0, 10)}}); }

    static std::string Bytes(const CStepPayload& payload)
    {
        return std::string(payload.File().GetData(), size_t(payload.File().GetLength()));
    }
    using DrawToolTest::Bytes;
};

TEST_F(ToolCirqueTest, WithoutLengthsTheClickRecordsBothCutsFromTheSharedCorner)
{
    OpenCorner();
    CToolCirque* cirque = Use<CToolCirque>();
    const std::string empty = Bytes(m_canvas->GetInputGrid1());
    Click(5, 0);
    EXPECT_TRUE(cirque->IsBusy());
    Click(0, 5);
    ASSERT_EQ(cirque->GetPicked().GetCount(), 2u);
    EXPECT_EQ(cirque->GetPicked()[0], 1);
    EXPECT_EQ(cirque->GetPicked()[1], 2);
    Mark();
    Click(3, 3);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolCirque::StepCirque);
    StepReader r = steps[0].Read();
    for (int id : {1, 2})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(r.Int(), id);
        EXPECT_FALSE(r.Boolean());
        const wxString length = r.Text();
        double value = 0;
        EXPECT_TRUE(length.ToCDouble(&value)) << length;
        EXPECT_NEAR(value, 3.0, Pixel);
        EXPECT_EQ(length, wxString::Format("%f", value)) << "six decimals";
        EXPECT_EQ(Bytes(r.Grid()), empty);
    }
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(cirque->IsBusy());
    EXPECT_TRUE(cirque->GetPicked().IsEmpty());
}

TEST_F(ToolCirqueTest, ALengthOfTheWholeObjectRecordsNothingAndResets)
{
    OpenCorner();
    CToolCirque* cirque = Use<CToolCirque>();
    Click(5, 0);
    Click(0, 5);
    SetInputs(wxS("10"), wxS("2"));
    Mark();
    Click(3, 3);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(cirque->IsBusy());
    EXPECT_TRUE(cirque->GetPicked().IsEmpty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(1)->IsSelected());
}

TEST_F(ToolCirqueTest, TiedEndsTakeTheFirstPairInOrder)
{
    // A, then three Bs: (first A, first B) ties (first A, last B); (first
    // A, last B) ties (last A, first B); (last A, first B) ties (last A,
    // last B).
    Open({{2, Steps::Line(0, 0, 10, 0)},
          {2, Steps::Line(0, 5, 0, -5)},
          {2, Steps::Line(10, 3, 0, 3)},
          {2, Steps::Line(10, 3, 10, -3)}});
    CToolCirque* cirque = Use<CToolCirque>();
    SetInputs(wxS("2"), wxS("2"));
    struct Case
    {
        int b;
        bool lastA, lastB;
    };
    for (const Case& c : {Case{2, false, false}, Case{3, false, true}, Case{4, true, false}})
    {
        SCOPED_TRACE(c.b);
        CStepPayload payload;
        ASSERT_TRUE(cirque->MakeCirque(1, c.b, 5, 1, &payload));
        StepReader r(Bytes(payload));
        EXPECT_EQ(r.Int(), 1);
        EXPECT_EQ(r.Boolean(), c.lastA);
        EXPECT_EQ(r.Text(), wxS("2"));
        r.Grid();
        EXPECT_EQ(r.Int(), c.b);
        EXPECT_EQ(r.Boolean(), c.lastB);
        EXPECT_EQ(r.Text(), wxS("2"));
        r.Grid();
        EXPECT_TRUE(r.AtEnd());
    }
    // Not above 0, or a pointer beyond the ends, makes no curve.
    SetInputs(wxS("0"), wxS("2"));
    EXPECT_FALSE(cirque->MakeCirque(1, 2, 5, 1, nullptr));
    m_canvas->ClearInputs();
    EXPECT_FALSE(cirque->MakeCirque(1, 2, -3, 1, nullptr));
    EXPECT_TRUE(cirque->MakeCirque(1, 2, 3, 1, nullptr));
}

TEST_F(ToolCirqueTest, ObjectsPairOnlyWithTheSameRoleInOnePieceOrOutsidePieces)
{
    PieceSteps::PieceForm front;
    front.frame = {1, 2, 3, 4};
    front.inner = {5};
    front.keepOld = false;
    Open({{1, Steps::Rect(0, 0, "10", "10")},
          {2, Steps::Line(2, 2, 8, 6)},
          {16, PieceSteps::Piece(front)},
          {2, Steps::Line(20, 0, 30, 0)},
          {2, Steps::Line(20, 0, 20, 10)}});
    CToolCirque* cirque = Use<CToolCirque>();
    // The inner line, then the frame: refused.
    Click(5, 4);
    ASSERT_EQ(cirque->GetPicked().GetCount(), 1u);
    EXPECT_EQ(cirque->GetPicked()[0], 5);
    Click(5, 0);
    EXPECT_EQ(cirque->GetPicked().GetCount(), 1u);
    // The inner line again unpicks it.
    Click(5, 4);
    EXPECT_TRUE(cirque->GetPicked().IsEmpty());
    EXPECT_FALSE(cirque->IsBusy());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(5)->IsSelected());
    // Two frame objects of the piece pair.
    Click(5, 0);
    Click(10, 5);
    EXPECT_EQ(cirque->GetPicked().GetCount(), 2u);
    Key(XK_Escape);
    EXPECT_TRUE(cirque->GetPicked().IsEmpty());
    // A frame object and a free one do not; two free ones do, the first
    // by a rubber band.
    Click(5, 0);
    Click(25, 0);
    EXPECT_EQ(cirque->GetPicked().GetCount(), 1u);
    Click(5, 5, Right);
    EXPECT_TRUE(cirque->GetPicked().IsEmpty());
    Drag(24, -1, 26, 1);
    ASSERT_EQ(cirque->GetPicked().GetCount(), 1u);
    EXPECT_EQ(cirque->GetPicked()[0], 6);
    Click(20, 5);
    ASSERT_EQ(cirque->GetPicked().GetCount(), 2u);
    EXPECT_EQ(cirque->GetPicked()[1], 7);
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(6)->IsSelected());
}

TEST_F(ToolCirqueTest, TwoSplinesFromOneCornerAreJoinedByACurve)
{
    Open({{3, Steps::Template({{0, 0, {}}, {5, 1, {}}, {10, 0, {}}})},
          {3, Steps::Template({{0, 0, {}}, {1, 5, {}}, {0, 10, {}}})}});
    CToolCirque* cirque = Use<CToolCirque>();
    Click(5, 1);
    Click(1, 5);
    ASSERT_EQ(cirque->GetPicked().GetCount(), 2u);
    EXPECT_TRUE(cirque->MakeCirque(1, 2, 3, 3, nullptr));
    Mark();
    Click(3, 3);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_FALSE(r.Boolean());
    double along = 0;
    EXPECT_TRUE(r.Text().ToCDouble(&along));
    EXPECT_GT(along, 1.0);
    EXPECT_LT(along, 6.0);
    // The curve is drawn between the two cut points.
    EXPECT_EQ(Objects(), 3);
}
} // namespace

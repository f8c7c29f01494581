// The digitiser's key commands, driven through OnKey as the reports of the
// tablet drive them: the steps they record and the key state they leave.
#include <string>
#include <vector>

#include <wx/checkbox.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "tests/design/exchange/DigitalFixture.h"

namespace {
// A free point method's place.
wxRealPoint FreeAt(const CPtGenMethod& method)
{
    const pgmFree* p = dynamic_cast<const pgmFree*>(method.GetParam());
    return p ? wxRealPoint(p->x, p->y) : wxRealPoint(NAN, NAN);
}
} // namespace

TEST_F(DigitalTest, CornerAndInnerPointsRecordLinesAndCurvesEachFromTheLastEnd)
{
    Open();
    auto dialog = MakeDialog();
    Mark();
    dialog->OnKey(0, 0, '1');
    EXPECT_TRUE(StepsSinceMark().empty());
    dialog->OnKey(10, 0, '1');
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), std::vector<int>{2});
    {
        StepReader r = steps[0].Read();
        const CPtGenMethod a = r.Method(), b = r.Method();
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(FreeAt(a), wxRealPoint(0, 0));
        EXPECT_EQ(FreeAt(b), wxRealPoint(10, 0));
    }
    // The stroke goes on from the line's end point.
    const int end = m_canvas->GetDM()->HitPoint(true, 10, 0, 0.001f)->GetID();
    ASSERT_EQ(dialog->GetStroke().GetCount(), 1u);
    EXPECT_EQ(dialog->GetStroke().Item(0).GetKind(), pgmCapPt::Kind);

    // A corner at the caught end again replaces it: no line of no length;
    // an inner point there is ignored.
    Mark();
    dialog->OnKey(10.2f, 0.1f, '1');
    dialog->OnKey(10, 0, '3');
    EXPECT_TRUE(StepsSinceMark().empty());
    ASSERT_EQ(dialog->GetStroke().GetCount(), 1u);

    // Corner, inner, inner, corner: one curve through four points.
    dialog->OnKey(15, 5, '3');
    dialog->OnKey(15, 5, '3');
    EXPECT_EQ(dialog->GetStroke().GetCount(), 2u);
    dialog->OnKey(20, 5, '3');
    dialog->OnKey(25, 0, '*');
    EXPECT_EQ(dialog->GetStroke().GetCount(), 3u);
    dialog->OnKey(25, 0, '1');
    steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), std::vector<int>{3});
    {
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Int(), 4);
        const float x0 = r.Float(), y0 = r.Float();
        const CPtGenMethod first = r.Method();
        EXPECT_FLOAT_EQ(x0, 10);
        EXPECT_FLOAT_EQ(y0, 0);
        ASSERT_EQ(first.GetKind(), pgmCapPt::Kind);
        EXPECT_EQ(static_cast<const pgmCapPt*>(first.GetParam())->ptId, end);
    }
    // The next corner draws a line from the curve's end.
    Mark();
    const int curveEnd = m_canvas->GetDM()->HitPoint(true, 25, 0, 0.001f)->GetID();
    dialog->OnKey(30, 0, '1');
    steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), std::vector<int>{2});
    const CPtGenMethod from = steps[0].Read().Method();
    ASSERT_EQ(from.GetKind(), pgmCapPt::Kind);
    EXPECT_EQ(static_cast<const pgmCapPt*>(from.GetParam())->ptId, curveEnd);

    // C clears the stroke; keys without a command only move the cursor.
    dialog->OnKey(0, 20, 'C');
    EXPECT_TRUE(dialog->GetStroke().IsEmpty());
    Mark();
    dialog->OnKey(5, 5, '6');
    dialog->OnKey(5, 5, 'B');
    dialog->OnKey(5, 5, 'f');
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_TRUE(messages->Shown().empty());
}

TEST_F(DigitalTest, APieceTracedGetsHolesCutFlagsAndItsGrain)
{
    Open();
    auto dialog = MakeDialog();
    for (const auto& p : std::vector<std::pair<float, float>>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}})
        dialog->OnKey(p.first, p.second, '1');
    CDataManage* data = m_canvas->GetDM();
    const int bottom = IdAt(10, 0);

    // F makes the piece of the traced outline.
    Mark();
    dialog->OnKey(10, 5, 'F');
    ASSERT_EQ(Types(StepsSinceMark()), std::vector<int>{16});
    EXPECT_EQ(dialog->GetCurrentPieceName(), wxS("Piece-1"));
    CPiece* piece = data->GetPiece(wxS("Piece-1"));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetFrame().GetCount(), 4u);
    EXPECT_EQ(piece->GetMaterial(), wxS("Outside material"));
    EXPECT_TRUE(piece->IsMakeMirrorPiece());
    EXPECT_TRUE(piece->IsMakeOrgPiece());
    EXPECT_FLOAT_EQ(piece->GetEdgeData(), 0);
    EXPECT_FALSE(piece->IsSaveOldObj());
    EXPECT_TRUE(m_panel->GetShowPanelBox()->GetValue());

    // A second F only says so.
    Mark();
    dialog->OnKey(10, 5, 'F');
    EXPECT_TRUE(StepsSinceMark().empty());
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("You has already generator a piece with current data!"));

    // A hole: the circle, then its place in the piece.
    Mark();
    const int hole = data->GenID();
    dialog->OnKey(10, 5, '0');
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), (std::vector<int>{41, 38}));
    {
        StepReader r = steps[0].Read();
        EXPECT_EQ(FreeAt(r.Method()), wxRealPoint(10, 5));
        EXPECT_EQ(r.Text(), wxS("0.300"));
        const CGrid table = r.Grid();
        EXPECT_EQ(table.GetColumnCount(), 3);
        EXPECT_EQ(table.GetPrimary(false), wxS("M"));
        EXPECT_TRUE(r.AtEnd());
        StepReader inner = steps[1].Read();
        EXPECT_EQ(inner.Text(), wxS("Piece-1"));
        EXPECT_EQ(inner.Int(), 1);
        EXPECT_EQ(inner.Int(), hole);
        EXPECT_TRUE(inner.AtEnd());
    }
    EXPECT_NE(data->GetObject(hole), nullptr);

    // A cut flag on the bottom line, a quarter along it.
    Mark();
    dialog->OnKey(5, 0.2f, '4');
    steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), std::vector<int>{90});
    {
        StepReader r = steps[0].Read();
        EXPECT_TRUE(r.Boolean());
        EXPECT_TRUE(r.Boolean());
        const wxString at = r.Text();
        const bool forward = at == wxS("0.250000") || at == wxS("0.750000");
        EXPECT_TRUE(forward) << at;
        EXPECT_FLOAT_EQ(r.Float(), 0);
        EXPECT_EQ(r.Int(), 1);
        EXPECT_EQ(r.Int(), bottom);
        EXPECT_TRUE(r.Boolean());
        EXPECT_TRUE(r.AtEnd());
    }
    // Nothing under the pen: nothing.
    Mark();
    dialog->OnKey(10, 40, '4');
    EXPECT_TRUE(StepsSinceMark().empty());

    // The grain: one press waits, the second records.
    Mark();
    dialog->OnKey(5, 2, '9');
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(dialog->GetGrainCount(), 1);
    dialog->OnKey(15, 2, '9');
    steps = StepsSinceMark();
    ASSERT_EQ(Types(steps), std::vector<int>{59});
    {
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Text(), wxS("Piece-1"));
        EXPECT_FLOAT_EQ(r.Float(), -5);
        EXPECT_FLOAT_EQ(r.Float(), -3);
        EXPECT_FLOAT_EQ(r.Float(), 10);
        EXPECT_FLOAT_EQ(r.Float(), 0);
        EXPECT_TRUE(r.AtEnd());
    }
    EXPECT_EQ(dialog->GetGrainCount(), 0);

    // A: the next piece goes 2 cm right of the drawing, level with its
    // bottom; F over nothing closed records nothing.
    dialog->OnKey(0, 0, 'A');
    EXPECT_TRUE(dialog->GetCurrentPieceName().empty());
    float dx = 0, dy = 0;
    dialog->GetOffset(dx, dy);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(data->GetBoundBox(true, x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(dx, x2 + 2);
    EXPECT_FLOAT_EQ(dy, y1);
    Mark();
    dialog->OnKey(40, 0, '1');
    dialog->OnKey(50, 0, '1');
    dialog->OnKey(45, 5, 'F');
    EXPECT_EQ(Types(StepsSinceMark()), std::vector<int>{2});
    EXPECT_TRUE(dialog->GetCurrentPieceName().empty());
    // The grain without a piece is forgotten.
    dialog->OnKey(41, 1, '9');
    dialog->OnKey(42, 1, '9');
    EXPECT_EQ(Types(StepsSinceMark()), std::vector<int>{2});
    EXPECT_EQ(dialog->GetGrainCount(), 0);
    EXPECT_EQ(messages->Shown().size(), 1u);
}

TEST_F(DigitalTest, GradingFillsTheSizesFromSmallToLargeSkippingTheBase)
{
    Open({{2, Steps::Line(0, 0, 10, 0)}}, [](CGarment& g) {
        CGrid* table = g.GetSizeGrid();
        table->Free();
        for (const char* size : {"S", "M", "L", "XL"})
            table->AddColumn(wxString(size), 60);
        table->AddColumn(wxS("..."), 60);
        EXPECT_TRUE(table->SetPrimary(false, wxS("M")));
        g.GetActionList()->GenNewData();
    });
    auto dialog = MakeDialog();
    const int id = m_canvas->GetDM()->HitPoint(true, 10, 0, 0.001f)->GetID();
    // 2 without a target does nothing.
    dialog->OnKey(11, 1, '2');
    EXPECT_EQ(dialog->GetGradeCount(), 0);

    dialog->OnKey(10.1f, 0.1f, '5');
    EXPECT_EQ(dialog->GetGradeTarget(), id);
    CYardManage* rules = m_app->GetGarment().GetActionList()->GetYM();
    dialog->OnKey(9, -1, '2');
    CYardMethod* rule = rules->GetYard(id);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetX(), wxS("1.000"));
    EXPECT_EQ(rule->GetY(), wxS("1.000"));
    dialog->OnKey(11.5f, 0.5f, '2');
    EXPECT_EQ(rule->GetX(), wxS("1.500"));
    EXPECT_EQ(rule->GetY(), wxS("0.500"));
    dialog->OnKey(13, 2, '2');
    dialog->OnKey(30, 30, '2');
    EXPECT_EQ(dialog->GetGradeCount(), 3);
    rule = rules->GetYard(id);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetX(), wxS("1.500"));
    EXPECT_EQ(rule->GetY(), wxS("0.500"));
    CGrid* table = rule->GetGrid();
    const struct
    {
        const char* size;
        float dx, dy;
    } rows[] = {{"S", -1, -1}, {"L", 1.5f, 0.5f}, {"XL", 3, 2}};
    for (const auto& row : rows)
    {
        CRow* r = table->GetRow(wxString(row.size));
        ASSERT_NE(r, nullptr) << row.size;
        EXPECT_FLOAT_EQ(r->GetAsFloat(0), row.dx) << row.size;
        EXPECT_FLOAT_EQ(r->GetAsFloat(1), row.dy) << row.size;
    }
    // The sizes follow their rule.
    float x = 0, y = 0;
    ASSERT_TRUE(m_canvas->GetSizeDM(wxS("XL"))->GetPoint(id, x, y));
    EXPECT_NEAR(x, 13, 0.001);
    EXPECT_NEAR(y, 2, 0.001);

    // A cut flag is a target too, kept by its index.
    dialog->OnKey(5, 0.1f, '4');
    ASSERT_EQ(m_canvas->GetDM()->GetFlags().GetCount(), 1);
    dialog->OnKey(5, 0, '5');
    EXPECT_EQ(dialog->GetGradeTarget(), -CYardMethod::FlagKeyBase);
    dialog->OnKey(4, -1, '2');
    CYardMethod* flagRule = rules->GetYard(-CYardMethod::FlagKeyBase);
    ASSERT_NE(flagRule, nullptr);
    CRow* small = flagRule->GetGrid()->GetRow(wxS("S"));
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->GetAsFloat(0), -1);
    EXPECT_FLOAT_EQ(small->GetAsFloat(1), -1);

    // D clears the target; 5 off any point or cut flag leaves none.
    dialog->OnKey(0, 0, '5');
    EXPECT_NE(dialog->GetGradeTarget(), 0);
    dialog->OnKey(0, 0, 'D');
    EXPECT_EQ(dialog->GetGradeTarget(), 0);
    dialog->OnKey(5, 20, '5');
    EXPECT_EQ(dialog->GetGradeTarget(), 0);
    EXPECT_TRUE(messages->Shown().empty());
}

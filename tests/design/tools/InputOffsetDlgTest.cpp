// The offset dialog of the pen tool: an existing point moved live and put
// back whenever the dialog closes, the offsets handed to the method on OK,
// a point being drawn whose method follows the fields, and methods or
// points it cannot act on.
#include "design/tools/InputOffsetDlg.h"

#include <string>

#include "garvel/drawing/Line.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/design/tools/ToolDialogFixture.h"
#include "tests/support/CommaLocale.h"

namespace {
class InputOffsetDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenDrawing();
        // The point sits at (2, 1) and the line runs from it to (8, 1), so a sample at (2.5, 1)
        // lies on the line only while the point has not moved right.
        point = Pt(2, 1);
        line = store->AddLine(point, Pt(8, 1));
        // The method refers to the point only by its ID; a test that gives it an ID with no point
        // behind it checks the case of a missing point.
        method = Caught(point->GetID());
        // The garment is drawn before the dialog opens, because GreenAt reads the pixels actually
        // on screen rather than the drawing's data.
        m_canvas->Render(true);
    }

    // SetKind gives back the method's parameter block for the new kind, which is cast to pgmCapPt
    // so that the point's ID can be stored in it; the method is returned by value.
    static CPtGenMethod Caught(int pointId)
    {
        CPtGenMethod m;
        static_cast<pgmCapPt*>(m.SetKind(pgmCapPt::Kind))->ptId = pointId;
        return m;
    }

    // The dialog as the pen tool opens it, the user acting on it while it
    // is shown modally beside the canvas.
    int Edit(bool existing, bool objectMode, const std::function<void(wxDialog*)>& user)
    {
        CInputOffsetDlg dialog(m_canvas, 10124, wxS("Input offset data"), wxDefaultPosition, wxSize(400, 300));
        // existing chooses between moving a point that is already drawn and feeding a point still
        // being drawn; objectMode chooses whether only the object is drawn again over the scene;
        // line is that object.
        dialog.SetPointMethod(m_canvas, &method, existing, objectMode, line);
        return ShowWith(dialog, [&](wxDialog* d) {
            // Moving the dialog to x = 600 keeps it off the part of the canvas that GreenAt
            // samples, so the dialog cannot hide the pixels under test.
            d->Move(600, 0);
            Settle();
            user(d);
        });
    }

    std::string Bytes(const CPointF* p) const
    {
        // The point's saved bytes are compared before and after, so any change to its saved state
        // counts as a difference, not just a change to x and y.
        CMemFile f;
        p->Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    // Whether the screen shows the size's green there (lines are drawn
    // smoothed, so a little darker).
    bool GreenAt(float x, float y)
    {
        const wxPoint at = At(x, y);
        const Rgb c = Shown(at.x, at.y);
        // Red and blue below 60 with green at 100 or more accepts the darker green left where
        // smoothing blends the line's edge.
        return c[0] < 60 && c[1] >= 100 && c[2] < 60;
    }

    CLine* line = nullptr;
    CPointF* point = nullptr;
    CPtGenMethod method;
};
} // namespace

TEST_F(InputOffsetDlgTest, AnExistingPointMovesAtOnceAndIsPutBackOnCancel)
{
    const std::string before = Bytes(point);
    EXPECT_EQ(Edit(true, false,
                   [this](wxDialog* d) {
                       // The offsets start at zero and are shown with two decimals.
                       EXPECT_EQ(Field(d, 10137)->GetValue(), wxS("0.00"));
                       EXPECT_EQ(Field(d, 10152)->GetValue(), wxS("0.00"));
                       EXPECT_TRUE(GreenAt(2.5f, 1));
                       TypeInto(d, 10137, "1.5");
                       // An offset of dx 1.5 moves the point as soon as it is typed: 2 + 1.5 =
                       // 3.5, while y stays 1.
                       EXPECT_FLOAT_EQ(point->x(), 3.5f);
                       EXPECT_FLOAT_EQ(point->y(), 1);
                       // The garment is drawn anew: the line starts further right.
                       EXPECT_FALSE(GreenAt(2.5f, 1));
                       // The fields evaluate expressions and inch notation: "2*3" gives dx 6, so x
                       // = 2 + 6 = 8, and "1'1/2" gives dy 1.5, so y = 1 + 1.5 = 2.5.
                       TypeInto(d, 10137, "2*3");
                       TypeInto(d, 10152, "1'1/2");
                       EXPECT_FLOAT_EQ(point->x(), 8);
                       EXPECT_FLOAT_EQ(point->y(), 2.5f);
                       PressButton(d, wxID_CANCEL);
                   }),
              wxID_CANCEL);
    // Cancel restores the exact saved state of the point and leaves the method's dx at 0.
    EXPECT_EQ(Bytes(point), before);
    EXPECT_EQ(static_cast<pgmCapPt*>(method.GetParam())->dx, 0);
}

TEST_F(InputOffsetDlgTest, OkPutsThePointBackAndGivesTheOffsetsToTheMethod)
{
    const std::string before = Bytes(point);
    EXPECT_EQ(Edit(true, false,
                   [](wxDialog* d) {
                       TypeInto(d, 10137, "1.5");
                       // A text that does not evaluate counts as 0, so the method's dy ends up 0.
                       TypeInto(d, 10152, "nonsense");
                       PressButton(d, wxID_OK);
                   }),
              wxID_OK);
    // OK also puts the point back; the offsets go only into the method.
    EXPECT_EQ(Bytes(point), before);
    EXPECT_EQ(method.GetParam()->dx, 1.5f);
    EXPECT_EQ(method.GetParam()->dy, 0);

    // Opened again, the fields start from the method's offsets, with a
    // decimal point in every language.
    CommaLocale comma;
    // The assertion stops the test if the comma locale could not be set, since the checks below
    // would then prove nothing about decimal points.
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(Edit(true, false,
                   [this](wxDialog* d) {
                       // The dialog reopens with the method's dx of 1.5 and moves the point to 3.5
                       // at once, before anything is typed.
                       EXPECT_EQ(Field(d, 10137)->GetValue(), wxS("1.50"));
                       EXPECT_FLOAT_EQ(point->x(), 3.5f);
                       PressButton(d, wxID_CANCEL);
                   }),
              wxID_CANCEL);
    EXPECT_EQ(Bytes(point), before);
}

TEST_F(InputOffsetDlgTest, InObjectModeOnlyTheObjectIsDrawnAgainOverTheScene)
{
    // The line is deselected first, so the test can check that redrawing in object mode does not
    // select it.
    line->Select(false);
    EXPECT_EQ(Edit(true, true,
                   [this](wxDialog* d) {
                       TypeInto(d, 10137, "1.5");
                       EXPECT_FLOAT_EQ(point->x(), 3.5f);
                       // The scene as it was still shows the line's old start.
                       EXPECT_TRUE(GreenAt(2.5f, 1));
                       EXPECT_FALSE(line->IsSelected());
                       // The moved line itself, from (3.5, 3) to (8, 1).
                       TypeInto(d, 10152, "2");
                       const wxPoint middle = At(5.75f, 2);
                       // Any non-black pixel at that midpoint shows the moved line drawn over the
                       // old scene, which still keeps its green at (2.5, 1).
                       EXPECT_NE(Shown(middle.x, middle.y), (Rgb{0, 0, 0}));
                       EXPECT_TRUE(GreenAt(2.5f, 1));
                       PressButton(d, wxID_OK);
                   }),
              wxID_OK);
    // After OK the point is back at x = 2, and the method holds both typed offsets.
    EXPECT_FLOAT_EQ(point->x(), 2);
    EXPECT_EQ(method.GetParam()->dx, 1.5f);
    EXPECT_EQ(method.GetParam()->dy, 2);
}

TEST_F(InputOffsetDlgTest, APointBeingDrawnTakesTheOffsetsAsTyped)
{
    const std::string before = Bytes(point);
    EXPECT_EQ(Edit(false, false,
                   [this](wxDialog* d) {
                       TypeInto(d, 10137, "1.5");
                       // For a point being drawn, each typed value goes straight into the method's
                       // parameters, and the point in the drawing is never moved.
                       EXPECT_EQ(method.GetParam()->dx, 1.5f);
                       EXPECT_EQ(method.GetParam()->dy, 0);
                       // The marker belongs at (2 + 1.5, 1 + dy); it appears at (3.5, 3) only once
                       // dy 2 has been typed.
                       EXPECT_FALSE(GreenAt(3.5f, 3));
                       TypeInto(d, 10152, "2");
                       EXPECT_EQ(method.GetParam()->dy, 2);
                       // The catch marker where the point will be.
                       EXPECT_TRUE(GreenAt(3.5f, 3));
                       PressButton(d, wxID_CANCEL);
                   }),
              wxID_CANCEL);
    EXPECT_EQ(Bytes(point), before);
    // Cancel leaves the offsets typed for a point being drawn in the method; only the drawing is
    // left unchanged.
    EXPECT_EQ(method.GetParam()->dx, 1.5f);
}

TEST_F(InputOffsetDlgTest, AMethodWithoutParametersOrAMissingPointChangesNothing)
{
    const std::string before = Bytes(point);
    struct Case
    {
        int kind;
        int pointId;
        bool existing;
    };
    // Three cases: a method without a kind (no parameter block), shown both as existing and as
    // new, and a non-zero kind built by Caught on the ID 9999, which no point in the drawing has.
    for (const Case c : {Case{0, 0, false}, Case{0, 0, true}, Case{2, 9999, true}})
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.pointId << " " << c.existing);
        method = c.kind ? Caught(c.pointId) : CPtGenMethod();
        EXPECT_EQ(Edit(c.existing, false,
                       [](wxDialog* d) {
                           // In these cases the field shows "0" instead of the "0.00" shown when
                           // the dialog has a point to act on.
                           EXPECT_EQ(Field(d, 10137)->GetValue(), wxS("0"));
                           TypeInto(d, 10137, "1.5");
                           TypeInto(d, 10152, "1.5");
                           PressButton(d, wxID_OK);
                       }),
                  wxID_OK);
        EXPECT_EQ(method.GetKind(), c.kind);
        // A method without a kind has no parameter block, so its offsets can be checked only when
        // one exists.
        if (method.GetParam())
        {
            EXPECT_EQ(method.GetParam()->dx, 0);
            EXPECT_EQ(method.GetParam()->dy, 0);
        }
        EXPECT_EQ(Bytes(point), before);
    }
}

TEST_F(InputOffsetDlgTest, TheUnitLabelsShowTheGarmentsUnit)
{
    CInputOffsetDlg dialog(m_canvas, 10124, wxS("Input offset data"));
    EXPECT_EQ(dialog.GetId(), 10124);
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    // The unit labels read "CM" by default and "MM" once the size grid's unit is changed, because
    // each new dialog reads the garment's unit when it is built.
    EXPECT_EQ(Labels(&dialog), (std::vector<wxString>{"dx", "CM", "dy", "CM"}));
    EXPECT_EQ(Field(&dialog, 10137)->GetSize().x, 60);
    EXPECT_EQ(Field(&dialog, 10152)->GetSize().x, 60);
    EXPECT_TRUE(HasStaticLine(&dialog));
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));

    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_MM);
    CInputOffsetDlg mm(m_canvas, 10124, wxS("Input offset data"));
    EXPECT_EQ(Labels(&mm), (std::vector<wxString>{"dx", "MM", "dy", "MM"}));
}

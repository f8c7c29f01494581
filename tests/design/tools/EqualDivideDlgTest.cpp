// The equal divide dialog: its count within 2 to 1000, and the division
// points it shows on the canvas while the count changes, for runs of
// objects joined end to end in any direction and for objects apart.
#include "design/tools/EqualDivideDlg.h"

#include <wx/button.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "garvel/drawing/Line.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "tests/design/tools/ToolDialogFixture.h"

namespace {
// The colour the dialog's division points show; RedAt compares one screen pixel with it exactly,
// so a point drawn smoothed or off a whole pixel would not count.
const CanvasTest::Rgb Red{255, 0, 0};

// Each case opens a drawing, adds lines to the store, selects their ids, then opens the dialog on
// that selection; TearDown removes a dialog still open.
class EqualDivideDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        // Nothing is opened when the base case was skipped or failed fatally, since the canvas may
        // then not be usable.
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenDrawing();
    }

    void TearDown() override
    {
        // The dialog is destroyed ahead of the base TearDown, while the canvas it was opened on
        // still exists.
        if (dialog)
            dialog->Destroy();
        dialog = nullptr;
        ToolDialogTest::TearDown();
    }

    // Returns the new line's id, the form Select takes.
    int Line(CPointF* a, CPointF* b) { return store->AddLine(a, b)->GetID(); }

    void Select(std::initializer_list<int> ids)
    {
        // Clearing first makes each call replace the selection; each id gets its own entry, a
        // repeated id included.
        selection.Clear();
        for (int id : ids)
        {
            stSELOBJINFO info;
            info.id = id;
            selection.Add(info);
        }
    }

    // The dialog as the pen tool opens it, shown beside the canvas, on the
    // selection.
    CEqualDivideDlg* Open()
    {
        // The drawing is rendered before the dialog opens, so the points the dialog adds lie on a
        // finished picture.
        m_canvas->Render(true);
        dialog = new CEqualDivideDlg(m_canvas, 10499, wxS("CEqualDivideDlg"), wxDefaultPosition, wxSize(400, 300),
                                     wxDEFAULT_DIALOG_STYLE);
        dialog->Move(600, 0);
        dialog->Show();
        // SetTarget waits until the dialog is on screen, for up to 2 seconds.
        Run(2, [this] { return dialog->IsShownOnScreen(); });
        // Giving the target already draws the points for the starting count of 2: the cases read
        // them right after Open.
        dialog->SetTarget(m_canvas, &selection);
        Settle();
        return dialog;
    }

    // The count as the user types it into the spin control, then Tab.
    static void TypeCount(CEqualDivideDlg* d, const char* text)
    {
        wxSpinCtrl* spin = d->GetDivideNumCtrl();
        spin->SetFocus();
        // Selecting all the text lets the Delete below remove the old count, so the typed digits
        // replace it rather than join it.
        spin->SetSelection(-1, -1);
        // SetFocus need not take effect at once, so the keys are only sent once the spin control
        // has the focus.
        Run(5, [spin] { return wxWindow::FindFocus() == spin; });
        Settle();
        wxUIActionSimulator user;
        user.Char(WXK_DELETE);
        user.Text(text);
        user.Char(WXK_TAB);
        // The count is taken when the focus leaves the field.
        Run(5, [spin] { return wxWindow::FindFocus() != spin; });
        Settle();
    }

    bool RedAt(float x, float y)
    {
        // At turns model coordinates into a window position, and Shown reads that pixel.
        const wxPoint at = At(x, y);
        return Shown(at.x, at.y) == Red;
    }

    // The places along y at whole x from 0 to 10 that show red.
    std::vector<int> RedAlong(float y)
    {
        std::vector<int> out;
        // Only whole x are checked, so points at fractions such as 1.6 are not seen here.
        for (int x = 0; x <= 10; ++x)
            if (RedAt(float(x), y))
                out.push_back(x);
        return out;
    }

    // Handed to SetTarget by pointer, so it is kept as a member that outlives the dialog.
    CSelObjInfoArray selection;
    // Null while no dialog is open; TearDown relies on this.
    CEqualDivideDlg* dialog = nullptr;
};
} // namespace

TEST_F(EqualDivideDlgTest, TheCountStartsAtTwoAndStaysWithinTwoToAThousand)
{
    Open();
    EXPECT_EQ(dialog->GetId(), 10499);
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(Labels(dialog), std::vector<wxString>{"Divide Num:"});
    EXPECT_TRUE(HasStaticLine(dialog));
    wxSpinCtrl* spin = dialog->GetDivideNumCtrl();
    ASSERT_EQ(spin, dialog->FindWindow(10500));
    EXPECT_EQ(spin->GetValue(), 2);
    EXPECT_EQ(spin->GetMin(), 2);
    EXPECT_EQ(spin->GetMax(), 1000);
    EXPECT_GE(spin->GetSize().x, 60);
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));

    // Typed counts outside the range are clamped to the nearest bound, 5000 to 1000 and 1 to 2,
    // not refused.
    TypeCount(dialog, "5000");
    EXPECT_EQ(spin->GetValue(), 1000);
    TypeCount(dialog, "1");
    EXPECT_EQ(spin->GetValue(), 2);
    spin->SetFocus();
    Settle();
    // The down arrow at the minimum leaves the count at 2.
    wxUIActionSimulator().Char(WXK_DOWN);
    Settle();
    EXPECT_EQ(spin->GetValue(), 2);
}

TEST_F(EqualDivideDlgTest, AJoinedRunIsDividedAlongItsWholeLength)
{
    CPointF* shared = Pt(6, 0);
    // Two lines meeting at (6, 0), the second drawn from (8, 0) back to it: a run of 6 + 2 = 8, so
    // N = 2 puts a point at 4 and N = 4 at 2, 4 and 6.
    Select({Line(Pt(0, 0), shared), Line(Pt(8, 0), shared)});
    Open();
    // N = 2: the middle of the run.
    EXPECT_EQ(RedAlong(0), std::vector<int>{4});
    TypeCount(dialog, "4");
    EXPECT_EQ(RedAlong(0), (std::vector<int>{2, 4, 6}));
    // The arrow key: the count and the points follow.
    dialog->GetDivideNumCtrl()->SetFocus();
    Settle();
    wxUIActionSimulator().Char(WXK_UP);
    Settle();
    EXPECT_EQ(dialog->GetDivideNumCtrl()->GetValue(), 5);
    // With N = 5 the step is 8 / 5 = 1.6, so the points at 1.6, 3.2, 4.8 and 6.4 fall on no whole
    // x.
    EXPECT_EQ(RedAlong(0), (std::vector<int>{}));
    EXPECT_TRUE(RedAt(1.6f, 0) && RedAt(3.2f, 0) && RedAt(4.8f, 0) && RedAt(6.4f, 0));
    TypeCount(dialog, "8");
    // N = 8 gives a step of 1, a point at every whole x strictly between the ends.
    EXPECT_EQ(RedAlong(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(EqualDivideDlgTest, ObjectsApartAreDividedEachOnItsOwn)
{
    // The lines share no end, so each length 4 is halved on its own: 2 and 8; the second, drawn
    // from 10 to 6, gives the same places either way.
    Select({Line(Pt(0, 1), Pt(4, 1)), Line(Pt(10, 1), Pt(6, 1))});
    Open();
    EXPECT_EQ(RedAlong(1), (std::vector<int>{2, 8}));
    TypeCount(dialog, "4");
    EXPECT_EQ(RedAlong(1), (std::vector<int>{1, 2, 3, 7, 8, 9}));
}

TEST_F(EqualDivideDlgTest, ARunIsWalkedInOrderWhicheverWayItsObjectsWereDrawn)
{
    // The two lines of a run of 6 + 2, each drawn either way.
    struct Case
    {
        bool firstReversed, secondReversed;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << c.firstReversed << c.secondReversed);
        CPointF* a = Pt(0, 0);
        CPointF* shared = Pt(6, 0);
        CPointF* b = Pt(8, 0);
        std::vector<CDataObj*> run{store->AddLine(c.firstReversed ? shared : a, c.firstReversed ? a : shared),
                                   store->AddLine(c.secondReversed ? b : shared, c.secondReversed ? shared : b)};
        for (int d = 0; d <= 8; ++d)
        {
            float x = -1, y = -1;
            // Each distance from 0 to 8 maps to x = d from (0, 0), the ends and the shared point
            // at 6 included, whichever way each line was added.
            ASSERT_TRUE(CEqualDivideDlg::PointAtDistance(run, float(d), x, y));
            EXPECT_NEAR(x, d, 1e-5) << d;
            EXPECT_NEAR(y, 0, 1e-5);
        }
    }
    float x = 0, y = 0;
    // An empty run has no point at any distance.
    EXPECT_FALSE(CEqualDivideDlg::PointAtDistance({}, 1, x, y));
}

TEST_F(EqualDivideDlgTest, TheCallerReadsTheCountAfterOk)
{
    Select({Line(Pt(0, 0), Pt(6, 0))});
    CEqualDivideDlg modal(m_canvas, 10499, wxS("CEqualDivideDlg"));
    modal.SetTarget(m_canvas, &selection);
    // ShowWith runs the typing and the OK press while the dialog is modal and returns its result.
    EXPECT_EQ(ShowWith(modal,
                       [this](wxDialog* d) {
                           TypeCount(static_cast<CEqualDivideDlg*>(d), "3");
                           PressButton(d, wxID_OK);
                       }),
              wxID_OK);
    EXPECT_EQ(modal.GetDivideNumCtrl()->GetValue(), 3);
    // The canvas still has an overlay list after the dialog has closed.
    EXPECT_NE(m_canvas->GetOverlayList(), 0u);
}

// The average expand tool and dialog as the user works them: the two sides
// picked on a piece's outline, the dialog's amounts, totals and echoes, the
// preview drawn from the paired polylines, and the step-27 payload.
#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include "design/piece/AvgExpandShape.h"
#include "design/piece/ExpandAvgDlg.h"
#include "design/piece/ToolExpandAvg.h"
#include "garvel/piece/PolylineF.h"
#include "tests/design/piece/ExpandFixture.h"

namespace {
// Drives the average expand tool through its two pick stages, answers its dialog with a
// ModalDialogDriver, and reads the step-27 payload field by field. OpenPiece builds the piece,
// then looks up each line's id by position with IdAt, so tests refer to lines by name rather than
// by coordinates. Side A is picked first, a right click moves to stage 2, side B is picked, and a
// further right click opens the dialog. Spin, SpinText and Check send the events a real control
// would, since setting a wx control's value alone fires none.
class ToolExpandAvgTest : public ExpandToolTest
{
protected:
    // The piece "P" on (0,0)-(6,0)-(12,0)-(12,10)-(0,10): its bottom in two
    // lines from left to right, its top from right to left; a free line
    // stands at x 20.
    void OpenPiece()
    {
        // The bottom is split at (6,0) so that side A can be a chain of two touching lines.
        OpenPlain([](Drawing& d) {
            const int a = d.Point(0, 0), m = d.Point(6, 0), b = d.Point(12, 0), c = d.Point(12, 10),
                      e = d.Point(0, 10);
            d.Piece("P", {d.Join(a, m), d.Join(m, b), d.Join(b, c), d.Join(c, e), d.Join(e, a)});
            d.Line(20, 0, 20, 10);
        });
        // Ids are looked up at each line's middle after the build, because the ids returned by the
        // joins are not kept.
        bottomLeft = IdAt(3, 0);
        bottomRight = IdAt(9, 0);
        right = IdAt(12, 5);
        top = IdAt(6, 10);
        loose = IdAt(20, 5);
    }

    CToolExpandAvg* Tool() const { return ToolTest::Tool<CToolExpandAvg>(); }

    // Side A the two bottom lines, side B the top.
    void PickSides()
    {
        // The right click at (25,15), away from every line, ends stage 1 before the top is picked
        // as side B.
        Click(3, 0);
        Click(9, 0);
        Click(25, 15, Right);
        Click(6, 10);
    }

    // The event carries the new position, as an arrow press would, so the handler reads the count
    // from it.
    static void Spin(wxDialog* d, int count)
    {
        wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(d->FindWindow(CExpandAvgDlg::ID_CUT_COUNT));
        spin->SetValue(count);
        wxSpinEvent event(wxEVT_SPINCTRL, CExpandAvgDlg::ID_CUT_COUNT);
        event.SetEventObject(spin);
        event.SetPosition(count);
        spin->GetEventHandler()->ProcessEvent(event);
    }
    // The count typed into the spin control's text.
    static void SpinText(wxDialog* d, int count)
    {
        wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(d->FindWindow(CExpandAvgDlg::ID_CUT_COUNT));
        spin->SetValue(count);
        wxCommandEvent event(wxEVT_TEXT, CExpandAvgDlg::ID_CUT_COUNT);
        event.SetEventObject(spin);
        event.SetString(wxString::Format(wxS("%d"), count));
        spin->GetEventHandler()->ProcessEvent(event);
    }
    // The event's int mirrors the new state, as a real click on the box would set it.
    static void Check(wxDialog* d, int id, bool on)
    {
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(d->FindWindow(id));
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }

    int bottomLeft = -1, bottomRight = -1, right = -1, top = -1, loose = -1;
};
} // namespace

TEST_F(ToolExpandAvgTest, SidesOfOnePieceAreChainsOfOutlineObjects)
{
    OpenPiece();
    SelectTool(50066);
    ASSERT_NE(Tool(), nullptr);
    Click(25, 15, Right); // nothing picked: nothing happens
    EXPECT_EQ(Tool()->GetStage(), 1);
    Click(20, 5);  // a free line
    Click(3, 0);   // side A
    Click(6, 10);  // does not touch the bottom left line
    Click(3, 0);   // already picked
    Click(9, 0);   // touches it
    ASSERT_EQ(Tool()->GetSideA().GetCount(), 2u);
    EXPECT_EQ(Tool()->GetSideA().Item(0).id, bottomLeft);
    EXPECT_EQ(Tool()->GetSideA().Item(1).id, bottomRight);
    // Side A's lines are marked alternate, while side B's are plainly selected, as the right line
    // shows below.
    EXPECT_TRUE(Store()->GetObject(bottomLeft)->IsAlternate());
    EXPECT_TRUE(Tool()->IsBusy());
    Click(25, 15, Right);
    EXPECT_EQ(Tool()->GetStage(), 2);
    Click(20, 5);  // a free line
    Click(9, 0);   // already selected on side A
    Click(12, 5);
    EXPECT_EQ(Tool()->GetSideB().GetCount(), 1u);
    EXPECT_TRUE(Store()->GetObject(right)->IsSelected());
    EXPECT_FALSE(Store()->GetObject(right)->IsAlternate());
    // Escape drops both sides, clears the selections and returns the tool to stage 1.
    Key(XK_Escape);
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_FALSE(Tool()->IsBusy());
    EXPECT_FALSE(Store()->GetObject(bottomLeft)->IsSelected());
    EXPECT_FALSE(Store()->GetObject(right)->IsSelected());

    // A right click in stage 2 without side B starts again.
    Click(3, 0);
    Click(25, 15, Right);
    ASSERT_EQ(Tool()->GetStage(), 2);
    Click(25, 15, Right);
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_EQ(Tool()->GetSideA().GetCount(), 0u);
    EXPECT_FALSE(Store()->GetObject(bottomLeft)->IsSelected());

    // A rubber band over both bottom lines takes one of them at a time.
    Drag(1, -1, 11, 1);
    EXPECT_EQ(Tool()->GetSideA().GetCount(), 1u);
    Drag(1, -1, 11, 1);
    ASSERT_EQ(Tool()->GetSideA().GetCount(), 2u);
    EXPECT_NE(Tool()->GetSideA().Item(0).id, Tool()->GetSideA().Item(1).id);
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(ToolExpandAvgTest, OkRecordsStep27InPickOrderWhileThePreviewPairsTheEnds)
{
    OpenPiece();
    SelectTool(50066);
    Mark();
    float bStartX = -1, bStartY = -1;
    wxString amountA, amountB, totalA;
    bool overlay = false, selectedWhileOpen = false;
    AvgExpandShape shape;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10262);
            CExpandAvgDlg* dlg = dynamic_cast<CExpandAvgDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            amountA = Text(d, CExpandAvgDlg::ID_AMOUNT_A)->GetValue();
            amountB = Text(d, CExpandAvgDlg::ID_AMOUNT_B)->GetValue();
            totalA = Text(d, CExpandAvgDlg::ID_TOTAL_A)->GetValue();
            // Side B's polyline starts at (0,10), turned round from the top's (12,10) start so
            // that both sides run left to right.
            dlg->m_lineB->GetPoint(0, bStartX, bStartY);
            // With two cuts, the preview shape holds two cut pairs. The first pair sits at x 4 on
            // both sides, a third of the 12-wide piece.
            Spin(d, 2);
            shape = dlg->PreviewShape();
            // Back to one cut, which the payload records.
            Spin(d, 1);
            // While the dialog is open, the preview overlay is drawn and side B stays selected.
            overlay = m_canvas->GetOverlayList() != 0;
            selectedWhileOpen = Store()->GetObject(top)->IsSelected();
            PressButton(d, wxID_OK);
        });
        PickSides();
        Click(25, 15, Right);
    }
    EXPECT_EQ(amountA, "1.00");
    EXPECT_EQ(amountB, "0.00");
    EXPECT_EQ(totalA, "1");
    // The top runs against the bottom: its polyline was turned round.
    EXPECT_FLOAT_EQ(bStartX, 0);
    EXPECT_FLOAT_EQ(bStartY, 10);
    ASSERT_EQ(shape.cuts.size(), 2u);
    EXPECT_NEAR(shape.cuts[0].pa.x, 4, 0.001f);
    EXPECT_NEAR(shape.cuts[0].pb.x, 4, 0.001f);
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(selectedWhileOpen);
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);

    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 27);
    // Payload order: cut count, amount and grid for A, amount and grid for B, five flags, then
    // each side's count followed by its ids.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_FLOAT_EQ(r.Float(), 1);
    EXPECT_EQ(r.Grid().GetColumnCount(), 3);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    EXPECT_EQ(r.Grid().GetColumnCount(), 3);
    EXPECT_TRUE(r.Boolean());  // inner lines
    EXPECT_FALSE(r.Boolean()); // smooth
    EXPECT_FALSE(r.Boolean()); // counter-clockwise
    EXPECT_TRUE(r.Boolean());  // start fixed
    EXPECT_FALSE(r.Boolean()); // swapped
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), bottomLeft);
    EXPECT_EQ(r.Int(), bottomRight);
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), top);
    EXPECT_TRUE(r.AtEnd());
    // After OK the tool is back in stage 1 with both sides emptied.
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_EQ(Tool()->GetSideA().GetCount(), 0u);
}

TEST_F(ToolExpandAvgTest, TotalsAmountsAndOptionsFollowEachOther)
{
    OpenPiece();
    SelectTool(50066);
    Mark();
    wxString amountA, totalB;
    bool okWithZeroTotals = true, okAgain = false, directionWhileSmooth = true, stepsEnabled = false;
    int previewsBefore = 0, previewsAfter = 0;
    float gradedL = 0;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            CExpandAvgDlg* dlg = dynamic_cast<CExpandAvgDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            SpinText(d, 2);
            // A total of 3 over 2 cuts gives 1.5 per cut, and an amount of 0.25 over 2 cuts gives
            // a total of 0.50.
            Type(d, CExpandAvgDlg::ID_TOTAL_A, "3");
            amountA = Text(d, CExpandAvgDlg::ID_AMOUNT_A)->GetValue();
            EXPECT_FLOAT_EQ(dlg->m_amountA, 1.5f);
            Type(d, CExpandAvgDlg::ID_AMOUNT_B, "0.25");
            totalB = Text(d, CExpandAvgDlg::ID_TOTAL_B)->GetValue();
            // Zero totals on both sides disable OK, and an amount of 1 on side A enables it again.
            Type(d, CExpandAvgDlg::ID_TOTAL_A, "0");
            Type(d, CExpandAvgDlg::ID_TOTAL_B, "0");
            okWithZeroTotals = Enabled(d, wxID_OK);
            Type(d, CExpandAvgDlg::ID_AMOUNT_A, "1");
            okAgain = Enabled(d, wxID_OK);
            stepsEnabled = Enabled(d, CExpandAvgDlg::ID_STEP_A);
            // A step of 0.5 grades grid A: column 2 becomes 0.5, and the payload shows -0.5 in
            // column 0.
            Type(d, CExpandAvgDlg::ID_STEP_A, "0.5");
            gradedL = dlg->m_gridA.GetAsFloat(0, 2);
            previewsBefore = dlg->GetPreviewCount();
            // Smooth disables the direction choice and adds preview lines.
            Check(d, CExpandAvgDlg::ID_SMOOTH, true);
            directionWhileSmooth = Enabled(d, CExpandAvgDlg::ID_DIRECTION);
            previewsAfter = dlg->GetPreviewCount();
            // Each swap button flips one flag, and both flags show in the payload below.
            PressButton(d, CExpandAvgDlg::ID_SWAP_SIDES);
            PressButton(d, CExpandAvgDlg::ID_SWAP_FIXUP);
            PressButton(d, wxID_OK);
        });
        PickSides();
        Click(25, 15, Right);
    }
    EXPECT_EQ(amountA, "1.50");
    EXPECT_EQ(totalB, "0.50");
    EXPECT_FALSE(okWithZeroTotals);
    EXPECT_TRUE(okAgain);
    EXPECT_TRUE(stepsEnabled);
    EXPECT_FLOAT_EQ(gradedL, 0.5f);
    EXPECT_FALSE(directionWhileSmooth);
    EXPECT_GT(previewsAfter, previewsBefore);

    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // The cut count is 2 and amount A is 1, the last value typed.
    EXPECT_EQ(r.Int(), 2);
    EXPECT_FLOAT_EQ(r.Float(), 1);
    const CGrid gridA = r.Grid();
    EXPECT_FLOAT_EQ(gridA.GetAsFloat(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    r.Grid();
    EXPECT_TRUE(r.Boolean());  // inner lines
    EXPECT_TRUE(r.Boolean());  // smooth
    EXPECT_FALSE(r.Boolean()); // counter-clockwise
    EXPECT_FALSE(r.Boolean()); // start fixed: swapped once
    EXPECT_TRUE(r.Boolean());  // sides swapped
    // The ids stay in pick order.
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), bottomLeft);
}

TEST_F(ToolExpandAvgTest, CancelRecordsNothingAndLetsGo)
{
    OpenPiece();
    SelectTool(50066);
    Mark();
    const std::string before = SavedBytes();
    {
        ModalDialogDriver user([&](wxDialog* d) {
            // The amount is typed and then cancelled, so nothing reaches the drawing.
            Type(d, CExpandAvgDlg::ID_AMOUNT_A, "3");
            PressButton(d, wxID_CANCEL);
        });
        PickSides();
        Click(25, 15, Right);
    }
    // Cancel records no step, returns the tool to stage 1, clears the selection and overlay, and
    // leaves the saved bytes unchanged.
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_FALSE(Store()->GetObject(top)->IsSelected());
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    EXPECT_EQ(SavedBytes(), before);
}

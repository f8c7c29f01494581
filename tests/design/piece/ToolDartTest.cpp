// The frame dart, inner dart and dart hill tools as the user works them:
// what may be picked, the dialogs' values, rules and previews, and the
// payloads of steps 28, 30 and 29.
#include <cmath>

#include <wx/checkbox.h>

#include "design/piece/FrameDartDlg.h"
#include "design/piece/InnerDartDlg.h"
#include "design/piece/ToolDartHill.h"
#include "design/piece/ToolFrameDart.h"
#include "design/piece/ToolInnerDart.h"
#include "garvel/foundation/MathOp.h"
#include "tests/design/piece/DartFixture.h"

namespace {
// Drives the frame dart, inner dart and dart hill tools through the fixture's drawing, click and
// dialog helpers, then reads the recorded steps back field by field. Each test opens a small
// drawing and keeps the ids its builder returns in the fields below. It then either clicks the
// tool while a ModalDialogDriver answers the dialog that the click opens, or builds a dialog
// directly to check its values and previews. The ids must be set by OpenFrameDart, OpenPieces or a
// test's own builder before any expectation names them.
class ToolDartTest : public DartToolTest
{
protected:
    // The outline (0,0)-(20,0) and the centre line (10,0)-(10,-8) of a
    // frame dart, free lines.
    void OpenFrameDart(UNIT unit = UNIT_CM)
    {
        // The unit goes to the document, so a test can check the dialog's default width in inches
        // as well as in centimetres.
        OpenDrawing(
            [this](Drawing& d) {
                outline = d.Line(0, 0, 20, 0);
                centre = d.Line(10, 0, 10, -8);
            },
            unit);
    }

    // The piece "P" (0,0)-(10,0)-(10,6)-(0,6) with the inner line
    // (2,3)-(8,3), the piece "Q" (14,0)-(20,0)-(20,6)-(14,6) and the free
    // line (12,-2)-(12,8).
    void OpenPieces()
    {
        OpenDrawing([this](Drawing& d) {
            // The joins share these point ids, so the four sides meet end to end and P's frame is
            // one closed chain rather than four loose lines.
            const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 6), e = d.Point(0, 6);
            bottom = d.Join(a, b);
            right = d.Join(b, c);
            top = d.Join(c, e);
            left = d.Join(e, a);
            inner = d.Line(2, 3, 8, 3);
            // P owns the inner line, so a test can show that it is refused as a first pick yet
            // accepted as a centre line.
            d.Piece("P", {bottom, right, top, left}, {inner});
            const int qa = d.Point(14, 0), qb = d.Point(20, 0), qc = d.Point(20, 6), qd = d.Point(14, 6);
            qLine = d.Join(qa, qb);
            // Only Q's bottom line is kept: the dart hill test clicks it at (17,0) to show that a
            // line of another piece is refused.
            d.Piece("Q", {qLine, d.Join(qb, qc), d.Join(qc, qd), d.Join(qd, qa)});
            freeLine = d.Line(12, -2, 12, 8);
        });
    }

    // Compares vertex by vertex within 1e-4. The count is asserted first, so a polyline of the
    // wrong length stops the helper before it indexes past the expected list. The streamed index
    // names the vertex that failed.
    static void ExpectPoints(const CPolylineFBase& p, std::vector<std::pair<float, float>> expected)
    {
        ASSERT_EQ(p.GetCount(), int(expected.size()));
        for (int i = 0; i < p.GetCount(); ++i)
        {
            float x = 0, y = 0;
            p.GetPoint(i, x, y);
            EXPECT_NEAR(x, expected[size_t(i)].first, 1e-4) << i;
            EXPECT_NEAR(y, expected[size_t(i)].second, 1e-4) << i;
        }
    }
    // Returns the first vertex, or the last one when last is true, as a pair so it can be compared
    // with == against another end.
    static std::pair<float, float> End(const CPolylineFBase& p, bool last)
    {
        float x = 0, y = 0;
        p.GetPoint(last ? p.GetCount() - 1 : 0, x, y);
        return {x, y};
    }

    // Object ids from the drawing builders; each stays -1 until a builder sets it.
    int outline = -1, centre = -1;
    int bottom = -1, right = -1, top = -1, left = -1, inner = -1, qLine = -1, freeLine = -1;
};
} // namespace

TEST_F(ToolDartTest, FrameDartDialogGradesAndRecordsStep28)
{
    OpenFrameDart();
    SelectTool(50070);
    ASSERT_NE(Tool<CToolFrameDart>(), nullptr);
    // A click at the outline's middle makes it the first pick. The tool stays busy and keeps the
    // line selected until the second pick.
    Click(5, 0);
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), outline);
    EXPECT_TRUE(Tool<CToolFrameDart>()->IsBusy());
    EXPECT_TRUE(Store()->GetObject(outline)->IsSelected());
    // StepsSinceMark returns only the steps recorded after this mark, so building the drawing is
    // not counted.
    Mark();
    wxString width;
    std::vector<float> ramp;
    std::vector<bool> okFor;
    size_t previewLines = 0;
    {
        // The driver answers the modal dialog that the click below opens. Values are copied out to
        // locals because the checks after the block run once the dialog is gone.
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10275);
            CFrameDartDlg* dlg = dynamic_cast<CFrameDartDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            // Read before anything is typed, so this is the default width.
            width = Text(d, CFrameDartDlg::ID_WIDTH)->GetValue();
            previewLines = dlg->GetPreview().size();
            // With a step of 0.5 the five-column row becomes -1, -0.5, 0, 0.5, 1, with zero in the
            // middle column.
            Type(d, CFrameDartDlg::ID_STEP, "0.5");
            for (int i = 0; i < dlg->m_grid.GetColumnCount(); ++i)
                ramp.push_back(dlg->m_grid.GetAsFloat(0, i));
            // Zero, text and a negative width each disable OK, and only 2.5 enables it. This also
            // leaves the width at 2.5 for the payload.
            for (const char* text : {"0", "abc", "-1", "2.5"})
            {
                Type(d, CFrameDartDlg::ID_WIDTH, text);
                okFor.push_back(Enabled(d, wxID_OK));
            }
            // Setting the selection sends no event, so the radio box event is sent by hand to
            // reach the dialog's handler that sets m_openMethod.
            wxRadioBox* open = dynamic_cast<wxRadioBox*>(d->FindWindow(CFrameDartDlg::ID_OPEN));
            open->SetSelection(2);
            wxCommandEvent pick(wxEVT_RADIOBOX, CFrameDartDlg::ID_OPEN);
            pick.SetInt(2);
            pick.SetEventObject(open);
            open->GetEventHandler()->ProcessEvent(pick);
            EXPECT_EQ(dlg->m_openMethod, 2);
            PressButton(d, wxID_OK);
        });
        // The second pick, on the centre line, opens the dialog.
        Click(10, -4);
    }
    EXPECT_EQ(width, "2.50");
    // Method 0 draws four lines: two outline parts and two legs, as the preview test below shows.
    EXPECT_EQ(previewLines, 4u);
    EXPECT_EQ(ramp, (std::vector<float>{-1, -0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(okFor, (std::vector<bool>{false, false, false, true}));
    std::vector<Step> steps = StepsSinceMark();
    // If no step was recorded, the first message shown explains why.
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 28);
    // Payload order: outline id, centre id, width, grading grid, open method. AtEnd confirms that
    // nothing follows.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), outline);
    EXPECT_EQ(r.Int(), centre);
    EXPECT_FLOAT_EQ(r.Float(), 2.5f);
    CGrid grid = r.Grid();
    ASSERT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetColumn(0)->GetName(), "XS");
    // Column 4 holds 1, the last value of the 0.5 ramp.
    EXPECT_FLOAT_EQ(grid.GetAsFloat(0, 4), 1);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_TRUE(r.AtEnd());
    // After OK the tool lets go of both picks and removes its preview overlay.
    EXPECT_FALSE(Tool<CToolFrameDart>()->IsBusy());
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), -1);
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
}

TEST_F(ToolDartTest, FrameDartWidthStartsAtTwoAndAHalfCentimetresInTheDocumentsUnit)
{
    OpenFrameDart(UNIT_INCH);
    // Built directly, without the tool. 2.5 cm is 2.5 / 2.54 ≈ 0.984 inches, shown with two
    // decimals as 0.98, and m_width holds that rounded value.
    CFrameDartDlg dlg(m_canvas, 10275, "CFrameDartDlg");
    EXPECT_EQ(Text(&dlg, CFrameDartDlg::ID_WIDTH)->GetValue(), "0.98");
    EXPECT_FLOAT_EQ(dlg.m_width, 0.98f);
}

TEST_F(ToolDartTest, FrameDartPreviewOpensByTheMethod)
{
    OpenFrameDart();
    // Both sides: the mouth from 9 to 11, the legs from the tip.
    std::vector<CPolylineFBase> both = CFrameDartDlg::MakePreview(Store(), outline, centre, 2, 0);
    ASSERT_EQ(both.size(), 4u);
    ExpectPoints(both[0], {{0, 0}, {9, 0}});
    ExpectPoints(both[1], {{11, 0}, {20, 0}});
    // The legs run as the centre line does, from the mouth to the tip.
    ExpectPoints(both[2], {{9, 0}, {10, -8}});
    ExpectPoints(both[3], {{11, 0}, {10, -8}});
    // One side: the mouth cut wholly out of that side, the crossing stays
    // on the leg, the other mouth point the width from it.
    for (int method : {1, 2})
    {
        SCOPED_TRACE(method);
        // For one-sided methods the leg through the crossing (10,0) keeps the centre line. The
        // other mouth point m2 lies 2 from the crossing and 8 from the tip, so both legs are the
        // same length. Method 1 puts m2 left of x 10 and method 2 puts it right.
        std::vector<CPolylineFBase> one = CFrameDartDlg::MakePreview(Store(), outline, centre, 2, method);
        ASSERT_EQ(one.size(), 4u);
        ExpectPoints(one[2], {{10, 0}, {10, -8}});
        const auto m2 = End(one[3], false);
        EXPECT_NEAR(CMathOp::Dist(m2.first, m2.second, 10, 0), 2, 1e-4);
        EXPECT_NEAR(CMathOp::Dist(m2.first, m2.second, 10, -8), 8, 1e-4);
        EXPECT_EQ(method == 1, m2.first < 10);
        if (method == 1)
        {
            // Method 1 takes the mouth from the left part: that part ends at m2, and the right
            // part starts at the crossing.
            EXPECT_EQ(End(one[0], true), m2);
            ExpectPoints(one[1], {{10, 0}, {20, 0}});
        }
        else
        {
            // Method 2 mirrors this: the left part ends at the crossing, and the right part starts
            // at m2.
            ExpectPoints(one[0], {{0, 0}, {10, 0}});
            EXPECT_EQ(End(one[1], false), m2);
        }
    }
}

TEST_F(ToolDartTest, DartPreviewsOfLinesThatDoNotCrossDrawNothing)
{
    OpenDrawing([this](Drawing& d) {
        outline = d.Line(0, 0, 20, 0);
        centre = d.Line(0, 5, 20, 5); // parallel
    });
    // Parallel lines, and a line paired with itself, have no crossing.
    EXPECT_TRUE(CFrameDartDlg::MakePreview(Store(), outline, centre, 2, 0).empty());
    EXPECT_TRUE(CFrameDartDlg::MakePreview(Store(), outline, outline, 2, 0).empty());
    CFrameDartDlg frame(m_canvas, 10275, "CFrameDartDlg");
    frame.SetData(m_canvas, outline, centre);
    EXPECT_TRUE(frame.GetPreview().empty());
    CInnerDartDlg innerDlg(m_canvas, 10280, "CInnerDartDlg");
    // The inner dart dialog takes the centre line first and the outline second, the reverse of the
    // frame dart call above.
    innerDlg.SetData(m_canvas, centre, outline);
    EXPECT_FALSE(innerDlg.HasCrossing());
    EXPECT_TRUE(innerDlg.GetPreview().empty());
    // Too wide for the line: nothing either.
    EXPECT_TRUE(CFrameDartDlg::MakePreview(Store(), outline, centre, 50, 0).empty());
}

TEST_F(ToolDartTest, FrameDartTakesAFrameLineOrFreeLineFirstAndAnyLineAsCentre)
{
    OpenPieces();
    SelectTool(50070);
    Click(5, 3); // the inner line of P
    EXPECT_FALSE(Tool<CToolFrameDart>()->IsBusy());
    Click(5, 0); // P's bottom frame line
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), bottom);
    Click(5, 0); // the same again: not the centre line
    EXPECT_EQ(Tool<CToolFrameDart>()->GetSecond(), -1);
    int second = -1;
    {
        // The second pick is read inside the callback, while the dialog is still open; after
        // Cancel the tool is no longer busy.
        ModalDialogDriver user([&](wxDialog* d) {
            second = Tool<CToolFrameDart>()->GetSecond();
            PressButton(d, wxID_CANCEL);
        });
        Click(6, 3); // the inner line serves as the centre line
    }
    EXPECT_EQ(second, inner);
    EXPECT_FALSE(Tool<CToolFrameDart>()->IsBusy());
    EXPECT_FALSE(Store()->GetObject(bottom)->IsSelected());
    // Esc and the right button let go of a first pick.
    Click(12, 2);
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), freeLine);
    Key(XK_Escape);
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), -1);
    Click(12, 4);
    // A right click, here away from every line, also clears the first pick.
    Click(22, 12, Right);
    EXPECT_EQ(Tool<CToolFrameDart>()->GetFirst(), -1);
    // Only the centre pick on the inner line opened a dialog; none of the other picks did.
    EXPECT_EQ(DialogsShown(), 1);
}

TEST_F(ToolDartTest, InnerDartRulesAndStep30)
{
    OpenDrawing([this](Drawing& d) {
        // The waist at y 5 crosses this centre line halfway along, inside the line.
        centre = d.Line(10, 0, 10, 10);
        outline = d.Line(5, 5, 15, 5); // the waist line
    });
    SelectTool(50071);
    Click(10, 2);
    EXPECT_EQ(Tool<CToolInnerDart>()->GetFirst(), centre);
    Mark();
    std::vector<bool> ok;
    bool upEnabled = false;
    wxString waist;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10280);
            // Read before typing, so this is the default waist width.
            waist = Text(d, CInnerDartDlg::ID_WAIST)->GetValue();
            // The up field is enabled because the crossing lies on the centre line itself; the
            // next test shows it disabled beyond the end.
            upEnabled = Enabled(d, CInnerDartDlg::ID_UP);
            // With a zero waist and up 0.5, a down width of 0 leaves OK off, and a down width of
            // 0.5 turns it on.
            Type(d, CInnerDartDlg::ID_WAIST, "0");
            Type(d, CInnerDartDlg::ID_UP, "0.5");
            Type(d, CInnerDartDlg::ID_DOWN, "0");
            ok.push_back(Enabled(d, wxID_OK));
            Type(d, CInnerDartDlg::ID_DOWN, "0.5");
            ok.push_back(Enabled(d, wxID_OK));
            // As with the radio box, the checkbox event is sent by hand so the dialog's handler
            // sees the tick.
            wxCheckBox* keep = dynamic_cast<wxCheckBox*>(d->FindWindow(CInnerDartDlg::ID_KEEP));
            keep->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, CInnerDartDlg::ID_KEEP);
            tick.SetInt(1);
            tick.SetEventObject(keep);
            keep->GetEventHandler()->ProcessEvent(tick);
            PressButton(d, wxID_OK);
        });
        Click(7, 5);
    }
    EXPECT_EQ(waist, "1.00");
    EXPECT_TRUE(upEnabled);
    EXPECT_EQ(ok, (std::vector<bool>{false, true}));
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 30);
    // Payload order: centre id, waist line id, waist width, grid, the two 0.5 widths, the keep
    // flag.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), centre);
    EXPECT_EQ(r.Int(), outline);
    EXPECT_FLOAT_EQ(r.Float(), 0);
    EXPECT_EQ(r.Grid().GetColumnCount(), 5);
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ToolDartTest, InnerDartWaistBeyondTheCentreLinePreviewsAClosedDartTowardsItsStart)
{
    OpenDrawing([this](Drawing& d) {
        centre = d.Line(10, 0, 10, 10);
        outline = d.Line(5, 12, 15, 12); // crosses the extension beyond (10,10)
    });
    CInnerDartDlg dlg(m_canvas, 10280, "CInnerDartDlg");
    dlg.SetData(m_canvas, centre, outline);
    dlg.Show();
    Settle();
    // The waist at y 12 on a centre line running from y 0 to y 10 gives t = 12 / 10 = 1.2, past
    // the line's end.
    EXPECT_NEAR(dlg.m_t, 1.2f, 1e-5);
    EXPECT_FALSE(Enabled(&dlg, CInnerDartDlg::ID_UP));
    Type(&dlg, CInnerDartDlg::ID_DOWN, "0.4");
    ASSERT_EQ(dlg.GetPreview().size(), 1u);
    // W1, D1, D2, W2 and back: the waist at (10,12) half a centimetre
    // either side, the down width at the start (10,0).
    const CPolylineFBase& loop = dlg.GetPreview()[0];
    ASSERT_EQ(loop.GetCount(), 5);
    float x[5], y[5];
    for (int i = 0; i < 5; ++i)
        loop.GetPoint(i, x[i], y[i]);
    // The default waist of 1 puts W1 and W2 1 apart at y 12. A down width of 0.4 puts D1 and D2
    // 0.4 apart at y 0. The fifth vertex repeats the first to close the loop.
    EXPECT_NEAR(std::fabs(x[0] - x[3]), 1, 1e-4);
    EXPECT_NEAR(y[0], 12, 1e-4);
    EXPECT_NEAR(std::fabs(x[1] - x[2]), 0.4f, 1e-4);
    EXPECT_NEAR(y[1], 0, 1e-4);
    EXPECT_EQ(x[4], x[0]);
    // A waist of no width puts both waist points on the crossing, whatever
    // the increments say.
    Type(&dlg, CInnerDartDlg::ID_STEP, "1");
    Type(&dlg, CInnerDartDlg::ID_WAIST, "0");
    dlg.GetPreview()[0].GetPoint(0, x[0], y[0]);
    dlg.GetPreview()[0].GetPoint(3, x[3], y[3]);
    EXPECT_NEAR(x[0], 10, 1e-5);
    EXPECT_NEAR(x[3], 10, 1e-5);
    // A zero waist with a nonzero down width is still accepted; with both at zero, OK is off.
    EXPECT_TRUE(Enabled(&dlg, wxID_OK)) << "the down width alone";
    Type(&dlg, CInnerDartDlg::ID_DOWN, "0");
    EXPECT_FALSE(Enabled(&dlg, wxID_OK));
    dlg.Hide();
}

TEST_F(ToolDartTest, DartHillTakesTheSecondLegFromTheFirstsPiece)
{
    OpenPieces();
    // The bytes saved before any pick are compared with the bytes saved after the refused pick
    // below.
    CMemFile before;
    ASSERT_TRUE(m_canvas->GetDM()->Save(&before));
    SelectTool(50072);
    Click(5, 0);
    EXPECT_EQ(Tool<CToolDartHill>()->GetFirst(), bottom);
    Mark();
    Click(17, 0); // a line of Q
    Click(12, 2); // a free line
    // Neither refused click became the second leg, and the first pick is still held.
    EXPECT_EQ(Tool<CToolDartHill>()->GetSecond(), -1);
    EXPECT_TRUE(Tool<CToolDartHill>()->IsBusy());
    // Cleared so that only the message from the next pick is compared.
    messages->Clear();
    Click(10, 3); // P's right side
    EXPECT_EQ(DialogsShown(), 0);
    // Two sides of a plain piece have no dart mouth between their open
    // ends and no outline beyond it: the tool says what it needs, records
    // nothing and the drawing is as it was, with nothing to redo.
    Settle();
    EXPECT_EQ(messages->Texts(), (std::vector<wxString>{wxGetTranslation(
                                     "The legs' open ends must be end points of the outline. Split the edge where "
                                     "a leg ends on it, or draw the outline as a chain.")}));
    CMemFile after;
    ASSERT_TRUE(m_canvas->GetDM()->Save(&after));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.GetData()), size_t(after.GetLength())),
              std::string(reinterpret_cast<const char*>(before.GetData()), size_t(before.GetLength())));
    EXPECT_FALSE(Tool<CToolDartHill>()->IsBusy());
    EXPECT_EQ(Tool<CToolDartHill>()->GetFirst(), -1);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(m_canvas->GetActionList()->CanRedo());
    // A free first leg takes a line of any piece.
    Click(12, 4);
    EXPECT_EQ(Tool<CToolDartHill>()->GetFirst(), freeLine);
    Key(XK_Escape);
    EXPECT_EQ(Tool<CToolDartHill>()->GetFirst(), -1);
}

TEST_F(ToolDartTest, DartHillOnTwoLegsRecordsStep29AtTheRelease)
{
    // An outline with a dart cut into its bottom edge between (9,0) and
    // (11,0), the legs meeting at (10,10).
    int leg1 = -1, leg2 = -1;
    OpenDrawing([&](Drawing& d) {
        // The legs end on b and c, which are points of the closed outline, so their open ends are
        // outline end points.
        const int a = d.Point(0, 0), b = d.Point(9, 0), c = d.Point(11, 0), e = d.Point(20, 0), f = d.Point(20, 20),
                  g = d.Point(0, 20), h = d.Point(10, 10);
        leg1 = d.Join(b, h);
        leg2 = d.Join(h, c);
        d.Piece("Front", {d.Join(a, b), d.Join(b, c), d.Join(c, e), d.Join(e, f), d.Join(f, g), d.Join(g, a)});
    });
    SelectTool(50072);
    Mark();
    // The first leg alone records nothing.
    Click(9.5f, 5);
    EXPECT_TRUE(StepsSinceMark().empty());
    // The second leg records step 29 straight away, without a dialog.
    Click(10.5f, 5);
    EXPECT_EQ(DialogsShown(), 0);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 29);
    // The payload is just the two leg ids, in pick order.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), leg1);
    EXPECT_EQ(r.Int(), leg2);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(Tool<CToolDartHill>()->IsBusy());
}

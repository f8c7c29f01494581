// The extend expand tool and dialog as the user works them: the three
// picks (free lines only), the per-line amounts and their arrows, the
// previews that leave the garment whole however the dialog ends or the
// command throws, and the step-62 payload.
#include <functional>
#include <stdexcept>

#include "design/piece/ExpandExtDlg.h"
#include "design/piece/ToolExpandExt.h"
#include "tests/design/piece/ExpandFixture.h"

namespace {
// The dialog whose construction command throws after it ran.
class ThrowingExpandExtDlg : public CExpandExtDlg
{
public:
    using CExpandExtDlg::CExpandExtDlg;
    // How many objects the size held when the command ran.
    int objectsSeen = -1;

protected:
    // Records the store's object count, lets the real command run, then throws. The data is
    // changed when the exception leaves, so the test sees whether the dialog still restores it.
    bool RunCommand(CActionList& history, RECORD* record) override
    {
        // The count is read before the base command runs, so it shows what the command was handed.
        // The test expects 5, the five picked lines.
        objectsSeen = history.GetDM()->GetObjectCount();
        CExpandExtDlg::RunCommand(history, record);
        throw std::runtime_error("spread failed");
    }
};

// This fixture builds a drawing with two sides, two cut lines, a loose line and a piece. It
// remembers each line's id so the tests can check them against the tool's picks and the step
// payload.
class ToolExpandExtTest : public ExpandToolTest
{
protected:
    // Side B (0,0)-(20,0); side A (0,10)-(10,10)-(20,10) in two lines; the
    // cut lines at x 5 and x 15 across both; a loose line; the piece "Q" on
    // (24,0)-(30,6).
    void OpenFan()
    {
        // The builder lambda stores each id in the members so the tests can compare them with the
        // tool's picks and the step's ints.
        OpenPlain([this](Drawing& d) {
            base = d.Join(d.Point(0, 0), d.Point(20, 0));
            // Point q is shared by edge1 and edge2, so side A is a chain of two lines meeting at
            // (10,10).
            const int p = d.Point(0, 10), q = d.Point(10, 10), r = d.Point(20, 10);
            edge1 = d.Join(p, q);
            edge2 = d.Join(q, r);
            // The cut lines run from y -1 to y 11, so each crosses side B at y 0 and side A at y
            // 10.
            cut1 = d.Line(5, -1, 5, 11);
            cut2 = d.Line(15, -1, 15, 11);
            // The loose line is never picked. The OK test uses it to show the step ran on the
            // whole data, not only on the picks.
            loose = d.Line(-10, 20, -5, 25);
            const int a = d.Point(24, 0), b = d.Point(30, 0), c = d.Point(30, 6), e = d.Point(24, 6);
            // The piece lies right of the fan. Its lines are clicked between picks to show that
            // piece lines are never taken.
            d.Piece("Q", {d.Join(a, b), d.Join(b, c), d.Join(c, e), d.Join(e, a)});
        });
    }

    CToolExpandExt* Tool() const { return ToolTest::Tool<CToolExpandExt>(); }

    // Side A, side B and both cut lines, with clicks on the piece between.
    void PickAll()
    {
        // The picks go side A, then a right click, then side B, then the cut lines. The piece-line
        // clicks fall between them and are skipped.
        Click(27, 0); // a line of the piece
        Click(2.5f, 10);
        Click(17.5f, 10);
        // This right click lands above the piece, away from every line, and ends side A.
        Click(25, 15, Right);
        Click(30, 3); // a line of the piece
        // (10,0) is the middle of side B. The clicks at y 5 land on the cut lines halfway between
        // the two sides.
        Click(10, 0);
        Click(27, 6); // a line of the piece
        Click(5, 5);
        Click(15, 5);
    }

    // Turns a brace list into the wxArrayInt that SetData takes, keeping the order.
    static wxArrayInt Ids(std::initializer_list<int> ids)
    {
        wxArrayInt out;
        for (int id : ids)
            out.Add(id);
        return out;
    }

    // Each member stays -1 until OpenFan fills it in.
    int base = -1, edge1 = -1, edge2 = -1, cut1 = -1, cut2 = -1, loose = -1;
};
} // namespace

TEST_F(ToolExpandExtTest, PicksAreFreeLinesAndRightClicksWithoutThemReset)
{
    OpenFan();
    SelectTool(50067);
    ASSERT_NE(Tool(), nullptr);
    PickAll();
    // Side A keeps the click order of its lines, so edge1 comes before edge2 even though side A
    // was closed with a right click after both.
    ASSERT_EQ(Tool()->GetSideA().GetCount(), 2u);
    EXPECT_EQ(Tool()->GetSideA().Item(0).id, edge1);
    EXPECT_EQ(Tool()->GetSideA().Item(1).id, edge2);
    EXPECT_EQ(Tool()->GetSideB(), base);
    EXPECT_EQ(std::vector<int>(Tool()->GetCutLines().begin(), Tool()->GetCutLines().end()),
              (std::vector<int>{cut1, cut2}));
    // Side B is marked in the alternate highlight and cut lines in the plain selection, so the two
    // roles look different on screen.
    EXPECT_TRUE(Store()->GetObject(base)->IsAlternate());
    EXPECT_TRUE(Store()->GetObject(cut1)->IsSelected());
    EXPECT_FALSE(Store()->GetObject(cut1)->IsAlternate());
    // Escape drops every pick and returns to stage 1, and both the side B highlight and the cut
    // line selection are cleared.
    Key(XK_Escape);
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_FALSE(Store()->GetObject(base)->IsSelected());
    EXPECT_FALSE(Store()->GetObject(cut2)->IsSelected());

    // Without side B, and without cut lines, the right button lets go.
    Click(2.5f, 10);
    // One side A line and a right click move to stage 2. A second right click with no side B
    // resets to stage 1 and releases edge1.
    Click(25, 15, Right);
    EXPECT_EQ(Tool()->GetStage(), 2);
    Click(25, 15, Right);
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_FALSE(Store()->GetObject(edge1)->IsSelected());
    Click(2.5f, 10);
    Click(25, 15, Right);
    // With side B picked the tool is at stage 3. A right click there without any cut line also
    // resets, and GetSideB goes back to -1 instead of opening the dialog.
    Click(10, 0);
    EXPECT_EQ(Tool()->GetStage(), 3);
    Click(25, 15, Right);
    EXPECT_EQ(Tool()->GetStage(), 1);
    EXPECT_EQ(Tool()->GetSideB(), -1);
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(ToolExpandExtTest, OkRecordsStep62WithEveryLinesAmountAndGrid)
{
    OpenFan();
    SelectTool(50067);
    // Mark sets the point after which StepsSinceMark collects the recorded steps.
    Mark();
    wxString first, second, stepAfterMove;
    bool nextOnFirst = false, previousOnFirst = true, nextOnLast = true, previousOnLast = false;
    {
        // The driver's lambda plays the user in the dialog that the final right click opens. The
        // block limits it to that click.
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10038);
            // The dialog opens on the first cut line with amount 2.000. Next is enabled and
            // Previous disabled because it is the first of two lines.
            first = Text(d, CExpandExtDlg::ID_VALUE)->GetValue();
            nextOnFirst = Enabled(d, CExpandExtDlg::ID_NEXT);
            previousOnFirst = Enabled(d, CExpandExtDlg::ID_PREVIOUS);
            // The step of 0.5 is typed for cut1 only. After Next moves to cut2, its step field
            // shows empty, and that empty field is recorded as a step of 0.
            Type(d, CExpandExtDlg::ID_STEP, "0.5");
            PressButton(d, CExpandExtDlg::ID_NEXT);
            second = Text(d, CExpandExtDlg::ID_VALUE)->GetValue();
            stepAfterMove = Text(d, CExpandExtDlg::ID_STEP)->GetValue();
            nextOnLast = Enabled(d, CExpandExtDlg::ID_NEXT);
            previousOnLast = Enabled(d, CExpandExtDlg::ID_PREVIOUS);
            Type(d, CExpandExtDlg::ID_VALUE, "3");
            PressButton(d, wxID_OK);
        });
        PickAll();
        Click(25, 15, Right);
    }
    EXPECT_EQ(first, "2.000");
    EXPECT_EQ(second, "2.000");
    EXPECT_EQ(stepAfterMove, "");
    EXPECT_TRUE(nextOnFirst);
    EXPECT_FALSE(previousOnFirst);
    EXPECT_FALSE(nextOnLast);
    EXPECT_TRUE(previousOnLast);
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);

    std::vector<Step> steps = StepsSinceMark();
    // If the count is wrong, the first message shown to the user is printed to explain the
    // failure.
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 62);
    StepReader r = steps[0].Read();
    // The payload holds, in order: the side A count and ids, the side B id, the cut count, then
    // for each cut line its id, amount and three-column size grid, then three booleans.
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), edge1);
    EXPECT_EQ(r.Int(), edge2);
    EXPECT_EQ(r.Int(), base);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), cut1);
    EXPECT_FLOAT_EQ(r.Float(), 2);
    const CGrid g1 = r.Grid();
    ASSERT_EQ(g1.GetColumnCount(), 3);
    // The 0.5 step typed for cut1 comes out as -0.5 in column 0 and 0.5 in column 2 of its grid.
    EXPECT_FLOAT_EQ(g1.GetAsFloat(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(g1.GetAsFloat(0, 2), 0.5f);
    EXPECT_EQ(r.Int(), cut2);
    EXPECT_FLOAT_EQ(r.Float(), 3);
    const CGrid g2 = r.Grid();
    ASSERT_EQ(g2.GetColumnCount(), 3);
    EXPECT_FLOAT_EQ(g2.GetAsFloat(0, 2), 0); // the emptied step is a step of 0
    // The three trailing flags are all false because nothing in this dialog run set them.
    EXPECT_FALSE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    // The step ran on the whole data: the loose line is still there.
    EXPECT_NE(Store()->GetObject(loose), nullptr);
    // Recording returns the tool to stage 1, ready for new picks.
    EXPECT_EQ(Tool()->GetStage(), 1);
}

TEST_F(ToolExpandExtTest, EveryWayOfClosingLeavesTheDataAndRulesAsTheyWere)
{
    OpenFan();
    SelectTool(50067);
    // The saved bytes taken before any dialog are the reference that every way of closing must
    // reproduce exactly.
    const std::string before = SavedBytes();
    const int objects = Store()->GetObjectCount();
    for (const Closing& close : ClosingWays())
    {
        // SCOPED_TRACE names the closing way in any failure, since every way runs in the same
        // test.
        SCOPED_TRACE(close.how);
        Mark();
        int previews = 0, countWhileOpen = 0;
        bool overlay = false;
        {
            ModalDialogDriver user([&](wxDialog* d) {
                CExpandExtDlg* dlg = dynamic_cast<CExpandExtDlg*>(d);
                ASSERT_NE(dlg, nullptr);
                // The opening preview plus these edits (two amounts, one step and the move) is
                // expected to give at least four previews.
                Type(d, CExpandExtDlg::ID_VALUE, "4");
                Type(d, CExpandExtDlg::ID_STEP, "1");
                PressButton(d, CExpandExtDlg::ID_NEXT);
                Type(d, CExpandExtDlg::ID_VALUE, "1");
                previews = dlg->GetPreviewCount();
                // These are read while the dialog is still open. The previews draw on the overlay,
                // and the store keeps its original object count between them.
                countWhileOpen = Store()->GetObjectCount();
                overlay = m_canvas->GetOverlayList() != 0;
                close.close(d);
            });
            PickAll();
            Click(25, 15, Right);
        }
        EXPECT_GE(previews, 4);
        EXPECT_EQ(countWhileOpen, objects) << "the garment is whole between previews";
        EXPECT_TRUE(overlay);
        // Whatever the closing way, the data is byte-for-byte as before, no step is recorded, the
        // tool is back at stage 1 and the overlay is gone.
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_TRUE(StepsSinceMark().empty());
        EXPECT_EQ(Tool()->GetStage(), 1);
        EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    }
}

TEST_F(ToolExpandExtTest, APreviewWhoseCommandThrowsStillPutsTheDataBack)
{
    OpenFan();
    const std::string before = SavedBytes();
    // The dialog is built directly, without the tool, so SetData itself drives the first preview.
    ThrowingExpandExtDlg dialog(m_canvas, 10038, wxS("CExpandExtDlg"));
    dialog.SetData(m_canvas, Ids({edge1, edge2}), base, Ids({cut1, cut2}));
    // SetData runs one preview at once, and that preview calls the throwing RunCommand.
    EXPECT_EQ(dialog.GetPreviewCount(), 1);
    EXPECT_EQ(dialog.objectsSeen, 5) << "the command sees the picks alone";
    // Even though the command threw, the data matches the saved bytes while the overlay still
    // holds the preview.
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_NE(m_canvas->GetOverlayList(), 0u);
    // Turning on m_smooth and calling UpdatePreview runs the throwing command a second time, and
    // the data must come back again.
    dialog.m_smooth = true;
    dialog.UpdatePreview();
    EXPECT_EQ(SavedBytes(), before);
    // RestoreData empties the snapshot and clears the overlay without changing the saved data.
    dialog.RestoreData();
    EXPECT_TRUE(dialog.GetSnapshot().IsEmpty());
    EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    EXPECT_EQ(SavedBytes(), before);
}

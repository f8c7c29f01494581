// The two translate-dart tools as the user works them: the picks and what
// a right click that ends them too early says, the previews that leave the
// garment as it was however the dialog ends (or the construction command
// throws), the set of turning outline objects and its swap, and the
// payloads of steps 31 and 32.
#include <stdexcept>

#include <wx/choice.h>

#include "design/piece/ToolTransDart.h"
#include "design/piece/ToolTransDart2.h"
#include "design/piece/TransDart2Dlg.h"
#include "design/piece/TransDartDlg.h"
#include "garvel/piece/Piece.h"
#include "tests/design/piece/DartFixture.h"

namespace {
// The dialog whose construction command throws after it ran.
class ThrowingTransDartDlg : public CTransDartDlg
{
public:
    using CTransDartDlg::CTransDartDlg;

protected:
    // The real command runs first, so the data has already changed when the throw comes; the test
    // below checks the garment still comes back unchanged.
    bool RunCommand(CActionList& history, RECORD* record) override
    {
        CTransDartDlg::RunCommand(history, record);
        throw std::runtime_error("transfer failed");
    }
};

// Two scenes for the translate-dart tools, with every object id the tests need kept in fields.
class ToolTransDartTest : public DartToolTest
{
protected:
    // The outline (0,0)-(20,0)-(20,20)-(0,20) in free lines with an open
    // dart in its bottom edge: leg A (5,0)-(10,10), leg B (10,10)-(15,0);
    // the bottom right of the dart and the right side turn; the transfer
    // line runs from (20,15) to (12,11).
    void OpenFreeDart()
    {
        // Point returns a point id and Join a line between two points; the legs, bottom and side
        // are kept for the picks and payload checks.
        OpenDrawing([this](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(5, 0), h = d.Point(10, 10), c = d.Point(15, 0),
                      e = d.Point(20, 0), f = d.Point(20, 20), g = d.Point(0, 20);
            legA = d.Join(b, h);
            legB = d.Join(h, c);
            bottom = d.Join(c, e);
            side = d.Join(e, f);
            d.Join(f, g);
            d.Join(g, a);
            d.Join(a, b);
            // The transfer line, and a loose line at x 24 apart from the outline.
            line = d.Line(20, 15, 12, 11);
            loose = d.Line(24, 0, 24, 10);
        });
    }

    // The piece "P" (0,0)-(10,0)-(10,10)-(0,10) with a dart in its top
    // edge: left leg (4,10)-(5,6), right leg (5,6)-(6,10); the transfer
    // line (8,5)-(10,5), an inner line of P, meets the right side, and a
    // free line stands at x 24.
    void OpenPieceDart()
    {
        OpenDrawing([this](Drawing& d) {
            const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 10), e = d.Point(6, 10),
                      h = d.Point(5, 6), f = d.Point(4, 10), g = d.Point(0, 10);
            pBottom = d.Join(a, b);
            pRight = d.Join(b, c);
            pTopRight = d.Join(c, e);
            legB = d.Join(e, h);
            legA = d.Join(h, f);
            pTopLeft = d.Join(f, g);
            pLeft = d.Join(g, a);
            // The frame is listed in order around the outline, and the inner line (8,5)-(12,5)
            // reaches beyond the right side at x 10.
            d.Piece("P", {pBottom, pRight, pTopRight, legB, legA, pTopLeft, pLeft}, {d.Line(8, 5, 12, 5)});
            d.Line(24, 0, 24, 10);
        });
        // The piece keeps the part of the inner line inside it, under an
        // id of its own.
        line = IdAt(9, 5);
        // The free line standing at x 24.
        loose = IdAt(24, 5);
    }

    // The four picks of the free dart.
    void PickFreeDart()
    {
        // Leg A's midpoint, leg B's midpoint, the transfer line's midpoint, then points on the
        // bottom right and on the right side.
        Click(7.5f, 5);
        Click(12.5f, 5);
        Click(16, 13);
        Click(17.5f, 0);
        Click(20, 7);
    }

    // Builds the id arrays the dialogs take.
    static wxArrayInt Ids(std::initializer_list<int> ids)
    {
        wxArrayInt out;
        for (int id : ids)
            out.Add(id);
        return out;
    }
    // Turns an id array into a vector so that EXPECT_EQ can compare and print it.
    static std::vector<int> Vec(const wxArrayInt& ids) { return std::vector<int>(ids.begin(), ids.end()); }

    // Filled by the Open helpers; -1 until then.
    int legA = -1, legB = -1, bottom = -1, side = -1, line = -1, loose = -1;
    int pBottom = -1, pRight = -1, pTopRight = -1, pTopLeft = -1, pLeft = -1;
};
} // namespace

TEST_F(ToolTransDartTest, PicksAreFreeLinesOnceAndARightClickLetsGoOfThem)
{
    OpenPieceDart();
    SelectTool(50073);
    // A line of the piece is not picked, so the tool stays idle.
    Click(2, 0); // a line of the piece
    EXPECT_FALSE(Tool<CToolTransDart>()->IsBusy());
    Click(24, 5);
    Click(24, 5); // the same again
    // An inner line of the piece is not picked either.
    Click(9, 5); // an inner line of the piece
    // Only the loose line was taken, and only once.
    EXPECT_EQ(Vec(Tool<CToolTransDart>()->GetPicks()), (std::vector<int>{loose}));
    // (22,-4) hits nothing; the right click with one pick lets go of it and clears its selection.
    Click(22, -4, Right); // one pick
    EXPECT_TRUE(Tool<CToolTransDart>()->GetPicks().IsEmpty());
    EXPECT_FALSE(Store()->GetObject(loose)->IsSelected());
    EXPECT_EQ(DialogsShown(), 0);
}

// Each selection the tool cannot use, ended by the right click: the tool
// lets go of it, opens no dialog and says what it needs. A right click with
// nothing picked says nothing.
TEST_F(ToolTransDartTest, ARightClickEndingASelectionItCannotUseSaysWhatTheToolNeeds)
{
    OpenFreeDart();
    SelectTool(50073);
    // Translated the same way as the tool's text, so the expectation holds under any active
    // language.
    const wxString needs = wxGetTranslation("Pick the two legs of the dart, which meet at its tip, then the new dart "
                                            "line, then the objects that turn; then click the right button.");
    const struct
    {
        const char* what;
        std::vector<std::pair<float, float>> clicks;
    } selections[] = {
        {"a leg alone", {{7.5f, 5}}},
        {"the legs and the new line, nothing to turn", {{7.5f, 5}, {12.5f, 5}, {16, 13}}},
        {"legs without a shared end", {{7.5f, 5}, {24, 5}, {16, 13}, {17.5f, 0}}},
    };
    for (const auto& selection : selections)
    {
        SCOPED_TRACE(selection.what);
        messages->Clear();
        for (const auto& at : selection.clicks)
            Click(at.first, at.second);
        // Every click of each selection was taken as a pick.
        EXPECT_EQ(Tool<CToolTransDart>()->GetPicks().GetCount(), selection.clicks.size());
        Click(22, -4, Right);
        EXPECT_TRUE(Tool<CToolTransDart>()->GetPicks().IsEmpty());
        EXPECT_FALSE(Tool<CToolTransDart>()->IsBusy());
        EXPECT_FALSE(Store()->GetObject(legA)->IsSelected());
        // Exactly one message, the one that says what the tool needs.
        EXPECT_EQ(messages->Texts(), (std::vector<wxString>{needs}));
    }
    messages->Clear();
    // With nothing picked, the right click says nothing.
    Click(22, -4, Right);
    EXPECT_TRUE(messages->Texts().empty());
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(ToolTransDartTest, ARightClickBeforeTheThirdPickSaysWhatTheSecondToolNeeds)
{
    OpenPieceDart();
    SelectTool(50074);
    Click(22, -4, Right);
    EXPECT_TRUE(messages->Texts().empty()) << "nothing picked";
    for (size_t picks : {1, 2})
    {
        SCOPED_TRACE(picks);
        messages->Clear();
        // (4.5,8) and (5.5,8) are the midpoints of the two legs, (5,6)-(4,10) and (6,10)-(5,6).
        Click(4.5f, 8);
        if (picks == 2)
            Click(5.5f, 8);
        EXPECT_EQ(Tool<CToolTransDart2>()->GetPicks().GetCount(), picks);
        Click(22, -4, Right);
        EXPECT_TRUE(Tool<CToolTransDart2>()->GetPicks().IsEmpty());
        EXPECT_FALSE(Store()->GetObject(legA)->IsSelected());
        // One message after one pick and after two picks alike.
        EXPECT_EQ(messages->Texts(),
                  (std::vector<wxString>{wxGetTranslation("Pick the two legs of a piece's dart, which meet at its "
                                                          "tip, then the new dart line on the same piece.")}));
    }
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(ToolTransDartTest, EveryWayOfClosingLeavesTheDataAndRulesAsTheyWere)
{
    OpenFreeDart();
    SelectTool(50073);
    const std::string before = SavedBytes();
    const int objects = Store()->GetObjectCount();
    // The same picks are repeated for each way of ending the dialog, and everything below must
    // come back as it was each time.
    for (const Closing& close : ClosingWays())
    {
        SCOPED_TRACE(close.how);
        Mark();
        int previews = 0, countWhileOpen = 0;
        bool legStillMarked = false;
        std::vector<float> scales;
        std::vector<bool> ok;
        wxString typed;
        {
            // The driver runs this function once the modal dialog shows; leaving the block ends
            // the driver before the checks.
            ModalDialogDriver user([&](wxDialog* d) {
                EXPECT_EQ(d->GetId(), 10287);
                CTransDartDlg* dlg = dynamic_cast<CTransDartDlg*>(d);
                ASSERT_NE(dlg, nullptr);
                // The object count while the dialog is open equals the starting count, so each
                // preview is undone before the next.
                countWhileOpen = Store()->GetObjectCount();
                // Each text is read back into m_scale: 2 is held as 1 while the box still reads 2,
                // and -1 and abc are held as 0 and turn OK off.
                for (const char* text : {"2", "-1", "abc", "0.5"})
                {
                    Type(d, CTransDartDlg::ID_SCALE, text);
                    scales.push_back(dlg->m_scale);
                    ok.push_back(Enabled(d, wxID_OK));
                    if (scales.size() == 1)
                        typed = Text(d, CTransDartDlg::ID_SCALE)->GetValue();
                }
                previews = dlg->GetPreviewCount();
                legStillMarked = Store()->GetObject(legA)->IsSelected();
                close.close(d);
            });
            PickFreeDart();
            // The right click after the picks opens the dialog.
            Click(22, -4, Right);
        }
        EXPECT_EQ(countWhileOpen, objects) << "the garment is whole between previews";
        EXPECT_EQ(scales, (std::vector<float>{1, 0, 0, 0.5f}));
        EXPECT_EQ(typed, "2");
        EXPECT_EQ(ok, (std::vector<bool>{true, false, false, true}));
        EXPECT_GE(previews, 3);
        EXPECT_TRUE(legStillMarked) << "the picks keep their marks through the previews";
        EXPECT_FALSE(Store()->GetObject(legA)->IsSelected());
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_TRUE(StepsSinceMark().empty());
        EXPECT_TRUE(Tool<CToolTransDart>()->GetPicks().IsEmpty());
        // No overlays are left on the canvas.
        EXPECT_EQ(m_canvas->GetOverlayList(), 0u);
    }
}

TEST_F(ToolTransDartTest, OkRecordsStep31OnTheWholeData)
{
    OpenFreeDart();
    SelectTool(50073);
    Mark();
    int objectsAtOk = -1;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            Type(d, CTransDartDlg::ID_SCALE, "0.5");
            // Counted just before OK, while the loose line is still in the data.
            objectsAtOk = Store()->GetObjectCount();
            PressButton(d, wxID_OK);
        });
        PickFreeDart();
        Click(22, -4, Right);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 31);
    StepReader r = steps[0].Read();
    // Step 31 holds the two legs, the transfer line, the scale, then the count and the ids of the
    // turning objects.
    EXPECT_EQ(r.Int(), legA);
    EXPECT_EQ(r.Int(), legB);
    EXPECT_EQ(r.Int(), line);
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    EXPECT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), bottom);
    EXPECT_EQ(r.Int(), side);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(objectsAtOk, 9) << "the loose line is still there";
}

TEST_F(ToolTransDartTest, APreviewWhoseCommandThrowsStillPutsEverythingBack)
{
    OpenFreeDart();
    const std::string before = SavedBytes();
    wxArrayInt turning = Ids({bottom, side});
    {
        ThrowingTransDartDlg dlg(m_canvas, 10287, "CTransDartDlg");
        // SetData already makes the first preview, so the count is 1 and the data must still
        // match.
        dlg.SetData(m_canvas, legA, legB, line, &turning);
        EXPECT_EQ(dlg.GetPreviewCount(), 1);
        EXPECT_EQ(SavedBytes(), before);
        // Typing a scale makes a second preview, whose command throws too.
        Type(&dlg, CTransDartDlg::ID_SCALE, "0.25");
        EXPECT_EQ(dlg.GetPreviewCount(), 2);
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_NE(m_canvas->GetOverlayList(), 0u);
    }
    // After the dialog is gone, the data is still unchanged.
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(ToolTransDartTest, TheTransferSetRunsFromTheSecondLegToTheCrossedSideAndBack)
{
    OpenPieceDart();
    wxArrayInt set;
    // With leg A first, the set starts after leg B and runs (6,10)-(10,10), then the right side
    // that the line meets at (10,5).
    ASSERT_TRUE(FindTransferObjects(legA, legB, line, set, m_canvas));
    EXPECT_EQ(Vec(set), (std::vector<int>{pTopRight, pRight}));
    // With the legs swapped, the set runs the other way round the outline, from the top left down
    // to the right side.
    ASSERT_TRUE(FindTransferObjects(legB, legA, line, set, m_canvas));
    EXPECT_EQ(Vec(set), (std::vector<int>{pTopLeft, pLeft, pBottom, pRight}));
    // A line that crosses nothing: the whole outline after the second leg.
    ASSERT_TRUE(FindTransferObjects(legA, legB, loose, set, m_canvas));
    // Five: the seven outline objects minus the two legs.
    EXPECT_EQ(set.GetCount(), 5u);
    // Legs that do not meet, a free leg, a gone line.
    EXPECT_FALSE(FindTransferObjects(legA, pBottom, line, set, m_canvas));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(FindTransferObjects(loose, legA, line, set, m_canvas));
    EXPECT_FALSE(FindTransferObjects(legA, legB, 999, set, m_canvas));
    // An outline that is no longer one chain: false, and nothing to turn.
    Store()->GetPiece("P")->GetFrame().Add(loose);
    EXPECT_FALSE(FindTransferObjects(legA, legB, line, set, m_canvas));
    EXPECT_TRUE(set.IsEmpty());
}

TEST_F(ToolTransDartTest, BrokenOutlineResetsTheToolWithoutADialog)
{
    OpenPieceDart();
    Store()->GetPiece("P")->GetFrame().Add(loose);
    SelectTool(50074);
    // Both legs, then the inner line: with the outline broken, the third pick resets the tool.
    Click(4.5f, 8);
    Click(5.5f, 8);
    Click(9, 5);
    EXPECT_TRUE(Tool<CToolTransDart2>()->GetPicks().IsEmpty());
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(ToolTransDartTest, SwapTurnsTheOtherSideAndStep32KeepsThePickOrder)
{
    OpenPieceDart();
    SelectTool(50074);
    // A free line is not picked by this tool.
    Click(24, 5); // a free line: not picked
    EXPECT_FALSE(Tool<CToolTransDart2>()->IsBusy());
    Mark();
    const std::string before = SavedBytes();
    std::vector<int> first, swapped;
    bool sameAfterSwap = false;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10289);
            CTransDart2Dlg* dlg = dynamic_cast<CTransDart2Dlg*>(d);
            ASSERT_NE(dlg, nullptr);
            // The set the dialog starts with, before the swap.
            first = Vec(*dlg->m_turning);
            PressButton(d, CTransDart2Dlg::ID_SWAP);
            swapped = Vec(*dlg->m_turning);
            // The swap changes only the set and leaves the data as it was.
            sameAfterSwap = SavedBytes() == before;
            // SetSelection sends no event, so the choice event is built and processed by hand.
            wxChoice* centre = dynamic_cast<wxChoice*>(d->FindWindow(CTransDart2Dlg::ID_CENTRE));
            centre->SetSelection(1);
            wxCommandEvent choose(wxEVT_CHOICE, CTransDart2Dlg::ID_CENTRE);
            choose.SetInt(1);
            choose.SetEventObject(centre);
            centre->GetEventHandler()->ProcessEvent(choose);
            Type(d, CTransDart2Dlg::ID_SCALE2, "0.5");
            PressButton(d, wxID_OK);
        });
        Click(4.5f, 8);
        Click(5.5f, 8);
        Click(9, 5);
    }
    EXPECT_EQ(first, (std::vector<int>{pTopRight, pRight}));
    EXPECT_EQ(swapped, (std::vector<int>{pTopLeft, pLeft, pBottom, pRight}));
    EXPECT_TRUE(sameAfterSwap);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(steps[0].type, 32);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), legA);
    EXPECT_EQ(r.Int(), legB);
    EXPECT_EQ(r.Int(), line);
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    // A 1, then the count 4 of the swapped set, then its ids in the order the swap gave.
    EXPECT_EQ(r.Int(), 1);
    EXPECT_EQ(r.Int(), 4);
    for (int id : swapped)
        EXPECT_EQ(r.Int(), id);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ToolTransDartTest, AnEmptySetKeepsOkOff)
{
    OpenPieceDart();
    wxArrayInt empty;
    CTransDart2Dlg dlg(m_canvas, 10289, "CTransDart2Dlg");
    // With an empty set of turning objects, OK is turned off.
    dlg.SetData(m_canvas, legA, legB, line, &empty);
    dlg.Show();
    // Settle handles pending events, so the dialog's controls are up to date before the check.
    Settle();
    EXPECT_FALSE(Enabled(&dlg, wxID_OK));
    wxArrayInt set = Ids({pTopRight, pRight});
    // Passing a set of two objects turns OK back on.
    dlg.SetData(m_canvas, legA, legB, line, &set);
    EXPECT_TRUE(Enabled(&dlg, wxID_OK));
    dlg.Hide();
}


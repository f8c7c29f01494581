// The marker canvas's whole-marker commands, and undo and redo through the
// main frame.
#include <wx/menu.h>

#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
class MarkWndCommandTest : public MarkWndTest
{
protected:
    // The project as saved now.
    std::string Saved(const char* name)
    {
        // Saves the whole project to a file in the test folder and reads it back, so two states
        // can be compared byte for byte.
        const wxString path = dir.WxFile(name);
        EXPECT_TRUE(Project().Save(path));
        return dir.Read(name);
    }

    bool UndoEnabled()
    {
        // Menu enable states follow update-UI handlers, so they are run before the state is read.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->GetMenuBar()->IsEnabled(CMainFrame::ID_UNDO);
    }
};
} // namespace

TEST_F(MarkWndCommandTest, ReclaimClearsOnlyOnYesAndOneUndoBringsAllBack)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    PlaceEndingAt(Task(), Mark(), "Front", "M", 140);
    Task()->SetCurMark(Mark());
    // Records the laid state, so the undo below has a state to return to.
    Mark()->SaveUndo();
    m_panel->UpdateMarkInfo();
    ASSERT_EQ(Mark()->GetMarkPieceCount(), 2);
    const std::string before = Saved("before.tmk");
    // A changed zoom and pan make the reset on Yes visible.
    canvas->SetZoom(2.5f);
    canvas->SetPan(-40, 3);

    MessageBoxRecorder boxes;
    // No, and a box closed without an answer, change nothing.
    for (int answer : {wxNO, wxCANCEL})
    {
        boxes.Answer(answer);
        PanelCommand(m_panel, 10336);
        EXPECT_EQ(Mark()->GetMarkPieceCount(), 2) << answer;
        EXPECT_FLOAT_EQ(canvas->GetZoom(), 2.5f);
        EXPECT_EQ(canvas->GetPanX(), -40);
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, _("Be sure to clear current table ?"));
    EXPECT_EQ(boxes.Shown()[0].caption, _("Information"));
    // The box must offer Yes and No and carry the question icon.
    EXPECT_EQ(boxes.Shown()[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);

    boxes.Answer(wxYES);
    PanelCommand(m_panel, 10336);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 0);
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "0");
    // Clearing on Yes also resets the zoom to 1 and the pan to 0.
    EXPECT_EQ(canvas->GetZoom(), 1);
    EXPECT_EQ(canvas->GetPanX(), 0);
    EXPECT_EQ(canvas->GetPanY(), 0);

    ASSERT_TRUE(UndoEnabled());
    Command(m_frame, CMainFrame::ID_UNDO);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 2);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "2");
    // One undo must bring the project back exactly, down to the saved bytes.
    EXPECT_EQ(Saved("after.tmk"), before);
    // And Redo clears again.
    Command(m_frame, CMainFrame::ID_REDO);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 0);
}

TEST_F(MarkWndCommandTest, WholeMarkerCommandsChangeNothingOnAnEmptyMarker)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(0));
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(Mark()->GetMarkPieceCount(), 0);
    const std::string before = Snapshot();
    const bool couldUndo = Mark()->CanUndo();
    // None of these commands may change an empty marker or add an undo step.
    for (int id : {12006, 12007, 12008, 12009})
    {
        PanelCommand(m_panel, id);
        EXPECT_EQ(Snapshot(), before) << id;
        EXPECT_EQ(Mark()->CanUndo(), couldUndo) << id;
    }
}

TEST_F(MarkWndCommandTest, EachWholeMarkerCommandIsUndoneByOneUndo)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    PlaceEndingAt(Task(), Mark(), "Front", "M", 60);
    Task()->SetCurMark(Mark());
    Mark()->SaveUndo();
    const std::string before = Snapshot();
    for (int id : {12006, 12007, 12008, 12009})
    {
        SCOPED_TRACE(id);
        PanelCommand(m_panel, id);
        EXPECT_NE(Snapshot(), before);
        // The pieces in hand go with an undo.
        CURMARKPIECE hand;
        // A copy of a laid piece is put into the hand, to show that an undo also empties it.
        static_cast<ONEPIECE&>(hand) = *Mark()->GetPieceInfo(0);
        Task()->GetCurPieces()->Add(hand);
        Command(m_frame, CMainFrame::ID_UNDO);
        EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
        EXPECT_EQ(Snapshot(), before);
    }
    // Copy all laid a copy of each piece still short of its count.
    PanelCommand(m_panel, 12006);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 3);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::MARKED], "3");
}

TEST_F(MarkWndCommandTest, UndoAndRedoWaitForABusyMode)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    PanelCommand(m_panel, 12007);
    const std::string turned = Snapshot();
    ASSERT_TRUE(UndoEnabled());
    // While a tool is busy, the Undo menu is disabled, and neither the frame command nor a direct
    // Undo may change the marker.
    canvas->SetToolBusy(true);
    EXPECT_FALSE(UndoEnabled());
    Command(m_frame, CMainFrame::ID_UNDO);
    canvas->Undo();
    EXPECT_EQ(Snapshot(), turned);
    canvas->SetToolBusy(false);
    canvas->Undo();
    EXPECT_NE(Snapshot(), turned);
    ASSERT_TRUE(canvas->CanRedo());
    canvas->SetToolBusy(true);
    // Redo must be blocked the same way and still be available once the tool is no longer busy.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(CMainFrame::ID_REDO));
    canvas->Redo();
    EXPECT_TRUE(canvas->CanRedo());
}

TEST_F(MarkWndCommandTest, CleanDirtyPieceDropsTheParkedPiecesAndTheHand)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    // A piece parked far beyond the marker's end.
    CCurMarkPieces parked;
    CURMARKPIECE piece;
    static_cast<ONEPIECE&>(piece) = *Mark()->GetPieceInfo(0);
    piece.method.x = 400;
    piece.method.y = 20;
    parked.Add(piece);
    // Parking the piece at x 400, far past the marker's end, makes it the only dirty piece.
    ASSERT_TRUE(Mark()->DropPiece(&parked, 400, 20, 400, 20));
    ASSERT_EQ(Mark()->GetDirtyPieceCount(), 1);
    Task()->GetCurPieces()->Add(piece);
    PanelCommand(m_panel, 12010);
    EXPECT_EQ(Mark()->GetDirtyPieceCount(), 0);
    // The cleanup drops only the parked piece and the hand; the one laid piece stays.
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 1);
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    EXPECT_EQ(Figures(m_panel)[CMarkPanel::DIRTY], "0");
}

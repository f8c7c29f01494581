// The step list: its rows, "Run to" with the save before it, "Modify", the
// mark of the current step, and the double and right clicks.
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "design/param/ActionListDlg.h"
#include "garvel/garment/Garment.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/param/ParamFixture.h"

namespace {
// Adds helpers that read the dialog's wxListCtrl and the garment's saved file. It leans on
// ParamTest for History, ThreePoints, Record and Enabled.
class ActionListTest : public ParamTest
{
protected:
    // Each row as "number|name".
    static std::vector<std::string> Rows(CActionListDlg* dlg)
    {
        std::vector<std::string> out;
        wxListCtrl* list = dlg->GetList();
        // Column 0 and column 1 are joined with "|" so that a whole row compares as one string,
        // for example "*3*|Draw point" for the starred current step.
        for (long row = 0; row < list->GetItemCount(); ++row)
            out.push_back((list->GetItemText(row, 0) + "|" + list->GetItemText(row, 1)).utf8_string());
        return out;
    }
    static void Select(CActionListDlg* dlg, long row)
    {
        // Only sets the selected state on the row. The scroll check below expects a single
        // selected row after two selections in a row.
        dlg->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    static long Selected(CActionListDlg* dlg)
    {
        // Searching from -1 gives the first selected row, or -1 when no row is selected.
        return dlg->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    // The middle of the row, in the list's client coordinates.
    static wxPoint RowMiddle(CActionListDlg* dlg, long row)
    {
        wxRect r;
        EXPECT_TRUE(dlg->GetList()->GetItemRect(row, r));
        // An x of r.x + 30 stays inside column 0, which the first test finds 60 wide. For example,
        // a row at y 40 with height 20 gives (r.x + 30, 50).
        return wxPoint(r.x + 30, r.y + r.height / 2);
    }

    // Counts the points in the live history's data, so each run can be compared by how many of the
    // three points exist.
    int Points() { return History()->GetDM()->GetPM()->GetPointCount(); }

    // The list shown modally on the open garment's history, with the
    // user's part.
    void ShowList(const std::function<void(CActionListDlg*)>& user)
    {
        CActionListDlg dialog(m_canvas, CActionListDlg::ID, wxS("CActionListDlg"));
        // The list is filled before ShowModal, so the driver's callback already finds the rows.
        dialog.FillList(m_canvas, History());
        // The driver runs the user's part while the dialog is modal. If the dialog is still open
        // afterwards, it presses Quit so that ShowModal returns.
        ModalDialogDriver driver([&](wxDialog* d) {
            CActionListDlg* dlg = dynamic_cast<CActionListDlg*>(d);
            ASSERT_NE(dlg, nullptr);
            user(dlg);
            if (d->IsModal())
                PressButton(d, CActionListDlg::ID_QUIT);
        });
        // Quit must end the dialog with wxID_EXIT.
        EXPECT_EQ(dialog.ShowModal(), wxID_EXIT);
    }

    // The garment as its file holds it now.
    int StepsInFile(int& current, int& points)
    {
        // A separate CGarment loaded from the file shows what was saved, apart from the live
        // history. This is how the tests show that the save came before the replay.
        CGarment copy;
        EXPECT_TRUE(copy.Load(m_app->GetGarment().GetFile()));
        CActionList* history = copy.GetActionList();
        current = history->GetCurIndex();
        // Gives -1 when the loaded history has no data manager, so that case differs from zero
        // points.
        points = history->GetDM() ? history->GetDM()->GetPM()->GetPointCount() : -1;
        return history->GetCount();
    }
};
} // namespace

TEST_F(ActionListTest, ListsEveryStepWithTheCurrentOneStarred)
{
    if (IsSkipped())
        return;
    ThreePoints();
    CActionListDlg dlg(m_canvas, CActionListDlg::ID, wxS("CActionListDlg"));
    // Three steps give four rows: row 0 "Empty canvas", then one row per step. Row n shows step
    // n-1, and the current step is the one starred.
    EXPECT_EQ(dlg.FillList(m_canvas, History()), 3);
    EXPECT_EQ(Rows(&dlg), (std::vector<std::string>{"0|Empty canvas", "1|Draw point", "2|Draw point",
                                                     "*3*|Draw point"}));
    EXPECT_EQ(dlg.GetList()->GetColumnWidth(0), 60);
    EXPECT_EQ(dlg.GetList()->GetColumnWidth(1), 180);
    EXPECT_EQ(dlg.GetPosition(), wxPoint(0, 0));

    // Nothing selected: neither button; row 0 runs but is not modified.
    EXPECT_FALSE(Enabled(&dlg, CActionListDlg::ID_RUN_TO));
    EXPECT_FALSE(Enabled(&dlg, CActionListDlg::ID_MODIFY));
    Select(&dlg, 0);
    EXPECT_TRUE(Enabled(&dlg, CActionListDlg::ID_RUN_TO));
    EXPECT_FALSE(Enabled(&dlg, CActionListDlg::ID_MODIFY));
    Select(&dlg, 2);
    // Row 2 holds step 1, a real step, so Modify becomes enabled.
    EXPECT_TRUE(Enabled(&dlg, CActionListDlg::ID_MODIFY));

    // Without steps only row 0, which runs to the empty canvas.
    Record({});
    // After Record({}) the history has no steps, so FillList gives 0 and only row 0 remains.
    EXPECT_EQ(dlg.FillList(m_canvas, History()), 0);
    EXPECT_EQ(Rows(&dlg), (std::vector<std::string>{"0|Empty canvas"}));
    Select(&dlg, 0);
    EXPECT_FALSE(Enabled(&dlg, CActionListDlg::ID_MODIFY));
    // Records any message box, so it can be checked that running to the empty canvas raises none.
    MessageBoxRecorder boxes;
    PressButton(&dlg, CActionListDlg::ID_RUN_TO);
    EXPECT_TRUE(boxes.Shown().empty());
    // A current index of -1 is the empty canvas that row 0 stands for.
    EXPECT_EQ(History()->GetCurIndex(), -1);
    EXPECT_EQ(Points(), 0);
}

TEST_F(ActionListTest, RunToSavesTheGarmentFirstThenReplaysUpToTheRow)
{
    if (IsSkipped())
        return;
    ThreePoints();
    ShowList([&](CActionListDlg* dlg) {
        // Row 1 is step 0, so the run leaves current index 0 with one point.
        Select(dlg, 1);
        PressButton(dlg, CActionListDlg::ID_RUN_TO);
        EXPECT_EQ(History()->GetCurIndex(), 0);
        EXPECT_EQ(Points(), 1);
        // The file was written before the replay.
        int current = 0, points = 0;
        // The file still holds the state from before this run: three steps, current 2, three
        // points.
        EXPECT_EQ(StepsInFile(current, points), 3);
        EXPECT_EQ(current, 2);
        EXPECT_EQ(points, 3);
        // The star stays where the list was filled.
        EXPECT_EQ(dlg->GetList()->GetItemText(3), wxS("*3*"));

        // Row 0: the empty canvas, every step kept.
        Select(dlg, 0);
        PressButton(dlg, CActionListDlg::ID_RUN_TO);
        EXPECT_EQ(History()->GetCurIndex(), -1);
        EXPECT_EQ(Points(), 0);
        // Running back to row 0 keeps all three steps and only moves the current index.
        EXPECT_EQ(History()->GetCount(), 3);
        EXPECT_EQ(StepsInFile(current, points), 3);
        // The second save wrote the state the first run reached: current 0 and one point.
        EXPECT_EQ(current, 0);
        EXPECT_EQ(points, 1);
    });
}

TEST_F(ActionListTest, ScrollToCurrentStepMarksItsRowAndLeavesTheSelection)
{
    if (IsSkipped())
        return;
    ThreePoints();
    ShowList([&](CActionListDlg* dlg) {
        wxListCtrl* list = dlg->GetList();
        // Row 3's colour before any mark, kept as the plain colour to compare against.
        const wxColour plain = list->GetItemBackgroundColour(3);
        Select(dlg, 1);
        PressButton(dlg, CActionListDlg::ID_RUN_TO);
        // Row 3 is selected before the scroll so it can be shown that the scroll does not move the
        // selection.
        Select(dlg, 3);
        PressButton(dlg, CActionListDlg::ID_SCROLL_TO_CURRENT);
        // Step index 0 is row 1.
        const wxColour mark = list->GetItemBackgroundColour(1);
        EXPECT_TRUE(mark.IsOk());
        EXPECT_NE(mark, plain);
        EXPECT_NE(mark, list->GetBackgroundColour());
        EXPECT_EQ(Selected(dlg), 3);
        EXPECT_EQ(list->GetSelectedItemCount(), 1);

        // Back at the empty canvas the mark moves to row 0.
        Select(dlg, 0);
        PressButton(dlg, CActionListDlg::ID_RUN_TO);
        PressButton(dlg, CActionListDlg::ID_SCROLL_TO_CURRENT);
        // Only the current step's row carries the mark: row 0 now has it and row 1 no longer does.
        EXPECT_EQ(list->GetItemBackgroundColour(0), mark);
        EXPECT_NE(list->GetItemBackgroundColour(1), mark);
        // Row 0 is selected because of the Select before Run to, not because of the scroll.
        EXPECT_EQ(Selected(dlg), 0);
    });
}

TEST_F(ActionListTest, ADoubleClickRunsToTheRowAndARightClickOpensTheEditorOnIt)
{
    if (IsSkipped())
        return;
    ThreePoints();
    ShowList([&](CActionListDlg* dlg) {
        // The dialog is raised and events are let settle so that the simulated mouse input reaches
        // the list.
        dlg->Raise();
        Settle();
        Click(dlg->GetList(), RowMiddle(dlg, 2), true);
        EXPECT_EQ(Selected(dlg), 2);
        // Clicking row 2 runs to step 1, which leaves two points.
        EXPECT_EQ(History()->GetCurIndex(), 1);
        EXPECT_EQ(Points(), 2);

        // A right click: the editor on that row's step; Cancel runs nothing
        // but the garment was saved.
        int seen = -2;
        wxString title;
        {
            // The predicate limits this driver to CModifyParamDlg windows, so other modal windows
            // are left alone.
            ModalDialogDriver editor(
                [&](wxDialog* d) {
                    seen = static_cast<CModifyParamDlg*>(d)->GetStep();
                    title = d->GetTitle();
                    PressButton(d, wxID_CANCEL);
                },
                [](wxDialog* d) { return dynamic_cast<CModifyParamDlg*>(d) != nullptr; });
            wxUIActionSimulator sim;
            // The simulator works in screen coordinates, so the row's middle is converted from
            // client coordinates. Settling between the move and the click lets the list see the
            // pointer first.
            sim.MouseMove(dlg->GetList()->ClientToScreen(RowMiddle(dlg, 3)));
            Settle();
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
            Settle();
        }
        // Row 3 opens the editor on step 2.
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(title, wxS("Step parameters"));
        EXPECT_EQ(History()->GetCurIndex(), 1);
        EXPECT_EQ(Points(), 2);
        int current = 0, points = 0;
        EXPECT_EQ(StepsInFile(current, points), 3);
        // Cancel ran nothing, yet the file holds current 1. So the garment was saved when the
        // editor opened, after the run from the first click.
        EXPECT_EQ(current, 1);
    });
}

TEST_F(ActionListTest, ModifyAndOkReplaysTheChangedStep)
{
    if (IsSkipped())
        return;
    ThreePoints();
    ShowList([&](CActionListDlg* dlg) {
        Select(dlg, 3);
        // The driver is set up before Modify is pressed, so it catches the editor opened from
        // inside the list's modal loop.
        ModalDialogDriver editor(
            [&](wxDialog* d) {
                Put(After(static_cast<CModifyParamDlg*>(d), wxS("X")), wxS("7"));
                PressButton(d, wxID_OK);
            },
            [](wxDialog* d) { return dynamic_cast<CModifyParamDlg*>(d) != nullptr; });
        PressButton(dlg, CActionListDlg::ID_MODIFY);
    });
    // X became 7 while Y stayed 3. The point is found at (7, 3) and the count stays 3, so the step
    // was replayed in place rather than added.
    EXPECT_EQ(Floats(Payload(2)), (std::vector<float>{7, 3}));
    EXPECT_NE(History()->GetDM()->HitPoint(true, 7, 3, 0.01f), nullptr);
    EXPECT_EQ(Points(), 3);
}

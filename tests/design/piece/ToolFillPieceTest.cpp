// The fill tool as the user works it: a click in a piece and OK record a
// new fill grid (step 52) anchored at the point under the click, if any;
// the right button's popup edits (54), deletes (53) or sends to the back
// (55) the piece's current grid. The popup's choice is made through the
// tool's chooser, which sees the menu as it would be shown.
#include <string>
#include <utility>
#include <vector>

#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "design/piece/PieceFillDlg.h"
#include "design/piece/ToolFillPiece.h"
#include "design/tools/LinePicker.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PieceFill.h"
#include "garvel/piece/PieceFillGrid.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
// This fixture opens one rectangular piece with a chosen number of fills and selects the fill
// tool. It also drives the right-click popup through the tool's chooser.
class ToolFillPieceTest : public ToolTest
{
protected:
    void TearDown() override
    {
        // Popup's chooser captures a local by reference. Clearing it here covers a test that stops
        // before Popup clears it itself.
        CToolFillPiece::SetMenuChooser(nullptr);
        ToolTest::TearDown();
    }

    // The piece "P" (0, 0)-(20, 0)-(20, 10)-(0, 10), with that many fill
    // grids of spacing 2, 3, ... recorded before.
    void OpenPiece(int fills = 0)
    {
        // The steps are a rectangle, then the piece "P" built on it, then one step 52 per fill.
        // With fills = 2 the spacings are 2 then 3, and the newest, 3, is recorded last.
        PieceSteps::PieceForm p;
        p.name = "P";
        p.frame = {1, 2, 3, 4};
        p.keepOld = false;
        std::vector<std::pair<int, std::string>> steps = {{1, Steps::Rect(0, 0, "20", "10")},
                                                          {16, PieceSteps::Piece(p)}};
        for (int i = 0; i < fills; ++i)
            steps.push_back({52, PieceSteps::Fill("P", 2.0f + float(i))});
        Open(steps);
        // The tool is selected after the steps are open, and the assert confirms it is a
        // CToolFillPiece.
        SelectTool(50004);
        ASSERT_NE(Tool<CToolFillPiece>(), nullptr);
    }

    // The piece is looked up by name on each call, so it reflects the data after every step.
    CPiece* Piece() const { return m_canvas->GetDM()->GetPiece("P"); }

    // The popup's item texts as the right click at (x, y) shows them; the
    // chooser then picks the item with that text (none: nothing chosen).
    std::vector<wxString> Popup(float x, float y, const wxString& pick = wxString())
    {
        // The chooser sees the built menu. It records every label and returns the id whose label
        // equals pick, or wxID_NONE when no label matches.
        std::vector<wxString> items;
        CToolFillPiece::SetMenuChooser([&items, pick](wxMenu& menu, CDesignWnd*, const wxPoint&) {
            int chosen = wxID_NONE;
            for (wxMenuItem* item : menu.GetMenuItems())
            {
                items.push_back(item->GetItemLabelText());
                EXPECT_LT(item->GetId(), 32767);
                if (item->GetItemLabelText() == pick)
                    chosen = item->GetId();
            }
            return chosen;
        });
        // The chooser runs inside the right click's handling, so items is filled by the time Click
        // returns. It is cleared right after because it holds a reference to items, which dies on
        // return.
        Click(x, y, Right);
        CToolFillPiece::SetMenuChooser(nullptr);
        // An empty list means no menu reached the chooser.
        return items;
    }

    // Reads a step-52/54 grid stream.
    struct Grid
    {
        int genIndex, style;
        bool cross;
        float space1, space2, angle, crossAngle, dist;
        bool connectSew, flag;
        int position, lines;
    };
    // Call this after the size table and the piece name have been read. The twelve fields are read
    // in stream order, so one misplaced read shifts every later field.
    static Grid ReadGrid(StepReader& r)
    {
        Grid g;
        g.genIndex = r.Int();
        g.style = r.Int();
        g.cross = r.Boolean();
        g.space1 = r.Float();
        g.space2 = r.Float();
        g.angle = r.Float();
        g.crossAngle = r.Float();
        g.dist = r.Float();
        g.connectSew = r.Boolean();
        g.flag = r.Boolean();
        g.position = r.Int();
        g.lines = r.Int();
        return g;
    }
};
} // namespace

TEST_F(ToolFillPieceTest, AClickInAPieceRecordsAFillWithItsDefaults)
{
    OpenPiece();
    Mark();
    // (25,5) lies right of the piece, whose x runs from 0 to 20.
    Click(25, 5); // outside every piece: no dialog
    EXPECT_TRUE(StepsSinceMark().empty());
    {
        ModalDialogDriver user([](wxDialog* d) {
            EXPECT_EQ(d->GetId(), 10059);
            EXPECT_EQ(d->GetTitle(), "Fill piece dialog");
            PressButton(d, wxID_OK);
        });
        Click(10, 5);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 52);
    StepReader r = steps[0].Read();
    // Step 52 starts with the three-column size table, then the piece name, then the grid fields.
    CGrid table = r.Grid();
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(r.Text(), "P");
    const Grid g = ReadGrid(r);
    // The payload carries -1 as the gen index. The grid the step made instead holds the new step's
    // index in the history, which is checked below as count minus one.
    EXPECT_EQ(g.genIndex, -1);
    EXPECT_EQ(g.style, 1);
    EXPECT_TRUE(g.cross);
    EXPECT_FLOAT_EQ(g.space1, 1);
    EXPECT_FLOAT_EQ(g.space2, 1);
    EXPECT_FLOAT_EQ(g.angle, 45);
    EXPECT_FLOAT_EQ(g.crossAngle, 90);
    EXPECT_FLOAT_EQ(g.dist, 10);
    EXPECT_FALSE(g.connectSew);
    EXPECT_FALSE(g.flag);
    // A position of -1 means no point was under the click at (10,5).
    EXPECT_EQ(g.position, -1);
    EXPECT_EQ(g.lines, 0);
    EXPECT_TRUE(r.AtEnd());
    // The step put it first and knows where it came from.
    ASSERT_EQ(Piece()->GetFillGridCount(), 1);
    CActionList* history = m_canvas->GetActionList();
    EXPECT_EQ(Piece()->GetFillGrid()->GetGenIndex(), history->GetCount() - 1);

    // Cancel records nothing.
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_CANCEL); });
        Click(10, 5);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(ToolFillPieceTest, AClickOnAPointAnchorsTheFillThere)
{
    OpenPiece();
    // The corner (20,10) is found with a tolerance of 0.01, and its id is the anchor the fill is
    // expected to get.
    CPointF* corner = m_canvas->GetDM()->HitPoint(true, 20, 10, 0.01f);
    ASSERT_NE(corner, nullptr);
    const int id = corner->GetID();
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_OK); });
        // The click is a tenth off the corner on each axis, inside the piece and close enough to
        // the corner point to anchor the fill there.
        Click(19.9f, 9.9f);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // The table and the name are skipped to reach the grid fields.
    r.Grid();
    r.Text();
    EXPECT_EQ(ReadGrid(r).position, id);
}

TEST_F(ToolFillPieceTest, ThePopupOffersBringToBackOnlyForTwoGrids)
{
    OpenPiece(2);
    Mark();
    // Outside the piece no menu is built, so the chooser never runs.
    EXPECT_TRUE(Popup(25, 5).empty()); // outside the piece: no popup
    EXPECT_EQ(Popup(10, 5),
              (std::vector<wxString>{"Edit current grid", "Bring current grid to back", "Delete current grid"}));
    EXPECT_TRUE(StepsSinceMark().empty());
    // Showing the popup and choosing nothing records no step and leaves the tool idle.
    EXPECT_FALSE(Tool<CToolFillPiece>()->IsBusy());

    // The newest grid (spacing 3) is current; it goes to the back.
    Popup(10, 5, "Bring current grid to back");
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 55);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), "P");
    EXPECT_TRUE(r.AtEnd());
    // Index 0 now holds the spacing-2 grid, and the moved spacing-3 grid sits last. Index 0 is the
    // front, where a new fill is placed.
    EXPECT_FLOAT_EQ(Piece()->GetFill().GetGrid(0)->GetDist(), 2.0f);
    EXPECT_FLOAT_EQ(Piece()->GetFill().GetGrid(1)->GetDist(), 3.0f);

    // One grid left: no "to back"; none left: no popup at all.
    messages->Answer(wxYES);
    Popup(10, 5, "Delete current grid");
    ASSERT_EQ(Piece()->GetFillGridCount(), 1);
    // With a single grid left, the popup offers only edit and delete.
    EXPECT_EQ(Popup(10, 5), (std::vector<wxString>{"Edit current grid", "Delete current grid"}));
    messages->Answer(wxYES);
    Popup(10, 5, "Delete current grid");
    ASSERT_EQ(Piece()->GetFillGridCount(), 0);
    EXPECT_TRUE(Popup(10, 5).empty());
}

TEST_F(ToolFillPieceTest, DeletingAsksFirst)
{
    OpenPiece(1);
    Mark();
    // With the answer no, the question is shown once, nothing is recorded and the grid stays.
    messages->Answer(wxNO);
    Popup(10, 5, "Delete current grid");
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "Are you sure to delete current filled grid ?");
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    // Only the yes/no and question bits are checked; other style bits are free.
    EXPECT_EQ(messages->Shown()[0].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Piece()->GetFillGridCount(), 1);

    messages->Answer(wxYES);
    Popup(10, 5, "Delete current grid");
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    // Step 53 carries only the piece name.
    EXPECT_EQ(steps[0].type, 53);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), "P");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(Piece()->GetFillGridCount(), 0);
}

TEST_F(ToolFillPieceTest, EditingKeepsTheSpacingTableAndTheAnchor)
{
    OpenPiece();
    CPointF* corner = m_canvas->GetDM()->HitPoint(true, 20, 10, 0.01f);
    ASSERT_NE(corner, nullptr);
    const int id = corner->GetID();
    Mark();
    {
        // A new fill on the corner, its spacing graded by 0.5 a size.
        ModalDialogDriver user([](wxDialog* d) {
            CPieceFillDlg* dlg = dynamic_cast<CPieceFillDlg*>(d);
            dlg->m_yardStep->SetValue("0.5");
            dlg->m_dist->ChangeValue("3");
            PressButton(d, wxID_OK);
        });
        Click(19.9f, 9.9f);
    }
    std::vector<Step> made = StepsSinceMark();
    ASSERT_EQ(made.size(), 1u);
    StepReader first = made[0].Read();
    const CGrid table = first.Grid();
    ASSERT_EQ(table.GetColumnCount(), 3);
    // The typed step of 0.5 appears in column 2 of the recorded size table.
    EXPECT_FLOAT_EQ(table.GetAsFloat(0, 2), 0.5f);

    Mark();
    wxString shownDist;
    float shownStep = 0;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            CPieceFillDlg* dlg = dynamic_cast<CPieceFillDlg*>(d);
            // The edit dialog opens on the current grid with its stored distance and size table.
            shownDist = dlg->m_dist->GetValue();
            shownStep = dlg->m_grid.GetAsFloat(0, 2);
            // Line type 2, the single option and cross turned off come back as style 2 and cross
            // false in step 54.
            dlg->m_linePicker->SetLineType(2);
            dlg->m_single->SetValue(true);
            dlg->m_cross->SetValue(false);
            PressButton(d, wxID_OK);
        });
        Popup(10, 5, "Edit current grid");
    }
    // The stored distance is shown with six decimals.
    EXPECT_EQ(shownDist, "3.000000");
    EXPECT_FLOAT_EQ(shownStep, 0.5f);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 54);
    StepReader r = steps[0].Read();
    const CGrid kept = r.Grid();
    ASSERT_EQ(kept.GetColumnCount(), 3);
    // The edit records the same size table that creation recorded, column by column.
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(kept.GetAsFloat(0, c), table.GetAsFloat(0, c));
    EXPECT_EQ(r.Text(), "P");
    const Grid g = ReadGrid(r);
    EXPECT_EQ(g.style, 2);
    EXPECT_FALSE(g.cross);
    EXPECT_FLOAT_EQ(g.dist, 3);
    // The anchor is kept from creation even though the edit's right click was at (10,5), not at
    // the corner.
    EXPECT_EQ(g.position, id);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(Piece()->GetFillGridCount(), 1);
    // Step 54 changes the grid in place, so the count stays at 1.
    EXPECT_EQ(Piece()->GetFillGrid()->GetStyle(), 2);
    EXPECT_EQ(Piece()->GetFillGrid()->GetPosition(), id);
}

TEST_F(ToolFillPieceTest, PopupCommandsFromElsewhereDoNothing)
{
    OpenPiece(2);
    Mark();
    messages->Answer(wxYES);
    // These menu commands go straight to the canvas with no popup open. Even with yes answered
    // ahead of time, no dialog, message or step follows, and both grids remain.
    for (int command : {CToolFillPiece::ID_EDIT_GRID, CToolFillPiece::ID_DELETE_GRID, CToolFillPiece::ID_GRID_TO_BACK})
    {
        wxCommandEvent event(wxEVT_MENU, command);
        m_canvas->ProcessWindowEvent(event);
    }
    Settle();
    EXPECT_EQ(DialogsShown(), 0);
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Piece()->GetFillGridCount(), 2);
}

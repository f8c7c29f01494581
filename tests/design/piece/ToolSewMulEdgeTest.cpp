// The mul edge tool and dialog: a new mul edge's defaults, the length
// check, steps 20 and 21, the per-size offsets, and a mul edge opened again
// keeping the offsets its step recorded, also when that step cannot be
// read back.
#include <wx/checkbox.h>
#include <wx/choice.h>

#include "design/piece/MulEdgeDlg.h"
#include "design/piece/ToolSewMulEdge.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/MulEdge.h"
#include "tests/design/piece/SeamPieceFixture.h"

namespace {
// Adds helpers for the mul edge dialog: choosing a corner type as a user would, setting the scale
// box, picking the top edge with the dialog driven, adding a graded mul edge, and reading a grid's
// first row.
class ToolSewMulEdgeTest : public SeamPieceTest
{
protected:
    // SetSelection on a wxChoice sends no event, so the helper builds and processes a wxEVT_CHOICE
    // itself. This lets the dialog's handler run, for example the one that fills Corner dist with
    // 1.00 when Bevel is chosen.
    static void Choose(wxDialog* d, int item)
    {
        wxChoice* choice = dynamic_cast<wxChoice*>(d->FindWindow(CMulEdgeDlg::ID_CORNER_TYPE));
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, CMulEdgeDlg::ID_CORNER_TYPE);
        event.SetEventObject(choice);
        event.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue on a wxCheckBox sends no event either. Only the box's value changes, and the
    // recorded step still shows the unscaled choice.
    static void Scale(wxDialog* d, bool on)
    {
        dynamic_cast<wxCheckBox*>(d->FindWindow(CMulEdgeDlg::ID_SCALE_YARD))->SetValue(on);
    }

    // The top edge picked near its start with the dialog driven by user;
    // the steps recorded.
    std::vector<Step> PickTop(const std::function<void(wxDialog*)>& user)
    {
        // Marking first limits StepsSinceMark to whatever this single pick and dialog produce.
        Mark();
        {
            // The driver handles the modal dialog the click opens. Its scope ends right after the
            // click, so a later pick needs a new driver.
            ModalDialogDriver driver(user);
            Click(19, 10);
        }
        return StepsSinceMark();
    }

    // A mul edge of length 10 from 5, its length graded by a step of 0.5;
    // the step recorded.
    Step AddGraded()
    {
        std::vector<Step> steps = PickTop([](wxDialog* d) {
            Set(d, CMulEdgeDlg::ID_START_POS, "5");
            Set(d, CMulEdgeDlg::ID_EDGE_LENGTH, "10");
            Scale(d, false);
            Set(d, CMulEdgeDlg::ID_EDGE_YARD, "0.5");
            PressButton(d, wxID_OK);
        });
        EXPECT_EQ(steps.size(), 1u);
        // When no step was recorded, an empty Step is returned so callers never index an empty
        // vector; the EXPECT above already reports the failure.
        return steps.empty() ? Step() : steps[0];
    }

    // Reads row 0 across every column as floats. For a yard of 0.5 over three columns this gives
    // {-0.5, 0, 0.5}.
    static std::vector<float> Row(const CGrid& table)
    {
        std::vector<float> row;
        for (int c = 0; c < table.GetColumnCount(); ++c)
            row.push_back(table.GetAsFloat(0, c));
        return row;
    }
};
} // namespace

// The top edge is 20 long, which the title shows as 20.000 CM. A new mul edge defaults to start 0,
// width 2, dist 0, length 0, yard 1, Apeak, and scale on. With scale on, the yard and edit-yard
// fields are disabled. OK with length 0 records nothing, shows no message and deselects the edge.
TEST_F(ToolSewMulEdgeTest, NewMulEdgeShowsTheDefaultsAndOkWithoutLengthRecordsNothing)
{
    OpenPiece();
    SelectTool(50003);
    wxString fields[5], corner, title;
    bool distEnabled = true, scale = false, yardEnabled = true, editEnabled = true;
    int id = 0;
    std::vector<Step> steps = PickTop([&](wxDialog* d) {
        id = d->GetId();
        title = d->GetTitle();
        int k = 0;
        for (int field : {CMulEdgeDlg::ID_START_POS, CMulEdgeDlg::ID_EDGE_WIDTH, CMulEdgeDlg::ID_CORNER_DIST,
                          CMulEdgeDlg::ID_EDGE_LENGTH, CMulEdgeDlg::ID_EDGE_YARD})
            fields[k++] = Value(d, field);
        corner = dynamic_cast<wxChoice*>(d->FindWindow(CMulEdgeDlg::ID_CORNER_TYPE))->GetStringSelection();
        distEnabled = Enabled(d, CMulEdgeDlg::ID_CORNER_DIST);
        scale = dynamic_cast<wxCheckBox*>(d->FindWindow(CMulEdgeDlg::ID_SCALE_YARD))->GetValue();
        yardEnabled = Enabled(d, CMulEdgeDlg::ID_EDGE_YARD);
        editEnabled = Enabled(d, CMulEdgeDlg::ID_EDIT_YARD);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(id, 10204);
    EXPECT_EQ(title.ToStdString(), "Free edge  Edge Length : 20.000 CM");
    EXPECT_EQ(fields[0], "0.00");
    EXPECT_EQ(fields[1], "2.00");
    EXPECT_EQ(fields[2], "0.00");
    EXPECT_EQ(fields[3], "0.00");
    EXPECT_EQ(fields[4], "1");
    EXPECT_EQ(corner, "Apeak corner");
    EXPECT_FALSE(distEnabled);
    EXPECT_TRUE(scale);
    EXPECT_FALSE(yardEnabled);
    EXPECT_FALSE(editEnabled);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Object(Top)->IsSelected());
    EXPECT_TRUE(messages->Shown().empty());
}

// Start 5 plus length 10 plus dist 6 gives 21, which exceeds the edge's 20. OK is refused with a
// message and the dialog stays modal. With dist 5 the sum is exactly 20, and the mul edge is
// recorded.
TEST_F(ToolSewMulEdgeTest, TooLongIsRefusedThenAScaledMulEdgeIsRecorded)
{
    OpenPiece();
    SelectTool(50003);
    wxString distAfterBevel;
    size_t refusals = 0;
    std::vector<Step> steps = PickTop([&](wxDialog* d) {
        Set(d, CMulEdgeDlg::ID_START_POS, "5");
        Set(d, CMulEdgeDlg::ID_EDGE_LENGTH, "10");
        Choose(d, MULEDGE::BEVEL);
        distAfterBevel = Value(d, CMulEdgeDlg::ID_CORNER_DIST);
        Set(d, CMulEdgeDlg::ID_CORNER_DIST, "6");
        PressButton(d, wxID_OK);
        refusals = messages->Shown().size();
        EXPECT_TRUE(d->IsModal());
        Set(d, CMulEdgeDlg::ID_CORNER_DIST, "5");
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(distAfterBevel, "1.00");
    ASSERT_EQ(refusals, 1u);
    EXPECT_EQ(messages->Shown()[0].text,
              "The mul edge length too large, it added the corner dist will greater than the edge length!");
    EXPECT_EQ(messages->Shown()[0].caption, "Information");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 20);
    // Step 20 reads as a grid, a text ("P" here), the edge id, a flag, the start 5, the corner
    // type (0 after Bevel), the dist 5, the width 2, the scale flag, and the length. Scaled, the
    // length is 10 / 20 = 0.5. The last int is -1 for a mul edge with no earlier record.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Grid().GetColumnCount(), 3);
    EXPECT_EQ(r.Text(), "P");
    EXPECT_EQ(r.Int(), Top);
    EXPECT_TRUE(r.Boolean());
    EXPECT_FLOAT_EQ(r.Float(), 5.0f);
    EXPECT_EQ(r.Int(), 0);
    EXPECT_FLOAT_EQ(r.Float(), 5.0f);
    EXPECT_FLOAT_EQ(r.Float(), 2.0f);
    EXPECT_TRUE(r.Boolean());
    EXPECT_FLOAT_EQ(r.Float(), 0.5f);
    EXPECT_EQ(r.Int(), -1);
    EXPECT_TRUE(r.AtEnd());
    MULEDGE stored;
    ASSERT_TRUE(Piece()->GetMulEdge(Top, &stored));
    EXPECT_FLOAT_EQ(stored.edgeLength, 0.5f);
}

TEST_F(ToolSewMulEdgeTest, ApeakCornerLeavesTheDistanceOut)
{
    OpenPiece();
    SelectTool(50003);
    wxString dist;
    std::vector<Step> steps = PickTop([&](wxDialog* d) {
        Set(d, CMulEdgeDlg::ID_EDGE_LENGTH, "4");
        Choose(d, MULEDGE::FILLET);
        Choose(d, MULEDGE::APEAK);
        dist = Value(d, CMulEdgeDlg::ID_CORNER_DIST);
        PressButton(d, wxID_OK);
    });
    // Choosing Fillet and then Apeak leaves the dist field at "0", and the step then carries no
    // dist: the width follows the corner type directly.
    EXPECT_EQ(dist, "0");
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    // These reads skip the grid, text, edge id, flag and start to reach the corner type.
    r.Grid();
    r.Text();
    r.Int();
    r.Boolean();
    r.Float();
    EXPECT_EQ(r.Int(), 1);
    EXPECT_FLOAT_EQ(r.Float(), 2.0f);
    EXPECT_TRUE(r.Boolean());
    // 0.2 is the typed length 4 taken as a share of the 20-long edge, because scale is on by
    // default.
    EXPECT_FLOAT_EQ(r.Float(), 0.2f);
    EXPECT_EQ(r.Int(), -1);
    EXPECT_TRUE(r.AtEnd());
}

// With scale off, the yard of 0.5 grades the three size columns as -0.5, 0, 0.5, and the length
// stays at an absolute 10. Opening the same edge again and setting length 0 records step 21, which
// holds only the text and the edge id, and removes the mul edge.
TEST_F(ToolSewMulEdgeTest, UnscaledLengthIsGradedAndLengthZeroRemovesIt)
{
    OpenPiece();
    SelectTool(50003);
    Step added = AddGraded();
    EXPECT_EQ(added.type, 20);
    StepReader r = added.Read();
    CGrid table = r.Grid();
    EXPECT_EQ(Row(table), (std::vector<float>{-0.5f, 0.0f, 0.5f}));
    r.Text();
    r.Int();
    r.Boolean();
    r.Float();
    EXPECT_EQ(r.Int(), 1);
    r.Float();
    EXPECT_FALSE(r.Boolean());
    EXPECT_FLOAT_EQ(r.Float(), 10.0f);

    std::vector<Step> steps = PickTop([](wxDialog* d) {
        Set(d, CMulEdgeDlg::ID_EDGE_LENGTH, "0");
        PressButton(d, wxID_OK);
    });
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 21);
    StepReader removed = steps[0].Read();
    EXPECT_EQ(removed.Text(), "P");
    EXPECT_EQ(removed.Int(), Top);
    EXPECT_TRUE(removed.AtEnd());
    MULEDGE none;
    EXPECT_FALSE(Piece()->GetMulEdge(Top, &none));
}

TEST_F(ToolSewMulEdgeTest, OpenedAgainOkKeepsTheRecordedGrades)
{
    OpenPiece();
    SelectTool(50003);
    AddGraded();
    // This is the action-list index of the step AddGraded just recorded. The re-recorded step
    // points back to it.
    const int firstIndex = m_canvas->GetActionList()->GetCount() - 1;
    wxString yard, length;
    std::vector<Step> steps = PickTop([&](wxDialog* d) {
        yard = Value(d, CMulEdgeDlg::ID_EDGE_YARD);
        length = Value(d, CMulEdgeDlg::ID_EDGE_LENGTH);
        PressButton(d, wxID_OK);
    });
    // On an existing mul edge the yard field opens empty and the length shows 10.00. OK keeps the
    // grid read from the earlier step, {-0.5, 0, 0.5}, instead of building one from the yard.
    EXPECT_EQ(yard, "");
    EXPECT_EQ(length, "10.00");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 20);
    StepReader r = steps[0].Read();
    EXPECT_EQ(Row(r.Grid()), (std::vector<float>{-0.5f, 0.0f, 0.5f}));
    r.Text();
    r.Int();
    r.Boolean();
    r.Float();
    r.Int();
    r.Float();
    r.Boolean();
    EXPECT_FLOAT_EQ(r.Float(), 10.0f);
    EXPECT_EQ(r.Int(), firstIndex);
}

// When the record an edge points to cannot be read as a whole step 20 table, opening it again
// builds a fresh table: primary "M" and the ramp -1, 0, 1. Two cases are shown: the index names
// record 0, a line step, or the record's size is cut to 12.
TEST_F(ToolSewMulEdgeTest, UnreadableRecordedTableOpensWithAFreshTable)
{
    OpenPiece();
    SelectTool(50003);
    AddGraded();
    CActionList* history = m_canvas->GetActionList();
    const int index = history->GetCount() - 1;
    MULEDGE edge;
    ASSERT_TRUE(Piece()->GetMulEdge(Top, &edge));

    // The record index names a line step.
    edge.stepIndex = 0;
    ASSERT_TRUE(Piece()->SetMulEdge(Top, &edge));
    auto reopened = [&] {
        std::vector<Step> steps = PickTop([](wxDialog* d) { PressButton(d, wxID_OK); });
        EXPECT_EQ(steps.size(), 1u);
        return steps.empty() ? CGrid() : steps[0].Read().Grid();
    };
    CGrid table = reopened();
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetPrimary(false), "M");
    EXPECT_EQ(Row(table), (std::vector<float>{-1.0f, 0.0f, 1.0f})); // the ramp of EdgeYard's 1

    // The step's table cut short.
    ASSERT_TRUE(Piece()->GetMulEdge(Top, &edge));
    edge.stepIndex = index;
    ASSERT_TRUE(Piece()->SetMulEdge(Top, &edge));
    // Shrinking the stored size cuts the step's table short, so reading it fails even though the
    // index now names the right record.
    history->GetRecord(index)->size = 12;
    table = reopened();
    EXPECT_EQ(table.GetPrimary(false), "M");
    EXPECT_EQ(Row(table), (std::vector<float>{-1.0f, 0.0f, 1.0f}));
}

// The dialog is built directly rather than through the tool. For edge id 999 the length is 0. OK
// with every default still returns wxID_OK, keeps scale on, leaves edgeLength at 0 and shows no
// message.
TEST_F(ToolSewMulEdgeTest, OkOnAnEdgeOfNoLengthDividesByNothing)
{
    OpenPiece();
    MULEDGE edge;
    edge.edgeId = 999; // no such object: its length counts as 0
    CGrid table;
    CMulEdgeDlg dialog(m_canvas, 10204, "CMulEdgeDlg");
    dialog.SetData(m_canvas, &edge, &table);
    ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_OK); });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(edge.scale);
    EXPECT_EQ(edge.edgeLength, 0.0f);
    EXPECT_TRUE(messages->Shown().empty());
}

// The rule behind the two cases above, without the dialog.
TEST_F(ToolSewMulEdgeTest, PrepareTableReadsOnlyAWholeStepTwentyTable)
{
    OpenPiece();
    CActionList* history = m_canvas->GetActionList();
    const CGrid& sizes = *history->GetGarment()->GetSizeGrid();
    CGrid table;
    // PrepareTable returns false for index -1, for record 0 (a line step) and for 1000 (past the
    // list). After the failed read of -1, the table is a fresh three-column, one-row grid whose
    // first cell is empty.
    EXPECT_FALSE(CToolSewMulEdge::PrepareTable(history->GetRecord(-1), sizes, table));
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetAsString(0, 0), "");
    EXPECT_FALSE(CToolSewMulEdge::PrepareTable(history->GetRecord(0), sizes, table)); // a line step
    EXPECT_FALSE(CToolSewMulEdge::PrepareTable(history->GetRecord(1000), sizes, table));
}

// The seam corner tool and the corner dialog: corners listed by the end
// nearer the pick, the dialog showing the first corner's treatment, the
// picture buttons choosing a type, and step 19.
#include <wx/radiobut.h>

#include "design/piece/EdgeCornerDlg.h"
#include "design/piece/ToolSewCorner.h"
#include "tests/design/piece/SeamPieceFixture.h"

namespace {
// Adds to the seam-piece fixture a typed view of the active corner tool and helpers that read the
// corner dialog's radio buttons by id.
class ToolSewCornerTest : public SeamPieceTest
{
protected:
    CToolSewCorner* Tool() const { return ToolTest::Tool<CToolSewCorner>(); }

    // Reads whether the radio button with this id in dialog d is on. The cast expects the window
    // found under the id to be a wxRadioButton.
    static bool Checked(wxWindow* d, int id) { return dynamic_cast<wxRadioButton*>(d->FindWindow(id))->GetValue(); }
    // Counts how many of the six corner-type buttons are on. The tests expect 1 when the dialog
    // opens, so the buttons behave as one exclusive group.
    static int CheckedCount(wxWindow* d)
    {
        int n = 0;
        for (int id : {CEdgeCornerDlg::ID_TURNOVER, CEdgeCornerDlg::ID_APEAK, CEdgeCornerDlg::ID_MIRROR,
                       CEdgeCornerDlg::ID_SOLID, CEdgeCornerDlg::ID_EXTEND, CEdgeCornerDlg::ID_NOANGLE})
            n += Checked(d, id) ? 1 : 0;
        return n;
    }
};
} // namespace

// On the first bottom edge, a click at x = 1 lies nearer the edge's start and gives nearStart
// true, and a click at x = 9 gives false. The same edge can be listed twice, once for each end.
// Clicking an end again removes only that entry. The edge stays selected while either of its ends
// is listed.
TEST_F(ToolSewCornerTest, BothEndsListedThenTheStartDroppedAlone)
{
    OpenPiece();
    SelectTool(50002);
    ASSERT_NE(Tool(), nullptr);
    Click(1, 0);
    Click(9, 0);
    ASSERT_EQ(Tool()->GetCorners().GetCount(), 2u);
    EXPECT_TRUE(Tool()->GetCorners().Item(0).nearStart);
    EXPECT_FALSE(Tool()->GetCorners().Item(1).nearStart);
    // The tool reports busy while the list holds entries. The last entry's removal at the end of
    // this test clears it.
    EXPECT_TRUE(Tool()->IsBusy());
    Click(1, 0);
    ASSERT_EQ(Tool()->GetCorners().GetCount(), 1u);
    EXPECT_FALSE(Tool()->GetCorners().Item(0).nearStart);
    EXPECT_TRUE(Object(BottomA)->IsSelected()); // its end is still listed
    Click(9, 0);
    EXPECT_EQ(Tool()->GetCorners().GetCount(), 0u);
    EXPECT_FALSE(Object(BottomA)->IsSelected());
    EXPECT_FALSE(Tool()->IsBusy());
}

TEST_F(ToolSewCornerTest, MirrorPictureChoosesMirrorAndStepNineteenListsTheCorners)
{
    OpenPiece();
    SelectTool(50002);
    Click(1, 0);
    Click(9, 0);
    // Steps recorded after this mark are the ones StepsSinceMark returns, so only the right
    // click's step is checked.
    Mark();
    int id = 0, checkedAtFirst = 0;
    bool noAngle = false, mirror = false, focused = false;
    wxString length, selected;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            id = d->GetId();
            noAngle = Checked(d, CEdgeCornerDlg::ID_NOANGLE);
            checkedAtFirst = CheckedCount(d);
            length = Value(d, CEdgeCornerDlg::ID_SEW_LENGTH);
            // Pressing the mirror picture checks the Mirror radio button, moves focus to the
            // length field and selects the field's text, as the results below show.
            PressButton(d, CEdgeCornerDlg::ID_MIRROR_PICTURE);
            mirror = Checked(d, CEdgeCornerDlg::ID_MIRROR);
            focused = wxWindow::FindFocus() == d->FindWindow(CEdgeCornerDlg::ID_SEW_LENGTH);
            selected = Text(d, CEdgeCornerDlg::ID_SEW_LENGTH)->GetStringSelection();
            Set(d, CEdgeCornerDlg::ID_SEW_LENGTH, "1.5");
            PressButton(d, wxID_OK);
        });
        Click(30, 15, Right);
    }
    EXPECT_EQ(id, 10196);
    EXPECT_TRUE(noAngle);
    // A corner with no treatment yet opens with No angle as the only checked type and a length of
    // 1.00.
    EXPECT_EQ(checkedAtFirst, 1);
    EXPECT_EQ(length, "1.00");
    EXPECT_TRUE(mirror);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "1.00");
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 19);
    // Step 19 reads as an int (5 after the mirror picture), the length as a float, the corner
    // count, then each corner's edge id and nearStart flag. The corners appear in pick order, so
    // here the start of BottomA comes first and its end second.
    StepReader r = steps[0].Read();
    EXPECT_EQ(uint32_t(r.Int()), 5u);
    EXPECT_FLOAT_EQ(r.Float(), 1.5f);
    ASSERT_EQ(r.Int(), 2);
    EXPECT_EQ(r.Int(), BottomA);
    EXPECT_TRUE(r.Boolean());
    EXPECT_EQ(r.Int(), BottomA);
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    // OK empties the tool's list once the step is recorded.
    EXPECT_EQ(Tool()->GetCorners().GetCount(), 0u);

    // The corner now reports its treatment, and the dialog shows it.
    Click(1, 0);
    bool shownMirror = false;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            shownMirror = Checked(d, CEdgeCornerDlg::ID_MIRROR);
            length = Value(d, CEdgeCornerDlg::ID_SEW_LENGTH);
            PressButton(d, wxID_CANCEL);
        });
        Click(30, 15, Right);
    }
    EXPECT_TRUE(shownMirror);
    EXPECT_EQ(length, "1.50");
}

// The solid picture leaves the length field enabled, and the turn-over picture disables it. The
// 0.7 typed before still goes into the step, after a first int of 2.
TEST_F(ToolSewCornerTest, TurnOverDisablesTheLengthWhichIsStillRecorded)
{
    OpenPiece();
    SelectTool(50002);
    Click(19, 0);
    Mark();
    bool enabledBefore = false, enabledAfter = true;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            Set(d, CEdgeCornerDlg::ID_SEW_LENGTH, "0.7");
            PressButton(d, CEdgeCornerDlg::ID_SOLID_PICTURE);
            enabledBefore = Enabled(d, CEdgeCornerDlg::ID_SEW_LENGTH);
            PressButton(d, CEdgeCornerDlg::ID_TURNOVER_PICTURE);
            enabledAfter = Enabled(d, CEdgeCornerDlg::ID_SEW_LENGTH);
            PressButton(d, wxID_OK);
        });
        Click(30, 15, Right);
    }
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 2);
    EXPECT_FLOAT_EQ(r.Float(), 0.7f);
}

// With nothing listed, a right click opens no dialog, because DialogsShown stays the same. Cancel
// records no step but still empties the list and deselects the edge.
TEST_F(ToolSewCornerTest, EmptyListOrCancelRecordsNothing)
{
    OpenPiece();
    SelectTool(50002);
    Mark();
    const int before = DialogsShown();
    Click(30, 15, Right);
    EXPECT_EQ(DialogsShown(), before);
    Click(1, 0);
    {
        ModalDialogDriver user([&](wxDialog* d) { PressButton(d, wxID_CANCEL); });
        Click(30, 15, Right);
    }
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(Tool()->GetCorners().GetCount(), 0u);
    EXPECT_FALSE(Object(BottomA)->IsSelected());
}

// A drag that crosses the first bottom edge lists one corner, with the end flag the selection
// gives. A click at the opposite end adds a second entry. The same drag again removes the entry
// with the same edge and end, so only the clicked end remains.
TEST_F(ToolSewCornerTest, RectangleTogglesTheCornerItsSelectionNames)
{
    OpenPiece();
    SelectTool(50002);
    Drag(4, -1, 6, 1); // crosses the first bottom edge
    ASSERT_EQ(Tool()->GetCorners().GetCount(), 1u);
    const bool flag = Tool()->GetCorners().Item(0).nearStart;
    // x = 9 is chosen when the drag gave the start and x = 1 otherwise, so the click always names
    // the other end.
    Click(flag ? 9.0f : 1.0f, 0); // the other end: a second entry
    EXPECT_EQ(Tool()->GetCorners().GetCount(), 2u);
    Drag(4, -1, 6, 1); // the same corner again: dropped
    ASSERT_EQ(Tool()->GetCorners().GetCount(), 1u);
    EXPECT_NE(Tool()->GetCorners().Item(0).nearStart, flag);
    EXPECT_TRUE(Object(BottomA)->IsSelected());
}

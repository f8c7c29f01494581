// The label tools on the canvas: placing a label on a piece or free on the
// drawing through the label dialog, moving one by dragging, editing one by
// a double click and deleting one by a right click.
#include "design/piece/ToolPieceLabel.h"

#include <cmath>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "design/tools/LabelFlagDlg.h"
#include "design/tools/ToolLabel.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

namespace {
// Fixture for the label tools: it opens one piece with or without two labels, reads labels back
// through the data manager's flag group, answers the label dialog and decodes the label record
// that steps 87 and 88 carry.
class ToolPieceLabelTest : public ToolTest
{
protected:
    // Piece "P", (0, 0) to (20, 10), whose bounding box is centred at
    // (10, 5); with a label "A" on it at that centre and, with labels, a
    // free label "F" at (2, 14).
    void OpenPiece(bool withLabels)
    {
        PieceSteps::PieceForm p;
        p.name = wxS("P");
        p.frame = {1, 2, 3, 4};
        p.keepOld = false;
        std::vector<std::pair<int, std::string>> steps = {{1, Steps::Rect(0, 0, "20", "10")},
                                                          {16, PieceSteps::Piece(p)}};
        // The two labels are added by replaying AddLabelStep records. The on-piece label "A" is
        // recorded first, so it is flag 0, and the free label "F" is flag 1; later cases pick them
        // by those indexes.
        if (withLabels)
        {
            CLabelFlag onPiece(nullptr);
            onPiece.SetPieceName(wxS("P"));
            onPiece.SetLabel(wxS("A"));
            onPiece.SetHeight(1);
            CLabelFlag free(nullptr);
            free.SetX(2);
            free.SetY(14);
            free.SetLabel(wxS("F"));
            free.SetHeight(1);
            steps.push_back({CToolLabelBase::AddLabelStep, PieceSteps::FlagRecord(onPiece)});
            steps.push_back({CToolLabelBase::AddLabelStep, PieceSteps::FlagRecord(free)});
        }
        Open(steps);
        // These ASSERTs sit in a void helper, so a failure returns only from OpenPiece; the
        // calling case still runs on.
        ASSERT_NE(Data()->GetPiece(wxS("P")), nullptr);
        ASSERT_EQ(Flags().GetCount(), withLabels ? 2 : 0);
    }

    CDataManage* Data() const { return m_canvas->GetDM(); }
    CFlagGroup& Flags() const { return Data()->GetFlags(); }
    // Yields null when flag i is not a CLabelFlag, because of the dynamic_cast.
    CLabelFlag* Label(int i) const { return dynamic_cast<CLabelFlag*>(Flags().GetFlag(i)); }

    // Answers the next label dialog: the text typed (none: left alone),
    // then OK or Cancel.
    static std::function<void(wxDialog*)> Answer(const wxString& text, int button = wxID_OK)
    {
        // Text and button are captured by value because the lambda runs later, when the modal
        // dialog opens. An empty text leaves the field as the dialog filled it, which is how a
        // case presses OK without changing anything.
        return [text, button](wxDialog* d) {
            if (!text.empty())
            {
                wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(CLabelFlagDlg::ID_LABEL));
                ASSERT_NE(field, nullptr);
                field->SetValue(text);
            }
            PressButton(d, button);
        };
    }

    // Reads a label record, with the fields the case checks.
    struct Record
    {
        int kind, colour, object, fromStart, genIndex;
        wxString piece;
        float x, y, height, angle;
        wxString text;
    };
    // The fields are read in the order the step writes them, so a change to the record layout must
    // be mirrored here. Callers then check AtEnd to prove nothing trails.
    static Record ReadRecord(StepReader& r)
    {
        Record l;
        l.kind = r.Int();
        l.colour = r.Int();
        l.object = r.Int();
        l.fromStart = r.Int();
        l.genIndex = r.Int();
        l.piece = r.Text();
        l.x = r.Float();
        l.y = r.Float();
        l.height = r.Float();
        l.angle = r.Float();
        l.text = r.Text();
        return l;
    }

    // Where the label "A" is picked: on the middle line of its text.
    static constexpr float LabelX = 10.2f;
    static constexpr float LabelY = 5.5f;
};
} // namespace

TEST_F(ToolPieceLabelTest, TwoPressesInAPieceAndOKAddALabelRelativeToThePiece)
{
    OpenPiece(false);
    ASSERT_NE(SelectTool(CToolPieceLabel::ToolId), nullptr);
    Mark();
    Click(12, 7.5f);
    EXPECT_TRUE(Tool<CToolPieceLabel>()->IsBusy());
    {
        ModalDialogDriver user(Answer(wxS("Hi")));
        Click(16, 7.5f);
    }
    // A default-built label gives the colour a new label is expected to carry.
    const CLabelFlag fresh(Data());
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 87);
    StepReader r = steps[0].Read();
    const Record l = ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(l.kind, 2);
    EXPECT_EQ(uint32_t(l.colour), fresh.GetColor());
    EXPECT_EQ(l.object, -1);
    EXPECT_EQ(l.fromStart, 1);
    EXPECT_EQ(l.genIndex, -1);
    EXPECT_EQ(l.piece, wxS("P"));
    // Clicks land on whole pixels, so positions are compared within one pixel in model units. The
    // anchor (12, 7.5) less the piece centre (10, 5) gives the expected offset (2, 2.5).
    const float pixel = m_canvas->PixelsToModel(1);
    EXPECT_NEAR(l.x, 2, pixel);
    EXPECT_NEAR(l.y, 2.5f, pixel);
    EXPECT_FLOAT_EQ(l.height, 0.5f);
    EXPECT_FLOAT_EQ(l.angle, 0);
    EXPECT_EQ(l.text, wxS("Hi"));
    // The label the step made, and no other.
    ASSERT_EQ(Flags().GetCount(), 1);
    EXPECT_EQ(Label(0)->GetLabel(), wxS("Hi"));
    EXPECT_FALSE(Tool<CToolPieceLabel>()->IsBusy());
}

TEST_F(ToolPieceLabelTest, TheAnchorKeepsFourDecimalsAndLiesInAPieceOrNothingHappens)
{
    OpenPiece(false);
    ASSERT_NE(SelectTool(CToolPieceLabel::ToolId), nullptr);
    CToolPieceLabel* tool = Tool<CToolPieceLabel>();
    Mark();
    const int shown = DialogsShown();
    Click(14, 14);
    ASSERT_TRUE(tool->IsBusy());
    // The expected anchor is (14, 14) sent to a pixel and back, the point the tool actually saw.
    // Rounding keeps four decimals, for example 14.00003 becomes 140000.3, then 140000, then 14.0.
    float x = float(At(14, 14).x), y = float(At(14, 14).y);
    ASSERT_TRUE(m_canvas->ScreenToModel(x, y));
    EXPECT_FLOAT_EQ(tool->GetAnchorX(), std::round(x * 10000) * 0.0001f);
    EXPECT_FLOAT_EQ(tool->GetAnchorY(), std::round(y * 10000) * 0.0001f);
    // Outside every piece the second press only resets.
    Click(17, 14);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(DialogsShown(), shown);
    // Cancel leaves no label behind.
    Click(5, 5);
    {
        ModalDialogDriver user(Answer(wxS("Gone"), wxID_CANCEL));
        // The press at (5, 8) is inside the piece, so the dialog opens; Cancel must still leave no
        // flag and no step.
        Click(5, 8);
    }
    EXPECT_EQ(DialogsShown(), shown + 1);
    EXPECT_EQ(Flags().GetCount(), 0);
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(ToolPieceLabelTest, ADragOfTwoPixelsKeepsTheLabelPickedAndThreeMoveItOnce)
{
    OpenPiece(true);
    ASSERT_NE(SelectTool(CToolPieceLabel::ToolId), nullptr);
    CToolPieceLabel* tool = Tool<CToolPieceLabel>();
    Mark();
    const wxPoint on = At(LabelX, LabelY);
    // A drag of (2, -2) pixels stays a pick, not a move. Escape then clears the pick, so the next
    // drag starts again from idle.
    DragPixels(on, on + wxPoint(2, -2));
    EXPECT_TRUE(StepsSinceMark().empty());
    EXPECT_EQ(tool->GetPickedLabel(), Label(0));
    EXPECT_TRUE(tool->IsBusy());
    Key(XK_Escape);
    EXPECT_FALSE(tool->IsBusy());

    DragPixels(on, on + wxPoint(3, 0));
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 88);
    StepReader r = steps[0].Read();
    // Step 88 starts with the index of the label it changes, then the full record.
    EXPECT_EQ(r.Int(), 0);
    const Record l = ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(l.piece, wxS("P"));
    EXPECT_EQ(l.text, wxS("A"));
    const float threePixels = m_canvas->PixelsToModel(3);
    // Label "A" sat on the piece centre, so its offset after moving is the drag itself: 3 pixels
    // in x and 0 in y. The tolerance is a sixth of that.
    EXPECT_NEAR(l.x, threePixels, threePixels / 6);
    EXPECT_NEAR(l.y, 0, threePixels / 6);
    // The step moved the label, and only the step.
    EXPECT_FLOAT_EQ(Label(0)->GetX(), l.x);
    EXPECT_FLOAT_EQ(Label(0)->GetY(), l.y);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(tool->GetPickedLabel(), nullptr);
}

TEST_F(ToolPieceLabelTest, ADoubleClickEditsALabelAndRecordsOnlyAChange)
{
    OpenPiece(true);
    struct ToolCase
    {
        int id;
        float x, y;
        int index;
    };
    // Both tools edit by double click. The free label "F" at (2, 14) is hit at (2.2, 14.5) and is
    // flag 1.
    for (const ToolCase& c : {ToolCase{CToolPieceLabel::ToolId, LabelX, LabelY, 0},
                              ToolCase{CToolLabel::ToolId, 2.2f, 14.5f, 1}})
    {
        // Failures in the loop are tagged with the tool id.
        SCOPED_TRACE(c.id);
        CToolBase* tool = SelectTool(c.id);
        ASSERT_TRUE(c.id == CToolLabel::ToolId ? dynamic_cast<CToolLabel*>(tool) != nullptr
                                               : dynamic_cast<CToolPieceLabel*>(tool) != nullptr);
        Mark();
        {
            ModalDialogDriver user(Answer(wxString()));
            // Unchanged text with OK must record nothing; only the second edit, to "B", makes a
            // step.
            DoubleClick(c.x, c.y);
        }
        EXPECT_TRUE(StepsSinceMark().empty());
        {
            ModalDialogDriver user(Answer(wxS("B")));
            DoubleClick(c.x, c.y);
        }
        std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, 88);
        StepReader r = steps[0].Read();
        EXPECT_EQ(r.Int(), c.index);
        EXPECT_EQ(ReadRecord(r).text, wxS("B"));
        EXPECT_EQ(Label(c.index)->GetLabel(), wxS("B"));
        EXPECT_FALSE(Label(c.index)->IsSelected());
        EXPECT_EQ(Flags().GetCount(), 2);
        EXPECT_FALSE(Tool<CToolBase>()->IsBusy());
    }
}

TEST_F(ToolPieceLabelTest, ARightClickDeletesTheLabelUnderItUnlessAnchored)
{
    OpenPiece(true);
    ASSERT_NE(SelectTool(CToolPieceLabel::ToolId), nullptr);
    Mark();
    // (15, 2) is inside the piece but off any label, and (14, 14) is on empty canvas, so neither
    // right click deletes anything.
    Click(15, 2, Right);
    Click(14, 14, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
    Click(15, 2);
    ASSERT_TRUE(Tool<CToolBase>()->IsBusy());
    // While an anchor is pending, a right click on a label only drops the anchor. Only the next
    // right click deletes.
    Click(LabelX, LabelY, Right);
    EXPECT_FALSE(Tool<CToolBase>()->IsBusy());
    EXPECT_TRUE(StepsSinceMark().empty());
    Click(LabelX, LabelY, Right);
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    // Step 23 carries the index of the deleted label alone. Label "F" then moves down to index 0.
    EXPECT_EQ(steps[0].type, 23);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Int(), 0);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(Flags().GetCount(), 1);
    EXPECT_EQ(Label(0)->GetLabel(), wxS("F"));
}

TEST_F(ToolPieceLabelTest, TheFreeLabelToolPlacesALabelAtTheFirstPress)
{
    OpenPiece(false);
    ASSERT_NE(dynamic_cast<CToolLabel*>(SelectTool(CToolLabel::ToolId)), nullptr);
    Mark();
    // (1, 1) is inside piece P, yet the free label tool records no piece name and places the label
    // at this first press, not at (6, 1).
    Click(1, 1);
    {
        ModalDialogDriver user(Answer(wxS("Free")));
        Click(6, 1);
    }
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 87);
    StepReader r = steps[0].Read();
    const Record l = ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(l.piece, wxString());
    const float pixel = m_canvas->PixelsToModel(1);
    EXPECT_NEAR(l.x, 1, pixel);
    EXPECT_NEAR(l.y, 1, pixel);
    EXPECT_FLOAT_EQ(l.angle, 0);
    EXPECT_EQ(l.text, wxS("Free"));
    EXPECT_FALSE(Tool<CToolBase>()->IsBusy());
}

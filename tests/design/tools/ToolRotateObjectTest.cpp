// The rotate tool: three caught points, or the caught centre and the
// rotate dialog, whose previews leave the drawing as it was.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "design/canvas/CatchPoint.h"
#include "design/tools/RotateObjDlg.h"
#include "design/tools/ToolRotateObject.h"
#include "tests/design/tools/SelectFixture.h"

namespace {
// Fixture that adds rotate-tool helpers to SelectToolTest: picking the tool, setting up a line
// with its centre, driving the catch strip and filling in the rotate dialog.
class ToolRotateObjectTest : public SelectToolTest
{
protected:
    CToolRotateObject* Rotate()
    {
        // Switches the canvas to the rotate tool; if the active tool is not a CToolRotateObject,
        // the expectation fails and null is returned.
        CToolRotateObject* tool = dynamic_cast<CToolRotateObject*>(SelectTool(CToolRotateObject::ToolId));
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // The free line selected at its foot, the selection closed and the
    // centre caught at the foot.
    void LineWithCentre(CToolRotateObject* tool)
    {
        // The box around (20, 0) takes only the free line. The right click already leaves one
        // entry in the points list, so the centre caught at (20, 0) is the second. A failed ASSERT
        // here leaves only this helper, not the calling test.
        Drag(19, -1, 21, 1);
        ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
        Click(30, 20, Right);
        ASSERT_EQ(tool->GetPoints().GetCount(), 1u);
        Click(20, 0);
        ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    }

    // The catch strip's mode picked as the user picks it, with that text.
    void Strip(int mode, const char* text)
    {
        // wxChoice::SetSelection sends no event, so a wxEVT_CHOICE is built and processed by hand
        // to make the frame react as it would to the user. The final check confirms that the
        // canvas took the mode.
        wxChoice* choice = wxDynamicCast(m_frame->FindWindow(CMainFrame::ID_CATCH_MODE), wxChoice);
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(mode);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetInt(mode);
        pick.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(pick);
        SetCatchText(wxString::FromUTF8(text));
        ASSERT_EQ(m_canvas->GetCatchMode(), mode);
    }

    static void TypeAngle(wxDialog* d, const char* text)
    {
        // wxTextCtrl::SetValue raises wxEVT_TEXT, so each typed angle reaches the dialog's
        // handlers just as typing would.
        wxTextCtrl* angle = dynamic_cast<wxTextCtrl*>(d->FindWindow(CRotateObjDlg::ID_ANGLE));
        ASSERT_NE(angle, nullptr);
        angle->SetValue(wxString::FromUTF8(text));
    }

    static void Check(wxDialog* d, int id)
    {
        // wxCheckBox::SetValue raises no event, so the checkbox event, with its int set to 1 for
        // checked, is sent explicitly.
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(d->FindWindow(id));
        ASSERT_NE(box, nullptr);
        box->SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetEventObject(box);
        click.SetInt(1);
        box->GetEventHandler()->ProcessEvent(click);
    }
};
} // namespace

TEST_F(ToolRotateObjectTest, ThreeClicksTurnAPieceNamedOnce)
{
    OpenPieceAndLine();
    CToolRotateObject* tool = Rotate();
    // A box inside the piece takes all five of its objects. The right click then ends the
    // selection.
    Drag(4, 4, 6, 6);
    ASSERT_EQ(tool->GetSelection().GetCount(), 5u);
    Mark();
    // Clicks before the right click select; after it they catch.
    Click(30, 20, Right);
    Click(0, 0);
    Click(10, 0);
    // Centre (0,0), then (10,0); the third click at (0,10) completes the turn and records the
    // step.
    EXPECT_EQ(tool->GetPoints().GetCount(), 3u);
    Click(0, 10);
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, CToolRotateObject::StepByPoints);
    StepReader r = steps[0].Read();
    std::vector<int> freeIds;
    std::vector<wxString> pieces;
    ReadSplit(r, freeIds, pieces);
    EXPECT_TRUE(freeIds.empty());
    EXPECT_EQ(pieces, std::vector<wxString>{wxS("Front")});
    // The three caught points follow the split, each with a non-zero method kind.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(r.Method().GetKind(), 0) << i;
    // The flag after the points is false here; in the dialog step the same slot carries the keep
    // box.
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_EQ(tool->GetPoints().GetCount(), 0u);
    // A quarter turn counter-clockwise about the corner.
    float x1 = 1e9f, x2 = -1e9f;
    for (int id : PieceObjects(Front()))
        for (int k = 0; k < Data()->GetObject(id)->NumPoints(); ++k)
        {
            x1 = std::min(x1, Data()->GetObject(id)->Point(k)->x());
            x2 = std::max(x2, Data()->GetObject(id)->Point(k)->x());
        }
    EXPECT_NEAR(x1, -10, 0.05);
    EXPECT_NEAR(x2, 0, 0.05);
}

TEST_F(ToolRotateObjectTest, TheDialogRecordsTheNegatedAngleAndItsPreviewsChangeNothing)
{
    OpenPieceAndLine();
    CToolRotateObject* tool = Rotate();
    const int line = ObjectFrom(20, 0);
    // The pass runs once without keep and once with it. The kept pass leaves the original standing
    // for the final check.
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep);
        LineWithCentre(tool);
        // The size snapshot is taken before the dialog opens. Every preview typed inside must
        // leave it unchanged.
        const std::string before = SizeBytes();
        Mark();
        {
            // The driver must exist before Return opens the modal dialog, and it goes out of scope
            // before the steps are read.
            ModalDialogDriver user([&](wxDialog* d) {
                EXPECT_EQ(d->GetId(), CToolRotateObject::DialogId);
                EXPECT_EQ(d->GetTitle(), wxS("Rotate Objects"));
                // The angles pass through 45 and 0 before ending on 90, which is the value that
                // gets recorded.
                for (const char* angle : {"90", "45", "0", "90"})
                {
                    TypeAngle(d, angle);
                    EXPECT_EQ(SizeBytes(), before) << angle;
                }
                if (keep)
                    Check(d, CRotateObjDlg::ID_KEEP);
                PressButton(d, wxID_OK);
            });
            Key(XK_Return);
        }
        const std::vector<Step> steps = StepsSinceMark();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, CToolRotateObject::StepByAngle);
        StepReader r = steps[0].Read();
        std::vector<int> freeIds;
        std::vector<wxString> pieces;
        ReadSplit(r, freeIds, pieces);
        EXPECT_EQ(freeIds, std::vector<int>{line});
        EXPECT_TRUE(pieces.empty());
        EXPECT_NE(r.Method().GetKind(), 0);
        // The typed 90 is stored negated, as -90.
        EXPECT_FLOAT_EQ(r.Float(), -90.0f);
        EXPECT_EQ(r.Boolean(), keep);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_TRUE(tool->GetSelection().IsEmpty());
        EXPECT_EQ(tool->GetPoints().GetCount(), 0u);
    }
    // Turned clockwise a quarter about its foot, the line lies along +x;
    // the kept one still stands.
    EXPECT_NE(ObjectFrom(20, 0), -1);
}

TEST_F(ToolRotateObjectTest, CancelAndTheCloseBoxRecordNothingAndLeaveTheDrawing)
{
    OpenPieceAndLine();
    CToolRotateObject* tool = Rotate();
    // One pass closes the dialog with Cancel, the other with the close box. Both must leave no
    // step, no selection, no points and an idle tool.
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox);
        LineWithCentre(tool);
        const std::string before = SizeBytes();
        Mark();
        {
            ModalDialogDriver user([&](wxDialog* d) {
                TypeAngle(d, "90");
                TypeAngle(d, "45");
                if (closeBox)
                    d->Close();
                else
                    PressButton(d, wxID_CANCEL);
            });
            Key(XK_Return);
        }
        EXPECT_TRUE(StepsSinceMark().empty());
        EXPECT_EQ(SizeBytes(), before);
        EXPECT_TRUE(tool->GetSelection().IsEmpty());
        EXPECT_EQ(tool->GetPoints().GetCount(), 0u);
        EXPECT_FALSE(tool->IsBusy());
    }
    // Enter without a centre opens nothing.
    Drag(19, 4, 21, 6);
    const int shown = DialogsShown();
    Key(XK_Return);
    Click(30, 20, Right);
    Key(XK_Return);
    EXPECT_EQ(DialogsShown(), shown);
}

TEST_F(ToolRotateObjectTest, ACentreThatDoesNotEvaluateIsNotTaken)
{
    OpenPieceAndLine();
    CToolRotateObject* tool = Rotate();
    Drag(19, -1, 21, 1);
    Click(30, 20, Right);
    ASSERT_EQ(tool->GetPoints().GetCount(), 1u);
    // A ratio far beyond the line lies nowhere in the model.
    Strip(CCatchPoint::ModeScale, "100000000");
    Click(20, 6);
    EXPECT_EQ(tool->GetPoints().GetCount(), 1u);
    Mark();
    const int shown = DialogsShown();
    Key(XK_Return);
    EXPECT_EQ(DialogsShown(), shown);
    // A sound ratio is taken.
    Strip(CCatchPoint::ModeScale, "0.5");
    Click(20, 6);
    ASSERT_EQ(tool->GetPoints().GetCount(), 2u);
    float x = 0, y = 0;
    // CalcPoint evaluates the stored catch method against the canvas and returns whether it
    // succeeded.
    EXPECT_TRUE(CCatchPoint::CalcPoint(&tool->GetPoints().Item(1), &x, &y, m_canvas));
    EXPECT_NEAR(y, 5, 1e-3);
    // Neither the rejected catch, the Return without a dialog nor the accepted centre records a
    // step.
    EXPECT_TRUE(StepsSinceMark().empty());
}

// The point grading tool: the offer to convert a parametric garment to
// free-hand, targets selected by click and box, rules edited and applied
// through the dialog, references picked, axes turned on the canvas, rules
// deleted and gradable points inserted.
#include "design/grading/ToolPointYard.h"

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/tglbtn.h>

#include "design/canvas/AccComboBox.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/YardDlg.h"
#include "design/tools/ToolZoom.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "tests/design/grading/YardToolFixture.h"

namespace {
// Fixture for the point grading tool. OpenFront must run first in each test, because Button and
// ChooseMethod work on the dlg it stores.
class ToolPointYardTest : public YardToolTest
{
protected:
    // The garment converted to free-hand, the tool current.
    CToolPointYard* OpenFront(bool flags = false)
    {
        OpenFrontSteps(flags);
        // The answer is queued before the tool is chosen, since choosing it asks about the
        // conversion and the recorder replies with the queued answer.
        messages->Answer(wxYES);
        SelectTool(50080);
        CToolPointYard* tool = Tool<CToolPointYard>();
        EXPECT_NE(tool, nullptr);
        // dlg stays null when no tool was made; callers assert on the returned tool before using
        // dlg.
        if (tool)
            dlg = tool->GetDialog();
        return tool;
    }

    // A dialog button pressed, as its click sends it.
    void Button(int id)
    {
        wxWindow* button = dlg->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        // The insert button is a toggle, so it gets a toggle event with SetInt(1), meaning
        // pressed; every other id gets a plain button event. Sending it through the button's own
        // handler reaches the dialog as a click would, without moving the pointer.
        wxCommandEvent event(id == CYardDlg::ID_INSERT_YARD ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, id);
        event.SetEventObject(button);
        if (id == CYardDlg::ID_INSERT_YARD)
            event.SetInt(1);
        button->GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    void ChooseMethod(int method)
    {
        // The choice list counts from 0 while method values count from 1, so method 3 is row 2.
        // SetSelection raises no event, so the choice event is sent by hand for the dialog to
        // react.
        dlg->m_methodList->SetSelection(method - 1);
        wxCommandEvent event(wxEVT_CHOICE, CYardDlg::ID_METHOD);
        event.SetInt(method - 1);
        event.SetEventObject(dlg->m_methodList);
        dlg->m_methodList->GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    CYardDlg* dlg = nullptr;
};

TEST_F(ToolPointYardTest, DecliningTheConversionLeavesTheGarmentAndTakesTheZoomTool)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    CActionList* history = m_app->GetGarment().GetActionList();
    // The step count before the answer, to show that declining neither adds nor removes a step.
    const int steps = history->GetCount();
    messages->Answer(wxNO);
    SelectTool(50080);
    ASSERT_EQ(messages->Shown().size(), 1u);
    const MessageBoxRecorder::Box& box = messages->Shown()[0];
    EXPECT_EQ(box.text, wxS("This garment is param design mode!\n System will convert this to freehand design mode!"));
    EXPECT_EQ(box.caption, wxS("Information"));
    // Both flags are masked in, so the check fails if the box lacks Yes/No buttons or does not
    // make No the default.
    EXPECT_EQ(box.style & (wxYES_NO | wxNO_DEFAULT), long(wxYES_NO | wxNO_DEFAULT));
    EXPECT_EQ(history->GetCount(), steps);
    // The action list is still in use, so the garment stays parametric.
    EXPECT_TRUE(m_app->GetGarment().IsUseActList());
    // Declining switches to the zoom tool instead of the grading tool.
    EXPECT_NE(Tool<CToolZoom>(), nullptr);
}

TEST_F(ToolPointYardTest, AcceptingTheConversionMakesTheGarmentFreeHand)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    wxCommandEvent angleMode(wxEVT_CHOICE, CMainFrame::ID_CATCH_MODE);
    // Catch mode is set to 2 first, so the check for 0 after the conversion shows that the
    // conversion resets it.
    angleMode.SetInt(2);
    m_frame->GetEventHandler()->ProcessEvent(angleMode);
    messages->Answer(wxYES);
    SelectTool(50080);
    ASSERT_EQ(messages->Shown().size(), 1u);
    // Accepting empties the action list, stops the garment using it and disables the parametric
    // tool button.
    EXPECT_EQ(m_app->GetGarment().GetActionList()->GetCount(), 0);
    EXPECT_FALSE(m_app->GetGarment().IsUseActList());
    EXPECT_FALSE(m_panel->GetDesignBar()->GetToolEnabled(CDesignPanel::ID_PARAM));
    EXPECT_EQ(m_frame->GetCatchMode(), 0);
    CToolPointYard* tool = Tool<CToolPointYard>();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetDialog(), nullptr);
    // The dialog exists once the tool is current, but stays hidden until something is selected.
    EXPECT_FALSE(tool->GetDialog()->IsShown());
}
} // namespace

namespace {
TEST_F(ToolPointYardTest, AClickOnEmptyCanvasChangesNothing)
{
    Open({{2, Steps::Line(0, 0, 20, 0)}, {2, Steps::Line(20, 0, 20, 10)}});
    messages->Answer(wxYES);
    SelectTool(50080);
    CToolPointYard* tool = Tool<CToolPointYard>();
    ASSERT_NE(tool, nullptr);
    // (30, 20) lies beside both lines, so the click hits nothing.
    Click(30, 20);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_FALSE(tool->GetDialog()->IsShown());
    // With nothing selected the right button shows and hides the dialog.
    Click(30, 20, Right);
    EXPECT_TRUE(tool->GetDialog()->IsShown());
    Click(30, 20, Right);
    EXPECT_FALSE(tool->GetDialog()->IsShown());
}
} // namespace

namespace {
TEST_F(ToolPointYardTest, ConvertingFrontGivesEveryObjectEndARule)
{
    ASSERT_NE(OpenFront(), nullptr);
    EXPECT_EQ(History()->GetCount(), 0);
    EXPECT_FALSE(m_app->GetGarment().IsUseActList());
    CDataManage* base = History()->GetDM();
    CPiece* front = base->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);
    // Front is framed by four objects, and each must get a rule on its first and last point after
    // conversion.
    ASSERT_EQ(front->GetFrame().GetCount(), 4u);
    for (int object : front->GetFrame())
    {
        wxArrayInt points;
        base->GetObject(object)->GetPoints(&points);
        ASSERT_FALSE(points.IsEmpty());
        EXPECT_NE(Rules()->GetYard(points[0]), nullptr) << object;
        EXPECT_NE(Rules()->GetYard(points.Last()), nullptr) << object;
    }
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
}

TEST_F(ToolPointYardTest, AClickedCornerIsGradedByDoYardAndUndoneInOneStep)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 0);
    Click(20, 0);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    EXPECT_EQ(tool->GetSelection()[0], corner);
    EXPECT_TRUE(dlg->IsShown());
    // A new rule starts with the NORMAL method, which shows both step edits.
    EXPECT_EQ(dlg->GetMethod(), int(CYardMethod::NORMAL));
    EXPECT_TRUE(dlg->m_horzEdit->IsShown());
    EXPECT_TRUE(dlg->m_vertEdit->IsShown());

    dlg->m_horzEdit->SetValue(wxS("0.5"));
    Settle();
    // The value 0.5 fills the horizontal column row by row as 0.5 * (row - 2), giving -1 for XS up
    // to 1 for XL, with M at 0.
    EXPECT_EQ(Column(*dlg->m_gridWnd, 0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_TRUE(dlg->m_gridWnd->IsHorzChanged());
    // Nothing reaches the garment before "Do Yard".
    EXPECT_EQ(Across(corner), (std::vector<float>{20, 20, 20, 20, 20}));

    Button(CYardDlg::ID_DO_YARD);
    CYardMethod* rule = Rules()->GetYard(corner);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetX(), wxS("0.5"));
    EXPECT_EQ(Column(*rule->GetGrid(), 0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
    // Across gives the corner's x in each size from XS to XL: 20 plus each step, so 19 to 21. The
    // y values, read with true, stay 0.
    EXPECT_EQ(Across(corner), (std::vector<float>{19, 19.5f, 20, 20.5f, 21}));
    EXPECT_EQ(Across(corner, true), (std::vector<float>{0, 0, 0, 0, 0}));

    // One Undo takes back the whole Do Yard: every size returns to 20, and the rule remains with
    // an empty X.
    History()->Undo();
    EXPECT_EQ(Across(corner), (std::vector<float>{20, 20, 20, 20, 20}));
    ASSERT_NE(Rules()->GetYard(corner), nullptr);
    EXPECT_EQ(Rules()->GetYard(corner)->GetX(), wxString());
}

TEST_F(ToolPointYardTest, AReferenceLineIsPickedAndAMirroredAxisApplied)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 0);
    Click(20, 0);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    ChooseMethod(CYardMethod::VERT_PARALLEL);
    EXPECT_FALSE(dlg->m_horzEdit->IsShown());
    // The method change reaches the working set's copy of the rule at once, before any Do Yard.
    EXPECT_EQ(tool->GetWorkingSet()->GetYard(corner)->GetMethod(), CYardMethod::VERT_PARALLEL);

    // A click on the top line picks it: nothing else is selected.
    const int top = History()->GetDM()->HitTest(false, 10, 10, 0.01f)->GetID();
    // With a method that needs a line, a click on one sets the rule's first parameter instead of
    // changing the selection.
    Click(10, 10);
    EXPECT_EQ(tool->GetSelection().GetCount(), 1u);
    EXPECT_EQ(tool->GetWorkingSet()->GetYard(corner)->GetParam(0), top);
    // Picked, not yet the garment's.
    EXPECT_NE(Rules()->GetYard(corner)->GetParam(0), top);

    // Mirroring horizontally flips the x axis, so its first component is -1 once Do Yard copies
    // the working rule to the garment.
    Button(CYardDlg::ID_MIRROR_HORZ);
    Button(CYardDlg::ID_DO_YARD);
    CYardMethod* rule = Rules()->GetYard(corner);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetMethod(), CYardMethod::VERT_PARALLEL);
    EXPECT_EQ(rule->GetParam(0), top);
    const std::vector<float> axes = Axes(rule);
    EXPECT_NEAR(axes[0], -1, 1e-5);
    EXPECT_NEAR(axes[1], 0, 1e-5);
}

TEST_F(ToolPointYardTest, PointDistancePicksAlternatePointAndObject)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 10);
    Click(20, 10);
    ChooseMethod(CYardMethod::POINT_DISTANCE);
    // Choosing POINT_DISTANCE starts the pick sequence at phase 1, which waits for a point.
    EXPECT_EQ(tool->GetDistancePhase(), 1);
    // A point first, then an object.
    Click(0, 0);
    EXPECT_EQ(tool->GetWorkingSet()->GetYard(corner)->GetParam(0), PointAt(0, 0));
    // The point sets parameter 0 and moves on to phase 2, which waits for an object.
    EXPECT_EQ(tool->GetDistancePhase(), 2);
    const int bottom = History()->GetDM()->HitTest(false, 10, 0, 0.01f)->GetID();
    Click(10, 0);
    EXPECT_EQ(tool->GetWorkingSet()->GetYard(corner)->GetParam(1), bottom);
    // The object sets parameter 1 and returns to phase 1, so the sequence can repeat.
    EXPECT_EQ(tool->GetDistancePhase(), 1);
    // A pick that finds nothing selects instead (here: nothing) and keeps
    // the phase.
    Click(10, 5);
    // (10, 5) is inside the piece but on no line. The pick falls through to selection, which also
    // finds nothing, and the corner stays selected.
    EXPECT_EQ(tool->GetDistancePhase(), 1);
    EXPECT_EQ(tool->GetSelection().GetCount(), 1u);
}

TEST_F(ToolPointYardTest, ACtrlClickAndAPressAboveTurnTheAxesUp)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 10);
    Hold(XK_Control_L);
    Click(20, 10);
    LetGo(XK_Control_L);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    // Ctrl with the click selects the corner and then waits for a direction to turn its axes to.
    EXPECT_EQ(tool->GetState(), CToolPointYard::TurnPending);
    // A move only previews the turn.
    const wxPoint above = At(20, 10) - wxPoint(0, 40);
    MoveToPixel(above);
    ExpectAxes(tool->GetWorkingSet()->GetYard(corner), {1, 0, 0, 1});
    Press();
    // The press 40 pixels above fixes the x axis pointing up and moves on to axis editing; the
    // release leaves that state.
    EXPECT_EQ(tool->GetState(), CToolPointYard::EditAxes);
    Release();
    EXPECT_EQ(tool->GetState(), CToolPointYard::EditAxes);

    // The y axis now points left: its handle, 60 pixels out, dragged down.
    MoveToPixel(At(20, 10) - wxPoint(60, 0));
    Press();
    // A press on the y handle starts a drag; the release ends it and returns to axis editing.
    EXPECT_EQ(tool->GetState(), CToolPointYard::DragY);
    MoveToPixel(At(20, 10) + wxPoint(0, 40));
    Release();
    EXPECT_EQ(tool->GetState(), CToolPointYard::EditAxes);

    Button(CYardDlg::ID_DO_YARD);
    // Applied as x axis (0, 1) and y axis (0, -1): client y grows downward, so the drag below the
    // point turned the y axis down.
    ExpectAxes(Rules()->GetYard(corner), {0, 1, 0, -1});

    // The right button leaves axis editing and shows the rule.
    Click(25, 15, Right);
    // The right button leaves axis editing for selection and keeps the dialog up.
    EXPECT_EQ(tool->GetState(), CToolPointYard::Selecting);
    EXPECT_TRUE(dlg->IsShown());
}

TEST_F(ToolPointYardTest, EscDropsAnAxisTurnNotApplied)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 10);
    // The axes before any edit, to compare with after Escape.
    const std::vector<float> before = Axes(Rules()->GetYard(corner));
    Hold(XK_Control_L);
    Click(20, 10);
    LetGo(XK_Control_L);
    ClickPixel(At(20, 10) - wxPoint(0, 40));
    EXPECT_EQ(tool->GetState(), CToolPointYard::EditAxes);
    // Escape drops the unapplied turn together with the selection, so the Do Yard after it has
    // nothing to apply and the rule keeps its axes.
    Key(XK_Escape);
    EXPECT_EQ(tool->GetState(), CToolPointYard::Selecting);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    Button(CYardDlg::ID_DO_YARD);
    ExpectAxes(Rules()->GetYard(corner), before);
}

TEST_F(ToolPointYardTest, ABoxSelectsPointsNotchesAndCutFlagsAClickNoFlag)
{
    CToolPointYard* tool = OpenFront(true);
    ASSERT_NE(tool, nullptr);
    CFlagGroup& flags = History()->GetDM()->GetFlags();
    wxArrayInt flagKeys;
    // Only FLAG_NORMAL and FLAG_CUTTER flags are expected in a box selection. Each key is the
    // flag's index minus FlagKeyBase, the form the selection stores.
    for (int i = 0; i < flags.GetCount(); ++i)
        if (flags.GetFlag(i)->GetStyle() == FLAG_NORMAL || flags.GetFlag(i)->GetStyle() == FLAG_CUTTER)
            flagKeys.Add(i - CYardMethod::FlagKeyBase);
    ASSERT_GE(flagKeys.GetCount(), 2u);

    // The box from (-2, -2) to (22, 12) encloses the whole piece, so all four corners and every
    // flag are inside.
    Drag(-2, -2, 22, 12);
    const wxArrayInt& picked = tool->GetSelection();
    for (const auto& p : {std::pair<float, float>{0, 0}, {20, 0}, {20, 10}, {0, 10}})
        EXPECT_NE(picked.Index(PointAt(p.first, p.second)), wxNOT_FOUND) << p.first << "," << p.second;
    for (int key : flagKeys)
        EXPECT_NE(picked.Index(key), wxNOT_FOUND) << key;
    EXPECT_TRUE(dlg->IsShown());

    // A click on the notch selects nothing: flags only come with a box.
    Key(XK_Escape);
    ASSERT_TRUE(tool->GetSelection().IsEmpty());
    // The notch at (5, 0) lies on the bottom line.
    Click(5, 0);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());

    // A Ctrl-box around the notch alone selects it as a box does: flags
    // have no axes to turn.
    Hold(XK_Control_L);
    Drag(3, -1, 7, 1);
    LetGo(XK_Control_L);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    // A key below zero is a flag, not a point.
    EXPECT_LT(tool->GetSelection()[0], 0);
    EXPECT_EQ(tool->GetState(), CToolPointYard::Selecting);
    EXPECT_TRUE(dlg->IsShown());
}

TEST_F(ToolPointYardTest, DeleteYardAsksAndPutsThePointBack)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 0);
    Click(20, 0);
    dlg->m_horzEdit->SetValue(wxS("0.5"));
    Button(CYardDlg::ID_DO_YARD);
    ASSERT_EQ(Across(corner), (std::vector<float>{19, 19.5f, 20, 20.5f, 21}));

    // Answering No keeps the rule but still clears the selection, so the corner is clicked again
    // below.
    messages->Answer(wxNO);
    Button(CYardDlg::ID_DELETE_YARD);
    // Two boxes in all: the conversion question from OpenFront, then the delete question.
    ASSERT_EQ(messages->Shown().size(), 2u);
    EXPECT_EQ(messages->Shown()[1].text, wxS("Are you sure to delete yard ?"));
    EXPECT_EQ(messages->Shown()[1].caption, wxS("Information"));
    EXPECT_NE(Rules()->GetYard(corner), nullptr);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());

    Click(20, 0);
    messages->Answer(wxYES);
    Button(CYardDlg::ID_DELETE_YARD);
    // Yes removes the rule and the corner's steps, putting it back at x 20 in every size.
    EXPECT_EQ(Rules()->GetYard(corner), nullptr);
    EXPECT_EQ(Across(corner), (std::vector<float>{20, 20, 20, 20, 20}));
}

TEST_F(ToolPointYardTest, InsertModeAddsAGradablePointUntilARightPress)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    Button(CYardDlg::ID_INSERT_YARD);
    ASSERT_TRUE(tool->IsInserting());
    const int bottom = History()->GetDM()->HitTest(false, 10, 0, 0.01f)->GetID();

    // At an end, and beside the piece: nothing.
    Click(0.01f, 0);
    // (0.01, 0) is at the line's end, and (10, -3) misses the piece. Neither inserts, and insert
    // mode stays on.
    Click(10, -3);
    EXPECT_TRUE(History()->GetDM()->GetObject(bottom)->IsLine());
    EXPECT_TRUE(tool->IsInserting());

    // A click mid-line inserts a point there in every size's data and turns the line into a
    // three-point spline.
    Click(10, 0);
    EXPECT_TRUE(tool->IsInserting());
    for (const char* size : {"XS", "S", "M", "L", "XL"})
    {
        SCOPED_TRACE(size);
        CDataManage* store = m_canvas->GetSizeDM(size);
        ASSERT_NE(store, nullptr);
        CDataObj* object = store->HitTest(false, 10, 0, 0.01f);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsSpline());
        wxArrayInt points;
        object->GetPoints(&points);
        ASSERT_EQ(points.GetCount(), 3u);
        CPointF* middle = store->GetPoint(points[1]);
        ASSERT_NE(middle, nullptr);
        // The inserted middle point has yard type 2, sits at (10, 0) in each size and is
        // registered as a gradable point of Front.
        EXPECT_EQ(middle->GetYardType(), 2);
        EXPECT_NEAR(middle->x(), 10, 1e-3);
        EXPECT_NEAR(middle->y(), 0, 1e-3);
        EXPECT_TRUE(store->GetPiece(wxS("Front"))->IsYardPt(points[1]));
    }

    // The inserted point clicked again: nothing more is inserted.
    Click(10, 0);
    wxArrayInt points;
    History()->GetDM()->HitTest(false, 10, 0, 0.01f)->GetPoints(&points);
    EXPECT_EQ(points.GetCount(), 3u);

    // A right press ends insert mode.
    Click(15, 5, Right);
    EXPECT_FALSE(tool->IsInserting());
}

TEST_F(ToolPointYardTest, ShiftAddsTargetsAndReselectingOneDropsItsEdits)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int first = PointAt(20, 0), second = PointAt(20, 10);
    Click(20, 0);
    Button(CYardDlg::ID_MIRROR_HORZ);
    // The mirror reaches only the working copy of the first corner's rule.
    ASSERT_NEAR(Axes(tool->GetWorkingSet()->GetYard(first))[0], -1, 1e-5);

    Hold(XK_Shift_L);
    Click(20, 10);
    LetGo(XK_Shift_L);
    // Shift keeps the first pick, appends the second after it, and keeps the first pick's
    // unapplied mirror.
    ASSERT_EQ(tool->GetSelection().GetCount(), 2u);
    EXPECT_EQ(tool->GetSelection()[0], first);
    EXPECT_EQ(tool->GetSelection()[1], second);
    EXPECT_NEAR(Axes(tool->GetWorkingSet()->GetYard(first))[0], -1, 1e-5);

    Hold(XK_Shift_L);
    // Shift-clicking a point already selected keeps it selected but rebuilds its working rule from
    // the garment, which drops the mirror.
    Click(20, 0);
    LetGo(XK_Shift_L);
    EXPECT_EQ(tool->GetSelection().GetCount(), 2u);
    EXPECT_NEAR(Axes(tool->GetWorkingSet()->GetYard(first))[0], 1, 1e-5);

    // The right button drops the selection and its edits.
    Button(CYardDlg::ID_MIRROR_VERT);
    Click(30, 20, Right);
    EXPECT_TRUE(tool->GetSelection().IsEmpty());
    EXPECT_EQ(tool->GetWorkingSet()->GetCount(), 0);
    // The vertical mirror was never applied: the second corner's y axis in the garment still has 1
    // as its last component.
    EXPECT_NEAR(Axes(Rules()->GetYard(second))[3], 1, 1e-5);
}

TEST_F(ToolPointYardTest, ARuleWithASizeTooFewIsShownAndApplied)
{
    CToolPointYard* tool = OpenFront();
    ASSERT_NE(tool, nullptr);
    const int corner = PointAt(20, 0);
    // The rule as it was before XL was added.
    CYardMethod* rule = Rules()->GetYard(corner);
    ASSERT_NE(rule, nullptr);
    CGrid* table = rule->GetGrid();
    // Removing the last row leaves the rule with one row fewer than there are sizes.
    ASSERT_TRUE(table->RemoveRow(table->GetRow(table->GetRowCount() - 1)->GetName()));
    ASSERT_EQ(rule->GetGrid()->GetRowCount(), 4);

    Click(20, 0);
    ASSERT_EQ(tool->GetSelection().GetCount(), 1u);
    // The dialog still shows one row per size, five in all.
    EXPECT_EQ(dlg->m_gridWnd->GetRowCount(), 5);
    dlg->m_horzEdit->SetValue(wxS("0.5"));
    Button(CYardDlg::ID_DO_YARD);
    // Applying keeps the rule's own four rows, so the steps from 0.5 fill only those, running from
    // -1 to 0.5.
    EXPECT_EQ(Column(*Rules()->GetYard(corner)->GetGrid(), 0), (Strings{"-1", "-0.5", "0", "0.5"}));
}
} // namespace

// The five measuring tools: what each collects, the dialog it opens with
// that, and the notch point of the two-point tool that follows the notch in
// every size.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "design/tools/Measure2PtDistDlg.h"
#include "design/tools/MeasureAngleDlg.h"
#include "design/tools/MeasureApeakDlg.h"
#include "design/tools/MeasureAreaDlg.h"
#include "design/tools/MeasureLengthDlg.h"
#include "design/tools/ToolMeasure2PtDist.h"
#include "design/tools/ToolMeasureAngle.h"
#include "design/tools/ToolMeasureApeak.h"
#include "design/tools/ToolMeasureArea.h"
#include "design/tools/ToolMeasureLength.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "tests/design/piece/FlagToolFixture.h"
#include "tests/garvel/history/ShapeFixture.h"

namespace {
// The dialog's id, caption and style, checked when it shows.
void ExpectDialog(wxDialog* d, int id, const wxString& caption)
{
    // Checks the dialog's id and caption, and that its style includes the resize border bit.
    EXPECT_EQ(d->GetId(), id);
    EXPECT_EQ(d->GetTitle(), caption);
    EXPECT_TRUE(d->GetWindowStyleFlag() & wxRESIZE_BORDER);
}

std::string Field(wxWindow* dialog, int id)
{
    // The control is looked up by id. The failure message names the id, and a missing or non-text
    // control gives an empty string, so the comparison fails instead of crashing.
    wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    EXPECT_NE(field, nullptr) << id;
    return field ? field->GetValue().utf8_string() : std::string();
}

// "Add to size grid" with the name, then OK.
void AddAs(wxDialog* d, int checkId, int nameId, const wxString& name)
{
    // Ticks the add checkbox, types the name into the combo box and presses OK.
    wxDynamicCast(d->FindWindow(checkId), wxCheckBox)->SetValue(true);
    wxDynamicCast(d->FindWindow(nameId), wxComboBox)->SetValue(name);
    PressButton(d, wxID_OK);
}

// Fixture for the measuring tool tests. It opens three lines of lengths 10, 8 and 6 plus a circle,
// and selects a tool by id with a type check.
class ToolMeasureTest : public ToolTest
{
protected:
    // Lines A (0, 0)-(10, 0), B (0, 5)-(8, 5) and C (0, 10)-(6, 10), ids 1
    // to 3, and the circle 4 about (30, 0) of radius 3.
    void OpenLines()
    {
        // The asserts below confirm the creation order gave ids 1 to 4. The constants A, B, C and
        // Circle rely on that order.
        Open({{2, Steps::Line(0, 0, 10, 0)},
              {2, Steps::Line(0, 5, 8, 5)},
              {2, Steps::Line(0, 10, 6, 10)},
              {41, Shapes::Circle2(Steps::Free(30, 0), "3")}});
        ASSERT_EQ(IdAt(5, 0), A);
        ASSERT_EQ(IdAt(5, 5), B);
        ASSERT_EQ(IdAt(5, 10), C);
        // (33, 0) is the circle's point farthest along x: centre 30 plus radius 3.
        ASSERT_EQ(IdAt(33, 0), Circle);
    }

    template <class T> T* Use(int id)
    {
        // On a wrong tool type the failure is recorded and null is returned; callers then ASSERT
        // on it.
        T* tool = dynamic_cast<T*>(SelectTool(id));
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // Copies the wxArrayInt into a std::vector so gtest can compare it and print it.
    static std::vector<int> Ids(const wxArrayInt& a) { return std::vector<int>(a.begin(), a.end()); }

    static constexpr int A = 1, B = 2, C = 3, Circle = 4;
};
} // namespace

TEST_F(ToolMeasureTest, LengthListsSignsBetweenThePicksAndHandsTheListToItsDialog)
{
    OpenLines();
    CToolMeasureLength* tool = Use<CToolMeasureLength>(CToolMeasureLength::ToolId);
    ASSERT_NE(tool, nullptr);
    // Trace of the list: A; then '-' appends -20; then B; the repeated B is ignored; then '+'
    // appends -10; then C. The tool is not adding between '-' and '+'.
    Click(5, 0);
    Key(XK_minus);
    EXPECT_FALSE(tool->IsAdding());
    Click(5, 5);
    // A second click on a listed object changes nothing.
    Click(5, 5);
    Key(XK_plus);
    Click(5, 10);
    ASSERT_EQ(Ids(tool->GetList()), (std::vector<int>{A, -20, B, -10, C}));
    // The subtracted object looks apart.
    EXPECT_TRUE(m_canvas->GetDM()->GetObject(A)->IsAlternate());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(B)->IsAlternate());
    Mark();
    {
        ModalDialogDriver user([](wxDialog* d) {
            ExpectDialog(d, CMeasureLengthDlg::ID, wxS("Measure length"));
            // 10 - 8 + 6 in the shown size.
            EXPECT_EQ(Field(d, CMeasureLengthDlg::ID_VALUE), "8.00");
            AddAs(d, CMeasureLengthDlg::ID_ADD, CMeasureLengthDlg::ID_NAME, wxS("Seam"));
        });
        Click(20, 20, Right);
    }
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    // The step holds the typed name, the list length 5, then each entry in list order.
    EXPECT_EQ(steps[0].type, 82);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxS("Seam"));
    ASSERT_EQ(r.Int(), 5);
    for (int entry : {A, -20, B, -10, C})
        EXPECT_EQ(r.Int(), entry);
    EXPECT_TRUE(r.AtEnd());
    // After OK the list is emptied, the tool is idle and the picks are unselected.
    EXPECT_TRUE(tool->GetList().IsEmpty());
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(A)->IsSelected());
}

TEST_F(ToolMeasureTest, LengthMarkersReplaceEachOtherAndAListOfMarkersOpensNothing)
{
    OpenLines();
    CToolMeasureLength* tool = Use<CToolMeasureLength>(CToolMeasureLength::ToolId);
    ASSERT_NE(tool, nullptr);
    // The keypad's keys too; an empty list takes a marker and is busy.
    Key(XK_KP_Subtract);
    EXPECT_EQ(Ids(tool->GetList()), std::vector<int>{-20});
    EXPECT_TRUE(tool->IsBusy());
    // The plus key replaces the -20 marker with -10 instead of appending after it.
    Key(XK_KP_Add);
    EXPECT_EQ(Ids(tool->GetList()), std::vector<int>{-10});
    EXPECT_TRUE(tool->IsAdding());
    const int shown = DialogsShown();
    // A list holding only a marker opens no dialog, and the right press still empties the list.
    Click(20, 20, Right);
    EXPECT_EQ(DialogsShown(), shown);
    EXPECT_TRUE(tool->GetList().IsEmpty());
    // Pick, '-', '+': one plus marker after the pick.
    Click(5, 0);
    Key(XK_minus);
    // '+' straight after '-' replaces it, so the list is A then -10.
    Key(XK_plus);
    EXPECT_EQ(Ids(tool->GetList()), (std::vector<int>{A, -10}));
    // Escape clears the list and unselects A.
    Key(XK_Escape);
    EXPECT_TRUE(tool->GetList().IsEmpty());
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(A)->IsSelected());
}

TEST_F(ToolMeasureTest, AngleAndPointToObjectSkipCirclesAndOpenTheirDialogs)
{
    OpenLines();
    CToolMeasureAngle* angle = Use<CToolMeasureAngle>(CToolMeasureAngle::ToolId);
    ASSERT_NE(angle, nullptr);
    const int shown = DialogsShown();
    // Picking the circle leaves the first object at -1.
    Click(33, 0);
    EXPECT_EQ(angle->GetFirst(), -1);
    Click(5, 0);
    EXPECT_EQ(angle->GetFirst(), A);
    // Picking the circle as the second object, or A again, opens nothing.
    Click(33, 0);
    // The first again is ignored.
    Click(5, 0);
    EXPECT_EQ(DialogsShown(), shown);
    {
        ModalDialogDriver user([](wxDialog* d) {
            ExpectDialog(d, CMeasureAngleDlg::ID, wxS("Measure two object angle"));
            PressButton(d, wxID_OK);
        });
        Click(5, 5);
    }
    EXPECT_EQ(DialogsShown(), shown + 1);
    // After the dialog the first pick resets to -1 and A is unselected.
    EXPECT_EQ(angle->GetFirst(), -1);
    EXPECT_FALSE(m_canvas->GetDM()->GetObject(A)->IsSelected());

    CToolMeasureApeak* apeak = Use<CToolMeasureApeak>(CToolMeasureApeak::ToolId);
    ASSERT_NE(apeak, nullptr);
    // (0, 10) is the start of line C. A kind other than 0 means a point was caught and the tool is
    // busy.
    Click(0, 10);
    EXPECT_NE(apeak->GetPoint().GetKind(), 0);
    EXPECT_TRUE(apeak->IsBusy());
    // The circle is not taken as the object, so no dialog opens.
    Click(33, 0);
    EXPECT_EQ(apeak->GetObjectId(), -1);
    EXPECT_EQ(DialogsShown(), shown + 1);
    {
        ModalDialogDriver user([](wxDialog* d) {
            ExpectDialog(d, CMeasureApeakDlg::ID, wxS("Measure point to object distance"));
            // From (0, 10) down to line A.
            EXPECT_EQ(Field(d, CMeasureApeakDlg::ID_VALUE), "10.00");
            PressButton(d, wxID_OK);
        });
        Click(5, 0);
    }
    EXPECT_EQ(DialogsShown(), shown + 2);
    // Closing the dialog clears the point back to kind 0.
    EXPECT_EQ(apeak->GetPoint().GetKind(), 0);
    // A right press forgets the point.
    Click(0, 10);
    Click(20, 20, Right);
    EXPECT_FALSE(apeak->IsBusy());
}

TEST_F(ToolMeasureTest, TwoCoincidentPointsOpenNoDialogAndTwoOthersOpenIt)
{
    OpenLines();
    CToolMeasure2PtDist* tool = Use<CToolMeasure2PtDist>(CToolMeasure2PtDist::ToolId);
    ASSERT_NE(tool, nullptr);
    // Esc before any point does nothing.
    Key(XK_Escape);
    const int shown = DialogsShown();
    Click(10, 0);
    EXPECT_TRUE(tool->IsBusy());
    // The same point picked twice opens no dialog and resets the tool. Its first point goes back
    // to kind 0.
    Click(10, 0);
    EXPECT_EQ(DialogsShown(), shown);
    EXPECT_FALSE(tool->IsBusy());
    EXPECT_EQ(tool->GetFirst().GetKind(), 0);
    {
        ModalDialogDriver user([](wxDialog* d) {
            ExpectDialog(d, CMeasure2PtDistDlg::ID, wxS("Measure two point distance"));
            EXPECT_EQ(Field(d, CMeasure2PtDistDlg::ID_VALUE), "5.00");
            PressButton(d, wxID_CANCEL);
        });
        // (0, 0) to (0, 5) is 5 apart, shown as 5.00. Cancel still counts as a shown dialog and
        // leaves the tool idle.
        Click(0, 0);
        Click(0, 5);
    }
    EXPECT_EQ(DialogsShown(), shown + 1);
    EXPECT_FALSE(tool->IsBusy());
}

namespace {
// The flag tools' drawing with a notch on the free line L, 2.3456 from its
// start in M, one less in S and one more in L.
class ToolMeasureFlagTest : public FlagToolTest
{
protected:
    void OpenNotched()
    {
        CFlag notch(nullptr);
        notch.SetEdge(L);
        notch.SetType(1);
        notch.SetPos(2.3456f);
        // The first SizeValues gives the per-size offsets described above; the second is all
        // zeros. The assert proves exactly one flag came out of the drawing.
        OpenDrawing({{85, PieceSteps::Notch(notch, Steps::SizeValues(-1, 0, 1), Steps::SizeValues(0, 0, 0))}});
        ASSERT_EQ(Flags().GetCount(), 1);
    }
    // The action list gives the per-size data and the shown size and show-all state.
    CActionList* History() const { return m_canvas->GetActionList(); }
};
} // namespace

TEST_F(ToolMeasureFlagTest, ANotchGivesALengthAlongItsObjectGradedLikeTheNotch)
{
    OpenNotched();
    // Size L loses the line, and with it its notch.
    ASSERT_TRUE(History()->GetDM(wxS("L"))->DeleteObject(L));
    CToolMeasure2PtDist* tool = dynamic_cast<CToolMeasure2PtDist*>(SelectTool(CToolMeasure2PtDist::ToolId));
    ASSERT_NE(tool, nullptr);
    // The first point of L, which the caught method is expected to name.
    const int firstPoint = Data()->GetObject(L)->Point(0)->GetID();
    // The catch runs with show-all off and then on. Each time it must leave size M shown and the
    // show-all flag as it was.
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all);
        History()->ShowSize(wxS("M"));
        History()->ShowAllSize(all);
        float x = 0, y = 0;
        ASSERT_TRUE(Flags().GetFlag(0)->GetPos(x, y, false));
        CPtGenMethod method;
        // Catching at the flag's exact position gives a length-along-object method.
        ASSERT_TRUE(tool->CatchFlagPoint(x, y, &method));
        EXPECT_EQ(History()->GetCurSize(), wxS("M"));
        EXPECT_EQ(History()->IsShowAllSize(), all);
        ASSERT_EQ(method.GetKind(), pgmCapObjLen::Kind);
        const pgmCapObjLen* p = static_cast<const pgmCapObjLen*>(method.GetParam());
        EXPECT_EQ(p->objId, L);
        EXPECT_EQ(p->ptId, firstPoint);
        EXPECT_FALSE(p->toStart);
        // "%f" of the length along the line.
        double length = 0;
        EXPECT_TRUE(p->lenText.ToCDouble(&length)) << p->lenText;
        EXPECT_NEAR(length, 2.3456, 1e-4);
        // "%f" writes six decimals, for example 2.345600, so six characters follow the point.
        EXPECT_EQ(p->lenText.AfterFirst('.').length(), 6u) << p->lenText;
        // One column per size. S is -1 and M is 0, and L is also 0 because its line was deleted
        // above.
        ASSERT_EQ(p->lenTable.GetColumnCount(), 3);
        EXPECT_NEAR(p->lenTable.GetAsFloat(0, 0), -1, 1e-4);
        EXPECT_NEAR(p->lenTable.GetAsFloat(0, 1), 0, 1e-4);
        EXPECT_FLOAT_EQ(p->lenTable.GetAsFloat(0, 2), 0);
    }
    // Away from a notch nothing is caught and the method is left alone.
    CPtGenMethod untouched = Steps::Free(1, 2);
    EXPECT_FALSE(tool->CatchFlagPoint(5, 30, &untouched));
    EXPECT_EQ(untouched.GetKind(), 1);
}

TEST_F(ToolMeasureFlagTest, TheTwoPointDialogRecordsTheNotchPoint)
{
    OpenNotched();
    ASSERT_NE(SelectTool(CToolMeasure2PtDist::ToolId), nullptr);
    Mark();
    // The first point is caught on the notch's own pixel.
    ClickPixel(FlagPixel(0));
    {
        ModalDialogDriver user([](wxDialog* d) {
            // From 2.3456 along the line to its end.
            EXPECT_EQ(Field(d, CMeasure2PtDistDlg::ID_VALUE), "7.65");
            AddAs(d, CMeasure2PtDistDlg::ID_ADD, CMeasure2PtDistDlg::ID_NAME, wxS("Notch"));
        });
        // (10, 0) is the end of L and gives the second point.
        Click(10, 0);
    }
    // Recording the step leaves size M shown.
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
    const std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 83);
    // The step holds the name, a boolean, the first point's method and then the second point's
    // method.
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxS("Notch"));
    EXPECT_TRUE(r.Boolean());
    const CPtGenMethod first = r.Method();
    ASSERT_EQ(first.GetKind(), pgmCapObjLen::Kind);
    const pgmCapObjLen* p = static_cast<const pgmCapObjLen*>(first.GetParam());
    EXPECT_EQ(p->objId, L);
    // Here line L was not deleted, so its table gives S -1 and L +1, unlike the test above.
    EXPECT_NEAR(p->lenTable.GetAsFloat(0, 0), -1, 1e-4);
    EXPECT_NEAR(p->lenTable.GetAsFloat(0, 2), 1, 1e-4);
    EXPECT_NE(r.Method().GetKind(), 0);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ToolMeasureFlagTest, AreaKeepsPiecesByNameAndSkipsOneRemovedMeanwhile)
{
    OpenDrawing();
    CToolMeasureArea* tool = dynamic_cast<CToolMeasureArea*>(SelectTool(CToolMeasureArea::ToolId));
    ASSERT_NE(tool, nullptr);
    // A right press with nothing picked keeps the tool as it is.
    const int shown = DialogsShown();
    // With nothing picked the right press opens no dialog.
    Click(20, 20, Right);
    EXPECT_EQ(DialogsShown(), shown);
    Click(20, 6);
    Click(31, 5);
    // After these clicks only P is held: the second click at (31, 5) let go of the piece that the
    // first click there took, so Q is unselected.
    Click(31, 5);
    EXPECT_EQ(tool->GetPieces(), wxArrayString(1, wxS("P")));
    EXPECT_FALSE(Data()->GetPiece(wxS("Q"))->IsSelect());
    // A third click takes Q again, and P stays selected.
    Click(31, 5);
    ASSERT_EQ(tool->GetPieces().GetCount(), 2u);
    EXPECT_TRUE(Data()->GetPiece(wxS("P"))->IsSelect());
    // Q is deleted while held. The tool keeps pieces by name, so the dialog measures P alone.
    ASSERT_TRUE(Data()->DeletePiece(Data()->GetPiece(wxS("Q"))));
    {
        ModalDialogDriver user([](wxDialog* d) {
            ExpectDialog(d, CMeasureAreaDlg::ID, wxS("Measure the object area and perimeter"));
            // P alone: 10 x 8.
            EXPECT_EQ(Field(d, CMeasureAreaDlg::ID_AREA), "80.00");
            // The perimeter is 2 * (10 + 8) = 36.
            EXPECT_EQ(Field(d, CMeasureAreaDlg::ID_PERIMETER), "36.00");
            PressButton(d, wxID_OK);
        });
        Click(20, 20, Right);
    }
    EXPECT_EQ(DialogsShown(), shown + 1);
    // After OK the tool holds no pieces and P is unselected.
    EXPECT_TRUE(tool->GetPieces().IsEmpty());
    EXPECT_FALSE(Data()->GetPiece(wxS("P"))->IsSelect());
}

// The grading dialog as the user meets it: the value fields filling the
// grid linearly or from measurements, the method list showing and hiding
// the value rows, the buttons reaching a host (or nothing without one), a
// rule shown and "Do Yard" handing the edited columns over.
#include "design/grading/YardDlg.h"

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "design/canvas/AccComboBox.h"
#include "design/grading/DoubleYardGridWnd.h"
#include "design/grading/YardHost.h"
#include "garvel/garment/Row.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "tests/design/grading/GradingFixture.h"

namespace {
using Strings = std::vector<std::string>;

// Records what the dialog asks of its host.
class RecordingHost : public CYardHost
{
public:
    // Each override appends one line to calls, so a test can check both which host methods ran and
    // in what order.
    void SetMethod(int method) override { calls.push_back("SetMethod " + std::to_string(method)); }
    void MirrorHorz() override { calls.push_back("MirrorHorz"); }
    void MirrorVert() override { calls.push_back("MirrorVert"); }
    void FocusCanvas() override { calls.push_back("FocusCanvas"); }
    void ApplyYard(bool horzChanged, bool vertChanged, const wxString& x, const wxString& y,
                   const CGrid& table) override
    {
        // The two flags are written as "1"/"0", followed by the x and y texts joined by "|". For
        // example, a change only to the horizontal column with x "0.5" gives "ApplyYard 10 0.5|".
        calls.push_back(std::string("ApplyYard ") + (horzChanged ? "1" : "0") + (vertChanged ? "1" : "0") + " " +
                        std::string(x.utf8_str()) + "|" + std::string(y.utf8_str()));
        // The table is kept so a test can read the columns that were handed over.
        applied = table;
    }
    void DeleteSelectedYards() override { calls.push_back("DeleteSelectedYards"); }
    // The two UI handlers report hasTargets and inserting, so a test can flip them and watch the
    // buttons follow.
    void UpdateDeleteUI(wxUpdateUIEvent& event) override { event.Enable(hasTargets); }
    void BeginInsert() override { calls.push_back("BeginInsert"); }
    void UpdateInsertUI(wxUpdateUIEvent& event) override { event.Check(inserting); }

    std::vector<std::string> calls;
    CGrid applied;
    bool hasTargets = false;
    bool inserting = false;
};

class YardDlgTest : public GradingTest
{
protected:
    void SetUp() override
    {
        GradingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Five sizes with M as the base, plus a Bust measurement of 82, 88, 92, 96 and 102. The
        // steps between neighbours are 6, 4, 4 and 6, which the measurement tests use.
        CGarment& g = Open({"XS", "S", "M", "L", "XL"}, "M");
        CGrid* table = g.GetSizeGrid();
        table->AddRow(wxS("Bust"), 20);
        const float bust[] = {82, 88, 92, 96, 102};
        for (int i = 0; i < 5; ++i)
            table->SetAsFloat(0, i, bust[i]);
        dlg = new CYardDlg(m_frame, CYardDlg::ID_DIALOG, wxS("CYardDlg"));
        dlg->Show();
        // The test waits until the dialog is really on screen and raises it, so simulated keys and
        // clicks reach it.
        Run(2, [this] { return dlg->IsShownOnScreen(); });
        dlg->Raise();
        Settle();
    }

    void TearDown() override
    {
        // TearDown destroys the dialog here because each test creates a fresh one in SetUp.
        if (dlg)
            dlg->Destroy();
        dlg = nullptr;
        GradingTest::TearDown();
    }

    Strings Column(int column) const { return Values(*dlg->m_gridWnd, column); }

    // The user clicks into the field, clears it and types.
    void TypeInto(CAccComboBox* field, const char* text)
    {
        // Selecting everything and deleting it with a key empties the field as the user would.
        // Each typed character then triggers its own recompute.
        field->SetFocus();
        field->SelectAll();
        Settle();
        Key(WXK_DELETE);
        Type(text);
        Settle();
    }

    void Press(int id)
    {
        wxWindow* button = dlg->FindWindow(id);
        ASSERT_NE(button, nullptr);
        // The click lands in the centre of the button, so the press goes through the real mouse
        // handling.
        Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
        Settle();
    }

    void ChooseMethod(int index)
    {
        // SetSelection on a wxChoice sends no event, so the choice event is built and processed
        // here to reach the dialog's handler.
        dlg->m_methodList->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, CYardDlg::ID_METHOD);
        event.SetInt(index);
        event.SetEventObject(dlg->m_methodList);
        dlg->m_methodList->GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    CYardDlg* dlg = nullptr;
};

TEST_F(YardDlgTest, NumericTextGradesLinearlyFromTheBase)
{
    TypeInto(dlg->m_horzEdit, "0.5");
    // With M as the base (row 2), each row gets 0.5 × (row − 2).
    EXPECT_EQ(Column(0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
    EXPECT_TRUE(dlg->m_gridWnd->IsHorzChanged());
    EXPECT_FALSE(dlg->m_gridWnd->IsVertChanged());

    // Each character recomputes the column: 1, 1., 1.5.
    TypeInto(dlg->m_vertEdit, "1.5");
    // 1.5 per step gives ±1.5 one size away and ±3 two sizes away.
    EXPECT_EQ(Column(1), (Strings{"-3", "-1.5", "0", "1.5", "3"}));

    // An empty field, or a text that does not evaluate, gives zeros.
    TypeInto(dlg->m_vertEdit, "");
    EXPECT_EQ(Column(1), (Strings{"0", "0", "0", "0", "0"}));
    // "2/(" does not evaluate, so the column falls back to zeros rather than keeping the last good
    // values.
    TypeInto(dlg->m_horzEdit, "2/(");
    EXPECT_EQ(Column(0), (Strings{"0", "0", "0", "0", "0"}));
}

TEST_F(YardDlgTest, MeasurementTextGradesByTheMeasurementsSteps)
{
    for (const char* text : {"1", "0.5*2-1/4", "(3)", "' 1"})
        EXPECT_TRUE(CYardDlg::IsNumericText(wxString::FromUTF8(text))) << text;
    EXPECT_TRUE(CYardDlg::IsNumericText(wxString()));
    for (const char* text : {"Bust/4", "1e3", "2,5", "a"})
        EXPECT_FALSE(CYardDlg::IsNumericText(wxString::FromUTF8(text))) << text;

    TypeInto(dlg->m_horzEdit, "Bust/4");
    // Bust's steps divided by 4 are 1.5, 1, 1 and 1.5. Summed outward from M they give −2.5, −1,
    // 0, 1 and 2.5.
    EXPECT_EQ(Column(0), (Strings{"-2.5", "-1", "0", "1", "2.5"}));
    EXPECT_TRUE(dlg->m_gridWnd->IsHorzChanged());

    // The base row's offset is carried outward; it is never written.
    dlg->m_gridWnd->SetAsFloat(2, 1, 1);
    dlg->m_vertEdit->SetValue(wxS("Bust"));
    Settle();
    // Starting from the base's 1 and adding Bust's steps outward: L is 1 + 4 = 5 and XL is 5 + 6 =
    // 11. Going the other way, S is 1 − 4 = −3 and XS is −3 − 6 = −9.
    EXPECT_EQ(Column(1), (Strings{"-9", "-3", "1", "5", "11"}));

    // The measurements are offered in both fields' lists.
    EXPECT_EQ(dlg->m_horzEdit->FindString(wxS("Bust")), 0);
    EXPECT_EQ(dlg->m_vertEdit->FindString(wxS("Bust")), 0);
}

TEST_F(YardDlgTest, PickingAMeasurementFillsFromTheCombinedText)
{
    // GTK sends the bare entry as a text change, then the pick; the pick
    // adds the entry to what was typed and the last fill wins.
    TypeInto(dlg->m_horzEdit, "(");
    // Selecting entry 0 puts "Bust" into the field, and the pick event then joins it to the "("
    // already typed.
    dlg->m_horzEdit->SetSelection(0);
    wxCommandEvent picked(wxEVT_COMBOBOX, CYardDlg::ID_HORZ);
    picked.SetInt(0);
    picked.SetEventObject(dlg->m_horzEdit);
    dlg->m_horzEdit->GetEventHandler()->ProcessEvent(picked);
    Settle();
    EXPECT_EQ(dlg->m_horzEdit->GetValue(), wxS("(Bust"));
    Type(")/4");
    Settle();
    // "(Bust)/4" grades exactly as "Bust/4" did in the previous test.
    EXPECT_EQ(Column(0), (Strings{"-2.5", "-1", "0", "1", "2.5"}));
}

TEST_F(YardDlgTest, MethodListShowsTheValueRowsItUses)
{
    RecordingHost host;
    dlg->SetTool(&host);
    struct Case
    {
        int index;
        const char* horz;
        const char* vert;
    };
    // List index i selects method i + 1. A null label means that value row is hidden for the
    // method, and its label is back to the default text.
    const Case cases[] = {{0, "Horz direct", "Vert direct"},
                          {1, "Horz direct", nullptr},
                          {2, nullptr, "Vert direct"},
                          {3, nullptr, nullptr},
                          {4, nullptr, nullptr},
                          {5, "Point distance", nullptr},
                          {6, "Segment length", "Apeak direct"},
                          {7, nullptr, nullptr},
                          {8, nullptr, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        ChooseMethod(c.index);
        EXPECT_EQ(dlg->GetMethod(), c.index + 1);
        EXPECT_EQ(host.calls.back(), "SetMethod " + std::to_string(c.index + 1));
        EXPECT_EQ(dlg->m_horzLabel->IsShown(), c.horz != nullptr);
        EXPECT_EQ(dlg->m_horzEdit->IsShown(), c.horz != nullptr);
        EXPECT_EQ(dlg->m_vertLabel->IsShown(), c.vert != nullptr);
        EXPECT_EQ(dlg->m_vertEdit->IsShown(), c.vert != nullptr);
        // A hidden row's label is reset to the default, so the next method's label never carries
        // over a stale one.
        EXPECT_EQ(dlg->m_horzLabel->GetLabel(), wxString::FromUTF8(c.horz ? c.horz : "Horz direct"));
        EXPECT_EQ(dlg->m_vertLabel->GetLabel(), wxString::FromUTF8(c.vert ? c.vert : "Vert direct"));
    }

    // "Vert parallel" puts the focus on the second field, its text selected.
    dlg->m_vertEdit->SetValue(wxS("0.3"));
    ChooseMethod(2);
    // A selection from 0 to 3 covers all three characters of "0.3".
    long from = 0, to = 0;
    dlg->m_vertEdit->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    // The host is a local, but the dialog lives until TearDown, so the test detaches the host
    // before it goes out of scope.
    dlg->SetTool(nullptr);
}

TEST_F(YardDlgTest, CleanEmptiesTheFieldAndZeroesTheWholeColumn)
{
    RecordingHost host;
    dlg->SetTool(&host);
    TypeInto(dlg->m_horzEdit, "0.5");
    TypeInto(dlg->m_vertEdit, "0.25");
    // A nonzero base cell and a cleared flag show that Clean zeroes the whole column, base
    // included, and marks it changed afresh.
    dlg->m_gridWnd->SetAsFloat(2, 0, 3);
    dlg->m_gridWnd->SetHorzChanged(false);
    Press(CYardDlg::ID_CLEAN_HORZ);
    EXPECT_EQ(Column(0), (Strings{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(dlg->m_horzEdit->GetValue(), wxString());
    EXPECT_TRUE(dlg->m_gridWnd->IsHorzChanged());
    // The vertical column keeps its 0.25-per-step values, so Clean touches only its own column.
    EXPECT_EQ(Column(1), (Strings{"-0.5", "-0.25", "0", "0.25", "0.5"}));
    EXPECT_EQ(host.calls.back(), "FocusCanvas");
    Press(CYardDlg::ID_CLEAN_VERT);
    EXPECT_EQ(Column(1), (Strings{"0", "0", "0", "0", "0"}));
    dlg->SetTool(nullptr);
}

TEST_F(YardDlgTest, ButtonsReachTheHostAndDoYardHandsOverTheEdits)
{
    RecordingHost host;
    dlg->SetTool(&host);
    TypeInto(dlg->m_horzEdit, "0.5");
    host.calls.clear();
    Press(CYardDlg::ID_DO_YARD);
    ASSERT_FALSE(host.calls.empty());
    // Only the horizontal column changed. The y text is empty.
    EXPECT_EQ(host.calls.back(), "ApplyYard 10 0.5|");
    EXPECT_EQ(Values(host.applied, 0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
    // Handing the edits over clears the changed flag, so the next apply reports only newer edits.
    EXPECT_FALSE(dlg->m_gridWnd->IsHorzChanged());

    // An edit still open in the grid is committed before it is handed over.
    ClickCell(dlg->m_gridWnd, 3, 1, true);
    Type("2");
    Settle();
    Press(CYardDlg::ID_DO_YARD);
    EXPECT_EQ(host.calls.back(), "ApplyYard 01 0.5|");
    // Setting L to 2 carries outward to XL, while the sizes on the base's other side stay 0. Only
    // the vertical flag is set, because the horizontal one was cleared by the first apply.
    EXPECT_EQ(Values(host.applied, 1), (Strings{"0", "0", "0", "2", "2"}));

    host.calls.clear();
    Press(CYardDlg::ID_MIRROR_HORZ);
    Press(CYardDlg::ID_MIRROR_VERT);
    host.hasTargets = true;
    // The delete button is enabled only after the UI update asks the host, so the update must run
    // before it is pressed.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Settle();
    Press(CYardDlg::ID_DELETE_YARD);
    Press(CYardDlg::ID_INSERT_YARD);
    EXPECT_EQ(host.calls, (Strings{"MirrorHorz", "MirrorVert", "DeleteSelectedYards", "BeginInsert"}));

    // The buttons follow the host's state.
    host.hasTargets = false;
    host.inserting = true;
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Delete follows hasTargets, and the insert toggle shows the host's inserting state.
    EXPECT_FALSE(dlg->FindWindow(CYardDlg::ID_DELETE_YARD)->IsEnabled());
    EXPECT_TRUE(static_cast<wxToggleButton*>(dlg->FindWindow(CYardDlg::ID_INSERT_YARD))->GetValue());
    dlg->SetTool(nullptr);
}

TEST_F(YardDlgTest, WithoutAHostTheDialogOnlyShows)
{
    TypeInto(dlg->m_horzEdit, "0.5");
    for (int id : {CYardDlg::ID_MIRROR_HORZ, CYardDlg::ID_MIRROR_VERT, CYardDlg::ID_DELETE_YARD,
                   CYardDlg::ID_INSERT_YARD, CYardDlg::ID_DO_YARD})
        Press(id);
    // With no host, none of the presses hand anything over. The grid still holds the 0.5-per-step
    // column computed from the text.
    EXPECT_FALSE(dlg->m_gridWnd->IsHorzChanged());
    EXPECT_EQ(Column(0), (Strings{"-1", "-0.5", "0", "0.5", "1"}));
}

TEST_F(YardDlgTest, SetYardShowsTheRuleAndNullShowsNothing)
{
    RecordingHost host;
    dlg->SetTool(&host);
    CYardManage* yards = m_app->GetGarment().GetActionList()->GetYM();
    CYardMethod rule(yards, 3);
    // HORZ_PARALLEL is list index 1, so the dialog reports method 2.
    rule.SetMethod(CYardMethod::HORZ_PARALLEL);
    rule.SetX(wxS("0.5"));
    rule.SetY(wxS("Bust"));
    ASSERT_EQ(rule.GetGrid()->GetRowCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        rule.GetGrid()->SetAsFloat(i, 0, float(i));
        rule.GetGrid()->SetAsFloat(i, 1, float(-i));
    }
    dlg->SetYard(&rule);
    Settle();
    EXPECT_EQ(dlg->GetMethod(), 2);
    EXPECT_EQ(host.calls.back(), "SetMethod 2");
    EXPECT_EQ(dlg->m_horzEdit->GetValue(), wxS("0.5"));
    EXPECT_EQ(dlg->m_vertEdit->GetValue(), wxS("Bust"));
    // The rule's cells win over what the texts compute.
    EXPECT_EQ(Column(0), (Strings{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(Column(1), (Strings{"0", "-1", "-2", "-3", "-4"}));
    EXPECT_FALSE(dlg->m_gridWnd->IsHorzChanged());
    EXPECT_FALSE(dlg->m_gridWnd->IsVertChanged());
    // This method uses only the horizontal row, so the vertical field is hidden even though it
    // holds "Bust".
    EXPECT_FALSE(dlg->m_vertEdit->IsShown());

    dlg->SetYard(nullptr);
    Settle();
    // A null rule resets the dialog to method 1 with both fields shown and empty, and every cell
    // blank rather than 0.
    EXPECT_EQ(dlg->GetMethod(), 1);
    EXPECT_TRUE(dlg->m_horzEdit->IsShown());
    EXPECT_TRUE(dlg->m_vertEdit->IsShown());
    EXPECT_EQ(dlg->m_horzEdit->GetValue(), wxString());
    EXPECT_EQ(dlg->m_vertEdit->GetValue(), wxString());
    EXPECT_EQ(Column(0), (Strings{"", "", "", "", ""}));
    EXPECT_FALSE(dlg->m_gridWnd->IsHorzChanged());
    dlg->SetTool(nullptr);
}

TEST_F(YardDlgTest, ARuleWithFewerRowsThanTheSizesIsShownWithoutAFault)
{
    CYardManage* yards = m_app->GetGarment().GetActionList()->GetYM();
    CYardMethod rule(yards, 3);
    CGrid* table = rule.GetGrid();
    // Removing the fifth row leaves a rule with four rows for five sizes.
    table->RemoveRow(table->GetRow(4)->GetName());
    for (int i = 0; i < 4; ++i)
        table->SetAsFloat(i, 0, float(i + 1));
    dlg->SetYard(&rule);
    // The size that has no row is shown as 0.
    EXPECT_EQ(Column(0), (Strings{"1", "2", "3", "4", "0"}));

    // A size added since the dialog was made: the grid follows the sizes.
    CGrid* sizes = m_app->GetGarment().GetSizeGrid();
    sizes->InsertColumn(5, wxS("XXL"), 60);
    dlg->SetYard(&rule);
    // The grid is rebuilt from the current sizes on each SetYard, so the new XXL gets a sixth row,
    // shown as 0.
    EXPECT_EQ(dlg->m_gridWnd->GetRowCount(), 6);
    EXPECT_EQ(Column(0), (Strings{"1", "2", "3", "4", "0", "0"}));
}

TEST_F(YardDlgTest, PlacedAtTheBottomLeftOfTheWorkArea)
{
    const wxRect area = wxGetClientDisplayRect();
    const wxRect rect = dlg->GetScreenRect();
    EXPECT_EQ(dlg->GetPosition().x, area.x);
    // The dialog's bottom sits one pixel above the work area's bottom, but never above its top.
    // For example, in an area starting at y 0 and 1000 high, a dialog 300 high is placed at 699.
    const int expected = std::max(area.y, area.y + area.height - dlg->GetSize().GetHeight() - 1);
    EXPECT_EQ(dlg->GetPosition().y, expected);
    EXPECT_GE(rect.y, 0);
}
} // namespace

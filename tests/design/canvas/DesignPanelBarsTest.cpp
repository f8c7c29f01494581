// The tools' option bars: each bar's buttons, inputs and labels in order,
// the panel's input pointers and per-size tables while it is shown, and the
// controls of single bars (count, tail, cut-count pair, unit and default
// width of the template split).
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <X11/keysym.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "tests/design/canvas/PanelFixture.h"

namespace {
// A tool that shows the bar it is told to and writes down its keys.
class CBarTool : public CToolBase
{
    // The dynamic-class macros let Show hand CLASSINFO(CBarTool) to the tool manager, which
    // creates the tool itself, so no constructor arguments can reach it.
    wxDECLARE_DYNAMIC_CLASS(CBarTool);

public:
    // Finds the panel that owns the tool's option bar and passes it to the static show hook; with
    // no panel or an empty hook nothing is shown, so a tool made before a test sets the hook
    // leaves the bar as it is.
    void ShowOptionBar() override
    {
        if (CDesignPanel* panel = CDesignPanel::Of(GetOptionBar()); panel && show)
            show(panel);
    }
    // Every key code is appended in arrival order, so the parallel test can check that exactly one
    // Return reached the tool.
    void OnKeyDown(wxKeyEvent& event) override { keys.push_back(event.GetKeyCode()); }

    // Static because the tool manager builds the tool from its class info; SetUp and TearDown
    // reset these so no hook or key leaks from one test into the next.
    static std::function<void(CDesignPanel*)> show;
    static std::vector<int> keys;
};

wxIMPLEMENT_DYNAMIC_CLASS(CBarTool, CToolBase);
std::function<void(CDesignPanel*)> CBarTool::show;
std::vector<int> CBarTool::keys;

// Converts through UTF-8 so the expectations compare and print plain std::string values.
std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

// The bar's items left to right: "push|radio <id> <label>|<help>" for a
// button, "label <id> '<text>'", "value <id>", "field <id> '<text>'" and
// "radio-button <id> <label> on|off" for the controls.
std::vector<std::string> Items(wxToolBar* bar)
{
    std::vector<std::string> out;
    // Walks the tools by position, so the list follows their placement on the bar, left to right.
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        const std::string id = std::to_string(tool->GetId());
        if (!tool->IsControl())
        {
            // A button's short and long help must match, which is why the item string keeps only
            // the short one.
            EXPECT_EQ(tool->GetShortHelp(), tool->GetLongHelp()) << id;
            EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 16)) << id;
            out.push_back(std::string(tool->GetKind() == wxITEM_RADIO ? "radio " : "push ") + id + " " +
                          Utf8(tool->GetLabel()) + "|" + Utf8(tool->GetShortHelp()));
            continue;
        }
        wxControl* control = tool->GetControl();
        // The first cast that matches decides the kind; a control of any other type becomes "?
        // <id>", so it still shows up as a mismatch instead of being dropped.
        if (auto* text = dynamic_cast<wxStaticText*>(control))
            out.push_back("label " + id + " '" + Utf8(text->GetLabel()) + "'");
        else if (dynamic_cast<CAccComboBox*>(control))
            out.push_back("value " + id);
        else if (auto* field = dynamic_cast<wxTextCtrl*>(control))
            out.push_back("field " + id + " '" + Utf8(field->GetValue()) + "'");
        else if (auto* radio = dynamic_cast<wxRadioButton*>(control))
            out.push_back("radio-button " + id + " " + Utf8(radio->GetLabel()) + (radio->GetValue() ? " on" : " off"));
        else
            out.push_back("? " + id);
    }
    return out;
}

using Strings = std::vector<std::string>;

// Takes the left list by value and appends the right, so the shared tool sets below can be
// combined per bar without being changed.
Strings operator+(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Any value other than 1 gives input 2. In both cases the step field's id is the value's id plus 3
// and the Yard button's id is the step's plus 1 (10146 and 10147, 10148 and 10149), which the
// free-hand test relies on when it looks for step + 1.
Strings Input(int which, const std::string& label)
{
    if (which == 1)
        return {"label 10142 '" + label + "'", "value 10143", "field 10146 '0'", "push 10147 Yard|Edit yard"};
    return {"label 10144 '" + label + "'", "value 10145", "field 10148 '0'", "push 10149 Yard|Edit yard"};
}

// The sets list the buttons in bar order, not id order: 50009 comes second here, right after
// 50000.
const Strings PieceSet{"radio 50000 GetPiece|Generate piece",     "radio 50009 GetPiece|Generate piece",
                       "radio 50001 Edge|Deal with edge",         "radio 50002 Corner|Deal with edge corner",
                       "radio 50003 MulEdge|Deal with free edge", "radio 50004 FillPiece|Fill piece",
                       "radio 50005 CutPiece|Cut piece",          "radio 50006 JoinPiece|Join piece",
                       "radio 50007 AdjustPiece|Adjust piece",    "radio 50008 InnerLine|Add/Remove inner lines",
                       "radio 50010 SwapEdge|Swap piece edge"};
const Strings TemplateSet{"radio 50015 ZidParallel|Template parallel", "radio 50016 ZidSplit|Template split",
                          "radio 50018 ZidGenerate|Template generate"};
const Strings OtherSet{"radio 50026 Dividers|Double dividers", "radio 50025 Alike|Alike object",
                       "radio 50027 Circle|Draw circle", "radio 50028 Cirque|Draw cirque"};
const Strings LabelSet{"radio 50035 CutTool|Cut tool",        "radio 50036 Flag|Draw flag",
                       "radio 50037 ObjFlag|Draw object flag", "radio 50038 Text|Draw label text",
                       "radio 50039 Grain|Adjust grain",       "radio 50040 Delflag|Delete flag"};
const Strings MeasureSet{"radio 50050 Length|Measure length", "radio 50051 2PTDist|Measure two point distance",
                         "radio 50052 Apeak|Measure point to object distance",
                         "radio 50053 Angle|Measure two object angle",
                         "radio 50054 Area|Measure the object area and perimeter"};
const Strings AlignSet{"radio 50060 AlignPoint|Align with point", "radio 50061 AlignLine|Align with line",
                       "radio 50062 SeeYard|See yard data"};
const Strings ExpandSet{"radio 50065 Plait|Plait", "radio 50066 ExpandAvg|Average expand",
                        "radio 50067 ExpandExt|Extend expand"};
const Strings DartSet{"radio 50070 FrameDart|Frame dart", "radio 50071 InnerDart|Inner dart",
                      "radio 50072 DartHill|Dart hill", "radio 50073 TransDart|Translate dart",
                      "radio 50074 TransDart2|Translate dart 2"};
const Strings YardSet{"radio 50080 PointYard|Point yard", "radio 50081 CopyYard|Copy yard"};
const Strings ConnectSet{"radio 60121 MirrorConnect|Mirror connect", "radio 60120 CopyConnect|Copy connect"};
const Strings SelectSet{"radio 60131 MoveObject|Move objects", "radio 60132 Mirror objects|Mirror objects",
                        "radio 60133 RotateObject|Rotate objects", "radio 60134 StretchObject|Stretch objects",
                        "radio 60135 HorzVert|Make object to horz or vert"};

struct Bar
{
    const char* name;
    std::function<void(CDesignPanel*)> show;
    // The CM label and the "1.000" default shown for the template split hold only because no test
    // sets another unit before the table is compared.
    Strings items;       // the template split's unit label and default are the centimetre ones
    // The four characters follow the order Inputs() builds: m_value1, m_step1, m_value2, m_step2.
    const char* inputs;  // value 1, step 1, value 2, step 2: "x" set, "-" null
    const char* tables;  // per-size table 1 and 2 with an open garment: "x" built, "-" not
};

// Built on its first call, which happens inside a test, so the member pointers and lambdas are
// only taken once the suite runs.
const std::vector<Bar>& Bars()
{
    // Entries read against the fields: "pen adjust, two" is "x-xx" because input 1 has a value but
    // no step, yet its table is still "x"; "parallel" is "xx-x" because its count is step field 2
    // with no value combo; "template split" has only value 1 and table 1.
    static const std::vector<Bar> bars{
        {"pen", &CDesignPanel::ShowPenBar, Input(1, " Width ") + Input(2, " Height "), "xxxx", "xx"},
        {"pen adjust, one", [](CDesignPanel* p) { p->ShowPenAdjustBar(true); }, Input(1, " Width "), "xx--", "x-"},
        {"pen adjust, two",
         [](CDesignPanel* p) { p->ShowPenAdjustBar(false); },
         Strings{"label 10142 ' Adjust '", "value 10143"} + Input(2, " Width "),
         "x-xx",
         "xx"},
        {"parallel",
         &CDesignPanel::ShowParallelBar,
         Input(1, " Parallel distance ") + Strings{"label 10144 ' Count '", "field 10148 '1'"},
         "xx-x",
         "xx"},
        {"piece", &CDesignPanel::ShowPieceBar, PieceSet, "----", "--"},
        {"template", &CDesignPanel::ShowTemplateBar, TemplateSet, "----", "--"},
        {"template split",
         &CDesignPanel::ShowTemplateSplitBar,
         TemplateSet + Strings{"label 10142 '          Space width '", "value 10143", "label 10144 ' CM'"},
         "x---",
         "x-"},
        {"other", &CDesignPanel::ShowOtherBar, OtherSet, "----", "--"},
        {"double dividers", &CDesignPanel::ShowDoubleDivBar,
         OtherSet + Input(1, "          LenA ") + Input(2, " LenB "), "xxxx", "xx"},
        {"cirque", &CDesignPanel::ShowCirqueBar, OtherSet + Input(1, "          LenA ") + Input(2, " LenB "), "xxxx",
         "xx"},
        {"circle", &CDesignPanel::ShowCircleBar, OtherSet + Input(1, "          Radius "), "xx--", "x-"},
        {"simple flag",
         &CDesignPanel::ShowSimpleFlagBar,
         LabelSet + Input(1, "        Width ") +
             Strings{"label 10144 ' Scale '", "value 10145", "field 10148 '0'", "label 30043 ' '",
                     "radio-button 30041 OneCut on", "radio-button 30042 TwoCut off"},
         "xxxx",
         "xx"},
        {"label", &CDesignPanel::ShowLabelBar, LabelSet, "----", "--"},
        {"measure", &CDesignPanel::ShowMeasureBar, MeasureSet, "----", "--"},
        {"align", &CDesignPanel::ShowAlignBar, AlignSet, "----", "--"},
        {"expand", &CDesignPanel::ShowExpandBar, ExpandSet, "----", "--"},
        {"dart", &CDesignPanel::ShowDartBar, DartSet, "----", "--"},
        {"param", &CDesignPanel::ShowParamBar, Strings{"push 50090 Action|Show action list"}, "----", "--"},
        {"yard", &CDesignPanel::ShowYardBar, YardSet, "----", "--"},
        {"welt", &CDesignPanel::ShowWeltBar, Input(1, " Parallel distance "), "xx--", "x-"},
        {"connect", &CDesignPanel::ShowConnectBar, ConnectSet, "----", "--"},
        {"move", &CDesignPanel::ShowMoveBar, SelectSet + Input(1, "          MoveLength "), "xx--", "x-"},
        {"select", &CDesignPanel::ShowSelectBar, SelectSet, "----", "--"},
    };
    return bars;
}

class BarsTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // When the base fixture skipped or failed fatally there is no usable frame, so no panel is
        // made.
        if (IsSkipped() || HasFatalFailure())
            return;
        CBarTool::show = nullptr;
        CBarTool::keys.clear();
        MakePanel();
        // The widest bar, the simple flag's, fits the screen's width.
        m_panelFrame->SetSize(1270, 640);
        // Lets pending layout and paint events run before any test reads positions or state.
        Settle();
    }

    void TearDown() override
    {
        // Clearing the hook before the base teardown means a tool asked to show its bar during
        // teardown does nothing.
        CBarTool::show = nullptr;
        PanelTest::TearDown();
    }

    // The bar shown as its tool shows it: a fresh tool becomes current.
    void Show(const std::function<void(CDesignPanel*)>& show)
    {
        // The hook is set before the tool is installed, because installing it is what calls
        // ShowOptionBar.
        CBarTool::show = show;
        // Slot 1 is first set to no class, so each Show starts with no current tool before
        // CBarTool is installed under 50000.
        panel->GetCanvas()->GetToolManage()->SetTool(1, nullptr);
        panel->GetCanvas()->GetToolManage()->SetTool(50000, CLASSINFO(CBarTool));
        Settle();
    }

    // Gives "x" for each input pointer that is set and "-" for each null one, to compare with
    // Bar::inputs.
    std::string Inputs() const
    {
        std::string out;
        for (const wxWindow* w : {(wxWindow*)panel->m_value1, (wxWindow*)panel->m_step1, (wxWindow*)panel->m_value2,
                                  (wxWindow*)panel->m_step2})
            out += w ? "x" : "-";
        return out;
    }

    // The size table's rows as the value combos list them.
    static Strings Entries(const wxComboBox* box)
    {
        Strings out;
        // A null combo yields an empty list, which lets the no-garment test pass m_value1 and
        // m_value2 whether or not the bar made them.
        for (unsigned i = 0; box && i < box->GetCount(); ++i)
            out.push_back(Utf8(box->GetString(i)));
        return out;
    }

    // Searches the option bar's child windows by id and returns null when none has it, so it finds
    // controls but not buttons.
    wxWindow* Find(int id) const { return panel->GetOptionBar()->FindWindow(id); }
};
} // namespace

TEST_F(BarsTest, EveryBarShowsItsButtonsAndInputsInOrder)
{
    // The two size-grid rows added next are what every value combo must then list, in this order.
    NewGarment({});
    m_app->GetGarment().GetSizeGrid()->AddRow(wxS("Waist"), 20);
    m_app->GetGarment().GetSizeGrid()->AddRow(wxS("Hip"), 20);
    // The panel is told of the garment only after its size grid is filled, so the bars it shows
    // next read both rows.
    panel->OnGarmentLoaded();
    Settle();
    for (const Bar& bar : Bars())
    {
        SCOPED_TRACE(bar.name);
        Show(bar.show);
        EXPECT_TRUE(panel->GetOptionBar()->IsShown());
        EXPECT_EQ(Items(panel->GetOptionBar()), bar.items);
        EXPECT_EQ(Inputs(), bar.inputs);
        // Every value combo offers the size table's rows.
        for (const wxComboBox* box : {(wxComboBox*)panel->m_value1, (wxComboBox*)panel->m_value2})
        {
            // Bars with fewer inputs leave one or both combos null; those are skipped rather than
            // compared.
            if (box)
            {
                EXPECT_EQ(Entries(box), (Strings{"Waist", "Hip"}));
            }
        }
        // The tables of the inputs: the sizes without the placeholder, M
        // the base, one row.
        const std::string tables = std::string(panel->GetInputGrid1()->GetColumnCount() == 3 ? "x" : "-") +
                                   (panel->GetInputGrid2()->GetColumnCount() == 3 ? "x" : "-");
        EXPECT_EQ(tables, bar.tables);
        for (CGrid* grid : {panel->GetInputGrid1(), panel->GetInputGrid2()})
        {
            if (grid->GetColumnCount() == 0)
                continue;
            EXPECT_EQ(grid->GetPrimary(false), wxS("M"));
            // An ASSERT here leaves the whole test, so a wrong row count on one bar stops the
            // checks of every later bar.
            ASSERT_EQ(grid->GetRowCount(), 1);
            EXPECT_EQ(grid->GetRow(0)->GetName(), wxS("Yard data"));
        }
    }
}

TEST_F(BarsTest, WithoutAGarmentTheBarsHaveTheirControlsButNoListsOrTables)
{
    for (const Bar& bar : Bars())
    {
        SCOPED_TRACE(bar.name);
        Show(bar.show);
        // Without a garment only the number of bar items is compared, not their text.
        EXPECT_EQ(Items(panel->GetOptionBar()).size(), bar.items.size());
        EXPECT_EQ(Inputs(), bar.inputs);
        EXPECT_EQ(Entries(panel->m_value1), Strings{});
        EXPECT_EQ(Entries(panel->m_value2), Strings{});
        EXPECT_EQ(panel->GetInputGrid1()->GetColumnCount(), 0);
        EXPECT_EQ(panel->GetInputGrid2()->GetColumnCount(), 0);
        EXPECT_EQ(panel->GetInputGrid1()->GetRowCount(), 0);
    }
    // The template split still shows the default width.
    Show(&CDesignPanel::ShowTemplateSplitBar);
    // Even with no garment loaded the split's first input text is "1.000".
    EXPECT_EQ(panel->GetInputText1(), wxS("1.000"));
}

TEST_F(BarsTest, TheTemplateSplitShowsTheSpaceWidthInTheGarmentsUnit)
{
    struct Case
    {
        UNIT unit;
        float width; // the application's space width in centimetres
        wxString text;
        const char* label;
    } const cases[] = {
        {UNIT_CM, 1.0f, wxS("1.000"), " CM"},
        {UNIT_MM, 1.0f, CUnit::GetAsString(UNIT_MM, 10), " MM"},
        {UNIT_CM, 0.35f, wxS("0.350"), " CM"},
        {UNIT_INCH8, 2.54f, CUnit::GetAsString(UNIT_INCH8, 1), " INCH"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case opens its own garment and closes and destroys it at the end of the loop, so
        // unit and width never carry over to the next case.
        NewGarment({});
        m_app->GetGarment().GetSizeGrid()->SetUnit(c.unit);
        // The width is set before OnGarmentLoaded and Show, since the split bar reads it when it
        // is shown.
        m_app->ZidSpaceWidth = c.width;
        panel->OnGarmentLoaded();
        Show(&CDesignPanel::ShowTemplateSplitBar);
        EXPECT_EQ(panel->GetInputText1(), c.text);
        auto* unit = dynamic_cast<wxStaticText*>(Find(10144));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(Utf8(unit->GetLabel()), c.label);
        // The tool reads the text; the value combo keeps its inch hook.
        EXPECT_EQ(panel->GetInputText2(), wxString());
        panel->OnGarmentClosed();
        m_app->GetGarment().Destroy();
    }
    // Pins the millimetre case to a literal, so its expected text is not just the same call
    // compared with itself.
    EXPECT_EQ(CUnit::GetAsString(UNIT_MM, 10), wxS("10.000")) << "the millimetre text as the unit formats it";
}

TEST_F(BarsTest, PenAdjustWithTwoInputsHasNoStepOneYetItsTableHasTheSizes)
{
    NewGarment({});
    panel->OnGarmentLoaded();
    Show([](CDesignPanel* p) { p->ShowPenAdjustBar(false); });
    // Find looks among windows for the step field; the Yard button is a tool, so FindById on the
    // bar is needed to see it is missing.
    EXPECT_EQ(Find(10146), nullptr);
    EXPECT_EQ(panel->GetOptionBar()->FindById(10147), nullptr);
    panel->m_value1->SetValue(wxS("2.5"));
    EXPECT_EQ(panel->GetInputText1(), wxS("2.5"));
    // Cells comes from the fixture; a value with no step field to read still leaves all three
    // cells blank.
    EXPECT_EQ(Cells(panel->GetInputGrid1()), (Strings{"", "", ""}));
    // With an empty value the table is emptied; no step field to fill it.
    panel->m_value1->SetValue(wxString());
    EXPECT_EQ(Cells(panel->GetInputGrid1()), (Strings{"", "", ""}));
    // Input 2 is a full input.
    panel->m_value2->SetValue(wxS("1"));
    panel->m_step2->SetValue(wxS("0.5"));
    // With value 1 and step 0.5 the cells are -0.5, 0 and 0.5: offsets of one step each way around
    // the base, with the value itself in none of them.
    EXPECT_EQ(Cells(panel->GetInputGrid2()), (Strings{"-0.5", "0", "0.5"}));
}

TEST_F(BarsTest, TheParallelCountIsReadFromStepFieldTwoAndEnterReachesTheTool)
{
    NewGarment({});
    // Turning off the action list is what the later comments call free-hand mode.
    m_app->GetGarment().UseActList(false);
    panel->OnGarmentLoaded();
    Show(&CDesignPanel::ShowParallelBar);
    ASSERT_NE(panel->m_step2, nullptr);
    // The count has no value combo, so input 2's text stays empty while its field holds "1".
    EXPECT_EQ(panel->m_value2, nullptr);
    EXPECT_EQ(panel->GetInputText2(), wxString());
    EXPECT_EQ(panel->m_step2->GetValue(), wxS("1"));
    EXPECT_EQ(panel->m_step2->GetToolTipText(), wxS("Parallel count"));
    // Enabled also in free-hand mode, where the step of input 1 is not.
    EXPECT_TRUE(panel->m_step2->IsEnabled());
    EXPECT_FALSE(panel->m_step1->IsEnabled());

    // Typed over by the user; the pen tool reads it as a whole number.
    panel->m_step2->SetFocus();
    panel->m_step2->SelectAll();
    Settle();
    wxUIActionSimulator user;
    user.Text("3");
    Settle();
    // atoi reads the field as a whole number, the way the expectation says the pen tool takes it.
    EXPECT_EQ(std::atoi(panel->m_step2->GetValue().utf8_str()), 3);

    // Keys are cleared right before the press, so only what Return produces is compared.
    CBarTool::keys.clear();
    Keyboard keyboard;
    keyboard.Press(XK_Return);
    // Waits until the tool records a key or the limit passes; the expectation after it catches the
    // timeout case.
    Run(1, [] { return !CBarTool::keys.empty(); });
    Settle();
    EXPECT_EQ(CBarTool::keys, std::vector<int>{WXK_RETURN});
}

TEST_F(BarsTest, TheSimpleFlagBarsCutCountPairStaysExclusive)
{
    NewGarment({});
    m_app->GetGarment().UseActList(false);
    panel->OnGarmentLoaded();
    Show(&CDesignPanel::ShowSimpleFlagBar);
    auto* one = dynamic_cast<wxRadioButton*>(Find(30041));
    auto* two = dynamic_cast<wxRadioButton*>(Find(30042));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->GetValue());
    EXPECT_FALSE(two->GetValue());
    EXPECT_TRUE(panel->IsOneCut());
    // The tail is enabled in free-hand mode and has no Yard button.
    EXPECT_EQ(panel->m_step2->GetValue(), wxS("0"));
    EXPECT_EQ(panel->m_step2->GetToolTipText(), wxS("Tail"));
    EXPECT_TRUE(panel->m_step2->IsEnabled());
    EXPECT_EQ(panel->GetOptionBar()->FindById(10149), nullptr);

    // The panel's setter must flip both radio buttons, not only its own flag.
    panel->SetOneCut(false);
    EXPECT_FALSE(one->GetValue());
    EXPECT_TRUE(two->GetValue());
    EXPECT_FALSE(panel->IsOneCut());

    // Clicked by the user: the other one clears.
    wxUIActionSimulator user;
    for (wxRadioButton* button : {one, two})
    {
        const wxRect rect = button->GetScreenRect();
        // The pointer goes 8 pixels in from the button's left edge at half its height, so the
        // click lands on the button's left end.
        user.MouseMove(rect.GetLeft() + 8, rect.GetTop() + rect.GetHeight() / 2);
        Settle();
        user.MouseClick();
        Run(1, [&] { return button->GetValue(); });
        Settle();
        EXPECT_TRUE(button->GetValue()) << button->GetId();
        EXPECT_FALSE((button == one ? two : one)->GetValue()) << button->GetId();
        EXPECT_EQ(panel->IsOneCut(), button == one);
        // After each click the canvas must have the focus again.
        EXPECT_EQ(wxWindow::FindFocus(), panel->GetCanvas());
    }

    // A fresh bar starts with "OneCut" again.
    Show(&CDesignPanel::ShowSimpleFlagBar);
    EXPECT_TRUE(panel->IsOneCut());
}

TEST_F(BarsTest, FreeHandDisablesTheStepsAndYardButtonsOfEveryBar)
{
    NewGarment({});
    m_app->GetGarment().UseActList(false);
    panel->OnGarmentLoaded();
    for (const Bar& bar : Bars())
    {
        SCOPED_TRACE(bar.name);
        Show(bar.show);
        for (int step : {10146, 10148})
        {
            // The count and the tail are no steps.
            const bool own = bar.items.end() != std::find(bar.items.begin(), bar.items.end(),
                                                          "push " + std::to_string(step + 1) + " Yard|Edit yard");
            if (own)
            {
                // Every bar that lists a step's Yard button also lists that field, so Find(step)
                // is not null in this branch.
                EXPECT_FALSE(Find(step)->IsEnabled()) << step;
                EXPECT_FALSE(panel->GetOptionBar()->GetToolEnabled(step + 1)) << step;
            }
            else if (Find(step))
            {
                EXPECT_TRUE(Find(step)->IsEnabled()) << step;
            }
        }
    }
}

TEST_F(BarsTest, AGroupButtonSendsItsToolsCommandToThePanel)
{
    NewGarment({});
    panel->OnGarmentLoaded();
    Show(&CDesignPanel::ShowMoveBar);
    std::vector<int> seen;
    // The handler skips the event so the panel's own handlers still run after the id is recorded.
    panel->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        seen.push_back(e.GetId());
        e.Skip();
    });
    // The five buttons share the room before the first label alike; the
    // second is the mirror button.
    wxToolBar* bar = panel->GetOptionBar();
    const wxRect label = Find(10142)->GetScreenRect();
    const wxRect room = bar->GetScreenRect();
    wxUIActionSimulator user;
    // The pointer goes 3/10 of the way from the bar's left edge to the first label; with five
    // equal buttons that falls in the second fifth (0.2 to 0.4), the mirror button.
    user.MouseMove(room.GetLeft() + (label.GetLeft() - room.GetLeft()) * 3 / 10, room.GetTop() + room.GetHeight() / 2);
    Settle();
    user.MouseClick();
    Run(1, [&] { return !seen.empty(); });
    Settle();
    ASSERT_FALSE(seen.empty());
    // Only the first command seen is checked, which must be the mirror button's 60132.
    EXPECT_EQ(seen.front(), 60132);
}

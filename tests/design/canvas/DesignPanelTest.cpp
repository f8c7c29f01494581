// The tool panel: its controls, the design bar and its look file, the
// routing of tool commands and keys, the garment set-up, and the option
// bar's inputs with their per-size tables.

#include <fstream>
#include <tuple>

#include <X11/keysym.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SingleYardGridWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "platform/ProgramFolder.h"
#include "tests/design/canvas/PanelFixture.h"
#include "tests/support/ModalDialog.h"

namespace {
// Writes down the tool commands that reach the panel, and lets them on.
class CommandLog : public wxEvtHandler
{
public:
    // Each menu command is recorded and then handed to the base handler, so the event still goes
    // on to the panel's own handler. wxEVT_TOOL is the same event type as wxEVT_MENU in wxWidgets,
    // so tool-button clicks are recorded too.
    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU)
            ids.push_back(event.GetId());
        return wxEvtHandler::ProcessEvent(event);
    }
    // Ids are kept in the order they arrived. The tests clear the list before each action and
    // compare the whole vector, so an extra or repeated command fails the check.
    std::vector<int> ids;
};

// The ofstream truncates any earlier GUIFace.ini in the program folder. The temporary stream is
// closed at the end of the statement, so the text is on disk before the panel or ReadFace reads
// it.
void WriteFace(const std::string& text)
{
    std::ofstream(std::string(CProgramFolder::File(wxS("GUIFace.ini")).utf8_str())) << text;
}
} // namespace

TEST_F(PanelTest, HoldsItsControlsAndTheDesignBarInOrder)
{
    MakePanel();
    ASSERT_NE(panel->GetOptionBar(), nullptr);
    // Checks the option bar's own id and the id of the window it sits in.
    EXPECT_EQ(panel->GetOptionBar()->GetId(), 10051);
    EXPECT_EQ(panel->GetOptionBar()->GetParent()->GetId(), 10274);
    // The bar starts with the "Width" and "Height" inputs.
    for (int id : {10142, 10143, 10146, 10144, 10145, 10148})
        EXPECT_NE(panel->GetOptionBar()->FindWindow(id), nullptr) << id;
    // The show-base box starts checked and the show-panel box starts unchecked.
    auto* showBase = wxDynamicCast(panel->FindWindow(10161), wxCheckBox);
    ASSERT_NE(showBase, nullptr);
    EXPECT_TRUE(showBase->GetValue());
    auto* showPanel = wxDynamicCast(panel->FindWindow(10254), wxCheckBox);
    ASSERT_NE(showPanel, nullptr);
    EXPECT_FALSE(showPanel->GetValue());
    EXPECT_NE(panel->FindWindow(10083), nullptr);
    ASSERT_NE(panel->FindWindow(10158), nullptr);
    // Window 10158 is created with the panel but starts hidden.
    EXPECT_FALSE(panel->FindWindow(10158)->IsShown());
    for (int id : {10135, 10136, 10173, 10026, 10253, 10337, 10339, 10340, 10341})
        EXPECT_NE(panel->FindWindow(id), nullptr) << id;

    // The design bar's tools in position order, as id, label and help text. The same help string
    // is expected as both short and long help.
    const std::vector<std::tuple<int, std::string, std::string>> buttons{
        {10054, "Pen", "Draw and Modify"},
        {10018, "Select", "Move/Copy/Mirror/Rotate/Stretch Object"},
        {10156, "Smooth", "Suture and Smooth the edges"},
        {10159, "PieceTool", "Generate piece and deal with edge"},
        {10345, "Template", "Template tools group"},
        {10154, "Dart", "Dart tools"},
        {10155, "Expand", "Expand tools"},
        {10157, "Label", "Draw or modify label"},
        {10153, "Measure", "Measure the Length/Angle/Perimeter/Area"},
        {10210, "Other", "Other tools"},
        {10310, "Param", "Modify param"},
        {10309, "Point yard", "Point yard"},
        {10162, "YardAlign", "Sizes alignment"},
        {10296, "Connect", "Connect"},
    };
    wxToolBar* bar = panel->GetDesignBar();
    EXPECT_EQ(bar->GetId(), 10055);
    // An exact count, asserted because the loop below reads tools by position. A button added or
    // removed anywhere breaks this before the per-tool checks run.
    ASSERT_EQ(size_t(bar->GetToolsCount()), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        EXPECT_EQ(tool->GetId(), std::get<0>(buttons[i]));
        EXPECT_EQ(tool->GetLabel(), std::get<1>(buttons[i]));
        EXPECT_EQ(tool->GetShortHelp(), std::get<2>(buttons[i]));
        EXPECT_EQ(tool->GetLongHelp(), std::get<2>(buttons[i]));
        // Every design-bar tool is a check tool, so it stays pressed while its group is active.
        EXPECT_EQ(tool->GetKind(), wxITEM_CHECK);
        // Without "GUIFace.ini": 50 x 20 bitmaps, labels shown.
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(50, 20));
    }
    // The bar-wide bitmap size matches the per-tool size, and wxTB_TEXT is what puts the labels
    // under the bitmaps.
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(50, 20));
    EXPECT_TRUE(bar->HasFlag(wxTB_TEXT));
}

// ReadFace parses the look file directly, without building a panel. The panel test at the end then
// checks that a built panel applies the result.
TEST_F(PanelTest, TheLookFileSetsTheDesignBarsLabelsAndBitmapSize)
{
    struct Case
    {
        const char* file; // null: no file
        // Whether the design bar shows its labels (wxTB_TEXT).
        bool labels;
        int width, height;
    } const cases[] = {
        {nullptr, true, 50, 20},
        {"[Setting]\nShowLabel=0\nWidth=32\nHeight=24\n", false, 32, 24},
        {"[setting]\nshowlabel = 2\n", true, 50, 20},
        // out of range or not a number: the default
        {"[Setting]\nWidth=0\nHeight=257\n", true, 50, 20},
        {"[Setting]\nWidth=-5\nHeight=abc\n", true, 50, 20},
        {"[Setting]\nWidth=256\nHeight=1\n", true, 256, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Any file left by the previous case is removed first. Otherwise the "no file" case would
        // read stale settings.
        if (wxFileExists(CProgramFolder::File(wxS("GUIFace.ini"))))
            wxRemoveFile(CProgramFolder::File(wxS("GUIFace.ini")));
        if (c.file)
            WriteFace(c.file);
        const CDesignPanel::Face face = CDesignPanel::ReadFace();
        EXPECT_EQ(face.showLabel, c.labels);
        EXPECT_EQ(face.width, c.width);
        EXPECT_EQ(face.height, c.height);
    }
    // The panel built with the file: every button's bitmap has its size;
    // the option bar keeps 16 x 16.
    WriteFace("[Setting]\nShowLabel=0\nWidth=32\nHeight=24\n");
    // The panel is built only after the file is written, because the design bar takes its look
    // from the file when it is made.
    MakePanel();
    wxToolBar* bar = panel->GetDesignBar();
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(32, 24));
    EXPECT_FALSE(bar->HasFlag(wxTB_TEXT));
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        EXPECT_EQ(bar->GetToolByPos(int(i))->GetNormalBitmap().GetSize(), wxSize(32, 24));
    // The look file changes only the design bar; the option bar keeps 16 x 16 bitmaps.
    EXPECT_EQ(panel->GetOptionBar()->GetToolBitmapSize(), wxSize(16, 16));
}

TEST_F(PanelTest, GroupButtonsAndKeysReachTheCanvasAsTheirFirstTools)
{
    MakePanel();
    CommandLog log;
    // The log sits first on the panel's handler stack, so it sees each command before the panel
    // does and then passes it on.
    panel->PushEventHandler(&log);
    // Pairs of design-bar button and the tool command it should issue next. A 0 marks a button
    // that is itself a tool, so only the click is expected.
    const std::vector<std::pair<int, int>> groups{
        {10018, 60131}, {10153, 50050}, {10154, 50070}, {10155, 50065}, {10157, 50035}, {10159, 50000},
        {10162, 50060}, {10210, 50026}, {10296, 60121}, {10309, 50080}, {10345, 50015},
        // the tools of their own
        {10054, 0}, {10156, 0}, {10310, 0}};
    for (const auto& group : groups)
    {
        log.ids.clear();
        // The click goes to the design bar's handler and reaches the panel as a command event. The
        // log records the button id, and the panel's reaction adds the second id, e.g. 10018
        // followed by 60131.
        wxCommandEvent click(wxEVT_TOOL, group.first);
        click.SetEventObject(panel->GetDesignBar());
        panel->GetDesignBar()->GetEventHandler()->ProcessEvent(click);
        const std::vector<int> expected =
            group.second ? std::vector<int>{group.first, group.second} : std::vector<int>{group.first};
        EXPECT_EQ(log.ids, expected) << group.first;
    }

    // Keys pressed on the canvas.
    Keyboard keyboard;
    // Each entry holds a name for failure messages, the key, the modifiers held and the commands
    // expected. Ctrl+2 and Ctrl+KP_2 give the same result, and so do Shift+2 and Ctrl+KP_Subtract.
    // Ctrl+B issues 60111, which is no design-bar button.
    const std::vector<std::tuple<const char*, unsigned long, std::vector<unsigned long>, std::vector<int>>> keys{
        {"Ctrl+2", XK_2, {XK_Control_L}, {10156}},
        {"Ctrl+KP_2", XK_KP_2, {XK_Control_L}, {10156}},
        {"Ctrl+1", XK_1, {XK_Control_L}, {10018, 60131}},
        {"Ctrl+0", XK_0, {XK_Control_L}, {10310}},
        {"Shift+2", XK_2, {XK_Shift_L}, {10162, 50060}},
        {"Shift+3", XK_3, {XK_Shift_L}, {10296, 60121}},
        {"Shift+KP_1", XK_KP_1, {XK_Shift_L}, {10309, 50080}},
        {"Ctrl+KP_Subtract", XK_KP_Subtract, {XK_Control_L}, {10162, 50060}},
        {"back-quote", XK_grave, {}, {10054}},
        {"Ctrl+B", XK_b, {XK_Control_L}, {60111}},
    };
    for (const auto& key : keys)
    {
        // The keys must land on the canvas, and settling lets the focus change finish before the
        // log is cleared.
        panel->GetCanvas()->SetFocus();
        Settle();
        log.ids.clear();
        keyboard.Press(std::get<1>(key), std::get<2>(key));
        // Waits until at least as many commands as expected have arrived. The settle after it lets
        // late extras arrive, so the comparison catches them.
        Run(1, [&] { return log.ids.size() >= std::get<3>(key).size(); });
        Settle();
        EXPECT_EQ(log.ids, std::get<3>(key)) << std::get<0>(key);
    }
    // The log is a local object, so it must come off the handler stack before it goes out of
    // scope. PopEventHandler without deleting the handler leaves the stack object alone.
    panel->PopEventHandler();
}

TEST_F(PanelTest, AGarmentWithPiecesShowsThePieceListAndFreeHandDisablesParam)
{
    MakePanel();
    CommandLog log;
    panel->PushEventHandler(&log);
    // A garment without pieces keeps the piece list hidden, the show-panel box unchecked and the
    // Param button enabled.
    Open();
    EXPECT_FALSE(panel->GetPieceArea()->IsShown());
    EXPECT_FALSE(panel->GetShowPanelBox()->GetValue());
    EXPECT_TRUE(panel->GetDesignBar()->GetToolEnabled(10310));
    // The pen tool is chosen last.
    ASSERT_FALSE(log.ids.empty());
    EXPECT_EQ(log.ids.back(), 10054);
    // The first garment is closed before a new one is set up, the order a real close-then-load
    // would take.
    panel->OnGarmentClosed();

    PieceSteps::PieceForm front;
    front.name = U("前片");
    front.material = U("面布");
    front.frame = {1, 2, 3, 4};
    front.keepOld = false;
    // A rectangle step followed by a piece step that carries a name, a material and a frame.
    NewGarment({{1, Steps::Rect(0, 0, "10", "10")}, {16, PieceSteps::Piece(front)}});
    // With the act list off, loading turns the Param button off. The same load also shows the
    // piece list and checks the show-panel box, because a piece exists.
    m_app->GetGarment().UseActList(false);
    panel->OnGarmentLoaded();
    Settle();
    EXPECT_TRUE(panel->GetPieceArea()->IsShown());
    EXPECT_TRUE(panel->GetShowPanelBox()->GetValue());
    EXPECT_FALSE(panel->GetDesignBar()->GetToolEnabled(10310));
    // The material choice lists "All Material" first, then the one material the piece uses, and it
    // starts on "All Material".
    wxChoice* materials = panel->GetMaterialChoice();
    ASSERT_EQ(materials->GetCount(), 2u);
    EXPECT_EQ(materials->GetString(0), wxS("All Material"));
    EXPECT_EQ(materials->GetString(1), U("面布"));
    EXPECT_EQ(materials->GetSelection(), 0);

    // Closing hides the list and clears the switch.
    panel->OnGarmentClosed();
    EXPECT_FALSE(panel->GetPieceArea()->IsShown());
    EXPECT_FALSE(panel->GetShowPanelBox()->GetValue());
    // Closing also empties the material choice, so a later garment starts from an empty list.
    EXPECT_EQ(materials->GetCount(), 0u);
    panel->PopEventHandler();
}

TEST_F(PanelTest, TheStepFillsTheTableFromTheBaseSize)
{
    MakePanel();
    Open();
    InputBar(2);
    CGrid* grid = panel->GetInputGrid1();
    // The input table copies the size table's columns S, M and L and its base size M, with a
    // single "Yard data" row.
    ASSERT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetColumn(0)->GetName(), wxS("S"));
    EXPECT_EQ(grid->GetColumn(1)->GetName(), wxS("M"));
    EXPECT_EQ(grid->GetColumn(2)->GetName(), wxS("L"));
    EXPECT_EQ(grid->GetPrimary(false), wxS("M"));
    ASSERT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetRow(0)->GetName(), wxS("Yard data"));
    // The size table's rows are offered in the value combos.
    const CGrid* sizes = m_app->GetGarment().GetSizeGrid();
    // Both value combos offer one entry per row of the garment's size table.
    EXPECT_EQ(int(panel->m_value1->GetCount()), sizes->GetRowCount());
    EXPECT_EQ(int(panel->m_value2->GetCount()), sizes->GetRowCount());

    struct Case
    {
        const char* base;
        const char* step;
        std::vector<std::string> cells;
    } const cases[] = {
        {"M", "0.5", {"-0.5", "0", "0.5"}},
        {"M", "", {"0", "0", "0"}},
        {"M", "1+", {"0", "0", "0"}},
        {"M", "2*0.25", {"-0.5", "0", "0.5"}},
        {"S", "0.5", {"0", "0.5", "1"}},
        {"L", "1", {"-2", "-1", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.base) + " " + c.step);
        // The base is changed in the garment's size table, and the bar is rebuilt so its input
        // table picks up the new base.
        m_app->GetGarment().GetSizeGrid()->SetPrimary(false, wxString(c.base));
        InputBar(2);
        panel->m_step1->SetValue(wxString(c.step));
        EXPECT_EQ(Cells(panel->GetInputGrid1()), std::vector<std::string>({"0", "0", "0"}))
            << "an empty value text makes the amounts zero";
        panel->m_value1->SetValue(wxS("10"));
        // The step is written again after the value, so the table is worked out with a non-empty
        // value text.
        panel->m_step1->SetValue(wxString(c.step));
        EXPECT_EQ(Cells(panel->GetInputGrid1()), c.cells);
        // The other input is not touched.
        EXPECT_EQ(Cells(&*panel->GetInputGrid2()), std::vector<std::string>({"0", "0", "0"}));
    }
}

TEST_F(PanelTest, TypedStepsAndTheClearingOfTheInputs)
{
    MakePanel();
    Open();
    InputBar(2);
    // Typed by hand into the step field.
    panel->m_step2->SetFocus();
    // Selecting all first makes the typed text replace the field's "0" rather than join it.
    panel->m_step2->SelectAll();
    Settle();
    wxUIActionSimulator sim;
    sim.Text("0.5");
    // On a busy machine the keys may take longer than a settle to arrive.
    Run(10, [this] { return panel->m_step2->GetValue() == wxS("0.5"); });
    panel->m_value2->SetValue(wxS("3"));
    // The typed step works like a set one: 0.5 over S, M and L with base M, whatever the value.
    EXPECT_EQ(Cells(panel->GetInputGrid2()), std::vector<std::string>({"-0.5", "0", "0.5"}));

    // An empty value gives zeros and step "0", whatever was typed.
    panel->m_value2->SetValue(wxString());
    EXPECT_EQ(Cells(panel->GetInputGrid2()), std::vector<std::string>({"0", "0", "0"}));
    // Emptying the value also resets its step text to "0".
    EXPECT_EQ(panel->m_step2->GetValue(), wxS("0"));

    panel->m_value1->SetValue(wxS("12"));
    panel->m_step1->SetValue(wxS("1"));
    panel->m_value2->SetValue(wxS("5"));
    panel->m_step2->SetValue(wxS("2"));
    EXPECT_EQ(panel->GetInputText1(), wxS("12"));
    EXPECT_EQ(panel->GetInputText2(), wxS("5"));
    // ClearInputs empties both value texts and resets both steps to "0".
    panel->ClearInputs();
    EXPECT_EQ(panel->GetInputText1(), wxString());
    EXPECT_EQ(panel->GetInputText2(), wxString());
    EXPECT_EQ(panel->m_step1->GetValue(), wxS("0"));
    EXPECT_EQ(panel->m_step2->GetValue(), wxS("0"));
    const CGrid* grids[] = {panel->GetInputGrid1(), panel->GetInputGrid2()};
    // GetInputGrid with an empty text fills zeros again; the tables
    // themselves were emptied by the clearing.
    EXPECT_EQ(Cells(grids[0]), std::vector<std::string>({"0", "0", "0"}));
    panel->m_value1->SetValue(wxS("1"));
    panel->ClearInputs();
    panel->m_value1->SetValue(wxS("1"));
    // After a clearing, a non-empty value reads the emptied table and shows blank cells until a
    // step is entered again. An empty value gives zeros instead, as shown just above.
    EXPECT_EQ(Cells(panel->GetInputGrid1()), std::vector<std::string>({"", "", ""}));

    // A bar with input 1 only.
    InputBar(1);
    // With one input the second controls do not exist. GetInputText2 then returns empty text and
    // the second table has no columns, rather than failing.
    EXPECT_EQ(panel->m_value2, nullptr);
    EXPECT_EQ(panel->GetInputText2(), wxString());
    EXPECT_EQ(panel->GetInputGrid2()->GetColumnCount(), 0);
    panel->m_value1->SetValue(wxS("4"));
    panel->ClearInputs();
    EXPECT_EQ(panel->GetInputText1(), wxString());
    // No cut-count pair on this bar.
    panel->SetOneCut(true);
    // SetOneCut is ignored on this bar and IsOneCut stays false.
    EXPECT_FALSE(panel->IsOneCut());
}

TEST_F(PanelTest, WithoutABaseColumnOrAGarmentTheStepLeavesTheTableAlone)
{
    MakePanel();
    // No garment: no columns, no entries; the controls are there.
    InputBar(2);
    ASSERT_NE(panel->m_step1, nullptr);
    // Without a garment the value combos are empty and the step field is disabled. A step set
    // anyway leaves the table without columns.
    EXPECT_EQ(panel->m_value1->GetCount(), 0u);
    panel->m_step1->SetValue(wxS("0.5"));
    EXPECT_EQ(panel->GetInputGrid1()->GetColumnCount(), 0);
    EXPECT_FALSE(panel->m_step1->IsEnabled());

    // A size table without a base size.
    Open();
    CGrid* sizes = m_app->GetGarment().GetSizeGrid();
    // Clearing M's base flag leaves the size table with no base size at all.
    sizes->GetColumn(wxS("M"))->SetAsPrimary(false);
    ASSERT_TRUE(sizes->GetPrimary(false).empty());
    InputBar(2);
    panel->m_value1->SetValue(wxS("1"));
    CGrid* grid = panel->GetInputGrid1();
    // A hand-set 7 in the first cell survives the step change, and the other cells stay blank.
    // Without a base the step changes nothing.
    grid->SetAsFloat(0, 0, 7);
    panel->m_step1->SetValue(wxS("0.5"));
    EXPECT_EQ(Cells(grid), std::vector<std::string>({"7", "", ""}));
}

TEST_F(PanelTest, FreeHandDisablesTheStepsAndTheYardButtons)
{
    MakePanel();
    // An empty garment with the act list off, which the bar reads when it is built.
    NewGarment({});
    m_app->GetGarment().UseActList(false);
    panel->OnGarmentLoaded();
    InputBar(2);
    EXPECT_FALSE(panel->m_step1->IsEnabled());
    EXPECT_FALSE(panel->m_step2->IsEnabled());
    EXPECT_FALSE(panel->GetOptionBar()->GetToolEnabled(10147));
    EXPECT_FALSE(panel->GetOptionBar()->GetToolEnabled(10149));

    // After the act list is turned back on, a rebuilt bar enables the steps and the yard button
    // again.
    m_app->GetGarment().UseActList(true);
    InputBar(2);
    EXPECT_TRUE(panel->m_step1->IsEnabled());
    EXPECT_TRUE(panel->GetOptionBar()->GetToolEnabled(10147));
}

TEST_F(PanelTest, TheYardPopupReplacesTheAmountsOnOkOnly)
{
    MakePanel();
    Open();
    InputBar(2);
    panel->m_value1->SetValue(wxS("10"));
    panel->m_step1->SetValue(wxS("1"));
    struct Case
    {
        int button;
        std::vector<std::string> cells;
    } const cases[] = {{wxID_CANCEL, {"-1", "0", "1"}}, {wxID_OK, {"-3", "0.25", "9"}}};
    for (const Case& c : cases)
    {
        wxString seenCaption;
        int seenId = 0;
        std::vector<std::string> shown;
        // Runs once the popup opens modally: it records the caption and id, finds the first
        // yard-grid child and its shown cells, writes new amounts, then presses the case's button.
        ModalDialogDriver user([&](wxDialog* d) {
            seenCaption = d->GetTitle();
            seenId = d->GetId();
            CSingleYardGridWnd* window = nullptr;
            // Only the first yard-grid child is taken; later children are skipped once one is
            // found.
            for (wxWindow* child : d->GetChildren())
                if (!window)
                    window = dynamic_cast<CSingleYardGridWnd*>(child);
            if (window)
            {
                shown = Cells(window);
                window->SetAsFloat(0, 0, -3);
                window->SetAsFloat(0, 1, 0.25f);
                window->SetAsFloat(0, 2, 9);
            }
            PressButton(d, c.button);
        });
        wxCommandEvent click(wxEVT_TOOL, 10147);
        click.SetEventObject(panel->GetOptionBar());
        // Clicking option-bar tool 10147 opens the popup.
        panel->GetOptionBar()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(seenId, 10150);
        EXPECT_EQ(seenCaption, wxS("Yard grid edit"));
        // The popup opens on the table's current amounts. In the OK round these are still -1, 0
        // and 1, because the cancelled edit was dropped.
        EXPECT_EQ(shown, std::vector<std::string>({"-1", "0", "1"}));
        EXPECT_EQ(Cells(panel->GetInputGrid1()), c.cells);
    }
    // A popup edit does not survive an empty value text.
    panel->m_value1->SetValue(wxString());
    EXPECT_EQ(Cells(panel->GetInputGrid1()), std::vector<std::string>({"0", "0", "0"}));
    // Emptying the value also resets the step to "0", as on the plain path.
    EXPECT_EQ(panel->m_step1->GetValue(), wxS("0"));
}

TEST_F(PanelTest, EnterInAnInputReachesTheToolOnceAsReturn)
{
    MakePanel();
    Open();
    InputBar(2);
    Keyboard keyboard;
    // All four fields are checked: both value combos and both step texts.
    for (wxWindow* input : std::vector<wxWindow*>{panel->m_value1, panel->m_value2, panel->m_step1, panel->m_step2})
    {
        SCOPED_TRACE(input->GetId());
        input->SetFocus();
        Settle();
        CRecordingTool::log.clear();
        keyboard.Press(XK_Return);
        Run(1, [] { return !CRecordingTool::log.empty(); });
        Settle();
        // Exactly one entry, key code 13, so Enter reaches the tool once and is not delivered a
        // second time by the field itself.
        EXPECT_EQ(CRecordingTool::log, std::vector<std::string>({"key 13"}));
    }
}

TEST_F(PanelTest, FocusNextInputWalksTheInputsThatExist)
{
    MakePanel();
    Open();
    InputBar(2);
    // The focus may sit in a child of an input, such as a combo's text part. The lambda walks up
    // the parents to the input's own id, or returns -1 when no input holds the focus.
    const auto focused = [] {
        const wxWindow* focus = wxWindow::FindFocus();
        while (focus && focus->GetId() != 10143 && focus->GetId() != 10145 && focus->GetId() != 10146 &&
               focus->GetId() != 10148)
            focus = focus->GetParent();
        return focus ? focus->GetId() : -1;
    };
    panel->GetCanvas()->SetFocus();
    Settle();
    // ChangeValue sets the text without a change event, so the table is not worked out again. The
    // three-character "0.5" is what the selection check below measures.
    panel->m_step1->ChangeValue(wxS("0.5"));
    std::vector<int> walk;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(panel->FocusNextInput());
        Settle();
        walk.push_back(focused());
    }
    // Starting from the canvas, the walk runs value 1, step 1, value 2, step 2, then wraps to
    // value 1.
    EXPECT_EQ(walk, std::vector<int>({10143, 10146, 10145, 10148, 10143}));
    // The step text comes selected, to be typed over.
    panel->FocusNextInput();
    Settle();
    long from = -1, to = -1;
    panel->m_step1->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);

    InputBar(1);
    walk.clear();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(panel->FocusNextInput());
        Settle();
        walk.push_back(focused());
    }
    // With one input the walk alternates between value 1 and step 1.
    EXPECT_EQ(walk, std::vector<int>({10143, 10146, 10143}));

    InputBar(0);
    panel->GetCanvas()->SetFocus();
    Settle();
    // With no inputs FocusNextInput returns false and leaves the focus on the canvas.
    EXPECT_FALSE(panel->FocusNextInput());
    EXPECT_EQ(wxWindow::FindFocus(), panel->GetCanvas());
}

TEST_F(PanelTest, TheOptionBarRebuiltAgainAndAgainHoldsOnlyTheShownInputs)
{
    MakePanel();
    Open();
    wxUIActionSimulator sim;
    // Bars with both inputs, input 1 only and none in turn; each one typed
    // into and left with the focus in a step field, which goes with the
    // bar.
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE(round);
        // The rounds cycle through 2, 1 and 0 inputs.
        const int inputs = 2 - round % 3;
        // A static read by CInputTool, so the next tool built shows this many inputs.
        CInputTool::inputs = inputs;
        // The current tool is cleared first, so the next call installs a fresh CInputTool, which
        // builds a new option bar.
        panel->GetCanvas()->GetToolManage()->SetTool(1, nullptr);
        panel->GetCanvas()->GetToolManage()->SetTool(50000, CLASSINFO(CInputTool));
        Run(0.02);
        wxToolBar* bar = panel->GetOptionBar();
        // The panel's member pointers must match the controls on the new bar, and absent inputs
        // must not be found there.
        EXPECT_EQ(bar->FindWindow(10143), inputs >= 1 ? panel->m_value1 : nullptr);
        EXPECT_EQ(bar->FindWindow(10146), inputs >= 1 ? panel->m_step1 : nullptr);
        EXPECT_EQ(bar->FindWindow(10145), inputs == 2 ? panel->m_value2 : nullptr);
        EXPECT_EQ(bar->FindWindow(10148), inputs == 2 ? panel->m_step2 : nullptr);
        if (inputs == 0)
        {
            EXPECT_EQ(panel->GetInputGrid1()->GetColumnCount(), 0);
            continue;
        }
        ASSERT_NE(panel->m_step1, nullptr);
        EXPECT_EQ(int(panel->m_value1->GetCount()), m_app->GetGarment().GetSizeGrid()->GetRowCount());
        panel->m_value1->SetValue(wxS("4"));
        panel->m_step1->SetFocus();
        panel->m_step1->SelectAll();
        Run(0.02);
        // The step is a single digit from 1 to 9. With base M the cells come out as minus the
        // step, 0 and the step.
        const std::string step = std::to_string(1 + round % 9);
        sim.Char(step[0]);
        Run(1, [this, &step] { return panel->m_step1->GetValue() == wxString(step); });
        EXPECT_EQ(Cells(panel->GetInputGrid1()), std::vector<std::string>({"-" + step, "0", step}));
    }
}

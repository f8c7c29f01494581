// The catch strip of the main window as the program shows it: its modes
// and what each shows, the step that grades a length over the sizes, the
// per-size popup, Enter reaching the tool, and the tool panel's accessors
// that read it.
#include "design/app/MainFrame.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "design/grading/SingleYardGridWnd.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Variant.h"
#include "garvel/history/ActionList.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/canvas/RecordingTools.h"
#include "tests/support/ModalDialog.h"

// Last: its macros clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
class CatchStripTest : public FrameCommandTest
{
protected:
    struct Sizes
    {
        std::vector<std::string> names;
        std::string base;
    };

    // A garment document of these sizes (the placeholder after them) and
    // body measurements, opened as the user opens one.
    void Open(const Sizes& sizes, bool parametric = true, const std::vector<std::string>& rows = {})
    {
        const wxString path = dir.WxFile("catch" + std::to_string(++m_files) + ".zid");
        {
            CGarment g;
            ASSERT_TRUE(g.New(path));
            CGrid* table = g.GetSizeGrid();
            for (const char* name : {"S", "M", "L", "..."})
                table->RemoveColumn(wxString(name));
            for (const std::string& name : sizes.names)
                table->AddColumn(wxString(name), 60);
            table->AddColumn(wxS("..."), 60);
            ASSERT_TRUE(table->SetPrimary(false, wxString(sizes.base)));
            for (const std::string& row : rows)
                table->AddRow(wxString(row), 20);
            g.GetActionList()->GenNewData();
            g.UseActList(parametric);
            ASSERT_TRUE(g.Save(false, false));
        }
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        Run(0.2);
    }

    wxChoice* Mode() const { return wxDynamicCast(frame->FindWindow(10045), wxChoice); }
    CAccComboBox* Value() const { return wxDynamicCast(frame->FindWindow(10049), CAccComboBox); }
    wxTextCtrl* Step() const { return wxDynamicCast(frame->FindWindow(10060), wxTextCtrl); }
    wxWindow* EditButton() const { return frame->FindWindow(10061); }

    // The ids of the strip's windows in the order its sizer holds them.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (wxSizerItem* item : frame->FindWindow(10017)->GetSizer()->GetChildren())
            if (item->GetWindow())
                ids.push_back(item->GetWindow()->GetId());
        return ids;
    }

    // Row 0 of the catch table, each cell as "%g", "" when empty.
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> out;
        const CGrid* grid = frame->GetCatchGrid();
        for (int i = 0; grid->GetRowCount() > 0 && i < grid->GetColumnCount(); ++i)
            out.push_back(grid->GetAsVariant(0, i).IsEmpty()
                              ? std::string()
                              : std::string(wxString::Format("%g", grid->GetAsFloat(0, i)).utf8_str()));
        return out;
    }

    // The choice event F2, F3 and F4 send, or the user's pick.
    void PickMode(int mode)
    {
        wxCommandEvent pick(wxEVT_CHOICE, CMainFrame::ID_CATCH_MODE);
        pick.SetInt(mode);
        pick.SetEventObject(Mode());
        Mode()->GetEventHandler()->ProcessEvent(pick);
    }

    void Press(KeySym sym)
    {
        Display* display = XOpenDisplay(nullptr);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), False, CurrentTime);
        XFlush(display);
        XCloseDisplay(display);
    }

    int m_files = 0;
};

const std::string Base = "M";
} // namespace

TEST_F(CatchStripTest, StartsInLengthModeWithItsControlsInOrder)
{
    ASSERT_NE(Mode(), nullptr);
    ASSERT_EQ(Mode()->GetCount(), 3u);
    EXPECT_EQ(Mode()->GetString(0), wxS("Length F2"));
    EXPECT_EQ(Mode()->GetString(1), wxS("Scale  F3"));
    EXPECT_EQ(Mode()->GetString(2), wxS("Angle  F4"));
    EXPECT_EQ(Mode()->GetSelection(), 0);
    EXPECT_EQ(Mode()->GetToolTipText(), wxS("Get point mode"));
    ASSERT_NE(Value(), nullptr);
    EXPECT_EQ(Value()->GetToolTipText(), wxS("Point position"));
    ASSERT_NE(Step(), nullptr);
    EXPECT_EQ(Step()->GetValue(), wxS("0"));
    EXPECT_EQ(Step()->GetToolTipText(), wxS("Yard data"));
    ASSERT_NE(EditButton(), nullptr);
    EXPECT_EQ(EditButton()->GetToolTipText(), wxS("Edit yard"));
    EXPECT_EQ(Order(), (std::vector<int>{wxID_STATIC, 10045, 10049, 10060, 10061}));
    EXPECT_EQ(frame->GetCatchGrid()->GetColumnCount(), 0);
    EXPECT_EQ(frame->GetToolPanel()->GetCatchMode(), 0);
}

TEST_F(CatchStripTest, TheStepFillsOneValuePerSizeFromTheBase)
{
    struct Case
    {
        Sizes sizes;
        std::string step;
        float value;
        std::vector<std::string> cells;
    } const cases[] = {
        {{{"S", "M", "L", "XL"}, "M"}, "2", 2, {"-2", "0", "2", "4"}},
        {{{"XS", "S", "M", "L", "XL"}, "M"}, "1.5", 1.5f, {"-3", "-1.5", "0", "1.5", "3"}},
        {{{"S", "M", "L"}, "S"}, "0.5", 0.5f, {"0", "0.5", "1"}},
        {{{"S", "M", "L"}, "L"}, "2*0.5", 1, {"-2", "-1", "0"}},
        // what does not evaluate counts as 0
        {{{"S", "M", "L"}, "M"}, "1+", 0, {"0", "0", "0"}},
        {{{"S", "M", "L"}, "M"}, "", 0, {"0", "0", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        Open(c.sizes, true, {"Waist", "Hip"});
        Step()->SetValue(wxString(c.step));
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_FLOAT_EQ(frame->GetCatchValue(), c.value);
        EXPECT_EQ(frame->GetCatchGrid()->GetPrimary(false), wxString(c.sizes.base));
        // The body measurements are offered in the value box.
        ASSERT_EQ(Value()->GetCount(), 2u);
        EXPECT_EQ(Value()->GetString(0), wxS("Waist"));
        EXPECT_EQ(Value()->GetString(1), wxS("Hip"));
    }

    // Typed by the user, key by key.
    Step()->SetFocus();
    Step()->SelectAll();
    Run(0.2);
    wxUIActionSimulator user;
    user.Text("3");
    Run(0.3);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-3", "0", "3"}));

    // Clearing empties the cells and the value text, keeping the list.
    Value()->SetValue(wxS("Waist+1"));
    EXPECT_EQ(frame->GetToolPanel()->GetCatchText(), wxS("Waist+1"));
    frame->GetToolPanel()->ClearCatchInput();
    EXPECT_EQ(frame->GetCatchText(), wxString());
    EXPECT_EQ(Step()->GetValue(), wxS("0"));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Value()->GetCount(), 2u);

    // Closing empties the table and the list; a step then does nothing.
    m_app->CloseGarment();
    Run(0.2);
    EXPECT_EQ(frame->GetCatchGrid()->GetColumnCount(), 0);
    EXPECT_EQ(frame->GetCatchGrid()->GetRowCount(), 0);
    EXPECT_EQ(Value()->GetCount(), 0u);
    Step()->SetValue(wxS("2"));
    EXPECT_EQ(frame->GetCatchGrid()->GetColumnCount(), 0);
}

TEST_F(CatchStripTest, EachModeShowsItsFieldsAndAChangeClearsTheInputs)
{
    Open({{"S", "M", "L"}, Base});
    Value()->SetValue(wxS("12"));
    Step()->SetValue(wxS("1"));
    ASSERT_EQ(Cells(), (std::vector<std::string>{"-1", "0", "1"}));

    // Angle: the step field and the button go.
    PickMode(2);
    EXPECT_EQ(Step(), nullptr);
    EXPECT_EQ(EditButton(), nullptr);
    EXPECT_EQ(Mode()->GetSelection(), 2);
    EXPECT_EQ(frame->GetCatchText(), wxString());
    EXPECT_EQ(frame->GetCatchValue(), 0.0f);
    EXPECT_EQ(frame->GetToolPanel()->GetCatchValue(), 0.0f);
    EXPECT_EQ(frame->GetToolPanel()->GetCatchMode(), 2);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Order(), (std::vector<int>{wxID_STATIC, 10045, 10049}));

    // Back to Length: both made again after the value box.
    Value()->SetValue(wxS("30"));
    PickMode(0);
    ASSERT_NE(Step(), nullptr);
    EXPECT_EQ(Step()->GetValue(), wxS("0"));
    EXPECT_EQ(Step()->GetToolTipText(), wxS("Yard data"));
    ASSERT_NE(EditButton(), nullptr);
    EXPECT_EQ(Order(), (std::vector<int>{wxID_STATIC, 10045, 10049, 10060, 10061}));
    EXPECT_EQ(frame->GetCatchText(), wxString());
    // The new field is hooked and fills the table.
    Step()->SetValue(wxS("0.5"));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-0.5", "0", "0.5"}));
    EXPECT_FLOAT_EQ(frame->GetToolPanel()->GetCatchValue(), 0.5f);

    // Picking the mode shown keeps what was typed.
    Value()->SetValue(wxS("7"));
    PickMode(0);
    EXPECT_EQ(frame->GetCatchText(), wxS("7"));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-0.5", "0", "0.5"}));

    // F3 from the canvas: Scale with its tail and no button.
    frame->GetCanvas()->SetFocus();
    Run(0.2);
    Press(XK_F3);
    Run(1, [&] { return Mode()->GetSelection() == 1; });
    Run(0.1);
    EXPECT_EQ(Mode()->GetStringSelection(), wxS("Scale  F3"));
    ASSERT_NE(Step(), nullptr);
    EXPECT_EQ(Step()->GetToolTipText(), wxS("Tail"));
    EXPECT_EQ(EditButton(), nullptr);
    EXPECT_EQ(frame->GetCatchText(), wxString());
    // The focus went to the value box.
    const wxWindow* focus = wxWindow::FindFocus();
    EXPECT_TRUE(focus == Value() || (focus && focus->GetParent() == Value()));

    // F4 with the focus in the step field itself, which goes.
    Step()->SetFocus();
    Run(0.2);
    Press(XK_F4);
    Run(1, [&] { return Step() == nullptr; });
    EXPECT_EQ(Step(), nullptr);
    EXPECT_EQ(Mode()->GetSelection(), 2);

    // Nothing chosen: the first mode is chosen.
    Mode()->SetSelection(wxNOT_FOUND);
    EXPECT_EQ(frame->GetToolPanel()->GetCatchMode(), 0);
    EXPECT_EQ(Mode()->GetSelection(), 0);
}

TEST_F(CatchStripTest, EveryLoadRebuildsLengthModeWithTheGarmentsEnabling)
{
    Open({{"S", "M", "L"}, Base}, false);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Free-hand: shown but not enabled in Length mode.
    EXPECT_EQ(Mode()->GetSelection(), 0);
    ASSERT_NE(Step(), nullptr);
    ASSERT_NE(EditButton(), nullptr);
    EXPECT_TRUE(Step()->IsShown());
    EXPECT_FALSE(Step()->IsThisEnabled());
    EXPECT_FALSE(EditButton()->IsThisEnabled());
    // The tail of Scale mode is.
    PickMode(1);
    EXPECT_TRUE(Step()->IsThisEnabled());
    PickMode(2);

    // A parametric garment after it: Length again, everything enabled.
    Open({{"S", "M", "L"}, Base}, true);
    EXPECT_EQ(Mode()->GetSelection(), 0);
    ASSERT_NE(Step(), nullptr);
    ASSERT_NE(EditButton(), nullptr);
    EXPECT_TRUE(Step()->IsThisEnabled());
    EXPECT_TRUE(EditButton()->IsThisEnabled());
    EXPECT_TRUE(frame->FindWindow(10017)->IsEnabled());
}

TEST_F(CatchStripTest, EnterInTheStripReachesTheToolOnceAsReturn)
{
    Open({{"S", "M", "L"}, Base});
    frame->GetCanvas()->GetToolManage()->SetTool(50000, CLASSINFO(CRecordingTool));
    Run(0.2);
    for (int id : {10049, 10060})
    {
        SCOPED_TRACE(id);
        frame->FindWindow(id)->SetFocus();
        Run(0.2);
        CRecordingTool::log.clear();
        Press(XK_Return);
        Run(1, [] { return !CRecordingTool::log.empty(); });
        Run(0.2);
        EXPECT_EQ(CRecordingTool::log, std::vector<std::string>({"key 13"}));
    }
    // The handler of the fields does the same.
    CRecordingTool::log.clear();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CMainFrame::ID_CATCH_VALUE);
    enter.SetEventObject(Value());
    Value()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(CRecordingTool::log, std::vector<std::string>({"key 13"}));
}

TEST_F(CatchStripTest, ThePopupReplacesTheAmountsOnOkOnly)
{
    Open({{"S", "M", "L"}, Base});
    Step()->SetValue(wxS("1"));
    struct Case
    {
        int button;
        std::vector<std::string> cells;
    } const cases[] = {{wxID_CANCEL, {"-1", "0", "1"}}, {wxID_OK, {"-4", "0.5", "2"}}};
    for (const Case& c : cases)
    {
        wxString caption;
        int id = 0;
        std::vector<std::string> shown;
        ModalDialogDriver user([&](wxDialog* d) {
            caption = d->GetTitle();
            id = d->GetId();
            for (wxWindow* child : d->GetChildren())
            {
                if (auto* window = dynamic_cast<CSingleYardGridWnd*>(child))
                {
                    for (int i = 0; i < window->GetColumnCount(); ++i)
                        shown.push_back(std::string(wxString::Format("%g", window->GetAsFloat(0, i)).utf8_str()));
                    window->SetAsFloat(0, 0, -4);
                    window->SetAsFloat(0, 1, 0.5f);
                    window->SetAsFloat(0, 2, 2);
                }
            }
            PressButton(d, c.button);
        });
        wxCommandEvent click(wxEVT_BUTTON, CMainFrame::ID_EDIT_CATCH_GRID);
        click.SetEventObject(EditButton());
        EditButton()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(id, 10150);
        EXPECT_EQ(caption, wxS("Yard grid edit"));
        EXPECT_EQ(shown, (std::vector<std::string>{"-1", "0", "1"}));
        EXPECT_EQ(Cells(), c.cells);
        // The panel's accessor hands out the same table.
        EXPECT_EQ(frame->GetToolPanel()->GetCatchGrid(), frame->GetCatchGrid());
    }
}

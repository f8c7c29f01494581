// The menus' shortcut keys ahead of the control with the focus, typed on the
// keyboard (through the X server) in a frame of a list and a text field.
#include "shell/MenuKeys.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/support/EventLoop.h"

namespace {
class MenuKeysTest : public ::testing::Test
{
protected:
    enum
    {
        ID_PRINT = wxID_HIGHEST + 1,
        ID_NEW,
        ID_COPY,
    };

    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Menu keys"), wxDefaultPosition, wxSize(400, 300));
        wxMenu* file = new wxMenu;
        file->Append(ID_PRINT, wxS("&Print\tCtrl+P"));
        file->Append(ID_NEW, wxS("&New\tCtrl+N"));
        wxMenu* edit = new wxMenu;
        edit->AppendCheckItem(ID_COPY, wxS("&Copy\tCtrl+C"));
        wxMenuBar* bar = new wxMenuBar;
        bar->Append(file, wxS("&File"));
        bar->Append(edit, wxS("&Edit"));
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(printEnabled); }, ID_PRINT);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.emplace_back(e.GetId(), e.GetInt()); });

        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        const wxString items[] = {wxS("one"), wxS("two"), wxS("three")};
        list = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 120), 3, items, wxLB_SINGLE);
        list->SetSelection(1);
        text = new wxTextCtrl(frame, wxID_ANY, wxS("hello"));
        sizer->Add(list, 1, wxEXPAND);
        sizer->Add(text, 0, wxEXPAND);
        frame->SetSizer(sizer);
        for (wxWindow* control : {static_cast<wxWindow*>(list), static_cast<wxWindow*>(text)})
        {
            control->Bind(wxEVT_KEY_DOWN, [this, control](wxKeyEvent& e) {
                if (e.GetKeyCode() != WXK_CONTROL && e.GetKeyCode() != WXK_SHIFT)
                    reached.push_back(control);
                e.Skip();
            });
        }
        GiveMenuKeysFirst(*frame);
        frame->Show();
        frame->Raise();
        RunEventLoop(0.5);
    }

    void TearDown() override
    {
        frame->Destroy();
        RunEventLoop(0.1);
    }

    // The key typed with the modifiers while the control has the focus.
    void Type(wxWindow* control, int key, int modifiers)
    {
        control->SetFocus();
        RunEventLoop(0.2);
        ASSERT_EQ(wxWindow::FindFocus(), control);
        commands.clear();
        reached.clear();
        wxUIActionSimulator().Char(key, modifiers);
        RunEventLoop(0.3);
    }

    wxFrame* frame = nullptr;
    wxListBox* list = nullptr;
    wxTextCtrl* text = nullptr;
    bool printEnabled = true;
    // The menu commands that ran (id, the check mark they report), and the
    // controls the key went on to.
    std::vector<std::pair<int, int>> commands;
    std::vector<wxWindow*> reached;
};
} // namespace

// An enabled item's key runs it and goes no further; a disabled item's key,
// a key no item has and a text field's editing keys are the control's.
TEST_F(MenuKeysTest, AnEnabledItemsKeyRunsItBeforeTheControlSeesIt)
{
    using Commands = std::vector<std::pair<int, int>>;
    struct Case
    {
        const char* what;
        bool inList; // else in the text field
        int key;
        int modifiers;
        bool printEnabled;
        Commands ran;
        bool controlGotIt;
    };
    const Case cases[] = {
        // The list's own keys move its cursor with Ctrl+P and Ctrl+N.
        {"Print from the list", true, 'p', wxMOD_CONTROL, true, {{ID_PRINT, -1}}, false},
        {"New from the list", true, 'n', wxMOD_CONTROL, true, {{ID_NEW, -1}}, false},
        {"Print disabled", true, 'p', wxMOD_CONTROL, false, {}, true},
        {"no item's key", true, 'p', wxMOD_CONTROL | wxMOD_SHIFT, true, {}, true},
        {"a key without Ctrl", true, WXK_DOWN, wxMOD_NONE, true, {}, true},
        // A check item's mark changes as a click on it changes it.
        {"Copy from the list", true, 'c', wxMOD_CONTROL, true, {{ID_COPY, 1}}, false},
        {"Copy again", true, 'c', wxMOD_CONTROL, true, {{ID_COPY, 0}}, false},
        // The text field copies its text with Ctrl+C.
        {"Copy in the text field", false, 'c', wxMOD_CONTROL, true, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        printEnabled = c.printEnabled;
        wxWindow* control = c.inList ? static_cast<wxWindow*>(list) : static_cast<wxWindow*>(text);
        ASSERT_NO_FATAL_FAILURE(Type(control, c.key, c.modifiers));
        EXPECT_EQ(commands, c.ran);
        EXPECT_EQ(reached, c.controlGotIt ? std::vector<wxWindow*>{control} : std::vector<wxWindow*>());
    }
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_COPY));
}

// The inch fractions offered on a comma.

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "design/canvas/AccComboBox.h"
#include "design/tools/InchInputHook.h"
#include "garvel/foundation/Unit.h"
#include "tests/design/app/AppFixture.h"

namespace {
class InchInputHookTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the menu needs a display";
        frame = new wxFrame(nullptr, wxID_ANY, wxS("inch"), wxPoint(0, 0), wxSize(300, 200));
        text = new wxTextCtrl(frame, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(120, -1));
        combo = new CAccComboBox(frame, wxID_ANY, wxString(), wxPoint(0, 50), wxSize(120, -1));
        plain = new wxTextCtrl(frame, wxID_ANY, wxString(), wxPoint(0, 100), wxSize(120, -1));
        InstallInchInputHook(text);
        InstallInchInputHook(combo);
        for (wxWindow* w : {static_cast<wxWindow*>(text), static_cast<wxWindow*>(combo)})
            w->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
                menu = e.GetMenu();
                e.Skip();
            });
        frame->Show();
        frame->Raise();
        Run(0.3);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        AppTest::TearDown();
    }

    // Types the text into the control; on the menu that a comma opens,
    // chooses the fraction with the keys (-1: dismisses it with Esc).
    void TypeInto(wxWindow* control, const char* typed, int fraction)
    {
        control->SetFocus();
        Run(0.1);
        // (GTK selects the whole text when the field takes the focus.)
        if (auto* entry = dynamic_cast<wxTextEntry*>(control))
            entry->SetInsertionPointEnd();
        Choose(typed, fraction);
    }

    // Types into the field that has the focus, and answers the menu.
    void Choose(const char* typed, int fraction)
    {
        menu = nullptr;
        opened = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!menu)
                return;
            opened = true;
            timer.Stop();
            // Down to the fraction and Enter, as a user picks it; or Esc.
            wxUIActionSimulator keys;
            for (int i = CInchInputHook::FirstFractionId; i <= fraction; ++i)
                keys.Char(WXK_DOWN);
            keys.Char(fraction >= 0 ? WXK_RETURN : WXK_ESCAPE);
        });
        timer.Start(100);
        wxUIActionSimulator sim;
        sim.Text(typed);
        Run(0.5);
        timer.Stop();
    }

    wxFrame* frame = nullptr;
    wxTextCtrl* text = nullptr;
    CAccComboBox* combo = nullptr;
    wxTextCtrl* plain = nullptr;
    wxMenu* menu = nullptr;
    bool opened = false;
};
} // namespace

TEST_F(InchInputHookTest, ACommaOffersTheFractionsAndTheChoiceIsAppended)
{
    TypeInto(text, "12,", 60702);
    EXPECT_TRUE(opened);
    EXPECT_EQ(text->GetValue(), wxS("12'3/4"));
    EXPECT_FLOAT_EQ(CUnit::StringToFloat(text->GetValue()), 12.75f);

    TypeInto(combo, ",", 60700);
    EXPECT_TRUE(opened);
    EXPECT_EQ(combo->GetValue(), wxS("'1/2"));
    EXPECT_EQ(combo->GetAccumulated(), wxS("'1/2"));
    EXPECT_EQ(combo->GetInsertionPoint(), 4);

    // Dismissed: nothing changes, and the comma is not typed.
    TypeInto(text, ",", -1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(text->GetValue(), wxS("12'3/4"));

    // A field without the hook types the comma.
    TypeInto(plain, "1,5", -1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(plain->GetValue(), wxS("1,5"));
}

// Tab into a field selects its text; the comma then opens the menu before
// the field can type over its selection.
TEST_F(InchInputHookTest, ACommaOnASelectedFieldLeavesItsTextWhenTheMenuIsDismissed)
{
    struct Case
    {
        const char* name;
        bool combo;
        int fraction;
        const char* after;
    };
    const Case cases[] = {
        {"text, dismissed", false, -1, "12"},
        {"combo box, dismissed", true, -1, "12"},
        {"text, a fraction chosen", false, 60701, "12'1/4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A bar as the tools have it: a field before the hooked one.
        wxPanel* bar = new wxPanel(frame, wxID_ANY, wxPoint(150, 0), wxSize(150, 100));
        wxTextCtrl* first = new wxTextCtrl(bar, wxID_ANY, wxS("1"), wxPoint(0, 0), wxSize(60, -1));
        wxWindow* field = c.combo ? static_cast<wxWindow*>(new CAccComboBox(bar, wxID_ANY, wxS("12"), wxPoint(0, 50),
                                                                            wxSize(80, -1)))
                                  : new wxTextCtrl(bar, wxID_ANY, wxS("12"), wxPoint(0, 50), wxSize(80, -1));
        InstallInchInputHook(field);
        field->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
            menu = e.GetMenu();
            e.Skip();
        });
        first->SetFocus();
        Run(0.2);
        wxUIActionSimulator().Char(WXK_TAB);
        Run(0.2);
        auto* entry = dynamic_cast<wxTextEntry*>(field);
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        ASSERT_EQ(to - from, 2) << "Tab did not select the field's text";
        Choose(",", c.fraction);
        EXPECT_TRUE(opened);
        EXPECT_EQ(entry->GetValue(), wxString(c.after));
        bar->Destroy();
        Run(0.1);
    }
}

TEST_F(InchInputHookTest, TheMenuHoldsTheFractionsInOrder)
{
    const char* labels[] = {"1/2",  "1/4",  "3/4",  "1/8",   "3/8",   "5/8",   "7/8",  "1/16",
                            "3/16", "5/16", "7/16", "9/16", "11/16", "13/16", "15/16"};
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(CInchInputHook::FractionOfMenuId(CInchInputHook::MenuFirstId + i), 60700 + i);
        EXPECT_EQ(CInchInputHook::FractionLabel(60700 + i), wxString(labels[i]));
    }
    EXPECT_EQ(CInchInputHook::FractionOfMenuId(CInchInputHook::MenuFirstId + 15), -1);
    EXPECT_EQ(CInchInputHook::FractionOfMenuId(CInchInputHook::MenuFirstId - 1), -1);
    EXPECT_EQ(CInchInputHook::FractionLabel(60715), wxString());
}

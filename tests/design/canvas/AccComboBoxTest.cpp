// The value combo box: picks add to what was typed.

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "design/canvas/AccComboBox.h"
#include "tests/design/app/AppFixture.h"

namespace {
class AccComboBoxTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the combo box needs a display";
        frame = new wxFrame(nullptr, wxID_ANY, wxS("combo"), wxPoint(0, 0), wxSize(300, 100));
        const wxString entries[] = {wxS("A"), wxS("B")};
        combo = new CAccComboBox(frame, 10143, wxString(), wxDefaultPosition, wxSize(120, -1), 2, entries,
                                 wxCB_DROPDOWN);
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
            ++opened;
            e.Skip();
        });
        combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
            ++picked;
            e.Skip();
        });
        combo->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
            ++closed;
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

    // A pick replayed in the order GTK reports it (PickFromList makes the
    // real one): the list closes, the entry is put into the edit field
    // with the entry selected (a text event), then the pick itself.
    void Pick(int index)
    {
        wxCommandEvent closed(wxEVT_COMBOBOX_CLOSEUP, combo->GetId());
        closed.SetEventObject(combo);
        combo->ProcessWindowEvent(closed);
        combo->SetSelection(index);
        wxCommandEvent text(wxEVT_TEXT, combo->GetId());
        text.SetEventObject(combo);
        text.SetString(combo->GetValue());
        combo->ProcessWindowEvent(text);
        wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
        picked.SetEventObject(combo);
        picked.SetInt(index);
        combo->ProcessWindowEvent(picked);
    }

    // A pick from the list itself, as a user makes it with the keyboard:
    // Alt+Down opens the list, Home or End goes to the first or the last
    // entry, Enter takes it. (GTK's own events, in GTK's order: the list
    // closes, the entry goes into the edit field, the pick.)
    void PickFromList(int index)
    {
        combo->SetFocus();
        Run(0.1);
        opened = picked = closed = 0;
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN, wxMOD_ALT);
        Run(3, [this] { return opened > 0; });
        ASSERT_EQ(opened, 1) << "the list did not open";
        Run(0.1);
        sim.Char(index == 0 ? WXK_HOME : WXK_END);
        sim.Char(WXK_RETURN);
        Run(3, [this] { return picked > 0 && closed > 0; });
        ASSERT_EQ(picked, 1) << "no pick";
        ASSERT_EQ(closed, 1) << "the list did not close";
        Run(0.1);
    }

    void Type(const char* text)
    {
        combo->SetFocus();
        Run(0.1);
        wxUIActionSimulator sim;
        sim.Text(text);
        // The keys arrive in the toolkit's own time, late on a slow run.
        const wxString typed = wxString::FromUTF8(text);
        Run(5, [this, typed] { return combo->GetValue().EndsWith(typed); });
        Run(0.1);
    }

    wxFrame* frame = nullptr;
    CAccComboBox* combo = nullptr;
    int opened = 0, picked = 0, closed = 0;
};
} // namespace

TEST_F(AccComboBoxTest, APickAddsToTheTypedTextAndAnEntryIsReplaced)
{
    struct Case
    {
        const char* typed; // null: set by program as "5"
        std::vector<int> picks;
        const char* shown;
    } const cases[] = {
        {"10+", {0}, "10+A"},
        {"", {0, 1}, "B"},
        {"", {0}, "A"},
        {nullptr, {0}, "5A"},
        {"10+", {0, 1}, "10+AB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed ? c.typed : "SetValue(5)");
        combo->SetValue(wxString());
        if (c.typed)
            Type(c.typed);
        else
            combo->SetValue(wxS("5"));
        for (int pick : c.picks)
            Pick(pick);
        EXPECT_EQ(combo->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_EQ(combo->GetAccumulated(), combo->GetValue());
    }
    // Typing after a pick goes on from what is shown.
    combo->SetValue(wxString());
    Type("1+");
    Pick(1);
    combo->SetFocus();
    Run(0.1);
    // (GTK selects the whole text when the field takes the focus.)
    combo->SetInsertionPointEnd();
    wxUIActionSimulator().Text("*2");
    Run(5, [this] { return combo->GetValue().EndsWith(wxS("*2")); });
    Run(0.1);
    EXPECT_EQ(combo->GetValue(), wxS("1+B*2"));
    EXPECT_EQ(combo->GetAccumulated(), wxS("1+B*2"));
}

TEST_F(AccComboBoxTest, ClearEmptiesTheListAndTheAccumulation)
{
    Type("7");
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(combo->GetAccumulated(), wxString());
    combo->Append(wxS("C"));
    Pick(0);
    EXPECT_EQ(combo->GetValue(), wxS("C"));
}

TEST_F(AccComboBoxTest, PicksFromTheOpenedListAddToTheTypedText)
{
    struct Case
    {
        const char* typed; // null: set by program as "5"
        std::vector<int> picks;
        const char* shown;
    } const cases[] = {
        {"10+", {0}, "10+A"},
        {"", {0, 1}, "B"},
        {nullptr, {0}, "5A"},
        {"", {1}, "B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed ? c.typed : "SetValue(5)");
        combo->SetValue(wxString());
        if (c.typed)
            Type(c.typed);
        else
            combo->SetValue(wxS("5"));
        for (int pick : c.picks)
            PickFromList(pick);
        EXPECT_EQ(combo->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_EQ(combo->GetAccumulated(), combo->GetValue());
        // The caret at the end, nothing selected: typing goes on.
        EXPECT_EQ(combo->GetInsertionPoint(), long(combo->GetValue().length()));
    }
    // Typed straight after a pick.
    combo->SetValue(wxString());
    Type("10+");
    PickFromList(0);
    wxUIActionSimulator().Text("*2");
    Run(0.2);
    EXPECT_EQ(combo->GetValue(), wxS("10+A*2"));
    EXPECT_EQ(combo->GetAccumulated(), wxS("10+A*2"));
}

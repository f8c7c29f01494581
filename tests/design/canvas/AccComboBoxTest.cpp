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

    // A pick as GTK delivers it: the entry put into the edit field with
    // the entry selected (a text event), then the pick itself; the list
    // closes.
    void Pick(int index)
    {
        combo->SetSelection(index);
        wxCommandEvent text(wxEVT_TEXT, combo->GetId());
        text.SetEventObject(combo);
        text.SetString(combo->GetValue());
        combo->ProcessWindowEvent(text);
        wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
        picked.SetEventObject(combo);
        picked.SetInt(index);
        combo->ProcessWindowEvent(picked);
        wxCommandEvent closed(wxEVT_COMBOBOX_CLOSEUP, combo->GetId());
        closed.SetEventObject(combo);
        combo->ProcessWindowEvent(closed);
    }

    void Type(const char* text)
    {
        combo->SetFocus();
        Run(0.1);
        wxUIActionSimulator sim;
        sim.Text(text);
        Run(0.2);
    }

    wxFrame* frame = nullptr;
    CAccComboBox* combo = nullptr;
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
    Run(0.2);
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

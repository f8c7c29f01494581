// The type-name table is internal to the library (nothing of it is
// exported), so this test compiles its source into the test program.
#include "garvel/piece/FlagTypeName.cpp"

#include <gtest/gtest.h>

#include <memory>

#include "garvel/piece/FlagChangedEvent.h"

namespace {
// Read while this program's statics are set up, before any window.
const wxEventType g_typeAtStart = wxEVT_COMMAND_FLAG_CHANGED;

// A receiver that names the event in its event table, as dialogs do.
class Receiver : public wxEvtHandler
{
public:
    int type = 0;
    void OnFlagChanged(CFlagChangedEvent& e) { type = e.GetFlagType(); }
    wxDECLARE_EVENT_TABLE();
};

TEST(FlagTypes, NamesOfTheCutTypes)
{
    for (int code = 1; code <= 19; ++code)
        EXPECT_EQ(GetFlagTypeName(code), wxString()) << code;
    for (int code : {0, 20, -1, 1000})
        EXPECT_EQ(GetFlagTypeName(code), "Unknown") << code;
}

TEST(FlagTypes, TheFlagChangedEventCarriesTheChosenType)
{
    EXPECT_NE(g_typeAtStart, wxEVT_NULL);
    EXPECT_EQ(g_typeAtStart, wxEVT_COMMAND_FLAG_CHANGED);
    for (wxEventType other : {wxEVT_BUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT})
        EXPECT_NE(wxEventType(wxEVT_COMMAND_FLAG_CHANGED), other);

    wxEvtHandler handler;
    int seen = 0, id = 0;
    handler.Bind(wxEVT_COMMAND_FLAG_CHANGED, [&](CFlagChangedEvent& e) {
        seen = e.GetFlagType();
        id = e.GetId();
    });
    CFlagChangedEvent event(wxEVT_COMMAND_FLAG_CHANGED, 42, 13);
    EXPECT_TRUE(handler.ProcessEvent(event));
    EXPECT_EQ(seen, 13);
    EXPECT_EQ(id, 42);

    event.SetFlagType(7);
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<CFlagChangedEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFlagType(), 7);
    EXPECT_EQ(copy->GetEventType(), wxEVT_COMMAND_FLAG_CHANGED);
    EXPECT_TRUE(copy->IsCommandEvent());
}

TEST(FlagTypes, EventTablesTakeTheEvent)
{
    Receiver receiver;
    CFlagChangedEvent event(wxEVT_COMMAND_FLAG_CHANGED, 5, 16);
    EXPECT_TRUE(receiver.ProcessEvent(event));
    EXPECT_EQ(receiver.type, 16);
    CFlagChangedEvent elsewhere(wxEVT_COMMAND_FLAG_CHANGED, 6, 2);
    EXPECT_FALSE(receiver.ProcessEvent(elsewhere));
}
} // namespace

wxBEGIN_EVENT_TABLE(Receiver, wxEvtHandler)
    EVT_FLAG_CHANGED(5, Receiver::OnFlagChanged)
wxEND_EVENT_TABLE()

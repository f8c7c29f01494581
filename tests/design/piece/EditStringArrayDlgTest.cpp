// The name-list editor: when &Add and &Delete may be used, what OK writes
// back into the list and that Cancel leaves it alone.
#include "design/piece/EditStringArrayDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>

#include "tests/design/tools/ToolDialogFixture.h"

namespace {
class EditStringArrayDlgTest : public ToolDialogTest
{
protected:
    // Runs the dialog on the list; the user acts once it is up.
    int Edit(wxArrayString& names, const std::function<void(CEditStringArrayDlg*)>& user)
    {
        // The dialog lives on the stack and gets the list by pointer; OK writes back into `names`.
        CEditStringArrayDlg dialog(m_canvas, 10216, wxS("CEditStringArrayDlg"));
        dialog.SetTitle(wxS("Edit default piece names"));
        dialog.SetArray(&names);
        // The callback runs once the modal dialog is up and has settled; the return value is the
        // button the dialog ended with.
        return ShowWith(dialog, [&](wxDialog* d) {
            Settle();
            user(static_cast<CEditStringArrayDlg*>(d));
        });
    }

    // Add and Delete are enabled by update-UI handlers, so those handlers run before the state is
    // read.
    static bool Enabled(wxDialog* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }

    // The list box's own entries, which differ from the caller's array until OK.
    static std::vector<wxString> Entries(const CEditStringArrayDlg* d)
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < d->GetListBox()->GetCount(); ++i)
            entries.push_back(d->GetListBox()->GetString(i));
        return entries;
    }
};

// Copies the array into a vector so it can be compared with, and printed by, EXPECT_EQ.
std::vector<wxString> Of(const wxArrayString& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}
} // namespace

TEST_F(EditStringArrayDlgTest, AddTakesOnlyANewTextAndOkKeepsEntriesOfOtherCase)
{
    wxArrayString names;
    for (const char* name : {"Sleeve", "sleeve", "Collar"})
        names.Add(wxString::FromAscii(name));
    const int answer = Edit(names, [](CEditStringArrayDlg* d) {
        EXPECT_FALSE(Enabled(d, CEditStringArrayDlg::ID_ADD)) << "empty text";
        TypeInto(d, CEditStringArrayDlg::ID_TEXT, "COLLAR");
        // The existing entry is compared without regard to case, so "COLLAR" matches "Collar".
        EXPECT_FALSE(Enabled(d, CEditStringArrayDlg::ID_ADD)) << "already there in other case";
        TypeInto(d, CEditStringArrayDlg::ID_TEXT, "Cuff");
        ASSERT_TRUE(Enabled(d, CEditStringArrayDlg::ID_ADD));
        PressButton(d, CEditStringArrayDlg::ID_ADD);
        // The text stays in the field after Add, and because it is now in the list, Add turns off.
        EXPECT_EQ(d->GetTextField()->GetValue(), wxS("Cuff"));
        EXPECT_FALSE(Enabled(d, CEditStringArrayDlg::ID_ADD)) << "just added";
        EXPECT_FALSE(Enabled(d, CEditStringArrayDlg::ID_DELETE)) << "nothing selected";
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(answer, wxID_OK);
    // Entries differing only in case were already in the list, and OK keeps both.
    EXPECT_EQ(Of(names), (std::vector<wxString>{wxS("Sleeve"), wxS("sleeve"), wxS("Collar"), wxS("Cuff")}));
}

TEST_F(EditStringArrayDlgTest, DeleteTakesEverySelectedEntry)
{
    wxArrayString names;
    for (const char* name : {"A", "B", "C", "D", "E"})
        names.Add(wxString::FromAscii(name));
    Edit(names, [](CEditStringArrayDlg* d) {
        // Selects A, C and D; all three go, leaving B and E.
        for (int i : {0, 2, 3})
            d->GetListBox()->SetSelection(i);
        ASSERT_TRUE(Enabled(d, CEditStringArrayDlg::ID_DELETE));
        PressButton(d, CEditStringArrayDlg::ID_DELETE);
        EXPECT_EQ(Entries(d), (std::vector<wxString>{wxS("B"), wxS("E")}));
        EXPECT_FALSE(Enabled(d, CEditStringArrayDlg::ID_DELETE));
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(Of(names), (std::vector<wxString>{wxS("B"), wxS("E")}));
}

TEST_F(EditStringArrayDlgTest, CancelLeavesTheListAsItWas)
{
    wxArrayString names;
    names.Add(wxS("Front"));
    names.Add(wxS("Back"));
    const int answer = Edit(names, [](CEditStringArrayDlg* d) {
        TypeInto(d, CEditStringArrayDlg::ID_TEXT, "Yoke");
        PressButton(d, CEditStringArrayDlg::ID_ADD);
        d->GetListBox()->SetSelection(0);
        PressButton(d, CEditStringArrayDlg::ID_DELETE);
        // The list box shows the edits (Front deleted, Yoke added) while the array stays untouched
        // until OK.
        EXPECT_EQ(Entries(d), (std::vector<wxString>{wxS("Back"), wxS("Yoke")}));
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(Of(names), (std::vector<wxString>{wxS("Front"), wxS("Back")}));
}

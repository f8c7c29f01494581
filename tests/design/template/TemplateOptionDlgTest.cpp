// The template options opened from the main frame's "&Template" item as
// the user works them: what a first opening shows, what OK stores in the
// application and what "Setting.ini" holds after the program ended, the
// name list's Add and Remove, and the question before Cancel.
#include "design/template/TemplateOptionDlg.h"

#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/tools/ColourPicker.h"
#include "garvel/foundation/Setting.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/UnsavableSettings.h"

namespace {
using Dlg = CTemplateOptionDlg;

class TemplateOptionDlgTest : public FrameCommandTest
{
protected:
    // The dialog opened from the menu, used by the action; whatever the
    // action left open is closed without a word.
    void Options(const std::function<void(Dlg*)>& use)
    {
        // The dialog is reached through the frame's menu command, so each test sees it as the
        // user's menu choice would open it.
        UseCommandDialog<Dlg>(CMainFrame::ID_TEMPLATE_OPTION, wxS("Template option dialog"), 0.1, wxID_ABORT, use);
    }

    // The program ended (its settings written) and, with ini as
    // "Setting.ini", started again.
    void Restart(const std::string& ini)
    {
        // EndApp comes first: ending the program writes its settings, which would overwrite a file
        // written before it, and the new application then reads ini when it starts.
        EndApp();
        dir.Write("Setting.ini", ini);
        MakeApp();
        ASSERT_TRUE(Init());
        // The frame is looked up again because the old one went away with the old application.
        frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(frame, nullptr);
        Run(0.2);
    }

    // "Setting.ini" after the program ended.
    std::string SettingsAfterExit()
    {
        // Ending the program is what writes the settings, so the file is read only afterwards; the
        // app is no longer running, so a test calls this last or follows it with Restart.
        EndApp();
        return dir.Read("Setting.ini");
    }
    static bool Holds(const std::string& ini, const std::string& line)
    {
        // A line counts only with a line feed on both sides, so "ZidNames=" does not match
        // "ZidNames=A^a", and a key on the file's very first line would not be found.
        return ini.find("\n" + line + "\n") != std::string::npos;
    }

    template <typename T> static T* Control(wxWindow* dialog, int id)
    {
        // A missing control, or one of another type, is reported with its id, and null is returned
        // in that case.
        T* control = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static wxString Text(wxWindow* dialog, int id) { return Control<wxTextCtrl>(dialog, id)->GetValue(); }
    static void Type(wxWindow* dialog, int id, const char* text)
    {
        Control<wxTextCtrl>(dialog, id)->SetValue(wxString::FromUTF8(text));
    }
    // The unit label beside a length field.
    static wxString UnitOf(wxWindow* dialog, int id)
    {
        wxWindow* field = dialog->FindWindow(id);
        // The label is taken to be the sibling right after the field in its parent's child order;
        // if the field is the last child or the next one is not static text, the result is empty.
        wxWindowList& siblings = field->GetParent()->GetChildren();
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (*it == field && ++it != siblings.end())
                if (wxStaticText* unit = dynamic_cast<wxStaticText*>(*it))
                    return unit->GetLabel();
        return wxString();
    }
    static bool Enabled(wxWindow* dialog, int id)
    {
        // The dialog's enabling comes from update-UI handlers, so they are run over every child
        // before the state is read.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(id)->IsEnabled();
    }
    static void AddName(wxWindow* dialog, const char* name)
    {
        Type(dialog, Dlg::ID_NAME, name);
        PressButton(dialog, Dlg::ID_ADD);
    }
    static std::vector<wxString> Names(wxWindow* dialog)
    {
        wxListBox* list = Control<wxListBox>(dialog, Dlg::ID_NAMES);
        std::vector<wxString> names;
        // The list is tested in the loop condition, so a missing list box yields an empty vector
        // after Control reported it.
        for (unsigned i = 0; list && i < list->GetCount(); ++i)
            names.push_back(list->GetString(i));
        return names;
    }
};
} // namespace

TEST_F(TemplateOptionDlgTest, AFirstOpeningShowsTheDefaultsAndOKUnchangedStoresThem)
{
    Options([](Dlg* d) {
        wxNotebook* book = Control<wxNotebook>(d, Dlg::ID_NOTEBOOK);
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(0), "Default Options");
        EXPECT_EQ(book->GetPageText(1), "Template Names");
        EXPECT_EQ(Text(d, Dlg::ID_PARALLEL_WIDTH), "4.00");
        EXPECT_EQ(UnitOf(d, Dlg::ID_PARALLEL_WIDTH), "MM");
        EXPECT_EQ(Control<wxChoice>(d, Dlg::ID_HOLE_TYPE)->GetStringSelection(), "Circle hole");
        EXPECT_EQ(Text(d, Dlg::ID_SPACE_WIDTH), "1.00");
        EXPECT_EQ(UnitOf(d, Dlg::ID_SPACE_WIDTH), "CM");
        EXPECT_EQ(Text(d, Dlg::ID_HOLE_DIAMETER), "3.00");
        EXPECT_EQ(UnitOf(d, Dlg::ID_HOLE_DIAMETER), "MM");
        EXPECT_TRUE(Control<wxCheckBox>(d, Dlg::ID_AUTO_CLOSE)->GetValue());
        EXPECT_EQ(Control<wxCheckBox>(d, Dlg::ID_AUTO_CLOSE)->GetLabel(), "Auto close in gap");
        EXPECT_EQ(Control<Picker::wxColourPicker>(d, Dlg::ID_SLOT_COLOR)->GetColour(), wxColour(242, 3, 255));
        EXPECT_TRUE(Names(d).empty());
        EXPECT_FALSE(Enabled(d, Dlg::ID_ADD));
        EXPECT_FALSE(Enabled(d, Dlg::ID_REMOVE));
        PressButton(d, wxID_OK);
        // OK closes the dialog at once, with no question as Cancel asks.
        EXPECT_FALSE(d->IsModal());
    });
    // Stored lengths are in centimetres while each text is in the unit beside it: 4.00 MM becomes
    // 0.4, 1.00 CM becomes 1.0 and 3.00 MM becomes 0.3.
    EXPECT_FLOAT_EQ(m_app->ZidParallelWidth, 0.4f);
    EXPECT_FLOAT_EQ(m_app->ZidSpaceWidth, 1.0f);
    EXPECT_FLOAT_EQ(m_app->ZidHoleDiameter, 0.3f);
    EXPECT_EQ(m_app->ZidHoleType, 0);
    EXPECT_TRUE(m_app->ZidAutoClose);
    // wxColour(242, 3, 255) is held as 0xFF03F2: red 242 (0xF2) in the low byte, green 3 in the
    // middle and blue 255 (0xFF) in the high byte.
    EXPECT_EQ(m_app->ZidSlotColor, 0xFF03F2);
}

TEST_F(TemplateOptionDlgTest, LengthsGoThroughTheirTwoDecimalTextsAndReachTheSettingsAtExit)
{
    Restart("[Global]\nZidParallelWidth=0.1234\nZidHoleType=1\nZidAutoClose=FALSE\n");
    Options([](Dlg* d) {
        // 0.1234 cm is shown as 12.34 mm rounded to two decimals, 1.23.
        EXPECT_EQ(Text(d, Dlg::ID_PARALLEL_WIDTH), "1.23");
        EXPECT_EQ(Control<wxChoice>(d, Dlg::ID_HOLE_TYPE)->GetStringSelection(), "Rect hole");
        EXPECT_FALSE(Control<wxCheckBox>(d, Dlg::ID_AUTO_CLOSE)->GetValue());
        PressButton(d, wxID_OK);
    });
    // OK reads the rounded text back, so 1.23 mm is stored as 0.123 and not as 0.1234; exit writes
    // it with six decimals.
    EXPECT_NEAR(m_app->ZidParallelWidth, 0.123f, 1e-6);
    EXPECT_EQ(m_app->ZidHoleType, 1);
    EXPECT_TRUE(Holds(SettingsAfterExit(), "ZidParallelWidth=0.123000"));

    // Each text as the user types it: a number, an expression, nothing, or
    // something that does not evaluate.
    struct Case
    {
        const char* parallel;
        const char* space;
        const char* hole;
        float parallelCm, spaceCm, holeCm;
    };
    // Texts are in millimetres, centimetres and millimetres. "5" gives 0.5; empty texts keep the
    // fresh defaults 0.4, 1.0 and 0.3; "abc" gives 0; "2*3" is evaluated to 6 mm, 0.6; "-2" cm is
    // kept negative.
    const Case cases[] = {
        {"5", "1.5", "4", 0.5f, 1.5f, 0.4f},
        {"", "", "", 0.4f, 1.0f, 0.3f},
        {"abc", "abc", "abc", 0, 0, 0},
        {"2*3", "-2", "", 0.6f, -2.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an empty settings file, so the empty-text row sees the defaults
        // and not the previous row's values.
        Restart("");
        Options([&c](Dlg* d) {
            Type(d, Dlg::ID_PARALLEL_WIDTH, c.parallel);
            Type(d, Dlg::ID_SPACE_WIDTH, c.space);
            Type(d, Dlg::ID_HOLE_DIAMETER, c.hole);
            Control<wxChoice>(d, Dlg::ID_HOLE_TYPE)->SetSelection(1);
            Control<wxCheckBox>(d, Dlg::ID_AUTO_CLOSE)->SetValue(false);
            PressButton(d, wxID_OK);
        });
        SCOPED_TRACE(c.parallel);
        EXPECT_NEAR(m_app->ZidParallelWidth, c.parallelCm, 1e-6);
        EXPECT_NEAR(m_app->ZidSpaceWidth, c.spaceCm, 1e-6);
        EXPECT_NEAR(m_app->ZidHoleDiameter, c.holeCm, 1e-6);
        EXPECT_EQ(m_app->ZidHoleType, 1);
        EXPECT_FALSE(m_app->ZidAutoClose);
    }
    // Only the last row's values, "2*3" and "-2", reach the file, because exit writes what the
    // last run held.
    const std::string ini = SettingsAfterExit();
    EXPECT_TRUE(Holds(ini, "ZidParallelWidth=0.600000")) << ini;
    EXPECT_TRUE(Holds(ini, "ZidSpaceWidth=-2.000000")) << ini;
    EXPECT_TRUE(Holds(ini, "ZidHoleType=1")) << ini;
    EXPECT_TRUE(Holds(ini, "ZidAutoClose=FALSE")) << ini;
}

TEST_F(TemplateOptionDlgTest, OKSavesAtOnceAndSaysWhenTheSettingsCannotBeSaved)
{
    Options([](Dlg* d) {
        Type(d, Dlg::ID_PARALLEL_WIDTH, "5");
        PressButton(d, wxID_OK);
    });
    // The file is read while the program still runs, so this value was written by OK itself and
    // not at exit.
    EXPECT_TRUE(Holds(dir.Read("Setting.ini"), "ZidParallelWidth=0.500000"));

    // "Setting.ini" cannot be saved: said, naming it, and the options hold
    // as chosen.
    const UnsavableSettings ini(CSetting::GetIniFile());
    MessageBoxRecorder boxes;
    Options([](Dlg* d) {
        Type(d, Dlg::ID_PARALLEL_WIDTH, "6");
        Control<wxCheckBox>(d, Dlg::ID_AUTO_CLOSE)->SetValue(false);
        PressButton(d, wxID_OK);
        EXPECT_FALSE(d->IsModal());
    });
    // A message about the unsaved file must have been recorded, yet the application still holds 6
    // mm as 0.6 and the cleared check box.
    ASSERT_NO_FATAL_FAILURE(ini.ExpectSaid(boxes, true));
    EXPECT_NEAR(m_app->ZidParallelWidth, 0.6f, 1e-6);
    EXPECT_FALSE(m_app->ZidAutoClose);
}

TEST_F(TemplateOptionDlgTest, AHoleTypeTheChoiceDoesNotOfferIsKept)
{
    // 7 matches no entry of the choice, so the choice shows no selection, and OK must keep 7
    // rather than store that empty selection.
    Restart("[Global]\nZidHoleType=7\n");
    Options([](Dlg* d) {
        EXPECT_EQ(Control<wxChoice>(d, Dlg::ID_HOLE_TYPE)->GetSelection(), wxNOT_FOUND);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(m_app->ZidHoleType, 7);
}

TEST_F(TemplateOptionDlgTest, NamesAreAddedOnceEachRemovedTogetherAndNoneMayHoldTheJoiningCaret)
{
    MessageBoxRecorder boxes;
    Options([&](Dlg* d) {
        AddName(d, "A");
        AddName(d, "a");
        AddName(d, "A");
        // "A" and "a" both stay, so the duplicate check is case-sensitive; only the second "A" is
        // dropped.
        EXPECT_EQ(Names(d), (std::vector<wxString>{"A", "a"}));
        // The name text is emptied after each, a repeated one too.
        EXPECT_TRUE(Text(d, Dlg::ID_NAME).empty());
        EXPECT_FALSE(Enabled(d, Dlg::ID_ADD));

        // The caret joins the stored names, as in "ZidNames=A^a" below, so a name holding one is
        // refused with an information box even though Add is enabled for it.
        Type(d, Dlg::ID_NAME, "x^y");
        EXPECT_TRUE(Enabled(d, Dlg::ID_ADD));
        PressButton(d, Dlg::ID_ADD);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        EXPECT_EQ(Names(d), (std::vector<wxString>{"A", "a"}));

        // Typed, Enter adds it: "Add" is the default button.
        Control<wxNotebook>(d, Dlg::ID_NOTEBOOK)->SetSelection(1);
        Type(d, Dlg::ID_NAME, "");
        // Keys go to the focused window, so the names page is shown and the field focused first;
        // Run then waits up to half a second for a third name.
        Control<wxTextCtrl>(d, Dlg::ID_NAME)->SetFocus();
        Run(0.2);
        wxUIActionSimulator keys;
        keys.Text("B");
        keys.Char(WXK_RETURN);
        Run(0.5, [d] { return Names(d).size() == 3; });
        EXPECT_EQ(Names(d), (std::vector<wxString>{"A", "a", "B"}));
        // Index 2 is "B", so removing it leaves "A" and "a" for OK to store.
        Control<wxListBox>(d, Dlg::ID_NAMES)->SetSelection(2);
        PressButton(d, Dlg::ID_REMOVE);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(std::vector<wxString>(m_app->ZidNames.begin(), m_app->ZidNames.end()),
              (std::vector<wxString>{"A", "a"}));
    EXPECT_TRUE(Holds(SettingsAfterExit(), "ZidNames=A^a"));

    // A name stored with the caret before keeps its reading: two names.
    Restart("[Global]\nZidNames=A^a^x^y\n");
    Options([](Dlg* d) {
        // The stored "x^y" reads back as two names, so the list holds four.
        EXPECT_EQ(Names(d), (std::vector<wxString>{"A", "a", "x", "y"}));
        wxListBox* list = Control<wxListBox>(d, Dlg::ID_NAMES);
        EXPECT_FALSE(Enabled(d, Dlg::ID_REMOVE));
        // SetSelection adds to the selection of this multiple-choice list without clearing the
        // rest, so "A", "a" and "y" are removed together and only "x" stays.
        list->SetSelection(0);
        list->SetSelection(1);
        list->SetSelection(3);
        EXPECT_TRUE(Enabled(d, Dlg::ID_REMOVE));
        PressButton(d, Dlg::ID_REMOVE);
        EXPECT_EQ(Names(d), (std::vector<wxString>{"x"}));
        list->SetSelection(0);
        PressButton(d, Dlg::ID_REMOVE);
        EXPECT_TRUE(Names(d).empty());
        PressButton(d, wxID_OK);
    });
    EXPECT_TRUE(m_app->ZidNames.empty());
    // With the list emptied the key is still written, holding nothing.
    EXPECT_TRUE(Holds(SettingsAfterExit(), "ZidNames="));
}

TEST_F(TemplateOptionDlgTest, CancelAsksFirstNoKeepsTheEditsAndYesDropsThem)
{
    // Every box is answered No until Answer changes the reply.
    MessageBoxRecorder boxes(wxNO);
    Options([&](Dlg* d) {
        Type(d, Dlg::ID_PARALLEL_WIDTH, "9");
        AddName(d, "Back");
        Control<Picker::wxColourPicker>(d, Dlg::ID_SLOT_COLOR)->SetColour(wxColour(0, 0, 255));
        PressButton(d, wxID_CANCEL);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Are you sure to cancel this option ?");
        EXPECT_EQ(boxes.Shown()[0].caption, "Information");
        EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_INFORMATION));
        // No keeps the dialog open with all its edits.
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(Text(d, Dlg::ID_PARALLEL_WIDTH), "9");
        EXPECT_EQ(Names(d), (std::vector<wxString>{"Back"}));

        boxes.Answer(wxYES);
        PressButton(d, wxID_CANCEL);
        EXPECT_EQ(boxes.Shown().size(), 2u);
        EXPECT_FALSE(d->IsModal());
    });
    // Yes on the second Cancel drops each edit: the width, the name and the colour all keep their
    // defaults.
    EXPECT_FLOAT_EQ(m_app->ZidParallelWidth, 0.4f);
    EXPECT_TRUE(m_app->ZidNames.empty());
    EXPECT_EQ(m_app->ZidSlotColor, 0xFF03F2);
}

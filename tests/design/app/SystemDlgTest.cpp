// The options dialog opened from the main frame's menu and used as the user
// does: what it enables, when it asks, and what Apply writes where.
#include "design/app/SystemDlg.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/app/DBM.h"
#include "design/tools/ColourPicker.h"
#include "garvel/foundation/Setting.h"
#include "platform/LanguageNumber.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
class SystemDlgTest : public FrameCommandTest
{
protected:
    // The options dialog opened from the menu, used by the action.
    void Options(const std::function<void(CSystemDlg*)>& use)
    {
        // Whatever the action left open is closed without a word.
        UseCommandDialog<CSystemDlg>(CMainFrame::ID_SYSTEM_OPTION, wxS("System option"), 0.2, wxID_CANCEL, use);
    }

    template <typename T> static T* Control(wxWindow* dialog, int id)
    {
        // The cast gives null if the id is missing or the control is of another type. The failure
        // is recorded, but the test goes on with null.
        T* control = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static bool Enabled(wxWindow* dialog, int id)
    {
        // Update-UI handlers set the enabled state. Without running them first, the state read
        // here could be old.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(id)->IsEnabled();
    }
    // A real click on the middle of the control.
    static void Click(wxWindow* control)
    {
        wxUIActionSimulator sim;
        const wxSize size = control->GetSize();
        // The pointer goes 8 pixels in from the left, or to the middle if the control is narrower,
        // so it lands on the box of a check or radio button whatever the label's width. For a
        // control 200 by 20, it lands at (8, 10).
        sim.MouseMove(control->ClientToScreen(wxPoint(std::min(8, size.x / 2), size.y / 2)));
        Run(0.05);
        sim.MouseClick();
        Run(0.2);
    }
    static void Page(wxWindow* dialog, int page)
    {
        Control<wxNotebook>(dialog, CSystemDlg::ID_NOTEBOOK)->SetSelection(size_t(page));
        Run(0.2);
    }
    static void Send(wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        // SetValue and SetSelection send no event, so this builds the one the control would send.
        // For a wxChoice the selection goes in the event's int, where a handler reads it.
        if (wxChoice* choice = dynamic_cast<wxChoice*>(control))
            event.SetInt(choice->GetSelection());
        control->GetEventHandler()->ProcessEvent(event);
    }
    CDBM& Dbm() { return *m_app->GetDBM(); }
};
} // namespace

TEST_F(SystemDlgTest, NothingChangedClosesQuietlyAndAChangeAsksBeforeCancel)
{
    // Every message box is answered No until Answer changes it.
    MessageBoxRecorder boxes(wxNO);
    Options([&](CSystemDlg* d) {
        // With nothing changed, OK and Apply stay disabled and Cancel closes without a question.
        EXPECT_FALSE(Enabled(d, wxID_OK));
        EXPECT_FALSE(Enabled(d, wxID_APPLY));
        PressButton(d, wxID_CANCEL);
        EXPECT_FALSE(d->IsModal());
    });
    EXPECT_TRUE(boxes.Shown().empty());

    const bool inner = m_app->ShowInnerLines;
    Options([&](CSystemDlg* d) {
        // Clicked twice, back as it was: still a change.
        wxCheckBox* box = Control<wxCheckBox>(d, CSystemDlg::ID_SHOW_INNER);
        // Brings the check box up to date before the first click, so the clicks start from its
        // shown state.
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Click(box);
        Click(box);
        EXPECT_EQ(box->GetValue(), inner);
        EXPECT_TRUE(Enabled(d, wxID_APPLY));
        EXPECT_TRUE(Enabled(d, wxID_OK));
        PressButton(d, wxID_CANCEL);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("The setting is modified! Are you sure to exit this dialog?"));
        EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_INFORMATION));
        // The answer was No, so the dialog stays open.
        EXPECT_TRUE(d->IsModal());
        boxes.Answer(wxYES);
        PressButton(d, wxID_CANCEL);
        EXPECT_FALSE(d->IsModal());
    });
    // Cancel after Yes leaves the setting as it was.
    EXPECT_EQ(m_app->ShowInnerLines, inner);
}

TEST_F(SystemDlgTest, ApplyWritesEveryValueWhereItBelongsAndItTakesEffectAtOnce)
{
    MessageBoxRecorder boxes(wxYES);
    // The type is stored before the dialog opens.
    CSetting::SetIniInt(wxS("Digital"), wxS("Type"), 3);
    Options([&](CSystemDlg* d) {
        // A stored digitiser type 3 shows as the first item and stays.
        EXPECT_EQ(Control<wxChoice>(d, CSystemDlg::ID_DIGIT)->GetSelection(), 0);
        Click(Control<wxCheckBox>(d, CSystemDlg::ID_SHOW_LENGTH));
        PressButton(d, wxID_APPLY);
        // Apply clears the changed state, so the later Cancel asks nothing; the check at 458
        // relies on this.
        EXPECT_FALSE(Enabled(d, wxID_APPLY));
        PressButton(d, wxID_CANCEL);
    });
    // The choice was not touched, so the stored 3 is not overwritten by the index it is shown at.
    EXPECT_EQ(CSetting::GetIniInt(wxS("Digital"), wxS("Type"), 0), 3);
    EXPECT_TRUE(boxes.Shown().empty());

    Options([&](CSystemDlg* d) {
        // The width typed, then the focus moved away with a click.
        Page(d, 1);
        wxTextCtrl* width = Control<wxTextCtrl>(d, CSystemDlg::ID_CUT_WIDTH);
        // The width is typed and then the focus moves away, so whatever the dialog does on losing
        // focus happens before OK.
        width->SetFocus();
        Run(0.2);
        width->SetValue(wxS("1.2"));
        Control<wxTextCtrl>(d, CSystemDlg::ID_CUT_DIST)->SetFocus();
        Run(0.2);
        Click(Control<wxRadioButton>(d, CSystemDlg::ID_CUT_U));
        // Clicking U unchecks T, so the two are one group.
        EXPECT_FALSE(Control<wxRadioButton>(d, CSystemDlg::ID_CUT_T)->GetValue());
        wxChoice* digit = Control<wxChoice>(d, CSystemDlg::ID_DIGIT);
        digit->SetSelection(1);
        Send(digit, wxEVT_CHOICE);
        wxSpinCtrl* spin = Control<wxSpinCtrl>(d, CSystemDlg::ID_AUTOSAVE);
        // As at 473, the event is sent by hand for the value to count as a change.
        spin->SetValue(45);
        Send(spin, wxEVT_TEXT);
        Click(Control<wxRadioButton>(d, CSystemDlg::ID_ENGLISH));
        Page(d, 0);
        wxCheckBox* single = Control<wxCheckBox>(d, CSystemDlg::ID_SINGLE_PROCESS);
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_TRUE(single->GetValue());
        Click(single);
        Control<Picker::wxColourPicker>(d, CSystemDlg::ID_BACK_COLOR)->SetColour(*wxRED);
        EXPECT_TRUE(Enabled(d, wxID_OK));
        PressButton(d, wxID_OK);
    });
    // The width is stored with six decimals: 1.2 becomes "1.200000".
    EXPECT_EQ(CSetting::GetIniString(wxS("Cutter"), wxS("Width"), wxString()), wxS("1.200000"));
    EXPECT_EQ(CSetting::GetIniInt(wxS("Cutter"), wxS("Type"), 0), 3);
    // Selection 1 of the choice is stored as 2.
    EXPECT_EQ(CSetting::GetIniInt(wxS("Digital"), wxS("Type"), 0), 2);
    EXPECT_EQ(CSetting::GetIniInt(wxS("AutoSave"), wxS("Timer"), 0), 45);
    ASSERT_NE(m_app->GetAutoSaveTimer(), nullptr);
    // 45 seconds is stored and the running timer is set to 45000 milliseconds at once.
    EXPECT_EQ(m_app->GetAutoSaveTimer()->GetInterval(), 45000);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong(wxS("/Language"), 0), CLanguageNumber::English);
    ASSERT_NE(m_app->GetLocale(), nullptr);
    EXPECT_EQ(m_app->GetLocale()->GetLanguage(), CLanguageNumber::ToLanguage(CLanguageNumber::English));
    EXPECT_EQ(CSetting::GetIniString(wxS("Global"), wxS("SingleProcess"), wxString()), wxS("FALSE"));
    EXPECT_FALSE(m_app->IsSingleProcess());
    // wx stores a colour with red in the low byte, so pure red reads 0x0000FF.
    EXPECT_EQ(Dbm().BackColor, 0x0000FF);
}

TEST_F(SystemDlgTest, TheListPagesAddOnlyNewNamesWithoutTheSeparatorAndRemoveWhatIsSelected)
{
    // The refusal of "a;b" is answered OK.
    MessageBoxRecorder boxes(wxOK);
    // "Front" is put in the list so that "front" meets a name that differs only in case.
    Dbm().PieceNames.Add(wxS("Front"));
    const wxArrayString parts = Dbm().BodyParts;
    const wxArrayString names = Dbm().PieceNames;
    ASSERT_NE(parts.Index(wxString::FromUTF8("胸围")), wxNOT_FOUND);
    Options([&](CSystemDlg* d) {
        struct Case
        {
            int page, text, add;
            const char* name;
        };
        // Page 2 is given a name it already holds exactly. Page 3 is given "front", which differs
        // from "Front" only in case. Add is disabled in both cases, yet pressing it still empties
        // the field, and the lists stay unchanged (546, 547).
        for (const Case& c : {Case{2, CSystemDlg::ID_PART_TEXT, CSystemDlg::ID_PART_ADD, "胸围"},
                              Case{3, CSystemDlg::ID_NAME_TEXT, CSystemDlg::ID_NAME_ADD, "front"}})
        {
            SCOPED_TRACE(c.name);
            Page(d, c.page);
            wxTextCtrl* text = Control<wxTextCtrl>(d, c.text);
            text->SetValue(wxString::FromUTF8(c.name));
            EXPECT_FALSE(Enabled(d, c.add));
            PressButton(d, c.add);
            EXPECT_TRUE(text->GetValue().empty());
        }
        // The separator of the settings database is refused with a word.
        wxTextCtrl* text = Control<wxTextCtrl>(d, CSystemDlg::ID_NAME_TEXT);
        text->SetValue(wxS("a;b"));
        PressButton(d, CSystemDlg::ID_NAME_ADD);
        // The refusal keeps the text so it can be corrected, and counts as no change.
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(text->GetValue(), wxS("a;b"));
        EXPECT_FALSE(Enabled(d, wxID_APPLY));

        // Every material selected and removed.
        Page(d, 4);
        wxListBox* materials = Control<wxListBox>(d, CSystemDlg::ID_MATERIAL_LIST);
        ASSERT_GT(materials->GetCount(), 1u);
        EXPECT_FALSE(Enabled(d, CSystemDlg::ID_MATERIAL_REMOVE));
        // Each line is selected in turn. The list can be emptied only if every line stays
        // selected.
        for (unsigned i = 0; i < materials->GetCount(); ++i)
            materials->SetSelection(int(i));
        EXPECT_TRUE(Enabled(d, CSystemDlg::ID_MATERIAL_REMOVE));
        PressButton(d, CSystemDlg::ID_MATERIAL_REMOVE);
        EXPECT_EQ(materials->GetCount(), 0u);
        PressButton(d, wxID_OK);
    });
    // After OK the materials list is empty, while the other two lists are as they were before.
    EXPECT_TRUE(Dbm().MatNames.empty());
    EXPECT_EQ(Dbm().BodyParts, parts);
    EXPECT_EQ(Dbm().PieceNames, names);
}

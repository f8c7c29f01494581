// The label dialog as the label tools open it: the flag's values shown as
// the fields round them, typing that changes the flag at once, OK telling
// whether anything changed and keeping the height for new labels, Cancel
// putting the flag back, and the unit of the garment.
#include "design/tools/LabelFlagDlg.h"

#include <memory>
#include <string>

#include <wx/button.h>

#include "design/tools/ColourPicker.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/LabelFlag.h"
#include "tests/design/tools/ToolDialogFixture.h"
#include "tests/support/CommaLocale.h"

namespace {
// The fixture makes a flag with height 0.37 and angle 12.3456, so that the dialog's rounding
// shows. The colour 0x0000FF has red in its lowest byte, so the picker shows it as (255, 0, 0).
class LabelFlagDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // NewGarment gives a fresh garment, and the flag is built on the canvas's GetDM.
        NewGarment({});
        flag = std::make_unique<CLabelFlag>(m_canvas->GetDM());
        flag->SetLabel(wxS("Front"));
        flag->SetHeight(0.37f);
        flag->SetAngle(12.3456f);
        flag->SetColor(0x0000FF);
    }

    // The dialog as the label tools make it, on the flag; the user acts on
    // it while it is shown modally.
    int Edit(const std::function<void(CLabelFlagDlg*)>& user)
    {
        CLabelFlagDlg dialog(m_canvas, 10234, wxS("CLabelFlagDlg"), wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        // SetLabelFlag hands the dialog a raw pointer; the fixture's unique_ptr keeps owning the
        // flag.
        dialog.SetLabelFlag(flag.get(), m_canvas);
        const int result = ShowWith(dialog, [&](wxDialog* d) { user(static_cast<CLabelFlagDlg*>(d)); });
        // IsModified is read after ShowWith returns but before the dialog goes out of scope.
        modified = dialog.IsModified();
        return result;
    }

    // The settings file is read as text, so a test can look for the LabelHeight entry that OK
    // writes.
    std::string Settings() const { return dir.Read("Setting.ini"); }

    std::unique_ptr<CLabelFlag> flag;
    bool modified = false;
};
} // namespace

TEST_F(LabelFlagDlgTest, IsBuiltAsTheLabelToolsMakeIt)
{
    CLabelFlagDlg dialog(m_canvas, 10234, wxS("CLabelFlagDlg"));
    EXPECT_EQ(dialog.GetId(), 10234);
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(dialog.GetFont().GetPointSize(), 9);
    EXPECT_EQ(Labels(&dialog), (std::vector<wxString>{"Label text", "Angle1", "Degree", "Height1", "CM"}));
    // Without a flag the fields keep their first values.
    dialog.SetLabelFlag(nullptr, m_canvas);
    EXPECT_EQ(Field(&dialog, 10235)->GetValue(), wxS(""));
    EXPECT_EQ(Field(&dialog, 10240)->GetValue(), wxS("0"));
    EXPECT_EQ(Field(&dialog, 10241)->GetValue(), wxS("1"));
    EXPECT_GE(Field(&dialog, 10235)->GetSize().x, 200);
    EXPECT_EQ(Field(&dialog, 10240)->GetSize().x, 50);
    EXPECT_EQ(Field(&dialog, 10241)->GetSize().x, 50);
    auto* picker = dynamic_cast<Picker::wxColourPicker*>(dialog.FindWindow(10242));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetSize().x, 80);
    EXPECT_EQ(picker->GetColour(), *wxWHITE);
    wxButton* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    wxButton* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetLabel(), wxS("&OK"));
    EXPECT_EQ(cancel->GetLabel(), wxS("&Cancel"));
    EXPECT_EQ(dialog.GetDefaultItem(), ok);
    EXPECT_TRUE(HasStaticLine(&dialog));
    // Rows top to bottom: the text, the values, the buttons at the right.
    EXPECT_LT(Field(&dialog, 10235)->GetRect().GetBottom(), picker->GetRect().y);
    EXPECT_LT(picker->GetRect().GetBottom(), ok->GetRect().y);
    EXPECT_LT(ok->GetRect().x, cancel->GetRect().x);
    // OK starts to the right of the middle of the client area, so the buttons sit at the right.
    EXPECT_GT(ok->GetRect().x, dialog.GetClientSize().x / 2);
}

TEST_F(LabelFlagDlgTest, ShowsTheValuesRoundedAndKeepsThemSoAlsoAfterCancel)
{
    EXPECT_EQ(Edit([this](CLabelFlagDlg* d) {
                  EXPECT_EQ(Field(d, 10235)->GetValue(), wxS("Front"));
                  // Opening the dialog rounds the height to one decimal (0.37 to 0.4) and the
                  // angle to two (12.3456 to 12.35), and the flag takes the rounded values at
                  // once.
                  EXPECT_EQ(Field(d, 10241)->GetValue(), wxS("0.4"));
                  EXPECT_EQ(Field(d, 10240)->GetValue(), wxS("12.35"));
                  EXPECT_EQ(flag->GetHeight(), 0.4f);
                  EXPECT_EQ(flag->GetAngle(), 12.35f);
                  EXPECT_EQ(dynamic_cast<Picker::wxColourPicker*>(d->FindWindow(10242))->GetColour(),
                            wxColour(255, 0, 0));
                  PressButton(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
    // Cancel keeps the rounded values and writes no LabelHeight to the settings.
    EXPECT_EQ(flag->GetHeight(), 0.4f);
    EXPECT_EQ(flag->GetAngle(), 12.35f);
    EXPECT_FALSE(modified);
    EXPECT_EQ(Settings().find("LabelHeight"), std::string::npos);

    EXPECT_EQ(Edit([](CLabelFlagDlg* d) { PressButton(d, wxID_OK); }), wxID_OK);
    // OK without an edit reports no change, yet still saves the height with six decimals as
    // LabelHeight=0.400000.
    EXPECT_FALSE(modified);
    EXPECT_EQ(flag->GetHeight(), 0.4f);
    EXPECT_NE(Settings().find("LabelHeight=0.400000"), std::string::npos);
}

TEST_F(LabelFlagDlgTest, TypedValuesGoIntoTheFlagAtOnce)
{
    EXPECT_EQ(Edit([this](CLabelFlagDlg* d) {
                  TypeInto(d, 10235, "ABC");
                  EXPECT_EQ(flag->GetLabel(), wxS("ABC"));
                  TypeInto(d, 10241, "500");
                  // A height of 500 is limited to 100 in the flag, while the field keeps the text
                  // "500" as typed.
                  EXPECT_EQ(flag->GetHeight(), 100.0f);
                  EXPECT_EQ(Field(d, 10241)->GetValue(), wxS("500"));
                  TypeInto(d, 10240, "2*3");
                  EXPECT_EQ(flag->GetAngle(), 6.0f);
                  // A text that does not evaluate: angle 0, the least height.
                  TypeInto(d, 10241, "x");
                  // A text that does not evaluate gives the least height, 0.1.
                  EXPECT_EQ(flag->GetHeight(), 0.1f);
                  // The height is set back to 100 before OK, so the saved height below is 100.
                  TypeInto(d, 10241, "500");
                  dynamic_cast<Picker::wxColourPicker*>(d->FindWindow(10242))->SetColour(wxColour(0, 0, 255));
                  // Blue (0, 0, 255) is stored as 0xFF0000, because the flag keeps red in the
                  // lowest byte and blue in the third.
                  EXPECT_EQ(flag->GetColor(), 0xFF0000u);
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(modified);
    EXPECT_NE(Settings().find("LabelHeight=100.000000"), std::string::npos);

    // Cancel puts the text back and never keeps the height.
    EXPECT_EQ(Edit([this](CLabelFlagDlg* d) {
                  // Cancel also puts back the height typed as 5, so both the flag and the settings
                  // keep 100.
                  TypeInto(d, 10241, "5");
                  TypeInto(d, 10235, "ABD");
                  EXPECT_EQ(flag->GetLabel(), wxS("ABD"));
                  PressButton(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
    EXPECT_EQ(flag->GetLabel(), wxS("ABC"));
    EXPECT_EQ(flag->GetHeight(), 100.0f);
    EXPECT_NE(Settings().find("LabelHeight=100.000000"), std::string::npos);

    // A change undone by hand is none.
    EXPECT_EQ(Edit([](CLabelFlagDlg* d) {
                  // The dialog compares the final values with those it started from, so typing
                  // "ABCD" and then "ABC" again counts as no change.
                  TypeInto(d, 10235, "ABCD");
                  TypeInto(d, 10235, "ABC");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_FALSE(modified);
}

TEST_F(LabelFlagDlgTest, AnEmptyTextDisablesOk)
{
    EXPECT_EQ(Edit([this](CLabelFlagDlg* d) {
                  wxWindow* ok = d->FindWindow(wxID_OK);
                  EXPECT_TRUE(ok->IsEnabled());
                  // The empty text reaches the flag at once, but OK is disabled until the text is
                  // non-empty again.
                  TypeInto(d, 10235, "");
                  EXPECT_EQ(flag->GetLabel(), wxS(""));
                  EXPECT_FALSE(ok->IsEnabled());
                  TypeInto(d, 10235, "B");
                  EXPECT_TRUE(ok->IsEnabled());
                  TypeInto(d, 10235, "");
                  PressButton(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
    // The label is put back to the "Front" it had when the dialog opened, even though the text was
    // empty when Cancel was pressed.
    EXPECT_EQ(flag->GetLabel(), wxS("Front"));
}

TEST_F(LabelFlagDlgTest, TheUnitLabelShowsTheGarmentsUnit)
{
    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_MM);
    CLabelFlagDlg dialog(m_canvas, 10234, wxS("CLabelFlagDlg"));
    EXPECT_EQ(Labels(&dialog).back(), wxS("MM"));
}

TEST_F(LabelFlagDlgTest, NumbersKeepADecimalPointInEveryLanguage)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(Edit([this](CLabelFlagDlg* d) {
                  // Under a comma locale the fields still show "0.4" and "12.35", and "2.5" typed
                  // with a point is read as 2.5 and saved as LabelHeight=2.500000.
                  EXPECT_EQ(Field(d, 10241)->GetValue(), wxS("0.4"));
                  EXPECT_EQ(Field(d, 10240)->GetValue(), wxS("12.35"));
                  TypeInto(d, 10241, "2.5");
                  EXPECT_EQ(flag->GetHeight(), 2.5f);
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_NE(Settings().find("LabelHeight=2.500000"), std::string::npos);
}

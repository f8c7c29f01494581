// The notch dialog on a notch of the free line (0, 0)-(10, 0): what it
// shows, how the kind, the count and the per-size rows change the notch
// and the tables, what it enables, and what OK keeps for the next notch.
#include "design/piece/FlagDlg.h"

#include <algorithm>
#include <cstring>

#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/piece/ToolFlag.h"
#include "design/tools/ColourPicker.h"
#include "design/tools/FlagPicker.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "tests/design/tools/ToolDialogFixture.h"

namespace {
class FlagDlgTest : public ToolDialogTest
{
protected:
    // The drawing holds one line, (0, 0)-(10, 0). The notch sits 4 along it and is added to the
    // store's flags. MakeTable gives the per-size start and end tables that the dialog edits.
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped())
            return;
        NewGarment({{2, Steps::Line(0, 0, 10, 0)}});
        store = m_canvas->GetDM();
        ASSERT_NE(store, nullptr);
        unsigned long cursor = 0;
        CDataObj* line = store->GetFirstObject(cursor);
        ASSERT_NE(line, nullptr);
        notch = new CFlag(store);
        notch->SetEdge(line->GetID());
        notch->SetPos(4);
        store->GetFlags().AddFlag(notch);
        CToolFlag::MakeTable(start);
        CToolFlag::MakeTable(end);
    }

    // Shows the dialog on the notch, the user acting on it; whether it
    // ended with OK.
    bool Show(const std::function<void(wxDialog*)>& user)
    {
        // SetFlag binds the notch and both tables. IsModified is read after ShowWith returns,
        // while the dialog still exists.
        CFlagDlg dialog(m_canvas, CFlagDlg::ID_DIALOG, wxS("CFlagDlg"));
        dialog.SetFlag(m_canvas, notch, &start, &end);
        const bool ok = ShowWith(dialog, user) == wxID_OK;
        modified = dialog.IsModified();
        return ok;
    }

    // A missing id is reported as a failure and counted as disabled rather than dereferenced.
    static bool Enabled(wxDialog* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxWindow* w = d->FindWindow(id);
        EXPECT_NE(w, nullptr) << id;
        return w && w->IsEnabled();
    }

    // Types into the Number field as the user does: its text selected and
    // replaced key by key.
    static void TypeNumber(wxDialog* d, const char* text, int shows)
    {
        // Focuses the spin control and waits within Run's limit until it has the focus. It then
        // selects all the text and simulates the keystrokes, and waits until both the value and
        // the text show `shows`, so a clamped entry is seen as the user would see it.
        wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(d->FindWindow(CFlagDlg::ID_NUMBER));
        ASSERT_NE(spin, nullptr);
        spin->SetFocus();
        Run(5, [spin] { return wxWindow::FindFocus() != nullptr && spin->HasFocus(); });
        spin->SetSelection(-1, -1);
        Settle();
        wxUIActionSimulator user;
        user.Text(text);
        Run(5, [spin, shows] { return spin->GetValue() == shows && spin->GetTextValue() == wxString::Format("%d", shows); });
        Settle();
    }

    // The notch's saved record, used to check that Cancel restores every field.
    static std::string Bytes(const CFlag& flag)
    {
        CMemFile f;
        flag.Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    CFlag* notch = nullptr;
    CGrid start, end;
    bool modified = false;
};
} // namespace

TEST_F(FlagDlgTest, ShowsTheNotchWithTwoDecimalsAndTheUnit)
{
    // A width of 1.234 should show as 1.23, and the start of 4 as 4.00.
    notch->SetWidth(1.234f);
    notch->SetNum(3);
    notch->SetFlagDir(FLAGDIR_RIGHT);
    notch->SetAverage(false);
    EXPECT_FALSE(Show([](wxDialog* d) {
        EXPECT_EQ(Field(d, CFlagDlg::ID_WIDTH)->GetValue(), wxS("1.23"));
        EXPECT_EQ(Field(d, CFlagDlg::ID_START)->GetValue(), wxS("4.00"));
        EXPECT_EQ(Field(d, CFlagDlg::ID_VALUE)->GetValue(), wxS("5.00"));
        EXPECT_EQ(dynamic_cast<wxSpinCtrl*>(d->FindWindow(CFlagDlg::ID_NUMBER))->GetValue(), 3);
        // Item 1 is what FLAGDIR_RIGHT shows as. With SetAverage(false), the end mode also shows
        // item 1.
        EXPECT_EQ(dynamic_cast<wxChoice*>(d->FindWindow(CFlagDlg::ID_DIRECT))->GetSelection(), 1);
        EXPECT_EQ(dynamic_cast<wxChoice*>(d->FindWindow(CFlagDlg::ID_END_MODE))->GetSelection(), 1);
        const std::vector<wxString> labels = Labels(d);
        // Five fields carry the garment's unit label.
        EXPECT_EQ(std::count(labels.begin(), labels.end(), wxString("CM")), 5);
        PressButton(d, wxID_CANCEL);
    }));
    // Cancel puts the notch back as the dialog found it, rounding included.
    EXPECT_FLOAT_EQ(notch->GetWidth(), 1.23f);
}

TEST_F(FlagDlgTest, NumberTypedIsHeldBetweenOneAndAHundred)
{
    EXPECT_TRUE(Show([this](wxDialog* d) {
        // Typing 0 gives 1 and typing 250 gives 100. The notch follows the clamped value while the
        // user types.
        TypeNumber(d, "0", 1);
        EXPECT_EQ(notch->GetNum(), 1);
        TypeNumber(d, "250", 100);
        EXPECT_EQ(notch->GetNum(), 100);
        PressButton(d, wxID_OK);
    }));
    EXPECT_TRUE(modified);
    EXPECT_EQ(notch->GetNum(), 100);
}

TEST_F(FlagDlgTest, AKindChangeTakesItsSizesFromTheSettingsAndSetsWhatIsEnabled)
{
    EXPECT_TRUE(Show([this](wxDialog* d) {
        Picker::wxFlagPicker* kind = dynamic_cast<Picker::wxFlagPicker*>(d->FindWindow(CFlagDlg::ID_TYPE));
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(Enabled(d, CFlagDlg::ID_WIDTH));
        kind->SetFlagType(8);
        Settle();
        // The sizes kept for kind 8 appear with six decimals, unlike the two-decimal form used
        // when the dialog opens.
        EXPECT_EQ(Field(d, CFlagDlg::ID_WIDTH)->GetValue(), wxS("10.000000"));
        EXPECT_EQ(Field(d, CFlagDlg::ID_HEIGHT)->GetValue(), wxS("1.000000"));
        // The fields' own handlers took the sizes.
        EXPECT_FLOAT_EQ(notch->GetWidth(), 10);
        EXPECT_FLOAT_EQ(notch->GetHeight(), 1);
        EXPECT_EQ(notch->GetType(), 8);
        EXPECT_FALSE(Enabled(d, CFlagDlg::ID_ANGLE));
        EXPECT_TRUE(Enabled(d, CFlagDlg::ID_WIDTH));
        kind->SetFlagType(7);
        Settle();
        EXPECT_FALSE(Enabled(d, CFlagDlg::ID_WIDTH));
        EXPECT_TRUE(Enabled(d, CFlagDlg::ID_ANGLE));
        kind->SetFlagType(1);
        Settle();
        EXPECT_FALSE(Enabled(d, CFlagDlg::ID_HEIGHT));
        // The end mode and the spacing need more than one notch.
        for (int id : {CFlagDlg::ID_END_MODE, CFlagDlg::ID_VALUE, CFlagDlg::ID_END_STEP, CFlagDlg::ID_END_GRID})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, CFlagDlg::ID_START_STEP));
        TypeNumber(d, "2", 2);
        for (int id : {CFlagDlg::ID_END_MODE, CFlagDlg::ID_VALUE, CFlagDlg::ID_END_STEP, CFlagDlg::ID_END_GRID})
            EXPECT_TRUE(Enabled(d, id)) << id;
        // A free-hand garment grades nothing.
        m_app->GetGarment().UseActList(false);
        for (int id : {CFlagDlg::ID_START_STEP, CFlagDlg::ID_START_GRID, CFlagDlg::ID_END_STEP, CFlagDlg::ID_END_GRID})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, CFlagDlg::ID_VALUE));
        m_app->GetGarment().UseActList(true);
        PressButton(d, wxID_OK);
    }));
}

TEST_F(FlagDlgTest, OkKeepsKindColourAndSizesForTheNextNotch)
{
    EXPECT_TRUE(Show([](wxDialog* d) {
        dynamic_cast<Picker::wxFlagPicker*>(d->FindWindow(CFlagDlg::ID_TYPE))->SetFlagType(13);
        // Red 0x10, green 0x20 and blue 0x30 are stored with red in the lowest byte, giving
        // 0x302010.
        dynamic_cast<Picker::wxColourPicker*>(d->FindWindow(CFlagDlg::ID_COLOUR))->SetColour(wxColour(0x10, 0x20, 0x30));
        TypeInto(d, CFlagDlg::ID_WIDTH, "0.7");
        TypeInto(d, CFlagDlg::ID_HEIGHT, "0.4");
        PressButton(d, wxID_OK);
    }));
    EXPECT_TRUE(modified);
    EXPECT_EQ(CSetting::GetCutType(), 13);
    EXPECT_EQ(CSetting::GetCutColor(), 0x302010u);
    EXPECT_FLOAT_EQ(CSetting::GetCutWidth(13), 0.7f);
    EXPECT_FLOAT_EQ(CSetting::GetCutHeight(13), 0.4f);
    // A new notch takes them.
    CFlag next(store);
    EXPECT_EQ(next.GetType(), 13);
    EXPECT_EQ(next.GetColor(), 0x302010u);
    EXPECT_FLOAT_EQ(next.GetWidth(), 0.7f);
}

TEST_F(FlagDlgTest, TheYardRowsGradeTheTablesAndCancelPutsEverythingBack)
{
    const std::string before = Bytes(*notch);
    EXPECT_FALSE(Show([this](wxDialog* d) {
        // A step of 0.5 grades from the base M: S gets -0.5, M 0 and L 0.5.
        TypeInto(d, CFlagDlg::ID_START_STEP, "0.5");
        // S, M (the base) and L.
        EXPECT_FLOAT_EQ(start.GetAsFloat(0, 0), -0.5f);
        EXPECT_FLOAT_EQ(start.GetAsFloat(0, 1), 0);
        EXPECT_FLOAT_EQ(start.GetAsFloat(0, 2), 0.5f);
        TypeInto(d, CFlagDlg::ID_START, "6");
        EXPECT_FLOAT_EQ(notch->GetPos(), 6);
        TypeInto(d, CFlagDlg::ID_OFFSET, "0.5");
        EXPECT_FLOAT_EQ(notch->GetOffset(), 0.5f);
        PressButton(d, wxID_CANCEL);
    }));
    // Cancel restores the notch's whole record and empties the graded rows again.
    EXPECT_EQ(Bytes(*notch), before);
    EXPECT_TRUE(start.GetAsString(0, 0).empty());
    EXPECT_TRUE(start.GetAsString(0, 2).empty());
}

TEST_F(FlagDlgTest, SwapBeginDirMeasuresFromTheOtherEndOnTheOtherSide)
{
    EXPECT_TRUE(Show([this](wxDialog* d) {
        // Swapping measures from the other end of the 10-long line, so the position 4 becomes 10 -
        // 4 = 6.
        PressButton(d, CFlagDlg::ID_SWAP);
        Settle();
        EXPECT_FLOAT_EQ(notch->GetPos(), 6);
        EXPECT_EQ(notch->GetEdgeDir(), 0);
        EXPECT_EQ(notch->GetFlagDir(), FLAGDIR_RIGHT);
        EXPECT_EQ(Field(d, CFlagDlg::ID_START)->GetValue(), wxS("6.00"));
        EXPECT_EQ(dynamic_cast<wxChoice*>(d->FindWindow(CFlagDlg::ID_DIRECT))->GetSelection(), 1);
        PressButton(d, wxID_OK);
    }));
    EXPECT_TRUE(modified);
}

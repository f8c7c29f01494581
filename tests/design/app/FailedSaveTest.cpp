// A garment whose save fails is not thrown away: every command that saves
// it before it goes asks whether to lose its changes and keeps it on No;
// Turn Zuro hands nothing over. Save and Save As of a garment locked by a
// password say that it was not saved. The saves fail on a folder put in
// the garment file's place.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"
#include "design/grading/GridWnd.h"
#include "design/grading/SizeGridDlg.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
namespace fs = std::filesystem;

class FailedSaveTest : public FrameCommandTest
{
protected:
    // A folder in the place of the garment file: every save of the garment
    // fails, whoever runs the test.
    void Block(const wxString& path)
    {
        fs::remove(fs::path(path.utf8_string()));
        fs::create_directory(fs::path(path.utf8_string()));
    }
    void Unblock(const wxString& path) { fs::remove(fs::path(path.utf8_string())); }

    void TurnZuro()
    {
        wxCommandEvent event(wxEVT_BUTTON, CMainFrame::ID_TURN_ZURO);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Run(0.1);
    }

    // The size grid dialog given a new colour for the base size and ended
    // with OK; the garment file is blocked first when one is named.
    DialogScript::Action NewColourAndOK(const wxString& block = wxString())
    {
        return [this, block](wxDialog* d) {
            CSizeGridDlg* dialog = dynamic_cast<CSizeGridDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            Run(0.2);
            dialog->GetGridWnd()->GetColumn(1)->SetColor(Colour);
            dialog->GetGridWnd()->SetAppearanceChanged(true);
            if (!block.empty())
                Block(block);
            PressButton(dialog, wxID_OK);
        };
    }
    unsigned BaseColour() { return Garment().GetSizeGrid()->GetColumn(1)->GetColor(); }

    // The garment at the path, as the file holds it: its drawing objects
    // and the colour of its base size.
    static std::pair<int, unsigned> OnDisk(const wxString& path)
    {
        CGarment saved;
        if (!saved.Load(path))
            return {-1, 0};
        return {saved.GetActionList()->GetDM()->GetObjectCount(), saved.GetSizeGrid()->GetColumn(1)->GetColor()};
    }

    static wxString CannotSave(const wxString& path)
    {
        return wxS("Cannot save the file \"") + path + wxS("\"!\nThe file on disk is as it was.");
    }
    static wxString LoseChanges(const wxString& path)
    {
        return wxS("The garment \"") + path + wxS("\" was not saved. Close it and lose the changes made to it?");
    }
    static wxString CloseCurrent() { return wxS("Already opened one garment! Will you close current garment and continue?"); }

    static constexpr unsigned Colour = 0x123456;
    HandOverPeers peers;
};

// Each command is given the open garment, changed, whose file cannot be
// written; the user answers the questions in turn.
struct Case
{
    const char* name;
    std::vector<int> answers;
    std::function<void()> command;
    std::vector<wxString> texts;
    bool newColour = false; // the size grid's OK: the garment holds its table
};
} // namespace

TEST_F(FailedSaveTest, TheGarmentStaysOpenWithItsChangesUnlessTheUserLetsThemGo)
{
    wxLogNull quiet;
    const wxString shirt = dir.WxFile("shirt.zid");
    const wxString coat = GarmentFiles::Make(dir, "coat.zid");
    const wxString project = dir.WxFile("shirt.tmk");
    CSetting::SetIniString(wxS("Execute"), wxS("Zuro"), wxS("fakezuro"));
    peers.Add(wxS("Pattara Zuro System - ") + project);
    const std::vector<wxString> keepIt{CannotSave(shirt), LoseChanges(shirt)};
    const std::vector<wxString> askedThenKeepIt{CloseCurrent(), CannotSave(shirt), LoseChanges(shirt)};
    // No dialog may come up once the garment is kept (one that does is
    // cancelled).
    auto noDialog = [this](int command) {
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        Command(command);
        EXPECT_TRUE(script.titles.empty());
    };
    const std::vector<Case> cases{
        {"File > Close", {wxOK, wxNO}, [&] { Command(CMainFrame::ID_CLOSE); }, keepIt},
        {"File > Exit", {wxOK, wxNO}, [&] { Command(CMainFrame::ID_EXIT); }, keepIt},
        {"the window's close box", {wxOK, wxNO}, [&] { EXPECT_FALSE(frame->Close(false)); }, keepIt},
        {"File > Open", {wxYES, wxOK, wxNO}, [&] { noDialog(CMainFrame::ID_OPEN); }, askedThenKeepIt},
        {"a recent file",
         {wxYES, wxOK, wxNO},
         [&] {
             CSetting::AddRecentFile(wxS("DesignFiles"), coat);
             Command(CMainFrame::ID_RECENT_FIRST);
         },
         askedThenKeepIt},
        {"File > New", {wxYES, wxOK, wxNO}, [&] { noDialog(CMainFrame::ID_NEW); }, askedThenKeepIt},
        {"File > Digital",
         {wxYES, wxOK, wxNO},
         [&] { noDialog(CMainFrame::ID_DIGITAL); },
         {wxS("Already opened one garment! Will you close current garment and continue or Append data to this "
              "garment ?"),
          CannotSave(shirt), LoseChanges(shirt)}},
        {"a garment handed over by Zuro",
         {wxYES, wxOK, wxNO},
         [&] { EXPECT_EQ(SendFromAnotherThread(frame->GetHandOverAddress(), coat), CHandOver::Handled); },
         askedThenKeepIt},
        {"the size grid's OK",
         {wxOK, wxOK, wxNO},
         [&] {
             DialogScript script;
             script.Then(NewColourAndOK());
             Command(CMainFrame::ID_SIZE_GRID);
             EXPECT_EQ(script.Left(), 0u);
         },
         // The save before the dialog failed too.
         {CannotSave(shirt), CannotSave(shirt), LoseChanges(shirt)},
         true},
        {"Turn Zuro",
         {wxOK, wxOK},
         [&] { TurnZuro(); },
         {CannotSave(shirt), wxS("The garment \"") + shirt + wxS("\" was not saved, so it was not handed over to Zuro.")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(GarmentFiles::Make(dir, "shirt.zid"), shirt);
        ASSERT_TRUE(m_app->OpenGarment(shirt, false));
        GarmentFiles::AddLine(Garment(), 5, 5, 9, 9);
        const int objects = Objects();
        const unsigned colour = BaseColour();
        ASSERT_NE(colour, Colour);
        Block(shirt);

        MessageBoxRecorder boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        c.command();
        EXPECT_EQ(boxes.Texts(), c.texts);
        // The question's default is No.
        for (const MessageBoxRecorder::Box& box : boxes.Shown())
            EXPECT_TRUE(box.text != LoseChanges(shirt) ||
                        (box.style & (wxYES_NO | wxNO_DEFAULT)) == (wxYES_NO | wxNO_DEFAULT));

        // Open as it was, changes and all, on the screen, saved every
        // minute as before.
        ASSERT_TRUE(Garment().IsValid());
        EXPECT_EQ(Garment().GetFile(), shirt);
        EXPECT_EQ(Objects(), objects);
        EXPECT_EQ(BaseColour(), c.newColour ? Colour : colour);
        EXPECT_EQ(m_app->GetTopWindow(), frame);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + shirt);
        EXPECT_TRUE(frame->GetToolPanel()->IsShown());
        EXPECT_NE(m_app->GetAutoSaveTimer(), nullptr);
        EXPECT_TRUE(peers.Received().empty());

        // Once the file can be written, the work is saved whole.
        Unblock(shirt);
        boxes.Clear();
        EXPECT_TRUE(m_app->SaveGarment(false));
        EXPECT_EQ(OnDisk(shirt), std::make_pair(objects, c.newColour ? Colour : colour));
        EXPECT_TRUE(m_app->CloseGarment());
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST_F(FailedSaveTest, AnsweredYesTheGarmentGoesAndTheCommandGoesOn)
{
    wxLogNull quiet;
    const wxString shirt = dir.WxFile("shirt.zid");
    const wxString coat = GarmentFiles::Make(dir, "coat.zid");
    struct Yes
    {
        const char* name;
        std::vector<int> answers;
        std::function<void()> command;
        wxString open; // empty: none
    };
    const std::vector<Yes> cases{
        {"File > Close", {wxOK, wxYES}, [&] { Command(CMainFrame::ID_CLOSE); }, wxString()},
        {"File > Open",
         {wxYES, wxOK, wxYES},
         [&] {
             DialogScript script;
             script.Then(File(coat));
             Command(CMainFrame::ID_OPEN);
             EXPECT_EQ(script.Left(), 0u);
         },
         coat},
        // The garment read again from its file: there is none.
        {"the size grid's OK",
         {wxOK, wxOK, wxYES},
         [&] {
             DialogScript script;
             script.Then(NewColourAndOK());
             Command(CMainFrame::ID_SIZE_GRID);
         },
         wxString()},
    };
    for (const Yes& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(GarmentFiles::Make(dir, "shirt.zid"), shirt);
        ASSERT_TRUE(m_app->OpenGarment(shirt, false));
        GarmentFiles::AddLine(Garment(), 5, 5, 9, 9);
        Block(shirt);
        MessageBoxRecorder boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        c.command();
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().text, LoseChanges(shirt));
        EXPECT_EQ(Garment().IsValid() ? Garment().GetFile() : wxString(), c.open);
        EXPECT_TRUE(fs::is_directory(dir.File("shirt.zid")));
        Unblock(shirt);
    }
}

TEST_F(FailedSaveTest, ANewGarmentWhoseTableCannotBeSavedStaysOpenOnTheScreen)
{
    wxLogNull quiet;
    const wxString fresh = dir.WxFile("fresh.zid");
    MessageBoxRecorder boxes;
    boxes.Answer(wxOK);
    boxes.Answer(wxNO);
    {
        DialogScript script;
        script.Then(File(fresh));
        // The new file is made before the size grid; it is blocked before OK.
        script.Then(NewColourAndOK(fresh));
        Command(CMainFrame::ID_NEW);
        EXPECT_EQ(script.Left(), 0u);
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{CannotSave(fresh), LoseChanges(fresh)}));
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), fresh);
    EXPECT_EQ(BaseColour(), Colour);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + fresh);
    EXPECT_TRUE(frame->GetToolPanel()->IsShown());
    EXPECT_NE(m_app->GetAutoSaveTimer(), nullptr);

    Unblock(fresh);
    Command(CMainFrame::ID_CLOSE);
    EXPECT_FALSE(Garment().IsValid());
    EXPECT_EQ(OnDisk(fresh).second, Colour);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(FailedSaveTest, SaveAndSaveAsOfALockedGarmentSayItWasNotSaved)
{
    const wxString path = GarmentFiles::MakeLocked(dir, "locked.zid", wxS("secret"));
    const std::string locked = dir.Read("locked.zid");
    {
        // The password asked once it is open: not given.
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        Run(1.5);
        EXPECT_EQ(script.Left(), 0u);
    }
    ASSERT_TRUE(Garment().IsReadOnly());
    GarmentFiles::AddLine(Garment(), 3, 3, 4, 4);
    const wxString said = wxS("The garment \"") + path + wxS("\" is protected by a password and was not saved.");
    for (int command : {int(CMainFrame::ID_SAVE), int(CMainFrame::ID_SAVE_AS)})
    {
        SCOPED_TRACE(command);
        MessageBoxRecorder boxes;
        // Save As asks for no name it could not use (a dialog that comes up
        // is cancelled).
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        Command(command);
        EXPECT_TRUE(script.titles.empty());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, said);
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        EXPECT_EQ(Garment().GetFile(), path);
        EXPECT_TRUE(dir.Read("locked.zid") == locked) << "the file is not as expected";
    }
}

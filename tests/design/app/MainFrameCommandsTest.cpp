// The main frame's commands as the user gives them, with the program's own
// dialogs answered on the screen: creating, opening, saving, saving under
// another name and closing documents, the password commands, regenerating
// all sizes, undo and redo, the design bar and the about box.
#include "design/app/MainFrame.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolClipboard.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceDataManage.h"
#include "shell/AboutDlg.h"
#include "tests/design/app/AppFixture.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/design/canvas/PanelFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoRoom.h"
#include "tests/support/WindowEvents.h"

// Last: its macros clash with the names above.
#include <X11/keysym.h>

namespace {
wxTextCtrl* FirstText(wxWindow* w)
{
    for (wxWindow* child : w->GetChildren())
    {
        if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(child))
            return t;
        if (wxTextCtrl* t = FirstText(child))
            return t;
    }
    return nullptr;
}

class MainFrameCommandsTest : public FrameCommandTest
{
protected:
    // A text or password prompt answered; remembers whether it was masked.
    DialogScript::Action Typed(const wxString& text)
    {
        return [this, text](wxDialog* d) {
            wxTextCtrl* box = FirstText(d);
            ASSERT_NE(box, nullptr);
            masked.push_back(box->HasFlag(wxTE_PASSWORD));
            box->SetValue(text);
            PressButton(d, wxID_OK);
        };
    }
    // Two lines of one size, as the copy tool writes them.
    static std::string TwoLinesBlock()
    {
        CMemFile f;
        // (0, 0)-(10, 0) and (10, 0)-(10, 5): three points, two lines.
        const float pts[3][2] = {{0, 0}, {10, 0}, {10, 5}};
        f.Write(int32_t(3));
        for (const auto& p : pts)
            for (float v : {p[0], p[1], 0.0f, 0.0f})
                f.Write(v);
        f.Write(int32_t(2));
        for (int i = 0; i < 2; ++i)
        {
            f.Write(int32_t(1));
            f.Write(int32_t(i));
            f.Write(int32_t(i + 1));
            f.Write(int32_t(0));
            f.Write(false);
            f.Write(false);
            f.Write(uint32_t(0));
            f.Write(false);
            f.Write(int32_t(0));
            for (int k = 0; k < 4; ++k)
                f.Write(0.0f);
            f.Write(uint32_t(OPTIONAL_FIELD_MARKER));
            f.Write(false);
        }
        return std::string(f.GetData(), size_t(f.GetLength()));
    }
    // Puts bytes on the clipboard as another program (xclip) does.
    void Offer(const std::string& bytes)
    {
        dir.Write("offer.bin", bytes);
        // Set by the worker, read by this thread.
        std::atomic<bool> done{false};
        std::thread worker([&] {
            const std::string cmd = "xclip -selection clipboard -t Vestra_CAD_Data -i '" + dir.File("offer.bin") +
                                    "' >/dev/null 2>&1";
            if (system(cmd.c_str()) != 0)
                ADD_FAILURE() << "xclip failed";
            done = true;
        });
        Run(10, [&] { return done.load(); });
        worker.join();
        Run(0.1);
    }
    static bool HaveXclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }

    std::vector<bool> masked;
};
} // namespace

TEST_F(MainFrameCommandsTest, NewMakesTheZidFileAsksBeforeOverwritingAndOpensIt)
{
    struct Case
    {
        const char* typed;
        const char* made;
    };
    MessageBoxRecorder boxes(wxYES);
    for (const Case& c : {Case{"pattern.dxf", "pattern.zid"}, Case{"coat", "coat.zid"},
                          Case{"PATTERN.ZID", "PATTERN.ZID"}})
    {
        SCOPED_TRACE(c.typed);
        DialogScript script;
        script.Then(File(dir.WxFile(c.typed)));
        script.Then(Press(wxID_OK));
        Command(CMainFrame::ID_NEW);
        EXPECT_EQ(script.Left(), 0u);
        ASSERT_TRUE(Garment().IsValid());
        EXPECT_EQ(Garment().GetFile(), dir.WxFile(c.made));
        EXPECT_TRUE(CGarment::IsValidData(dir.WxFile(c.made)));
        EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + dir.WxFile(c.made));
    }
    // The size grid came after the file dialog each time.
    EXPECT_TRUE(std::filesystem::exists(dir.File("PATTERN.ZID")));

    // An existing file of the name made answered No: it stays, and no
    // garment is open (the open one was closed by the first question).
    dir.Write("kept.zid", "mine");
    boxes.Clear();
    boxes.Answer(wxYES);
    boxes.Answer(wxNO);
    DialogScript script;
    script.Then(File(dir.WxFile("kept")));
    Command(CMainFrame::ID_NEW);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, wxS("File \"") + dir.WxFile("kept.zid") + wxS("\" is existed ! Will you overwrite it ?"));
    EXPECT_TRUE(boxes.Shown()[1].style & wxNO_DEFAULT);
    EXPECT_EQ(dir.Read("kept.zid"), "mine");
    EXPECT_FALSE(Garment().IsValid());

    // A place that cannot be written: said, and nothing opens. (The
    // toolkit's own log of the failed write is not looked at here.)
    wxLogNull quiet;
    boxes.Clear();
    std::filesystem::create_directories(dir.File("folder.zid"));
    DialogScript failing;
    failing.Then(File(dir.WxFile("folder.zid")));
    Command(CMainFrame::ID_NEW);
    EXPECT_FALSE(boxes.Shown().empty());
    EXPECT_FALSE(Garment().IsValid());
    EXPECT_EQ(failing.Left(), 0u);
}

TEST_F(MainFrameCommandsTest, ANewGarmentThatCannotBeWrittenLeavesTheExistingFileAsItWas)
{
    // New and Digital into an existing file, the disk full once the file
    // is chosen: the save says the file on disk is as it was, and it is.
    struct Case
    {
        const char* name;
        int command;
    };
    for (const Case& c : {Case{"new.zid", CMainFrame::ID_NEW}, Case{"digital.zid", CMainFrame::ID_DIGITAL}})
    {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, "mine");
        MessageBoxRecorder boxes(wxYES);
        std::unique_ptr<NoRoom> full;
        {
            DialogScript script;
            script.Then([&](wxDialog* d) {
                File(dir.WxFile(c.name))(d);
                full.reset(new NoRoom);
            });
            Command(c.command);
            full.reset();
            EXPECT_EQ(script.Left(), 0u);
        }
        EXPECT_EQ(dir.Read(c.name), "mine");
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().text, wxS("Cannot save the file \"") + dir.WxFile(c.name) +
                                                 wxS("\"!\nThe file on disk is as it was."));
        EXPECT_FALSE(Garment().IsValid());
    }
}

TEST_F(MainFrameCommandsTest, APastedGarmentIsSavedClosedOpenedAndSavedAgainUnchanged)
{
    if (!HaveXclip())
        GTEST_SKIP() << "needs xclip";
    MessageBoxRecorder boxes(wxYES);
    {
        DialogScript script;
        script.Then(File(dir.WxFile("round.zid")));
        script.Then(Press(wxID_OK));
        Command(CMainFrame::ID_NEW);
    }
    ASSERT_TRUE(Garment().IsValid());
    Offer(TwoLinesBlock());
    // Paste is enabled once the clipboard has answered that it holds the
    // block.
    auto pasteEnabled = [&] {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->GetMenuBar()->IsEnabled(CMainFrame::ID_PASTE);
    };
    Run(10, pasteEnabled);
    ASSERT_TRUE(pasteEnabled());
    // Ctrl+V and Ctrl+S as the keyboard gives them, the canvas focused.
    Keyboard keys;
    frame->Raise();
    frame->GetCanvas()->SetFocus();
    Run(0.3);
    keys.Press(XK_v, {XK_Control_L});
    Run(3, [&] { return Objects() == 2; });
    EXPECT_EQ(Objects(), 2);
    const std::string before = dir.Read("round.zid");
    keys.Press(XK_s, {XK_Control_L});
    Run(3, [&] { return dir.Read("round.zid") != before; });
    EXPECT_NE(dir.Read("round.zid"), before);
    Command(CMainFrame::ID_CLOSE);
    EXPECT_FALSE(Garment().IsValid());
    const std::string closed = dir.Read("round.zid");
    {
        DialogScript script;
        script.Then(File(dir.WxFile("round.zid")));
        Command(CMainFrame::ID_OPEN);
    }
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Objects(), 2);
    Command(CMainFrame::ID_SAVE);
    EXPECT_EQ(dir.Read("round.zid"), closed);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainFrameCommandsTest, SaveAsWritesTheNewFileWithItsOwnPieceDataAndAFailureKeepsTheOldPath)
{
    // The old document has one piece; at the new path lies another
    // document with none.
    const wxString old = dir.WxFile("old.zid");
    {
        CGarment g;
        ASSERT_TRUE(g.New(old));
        PieceSteps::PieceForm front;
        front.frame = {1, 2, 3, 4};
        front.keepOld = false;
        const std::string rect = Steps::Rect(0, 0, "10", "10"), piece = PieceSteps::Piece(front);
        ASSERT_TRUE(g.GetActionList()->AddRecord(1, rect.data(), int(rect.size())));
        ASSERT_TRUE(g.GetActionList()->AddRecord(16, piece.data(), int(piece.size())));
        g.GetActionList()->RefreshAllData();
        ASSERT_TRUE(g.Save(true, false));
    }
    const wxString other = GarmentFiles::Make(dir, "new.zid");
    ASSERT_TRUE(m_app->OpenGarment(old, false));
    MessageBoxRecorder boxes(wxYES);
    {
        DialogScript script;
        script.Then(File(other));
        Command(CMainFrame::ID_SAVE_AS);
    }
    EXPECT_EQ(Garment().GetFile(), other);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + other);
    wxArrayString recent;
    CSetting::GetRecentFiles(wxS("DesignFiles"), recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent[0], other);
    for (const wxString& path : {old, other})
    {
        CGarment g;
        EXPECT_TRUE(g.Load(path)) << path;
        CPieceDataManage pieces;
        EXPECT_TRUE(CGarment::LoadPieceData(path, pieces));
        // One piece in each of the three sizes.
        EXPECT_EQ(pieces.GetDataCount(), 3) << path;
    }

    // A place that cannot be written: path, title and recent list stay.
    wxLogNull quiet;
    std::filesystem::create_directories(dir.File("taken.zid"));
    boxes.Clear();
    {
        DialogScript script;
        script.Then(File(dir.WxFile("taken.zid")));
        Command(CMainFrame::ID_SAVE_AS);
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Garment().GetFile(), other);
    EXPECT_EQ(frame->GetTitle(), wxS("Pattara Vurovi System - ") + other);
    CSetting::GetRecentFiles(wxS("DesignFiles"), recent);
    EXPECT_EQ(recent[0], other);
}

TEST_F(MainFrameCommandsTest, EncryptAsksTwiceMaskedAndTheLockHoldsUntilTheRightPassword)
{
    const wxString path = GarmentFiles::Make(dir, "locked.zid");
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    MessageBoxRecorder boxes(wxOK);
    // Two different answers: nothing is set.
    {
        DialogScript script;
        script.Then(Typed(wxS("abc")));
        script.Then(Typed(wxS("abd")));
        Command(CMainFrame::ID_ENCRYPT);
    }
    EXPECT_EQ(masked, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Garment().GetPassword().empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    {
        DialogScript script;
        script.Then(Typed(wxS("abc")));
        script.Then(Typed(wxS("abc")));
        Command(CMainFrame::ID_ENCRYPT);
    }
    EXPECT_FALSE(Garment().GetPassword().empty());
    EXPECT_FALSE(Garment().IsReadOnly());
    Command(CMainFrame::ID_CLOSE);

    // Opened again: the password is asked at once.
    boxes.Clear();
    {
        DialogScript script;
        script.Then(Typed(wxS("wrong")));
        ASSERT_TRUE(m_app->OpenGarment(path, false));
        // The prompt comes from the event queue; no early stop, which would
        // end the loop under it.
        Run(1.5);
        EXPECT_EQ(script.Left(), 0u);
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("The password is not corrected !"));
    EXPECT_TRUE(Garment().IsReadOnly());
    const std::string before = dir.Read("locked.zid");
    Command(CMainFrame::ID_SAVE);
    EXPECT_EQ(dir.Read("locked.zid"), before);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text,
              wxS("The garment \"") + path + wxS("\" is protected by a password and was not saved."));
    {
        DialogScript script;
        script.Then(Typed(wxS("abc")));
        Command(CMainFrame::ID_DECRYPT);
    }
    EXPECT_FALSE(Garment().IsReadOnly());
    EXPECT_EQ(boxes.Shown().size(), 2u);

    // Cancel protect answered No keeps the password; Yes drops it.
    boxes.Clear();
    boxes.Answer(wxNO);
    Command(CMainFrame::ID_CANCEL_PROTECT);
    EXPECT_FALSE(Garment().GetPassword().empty());
    boxes.Answer(wxYES);
    Command(CMainFrame::ID_CANCEL_PROTECT);
    EXPECT_TRUE(Garment().GetPassword().empty());
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Are you sure to cancel protected ?"));
}

TEST_F(MainFrameCommandsTest, GenerateAllSizesAsksOnceOnADxfGarmentAndNothingOnOthers)
{
    const wxString path = GarmentFiles::Make(dir, "sizes.zid");
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    MessageBoxRecorder boxes(wxYES);
    Command(CMainFrame::ID_GEN_ALL_SIZES);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(Garment().GetActionList()->IsShowAllSize());

    Garment().DxfFile(true);
    boxes.Answer(wxNO);
    Command(CMainFrame::ID_GEN_ALL_SIZES);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Shown()[0].style & wxNO_DEFAULT);
    EXPECT_TRUE(Garment().IsDxfFile());
    Command(CMainFrame::ID_GEN_ALL_SIZES);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(Garment().IsDxfFile());
    Command(CMainFrame::ID_GEN_ALL_SIZES);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(MainFrameCommandsTest, UndoAndRedoFollowTheHistoryAndACopySelectionHoldsThem)
{
    const wxString path = GarmentFiles::Make(dir, "edit.zid");
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    const std::string line = Steps::Line(0, 20, 30, 20);
    ASSERT_TRUE(Garment().GetActionList()->AddRecord(2, line.data(), int(line.size())));
    ASSERT_EQ(Objects(), 2);
    auto enabled = [&](int id) {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->GetMenuBar()->IsEnabled(id);
    };
    EXPECT_TRUE(enabled(CMainFrame::ID_UNDO));
    Command(CMainFrame::ID_UNDO);
    EXPECT_EQ(Objects(), 1);
    EXPECT_TRUE(enabled(CMainFrame::ID_REDO));
    Command(CMainFrame::ID_REDO);
    EXPECT_EQ(Objects(), 2);

    // A selection of the copy tool: undo is off until it is let go.
    CDesignWnd* canvas = frame->GetCanvas();
    Command(CMainFrame::ID_COPY);
    ASSERT_NE(canvas->GetToolManage()->GetTool(), nullptr);
    EXPECT_EQ(canvas->GetToolManage()->GetTool()->GetToolId(), CMainFrame::ID_COPY);
    float x = 15, y = 20;
    ASSERT_TRUE(canvas->ModelToScreen(x, y));
    SendMouse(canvas, wxEVT_LEFT_DOWN, int(x), int(y), false, false);
    SendMouse(canvas, wxEVT_LEFT_UP, int(x), int(y), false, false);
    ASSERT_TRUE(canvas->IsToolBusy());
    EXPECT_FALSE(enabled(CMainFrame::ID_UNDO));
    canvas->GetToolManage()->ResetTool();
    EXPECT_TRUE(enabled(CMainFrame::ID_UNDO));
}

TEST_F(MainFrameCommandsTest, TheDesignBarTogglesAndTheOptionDialogsAndAboutShow)
{
    const wxString path = GarmentFiles::Make(dir, "view.zid");
    ASSERT_TRUE(m_app->OpenGarment(path, false));
    wxToolBar* bar = frame->GetToolPanel()->GetDesignBar();
    ASSERT_NE(bar, nullptr);
    const bool shown = bar->IsShown();
    const bool option = m_app->ShowDesignToolbar;
    Command(CMainFrame::ID_DESIGN_BAR);
    EXPECT_EQ(bar->IsShown(), !shown);
    // The command leaves the "Show design toolbar" option alone.
    EXPECT_EQ(m_app->ShowDesignToolbar, option);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(frame->GetMenuBar()->IsChecked(CMainFrame::ID_DESIGN_BAR), !shown);
    Command(CMainFrame::ID_DESIGN_BAR);
    EXPECT_EQ(bar->IsShown(), shown);

    struct Case
    {
        int command;
        const char* title;
    };
    for (const Case& c : {Case{CMainFrame::ID_SYSTEM_OPTION, "System option"},
                          Case{CMainFrame::ID_TEMPLATE_OPTION, "Template option dialog"},
                          Case{CMainFrame::ID_EDIT_PARTS, "Edit default parts"},
                          Case{CMainFrame::ID_EDIT_PIECE_NAMES, "Edit default piece names"},
                          Case{CMainFrame::ID_EDIT_MATERIAL, "Edit default material"},
                          Case{CMainFrame::ID_ABOUT, "About Vestra CAD system"}})
    {
        SCOPED_TRACE(c.title);
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        Command(c.command);
        EXPECT_EQ(script.Left(), 0u);
        ASSERT_EQ(script.titles.size(), 1u);
        EXPECT_EQ(script.titles[0], wxString::FromUTF8(c.title));
    }
}

TEST_F(MainFrameCommandsTest, ARecentFileBeyondTheListDoesNothing)
{
    const wxString a = GarmentFiles::Make(dir, "a.zid");
    const wxString b = GarmentFiles::Make(dir, "b.zid");
    CSetting::AddRecentFile(wxS("DesignFiles"), a);
    CSetting::AddRecentFile(wxS("DesignFiles"), b);
    // The first entry's file goes: the list read anew is one shorter.
    std::filesystem::remove(dir.File("b.zid"));
    MessageBoxRecorder boxes(wxYES);
    Command(CMainFrame::ID_RECENT_FIRST + 1);
    EXPECT_FALSE(Garment().IsValid());
    Command(CMainFrame::ID_RECENT_FIRST);
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_EQ(Garment().GetFile(), a);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainFrameCommandsTest, DigitalMakesAFreeHandGarmentOrAppendsWithoutAsking)
{
    MessageBoxRecorder boxes(wxYES);
    // Without a garment: a new free-hand one, at once in the recent list,
    // then the digitiser.
    dir.Write("digital.zid", "old");
    {
        DialogScript script;
        script.Then(File(dir.WxFile("digital.zid")));
        script.Then(Press(wxID_OK));
        script.Then(Press(wxID_CANCEL));
        Command(CMainFrame::ID_DIGITAL);
        EXPECT_EQ(script.Left(), 0u);
        ASSERT_EQ(script.titles.size(), 4u);
        EXPECT_EQ(script.titles[2], wxS("Size grid dialog"));
        EXPECT_EQ(script.titles[3], wxS("Digitizer"));
    }
    // The file of that name asked about once, after its dialog (Yes).
    EXPECT_EQ(boxes.Texts(), std::vector<wxString>{wxS("File \"") + dir.WxFile("digital.zid") +
                                                   wxS("\" is existed ! Will you overwrite it ?")});
    boxes.Clear();
    ASSERT_TRUE(Garment().IsValid());
    EXPECT_FALSE(Garment().IsUseActList());
    EXPECT_TRUE(CGarment::IsValidData(dir.WxFile("digital.zid")));
    wxArrayString recent;
    CSetting::GetRecentFiles(wxS("DesignFiles"), recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent[0], dir.WxFile("digital.zid"));
    EXPECT_TRUE(frame->GetToolPanel()->IsShown());

    // The open garment is empty: straight to the digitiser.
    {
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        Command(CMainFrame::ID_DIGITAL);
        EXPECT_EQ(script.titles, (std::vector<wxString>{wxS("Digitizer")}));
    }
    EXPECT_TRUE(boxes.Shown().empty());

    // With drawing in it: asked; No appends to it.
    const std::string line = Steps::Line(0, 0, 10, 0);
    ASSERT_TRUE(Garment().GetActionList()->AddRecord(2, line.data(), int(line.size())));
    boxes.Answer(wxNO);
    {
        DialogScript script;
        script.Then(Press(wxID_CANCEL));
        Command(CMainFrame::ID_DIGITAL);
        EXPECT_EQ(script.titles, (std::vector<wxString>{wxS("Digitizer")}));
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Garment().GetFile(), dir.WxFile("digital.zid"));
}

// The menus' keys run their commands whatever control of the window has the
// focus, typed on the keyboard; a text field keeps the keys it edits with.
TEST_F(MainFrameCommandsTest, TheMenuKeysRunTheirCommandsWhereverTheFocusIsButTextFieldsKeepTheirOwn)
{
    ASSERT_TRUE(m_app->OpenGarment(GarmentFiles::Make(dir, "keys.zid"), false));
    Run(0.3);
    CDesignWnd* canvas = frame->GetCanvas();
    auto copyTool = [&] {
        const CToolBase* tool = canvas->GetToolManage()->GetTool();
        return tool && tool->GetToolId() == CMainFrame::ID_COPY;
    };
    struct Case
    {
        const char* control;
        int id; // 0: the canvas
        unsigned long key;
        bool runs;
    };
    const Case cases[] = {
        {"catch mode", CMainFrame::ID_CATCH_MODE, XK_n, true},
        {"ShowBase", CDesignPanel::ID_SHOW_BASE, XK_n, true},
        {"size strip", CDesignPanel::ID_SIZE_STRIP, XK_n, true},
        {"canvas", 0, XK_n, true},
        {"catch value", CMainFrame::ID_CATCH_VALUE, XK_n, true},
        {"catch mode", CMainFrame::ID_CATCH_MODE, XK_c, true},
        // Ctrl+C there copies the field's text.
        {"catch value", CMainFrame::ID_CATCH_VALUE, XK_c, false},
    };
    Keyboard keys;
    frame->Raise();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.control) + ", Ctrl+" + char(c.key));
        wxWindow* control = c.id ? wxWindow::FindWindowById(c.id, frame) : canvas;
        ASSERT_NE(control, nullptr);
        canvas->SelectZoomTool();
        ASSERT_FALSE(copyTool());
        control->SetFocus();
        Run(0.3);
        ASSERT_EQ(wxWindow::FindFocus(), control);
        MessageBoxRecorder boxes(wxNO);
        keys.Press(c.key, {XK_Control_L});
        Run(1);
        if (c.key == XK_n)
        {
            // New asks first whether the open garment may go: No keeps it.
            EXPECT_EQ(boxes.Texts(), std::vector<wxString>{
                                         _("Already opened one garment! Will you close current garment and continue?")});
        }
        else
        {
            EXPECT_EQ(copyTool(), c.runs);
            EXPECT_TRUE(boxes.Texts().empty());
        }
        EXPECT_TRUE(Garment().IsValid());
    }
}

// The README's walk-through in Zuro, as a user follows it: the garment
// handed over as Turn Zuro hands it, the marking task, a piece laid by hand
// with the real pointer, the rest laid by automatic marking (the built
// Layrun), the overlap check, the plot dialog (Ctrl+P), the cut dialog and
// the project saved (Ctrl+S). Each step checks that it did what the guide
// says; with SCREENSHOTS set, each also leaves the guide's picture of it
// (scripts/screenshots).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkTaskDlg.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/PlotMarkDlg.h"
#include "output/Devices.h"
#include "platform/HandOver.h"
#include "platform/ProfileFile.h"
#include "platform/SafeFile.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Screenshot.h"

namespace {
class MarkWalkThroughTest : public MarkWndTest
{
protected:
    // The canvas painted and on screen, then the main window's picture.
    void Picture(const std::string& name)
    {
        m_canvas->FocusAndRedraw();
        Run(0.5);
        SaveScreenshot(m_frame, name);
    }

    // How many of the marker's targets are laid as often as they are asked
    // for.
    int TargetsLaid()
    {
        CPieceNumArray& targets = Mark()->GetTargetPieces();
        int laid = 0;
        for (size_t k = 0; k < targets.GetCount(); ++k)
            laid += Mark()->GetMarked(targets[k].piece) == targets[k].count ? 1 : 0;
        return laid;
    }
};
} // namespace

TEST_F(MarkWalkThroughTest, FromTheHandedOverGarmentToAPlottedMarker)
{
    const wxString garment = SaveShirt();
    const wxString project = dir.WxFile("shirt.tmk");
    // The pictures the build rendered and the English texts, as beside the
    // program for an English user.
    LinkBuiltPictures(dir);
    std::filesystem::create_directory_symlink(BuiltFolder() + "/Language", dir.File("Language"));
    m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
    m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
    m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
    m_env.emplace_back(new ScopedEnv("LANG", "en_US.UTF-8"));
    m_frame = Start();
    ASSERT_NE(m_frame, nullptr);
    m_frame->SetSize(wxRect(0, 0, 1000, 700));
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Cut"), wxS("Models"), wxS("160x100"));
    ASSERT_TRUE(InitDevices());

    // Turn Zuro in Vurovi hands the garment's project over; it does not
    // exist yet, so it is built from the garment: one marker for the
    // material, the cut machine's table wide, the four pieces of every size to
    // lay.
    ASSERT_EQ(SendFromAnotherThread(m_frame->GetHandOverAddress(), project), CHandOver::Handled);
    ASSERT_TRUE(m_app->IsMarkOpen());
    m_panel = m_frame->GetMarkPanel();
    m_canvas = m_panel->GetMarkWnd();
    Run(3, [this] { return m_canvas->IsShownOnScreen() && m_canvas->GetClientSize().y > 100; });
    m_size = m_canvas->GetClientSize();
    ASSERT_EQ(Task()->GetMarkCount(), 1);
    EXPECT_FLOAT_EQ(Mark()->GetWidth(), 1.6f);
    ASSERT_EQ(Mark()->GetTargetPieces().GetCount(), 12u);
    EXPECT_EQ(TargetsLaid(), 0);
    Picture("walk-07-handover.png");

    // The marking task: its rows of sizes and sets, OK.
    {
        DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) {
            Run(0.3);
            SaveScreenshot(d, "walk-08-marking-task.png");
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(m_panel, CMarkPanel::ID_EDIT_TASK);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(Task()->GetTableCount(), 3);

    // By hand: a click on the first piece of the list beside the cloth, a
    // click on the cloth.
    ClickAt(m_panel->GetMarkGrid(), wxPoint(85, 70));
    ASSERT_EQ(Task()->GetCurPieces()->GetCount(), 1u);
    {
        wxUIActionSimulator user;
        user.MouseMove(m_canvas->ClientToScreen(At(30, 40)));
        Run(0.2);
        user.MouseClick();
        Run(0.5);
    }
    EXPECT_EQ(Task()->GetCurPieces()->GetCount(), 0u);
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 1);
    EXPECT_EQ(TargetsLaid(), 1);
    Picture("walk-09-hand-marking.png");

    // Automatic marking (Aptitude > Quick mark) lays the rest with Layrun.
    CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"),
                           wxString::FromUTF8(CSafeFile::FolderOf(LAYRUN_PROGRAM)));
    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(TargetsLaid(), 12);
    Picture("walk-10-automatic-marking.png");

    // Check > Check overlap finds none.
    PanelCommand(m_panel, CMarkPanel::ID_CHECK_OVERLAP);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, _("No overlapped pieces !"));

    // Tools > Print mark (Ctrl+P): the plot dialog, left with Quit here.
    m_canvas->SetFocus();
    Run(0.2);
    wxString title;
    {
        ModalDialogDriver user([&title](wxDialog* d) {
            title = d->GetTitle();
            Run(0.5);
            SaveScreenshot(d, "walk-11-plot.png");
            PressButton(d, CPlotMarkDlg::ID_QUIT);
        });
        wxUIActionSimulator keys;
        keys.Char('p', wxMOD_CONTROL);
        Run(10, [&] { return !title.empty(); });
        Run(0.5);
    }
    EXPECT_FALSE(title.empty());

    // Tools > Cut mark: the cut dialog with the marker's pages, left with
    // Quit here.
    int cutDialogs = 0;
    {
        ModalDialogDriver user([&cutDialogs](wxDialog* d) {
            cutDialogs += dynamic_cast<CCutMarkDlg*>(d) ? 1 : 0;
            Run(0.5);
            SaveScreenshot(d, "walk-12-cut.png");
            PressButton(d, CCutMarkDlg::ID_QUIT);
        });
        Command(m_frame, CMainFrame::ID_CUT_MARK);
    }
    EXPECT_EQ(cutDialogs, 1);

    // Ctrl+S: the project on disk holds the marker as laid.
    m_canvas->SetFocus();
    Run(0.2);
    {
        wxUIActionSimulator keys;
        keys.Char('s', wxMOD_CONTROL);
        Run(1);
    }
    CMarkDataManage saved;
    ASSERT_TRUE(saved.Load(project));
    EXPECT_EQ(saved.GetMarkData()->GetMark(0)->GetMarkPieceCount(), Mark()->GetMarkPieceCount());
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 12);
}

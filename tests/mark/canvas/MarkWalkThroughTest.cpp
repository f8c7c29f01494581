// The README's walk-through in Zuro, as a user follows it: the garment that
// Vurovi's walk makes (WalkGarment) handed over as Turn Zuro hands it, the
// marking task, a piece laid by hand with the real pointer, the rest of the
// cloth's marker laid by automatic marking (the built Layrun), the overlap
// check, the plot dialog (Ctrl+P) and the cut dialog, each writing its files,
// and the project saved (Ctrl+S). Each step checks that it did what the
// guide says; with SCREENSHOTS set, each also leaves the guide's picture of
// it (scripts/screenshots).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
#include "tests/garvel/history/WalkGarment.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/HandOverPeers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoServerAddress.h"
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

    // The plot files in the test's folder, by name.
    std::vector<std::string> PlotFiles() const
    {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().extension() == ".plt")
                files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Write file in an output dialog, the name given in the file dialog.
    static void WriteFile(wxDialog* d, int button, const wxString& path)
    {
        FileDialogAnswer answer([path](wxFileDialog* f) {
            f->SetPath(path);
            Run(10, [&] { return f->GetPath() == path; });
            Run(0.1);
            f->EndModal(wxID_OK);
        });
        PressButton(d, button);
        Run(0.5);
        EXPECT_TRUE(answer.Shown());
    }
};
} // namespace

TEST_F(MarkWalkThroughTest, FromTheHandedOverGarmentToAPlottedMarker)
{
    const wxString garment = dir.WxFile("shirt.zid");
    ASSERT_TRUE(WalkGarment::Save(garment));
    const wxString project = dir.WxFile("shirt.tmk");
    // The pictures the build rendered and the English texts, as beside the
    // program for an English user.
    LinkBuiltPictures(dir);
    AsEnglishUser();
    m_frame = Start();
    ASSERT_NE(m_frame, nullptr);
    m_frame->SetSize(wxRect(0, 0, 1280, 800));
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Cut"), wxS("Models"), wxS("160x100"));
    ASSERT_TRUE(InitDevices());

    // Turn Zuro in Vurovi hands the garment's project over; it does not
    // exist yet, so it is built from the garment: a marker for each
    // material, the cut machine's table wide. The cloth's marker, shown
    // first, lays the front of every size, as cut and mirrored; the
    // template's marker the template of every size.
    ASSERT_EQ(SendFromAnotherThread(m_frame->GetHandOverAddress(), project), CHandOver::Handled);
    ASSERT_TRUE(m_app->IsMarkOpen());
    m_panel = m_frame->GetMarkPanel();
    m_canvas = m_panel->GetMarkWnd();
    Run(3, [this] { return m_canvas->IsShownOnScreen() && m_canvas->GetClientSize().y > 100; });
    m_size = m_canvas->GetClientSize();
    ASSERT_EQ(Task()->GetMarkCount(), 2);
    EXPECT_EQ(Mark()->GetCloth(), wxS("Cloth"));
    EXPECT_FLOAT_EQ(Mark()->GetWidth(), 1.6f);
    ASSERT_EQ(Mark()->GetTargetPieces().GetCount(), 8u);
    COneMark* plates = Task()->GetMark(wxString::FromUTF8("模板"));
    ASSERT_NE(plates, nullptr);
    EXPECT_EQ(plates->GetTargetPieces().GetCount(), 4u);
    EXPECT_EQ(TargetsLaid(), 0);
    Picture("walk-07-handover.png");

    // The marking task: the garment clicked in the list shows its sizes and
    // sets; OK.
    {
        DialogAnswers<CMarkTaskDlg> answers({[](CMarkTaskDlg* d) {
            ClickCell(d->GetGarmentList(), 0, 0);
            Run(0.3);
            EXPECT_EQ(d->GetSizesGrid()->GetNumberRows(), 4);
            SaveScreenshot(d, "walk-08-marking-task.png");
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(m_panel, CMarkPanel::ID_EDIT_TASK);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(Task()->GetTableCount(), 4);

    // By hand: a click on the left half of the front's count in the row of
    // S takes one as cut into hand; a click on the cloth near its start
    // lays it there.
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

    // Automatic marking (Smart marking > Quick mark) lays the rest of the
    // cloth's marker with Layrun.
    CSetting::SetIniString(wxS("AutoMark"), wxS("NesterPath"),
                           wxString::FromUTF8(CSafeFile::FolderOf(LAYRUN_PROGRAM)));
    MessageBoxRecorder boxes;
    PanelCommand(m_panel, CMarkPanel::ID_QUICK_MARK);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(TargetsLaid(), 8);
    Picture("walk-10-automatic-marking.png");

    // Check > Check overlap finds none.
    PanelCommand(m_panel, CMarkPanel::ID_CHECK_OVERLAP);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, _("No overlapped pieces !"));

    // No server runs here: its address is asked for the plotter's commands
    // and the question cancelled, so the plotter's own commands are used.
    NoServerAddress noServer;
    // Tools > Print mark (Ctrl+P): the plot dialog; Write file writes the
    // markers ticked into one file of the name chosen, without a word.
    m_canvas->SetFocus();
    Run(0.2);
    wxString title;
    {
        ModalDialogDriver user([this, &title](wxDialog* d) {
            title = d->GetTitle();
            Run(0.5);
            SaveScreenshot(d, "walk-11-plot.png");
            WriteFile(d, CPlotMarkDlg::ID_WRITE_FILE, dir.WxFile("plot.plt"));
            PressButton(d, CPlotMarkDlg::ID_QUIT);
        });
        wxUIActionSimulator keys;
        keys.Char('p', wxMOD_CONTROL);
        Run(10, [&] { return !title.empty(); });
        Run(0.5);
    }
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(PlotFiles(), std::vector<std::string>{"plot.plt"});

    // Tools > Cut mark: the cut dialog with the cloth marker's pages, 100 cm
    // long; Write file writes a file for each page, named after the name
    // chosen with the material and a number from 1 added.
    int cutDialogs = 0;
    {
        ModalDialogDriver user([this, &cutDialogs](wxDialog* d) {
            cutDialogs += dynamic_cast<CCutMarkDlg*>(d) ? 1 : 0;
            Run(0.5);
            SaveScreenshot(d, "walk-12-cut.png");
            WriteFile(d, CCutMarkDlg::ID_WRITEFILE, dir.WxFile("cut.plt"));
            PressButton(d, CCutMarkDlg::ID_QUIT);
        });
        Command(m_frame, CMainFrame::ID_CUT_MARK);
    }
    EXPECT_EQ(cutDialogs, 1);
    EXPECT_EQ(PlotFiles(), (std::vector<std::string>{"cut-Cloth-1.plt", "cut-Cloth-2.plt", "plot.plt"}));
    // Neither Write file said a word: the one message is the overlap check's.
    EXPECT_EQ(boxes.Shown().size(), 1u);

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
    EXPECT_EQ(Mark()->GetMarkPieceCount(), 8);
}

// The dialogs the main window's commands open, each titled with what it is
// for in words, never with the name of its class.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/app/GarmentFiles.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {
class DialogTitlesTest : public FrameCommandTest
{
};
} // namespace

TEST_F(DialogTitlesTest, EveryDialogOfTheMainWindowHasATitleInWords)
{
    MessageBoxRecorder boxes(wxNO);
    ASSERT_TRUE(m_app->OpenGarment(GarmentFiles::Make(dir, "shirt.zid"), false));
    Run(0.2);
    CDesignWnd* canvas = frame->GetCanvas();

    DialogTitles titles;
    for (int id : {CMainFrame::ID_SYSTEM_OPTION, CMainFrame::ID_TEMPLATE_OPTION, CMainFrame::ID_SIZE_GRID,
                   CMainFrame::ID_EDIT_PARTS, CMainFrame::ID_EDIT_PIECE_NAMES, CMainFrame::ID_EDIT_MATERIAL, CMainFrame::ID_ABOUT, CMainFrame::ID_PRINT_PIECES,
                   CMainFrame::ID_DIGITAL})
        Command(id);
    canvas->ShowDigitalDlg();
    canvas->ShowOutputDlg();
    // The step list, a tool that opens its dialog at once.
    wxCommandEvent steps(wxEVT_MENU, 50090);
    frame->GetToolPanel()->GetEventHandler()->ProcessEvent(steps);
    Run(0.2);

    const std::set<std::string> classes = titles.ExpectPlainTitles();
    for (const char* name : {"CSystemDlg", "CTemplateOptionDlg", "CSizeGridDlg", "CEditStringArrayDlg",
                             "CAboutDlg", "COutputDlg", "CDigitalDlg", "CActionListDlg"})
        EXPECT_EQ(classes.count(name), 1u) << name << " did not come up";
    // Every spin box shows its number and both of its buttons, every
    // table its columns' captions.
    EXPECT_EQ(titles.narrowSpins, std::vector<std::string>());
    EXPECT_EQ(titles.narrowColumns, std::vector<std::string>());
    // Every dialog is as wide as its title bar needs to show its title.
    EXPECT_EQ(titles.narrowTitles, std::vector<std::string>());
}

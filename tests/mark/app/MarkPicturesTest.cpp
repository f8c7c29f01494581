// Zuro with the pictures the build rendered: everything the program asks
// for while it starts, opens a project and takes up its zoom tool is there,
// and no button of its tool bar is blank. The project has a marker with
// pieces laid, so that the picture of the window shows one.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "garvel/marker/MarkDataManage.h"
#include "mark/canvas/MarkWnd.h"
#include "platform/SupportFiles.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/Screenshot.h"

namespace {
using MarkPicturesTest = MarkPanelTest;
} // namespace

TEST_F(MarkPicturesTest, NothingThePictureLoadersAskForIsMissingAndNoButtonIsBlank)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main window needs a display";
    LinkBuiltPictures(dir);
    // The window as an English user sees it, for its picture.
    AsEnglishUser();
    CSupportFiles::Forget();
    const wxString shirt = SaveShirt();
    const wxString path = MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        CMarkData* task = project.GetMarkData();
        Plan(project, task, shirt, {{"M", 1}});
        COneMark* mark = task->GetMark(wxS("Shell fabric"));
        float end = 0;
        for (const auto& piece : {std::make_pair("Back", 42.0f), std::make_pair("Front", 40.0f),
                                  std::make_pair("Sleeve", 34.0f), std::make_pair("Collar", 40.0f)})
            PlaceEndingAt(task, mark, piece.first, "M", end += piece.second + 4);
    });
    CMainFrame* frame = Start({path});
    ASSERT_NE(frame, nullptr);
    Command(frame, 10375);
    frame->SetSize(wxRect(0, 0, 1000, 700));
    Run(0.5);
    EXPECT_EQ(BlankButtons(frame->GetToolBar()), std::vector<std::string>());
    // The marker canvas, as the screen shows it, has the laid pieces on it,
    // not the background alone.
    CMarkWnd* canvas = frame->GetMarkPanel()->GetMarkWnd();
    ASSERT_NE(canvas, nullptr);
    canvas->FocusAndRedraw();
    Run(0.3);
    const wxPoint at = canvas->GetScreenPosition();
    const wxSize size = canvas->GetClientSize();
    const std::vector<std::array<int, 3>> shown = ScreenPixels(at.x, at.y, size.x, size.y);
    ASSERT_FALSE(shown.empty());
    std::set<std::array<int, 3>> colours(shown.begin(), shown.end());
    EXPECT_GE(colours.size(), 3u);
    SaveScreenshot(frame, "Zuro.png");

    const std::vector<std::string> missing = Utf8Names(CSupportFiles::Missing());
    const std::vector<std::string> asked = Utf8Names(CSupportFiles::Asked());
    CSupportFiles::Forget();
    EXPECT_EQ(missing, std::vector<std::string>());
    for (const char* name : {"XPM/Zuro.png", "XPM/New.xpm", "XPM/print.xpm", "XPM/Find.xpm", "XPM/Lock.xpm"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
}

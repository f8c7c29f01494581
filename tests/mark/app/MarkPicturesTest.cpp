// Zuro with the pictures the build rendered: everything the program asks
// for while it starts, opens a project and takes up its zoom tool is there,
// and no button of its tool bar is blank.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "garvel/marker/MarkDataManage.h"
#include "platform/SupportFiles.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/Screenshot.h"

TEST_F(MarkAppTest, NothingThePictureLoadersAskForIsMissingAndNoButtonIsBlank)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main window needs a display";
    LinkBuiltPictures(dir);
    CSupportFiles::Forget();
    const wxString path = dir.WxFile("shirt.tmk");
    {
        CMarkDataManage project;
        ASSERT_TRUE(project.New(path));
    }
    CMainFrame* frame = Start({path});
    ASSERT_NE(frame, nullptr);
    Command(frame, 10375);
    frame->SetSize(wxRect(0, 0, 1000, 700));
    Run(0.5);
    EXPECT_EQ(BlankButtons(frame->GetToolBar()), std::vector<std::string>());
    SaveScreenshot(frame, "Zuro.png");

    const std::vector<std::string> missing = Utf8Names(CSupportFiles::Missing());
    const std::vector<std::string> asked = Utf8Names(CSupportFiles::Asked());
    CSupportFiles::Forget();
    EXPECT_EQ(missing, std::vector<std::string>());
    for (const char* name : {"XPM/Zuro.png", "XPM/New.xpm", "XPM/print.xpm", "XPM/Find.xpm", "XPM/Lock.xpm"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), name), asked.end()) << name;
}

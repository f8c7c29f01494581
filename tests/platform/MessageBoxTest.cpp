#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

TEST(MessageBox, RecorderSeesEveryBoxAndAnswersInTurn)
{
    MessageBoxRecorder boxes(wxOK);
    boxes.Answer(wxNO);
    EXPECT_EQ(ShowMessageBox("Overwrite?", "Information", wxYES_NO), wxNO);
    EXPECT_EQ(ShowMessageBox("Done"), wxOK);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Overwrite?");
    EXPECT_EQ(boxes.Shown()[0].style, wxYES_NO);
    EXPECT_EQ(boxes.Shown()[1].caption, "Information");
}

TEST(MessageBox, RecorderRestoresTheHandlerBefore)
{
    int outer = 0;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const wxString&, const wxString&, long, wxWindow*) {
        ++outer;
        return int(wxYES);
    });
    {
        MessageBoxRecorder inner;
        ShowMessageBox("inner");
    }
    EXPECT_EQ(ShowMessageBox("outer"), wxYES);
    EXPECT_EQ(outer, 1);
    SetMessageBoxHandler(previous);
}

class ProgramFolderTest : public TempFolderTest
{
};

TEST_F(ProgramFolderTest, OverrideNamesFilesInTheTestFolder)
{
    EXPECT_EQ(CProgramFolder::Get(), dir.WxFile("").BeforeLast('/'));
    EXPECT_EQ(CProgramFolder::File("Setting.ini"), dir.WxFile("Setting.ini"));
    CProgramFolder::SetOverride(dir.WxFile("sub/"));
    EXPECT_EQ(CProgramFolder::Get(), dir.WxFile("sub"));
}

TEST(ProgramFolder, WithoutOverrideItIsTheExecutablesFolder)
{
    const wxString saved = CProgramFolder::Get();
    CProgramFolder::SetOverride(wxString());
    const wxString folder = CProgramFolder::Get();
    CProgramFolder::SetOverride(saved);
    EXPECT_TRUE(wxFileExists(folder + "/OutputTests"));
}

// The server window with the pictures the build rendered: its icon is the
// program's own, and nothing it asks for is missing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SupportFiles.h"
#include "tests/server/ServerWindowFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/Screenshot.h"

TEST_F(ServerWindowTest, TheWindowShowsTheProgramsIconAndLacksNoPicture)
{
    LinkBuiltPictures(dir);
    CSupportFiles::Forget();
    OpenWindow();
    SaveScreenshot(window, "Server.png");
    const std::vector<std::string> missing = Utf8Names(CSupportFiles::Missing());
    const std::vector<std::string> asked = Utf8Names(CSupportFiles::Asked());
    CSupportFiles::Forget();
    EXPECT_EQ(missing, std::vector<std::string>());
    EXPECT_EQ(asked, std::vector<std::string>{"XPM/Server.png"});
    EXPECT_FALSE(window->GetIcons().IsEmpty());
    EXPECT_TRUE(window->GetIcons().GetIcon(wxSize(32, 32)).IsOk());
}

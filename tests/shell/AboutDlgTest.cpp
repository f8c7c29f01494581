#include "shell/AboutDlg.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>

#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"

namespace {
class AboutDlgTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }

    // The logo the build put beside the test program, into this program
    // folder.
    void CopyLogo()
    {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str()))
                                   .parent_path() / "XPM" / "Logo.jpg";
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(built, dir.File("XPM/Logo.jpg"));
    }

    static std::vector<wxStaticBitmap*> Pictures(wxWindow* dlg)
    {
        std::vector<wxStaticBitmap*> found;
        for (wxWindow* child : dlg->GetChildren())
            if (wxStaticBitmap* b = dynamic_cast<wxStaticBitmap*>(child))
                found.push_back(b);
        return found;
    }

    // Shows the box as the About command does and lets the user act on it
    // once it is on screen; what ShowModal gave.
    int ShowAndDo(const std::function<void(wxUIActionSimulator&, wxDialog*)>& act)
    {
        CAboutDlg dlg(nullptr, CAboutDlg::ID, wxS("About Vestra CAD system"));
        ModalDialogDriver user([&](wxDialog* d) {
            wxUIActionSimulator sim;
            // Over the middle of the box, where the picture is.
            const wxRect r = d->GetScreenRect();
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            wxYield();
            act(sim, d);
        });
        return dlg.ShowModal();
    }
};
} // namespace

TEST_F(AboutDlgTest, IsTheLogoAloneWithoutCaptionOrBorder)
{
    CopyLogo();
    CAboutDlg dlg(nullptr, CAboutDlg::ID, wxS("About Vestra CAD system"));
    EXPECT_EQ(dlg.GetId(), 10044);
    EXPECT_EQ(dlg.GetTitle(), wxS("About Vestra CAD system"));
    EXPECT_TRUE(dlg.HasFlag(wxBORDER_NONE));
    EXPECT_TRUE(dlg.HasFlag(wxWANTS_CHARS));
    EXPECT_FALSE(dlg.HasFlag(wxCAPTION));
    EXPECT_TRUE(dlg.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(dlg.GetFont().GetPointSize(), 9);
    EXPECT_EQ(dlg.GetFont().GetFaceName(), wxS("WenQuanYi Zen Hei"));

    const std::vector<wxStaticBitmap*> pictures = Pictures(&dlg);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetId(), wxID_STATIC);
    EXPECT_EQ(dlg.GetChildren().size(), 1u);
    const wxBitmap shown = pictures[0]->GetBitmap();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.GetSize(), wxSize(400, 240));
    EXPECT_EQ(dlg.GetClientSize(), wxSize(400, 240));

    // It is our logo: the mat's green in a corner, the paper inside the
    // piece.
    const wxImage image = shown.ConvertToImage();
    EXPECT_NEAR(image.GetRed(5, 5), 0x24, 12);
    EXPECT_NEAR(image.GetGreen(5, 5), 0x5e, 12);
    EXPECT_NEAR(image.GetBlue(5, 5), 0x46, 12);
    EXPECT_NEAR(image.GetRed(70, 150), 0xf4, 12);
}

TEST_F(AboutDlgTest, AKeyOrAButtonReleaseEndsIt)
{
    struct Case
    {
        const char* what;
        bool picture;
        std::function<void(wxUIActionSimulator&, wxDialog*)> act;
    };
    const std::vector<Case> cases{
        {"a letter", true, [](wxUIActionSimulator& s, wxDialog*) { s.Char('a'); }},
        {"F5", true, [](wxUIActionSimulator& s, wxDialog*) { s.Char(WXK_F5); }},
        {"the right button", true, [](wxUIActionSimulator& s, wxDialog*) { s.MouseClick(wxMOUSE_BTN_RIGHT); }},
        {"the left button", true, [](wxUIActionSimulator& s, wxDialog*) { s.MouseClick(wxMOUSE_BTN_LEFT); }},
        {"the middle button", true, [](wxUIActionSimulator& s, wxDialog*) { s.MouseClick(wxMOUSE_BTN_MIDDLE); }},
        {"a letter, no picture", false, [](wxUIActionSimulator& s, wxDialog*) { s.Char('x'); }},
        {"the right button, no picture", false,
         [](wxUIActionSimulator& s, wxDialog*) { s.MouseClick(wxMOUSE_BTN_RIGHT); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.File("XPM"));
        if (c.picture)
            CopyLogo();
        EXPECT_EQ(ShowAndDo(c.act), wxID_CANCEL);
    }
}

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "mark/app/MainFrame.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ToolBarReach.h"

namespace {
// Zuro as a user of the locale first starts it, with the catalogues it ships
// beside it and no language chosen yet.
class MarkLanguageTest : public MarkAppTest
{
protected:
    CMainFrame* StartIn(const char* locale)
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZURO_PROGRAM).parent_path() / "Language", dir.File("Language"),
                 fs::copy_options::recursive);
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", locale));
        return Start();
    }

    // The window with its menus, tool bar, the bar's overflow menu and
    // panel, and the dialogs of the system menu, each read and cancelled.
    std::vector<wxString> Walk(CMainFrame* frame)
    {
        std::vector<wxString> shown = ShownTexts(frame);
        for (const ToolPlace& p : ToolPlaces(frame->GetToolBar()))
            if (!p.menuLabel.empty())
                shown.push_back(p.menuLabel);
        for (int id : {CMainFrame::ID_SETUP_PLOTTER, CMainFrame::ID_SETUP_CUT_DRAW, CMainFrame::ID_SETUP_CUT,
                       CMainFrame::ID_SETUP_LASER6535, CMainFrame::ID_SETUP_AURI_LASER, CMainFrame::ID_AUTO_SAVE,
                       CMainFrame::ID_LANGUAGE})
        {
            SCOPED_TRACE(id);
            bool read = false;
            ModalDialogDriver user([&](wxDialog* d) {
                const std::vector<wxString> texts = ShownTexts(d);
                shown.insert(shown.end(), texts.begin(), texts.end());
                read = true;
                d->EndModal(wxID_CANCEL);
            });
            Command(frame, id);
            Run(10, [&read] { return read; });
            EXPECT_TRUE(read);
            Run(0.1);
        }
        return shown;
    }
};
} // namespace

TEST_F(MarkLanguageTest, EachLocaleReadsItsOwnLanguage)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const struct
    {
        const char* locale;
        std::string (*notInLanguage)(const std::vector<wxString>&);
        const char* title;
    } cases[] = {
        {"en_US.UTF-8", NotInEnglish, "Pattara Zuro System"},
        {"zh_CN.UTF-8", NotInChinese, "Pattara 排料系统"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8(c.title));
        const std::vector<wxString> shown = Walk(frame);
        EXPECT_GT(shown.size(), 150u);
        EXPECT_EQ(c.notInLanguage(shown), "");
        EndApp();
        std::error_code ec;
        std::filesystem::remove_all(dir.File("Language"), ec);
        std::filesystem::remove_all(dir.File("config"), ec);
        std::filesystem::create_directories(dir.File("config"));
        m_env.resize(4);
    }
}

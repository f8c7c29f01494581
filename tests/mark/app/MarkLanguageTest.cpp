#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/toolbar.h>

#include "mark/app/MainFrame.h"
#include "mark/app/MarkGrid.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ToolBarReach.h"

namespace {
// Zuro as a user of the locale first starts it, with the catalogues it ships
// beside it and no language chosen yet, on a project whose task cuts the
// shirt's M with the grain and its L against it.
class MarkLanguageTest : public MarkPanelTest
{
protected:
    CMainFrame* StartIn(const char* locale)
    {
        if (m_project.empty())
        {
            const wxString shirt = SaveShirt();
            m_project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
                CMarkData* task = p.GetMarkData();
                CPieceDataManage pieces;
                EXPECT_TRUE(p.LoadMarkPiece(shirt, pieces, true));
                for (const char* size : {"M顺", "L逆"})
                {
                    MARKTABLE row;
                    row.file = shirt;
                    row.size = wxString::FromUTF8(size);
                    row.sets = 1;
                    task->AddTable(row);
                }
                task->RefleshPieceData(&p, false);
                task->DistributeMark(task->AddMark(wxS("Shell fabric")));
            });
        }
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZURO_PROGRAM).parent_path() / "Language", dir.File("Language"),
                 fs::copy_options::recursive);
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", locale));
        return Start({m_project});
    }

    // Ends the program and takes its catalogues, its language and the
    // locale away, as they were before StartIn.
    void EndInLocale()
    {
        EndApp();
        std::error_code ec;
        std::filesystem::remove_all(dir.File("Language"), ec);
        std::filesystem::remove_all(dir.File("config"), ec);
        std::filesystem::create_directories(dir.File("config"));
        m_env.resize(4);
    }

    // The window with its menus, tool bar, the bar's overflow menu and
    // panel, and the dialogs of the system menu, each read and cancelled.
    std::vector<wxString> Walk(CMainFrame* frame)
    {
        std::vector<wxString> shown = ShownTexts(frame);
        // The marker grid paints its rows' headers itself.
        const CMarkGrid* grid = frame->GetMarkPanel()->GetMarkGrid();
        for (int r = 0; r < grid->GetRowCount(); ++r)
            shown.push_back(grid->GetRowHeaderText(r));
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
        // The task's and the cloth's names are the document's, as typed.
        for (const wxString& typed : {wxString(wxS("Zuro project")), wxString(wxS("Shell fabric"))})
            shown.erase(std::remove(shown.begin(), shown.end(), typed), shown.end());
        return shown;
    }

    wxString m_project;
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
        const char* rows[2]; // the task's rows as the grid heads them
    } cases[] = {
        {"en_US.UTF-8", NotInEnglish, "Pattara Zuro System", {"[1] M (F)", "[1] L (A)"}},
        {"zh_CN.UTF-8", NotInChinese, "Pattara 排料系统", {"[1] M顺", "[1] L逆"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8(c.title) + wxS(" - ") + m_project);
        const CMarkGrid* grid = frame->GetMarkPanel()->GetMarkGrid();
        ASSERT_EQ(grid->GetRowCount(), 2);
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(grid->GetRowHeaderText(r), wxString::FromUTF8(c.rows[r]));
        const std::vector<wxString> shown = Walk(frame);
        EXPECT_GT(shown.size(), 150u);
        EXPECT_EQ(c.notInLanguage(shown), "");
        EndInLocale();
    }
}

// A window as wide as a screen 1280 pixels wide shows every tool of the
// marking bar whole on the bar, in each language Zuro has texts for.
TEST_F(MarkLanguageTest, TheMarkingBarShowsEveryToolAt1280InEachLanguage)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const struct
    {
        const char* locale;
        const char* refresh; // the first tool's label
    } cases[] = {{"en_US.UTF-8", "Refresh"}, {"zh_CN.UTF-8", "刷新"}, {"zh_TW.UTF-8", "重新整理"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        frame->SetSize(wxSize(1280, 1024));
        Run(5, [&] { return frame->GetSize().x == 1280; });
        frame->SendSizeEvent();
        Run(0.3);
        wxToolBar* bar = frame->GetMarkPanel()->GetToolBar();
        EXPECT_EQ(bar->FindById(10049)->GetLabel(), wxString::FromUTF8(c.refresh));
        const std::vector<ToolPlace> places = ToolPlaces(bar);
        EXPECT_EQ(places.size(), 13u);
        for (const ToolPlace& p : places)
            EXPECT_TRUE(p.onBar) << p.id;
        EndInLocale();
    }
}

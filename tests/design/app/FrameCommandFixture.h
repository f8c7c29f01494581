// The main frame made by the program's own start-up, with the modal dialogs it
// opens answered in turn, for the tests of its commands.
#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "design/app/MainFrame.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "tests/design/app/AppFixture.h"

// Answers the modal dialogs the program shows, in turn, each once it is
// on the screen.
class DialogScript : public wxModalDialogHook, public wxTimer
{
public:
    using Action = std::function<void(wxDialog*)>;
    DialogScript() { Register(); Start(20); }
    ~DialogScript() override
    {
        Stop();
        Unregister();
    }
    void Then(Action action) { m_actions.push_back(std::move(action)); }
    size_t Left() const { return m_actions.size(); }
    std::vector<wxString> titles;

    int Enter(wxDialog* dialog) override
    {
        m_shown = dialog;
        titles.push_back(dialog->GetTitle());
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (m_shown == dialog)
            m_shown = nullptr;
    }
    void Notify() override
    {
        if (!m_shown || !m_shown->IsShown() || m_actions.empty() || m_busy)
            return;
        wxDialog* dialog = m_shown;
        Action action = m_actions.front();
        m_actions.pop_front();
        m_busy = true;
        action(dialog);
        m_busy = false;
    }

private:
    std::deque<Action> m_actions;
    wxDialog* m_shown = nullptr;
    bool m_busy = false;
};

class FrameCommandTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the main frame needs a display";
        namespace fs = std::filesystem;
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(fs::path(VUROVI_PROGRAM).parent_path() / "XPM/About.gif", dir.File("XPM/About.gif"),
                      fs::copy_options::overwrite_existing);
        MakeApp();
        ASSERT_TRUE(Init());
        frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(frame, nullptr);
        Run(0.3);
    }

    // The command as the menu gives it.
    void Command(int id)
    {
        wxCommandEvent event(id == CMainFrame::ID_GEN_ALL_SIZES ? wxEVT_BUTTON : wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Run(0.1);
    }

    // The file dialog answered with the path (empty: cancelled).
    static DialogScript::Action File(const wxString& path)
    {
        return [path](wxDialog* d) {
            wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            if (path.empty())
            {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            dialog->SetPath(path);
            // The chooser takes the path in its own time, longer on a busy
            // machine.
            Run(10, [dialog, path] { return dialog->GetPath() == path; });
            Run(0.1);
            dialog->EndModal(wxID_OK);
        };
    }
    // The dialog the menu command opens, given time to settle on the screen,
    // then used by the action; whatever the action left open is ended with
    // the code. The one dialog shown has the title.
    template <class Dlg>
    void UseCommandDialog(int command, const wxString& title, double settle, int endCode,
                          const std::function<void(Dlg*)>& use)
    {
        DialogScript script;
        script.Then([&](wxDialog* d) {
            Dlg* dialog = dynamic_cast<Dlg*>(d);
            ASSERT_NE(dialog, nullptr);
            Run(settle);
            use(dialog);
            if (dialog->IsModal())
                dialog->EndModal(endCode);
        });
        Command(command);
        EXPECT_EQ(script.Left(), 0u);
        ASSERT_EQ(script.titles.size(), 1u);
        EXPECT_EQ(script.titles[0], title);
    }

    static DialogScript::Action Press(int id)
    {
        return [id](wxDialog* d) { d->EndModal(id); };
    }

    CGarment& Garment() { return m_app->GetGarment(); }
    int Objects() { return Garment().IsValid() ? Garment().GetActionList()->GetDM()->GetObjectCount() : -1; }

    CMainFrame* frame = nullptr;
};

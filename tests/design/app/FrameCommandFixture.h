// The main frame made by the program's own start-up, with the modal dialogs it
// opens answered in turn, for the tests of its commands.
#pragma once

#include <algorithm>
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
#include "tests/support/ModalDialog.h"
#include "tests/support/TypedInFileDialog.h"

// Answers the modal dialogs the program shows, in turn, each once it is
// on the screen. A dialog opened from another one (ThenOpening) is answered
// first; the next action then goes to the one below it again.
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
    // The action (none: nothing), then the button that opens a dialog from
    // this one; the next action goes to that dialog.
    void ThenOpening(Action action, int button)
    {
        Then([this, action, button](wxDialog* d) {
            if (action)
                action(d);
            m_opening = true;
            d->CallAfter([d, button] { PressButton(d, button); });
        });
    }
    size_t Left() const { return m_actions.size(); }
    std::vector<wxString> titles;

    int Enter(wxDialog* dialog) override
    {
        m_shown.push_back(dialog);
        m_opening = false;
        titles.push_back(dialog->GetTitle());
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), dialog), m_shown.end());
    }
    void Notify() override
    {
        if (m_shown.empty() || !m_shown.back()->IsShown() || m_actions.empty() || m_busy || m_opening)
            return;
        wxDialog* dialog = m_shown.back();
        Action action = m_actions.front();
        m_actions.pop_front();
        m_busy = true;
        action(dialog);
        m_busy = false;
    }

private:
    std::deque<Action> m_actions;
    std::vector<wxDialog*> m_shown; // the last the one on top
    bool m_busy = false;
    bool m_opening = false; // until the dialog that an action opens is shown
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
            TypedInFileDialog(dialog, path);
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

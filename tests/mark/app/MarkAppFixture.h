#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "mark/app/MainFrame.h"
#include "mark/app/MarkApp.h"
#include "shell/AppEvents.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/NoRoom.h"

// Zuro's application object in the test program itself (ShellAppTest).
class MarkAppTest : public ShellAppTest<CMarkApp>
{
protected:
    MarkAppTest() : ShellAppTest("Zuro", "Pattara排版系统") {}

    // Starts the application and waits until it has said it is loaded
    // (and opened the project of the command line).
    CMainFrame* Start(const std::vector<wxString>& args = {})
    {
        MakeApp(args);
        m_loaded = false;
        // Bound handlers run before the application's own.
        m_app->Bind(wxEVT_APP_LOADED, [this](wxCommandEvent& e) {
            m_loaded = true;
            e.Skip();
        });
        EXPECT_TRUE(Init());
        CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        Run(20, [this] { return m_loaded; });
        EXPECT_TRUE(m_loaded);
        Run(0.1);
        return frame;
    }

    // Runs the body while no file can grow beyond room bytes: every save
    // of more fails as on a full disk.
    static void WithoutRoom(const std::function<void()>& body, rlim_t room = 16)
    {
        NoRoom limit{size_t(room)};
        body();
    }

    // Sends a menu command to the frame as the menu does.
    static void Command(CMainFrame* frame, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    bool m_loaded = false;
};

// Answers the next file dialog as a user would: the action gets the dialog
// once it is on screen (it sets a path and ends it). What the dialog first
// proposed is kept.
class FileDialogAnswer : public wxModalDialogHook
{
public:
    explicit FileDialogAnswer(std::function<void(wxFileDialog*)> action) : m_action(std::move(action))
    {
        Register();
    }
    ~FileDialogAnswer() override { Unregister(); }

    bool Shown() const { return m_shown; }
    const wxString& Title() const { return m_title; }
    // The path the dialog proposed once on screen.
    const wxString& Proposed() const { return m_proposed; }
    const wxString& Wildcard() const { return m_wildcard; }
    long Style() const { return m_style; }

protected:
    int Enter(wxDialog* d) override
    {
        wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(d);
        if (!dialog || m_shown)
            return wxID_NONE;
        m_shown = true;
        m_title = dialog->GetMessage();
        m_wildcard = dialog->GetWildcard();
        m_style = dialog->GetWindowStyleFlag();
        dialog->CallAfter([this, dialog] {
            MarkAppTest::Run(0.2);
            m_proposed = dialog->GetPath();
            m_action(dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxFileDialog*)> m_action;
    bool m_shown = false;
    wxString m_title, m_proposed, m_wildcard;
    long m_style = 0;
};

#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/stdpaths.h>

#include "shell/FileDialogFolder.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf8.h"

// A program's application object (App, a CShellApp) in the test program
// itself: it takes the place of the test's own application object while a
// case runs, so its event table, its hooks and its start-up run as they do
// in the program. The test's folder is the program folder, with a home,
// data and configuration folder of its own; it is also the user's documents
// folder, where the file dialogs start, so a name typed there lands in it.
template <class App>
class ShellAppTest : public TempFolderTest
{
public:
    // Runs an event loop for the time, or until done says so.
    static void Run(double seconds, const std::function<bool()>& done = nullptr) { RunEventLoop(seconds, done); }

protected:
    // program: the first word of the command line; appName (UTF-8): the
    // application name of the program's configuration.
    ShellAppTest(const char* program, const char* appName) : m_program(program), m_appName(appName) {}

    void SetUp() override
    {
        TempFolderTest::SetUp();
        for (const char* sub : {"home", "data", "config", "runtime"})
            mkdir(dir.File(sub).c_str(), 0700);
        // The user's private folder (spool files, the hand-over's sockets)
        // is the test's own.
        m_env.emplace_back(new ScopedEnv("XDG_RUNTIME_DIR", dir.File("runtime").c_str()));
        m_env.emplace_back(new ScopedEnv("HOME", dir.File("home").c_str()));
        m_env.emplace_back(new ScopedEnv("XDG_DATA_HOME", dir.File("data").c_str()));
        m_env.emplace_back(new ScopedEnv("XDG_CONFIG_HOME", dir.File("config").c_str()));
        dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.Path() + "\"\n");
        // No folder kept from an earlier case.
        CFileDialogFolder::Forget();
        m_previous = wxApp::GetInstance();
        m_cwd = wxGetCwd();
    }

    void TearDown() override
    {
        EndApp();
        wxSetWorkingDirectory(m_cwd);
        CFileDialogFolder::Forget();
        m_env.clear();
        TempFolderTest::TearDown();
    }

    // The application object, with the command line the program would have
    // had.
    App& MakeApp(const std::vector<wxString>& args = {})
    {
        m_app = new App;
        wxApp::SetInstance(m_app);
        std::vector<wxString> all{wxString::FromUTF8(m_program)};
        all.insert(all.end(), args.begin(), args.end());
        m_argv = all;
        m_argvPointers.clear();
        for (wxString& a : m_argv)
            m_argvPointers.push_back(const_cast<wxChar*>(a.wc_str()));
        m_argvPointers.push_back(nullptr);
        m_app->argc = int(m_argv.size());
        m_app->argv.Init(int(m_argv.size()), m_argvPointers.data());
        return *m_app;
    }

    // As the toolkit ends a program: windows gone, OnExit, the object.
    void EndApp(bool exit = true)
    {
        if (!m_app)
            return;
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        Run(0.05);
        if (exit && m_initialised)
            m_app->OnExit();
        delete m_app;
        m_app = nullptr;
        m_initialised = false;
        wxApp::SetInstance(m_previous);
    }

    bool Init()
    {
        m_initialised = m_app->OnInit();
        return m_initialised;
    }

    // The per-user configuration of the program, as the next start reads it.
    void SetLanguage(long value)
    {
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        wxFileConfig config(U(m_appName), wxS("Brevanta"));
        config.Write(wxS("/Language"), value);
        config.Flush();
    }

    // The texts as an English user reads them, for the rest of the case:
    // the catalogues the build made lie beside the program (a link in the
    // program folder, through which nothing is written) and the user's
    // locale is English. Called before the program starts.
    void AsEnglishUser()
    {
        std::filesystem::create_directory_symlink(BuiltFolder() + "/Language", dir.File("Language"));
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", "en_US.UTF-8"));
    }

    // What the program's configuration file holds.
    std::string ConfigFile() const { return dir.Read(std::string("config/") + m_appName + ".conf"); }

    App* m_app = nullptr;
    bool m_initialised = false;
    wxAppConsole* m_previous = nullptr;
    wxString m_cwd;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;

private:
    const char* m_program;
    const char* m_appName;
    std::vector<wxString> m_argv;
    std::vector<wxChar*> m_argvPointers;
};

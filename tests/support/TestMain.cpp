// The main of every test program: wxWidgets is started (with the GUI when a
// display is there, as under scripts/test), message boxes never block, and
// the program folder and the user's configuration folder are temporary
// folders of the run.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempDir.h"

namespace {
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

int main(int argc, char** argv)
{
    // Kept for starting again: the test framework and GTK take out the
    // arguments they understand.
    std::vector<char*> originalArgs(argv, argv + argc);
    originalArgs.push_back(nullptr);
    ::testing::InitGoogleTest(&argc, argv);

    // The run's own folder. A test that forgets to give the programs a
    // configuration folder of its own still leaves the user's settings
    // alone; set before GTK starts, which reads it once.
    TempDir folder;
    const std::string config = folder.File("config");
    ::mkdir(config.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    // Log messages go to the terminal: the GUI log target would show them in
    // a dialog at exit, where nobody closes it. Set first, so that a failing
    // start says why.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const bool gui = getenv("DISPLAY") && *getenv("DISPLAY");
    if (gui)
    {
        wxApp::SetInstance(new TestApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        {
            // A virtual display under load now and then refuses GTK for a
            // moment. Starting GTK cannot be retried in the same process, so
            // the program starts itself again, a few times at most.
            const char* tries = getenv("TEST_DISPLAY_RETRIES");
            const int done = tries ? atoi(tries) : 0;
            if (done < 5)
            {
                fprintf(stderr, "cannot start wxWidgets on the display, starting again\n");
                setenv("TEST_DISPLAY_RETRIES", std::to_string(done + 1).c_str(), 1);
                usleep(useconds_t(200000 * (done + 1)));
                // (The next start makes a run folder of its own.)
                std::error_code ec;
                std::filesystem::remove_all(folder.Path(), ec);
                execv("/proc/self/exe", originalArgs.data());
            }
            fprintf(stderr, "cannot start wxWidgets on the display\n");
            return 2;
        }
    }
    else if (!wxInitialize())
    {
        fprintf(stderr, "cannot start wxWidgets\n");
        return 2;
    }

    // A failed wx assertion would open a dialog that nobody closes: it fails
    // the running test instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "wx assertion failed in " << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
    });

    // A box that nobody answers would hang the run; a test that expects one
    // installs a MessageBoxRecorder.
    SetMessageBoxHandler([](const wxString& text, const wxString& caption, long, wxWindow*) {
        ADD_FAILURE() << "unexpected message box: " << caption.utf8_str() << ": " << text.utf8_str();
        return int(wxCANCEL);
    });

    int rc;
    CProgramFolder::SetOverride(wxString::FromUTF8(folder.Path()));
    rc = RUN_ALL_TESTS();
    CProgramFolder::SetOverride(wxString());

    SetMessageBoxHandler(MessageBoxHandler());
    if (gui)
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    else
        wxUninitialize();
    return rc;
}

// The main of every test program: wxWidgets is started (with the GUI when a
// display is there, as under scripts/test), message boxes never block, and
// the program folder is a temporary folder of the run.
#include <stdlib.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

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
    ::testing::InitGoogleTest(&argc, argv);

    const bool gui = getenv("DISPLAY") && *getenv("DISPLAY");
    if (gui)
    {
        // Under a loaded virtual display, connecting now and then fails at
        // once; a moment later it works.
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt)
        {
            if (attempt)
            {
                fprintf(stderr, "starting wxWidgets on the display failed, trying again\n");
                wxMilliSleep(200 * attempt);
            }
            wxApp::SetInstance(new TestApp);
            int guiArgc = argc;
            started = wxEntryStart(guiArgc, argv);
        }
        if (!started || !wxTheApp->CallOnInit())
        {
            fprintf(stderr, "cannot start wxWidgets on the display\n");
            return 2;
        }
    }
    else if (!wxInitialize())
    {
        fprintf(stderr, "cannot start wxWidgets\n");
        return 2;
    }

    // Log messages go to the terminal: the GUI log target would show them in
    // a dialog at exit, where nobody closes it.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    // A box that nobody answers would hang the run; a test that expects one
    // installs a MessageBoxRecorder.
    SetMessageBoxHandler([](const wxString& text, const wxString& caption, long, wxWindow*) {
        ADD_FAILURE() << "unexpected message box: " << caption.utf8_str() << ": " << text.utf8_str();
        return int(wxCANCEL);
    });

    int rc;
    {
        TempDir folder;
        CProgramFolder::SetOverride(wxString::FromUTF8(folder.Path()));
        rc = RUN_ALL_TESTS();
        CProgramFolder::SetOverride(wxString());
    }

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

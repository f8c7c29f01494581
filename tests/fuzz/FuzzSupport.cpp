// Start-up shared by every fuzz target, in both builds: wxWidgets without a
// display, message boxes answered at once, the program folder a temporary
// folder of the run.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::string g_folder;

void RemoveFolder()
{
    if (!g_folder.empty())
    {
        std::string cmd = "rm -rf '" + g_folder + "'";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", g_folder.c_str());
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxLog::EnableLogging(false);
    if (!wxInitialize())
    {
        fprintf(stderr, "cannot start wxWidgets\n");
        abort();
    }
    SetMessageBoxHandler([](const wxString&, const wxString&, long style, wxWindow*) {
        return int((style & wxYES_NO) ? wxNO : wxOK);
    });
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-XXXXXX";
    if (mkdtemp(pattern.data()))
    {
        g_folder = pattern;
        CProgramFolder::SetOverride(wxString::FromUTF8(g_folder));
        atexit(RemoveFolder);
    }
    return 0;
}

// fontconfig, which the text outlines of labels start, keeps what it loads
// for the life of the process; under the leak checker that is not a leak of
// ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// The entry of Vurovi: the toolkit makes the application object and runs it.
#include <stdlib.h>

#include <wx/app.h>

#include "design/app/DesignApp.h"

namespace {
wxAppConsole* wxCreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Vurovi");
    return new CDesignApp;
}

wxAppInitializer initializer(wxCreateApp);
} // namespace

int main(int argc, char** argv)
{
    // The tools read the held keys and buttons from the X server (Shift,
    // Ctrl and Alt change what a click does): under Wayland the program
    // runs through its X server too.
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}

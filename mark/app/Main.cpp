// The entry of Zuro: the toolkit makes the application object and runs it.
#include <wx/app.h>

#include "mark/app/MarkApp.h"

namespace {
wxAppConsole* wxCreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Zuro");
    return new CMarkApp;
}

wxAppInitializer initializer(wxCreateApp);
} // namespace

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}

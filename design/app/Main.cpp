// The entry of Vurovi: the toolkit makes the application object and runs it.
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
    return wxEntry(argc, argv);
}

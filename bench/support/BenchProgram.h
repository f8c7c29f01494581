#pragma once

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

// Starts the toolkit under the program name with a new App as the
// application object. False without a display or when the toolkit does not
// start.
template <class App>
bool StartBenchToolkit(const char* programName)
{
    wxApp::SetInstance(new App);
    int argc = 1;
    std::vector<char> name(programName, programName + std::char_traits<char>::length(programName) + 1);
    char* argv[] = {name.data(), nullptr};
    return getenv("DISPLAY") && wxEntryStart(argc, argv);
}

// Starts a program's application object for a benchmark: a fresh folder
// made from the mkdtemp pattern serves as the program folder (kept in
// folder; prepare, when given, fills it first), every message box is
// answered at once with the answer, and the toolkit starts under the
// program name. False without a display or when any step fails.
template <class App>
bool StartBenchProgram(std::string& folder, const char* pattern, const char* programName, int answer = wxOK,
                       const std::function<void(const std::string&)>& prepare = nullptr)
{
    std::vector<char> buffer(pattern, pattern + std::char_traits<char>::length(pattern) + 1);
    const char* made = mkdtemp(buffer.data());
    if (!made)
        return false;
    folder = made;
    if (prepare)
        prepare(folder);
    CProgramFolder::SetOverride(wxString::FromUTF8(folder));
    SetMessageBoxHandler([answer](const wxString&, const wxString&, long, wxWindow*) { return answer; });
    return StartBenchToolkit<App>(programName);
}

#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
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
// folder; prepare, when given, fills it first) and holds the home, data,
// settings and private runtime folders of the run, so that no benchmark
// reads or writes the user's own settings or locks; every message box is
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
    const std::pair<const char*, const char*> places[] = {
        {"HOME", "/home"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& place : places)
    {
        const std::string path = folder + place.second;
        if (mkdir(path.c_str(), 0700) != 0 || setenv(place.first, path.c_str(), 1) != 0)
            return false;
    }
    if (prepare)
        prepare(folder);
    CProgramFolder::SetOverride(wxString::FromUTF8(folder));
    SetMessageBoxHandler([answer](const wxString&, const wxString&, long, wxWindow*) { return answer; });
    return StartBenchToolkit<App>(programName);
}

#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "design/app/DesignApp.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

// Starts Vurovi's application object for a benchmark: a fresh folder made
// from the mkdtemp pattern serves as the program folder (kept in folder),
// every message box is answered at once with the answer, and the toolkit
// starts under the program name. False without a display or when any step
// fails.
inline bool StartBenchApp(std::string& folder, const char* pattern, const char* programName, int answer = wxOK)
{
    std::vector<char> buffer(pattern, pattern + std::char_traits<char>::length(pattern) + 1);
    const char* made = mkdtemp(buffer.data());
    if (!made)
        return false;
    folder = made;
    CProgramFolder::SetOverride(wxString::FromUTF8(folder));
    SetMessageBoxHandler([answer](const wxString&, const wxString&, long, wxWindow*) { return answer; });
    wxApp::SetInstance(new CDesignApp);
    int argc = 1;
    std::vector<char> name(programName, programName + std::char_traits<char>::length(programName) + 1);
    char* argv[] = {name.data(), nullptr};
    return getenv("DISPLAY") && wxEntryStart(argc, argv);
}

// Starts the application as StartBenchApp does and makes its garment new as
// the file of that name in the folder; the garment, or null when any step
// fails.
inline CGarment* StartBenchGarment(std::string& folder, const char* pattern, const char* programName,
                                   const char* fileName)
{
    if (!StartBenchApp(folder, pattern, programName))
        return nullptr;
    CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
    return g.New(wxString::FromUTF8(folder + "/" + fileName)) ? &g : nullptr;
}

// Makes the running application's garment new at path with the sizes
// first, first + 5, ... (count of them) and the column "..." after them,
// base the size named base. False when the garment cannot be made.
inline bool NewBenchGarment(const std::string& path, int count, int first, const wxString& base)
{
    CGarment& g = static_cast<CDesignApp*>(wxApp::GetInstance())->GetGarment();
    if (!g.New(wxString::FromUTF8(path)))
        return false;
    CGrid* table = g.GetSizeGrid();
    table->Free();
    for (int i = 0; i < count; ++i)
        table->AddColumn(wxString::Format(wxS("%d"), first + 5 * i), 60);
    table->AddColumn(wxS("..."), 60);
    table->SetPrimary(false, base);
    return true;
}

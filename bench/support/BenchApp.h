#pragma once

#include <string>
#include <vector>

#include <wx/app.h>

#include "bench/support/BenchProgram.h"
#include "design/app/DesignApp.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"

// Starts Vurovi's application object for a benchmark as StartBenchProgram
// does.
inline bool StartBenchApp(std::string& folder, const char* pattern, const char* programName, int answer = wxOK)
{
    return StartBenchProgram<CDesignApp>(folder, pattern, programName, answer);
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

// Starts the application and makes its garment new as StartBenchGarment
// does; the drawing of the garment's shown size, or null when any step
// fails.
inline CDataManage* StartBenchDrawing(std::string& folder, const char* pattern, const char* programName,
                                      const char* fileName)
{
    CGarment* g = StartBenchGarment(folder, pattern, programName, fileName);
    return g ? g->GetActionList()->GetDM() : nullptr;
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

#pragma once

#include <wx/string.h>

#include "platform/PlatformExport.h"

// The folder of the running executable, where the programs keep their
// settings and support files. Tests point it at a folder of their own.
class PLATFORM_API CProgramFolder
{
public:
    // The folder, without a trailing separator.
    static wxString Get();
    // A file in the folder.
    static wxString File(const wxString& name);
    // An empty path ends the override.
    static void SetOverride(const wxString& folder);
};

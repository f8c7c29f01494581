#pragma once

#include <wx/string.h>

#include "platform/PlatformExport.h"

class wxWindow;

// Tells the user that what he chose in a dialog could not be written to its
// settings file (the full path). Held: the program keeps using the choice
// until it ends; otherwise the settings in force are those of the file, as
// they were.
PLATFORM_API void ShowSettingsNotSaved(const wxString& file, bool held, wxWindow* parent);

#pragma once

#include <wx/string.h>

#include "shell/CompleteSaveName.h"

class wxWindow;

// The file dialog of garment documents, with a preview of the selected file
// beside the list: open (the file must exist) or save. The filter is given
// as "description|pattern|..."; an empty one lists every file. A name saved
// gets the extension as `how` says, and an existing file under the name so
// made is only replaced when the user agrees: asked once, after the dialog,
// which asks nothing itself (CompleteSaveName). Returns the chosen path,
// empty when the user cancels.
wxString GarmentFileSelector(bool open, const wxString& title, const wxString& folder, const wxString& file,
                             const wxString& extension, const wxString& filter, wxWindow* parent,
                             ESaveExtension how = ESaveExtension::IfNone);

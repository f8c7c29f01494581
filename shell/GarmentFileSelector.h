#pragma once

#include <wx/string.h>

class wxWindow;

// The file dialog of garment documents, with a preview of the selected file
// beside the list: open (the file must exist) or save (an existing file is
// only replaced when the user agrees). The filter is given as
// "description|pattern|..."; an empty one lists every file. A name saved
// without extension gets the default extension (CompleteSaveName). Returns
// the chosen path, empty when the user cancels.
wxString GarmentFileSelector(bool open, const wxString& title, const wxString& folder, const wxString& file,
                             const wxString& extension, const wxString& filter, wxWindow* parent);

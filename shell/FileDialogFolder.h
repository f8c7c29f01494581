#pragma once

#include <wx/string.h>

// Where a file dialog starts: the folder last used in this session for
// that kind of file (a garment, a marker, a plot file ...), else the
// user's documents folder (XDG), else the home folder. Never the program
// folder, which holds only the programs and their support files.
class CFileDialogFolder
{
public:
    // The folder to start in for the kind (the extension, without dot).
    static wxString Get(const wxString& kind);
    // Keeps the folder of the chosen path for the kind; an empty path (a
    // cancelled dialog) keeps nothing.
    static void Remember(const wxString& kind, const wxString& chosen);
    // Forgets every kept folder (for a new start).
    static void Forget();
};

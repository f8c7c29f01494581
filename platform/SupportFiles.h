#pragma once

#include <vector>

#include <wx/iconbndl.h>
#include <wx/string.h>

#include "platform/PlatformExport.h"

// The support files beside the programs: the pictures of the XPM folder,
// the cursors of the Cursor folder and the programs' icons, found below the
// program folder. Names are matched as the original system's file system
// did, without regard to case, when no file has the exact name.
//
// Every name asked for is recorded, and so is every one that was missing
// or could not be read, so that a test can start a program, open its
// tools and list what it lacked.
class PLATFORM_API CSupportFiles
{
public:
    // The full path of the file at the path below the program folder
    // ("XPM/New.xpm"); empty, and recorded as missing, when there is none.
    static wxString Find(const wxString& relative);
    // A file that was found but held no picture or cursor.
    static void RecordUnreadable(const wxString& relative);

    // A program's icons ("XPM/<program>.png" at 16, 32, 48 pixels and its
    // own size); empty when the picture is missing.
    static wxIconBundle ProgramIcons(const wxString& program);
    // The path of that picture, for desktop entries; empty when missing.
    static wxString ProgramIconFile(const wxString& program);

    // What was asked for and what was missing, in the order first asked,
    // each once; Forget empties both.
    static std::vector<wxString> Asked();
    static std::vector<wxString> Missing();
    static void Forget();
};

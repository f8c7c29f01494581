#pragma once

#include <string>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// Profile (INI) files as the programs have always kept their options: lines
// "[Section]" and "key=value", read and written one key at a time.
//
// Reading: section and key names match whatever their letter case, blanks
// around names and values do not count, the first matching key wins (even
// when its section appears twice), and a missing file, section or key gives
// the default. A key that is there with nothing after "=" reads as empty.
// Lines starting with ";" or "#" are comments.
//
// Writing changes the one line of the key, or adds it at the end of its
// section, or adds the section at the end of the file; every other byte of
// the file stays as it was, comments and foreign keys included. The file is
// replaced through a temporary file in its folder, so a reader never sees it
// half-written and a failed write leaves the old file whole.
//
// The bytes of a profile file are GB18030 text, as they were where the files
// came from, so files carried over from there read unchanged. Lines end in
// "\n" or "\r\n"; lines added to a file follow the ending of its first line.
//
// Access is serialised within the process, and a write also locks the folder
// of the file against the other programs of the suite sharing it.
class PLATFORM_API CProfileFile
{
public:
    static wxString GetString(const wxString& file, const wxString& section, const wxString& key,
                              const wxString& def);
    // False when the file could not be written; the file is then unchanged.
    static bool WriteString(const wxString& file, const wxString& section, const wxString& key,
                            const wxString& value);

    // The settings files of the programs (such as "Setting.ini"). Each user
    // keeps his own in the per-user folder, which every program of the suite
    // shares; the file of that name beside the programs, when the
    // installation ships one, gives the defaults: it seeds the user's file
    // at the first start and still gives every key the user's file lacks.
    // A program folder that a test gives (CProgramFolder::SetOverride)
    // holds the settings itself while it can be written.

    // $XDG_CONFIG_HOME/garmentcad, or ~/.config/garmentcad when that is not
    // set to an absolute path; empty when there is no home folder either.
    static wxString UserFolder();
    // Where the settings file `name` is written: the per-user file (a test's
    // program folder's file while it can be written).
    static wxString SettingsPath(const wxString& name);
    // A key of the settings file: from the per-user file when that is where
    // it is written and it holds the key, otherwise from the program
    // folder's file.
    static wxString GetSetting(const wxString& name, const wxString& section, const wxString& key,
                               const wxString& def);
    static bool WriteSetting(const wxString& name, const wxString& section, const wxString& key,
                             const wxString& value);
    // A whole binary settings file: the one at SettingsPath when it exists,
    // otherwise the program folder's. False when neither can be read or the
    // file is longer than `limit`, which is then not read at all.
    static bool LoadSettingsFile(const wxString& name, std::string& bytes, size_t limit);
    // Replaces the whole file at SettingsPath.
    static bool SaveSettingsFile(const wxString& name, const std::string& bytes);
    // At start: each settings file of the suite ("Setting.ini", "Print.dat",
    // "DesignConfig.dat", "MarkConfig.dat", "GUIFace.ini", "Devices.ini")
    // that the program folder holds (a default shipped with the programs)
    // and the per-user folder does not is copied there. The number copied.
    static int SeedUserFolder();
};

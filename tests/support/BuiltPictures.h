#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/string.h>

#include "tests/support/TempDir.h"

// The folder of the running test program: the build renders the pictures
// and cursors beside the programs and the test programs (bin/XPM,
// bin/Cursor).
inline std::string BuiltFolder()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string path = n > 0 ? std::string(exe, size_t(n)) : std::string("./x");
    return path.substr(0, path.find_last_of('/'));
}

// Makes the XPM and Cursor folders of a test's own program folder links to
// the rendered ones, so that a program started there finds every picture
// it would find beside itself. Nothing is written through them.
inline void LinkBuiltPictures(const TempDir& dir)
{
    for (const char* folder : {"XPM", "Cursor"})
        std::filesystem::create_directory_symlink(BuiltFolder() + "/" + folder, dir.File(folder));
}

// Names as UTF-8, for comparing lists of them (CSupportFiles::Asked and
// Missing) in one expectation.
inline std::vector<std::string> Utf8Names(const std::vector<wxString>& names)
{
    std::vector<std::string> out;
    for (const wxString& n : names)
        out.push_back(n.utf8_string());
    return out;
}

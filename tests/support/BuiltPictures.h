#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/toolbar.h>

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

// The labels of the tool bar's buttons whose picture is missing or blank
// (one colour all over, or nothing but transparent); separators and
// controls have none.
inline std::vector<std::string> BlankButtons(wxToolBar* bar)
{
    std::vector<std::string> blank;
    for (size_t i = 0; bar && i < bar->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        if (!tool->IsButton())
            continue;
        const wxBitmap bitmap = tool->GetNormalBitmap();
        bool shows = false;
        if (bitmap.IsOk())
        {
            const wxImage image = bitmap.ConvertToImage();
            const unsigned char* rgb = image.GetData();
            int opaque = -1;
            for (int p = 0; p < image.GetWidth() * image.GetHeight() && !shows; ++p)
            {
                const int x = p % image.GetWidth(), y = p / image.GetWidth();
                if (image.IsTransparent(x, y))
                    continue;
                if (opaque < 0)
                    opaque = p;
                else
                    shows = std::equal(rgb + 3 * p, rgb + 3 * p + 3, rgb + 3 * opaque) == false;
            }
        }
        if (!shows)
            blank.push_back(tool->GetLabel().utf8_string() + "/" + std::to_string(tool->GetId()));
    }
    return blank;
}

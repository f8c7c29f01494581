/*
 * Finds the folder of the running executable by reading the /proc/self/exe link, once per process,
 * unless a test has set an override, which a mutex guards.
 */
#include "platform/ProgramFolder.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include <wx/filename.h>

namespace {
std::mutex g_programFolderLock;
wxString g_override;

wxString ExecutableFolder()
{
    char path[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    // Where the link cannot be read, the working folder is used instead.
    if (n <= 0)
        return wxGetCwd();
    path[n] = '\0';
    return wxFileName(wxString::FromUTF8(path)).GetPath();
}
} // namespace

wxString CProgramFolder::Get()
{
    {
        std::lock_guard<std::mutex> lock(g_programFolderLock);
        if (!g_override.empty())
            return g_override;
    }
    static const wxString folder = ExecutableFolder();
    return folder;
}

wxString CProgramFolder::File(const wxString& name)
{
    return wxFileName(Get(), name).GetFullPath();
}

void CProgramFolder::SetOverride(const wxString& folder)
{
    std::lock_guard<std::mutex> lock(g_programFolderLock);
    wxString f = folder;
    // A lone "/" keeps its slash, so the root stays a path.
    while (f.length() > 1 && f.EndsWith(wxS("/")))
        f.RemoveLast();
    g_override = f;
}

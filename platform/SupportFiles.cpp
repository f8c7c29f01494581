/*
 * Finds support files below the program folder one path step at a time, taking an entry that
 * differs only in case when no exact name exists. It also keeps two lists shared by all threads
 * behind one mutex: every relative name asked for, and every one that was missing or unreadable.
 * ProgramIcons builds on Find through ProgramIconFile.
 */
#include "platform/SupportFiles.h"

#include <algorithm>
#include <mutex>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>

#include "platform/ProgramFolder.h"

namespace {
std::mutex g_supportLock;
std::vector<wxString> g_asked;
std::vector<wxString> g_missing;

// Adds the name only when the list lacks it, under the lock, so repeated lookups keep one entry at
// its first place.
void Note(std::vector<wxString>& list, const wxString& name)
{
    std::lock_guard<std::mutex> lock(g_supportLock);
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

// The entry of the folder whose name equals name but for case; empty when
// there is none.
wxString SameButCase(const wxString& folder, const wxString& name)
{
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return wxString();
    wxString entry;
    for (bool more = dir.GetFirst(&entry); more; more = dir.GetNext(&entry))
    {
        if (entry.CmpNoCase(name) == 0)
            return entry;
    }
    return wxString();
}
} // namespace

wxString CSupportFiles::Find(const wxString& relative)
{
    Note(g_asked, relative);
    wxString path = CProgramFolder::Get();
    wxString rest = relative;
    rest.Replace(wxS("\\"), wxS("/"));
    // Each step of the path, its exact name first.
    bool found = !rest.empty();
    while (found && !rest.empty())
    {
        const wxString step = rest.BeforeFirst('/');
        rest = rest.Contains(wxS("/")) ? rest.AfterFirst('/') : wxString();
        // A step that is empty (from a leading or doubled slash), "." or ".." ends the walk as
        // missing, so no step climbs above the folder reached so far.
        if (step.empty() || step == wxS(".") || step == wxS(".."))
        {
            found = false;
            break;
        }
        const wxString exact = path + wxS("/") + step;
        if (wxFileName::Exists(exact))
        {
            path = exact;
            continue;
        }
        const wxString other = SameButCase(path, step);
        found = !other.empty();
        // When no entry matches, found turns false and the loop ends; the path built by then is
        // never returned.
        path += wxS("/") + other;
    }
    // The last step must be a file: a name that leads to a folder is recorded as missing too.
    if (!found || !wxFileName::FileExists(path))
    {
        Note(g_missing, relative);
        return wxString();
    }
    return path;
}

void CSupportFiles::RecordUnreadable(const wxString& relative)
{
    Note(g_missing, relative);
}

wxString CSupportFiles::ProgramIconFile(const wxString& program)
{
    return Find(wxS("XPM/") + program + wxS(".png"));
}

wxIconBundle CSupportFiles::ProgramIcons(const wxString& program)
{
    wxIconBundle icons;
    const wxString file = ProgramIconFile(program);
    if (file.empty())
        return icons;
    wxLogNull quiet;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNG) || !image.IsOk())
    {
        RecordUnreadable(wxS("XPM/") + program + wxS(".png"));
        return icons;
    }
    // Only sizes below the picture's width are scaled down, as squares, before the picture itself
    // is added: a 32-pixel-wide picture gives 16 and 32.
    for (int size : {16, 32, 48})
    {
        if (size < image.GetWidth())
        {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(image.Scale(size, size, wxIMAGE_QUALITY_HIGH)));
            icons.AddIcon(icon);
        }
    }
    wxIcon full;
    full.CopyFromBitmap(wxBitmap(image));
    icons.AddIcon(full);
    return icons;
}

std::vector<wxString> CSupportFiles::Asked()
{
    std::lock_guard<std::mutex> lock(g_supportLock);
    return g_asked;
}

std::vector<wxString> CSupportFiles::Missing()
{
    std::lock_guard<std::mutex> lock(g_supportLock);
    return g_missing;
}

void CSupportFiles::Forget()
{
    std::lock_guard<std::mutex> lock(g_supportLock);
    g_asked.clear();
    g_missing.clear();
}

#include "mark/output/PlotFileSet.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <tuple>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {
// Whether the text is a number as "%d" writes one from 1 up.
bool IsCount(const wxString& text)
{
    if (text.empty() || text[0] == '0')
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Makes the data of the file reach the disk before it takes a name.
bool SyncFile(const wxString& path)
{
    const int fd = open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fsync(fd) != 0)
    {
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    return close(fd) == 0;
}

// A hidden name beside the path, ".<name>~" or ".<name>~<k>" for the k-th
// attempt.
wxString HiddenName(const wxFileName& target, int attempt)
{
    wxString hidden = wxS(".") + target.GetFullName() + wxS("~");
    if (attempt > 0)
        hidden << attempt;
    return wxFileName(target.GetPath(), hidden).GetFullPath();
}

// Makes an empty hidden file beside the path that no one else has: its
// path, or empty (errno saying why) when none can be made.
wxString MakeHidden(const wxString& path)
{
    const wxFileName target(path);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString made = HiddenName(target, attempt);
        const int fd = open(made.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            close(fd);
            return made;
        }
        if (errno != EEXIST)
            return wxString();
    }
    return wxString();
}

// The hidden name under which the file at the path is kept while a new file
// takes the path: a second link to it where the file system has links
// (linked), so that the path names a whole file at every moment; elsewhere
// (a memory stick's file system) an empty file that the earlier one is moved
// over before the new one takes the path. Empty (errno saying why) when
// neither can be made.
wxString KeepAside(const wxString& path, bool& linked)
{
    const wxFileName target(path);
    linked = false;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString kept = HiddenName(target, attempt);
        if (link(path.utf8_str(), kept.utf8_str()) == 0)
        {
            linked = true;
            return kept;
        }
        if (errno != EEXIST)
            break;
    }
    return MakeHidden(path);
}
} // namespace

CPlotFileSet::CPlotFileSet(const wxString& folder, const wxString& name, const wxString& ext)
    : m_folder(folder), m_name(name), m_ext(ext)
{
}

CPlotFileSet::~CPlotFileSet()
{
    Discard();
}

void CPlotFileSet::AddMaterial(const wxString& material)
{
    if (m_materials.Index(material) == wxNOT_FOUND)
        m_materials.Add(material);
}

wxArrayString CPlotFileSet::FindExisting() const
{
    // (material, length of the number, number, path): numbers of any
    // length in their order.
    std::vector<std::tuple<size_t, size_t, wxString, wxString>> found;
    wxDir dir;
    const wxString folder = m_folder.empty() ? wxString(wxS(".")) : m_folder;
    if (!m_materials.empty() && wxDir::Exists(folder) && dir.Open(folder))
    {
        const wxString suffix = m_ext.empty() ? wxString() : wxS(".") + m_ext;
        wxString file;
        for (bool more = dir.GetFirst(&file, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&file))
        {
            if (!file.EndsWith(suffix))
                continue;
            for (size_t m = 0; m < m_materials.size(); ++m)
            {
                const wxString prefix = m_name + wxS("-") + m_materials[m] + wxS("-");
                if (file.length() <= prefix.length() + suffix.length() || !file.StartsWith(prefix))
                    continue;
                const wxString number = file.Mid(prefix.length(), file.length() - prefix.length() - suffix.length());
                if (IsCount(number))
                    found.emplace_back(m, number.length(), number, wxFileName(m_folder, file).GetFullPath());
            }
        }
    }
    std::sort(found.begin(), found.end());
    wxArrayString paths;
    for (const auto& f : found)
        paths.Add(std::get<3>(f));
    return paths;
}

wxString CPlotFileSet::GetPath(const wxString& material, int n) const
{
    return wxFileName(m_folder, wxString::Format(wxS("%s-%s-%d"), m_name, material, n), m_ext).GetFullPath();
}

wxString CPlotFileSet::Stage(const wxString& path)
{
    const wxString temp = MakeHidden(path);
    if (!temp.empty())
        m_staged.push_back({temp, path});
    return temp;
}

bool CPlotFileSet::Publish(const wxArrayString& earlier, wxString& failed, wxString& reason)
{
    failed.clear();
    reason.clear();
    // Each file's earlier namesake is kept under a hidden name of its own
    // until the whole set has taken its names (empty: none to keep), as a
    // second link to it or, where there are no links, moved there.
    std::vector<wxString> kept(m_staged.size());
    std::vector<char> linked(m_staged.size(), 0);
    const auto fail = [&](const wxString& path, int error) {
        failed = path;
        if (error != 0)
            reason = wxSysErrorMsgStr(error);
        for (const wxString& k : kept)
            if (!k.empty())
                unlink(k.utf8_str());
        Discard();
        return false;
    };

    // Every name is checked and every hidden name made before the first file
    // takes its name.
    for (size_t i = 0; i < m_staged.size(); ++i)
    {
        const Staged& s = m_staged[i];
        if (!SyncFile(s.temp))
            return fail(s.path, errno);
        struct stat old;
        if (lstat(s.path.utf8_str(), &old) != 0)
        {
            if (errno != ENOENT)
                return fail(s.path, errno);
            continue;
        }
        if (S_ISDIR(old.st_mode))
            return fail(s.path, EISDIR);
        bool link = false;
        kept[i] = KeepAside(s.path, link);
        linked[i] = link;
        if (kept[i].empty())
            return fail(s.path, errno);
        // A file shared through its group keeps its permissions.
        struct stat file;
        if (stat(s.path.utf8_str(), &file) == 0 && S_ISREG(file.st_mode))
            chmod(s.temp.utf8_str(), file.st_mode & 07777);
    }

    size_t named = 0;
    for (; named < m_staged.size(); ++named)
    {
        const Staged& s = m_staged[named];
        const wxString& k = kept[named];
        const bool moved = !k.empty() && !linked[named];
        if (moved && rename(s.path.utf8_str(), k.utf8_str()) != 0)
            break;
        if (rename(s.temp.utf8_str(), s.path.utf8_str()) != 0)
        {
            const int error = errno;
            // A file moved aside gets its name back; only if it cannot does
            // it stay under the hidden name, whole. A linked one never left.
            if (moved && rename(k.utf8_str(), s.path.utf8_str()) != 0)
                kept[named].clear();
            errno = error;
            break;
        }
    }
    if (named < m_staged.size())
    {
        const int error = errno;
        // The files named so far are taken back, the last first.
        for (size_t i = named; i-- > 0;)
        {
            const Staged& s = m_staged[i];
            if (kept[i].empty())
                unlink(s.path.utf8_str());
            else if (rename(kept[i].utf8_str(), s.path.utf8_str()) != 0)
                kept[i].clear();
        }
        return fail(m_staged[named].path, error);
    }

    std::set<wxString> written;
    for (size_t i = 0; i < m_staged.size(); ++i)
    {
        written.insert(m_staged[i].path);
        if (!kept[i].empty())
            unlink(kept[i].utf8_str());
    }
    m_staged.clear();
    for (const wxString& path : earlier)
        if (written.count(path) == 0)
            unlink(path.utf8_str());
    return true;
}

void CPlotFileSet::Discard()
{
    for (const Staged& s : m_staged)
        unlink(s.temp.utf8_str());
    m_staged.clear();
}

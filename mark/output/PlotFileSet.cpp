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
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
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
    const wxFileName target(path);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        wxString hidden = wxS(".") + target.GetFullName() + wxS("~");
        if (attempt > 0)
            hidden << attempt;
        const wxString temp = wxFileName(target.GetPath(), hidden).GetFullPath();
        const int fd = open(temp.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            close(fd);
            m_staged.push_back({temp, path});
            return temp;
        }
        if (errno != EEXIST)
            break;
    }
    return wxString();
}

bool CPlotFileSet::Publish(const wxArrayString& earlier)
{
    for (const Staged& s : m_staged)
        if (!SyncFile(s.temp))
        {
            Discard();
            return false;
        }
    std::set<wxString> written;
    while (!m_staged.empty())
    {
        const Staged s = m_staged.front();
        // A file shared through its group keeps its permissions.
        struct stat old;
        if (stat(s.path.utf8_str(), &old) == 0)
            chmod(s.temp.utf8_str(), old.st_mode & 07777);
        if (rename(s.temp.utf8_str(), s.path.utf8_str()) != 0)
        {
            Discard();
            return false;
        }
        m_staged.erase(m_staged.begin());
        written.insert(s.path);
    }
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

#include "platform/FileSet.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "platform/StagedFile.h"
#include "platform/Translated.h"

namespace {
// The calls a test put in place of the system's; none for the system's.
std::unique_ptr<CFileSet::Calls>& TestCalls()
{
    static std::unique_ptr<CFileSet::Calls> calls;
    return calls;
}

int LinkName(const wxString& from, const wxString& to)
{
    const auto& calls = TestCalls();
    return calls && calls->link ? calls->link(from.utf8_str(), to.utf8_str()) : link(from.utf8_str(), to.utf8_str());
}

int RenameName(const wxString& from, const wxString& to)
{
    const auto& calls = TestCalls();
    return calls && calls->rename ? calls->rename(from.utf8_str(), to.utf8_str())
                                  : rename(from.utf8_str(), to.utf8_str());
}

int UnlinkName(const wxString& path)
{
    const auto& calls = TestCalls();
    return calls && calls->unlink ? calls->unlink(path.utf8_str()) : unlink(path.utf8_str());
}

// Whether the two paths name one file.
bool SameFile(const wxString& a, const wxString& b)
{
    struct stat x, y;
    return stat(a.utf8_str(), &x) == 0 && stat(b.utf8_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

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

// The hidden name under which the file at the path is kept while a new file
// takes the path: a second link to it where one can be made (linked), so
// that the path names a whole file at every moment; elsewhere (a memory
// stick's file system, a colleague's file in a shared folder) an empty file
// that the earlier one is moved over before the new one takes the path.
// Empty (errno saying why) when neither can be made.
wxString KeepAside(const wxString& path, bool& linked)
{
    linked = false;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString kept = CStagedFile::HiddenName(path, attempt);
        if (LinkName(path, kept) == 0)
        {
            linked = true;
            return kept;
        }
        if (errno != EEXIST)
            break;
    }
    return CStagedFile::MakeHidden(path);
}
} // namespace

void CFileSet::SetCalls(const Calls* calls)
{
    TestCalls().reset(calls ? new Calls(*calls) : nullptr);
}

wxArrayString CFileSet::Numbered(const wxString& folder, const wxString& prefix, const wxString& suffix)
{
    // (length of the number, number, path): numbers of any length in their
    // order.
    std::vector<std::tuple<size_t, wxString, wxString>> found;
    wxDir dir;
    const wxString where = folder.empty() ? wxString(wxS(".")) : folder;
    if (wxDir::Exists(where) && dir.Open(where))
    {
        wxString file;
        for (bool more = dir.GetFirst(&file, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&file))
        {
            if (file.length() <= prefix.length() + suffix.length() ||
                !file.Left(prefix.length()).IsSameAs(prefix, false) ||
                !file.Right(suffix.length()).IsSameAs(suffix, false))
                continue;
            const wxString number = file.Mid(prefix.length(), file.length() - prefix.length() - suffix.length());
            if (IsCount(number))
                found.emplace_back(number.length(), number, wxFileName(folder, file).GetFullPath());
        }
    }
    std::sort(found.begin(), found.end());
    wxArrayString paths;
    for (const auto& f : found)
        paths.Add(std::get<2>(f));
    return paths;
}

wxString CFileSet::Listed(const wxArrayString& paths)
{
    const size_t shown = 10;
    wxArrayString names;
    for (size_t i = 0; i < paths.size() && i < shown; ++i)
        names.Add(wxFileName(paths[i]).GetFullName());
    if (paths.size() > shown)
        names.Add(wxString::Format(Translated("… and %d more"), int(paths.size() - shown)));
    return wxJoin(names, '\n', 0);
}

CFileSet::~CFileSet()
{
    Discard();
}

wxString CFileSet::Stage(const wxString& path)
{
    // Before its first byte the hidden file is kept from those who may not
    // read the earlier file.
    int fd = -1;
    const wxString temp = CStagedFile::MakeHidden(path, &fd);
    if (temp.empty())
        return temp;
    const bool kept = CStagedFile::GiveEarlierMode(path, fd, temp, false);
    const int error = errno;
    if (!kept)
    {
        close(fd);
        unlink(temp.utf8_str());
        errno = error;
        return wxString();
    }
    // Kept open: writers write through it (GetWriterPath).
    m_staged.push_back({temp, path, fd});
    CStagedFile::Made(temp);
    return temp;
}

wxString CFileSet::GetWriterPath(const wxString& temp) const
{
    for (const Staged& s : m_staged)
        if (s.temp == temp)
            return CStagedFile::WriterPathOf(s.fd);
    errno = ENOENT;
    return wxString();
}

bool CFileSet::Write(const wxString& path, const void* data, size_t size)
{
    m_failed.clear();
    m_reason.clear();
    const wxString temp = Stage(path);
    int error = temp.empty() ? errno : 0;
    if (error == 0)
    {
        // Written whole at once, through the file made: its descriptor is
        // not needed after, and a long set keeps none open.
        int& fd = m_staged.back().fd;
        error = CStagedFile::WriteAll(fd, data, size);
        if (close(fd) != 0 && error == 0)
            error = errno;
        fd = -1;
    }
    if (error == 0)
        return true;
    m_failed = path;
    m_reason = CStagedFile::WhyNoHidden(path, error);
    Discard();
    return false;
}

void CFileSet::Fail(const wxString& path, const wxString& reason)
{
    m_failed = path;
    m_reason = reason;
    Discard();
}

void CFileSet::CloseStaged()
{
    for (Staged& s : m_staged)
    {
        if (s.fd >= 0)
            close(s.fd);
        s.fd = -1;
    }
}

void CFileSet::Remove(const wxString& path)
{
    if (UnlinkName(path) != 0 && errno != ENOENT)
        m_notDeleted.Add(path);
}

bool CFileSet::IsPublished(const wxString& path) const
{
    for (const wxString& published : m_published)
        if (published.IsSameAs(path, false) && SameFile(published, path))
            return true;
    return false;
}

void CFileSet::Restore(wxString& kept, const wxString& path, bool named)
{
    if (RenameName(kept, path) != 0)
        m_notBack.push_back({path, kept, named});
    kept.clear();
}

bool CFileSet::Publish(const wxArrayString& earlier, wxString& failed, wxString& reason)
{
    const bool published = Publish(earlier);
    failed = m_failed;
    reason = m_reason;
    return published;
}

bool CFileSet::Publish(const wxArrayString& earlier)
{
    m_failed.clear();
    m_reason.clear();
    m_published.clear();
    m_notDeleted.clear();
    m_notBack.clear();
    // Each file's earlier namesake is kept under a hidden name of its own
    // until the whole set has taken its names (empty: none to keep, or no
    // longer there), as a second link to it or, where there is none, moved
    // there.
    std::vector<wxString> kept(m_staged.size());
    std::vector<char> linked(m_staged.size(), 0);
    const auto fail = [&](const wxString& path, int error) {
        m_failed = path;
        if (error != 0)
            m_reason = CStagedFile::WhyNoHidden(path, error);
        for (const wxString& k : kept)
            if (!k.empty())
                Remove(k);
        Discard();
        return false;
    };

    // Every name is checked and every hidden name made before the first file
    // takes its name.
    for (size_t i = 0; i < m_staged.size(); ++i)
    {
        const Staged& s = m_staged[i];
        if (!CStagedFile::Sync(s.temp))
            return fail(s.path, errno);
        struct stat old;
        const bool replaces = lstat(s.path.utf8_str(), &old) == 0;
        if (!replaces && errno != ENOENT)
            return fail(s.path, errno);
        if (replaces && S_ISDIR(old.st_mode))
            return fail(s.path, EISDIR);
        if (replaces)
        {
            bool link = false;
            kept[i] = KeepAside(s.path, link);
            linked[i] = link;
            if (kept[i].empty())
            {
                m_reason = CStagedFile::WhyNoHidden(s.path, errno);
                return fail(s.path, 0);
            }
        }
        // A file replaced keeps its permissions, and its group where the
        // user may give it; a new one keeps those its folder gave it.
        // They are given through the file now under the hidden name (a
        // writer may have put another one there), never through a link.
        if (!CStagedFile::GiveEarlierMode(s.path, -1, s.temp, true))
        {
            m_reason = CStagedFile::WhyNoHidden(s.path, errno);
            return fail(s.path, 0);
        }
    }

    size_t named = 0;
    for (; named < m_staged.size(); ++named)
    {
        const Staged& s = m_staged[named];
        wxString& k = kept[named];
        const bool moved = !k.empty() && !linked[named];
        if (moved && RenameName(s.path, k) != 0)
            break;
        if (RenameName(s.temp, s.path) != 0)
        {
            const int error = errno;
            // A file moved aside gets its name back (or stays, whole, under
            // the hidden name). A linked one never left.
            if (moved)
                Restore(k, s.path, false);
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
            if (!kept[i].empty())
                Restore(kept[i], s.path, true);
            else if (UnlinkName(s.path) != 0 && errno != ENOENT)
                m_notBack.push_back({s.path, wxString(), true});
        }
        return fail(m_staged[named].path, error);
    }

    for (size_t i = 0; i < m_staged.size(); ++i)
    {
        m_published.Add(m_staged[i].path);
        if (!kept[i].empty())
            Remove(kept[i]);
    }
    CloseStaged();
    m_staged.clear();
    for (const wxString& path : earlier)
        if (m_published.Index(path) == wxNOT_FOUND && !IsPublished(path))
            Remove(path);
    return true;
}

void CFileSet::Discard()
{
    CloseStaged();
    for (const Staged& s : m_staged)
        Remove(s.temp);
    m_staged.clear();
}

wxArrayString CFileSet::GetLeftNew() const
{
    wxArrayString paths;
    for (const NotBack& n : m_notBack)
        if (n.holdsNew)
            paths.Add(n.path);
    return paths;
}

wxString CFileSet::Leftovers() const
{
    wxArrayString lines;
    for (const NotBack& n : m_notBack)
        lines.Add(n.kept.empty()
                      ? wxString::Format(_("%s holds a file of the new set"), n.path)
                      : wxString::Format(_("%s is not as it was: the earlier file is kept as %s"), n.path, n.kept));
    for (const wxString& path : m_notDeleted)
        lines.Add(wxString::Format(_("%s could not be deleted"), path));
    return wxJoin(lines, '\n', 0);
}

wxString CFileSet::Message(const wxString& failed, const wxString& failedExcept, const wxString& written) const
{
    const wxString leftovers = Leftovers();
    wxString where = m_failed;
    if (!m_reason.empty())
        where << wxS("\n") << m_reason;
    if (!m_failed.empty())
        return leftovers.empty() ? wxString::Format(failed, where) : wxString::Format(failedExcept, where, leftovers);
    return leftovers.empty() ? wxString() : wxString::Format(written, leftovers);
}

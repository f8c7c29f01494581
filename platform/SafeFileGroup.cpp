#include "platform/SafeFileGroup.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <wx/log.h>

#include "platform/SafeFile.h"

namespace {
std::atomic<unsigned> g_keptCount{0};

// A free hidden name beside the path for its earlier file.
std::string KeptName(const std::string& path)
{
    return CSafeFile::FolderOf(path) + "/." + path.substr(path.rfind('/') + 1) + "." + std::to_string(getpid()) +
           "." + std::to_string(g_keptCount++) + ".old";
}

// Keeps the earlier file at the path under a hidden name: a second link
// (linked) or, where that cannot be made, an empty file of its own that
// the earlier one is moved over later. Empty, errno saying why, when
// neither can be made.
std::string KeepEarlier(const std::string& path, bool& linked)
{
    linked = false;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string kept = KeptName(path);
        if (CSafeFileGroup::FileCalls().link(path.c_str(), kept.c_str()) == 0)
        {
            linked = true;
            return kept;
        }
        if (errno != EEXIST)
            break;
    }
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string kept = KeptName(path);
        const int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            return kept;
        }
        if (errno != EEXIST)
            break;
    }
    return std::string();
}
} // namespace

CSafeFileGroup::Calls& CSafeFileGroup::FileCalls()
{
    static Calls calls{&::link, &::rename};
    return calls;
}

CSafeFileGroup::~CSafeFileGroup()
{
    Discard();
}

bool CSafeFileGroup::Fail(const std::string& path, int error)
{
    m_failed = wxString::FromUTF8(path);
    m_reason = wxSysErrorMsgStr(error);
    Discard();
    return false;
}

void CSafeFileGroup::Discard()
{
    for (const Staged& s : m_staged)
        unlink(s.temp.c_str());
    m_staged.clear();
}

bool CSafeFileGroup::Add(const wxString& path, const void* data, size_t size)
{
    const std::string target(path.utf8_str());
    const std::string temp = CSafeFile::WriteBeside(target, static_cast<const char*>(data), size);
    if (temp.empty())
        return Fail(target, errno);
    m_staged.push_back({temp, target});
    return true;
}

bool CSafeFileGroup::Replace()
{
    const Calls& calls = FileCalls();
    // Per file: where its earlier file is kept (empty: there was none).
    std::vector<std::string> kept;
    const auto takeBack = [&]() {
        for (size_t i = kept.size(); i-- > 0;)
        {
            const std::string& path = m_staged[i].path;
            if (kept[i].empty())
                unlink(path.c_str());
            else
                calls.rename(kept[i].c_str(), path.c_str());
        }
    };
    for (const Staged& s : m_staged)
    {
        struct stat old;
        bool existed = lstat(s.path.c_str(), &old) == 0;
        if (!existed && errno != ENOENT)
        {
            const int error = errno;
            takeBack();
            return Fail(s.path, error);
        }
        if (existed && S_ISDIR(old.st_mode))
        {
            takeBack();
            return Fail(s.path, EISDIR);
        }
        bool linked = false;
        const std::string aside = existed ? KeepEarlier(s.path, linked) : std::string();
        int error = errno;
        bool placed = !existed || !aside.empty();
        // Moved aside, the earlier file gets its name back should the new
        // one fail to take it.
        const bool moved = existed && placed && !linked;
        if (moved && calls.rename(s.path.c_str(), aside.c_str()) != 0)
        {
            error = errno;
            unlink(aside.c_str());
            placed = false;
        }
        else if (placed && calls.rename(s.temp.c_str(), s.path.c_str()) != 0)
        {
            error = errno;
            if (moved)
                calls.rename(aside.c_str(), s.path.c_str());
            else if (!aside.empty())
                unlink(aside.c_str());
            placed = false;
        }
        if (!placed)
        {
            takeBack();
            return Fail(s.path, error);
        }
        kept.push_back(aside);
    }
    for (const std::string& k : kept)
        if (!k.empty())
            unlink(k.c_str());
    m_staged.clear();
    return true;
}

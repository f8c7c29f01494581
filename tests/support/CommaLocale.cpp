#include "tests/support/CommaLocale.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "tests/support/TempDir.h"

namespace {
// The folder that the test programs of this user share for the compiled
// locale, so that only the first of them pays for localedef (more than a
// second).
std::string SharedFolder()
{
    const char* base = getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/suite-locale-" + std::to_string(getuid());
}

// A folder of this user's, not a link somebody else put there.
bool IsOwnFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

bool Compile(const std::string& folder)
{
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

// Whether the locale loads from the folder, which becomes where the process
// looks for locales. The C library remembers a folder it failed to load
// from, so a folder is asked once.
bool LoadsFrom(const std::string& folder)
{
    setenv("LOCPATH", folder.c_str(), 1);
    return wxLocale::IsAvailable(wxLANGUAGE_GERMAN);
}

void Remove(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Compiles the locale into a new folder beside the shared one and renames it
// into place, so that no program ever sees a half-written folder. When
// another program put its folder there first, that one stays.
void CompileShared(const std::string& shared)
{
    std::string pattern = shared + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return;
    const std::string building = name.data();
    if (!Compile(building) || rename(building.c_str(), shared.c_str()) != 0)
        Remove(building);
}

// Held while one process looks at the shared folder and compiles it, so
// that the test programs started together do not all compile at once.
class SharedLock
{
public:
    explicit SharedLock(const std::string& shared)
        : m_fd(open((shared + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~SharedLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    int m_fd;
};

// Found on the machine, or compiled once and kept for the later test
// programs; this program then finds it through LOCPATH until it exits.
bool EnsureGermanLocale()
{
    static const bool available = [] {
        if (wxLocale::IsAvailable(wxLANGUAGE_GERMAN))
            return true;
        const std::string shared = SharedFolder();
        SharedLock lock(shared);
        if (!IsOwnFolder(shared))
            CompileShared(shared);
        if (IsOwnFolder(shared))
        {
            if (LoadsFrom(shared))
                return true;
            // Compiled by an earlier run but not loadable now (by another
            // version of the C library, say): it goes, for the next program
            // to compile afresh.
            Remove(shared);
        }
        // A folder of its own, then: the C library remembers the folder it
        // failed to load from.
        static TempDir own;
        return Compile(own.Path()) && LoadsFrom(own.Path());
    }();
    return available;
}
} // namespace

CommaLocale::CommaLocale()
{
    if (!EnsureGermanLocale())
        return;
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>();
    if (locale->Init(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT) &&
        wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER) == ",")
        m_locale = std::move(locale);
}

CommaLocale::~CommaLocale() = default;

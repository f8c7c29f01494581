#include "platform/UserTempFolder.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {
const char SuiteName[] = "garmentcad";

// A real folder (not a link), owned by the user, closed to everyone else.
bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

// Makes the folder when missing; takes others' access away from a folder of
// the user's own. False for anything else at that path, errno saying why:
// the system's error, "Not a directory" for a file or a link in its place,
// "Permission denied" for a folder of someone else's.
bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
    {
        errno = ENOTDIR;
        return false;
    }
    if (st.st_uid == geteuid() && (st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    if (!IsPrivateFolder(path))
    {
        errno = EACCES;
        return false;
    }
    return true;
}

std::string Base()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
    {
        std::string base(runtime);
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        return base + "/" + SuiteName;
    }
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + SuiteName + "-" + std::to_string(geteuid());
}
} // namespace

wxString CUserTempFolder::Get()
{
    const std::string folder = Base();
    return MakePrivateFolder(folder) ? wxString::FromUTF8(folder) : wxString();
}

wxString CUserTempFolder::SubFolder(const wxString& name)
{
    if (name.empty() || name.Find('/') != wxNOT_FOUND || name == "." || name == "..")
    {
        errno = EINVAL;
        return wxString();
    }
    const wxString folder = Get();
    if (folder.empty())
        return wxString();
    const wxString sub = folder + "/" + name;
    return MakePrivateFolder(sub.utf8_string()) ? sub : wxString();
}

wxString CUserTempFolder::PathOf(const wxString& name)
{
    const wxString base = wxString::FromUTF8(Base());
    return name.empty() ? base : base + "/" + name;
}

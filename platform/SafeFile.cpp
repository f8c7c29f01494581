#include "platform/SafeFile.h"

#include <errno.h>

#include "platform/StagedFile.h"

std::string CSafeFile::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The bytes go straight from the caller's buffer: a document of many
// megabytes is not copied once more on its way out.
bool CSafeFile::Replace(const wxString& path, const void* data, size_t size)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    CStagedFile file(path);
    if (file.Create() && file.Write(data, size) && file.Commit())
        return true;
    const int error = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
    file.Discard();
    errno = error;
    return false;
}

bool CSafeFile::Replace(const std::string& target, const std::string& bytes)
{
    const wxString path = wxString::FromUTF8(target);
    // A path that is not UTF-8 is none of the suite's.
    if (path.empty() && !target.empty())
    {
        errno = EILSEQ;
        return false;
    }
    return Replace(path, bytes.data(), bytes.size());
}

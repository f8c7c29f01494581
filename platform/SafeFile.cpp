#include "platform/SafeFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {
bool WriteAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}
// The bytes go straight from the caller's buffer: a document of many
// megabytes is not copied once more on its way out.
bool ReplaceWith(const std::string& target, const char* data, size_t size)
{
    const std::string temp = CSafeFile::WriteBeside(target, data, size);
    if (temp.empty())
        return false;
    if (rename(temp.c_str(), target.c_str()) == 0)
        return true;
    const int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
}
} // namespace

std::string CSafeFile::WriteBeside(const std::string& target, const char* data, size_t size)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder + "/." + target.substr(target.rfind('/') + 1) + "." + std::to_string(getpid()) + "." +
               std::to_string(counter++) + ".tmp";
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::string();
    }
    if (fd < 0)
        return std::string();
    // A file shared through its group keeps its permissions.
    bool ok = (!existed || fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, data, size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok)
        return temp;
    unlink(temp.c_str());
    errno = error;
    return std::string();
}

std::string CSafeFile::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool CSafeFile::Replace(const wxString& path, const void* data, size_t size)
{
    return ReplaceWith(std::string(path.utf8_str()), static_cast<const char*>(data), size);
}

bool CSafeFile::Replace(const std::string& target, const std::string& bytes)
{
    return ReplaceWith(target, bytes.data(), bytes.size());
}

#include "platform/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

CStagedFile::CStagedFile(const wxString& target) : m_target(target)
{
}

CStagedFile::~CStagedFile()
{
    Discard();
}

bool CStagedFile::Fail(int error)
{
    m_errorCode = error;
    m_error = error != 0 ? wxSysErrorMsgStr(error) : wxString();
    return false;
}

wxString CStagedFile::HiddenName(const wxString& path, int attempt)
{
    const wxFileName target(path);
    wxString hidden = wxS(".") + target.GetFullName() + wxS("~");
    if (attempt > 0)
        hidden << attempt;
    return wxFileName(target.GetPath(), hidden).GetFullPath();
}

wxString CStagedFile::WhyNoHidden(const wxString& path, int error)
{
    if (error == ENAMETOOLONG)
    {
        // The system's "File name too long" would be read as about the
        // target's name, which may fit when the longer hidden one does not.
        const wxFileName target(path);
        const wxString folder = target.GetPath().empty() ? wxString(wxS(".")) : target.GetPath();
        const long nameMax = pathconf(folder.utf8_str(), _PC_NAME_MAX);
        const size_t name = strlen(target.GetFullName().utf8_str());
        if (nameMax > 0 && name <= size_t(nameMax) && strlen(path.utf8_str()) < PATH_MAX)
            return _("The file's own name fits, but not the longer name of the hidden file beside it "
                     "(\".<name>~\") that writing it needs: the file system allows no name that long. A shorter "
                     "name can be written.");
    }
    return error != 0 ? wxSysErrorMsgStr(error) : wxString();
}

wxString CStagedFile::MakeHidden(const wxString& path, int* fd)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString made = HiddenName(path, attempt);
        const int file = open(made.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0)
        {
            if (fd)
                *fd = file;
            else
                close(file);
            return made;
        }
        if (errno != EEXIST)
            return wxString();
    }
    return wxString();
}

int CStagedFile::WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;)
    {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0)
            return ENOSPC;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool CStagedFile::Write(const void* data, size_t size)
{
    m_error.clear();
    m_errorCode = 0;
    if (m_fd < 0)
        return Fail(EBADF);
    const int error = WriteAll(m_fd, data, size);
    return error == 0 || Fail(error);
}

bool CStagedFile::SyncHidden() const
{
    struct stat made, now;
    if (m_fd >= 0 && fstat(m_fd, &made) == 0 && stat(m_temp.utf8_str(), &now) == 0 && made.st_dev == now.st_dev &&
        made.st_ino == now.st_ino)
        return fsync(m_fd) == 0;
    return Sync(m_temp);
}

bool CStagedFile::Sync(const wxString& path)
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

bool CStagedFile::Create()
{
    Discard();
    m_error.clear();
    m_errorCode = 0;
    struct stat old;
    m_hadEarlier = stat(m_target.utf8_str(), &old) == 0 && !S_ISDIR(old.st_mode);
    m_temp = MakeHidden(m_target, &m_fd);
    if (!m_temp.empty())
        return true;
    m_errorCode = errno;
    m_error = WhyNoHidden(m_target, m_errorCode);
    return false;
}

bool CStagedFile::Commit()
{
    m_error.clear();
    m_errorCode = 0;
    if (m_temp.empty())
        return Fail(ENOENT);
    bool ok = SyncHidden();
    int error = ok ? 0 : errno;
    if (m_fd >= 0 && close(m_fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    m_fd = -1;
    struct stat old;
    if (ok && stat(m_target.utf8_str(), &old) == 0)
    {
        // A folder in the way is not replaced; a file shared through its
        // group keeps its permissions.
        if (S_ISDIR(old.st_mode))
        {
            ok = false;
            error = EISDIR;
        }
        else if (S_ISREG(old.st_mode))
            chmod(m_temp.utf8_str(), old.st_mode & 07777);
    }
    if (ok && rename(m_temp.utf8_str(), m_target.utf8_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        Discard();
        return Fail(error);
    }
    m_temp.clear();
    return true;
}

void CStagedFile::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.utf8_str());
    m_temp.clear();
}

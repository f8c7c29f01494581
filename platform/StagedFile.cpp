#include "platform/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {
// The call a test put in place of the system's; none for the system's.
std::unique_ptr<CStagedFile::ModeCall>& TestModeCall()
{
    static std::unique_ptr<CStagedFile::ModeCall> call;
    return call;
}

int SetMode(int fd, const wxString& path, mode_t mode)
{
    const auto& call = TestModeCall();
    if (call && *call)
        return (*call)(fd, path.utf8_str(), mode);
    return fd >= 0 ? fchmod(fd, mode) : chmod(path.utf8_str(), mode);
}

// The target whose hidden file was last refused because it could not be
// kept from others (EPERM says no more than that the system refused
// something), for WhyNoHidden; empty when none.
wxString& RefusedMode()
{
    static thread_local wxString path;
    return path;
}
} // namespace

void CStagedFile::SetModeCall(const ModeCall* call)
{
    TestModeCall().reset(call ? new ModeCall(*call) : nullptr);
}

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
    m_error = WhyNoHidden(m_target, error);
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
    if (error == EPERM && !path.empty() && RefusedMode() == path)
        return _("Other users may not read the earlier file of this name, but the file system here would not "
                 "give the new file the same permissions, so that they could read it: it is not written.");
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

bool CStagedFile::GiveEarlierMode(const wxString& path, int fd, const wxString& hidden, bool whole)
{
    if (RefusedMode() == path)
        RefusedMode().clear();
    struct stat earlier;
    if (stat(path.utf8_str(), &earlier) != 0 || !S_ISREG(earlier.st_mode))
        return true;
    // A file system without permissions refuses them, or takes them and
    // keeps its own: what counts is what the file has after.
    SetMode(fd, hidden, whole ? earlier.st_mode & 07777 : (earlier.st_mode & 0777) | S_IRUSR | S_IWUSR);
    struct stat now;
    if ((fd >= 0 ? fstat(fd, &now) : stat(hidden.utf8_str(), &now)) != 0)
        return false;
    if ((now.st_mode & ~earlier.st_mode & (S_IRGRP | S_IROTH)) == 0)
        return true;
    RefusedMode() = path;
    errno = EPERM;
    return false;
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

int CStagedFile::HiddenFd() const
{
    struct stat made, now;
    if (m_fd >= 0 && fstat(m_fd, &made) == 0 && stat(m_temp.utf8_str(), &now) == 0 && made.st_dev == now.st_dev &&
        made.st_ino == now.st_ino)
        return m_fd;
    return -1;
}

bool CStagedFile::SyncHidden() const
{
    const int fd = HiddenFd();
    return fd >= 0 ? fsync(fd) == 0 : Sync(m_temp);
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
    // Before its first byte the hidden file is kept from those who may not
    // read the earlier file.
    m_temp = MakeHidden(m_target, &m_fd);
    if (!m_temp.empty() && GiveEarlierMode(m_target, m_fd, m_temp, false))
        return true;
    const int error = errno;
    Discard();
    return Fail(error);
}

bool CStagedFile::Commit()
{
    m_error.clear();
    m_errorCode = 0;
    if (m_temp.empty())
        return Fail(ENOENT);
    bool ok = SyncHidden();
    int error = ok ? 0 : errno;
    // A folder in the way is not replaced; a file shared through its group
    // keeps its permissions, also where a writer put another file under the
    // hidden name.
    struct stat old;
    if (ok && stat(m_target.utf8_str(), &old) == 0 && S_ISDIR(old.st_mode))
    {
        ok = false;
        error = EISDIR;
    }
    if (ok && !GiveEarlierMode(m_target, HiddenFd(), m_temp, true))
    {
        ok = false;
        error = errno;
    }
    if (m_fd >= 0 && close(m_fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    m_fd = -1;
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

#include "platform/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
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
    m_error = error != 0 ? wxSysErrorMsgStr(error) : wxString();
    return false;
}

bool CStagedFile::Create()
{
    Discard();
    m_error.clear();
    struct stat old;
    m_hadEarlier = stat(m_target.utf8_str(), &old) == 0 && !S_ISDIR(old.st_mode);
    const wxFileName target(m_target);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        wxString hidden = wxS(".") + target.GetFullName() + wxS("~");
        if (attempt > 0)
            hidden << attempt;
        const wxString made = wxFileName(target.GetPath(), hidden).GetFullPath();
        const int fd = open(made.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            close(fd);
            m_temp = made;
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

bool CStagedFile::Commit()
{
    m_error.clear();
    if (m_temp.empty())
        return Fail(ENOENT);
    const int fd = open(m_temp.utf8_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (fd >= 0 && close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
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
    if (!m_temp.empty())
        unlink(m_temp.utf8_str());
    m_temp.clear();
}

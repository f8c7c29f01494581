#include "platform/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {
// The calls a test put in place of the system's; none for the system's.
std::unique_ptr<CStagedFile::ModeCall>& TestModeCall()
{
    static std::unique_ptr<CStagedFile::ModeCall> call;
    return call;
}

std::unique_ptr<CStagedFile::GroupCall>& TestGroupCall()
{
    static std::unique_ptr<CStagedFile::GroupCall> call;
    return call;
}

std::unique_ptr<CStagedFile::MadeCall>& TestMadeCall()
{
    static std::unique_ptr<CStagedFile::MadeCall> call;
    return call;
}

// Where open files are named; a test's folder in place of the system's.
std::unique_ptr<wxString>& TestDescriptorFolder()
{
    static std::unique_ptr<wxString> folder;
    return folder;
}

int SetMode(int fd, const wxString& path, mode_t mode)
{
    const auto& call = TestModeCall();
    if (call && *call)
        return (*call)(fd, path.utf8_str(), mode);
    return fchmod(fd, mode);
}

int SetGroup(int fd, const wxString& path, gid_t group)
{
    const auto& call = TestGroupCall();
    if (call && *call)
        return (*call)(fd, path.utf8_str(), group);
    return fchown(fd, uid_t(-1), group);
}

// The user's file mask, read where no other thread can see it changed for
// the reading (the kernel's account of this process); where that is not to
// be had, by setting it and setting it back.
mode_t FileMask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
        {
            char* end = nullptr;
            const unsigned long mask = strtoul(line.c_str() + 6, &end, 8);
            if (end != line.c_str() + 6)
                return mode_t(mask & 0777);
        }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}
} // namespace

void CStagedFile::SetModeCall(const ModeCall* call)
{
    TestModeCall().reset(call ? new ModeCall(*call) : nullptr);
}

void CStagedFile::SetGroupCall(const GroupCall* call)
{
    TestGroupCall().reset(call ? new GroupCall(*call) : nullptr);
}

void CStagedFile::SetDescriptorFolder(const wxString* folder)
{
    TestDescriptorFolder().reset(folder ? new wxString(*folder) : nullptr);
}

void CStagedFile::SetMadeCall(const MadeCall* call)
{
    TestMadeCall().reset(call ? new MadeCall(*call) : nullptr);
}

void CStagedFile::Made(const wxString& hidden)
{
    const auto& call = TestMadeCall();
    if (call && *call)
        (*call)(hidden);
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
    if (error == ModeNotKept)
        return _("Other users may not read the earlier file of this name, but the file system here would not "
                 "give the new file the same permissions, so that they could read it: it is not written.");
    if (error == HiddenReplaced)
        return _("Something other than the file being written was put under the name of the hidden file beside it "
                 "(\".<name>~\") while it was written: it is not written.");
    if (error == NoWriterPath)
        return _("The file cannot be written safely here: the system gives no name for the file being written "
                 "itself (\"/proc\" is not there), and by the name of the hidden file beside it (\".<name>~\") "
                 "others could lead the writing elsewhere. It is not written.");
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
        // Its owner's alone from the first moment, whatever the file mask:
        // permissions count when a file is opened, and one who opened it
        // while others could would read all that is written after.
        const int file = open(made.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

int CStagedFile::OpenHidden(const wxString& hidden, int flags)
{
    // A pipe opened without waiting for its other end; a link not followed.
    const int fd = open(hidden.utf8_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ELOOP)
            errno = HiddenReplaced;
        return -1;
    }
    struct stat st;
    const int error = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : int(HiddenReplaced);
    if (error != 0)
    {
        close(fd);
        errno = error;
        return -1;
    }
    // What is written through it waits for the disk as a plain file's does.
    const int fl = fcntl(fd, F_GETFL);
    if (fl != -1)
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

bool CStagedFile::GiveEarlierMode(const wxString& path, int fd, const wxString& hidden, bool whole)
{
    if (fd < 0)
    {
        const int opened = OpenHidden(hidden, O_RDONLY);
        if (opened < 0)
            return false;
        const bool given = GiveEarlierMode(path, opened, hidden, whole);
        const int error = errno;
        close(opened);
        errno = error;
        return given;
    }
    struct stat earlier, now;
    if (stat(path.utf8_str(), &earlier) != 0 || !S_ISREG(earlier.st_mode))
    {
        // A new file: its owner's alone while it is written, what the file
        // mask gives once whole. A file system that refuses it leaves the
        // file as it makes files; no one is kept from anything here.
        if (whole)
            SetMode(fd, hidden, 0666 & ~FileMask());
        return true;
    }
    if (fstat(fd, &now) != 0)
        return false;
    // The earlier file's group, where the user may give it (where not, or
    // where the file system keeps its own, the file stays in its group).
    if (now.st_gid != earlier.st_gid && SetGroup(fd, hidden, earlier.st_gid) == 0 && fstat(fd, &now) != 0)
        return false;
    mode_t mode = earlier.st_mode & 07777;
    if (now.st_gid != earlier.st_gid)
    {
        // Another group may do no more than others could with the earlier
        // file: what only its own group could read is not given away.
        mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | (mode & (mode << 3) & S_IRWXG);
    }
    if (!whole)
        mode = (mode & 0777) | S_IRUSR | S_IWUSR;
    // A file system without permissions refuses them, or takes them and
    // keeps its own: what counts is what the file has after.
    SetMode(fd, hidden, mode);
    if (fstat(fd, &now) != 0)
        return false;
    if ((now.st_mode & ~mode & (S_IRGRP | S_IROTH)) == 0)
        return true;
    errno = ModeNotKept;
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

wxString CStagedFile::WriterPathOf(int fd)
{
    if (fd < 0)
    {
        errno = EBADF;
        return wxString();
    }
    const auto& test = TestDescriptorFolder();
    const wxString name = wxString::Format(wxS("%s/%d"), test ? *test : wxString(wxS("/proc/self/fd")), fd);
    // The name must lead to the open file itself: where "/proc" is not
    // mounted it leads nowhere, or to something else.
    struct stat held, named;
    if (fstat(fd, &held) == 0 && stat(name.utf8_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        return name;
    errno = NoWriterPath;
    return wxString();
}

wxString CStagedFile::NamedForUser(const wxString& text, const wxString& writerPath, const wxString& path)
{
    if (writerPath.empty())
        return text;
    wxString named;
    size_t from = 0;
    for (size_t at = text.find(writerPath); at != wxString::npos; at = text.find(writerPath, from))
    {
        const size_t end = at + writerPath.length();
        // "/proc/self/fd/1" is no part of "/proc/self/fd/12".
        const bool whole = end == text.length() || !wxIsdigit(text[end]);
        named << text.substr(from, at - from) << (whole ? path : writerPath);
        from = end;
    }
    return named << text.substr(from);
}

wxString CStagedFile::GetWriterPath()
{
    m_error.clear();
    m_errorCode = 0;
    if (m_fd < 0)
    {
        Fail(EBADF);
        return wxString();
    }
    const wxString name = WriterPathOf(m_fd);
    if (name.empty())
        Fail(errno);
    return name;
}

int CStagedFile::HiddenFd() const
{
    struct stat made, now;
    if (m_fd >= 0 && fstat(m_fd, &made) == 0 && lstat(m_temp.utf8_str(), &now) == 0 && made.st_dev == now.st_dev &&
        made.st_ino == now.st_ino)
        return m_fd;
    return -1;
}

bool CStagedFile::Sync(const wxString& path)
{
    const int fd = OpenHidden(path, O_RDONLY);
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
    {
        Made(m_temp);
        return true;
    }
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
    // Through the file Create made or, where a writer that opens it by name
    // has put another file there, through that file opened now: its
    // permissions are never given through a name that a link could take.
    int fd = HiddenFd();
    const bool reopened = fd < 0;
    if (reopened)
        fd = OpenHidden(m_temp, O_RDONLY);
    bool ok = fd >= 0 && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // A folder in the way is not replaced. A file replaced keeps its
    // permissions, and its group where the user may give it.
    struct stat old;
    if (ok && stat(m_target.utf8_str(), &old) == 0 && S_ISDIR(old.st_mode))
    {
        ok = false;
        error = EISDIR;
    }
    if (ok && !GiveEarlierMode(m_target, fd, m_temp, true))
    {
        ok = false;
        error = errno;
    }
    if (reopened && fd >= 0)
        close(fd);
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

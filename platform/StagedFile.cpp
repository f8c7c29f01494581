#include "platform/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>
#include <vector>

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

// Where the system keeps a file's access ACL, in the form the kernel reads
// and writes it.
const char AccessAcl[] = "system.posix_acl_access";

// Whether the error says only that the file system keeps no ACLs.
bool NoAcls(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// The access ACL of the file at the path, in acl; empty where it has none
// beyond its permissions (or its file system keeps none). False, errno
// saying why, when it cannot be read.
bool ReadAcl(const wxString& path, std::vector<char>& acl)
{
    acl.clear();
    for (;;)
    {
        const ssize_t size = getxattr(path.utf8_str(), AccessAcl, nullptr, 0);
        if (size < 0)
            return errno == ENODATA || NoAcls(errno);
        acl.resize(size_t(size));
        const ssize_t read = size > 0 ? getxattr(path.utf8_str(), AccessAcl, acl.data(), acl.size()) : 0;
        if (read >= 0)
        {
            acl.resize(size_t(read));
            return true;
        }
        // It grew between the two calls: read again.
        if (errno != ERANGE)
        {
            const bool none = errno == ENODATA || NoAcls(errno);
            acl.clear();
            return none;
        }
    }
}

// The open file given the access ACL, or none beyond its permissions where
// acl is empty (so that one it took from its folder's default ACL goes).
// False, errno saying why, when it cannot be given.
bool GiveAcl(int fd, const std::vector<char>& acl)
{
    if (acl.empty())
        return fremovexattr(fd, AccessAcl) == 0 || errno == ENODATA || NoAcls(errno);
    return fsetxattr(fd, AccessAcl, acl.data(), acl.size(), 0) == 0;
}

// Whether a file (not a folder) stands under the name, or may: false only
// when the system says that nothing does. What cannot be seen is taken for a
// file whose permissions must be kept.
bool EarlierFileStands(const wxString& path)
{
    struct stat st;
    if (stat(path.utf8_str(), &st) == 0)
        return S_ISREG(st.st_mode);
    return errno != ENOENT && errno != ENOTDIR;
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
    // A new file is made as the system makes any new file in its folder
    // (with its default ACL where it has one, else with what the file mask
    // leaves of 0666), and keeps that. One that replaces a file is its
    // owner's alone from the first moment, whatever the folder gives:
    // permissions count when a file is opened, and one who opened it while
    // others could would read all that is written after.
    bool replaces = EarlierFileStands(path);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const wxString made = HiddenName(path, attempt);
        const int file = open(made.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
        if (file < 0)
        {
            if (errno != EEXIST)
                return wxString();
            continue;
        }
        if (!replaces && EarlierFileStands(path))
        {
            // A file came under the name meanwhile: this one is made again,
            // its owner's alone, before anyone opens it as it is.
            close(file);
            unlink(made.utf8_str());
            replaces = true;
            --attempt;
            continue;
        }
        if (fd)
            *fd = file;
        else
            close(file);
        return made;
    }
    return wxString();
}

int CStagedFile::OpenHidden(const wxString& hidden, int flags)
{
    // A pipe opened without waiting for its other end; a link not followed;
    // nothing emptied before it is known to be the file written.
    const int how = (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(hidden.utf8_str(), how);
    // A file its owner may write but not read (as a folder may make its new
    // files) is opened for writing: that brings it to the disk and gives it
    // permissions as well.
    if (fd < 0 && errno == EACCES && (flags & O_ACCMODE) == O_RDONLY)
        fd = open(hidden.utf8_str(), (how & ~O_ACCMODE) | O_WRONLY);
    if (fd < 0)
    {
        // A link, or a pipe or socket with no one at its other end.
        if (errno == ELOOP || errno == ENXIO)
            errno = HiddenReplaced;
        return -1;
    }
    // Anything but a plain file of the user's own is not the file written.
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode) || st.st_uid != geteuid())
        error = HiddenReplaced;
    else if ((flags & O_TRUNC) != 0 && ftruncate(fd, 0) != 0)
        error = errno;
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
        // A new file keeps what its folder gave it (MakeHidden). One made
        // for an earlier file that has gone since keeps that file's
        // permissions, never more open to others than it was.
        return true;
    }
    if (fstat(fd, &now) != 0)
        return false;
    // The earlier file's group, where the user may give it (where not, or
    // where the file system keeps its own, the file stays in its group).
    if (now.st_gid != earlier.st_gid && SetGroup(fd, hidden, earlier.st_gid) == 0 && fstat(fd, &now) != 0)
        return false;
    mode_t mode = earlier.st_mode & 07777;
    // Set-user-ID and set-group-ID were given by the earlier file's owner,
    // for a program run as that owner: a file of another's (the user's)
    // does not take them.
    if (now.st_uid != earlier.st_uid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    // The earlier file's ACL: its named users and groups may do with the
    // file what they could with the earlier one, and no one else may, not
    // one its folder's default ACL names (the hidden file took that when it
    // was made, with nothing allowed while it was its owner's alone).
    std::vector<char> acl;
    if (!ReadAcl(path, acl))
        return false;
    if (now.st_gid != earlier.st_gid)
    {
        // Another group may do no more than others could with the earlier
        // file: what only its own group could read is not given away, nor
        // what those the earlier file's ACL names could, which its group's
        // permissions (the ACL's mask) bound.
        mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | (mode & (mode << 3) & S_IRWXG);
        acl.clear();
    }
    // Given before the permissions, which set its mask from the group's
    // permissions, as the earlier file's were its mask.
    if (!GiveAcl(fd, acl))
        return false;
    if (!whole)
        mode = (mode & 0777) | S_IRUSR | S_IWUSR;
    // A file system without permissions refuses them, or takes them and
    // keeps its own: what counts is what the file has after. Where the
    // file has an ACL its group's permissions are its mask, the most that
    // any user or group it names may do.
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

/*
 * Writes a spool job under a hidden name ".N" in a folder and then publishes it as "N.ext" with a
 * hard link, so a reader never sees a partial file. The calls go Create or CreateInTemp, then
 * Write or Open with a plotter, then Finish or Publish. Discard or the destructor removes an
 * unpublished file. Every failure goes through Failed, which discards the file and records the
 * path and reason. The number N can move on during Publish, and a header passed in is then renamed
 * in the file to match.
 */
#include "output/SpoolWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "platform/Gb18030.h"
#include "platform/StagedFile.h"
#include "platform/UserTempFolder.h"

namespace {
// The milliseconds of the system's tick count, as the spool names count.
int TickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The mask keeps the number non-negative whatever the clock reads.
    return int(static_cast<unsigned long long>(ms) & 0x7FFFFFFF);
}

int NextNumber(int number)
{
    // Wraps to 0 after the largest int, so a number never turns negative.
    return number == 0x7FFFFFFF ? 0 : number + 1;
}
} // namespace

CSpoolWriter::~CSpoolWriter()
{
    Discard();
}

bool CSpoolWriter::PathFits(const wxString& path)
{
    // Both encodings are limited to 255 bytes, so the path fits whichever form it is later written
    // in.
    return !path.empty() && CGb18030::Encode(path).size() <= 255 && path.utf8_str().length() <= 255;
}

wxString CSpoolWriter::WhyPathDoesNotFit(const wxString& file, const wxString& hidden)
{
    if (!PathFits(file))
        return wxString::Format(_("The path %s is longer than 255 bytes."), file);
    return wxString::Format(_("The file is written under the hidden name %s beside it until it is whole, and that "
                              "path is longer than 255 bytes; a shorter name can be written."),
                            hidden);
}

bool CSpoolWriter::Failed(const wxString& path, const wxString& reason)
{
    // Discarding first means no hidden file is left behind; returning false lets callers fail with
    // a single return.
    Discard();
    m_failed = path;
    m_reason = reason;
    return false;
}

void CSpoolWriter::Fail(const wxString& reason)
{
    Failed(GetSpoolPath(), reason);
}

bool CSpoolWriter::CreateInTemp(const wxString& sub, const wxString& ext, int after)
{
    const wxString folder = sub.empty() ? CUserTempFolder::Get() : CUserTempFolder::SubFolder(sub);
    if (folder.empty())
        return Failed(CUserTempFolder::PathOf(sub), wxSysErrorMsgStr(errno));
    return Create(folder, ext, after);
}

bool CSpoolWriter::Create(const wxString& folder, const wxString& ext, int after)
{
    Discard();
    m_failed.clear();
    m_reason.clear();
    if (folder.empty())
        return Failed(folder, wxSysErrorMsgStr(ENOENT));
    m_folder = folder;
    m_ext = ext;
    int number = TickCount();
    // Each number is larger than the previous job's: a tick of 500 after job 700 becomes 701.
    if (after >= 0 && number <= after)
        number = NextNumber(after);
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        m_number = number;
        const wxString path = wxString::Format(wxS("%s/.%d"), folder, number);
        // O_EXCL refuses any existing name and O_NOFOLLOW a symbolic link, so only a new file of
        // this process is opened, and mode 0600 keeps it private.
        const int fd = open(path.utf8_str().data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            // Kept open: the job is written through it.
            m_fd = fd;
            m_temp = path;
            // The spool name is checked now so a long path fails before any data is written.
            if (!PathFits(GetSpoolPath()))
                return Failed(GetSpoolPath(), WhyPathDoesNotFit(GetSpoolPath(), path));
            CStagedFile::Made(path);
            return true;
        }
        if (errno == ENOENT)
        {
            // A plot thread that found the folder empty as it ended has
            // removed it since the caller made it: made again (one level,
            // private), the job goes in with the same number.
            if (mkdir(folder.utf8_str().data(), 0700) != 0 && errno != EEXIST)
                return Failed(folder, wxSysErrorMsgStr(errno));
            // Retries the same number, and the retry counts against MaxNameTries.
            continue;
        }
        if (errno != EEXIST)
            return Failed(GetSpoolPath(), wxSysErrorMsgStr(errno));
        number = NextNumber(number);
    }
    return Failed(GetSpoolPath(), wxSysErrorMsgStr(EEXIST));
}

wxString CSpoolWriter::GetSpoolPath() const
{
    return wxString::Format(wxS("%s/%d.%s"), m_folder, m_number, m_ext);
}

int CSpoolWriter::NameHeader(PLOTFILE* header)
{
    header->SetName(GetSpoolPath());
    if (m_fd < 0)
        return EBADF;
    // pwrite rewrites the header at offset 0 without moving the file offset that later writes use;
    // a short write is reported as ENOSPC.
    const ssize_t n = pwrite(m_fd, header, sizeof *header, 0);
    return n < 0 ? errno : n != ssize_t(sizeof *header) ? ENOSPC : 0;
}

bool CSpoolWriter::IsHidden() const
{
    struct stat made, now;
    // lstat does not follow a link, so the two files match only when the hidden name is still the
    // very file descriptor m_fd refers to.
    return m_fd >= 0 && fstat(m_fd, &made) == 0 && lstat(m_temp.utf8_str().data(), &now) == 0 &&
           made.st_dev == now.st_dev && made.st_ino == now.st_ino;
}

wxString CSpoolWriter::Publish(PLOTFILE* namedHeader)
{
    if (m_temp.empty())
    {
        if (m_failed.empty())
            Failed(GetSpoolPath(), wxSysErrorMsgStr(ENOENT));
        return wxString();
    }
    // Another user may have put something under the hidden name (a link,
    // a pipe): the job is given up, and what is linked under the spool name
    // is the file made, through its own name, never what the hidden name
    // leads to.
    if (!IsHidden())
    {
        Failed(GetSpoolPath(), CStagedFile::WhyNoHidden(GetSpoolPath(), CStagedFile::HiddenReplaced));
        return wxString();
    }
    const wxString made = CStagedFile::WriterPathOf(m_fd);
    if (made.empty())
    {
        Failed(GetSpoolPath(), CStagedFile::WhyNoHidden(GetSpoolPath(), errno));
        return wxString();
    }
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        const wxString path = GetSpoolPath();
        if (!PathFits(path))
        {
            Failed(path, WhyPathDoesNotFit(path, m_temp));
            return wxString();
        }
        // linkat fails with EEXIST rather than replacing a spool file that already has the name,
        // and AT_SYMLINK_FOLLOW links the file the writer path leads to.
        if (linkat(AT_FDCWD, made.utf8_str().data(), AT_FDCWD, path.utf8_str().data(), AT_SYMLINK_FOLLOW) == 0)
        {
            close(m_fd);
            m_fd = -1;
            // The data stays under the spool name; only the hidden name is removed.
            unlink(m_temp.utf8_str().data());
            m_temp.clear();
            return path;
        }
        if (errno != EEXIST)
        {
            Failed(path, wxSysErrorMsgStr(errno));
            return wxString();
        }
        m_number = NextNumber(m_number);
        // The header inside the file is renamed to the new number so it matches the name the file
        // is published under.
        const int error = namedHeader ? NameHeader(namedHeader) : 0;
        if (error != 0)
        {
            Failed(GetSpoolPath(), wxSysErrorMsgStr(error));
            return wxString();
        }
    }
    Failed(GetSpoolPath(), wxSysErrorMsgStr(EEXIST));
    return wxString();
}

bool CSpoolWriter::Write(const void* data, size_t size)
{
    if (m_temp.empty())
        return false;
    // WriteAll gives 0 or an error number, which becomes the recorded reason.
    const int error = CStagedFile::WriteAll(m_fd, data, size);
    if (error == 0)
        return true;
    Fail(CStagedFile::WhyNoHidden(GetSpoolPath(), error));
    return false;
}

bool CSpoolWriter::Open(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& hpgl, const wxString& dmpl)
{
    if (m_temp.empty())
        return false;
    const wxString writer = CStagedFile::WriterPathOf(m_fd);
    if (writer.empty())
    {
        Fail(CStagedFile::WhyNoHidden(GetSpoolPath(), errno));
        return false;
    }
    // The plotter writes its stream through the writer path of the open descriptor, not through
    // the hidden name.
    if (plotter.Open(config, writer, hpgl, dmpl, false))
        return true;
    Fail(CStagedFile::NamedForUser(plotter.GetError(), writer, m_temp));
    return false;
}

wxString CSpoolWriter::Finish(CPlotter& plotter, bool written, PLOTFILE* namedHeader)
{
    if (m_temp.empty())
        return wxString();
    // Closing the plotter first ends its output before publishing; a caller's own failure, passed
    // as written false, also gives up the job.
    if (!plotter.Close() || !written)
    {
        Fail(plotter.GetError());
        return wxString();
    }
    return Publish(namedHeader);
}

void CSpoolWriter::Discard()
{
    // Can be called repeatedly: the descriptor is reset to -1 and the hidden name cleared, so a
    // second call does nothing.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        wxRemoveFile(m_temp);
    m_temp.clear();
}

#include "output/SpoolWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <wx/filefn.h>
#include <wx/intl.h>

#include "output/PlotFile.h"
#include "platform/Gb18030.h"

namespace {
// The milliseconds of the system's tick count, as the spool names count.
int TickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return int(static_cast<unsigned long long>(ms) & 0x7FFFFFFF);
}

int NextNumber(int number)
{
    return number == 0x7FFFFFFF ? 0 : number + 1;
}
} // namespace

CSpoolWriter::~CSpoolWriter()
{
    Discard();
}

bool CSpoolWriter::PathFits(const wxString& path)
{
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

bool CSpoolWriter::Create(const wxString& folder, const wxString& ext, int after)
{
    Discard();
    if (folder.empty())
        return false;
    m_folder = folder;
    m_ext = ext;
    int number = TickCount();
    if (after >= 0 && number <= after)
        number = NextNumber(after);
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        const wxString path = wxString::Format(wxS("%s/.%d"), folder, number);
        const int fd = open(path.utf8_str().data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            m_temp = path;
            m_number = number;
            if (PathFits(GetSpoolPath()))
                return true;
            Discard();
            return false;
        }
        if (errno == ENOENT)
        {
            // A plot thread that found the folder empty as it ended has
            // removed it since the caller made it: made again (one level,
            // private), the job goes in with the same number.
            if (mkdir(folder.utf8_str().data(), 0700) != 0 && errno != EEXIST)
                return false;
            continue;
        }
        if (errno != EEXIST)
            return false;
        number = NextNumber(number);
    }
    return false;
}

wxString CSpoolWriter::GetSpoolPath() const
{
    return wxString::Format(wxS("%s/%d.%s"), m_folder, m_number, m_ext);
}

wxString CSpoolWriter::Publish(PLOTFILE* namedHeader)
{
    if (m_temp.empty())
        return wxString();
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        const wxString path = GetSpoolPath();
        if (!PathFits(path))
            break;
        if (link(m_temp.utf8_str().data(), path.utf8_str().data()) == 0)
        {
            unlink(m_temp.utf8_str().data());
            m_temp.clear();
            return path;
        }
        if (errno != EEXIST)
            break;
        m_number = NextNumber(m_number);
        if (!namedHeader)
            continue;
        namedHeader->SetName(GetSpoolPath());
        const int fd = open(m_temp.utf8_str().data(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool patched = fd >= 0 && pwrite(fd, namedHeader, sizeof *namedHeader, 0) == ssize_t(sizeof *namedHeader);
        if (fd >= 0 && close(fd) != 0)
            break;
        if (!patched)
            break;
    }
    Discard();
    return wxString();
}

void CSpoolWriter::Discard()
{
    if (!m_temp.empty())
        wxRemoveFile(m_temp);
    m_temp.clear();
}

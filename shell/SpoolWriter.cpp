#include "shell/SpoolWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "platform/Gb18030.h"
#include "shell/net/DPClient.h"

namespace {
// Names tried after the first before giving up on a folder.
const int MaxNameTries = 1000;

int NextNumber(int number)
{
    return number == 0x7FFFFFFF ? 0 : number + 1;
}
} // namespace

void CSpoolWriter::CommandSets(wxString& hpgl, wxString& dmpl)
{
    const wxString hpglBegin = GetHPGLBegin(), hpglEnd = GetHPGLEnd(), hpglMove = GetHPGLMoveTo(),
                   hpglLine = GetHPGLLineTo();
    const wxString dmplBegin = GetDMPLBegin(), dmplEnd = GetDMPLEnd(), dmplMove = GetDMPLMoveTo(),
                   dmplLine = GetDMPLLineTo();
    hpgl = CPlotter::MakeCommand(hpglBegin, hpglEnd, hpglMove, hpglLine, wxS("SP"));
    dmpl = CPlotter::MakeCommand(dmplBegin, dmplEnd, dmplMove, dmplLine, wxS("SP"));
}

bool CSpoolWriter::PathFits(const wxString& path)
{
    return !path.empty() && CGb18030::Encode(path).size() <= 255 && path.utf8_str().length() <= 255;
}

int CSpoolWriter::TickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return int(static_cast<unsigned long long>(ms) & 0x7FFFFFFF);
}

wxString CSpoolWriter::JobName(const wxString& folder, int number, const wxString& ext)
{
    return wxString::Format(wxS("%s/%d.%s"), folder, number, ext);
}

wxString CSpoolWriter::NewHiddenFile(const wxString& folder, int& number, int after)
{
    number = TickCount();
    if (after >= 0 && number <= after)
        number = NextNumber(after);
    for (int tries = 0; tries < MaxNameTries; ++tries, number = NextNumber(number))
    {
        const wxString path = wxString::Format(wxS("%s/.%d"), folder, number);
        const int fd = open(path.utf8_str().data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            return path;
        }
        if (errno != EEXIST)
            return wxString();
    }
    return wxString();
}

wxString CSpoolWriter::Publish(const wxString& temp, const wxString& folder, int& number, const wxString& ext,
                               PLOTFILE* header)
{
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        const wxString path = JobName(folder, number, ext);
        if (!PathFits(path))
            return wxString();
        if (link(temp.utf8_str().data(), path.utf8_str().data()) == 0)
        {
            unlink(temp.utf8_str().data());
            return path;
        }
        if (errno != EEXIST)
            return wxString();
        number = NextNumber(number);
        if (!header)
            continue;
        header->SetName(JobName(folder, number, ext));
        const int fd = open(temp.utf8_str().data(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool patched = fd >= 0 && pwrite(fd, header, sizeof *header, 0) == ssize_t(sizeof *header);
        if (fd >= 0 && close(fd) != 0)
            return wxString();
        if (!patched)
            return wxString();
    }
    return wxString();
}

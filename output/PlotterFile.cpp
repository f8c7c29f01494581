/*
 * Plays a spool file on a plotter. The file is read whole into memory, decoded by CSpoolFile into
 * a header, configuration and polylines, then cut into the blocks to be played. Those blocks are
 * sent polyline by polyline through a CPlotter opened on the port found for the configuration's
 * name. Each failing step fills a user-facing reason and stops the job. The chosen pen and the
 * progress count run across all blocks, not per block.
 */
#include "output/PlotterFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"
#include "output/SpoolFile.h"

namespace {
// Larger spool files are refused rather than read.
const off_t MaxSpoolSize = off_t(1) << 30;

// The whole file, or false with the reason.
bool ReadFile(const wxString& path, std::string& bytes, wxString& reason)
{
    const auto unreadable = [&reason](int error) {
        reason = wxString::Format(_("The plot job cannot be read: %s."), wxSysErrorMsgStr(error));
        return false;
    };
    const int fd = open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(errno);
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        close(fd);
        return unreadable(error);
    }
    // Only regular files are read, because for anything else st_size is not the length to read.
    if (!S_ISREG(st.st_mode))
    {
        close(fd);
        reason = _("The plot job is not a file.");
        return false;
    }
    if (st.st_size > MaxSpoolSize)
    {
        close(fd);
        // EFBIG only supplies the system's wording for a file that is too large.
        return unreadable(EFBIG);
    }
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    int error = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full; EINTR just
    // retries.
    while (got < bytes.size())
    {
        const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // Cut short while it was read.
            error = n < 0 ? errno : EIO;
            break;
        }
        got += size_t(n);
    }
    close(fd);
    // An empty file gives true with no bytes, since the loop never runs.
    return got == bytes.size() || unreadable(error);
}

// Reports progress about a thousand times over a job, not at every line.
class Progress
{
public:
    // The total is at least 1, so the division never divides by zero. The step is a thousandth of
    // the total plus one: 5000 points give a step of 6.
    Progress(PLOTPROGRESS callback, void* user, long long total)
        : m_callback(callback), m_user(user), m_total(total > 0 ? total : 1), m_step(m_total / 1000 + 1)
    {
    }

    void Add(long long points)
    {
        m_done += points;
        if (m_callback && m_done - m_reported >= m_step)
        {
            m_reported = m_done;
            // 1.0 is kept for a job that reached the device whole.
            m_callback(float(0.99 * double(m_done < m_total ? m_done : m_total) / double(m_total)), m_user);
        }
    }

    void Report(float fraction)
    {
        if (m_callback)
            m_callback(fraction, m_user);
    }

private:
    PLOTPROGRESS m_callback;
    void* m_user;
    long long m_total;
    long long m_step;
    long long m_done = 0;
    long long m_reported = 0;
};

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

// Sends each non-empty polyline as a move to its first point and lines to the rest. The caller
// owns firstPen and pen, so the pen carries over between blocks and is selected only when it
// changes, or once at the start even when it is 0.
bool DrawBlock(const CPolylineIArray& block, CPlotter& plotter, const std::atomic<bool>* cancel,
               Progress& progress, bool& firstPen, int& pen)
{
    for (int i = 0; i < block.GetCount(); ++i)
    {
        if (Cancelled(cancel))
            return false;
        const CPolylineI& p = *block.GetPolyline(i);
        const int n = p.GetCount();
        if (n == 0)
            continue;
        if (firstPen || p.GetPenNo() != pen)
        {
            pen = p.GetPenNo();
            firstPen = false;
            if (!plotter.SelectPen(pen, cancel))
                return false;
        }
        int x = 0, y = 0;
        p.GetPoint(0, x, y);
        if (!plotter.MoveToDPI(x, y, cancel))
            return false;
        for (int k = 1; k < n; ++k)
        {
            p.GetPoint(k, x, y);
            if (!plotter.LineToDPI(x, y, cancel))
                return false;
        }
        // Counted only after the plotter accepted every point of the polyline.
        progress.Add(n);
    }
    return true;
}

// Plays the file; false with the reason (anything when cancelled).
bool PlayFile(const wxString& path, std::atomic<bool>* cancel, PLOTPROGRESS progressCallback, void* user,
              const wxString& hpgl, const wxString& dmpl, wxString& reason)
{
    std::string bytes;
    PLOTFILE header;
    PLOTTERCONFIG config;
    CPolylineIArray lines;
    if (!ReadFile(path, bytes, reason))
        return false;
    if (!CSpoolFile::Read(bytes.data(), bytes.size(), hpgl, dmpl, header, config, lines))
    {
        reason = _("The plot job is damaged.");
        return false;
    }
    // Swapping with an empty string releases the file's buffer, which clear would keep, before the
    // blocks are built.
    std::string().swap(bytes);

    std::vector<CPolylineIArray> blocks;
    if (!CSpoolFile::PlayedBlocks(header, config, lines, blocks))
    {
        reason = _("The plot job is too large to be played.");
        return false;
    }

    DEVICEPORT port;
    if (!FindDevicePort(config.GetName(), port))
    {
        reason = wxString::Format(_("The device \"%s\" that the job was made for is not set up on this machine."),
                                  config.GetName());
        return false;
    }

    long long points = 0;
    for (const CPolylineIArray& block : blocks)
        points += block.GetPointCount();
    Progress progress(progressCallback, user, points);
    progress.Report(0);

    CPlotter plotter;
    // The plotter's own error text is preferred; the generic text covers a failure it left
    // undescribed.
    const auto failed = [&plotter, &reason] {
        reason = plotter.GetError();
        if (reason.empty())
            reason = _("The device did not take the job.");
        return false;
    };
    if (!plotter.Open(config, port, hpgl, dmpl, true, cancel))
        return failed();
    bool ok = plotter.Begin(cancel);
    bool firstPen = true;
    int pen = 0;
    for (size_t i = 0; ok && i < blocks.size(); ++i)
    {
        ok = DrawBlock(blocks[i], plotter, cancel, progress, firstPen, pen);
        // Each block is destroyed once sent, even after a failure, so memory is given back as the
        // job plays.
        blocks[i].Destroy();
    }
    // End and Close run only when every block was sent and no cancel came; a cancel seen after the
    // last block still leaves the job unplayed.
    if (ok && !Cancelled(cancel))
        ok = plotter.End(cancel) && plotter.Close();
    else
        ok = false;
    if (!ok)
    {
        // Asked before the link goes with what it knows.
        failed();
        plotter.Abort();
        return false;
    }
    progress.Report(1.0f);
    return true;
}
} // namespace

bool PlotterFileWithConfig(const wxString& path, std::atomic<bool>* cancel, PLOTPROGRESS progressCallback,
                           void* user, const wxString& hpgl, const wxString& dmpl, wxString* reason)
{
    wxString why;
    const bool played = PlayFile(path, cancel, progressCallback, user, hpgl, dmpl, why);
    // A cancel is what the user asked for, not a failure.
    if (played || Cancelled(cancel))
        why.clear();
    if (reason)
        *reason = why;
    return played;
}

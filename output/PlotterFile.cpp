#include "output/PlotterFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"
#include "output/SpoolFile.h"

namespace {
// Larger spool files are refused rather than read.
const off_t MaxSpoolSize = off_t(1) << 30;

bool ReadFile(const wxString& path, std::string& bytes)
{
    const int fd = open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSpoolSize;
    if (ok)
    {
        bytes.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < bytes.size())
        {
            const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        ok = got == bytes.size();
    }
    close(fd);
    return ok;
}

// Reports progress about a thousand times over a job, not at every line.
class Progress
{
public:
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
        progress.Add(n);
    }
    return true;
}
} // namespace

bool PlotterFileWithConfig(const wxString& path, std::atomic<bool>* cancel, PLOTPROGRESS progressCallback,
                           void* user, const wxString& hpgl, const wxString& dmpl)
{
    std::string bytes;
    PLOTFILE header;
    PLOTTERCONFIG config;
    CPolylineIArray lines;
    if (!ReadFile(path, bytes) ||
        !CSpoolFile::Read(bytes.data(), bytes.size(), hpgl, dmpl, header, config, lines))
        return false;
    std::string().swap(bytes);

    std::vector<CPolylineIArray> blocks;
    if (!CSpoolFile::PlayedBlocks(header, config, lines, blocks))
        return false;

    DEVICEPORT port;
    if (!FindDevicePort(config.GetName(), port))
        return false;

    long long points = 0;
    for (const CPolylineIArray& block : blocks)
        points += block.GetPointCount();
    Progress progress(progressCallback, user, points);
    progress.Report(0);

    CPlotter plotter;
    if (!plotter.Open(config, port, hpgl, dmpl, true, cancel))
        return false;
    bool ok = plotter.Begin(cancel);
    bool firstPen = true;
    int pen = 0;
    for (size_t i = 0; ok && i < blocks.size(); ++i)
    {
        ok = DrawBlock(blocks[i], plotter, cancel, progress, firstPen, pen);
        blocks[i].Destroy();
    }
    if (ok && !Cancelled(cancel))
        ok = plotter.End(cancel) && plotter.Close();
    else
        ok = false;
    if (!ok)
    {
        plotter.Abort();
        return false;
    }
    progress.Report(1.0f);
    return true;
}

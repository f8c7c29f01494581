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
// A grid of more blocks comes from a configuration that makes no sense.
const int MaxBlocks = 100000;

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

// The knife work of a cut-draw block, as the cut-draw plot files get it.
void PrepareCutDraw(CPolylineIArray& block, const PLOTTERCONFIG& c)
{
    const double r = c.m_nResolution;
    block.ExtendKnife(c.m_nCutPen, RoundToInt(r * c.m_fKnifeExtend * 0.03937008));
    block.ConvertToDashWithPen(c.m_nKnifePen, c.m_nCutPen, RoundToInt(r * c.m_fDashLength * 0.3937008),
                               RoundToInt(r * c.m_fGapLength * 0.3937008));
    block.SortDrawCut(c.m_nDrawPen);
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

    if (header.m_bRotate90)
        lines.Rotate(90);
    if (header.m_bVertMirror)
        lines.Mirror(true);

    const int width = config.GetBlockWidth();
    const int length = config.GetBlockLength();
    int rows = 0;
    int cols = 0;
    const int total = lines.CalcuBlocks(width, length, &rows, &cols, nullptr, nullptr);
    if (total > MaxBlocks)
        return false;
    std::vector<CPolylineIArray> blocks;
    int first = 0;
    int last = -1;
    if (total > 0)
    {
        if (!lines.SplitBlocks(length, width, rows, cols, blocks))
            return false;
        lines.Destroy();
        first = header.m_nFirstBlock < 0 ? 0 : header.m_nFirstBlock;
        last = header.m_nLastBlock < 0 || header.m_nLastBlock >= total ? total - 1 : header.m_nLastBlock;
    }

    DEVICEPORT port;
    if (!FindDevicePort(config.GetName(), port))
        return false;

    long long points = 0;
    for (int i = first; i <= last; ++i)
        points += blocks[size_t(i)].GetPointCount();
    Progress progress(progressCallback, user, points);
    progress.Report(0);

    CPlotter plotter;
    if (!plotter.Open(config, port, hpgl, dmpl, true, cancel))
        return false;
    bool ok = plotter.Begin(cancel);
    bool firstPen = true;
    int pen = 0;
    for (int i = first; ok && i <= last; ++i)
    {
        CPolylineIArray& block = blocks[size_t(i)];
        const long long r = i / cols;
        // The chosen blocks follow one another along the paper.
        block.Offset(RoundToInt(double((long long)r * cols - first) * length), RoundToInt(-double(r) * width));
        if (config.m_bCutDraw)
            PrepareCutDraw(block, config);
        ok = DrawBlock(block, plotter, cancel, progress, firstPen, pen);
        block.Destroy();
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

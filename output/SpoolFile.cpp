#include "output/SpoolFile.h"

#include <cstring>
#include <utility>

#include "output/PlotFile.h"
#include "output/PlotStream.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"

namespace {
// A grid of more blocks comes from a configuration that makes no sense.
const int MaxBlocks = 100000;

// The knife work of a cut-draw block, as the cut-draw plot files get it.
void PrepareCutDraw(CPolylineIArray& block, const PLOTTERCONFIG& c)
{
    const double r = c.m_nResolution;
    block.ExtendKnife(c.m_nCutPen, RoundToInt(r * c.m_fKnifeExtend * 0.03937008));
    block.ConvertToDashWithPen(c.m_nKnifePen, c.m_nCutPen, RoundToInt(r * c.m_fDashLength * 0.3937008),
                               RoundToInt(r * c.m_fGapLength * 0.3937008));
    block.SortDrawCut(c.m_nDrawPen);
}
} // namespace

bool CSpoolFile::Read(const void* data, size_t size, const wxString& hpgl, const wxString& dmpl,
                      PLOTFILE& header, PLOTTERCONFIG& config, CPolylineIArray& lines)
{
    lines.Destroy();
    const size_t head = sizeof(PLOTFILE) + sizeof(PLOTTERCONFIG);
    if (!data || size < head)
        return false;
    const char* bytes = static_cast<const char*>(data);
    std::memcpy(&header, bytes, sizeof header);
    std::memcpy(&config, bytes + sizeof header, sizeof config);
    if (header.m_nTag != PLOTFILE::TAG)
        return false;
    if (config.m_nLanguage != PLOT_LANGUAGE_HPGL && config.m_nLanguage != PLOT_LANGUAGE_DMPL)
        return false;
    if (config.GetBlockWidth() <= 0 || config.GetBlockLength() <= 0)
        return false;
    const wxString& set = config.m_nLanguage == PLOT_LANGUAGE_DMPL ? dmpl : hpgl;
    const char* stream = bytes + head;
    const size_t length = size - head;
    // The job was written with the server's commands, or with the
    // language's own where the server was not reached. When both frame the
    // stream, the one with the longer begin and end is the one it was
    // written with (the other's are then parts of them).
    // The pen select is the writing program's own, in either case.
    PLOTCOMMANDS sets[2] = {PLOTCOMMANDS::Of(set, config.m_nLanguage), PLOTCOMMANDS::Default(config.m_nLanguage)};
    sets[1].select = sets[0].select;
    if (sets[1].begin.size() + sets[1].end.size() > sets[0].begin.size() + sets[0].end.size())
        std::swap(sets[0], sets[1]);
    for (const PLOTCOMMANDS& c : sets)
        if (CPlotStream::Parse(stream, length, c, lines))
            return true;
    return false;
}

bool CSpoolFile::PlayedBlocks(const PLOTFILE& header, const PLOTTERCONFIG& config, CPolylineIArray& lines,
                              std::vector<CPolylineIArray>& blocks)
{
    blocks.clear();
    // A drawing the turn would carry beyond the device's range is not
    // played squashed.
    if (header.m_bRotate90 && !lines.Rotate(90))
    {
        lines.Destroy();
        return false;
    }
    if (header.m_bVertMirror)
        lines.Mirror(true);
    const int width = config.GetBlockWidth();
    const int length = config.GetBlockLength();
    int rows = 0;
    int cols = 0;
    const int total = lines.CalcuBlocks(width, length, &rows, &cols, nullptr, nullptr);
    if (total > MaxBlocks)
    {
        lines.Destroy();
        return false;
    }
    if (total <= 0)
    {
        lines.Destroy();
        return true;
    }
    std::vector<CPolylineIArray> all;
    const bool split = lines.SplitBlocks(length, width, rows, cols, all);
    lines.Destroy();
    if (!split)
        return false;
    const int first = header.m_nFirstBlock < 0 ? 0 : header.m_nFirstBlock;
    const int last = header.m_nLastBlock < 0 || header.m_nLastBlock >= total ? total - 1 : header.m_nLastBlock;
    for (int i = first; i <= last; ++i)
    {
        CPolylineIArray& block = all[size_t(i)];
        const long long r = i / cols;
        // The chosen blocks follow one another along the paper.
        block.Offset(RoundToInt(double(r * cols - first) * length), RoundToInt(-double(r) * width));
        if (config.m_bCutDraw)
            PrepareCutDraw(block, config);
        blocks.push_back(std::move(block));
    }
    return true;
}

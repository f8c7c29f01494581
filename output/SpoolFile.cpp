#include "output/SpoolFile.h"

#include <cstring>
#include <utility>

#include "output/PlotFile.h"
#include "output/PlotStream.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"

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

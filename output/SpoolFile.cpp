#include "output/SpoolFile.h"

#include <cstring>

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
    if (CPlotStream::Parse(stream, length, PLOTCOMMANDS::Of(set, config.m_nLanguage), lines))
        return true;
    // Written where the server was not reached: the language's own set.
    return CPlotStream::Parse(stream, length, PLOTCOMMANDS::Default(config.m_nLanguage), lines);
}

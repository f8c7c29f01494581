// A spool file as the print players take it from the network: its header,
// configuration and command stream, and the blocks the player would send.
#include <vector>

#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterConfig.h"
#include "output/PolylineIArray.h"
#include "output/SpoolFile.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wxString hpgl = CPlotter::MakeCommand(wxS("IN;"), wxS("PG;"), wxS("PU"), wxS("PD"), wxS("SP"));
    static const wxString dmpl =
        CPlotter::MakeCommand(wxS(";:H A "), wxS("@"), wxS("U%d,%d "), wxS("D"), wxS("SP"));
    PLOTFILE header;
    PLOTTERCONFIG config;
    CPolylineIArray lines;
    if (!CSpoolFile::Read(data, size, hpgl, dmpl, header, config, lines))
    {
        FUZZ_CHECK(lines.GetCount() == 0);
        return 0;
    }
    FUZZ_CHECK(config.GetBlockWidth() > 0 && config.GetBlockLength() > 0);
    std::vector<CPolylineIArray> blocks;
    if (CSpoolFile::PlayedBlocks(header, config, lines, blocks))
        FUZZ_CHECK(blocks.size() <= 100000);
    FUZZ_CHECK(lines.GetCount() == 0);
    return 0;
}

#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "output/OutputExport.h"

class CPolylineIArray;
struct PLOTFILE;
struct PLOTTERCONFIG;

// Reads a spool file: the 284-byte PLOTFILE header, the 112-byte
// configuration of the device the job was made for, and the command
// stream that CPlotter wrote for it, read back into polylines with the
// command set of the configuration's language (the given one, else the
// language's own). Spool files come from other machines over the network:
// nothing in them is trusted.
class OUTPUT_API CSpoolFile
{
public:
    // False, with lines emptied, when the bytes are not a whole spool
    // file: too short, a wrong tag, an unknown language, a resolution,
    // width or block length that is not positive (or too small to give a
    // block of one device unit), or a command stream that does not read
    // back whole.
    static bool Read(const void* data, size_t size, const wxString& hpgl, const wxString& dmpl, PLOTFILE& header,
                     PLOTTERCONFIG& config, CPolylineIArray& lines);

    // The blocks the header asks for, as they go to the device: the lines
    // (emptied) turned and mirrored as the header says, cut into the
    // blocks of the configuration's width and block length, and the blocks
    // from first to last (ends beyond the grid taken to its ends) moved to
    // follow one another along the paper; a cut-draw job's blocks with
    // their knife lines extended, dashed and put after the drawing. False
    // for a grid of more than 100000 blocks and for lines the turn would
    // carry beyond the int range. No lines give no blocks.
    static bool PlayedBlocks(const PLOTFILE& header, const PLOTTERCONFIG& config, CPolylineIArray& lines,
                             std::vector<CPolylineIArray>& blocks);
};

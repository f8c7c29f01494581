#pragma once

#include <cstddef>

#include "output/OutputExport.h"

class CPolylineIArray;
struct PLOTCOMMANDS;

// Reads a command stream of CPlotter back into the polylines that drew it:
// the job's begin command, then pen selects, moves and lines, then its end
// command, with blanks and line breaks between commands allowed. A pen
// select is the set's own or "SP<pen>;" (which programs send as text); a
// move starts a polyline with the pen in hand (1 before any select), a line
// continues it. Coordinates are read as written.
class OUTPUT_API CPlotStream
{
public:
    // False, out emptied, when the stream is not such a stream whole: it
    // lacks its begin or end, holds anything else, or a number beyond the
    // int range.
    static bool Parse(const char* data, size_t size, const PLOTCOMMANDS& commands, CPolylineIArray& out);
};

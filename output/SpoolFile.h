#pragma once

#include <cstddef>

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
};

#pragma once

#include <wx/string.h>

struct PLOTFILE;

// Job files for the plot threads and the print server: a job is written
// under a hidden name ".<n>" of the folder (made exclusively, so nothing
// there is followed or replaced) and shows under its own name "<n>.<ext>"
// only when whole, so that a thread taking the folder's files never gets a
// half-written one. n is the millisecond tick count, moved up past taken
// names.
class CSpoolWriter
{
public:
    // The HP-GL and DM/PL command sets for CPlotter::Open, each built from
    // the four texts the print server gives for it (asked anew each time).
    static void CommandSets(wxString& hpgl, wxString& dmpl);
    // Whether a file can be written on the path as it is: the spool header
    // holds 255 bytes of it (GBK), the port record of the output 255 bytes
    // (UTF-8); a longer path would be cut and name another file.
    static bool PathFits(const wxString& path);
    // The milliseconds of the system's tick count, as job names count.
    static int TickCount();
    // "<folder>/<number>.<ext>".
    static wxString JobName(const wxString& folder, int number, const wxString& ext);
    // Makes a new empty hidden file in the folder and gives its number: the
    // tick count, or after + 1 when the tick is not above after (so that the
    // jobs of one run get names of their own), or the next free one. Empty
    // when none could be made.
    static wxString NewHiddenFile(const wxString& folder, int& number, int after = -1);
    // Gives the whole job at temp its name "<number>.<ext>" from the number
    // on: a hard link, which never replaces a file there; a name taken moves
    // the number up and, with a header, the header's own path with it (the
    // file's first bytes). The path, or empty; number is the one used.
    static wxString Publish(const wxString& temp, const wxString& folder, int& number, const wxString& ext,
                            PLOTFILE* header);
};

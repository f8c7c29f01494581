#pragma once

#include <wx/string.h>

#include "platform/StagedFile.h"

class CPlotter;
class wxWindow;
struct PLOTTERCONFIG;

// The plot file of "&Write file" (Vurovi's output dialog, Zuro's plot
// dialog), put in place whole or not at all: the plotter writes into a
// hidden file beside the chosen one (CStagedFile), which takes the chosen
// name only when the job was written whole and not stopped. A job that
// cannot be opened or written, or that the user stops, leaves the earlier
// file of that name as it was and no part of the new one; the user is told
// which file and why, or that the plot was stopped, and whether an earlier
// file is left or none was written.
class CPlotFileOutput
{
public:
    explicit CPlotFileOutput(const wxString& path);

    // Opens the plotter on the hidden file with the command templates.
    // False when the path does not fit the device's 255 bytes or the file
    // cannot be made; Finish then tells the user.
    bool Open(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& hpgl, const wxString& dmpl);
    // Closes the plotter; when everything was written and the job not
    // stopped, the file takes its name. True when it did; otherwise the
    // hidden file is deleted and the user is told (parent: the dialog).
    bool Finish(CPlotter& plotter, bool written, bool stopped, wxWindow* parent);

private:
    CStagedFile m_file;
    wxString m_reason;
};

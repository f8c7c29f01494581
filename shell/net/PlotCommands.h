#pragma once

#include <wx/string.h>

class CPlotter;
struct PLOTTERCONFIG;

// The command templates plot files and spool jobs are written with: the
// print server's HPGL and DMPL texts asked over the command channel, and
// where it cannot say, the device's own commands. The eight texts are one
// action (CServerAction): a server that cannot be reached costs one
// question, and after a No the device's commands serve for all of them.
void MakePlotCommands(wxString& hpgl, wxString& dmpl);

// Opens the plotter on a plot file at the path with those templates; a file
// already there is replaced. False when the path does not fit the device's
// 255 bytes or the file cannot be opened.
bool OpenPlotFile(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& path, const wxString& hpgl,
                  const wxString& dmpl);

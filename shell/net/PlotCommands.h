#pragma once

#include <wx/string.h>

// The command templates plot files and spool jobs are written with: the
// print server's HPGL and DMPL texts asked over the command channel, and
// where it cannot say, the device's own commands. The eight texts are one
// action (CServerAction): a server that cannot be reached costs one
// question, and after a No the device's commands serve for all of them.
void MakePlotCommands(wxString& hpgl, wxString& dmpl);


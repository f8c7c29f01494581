#include "shell/net/PlotCommands.h"

#include <wx/filefn.h>

#include "output/Plotter.h"
#include "output/SpoolWriter.h"
#include "shell/net/DPClient.h"
#include "shell/net/ServerAction.h"

void MakePlotCommands(wxString& hpgl, wxString& dmpl)
{
    // One question at most when the server cannot be reached; after it,
    // the device's own commands.
    CServerAction action;
    const wxString hpglBegin = GetHPGLBegin(), hpglEnd = GetHPGLEnd(), hpglMove = GetHPGLMoveTo(),
                   hpglLine = GetHPGLLineTo();
    const wxString dmplBegin = GetDMPLBegin(), dmplEnd = GetDMPLEnd(), dmplMove = GetDMPLMoveTo(),
                   dmplLine = GetDMPLLineTo();
    hpgl = CPlotter::MakeCommand(hpglBegin, hpglEnd, hpglMove, hpglLine, wxS("SP"));
    dmpl = CPlotter::MakeCommand(dmplBegin, dmplEnd, dmplMove, dmplLine, wxS("SP"));
}

bool OpenPlotFile(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& path, const wxString& hpgl,
                  const wxString& dmpl)
{
    if (!CSpoolWriter::PathFits(path))
        return false;
    if (wxFileExists(path))
        wxRemoveFile(path);
    return plotter.Open(config, path, hpgl, dmpl, false);
}

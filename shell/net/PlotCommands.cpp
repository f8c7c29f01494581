#include "shell/net/PlotCommands.h"

#include "output/Plotter.h"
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

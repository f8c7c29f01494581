#include "shell/PlotFileOutput.h"

#include <wx/intl.h>

#include "output/Plotter.h"
#include "output/SpoolWriter.h"
#include "shell/SayNotWritten.h"

CPlotFileOutput::CPlotFileOutput(const wxString& path) : m_file(path)
{
}

bool CPlotFileOutput::Open(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& hpgl,
                           const wxString& dmpl)
{
    m_reason.clear();
    if (!m_file.Create())
    {
        m_reason = m_file.Error();
        return false;
    }
    // The hidden name is the longer one, and so the one that must fit.
    if (!CSpoolWriter::PathFits(m_file.GetTempPath()))
    {
        m_reason = CSpoolWriter::WhyPathDoesNotFit(m_file.GetTarget(), m_file.GetTempPath());
        m_file.Discard();
        return false;
    }
    // The plotter opens the file made by its own name, never by the hidden
    // one, which another user may take meanwhile.
    const wxString writer = m_file.GetWriterPath();
    if (writer.empty())
    {
        m_reason = m_file.Error();
        m_file.Discard();
        return false;
    }
    if (!plotter.Open(config, writer, hpgl, dmpl, false))
    {
        m_reason = CStagedFile::NamedForUser(plotter.GetError(), writer, m_file.GetTempPath());
        m_file.Discard();
        return false;
    }
    return true;
}

bool CPlotFileOutput::Finish(CPlotter& plotter, bool written, bool stopped, wxWindow* parent)
{
    if (!plotter.IsOpen())
        written = false;
    else if (!plotter.Close() || !written)
    {
        written = false;
        if (m_reason.empty())
            m_reason = plotter.GetError();
    }
    if (written && !stopped)
    {
        if (m_file.Commit())
            return true;
        m_reason = m_file.Error();
        written = false;
    }
    m_file.Discard();
    // A stop is said as such; a job that also failed is said as failed,
    // with the reason.
    const bool earlier = m_file.HadEarlier();
    if (written)
        SayNotWritten(_("The plot was stopped; the earlier file of this name is left as it was:\n%s"),
                      _("The plot was stopped; no file was written:\n%s"), earlier, m_file.GetTarget(), wxString(),
                      parent, wxICON_INFORMATION);
    else
        SayNotWritten(_("The plot file could not be written; the earlier file of this name is left as it was:\n%s"),
                      _("The plot file could not be written; no file was written:\n%s"), earlier,
                      m_file.GetTarget(), m_reason, parent, wxICON_INFORMATION);
    return false;
}

// The plot dialog's writers: the plot list, the spool files of the offline
// and net print, and the plot file of "&Write file".
#include <cstdlib>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "garvel/piece/Piece.h"
#include "mark/output/PlotMarkDlg.h"
#include "mark/output/PlotProgressDlg.h"
#include "output/PlotList.h"
#include "output/Plotter.h"
#include "output/PolylineIArray.h"
#include "output/SpoolWriter.h"
#include "shell/AskPlotFileName.h"
#include "shell/PlotFileOutput.h"
#include "shell/SayNotWritten.h"
#include "shell/ShellFrame.h"
#include "shell/net/PlotCommands.h"

void CPlotMarkDlg::OpenFileError(const wxString& path, const wxString& reason)
{
    SayNotWritten(_("Open file error!"), path, reason, this, wxOK | wxCENTRE);
}

// Fills the list from the grid with one entry per row that is ticked in COL_PLOT and has a total
// above zero, in row order. A missing grid leaves the list empty. The remaining fields get the
// same fixed values for every entry.
void CPlotMarkDlg::BuildPlotList(wxPlotList& list)
{
    wxBusyCursor busy;
    list.Empty();
    for (int r = 0; m_grid && r < m_grid->GetNumberRows(); ++r)
    {
        // A total that is not a number reads as 0 through atoi, so that row is skipped.
        if (m_grid->GetCellValue(r, COL_PLOT) != wxS("1") || atoi(m_grid->GetCellValue(r, COL_TOTAL).utf8_str()) <= 0)
            continue;
        PLOTFILE entry;
        entry.Init();
        entry.SetName(GetRowMarker(r));
        // Block numbers are shown from 1 and kept from 0: begin 1 and stop 3 give blocks 0 to 2,
        // and an empty cell gives -1.
        entry.m_nFirstBlock = atoi(m_grid->GetCellValue(r, COL_BEGIN).utf8_str()) - 1;
        entry.m_nLastBlock = atoi(m_grid->GetCellValue(r, COL_STOP).utf8_str()) - 1;
        entry.m_bRotate90 = m_grid->GetCellValue(r, COL_ROTATE) == wxS("1");
        entry.m_bVertMirror = m_grid->GetCellValue(r, COL_MIRROR) == wxS("1");
        entry.m_nValue = 1;
        entry.m_fValue = 2.0f;
        entry.m_nValue2 = 0;
        list.Add(entry);
    }
}

// Writes one spool job per listed marker and collects the paths of the finished ones. A marker
// whose plot data cannot be built is skipped without a message, and a failed job is reported and
// skipped.
void CPlotMarkDlg::WriteSpoolFiles(bool net, wxArrayString& files)
{
    files.Clear();
    wxString hpgl, dmpl;
    MakePlotCommands(hpgl, dmpl);
    const PLOTTERCONFIG config = GetDeviceConfig();
    wxPlotList list;
    BuildPlotList(list);
    for (PLOTFILE& entry : list)
    {
        CPolylineIArray data;
        int width = 0, length = 0;
        if (!BuildPlotData(entry.GetName(), false, false, &data, nullptr, &width, &length, 1.0f))
            continue;
        // Each job gets a name of its own, so none of a batch replaces
        // another, and shows under it only when written whole.
        CSpoolWriter job;
        CPlotter plotter;
        wxString path;
        if (job.CreateInTemp(net ? wxString() : wxString(wxS("PlotFiles"))) &&
            job.Open(plotter, config, hpgl, dmpl))
        {
            // Each call comes before its && test, so every step runs even after an earlier one
            // failed; Finish gets the combined result.
            bool written = plotter.SendData(&entry, int(sizeof entry));
            written = plotter.SendData(&config, int(sizeof config)) && written;
            written = plotter.Begin() && written;
            written = data.Draw(&plotter) && written;
            written = plotter.End() && written;
            path = job.Finish(plotter, written, nullptr);
        }
        // An empty path means the job was not finished, so nothing is added to files.
        if (path.empty())
        {
            OpenFileError(job.GetFailed(), job.GetReason());
            continue;
        }
        files.Add(path);
    }
}

// The dialog closes with wxID_OK whether or not any file was written, and the offline plot is
// started without the paths.
void CPlotMarkDlg::OnOfflinePrint(wxCommandEvent&)
{
    wxArrayString files;
    WriteSpoolFiles(false, files);
    if (CShellFrame* frame = dynamic_cast<CShellFrame*>(wxTheApp->GetTopWindow()))
        frame->StartOfflinePlot();
    EndModal(wxID_OK);
}

void CPlotMarkDlg::OnNetPrint(wxCommandEvent&)
{
    wxArrayString files;
    WriteSpoolFiles(true, files);
    if (CShellFrame* frame = dynamic_cast<CShellFrame*>(wxTheApp->GetTopWindow()))
        frame->StartNetPlot(files);
    EndModal(wxID_OK);
}

void CPlotMarkDlg::OnWriteFile(wxCommandEvent&)
{
    const wxString path = AskPlotFileName(this);
    if (!path.empty())
        WritePlotFile(path);
}

// Writes the chosen blocks of every listed marker into one plot file. Each marker's blocks go in
// one strip along x, and the next marker follows after a gap.
bool CPlotMarkDlg::WritePlotFile(const wxString& path)
{
    CPlotProgressDlg progress(this, CPlotProgressDlg::ID_DIALOG, _("Plot progress"));
    const PLOTTERCONFIG config = GetDeviceConfig();
    const int resolution = config.m_nResolution;
    wxPlotList list;
    BuildPlotList(list);
    if (!progress.SetFileCount(int(list.GetCount())))
        return false;
    wxString hpgl, dmpl;
    MakePlotCommands(hpgl, dmpl);
    // Written beside the chosen file, which it replaces only when whole
    // and not stopped.
    CPlotFileOutput file(path);
    CPlotter plotter;
    // If opening or Begin fails, no marker is drawn, End is skipped and Finish is told the write
    // failed.
    bool written = file.Open(plotter, config, hpgl, dmpl) && plotter.Begin();
    // The gap grows with the resolution: at 1000 it is 787.
    const int gap = RoundToInt(float(resolution) * 0.78740156f);
    const bool split = m_splitLine && m_splitLine->GetValue();
    int start = 0;
    bool going = true;
    for (size_t p = 0; p < list.GetCount() && going && written; ++p)
    {
        const PLOTFILE& entry = list[p];
        const wxString name = entry.GetName();
        const int first = entry.m_nFirstBlock, last = entry.m_nLastBlock;
        // Each progress setter returns false once the user has confirmed cancelling, which ends
        // both loops.
        going = progress.SetFileName(CPiece::ShownMaterial(name)) && progress.SetFilePos(int(p) + 1) &&
                progress.SetBlockCount(last - first + 1);
        if (!going)
            break;
        CPolylineIArray all, block;
        int width = 0, length = 0;
        // Such a marker takes no room, since start is not advanced for it.
        if (!BuildPlotData(name, entry.m_bRotate90, entry.m_bVertMirror, &all, nullptr, &width, &length, 1.0f))
            continue;
        int rows = 0, columns = 0;
        all.CalcuBlocks(width, length, &rows, &columns, nullptr, nullptr);
        // A grid without columns (no block length or width) has no blocks
        // to write.
        if (columns <= 0 || width <= 0 || length <= 0)
            continue;
        // A first block below 0 writes nothing, though the marker's span is still added to start.
        for (int i = first; first >= 0 && i <= last && going && written; ++i)
        {
            // With 4 columns, block 5 lies in row 1.
            const int row = i / columns;
            going = progress.SetBlockNo(i + 1) && progress.SetBlockPos(i - first + 1);
            if (!going)
                break;
            all.Trim(i, &block, float(length), float(width), columns, &config);
            // With start 0, 4 columns, first 2, block 5 and length 100, the x offset is (4 - 2) *
            // 100 = 200 and the y offset is -width.
            block.Offset(RoundToInt(start + (double(row) * columns - first) * length), RoundToInt(-double(row) * width));
            // For the block after the first, the split line sits at start + 2 * length, the
            // block's far end.
            if (split && i != last)
                AddSplitLine(&block, RoundToInt(start + double(i - first + 1) * length), width, resolution);
            if (m_mode)
            {
                const double r = resolution;
                block.ExtendKnife(config.m_nCutPen, RoundToInt(r * config.m_fKnifeExtend * 0.03937008));
                block.ConvertToDashWithPen(config.m_nKnifePen, config.m_nCutPen,
                                           RoundToInt(r * config.m_fDashLength * 0.3937008),
                                           RoundToInt(r * config.m_fGapLength * 0.3937008));
                block.SortDrawCut(config.m_nDrawPen);
            }
            // written is replaced, not combined, so the first block that fails to draw ends the
            // loop.
            written = block.Draw(&plotter);
            block.Destroy();
        }
        // For example, 3 blocks of length 1000 with a gap of 787 move start on by 3787.
        start = RoundToInt(start + double(last - first + 1) * length + gap);
    }
    written = written && plotter.End();
    // !going tells Finish that the user stopped the write.
    return file.Finish(plotter, written, !going, this);
}

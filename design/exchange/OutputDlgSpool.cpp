// The output dialog's writers: the plot data as plotter polylines, the
// spool files the plot threads take, and the plot files of "&Write file".
#include <wx/filefn.h>
#include <wx/intl.h>

#include "design/exchange/OutputDlg.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/marker/PieceData.h"
#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PolylineFArray.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"
#include "output/SpoolWriter.h"
#include "shell/PlotFileOutput.h"
#include "shell/SayNotWritten.h"
#include "shell/net/PlotCommands.h"

namespace {
// Centimetres to plotter units.
const double InchPerCm = 0.39370078;
} // namespace

void COutputDlg::CommandSets(wxString& hpgl, wxString& dmpl)
{
    // Fills both command sets in one call.
    MakePlotCommands(hpgl, dmpl);
}

void COutputDlg::OpenFileError(const wxString& path, const wxString& reason)
{
    SayNotWritten(_("Open file error!"), path, reason, this, wxOK);
}

void COutputDlg::MakePlotPolylines(CPolylineIArray* out, int* width, int* length)
{
    // Cleared first, so repeated calls do not add to earlier output.
    out->Destroy();
    const PLOTTERCONFIG config = *GetPlotter();
    if (width)
        *width = config.GetBlockWidth();
    if (length)
        *length = config.GetBlockLength();
    const bool slot = IsSlot();
    CGarment* garment = Garment();
    // The primary size of the grid; only pieces of that size get the direction line and the
    // garment, material, name, size and shrink texts, while every size gets its outline, flags,
    // inner lines and label.
    const wxString base = garment ? garment->GetSizeGrid()->GetPrimary(false) : wxString();
    // Example: at a resolution of 1000 units per inch, scale is about 393.7, so a point 2.5 cm
    // along lands on 984 units.
    const double scale = config.m_nResolution * InchPerCm;

    const auto add = [&](const CPolylineFArray& lines) {
        for (unsigned i = 0; i < lines.GetCount(); ++i)
        {
            const CPolylineFBase& line = lines[i];
            CPolylineI plot;
            for (int k = 0; k < line.GetCount(); ++k)
            {
                float x = 0, y = 0;
                line.GetPoint(k, x, y);
                plot.AddPoint(RoundToInt(scale * x), RoundToInt(scale * y));
            }
            out->AddPolyline(std::move(plot));
        }
    };
    for (CPieceData* piece = m_data.GetFirstData(); piece; piece = m_data.GetNextData())
    {
        // The edition picks the sewing line for "&Slot" and the frame otherwise.
        add(slot ? *piece->GetSew() : *piece->GetFrame());
        if (piece->GetSize() == base)
        {
            add(*piece->GetDirect());
            add(*piece->GetCharGarment());
            add(*piece->GetCharMaterial());
            add(*piece->GetCharName());
            add(*piece->GetCharSize());
            add(*piece->GetCharShrink());
        }
        add(*piece->GetFlag());
        add(*piece->GetInner());
        add(*piece->GetCharLabel());
    }
    out->AlignZero();
}

bool COutputDlg::WriteSpoolFile(bool netFolder, wxArrayString& files)
{
    files.Clear();
    const PLOTTERCONFIG config = *GetPlotter();
    PLOTFILE header;
    header.Init();

    CSpoolWriter job;
    CPlotter plotter;
    wxString path;
    // An empty subfolder puts a net job straight into the private folder; offline jobs go into
    // "PlotFiles".
    if (job.CreateInTemp(netFolder ? wxString() : wxString(wxS("PlotFiles"))))
    {
        wxString hpgl, dmpl;
        CommandSets(hpgl, dmpl);
        if (job.Open(plotter, config, hpgl, dmpl))
        {
            CPolylineIArray lines;
            int width = 0, length = 0, across = 0, along = 0;
            MakePlotPolylines(&lines, &width, &length);
            lines.CalcuBlocks(width, length, &across, &along, nullptr, nullptr);
            header.SetName(job.GetSpoolPath());
            header.m_nFirstBlock = 0;
            // Example: 2 blocks across by 3 along gives blocks 0 to 5, so the last block is 5.
            header.m_nLastBlock = across * along - 1;

            // Each step is called before written is tested, so every step runs even after one
            // fails, and written stays true only when all succeed.
            bool written = plotter.SendData(&header, int(sizeof header));
            written = plotter.SendData(&config, int(sizeof config)) && written;
            written = plotter.Begin() && written;
            written = lines.Draw(&plotter) && written;
            written = plotter.End() && written;
            lines.Destroy();
            // A job that is not whole never reaches a player.
            path = job.Finish(plotter, written, &header);
        }
    }
    // The path is empty when the file could not be created or opened, or when Finish rejects the
    // job; the job supplies the failed file and the reason.
    if (path.empty())
    {
        OpenFileError(job.GetFailed(), job.GetReason());
        return false;
    }
    files.Add(path);
    return true;
}

bool COutputDlg::WritePlotFile(const wxString& path)
{
    const PLOTTERCONFIG config = *GetPlotter();
    wxString hpgl, dmpl;
    CommandSets(hpgl, dmpl);
    // Written beside the chosen file, which it replaces only when whole.
    CPlotFileOutput file(path);
    CPlotter plotter;
    // Begin runs only once Open has succeeded.
    bool written = file.Open(plotter, config, hpgl, dmpl) && plotter.Begin();
    CPolylineIArray lines, block;
    int width = 0, length = 0, across = 0, along = 0;
    if (written)
    {
        MakePlotPolylines(&lines, &width, &length);
        lines.CalcuBlocks(width, length, &across, &along, nullptr, nullptr);
    }
    // The strips across the paper follow one another along it.
    for (int i = 0; i < across && written; ++i)
        for (int j = 0; j < along && written; ++j)
        {
            // Cuts block (i, j) of the paper out of the whole plot.
            lines.Trim(i, j, &block, float(length), float(width), &config);
            // Example: with along 3, length 1000 and width 500, strip 1 moves 3000 units along the
            // paper and 500 back across, so it follows strip 0 end to end.
            block.Offset(RoundToInt(double(i) * along * length), RoundToInt(-double(i) * width));
            written = block.Draw(&plotter);
            block.Destroy();
        }
    lines.Destroy();
    written = written && plotter.End();
    // Finish receives the written state and decides whether the file replaces the chosen one.
    return file.Finish(plotter, written, false, this);
}

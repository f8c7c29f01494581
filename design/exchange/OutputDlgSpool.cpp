// The output dialog's writers: the plot data as plotter polylines, the
// spool files the plot threads take, and the plot files of "&Write file".
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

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
#include "platform/Gb18030.h"
#include "platform/MessageBox.h"
#include "platform/UserTempFolder.h"
#include "shell/net/DPClient.h"

namespace {
// Centimetres to plotter units.
const double InchPerCm = 0.39370078;
// Names tried after the tick count's before giving up on a folder.
const int MaxNameTries = 1000;

// Whether the plotter output can be opened on the path as it is: the spool
// header holds 255 bytes of it (GBK), the port record of the output 255
// bytes (UTF-8); a longer path would be cut and name another file.
bool PathFits(const wxString& path)
{
    return !path.empty() && CGb18030::Encode(path).size() <= 255 && path.utf8_str().length() <= 255;
}

// The milliseconds of the system's tick count, as the spool names count.
int TickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return int(static_cast<unsigned long long>(ms) & 0x7FFFFFFF);
}

wxString SpoolName(const wxString& folder, int number)
{
    return wxString::Format(wxS("%s/%d.cpf"), folder, number);
}

int NextNumber(int number)
{
    return number == 0x7FFFFFFF ? 0 : number + 1;
}

// Makes a new empty hidden file ".<n>" in the folder (no player lists it),
// n the tick count or, when that name is taken, the next free number; the
// number through the pointer. Empty when none could be made.
wxString NewHiddenFile(const wxString& folder, int& number)
{
    number = TickCount();
    for (int tries = 0; tries < MaxNameTries; ++tries, number = NextNumber(number))
    {
        const wxString path = wxString::Format(wxS("%s/.%d"), folder, number);
        const int fd = open(path.utf8_str().data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            close(fd);
            return path;
        }
        if (errno != EEXIST)
            return wxString();
    }
    return wxString();
}

// Gives the whole job at temp its spool name "<n>.cpf", from the number on:
// a hard link, which like an exclusive create never replaces a file there;
// a name taken moves the number up and the header's own path with it. The
// path, or empty.
wxString Publish(const wxString& temp, const wxString& folder, int number, PLOTFILE& header)
{
    for (int tries = 0; tries < MaxNameTries; ++tries)
    {
        const wxString path = SpoolName(folder, number);
        if (!PathFits(path))
            return wxString();
        if (link(temp.utf8_str().data(), path.utf8_str().data()) == 0)
        {
            unlink(temp.utf8_str().data());
            return path;
        }
        if (errno != EEXIST)
            return wxString();
        number = NextNumber(number);
        header.SetName(SpoolName(folder, number));
        const int fd = open(temp.utf8_str().data(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool patched = fd >= 0 && pwrite(fd, &header, sizeof header, 0) == ssize_t(sizeof header);
        if (fd >= 0 && close(fd) != 0)
            return wxString();
        if (!patched)
            return wxString();
    }
    return wxString();
}
} // namespace

void COutputDlg::CommandSets(wxString& hpgl, wxString& dmpl)
{
    const wxString hpglBegin = GetHPGLBegin(), hpglEnd = GetHPGLEnd(), hpglMove = GetHPGLMoveTo(),
                   hpglLine = GetHPGLLineTo();
    const wxString dmplBegin = GetDMPLBegin(), dmplEnd = GetDMPLEnd(), dmplMove = GetDMPLMoveTo(),
                   dmplLine = GetDMPLLineTo();
    hpgl = CPlotter::MakeCommand(hpglBegin, hpglEnd, hpglMove, hpglLine, wxS("SP"));
    dmpl = CPlotter::MakeCommand(dmplBegin, dmplEnd, dmplMove, dmplLine, wxS("SP"));
}

void COutputDlg::OpenFileError()
{
    ShowMessageBox(_("Open file error!"), _("Information"), wxOK, this);
}

void COutputDlg::MakePlotPolylines(CPolylineIArray* out, int* width, int* length)
{
    out->Destroy();
    const PLOTTERCONFIG config = *GetPlotter();
    if (width)
        *width = config.GetBlockWidth();
    if (length)
        *length = config.GetBlockLength();
    const bool slot = IsSlot();
    CGarment* garment = Garment();
    const wxString base = garment ? garment->GetSizeGrid()->GetPrimary(false) : wxString();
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

    const wxString folder = netFolder ? CUserTempFolder::Get() : CUserTempFolder::SubFolder(wxS("PlotFiles"));
    // The job is written under a hidden name and shows under its own only
    // when whole, so that a plot thread playing the folder never takes it
    // half written.
    int number = 0;
    const wxString temp = folder.empty() ? wxString() : NewHiddenFile(folder, number);
    if (temp.empty() || !PathFits(SpoolName(folder, number)))
    {
        if (!temp.empty())
            wxRemoveFile(temp);
        OpenFileError();
        return false;
    }
    wxString hpgl, dmpl;
    CommandSets(hpgl, dmpl);
    CPlotter plotter;
    if (!plotter.Open(config, temp, hpgl, dmpl, false))
    {
        wxRemoveFile(temp);
        OpenFileError();
        return false;
    }
    CPolylineIArray lines;
    int width = 0, length = 0, across = 0, along = 0;
    MakePlotPolylines(&lines, &width, &length);
    lines.CalcuBlocks(width, length, &across, &along, nullptr, nullptr);
    header.SetName(SpoolName(folder, number));
    header.m_nFirstBlock = 0;
    header.m_nLastBlock = across * along - 1;

    bool written = plotter.SendData(&header, int(sizeof header));
    written = plotter.SendData(&config, int(sizeof config)) && written;
    written = plotter.Begin() && written;
    written = lines.Draw(&plotter) && written;
    written = plotter.End() && written;
    lines.Destroy();
    // A job that is not whole never reaches a player.
    const wxString path = plotter.Close() && written ? Publish(temp, folder, number, header) : wxString();
    if (path.empty())
    {
        wxRemoveFile(temp);
        OpenFileError();
        return false;
    }
    files.Add(path);
    return true;
}

bool COutputDlg::WritePlotFile(const wxString& path)
{
    const PLOTTERCONFIG config = *GetPlotter();
    if (!PathFits(path))
    {
        OpenFileError();
        return false;
    }
    if (wxFileExists(path))
        wxRemoveFile(path);
    wxString hpgl, dmpl;
    CommandSets(hpgl, dmpl);
    CPlotter plotter;
    if (!plotter.Open(config, path, hpgl, dmpl, false))
    {
        OpenFileError();
        return false;
    }
    bool written = plotter.Begin();
    CPolylineIArray lines, block;
    int width = 0, length = 0, across = 0, along = 0;
    MakePlotPolylines(&lines, &width, &length);
    lines.CalcuBlocks(width, length, &across, &along, nullptr, nullptr);
    // The strips across the paper follow one another along it.
    for (int i = 0; i < across && written; ++i)
        for (int j = 0; j < along && written; ++j)
        {
            lines.Trim(i, j, &block, float(length), float(width), &config);
            block.Offset(RoundToInt(double(i) * along * length), RoundToInt(-double(i) * width));
            written = block.Draw(&plotter);
            block.Destroy();
        }
    lines.Destroy();
    written = plotter.End() && written;
    if (!plotter.Close() || !written)
    {
        wxRemoveFile(path);
        OpenFileError();
        return false;
    }
    return true;
}

// "&A4 print": the ticked markers printed on paper, each as its own
// document, in one of five zoom modes.
#include <cstdio>
#include <functional>
#include <memory>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MarkApp.h"
#include "mark/output/MarkPrintLayout.h"
#include "mark/output/MarkPrinter.h"
#include "mark/output/MarkPrintout.h"
#include "mark/output/MaterialFileName.h"
#include "mark/output/MyPrintDialog.h"
#include "mark/output/PlotMarkDlg.h"
#include "output/PlotFile.h"
#include "output/PlotList.h"
#include "output/PolylineIArray.h"
#include "platform/FileSet.h"
#include "platform/MessageBox.h"
#include "platform/SettingsNotSaved.h"
#include "platform/Translated.h"

namespace {
using Measure = CMarkPrintLayout::Measure;

// The entry's marker built at a text zoom: its plot data, its information
// table and the plot's extent.
struct Built
{
    CPolylineIArray plot;
    CPolylineIArray table;
    int width = 0;
    int height = 0;
};

bool Build(CPlotMarkDlg& dialog, const PLOTFILE& entry, float zoom, Built& out)
{
    out.table.Destroy();
    return dialog.BuildPlotData(entry.GetName(), entry.m_bRotate90 != 0, entry.m_bVertMirror != 0, &out.plot,
                                &out.table, nullptr, nullptr, zoom) &&
           CMarkPrintLayout::Extent(out.plot, out.width, out.height);
}

// Prints the entry's marker as one document laid out by `layout`, once the
// marker is known to have something to print; a printer that fails sets
// `failed`, and `failure` to why.
bool PrintOne(CPlotMarkDlg& dialog, const wxPrintData& data, const PLOTFILE& entry, int copies,
              std::function<bool(const Measure&, CMarkPrintLayout&)> layout, bool& failed, wxString& failure)
{
    failed = false;
    failure.clear();
    Built probe;
    const int resolution = dialog.GetDeviceConfig().m_nResolution;
    if (resolution <= 0 || !Build(dialog, entry, 1.0f, probe))
        return false;
    const wxString title = wxString::Format(Translated("排料单：%s"), CPiece::ShownMaterial(entry.GetName()));
    CMarkPrintout printout(title, copies,
                           [resolution, layout](const Measure& given, CMarkPrintLayout& out) {
                               Measure m = given;
                               m.resolution = resolution;
                               return layout(m, out);
                           });
    failed = !CMarkPrinter::Print(&dialog, printout, data, &failure);
    return !failed;
}

// FitWidth (the marker's height across, by the printer's pixels an inch
// in y) or FitLength (its length along, in x) made `cm` on paper: built once
// to find the text zoom, once more with it.
bool LayoutFitted(CPlotMarkDlg& dialog, const PLOTFILE& entry, float cm, bool along, const Measure& m,
                  CMarkPrintLayout& out)
{
    const int ppi = along ? m.ppiX : m.ppiY;
    const auto extent = [along](const Built& b) { return along ? b.width : b.height; };
    Built first, built;
    if (!Build(dialog, entry, 1.0f, first))
        return false;
    const float s = CMarkPrintLayout::FitScale(ppi, cm, extent(first));
    if (!(s > 0) || !Build(dialog, entry, CMarkPrintLayout::TextZoom(s), built))
        return false;
    const float scale = CMarkPrintLayout::FitScale(ppi, cm, extent(built));
    return along ? out.FitLength(m, built.plot, built.table, scale) : out.FitWidth(m, built.plot, built.table, scale);
}

// The markers of the current task: the file names of the markers printed
// are decided over all of them, so that a marker keeps its file name
// whichever are ticked.
wxArrayString TaskMarkers()
{
    wxArrayString names;
    CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp);
    if (CMarkData* task = app ? app->GetMarkDataManage().GetMarkData() : nullptr)
        task->GetMarksName(&names);
    return names;
}

// With several documents for one file, each gets a file of its own named
// after its marker (its text of CMaterialFileName::Texts), so that none
// replaces another.
wxPrintData DocumentData(const wxPrintData& data, const wxString& marker, size_t documents)
{
    wxPrintData own(data);
    if (documents < 2 || !CMarkPrinter::IsToFile(data))
        return own;
    wxFileName file(data.GetFilename());
    file.SetName(file.GetName() + wxS("-") + marker);
    own.SetFilename(file.GetFullPath());
    return own;
}
} // namespace

void CPlotMarkDlg::OnA4Print(wxCommandEvent&)
{
    wxPrintData stored;
    int mode = 0;
    float value = 18.0f;
    wxString ratio;
    CSetting::GetPrintData(stored, mode, value, ratio);
    CMyPrintDialog dialog(this, &stored, mode, value, ratio);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxPrintData& data = dialog.GetZoom(mode, value, ratio);
    // Kept before anything is printed, so a failing printer loses nothing;
    // settings that cannot be kept are said, and the print goes on with
    // what was chosen.
    if (!CSetting::SetPrintData(data, mode, value, ratio))
        ShowSettingsNotSaved(CSetting::GetPrintFile(), false, this);
    std::unique_ptr<wxDC> dc(dialog.GetPrintDC());

    int a = 1, b = 1;
    std::sscanf(ratio.utf8_str(), "%d:%d", &a, &b);
    const float q = b != 0 ? float(a) / float(b) : 0.0f;
    const int copies = data.GetNoCopies();
    wxPlotList list;
    BuildPlotList(list);
    wxArrayString markers;
    for (const PLOTFILE& entry : list)
        markers.Add(entry.GetName());
    const wxArrayString names = CMaterialFileName::Texts(markers, TaskMarkers());
    // The files that the print would replace (the file system decides
    // which name is whose, also without regard to letter case) are asked
    // about once; No prints nothing.
    wxArrayString existing;
    for (size_t k = 0; k < list.GetCount(); ++k)
    {
        const wxPrintData own = DocumentData(data, names[k], list.GetCount());
        if (CMarkPrinter::IsToFile(own) && wxFileExists(own.GetFilename()) &&
            existing.Index(own.GetFilename()) == wxNOT_FOUND)
            existing.Add(own.GetFilename());
    }
    if (!existing.empty() &&
        ShowMessageBox(wxString::Format(_("The folder already holds files of these names:\n%s\nReplace them with "
                                          "the printed markers?"),
                                        CFileSet::Listed(existing)),
                       _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    // What this run wrote, and each marker whose printer failed.
    wxString written, failures;
    for (size_t k = 0; k < list.GetCount(); ++k)
    {
        const PLOTFILE& entry = list[k];
        const wxPrintData own = DocumentData(data, names[k], list.GetCount());
        m_printFailed = false;
        m_printFailure.clear();
        bool printed = false;
        switch (mode)
        {
        case 0:
            printed = PrintFitPaper(own, entry, copies);
            break;
        case 1:
            printed = PrintFitWidth(own, entry, copies, value);
            break;
        case 2:
            printed = PrintFitLength(own, entry, copies, value);
            break;
        case 3:
            printed = PrintRealSize(own, entry, copies);
            break;
        default:
            printed = PrintCustom(own, entry, copies, q);
            break;
        }
        const bool toFile = CMarkPrinter::IsToFile(own);
        if (printed && toFile)
            written += wxS("\n") + own.GetFilename();
        else if (m_printFailed)
        {
            const wxString marker = CPiece::ShownMaterial(entry.GetName());
            wxString failure = toFile ? wxString::Format(_("The marker %s could not be printed into:\n%s"), marker,
                                                         own.GetFilename())
                                      : wxString::Format(_("The marker %s could not be printed."), marker);
            if (!m_printFailure.empty())
                failure << wxS("\n") << m_printFailure;
            failures << (failures.empty() ? wxS("") : wxS("\n\n")) << failure;
        }
    }
    list.Empty();
    // Paper comes out of the printer; a file has to be looked for. A file
    // that failed is not listed: an earlier one of that name is left as it
    // was, and is not this run's.
    wxString text;
    if (!written.empty())
        text = _("The marker was printed into:") + written;
    if (!failures.empty())
        text << (text.empty() ? wxS("") : wxS("\n\n")) << failures;
    if (!text.empty())
        ShowMessageBox(text, _("Information"), wxOK | (failures.empty() ? wxICON_INFORMATION : wxICON_WARNING),
                       this);
}

bool CPlotMarkDlg::PrintFitPaper(const wxPrintData& data, PLOTFILE entry, int copies)
{
    return PrintOne(*this, data, entry, copies, [this, entry](const Measure& m, CMarkPrintLayout& out) {
        Built first, built;
        if (!Build(*this, entry, 1.0f, first))
            return false;
        const float g = CMarkPrintLayout::PaperRatio(m, first.width, first.height);
        return g > 0 && Build(*this, entry, 0.1f / g, built) && out.FitPaper(m, built.plot, built.table);
    }, m_printFailed, m_printFailure);
}

bool CPlotMarkDlg::PrintFitWidth(const wxPrintData& data, PLOTFILE entry, int copies, float value)
{
    if (!(value > 0))
        return false;
    return PrintOne(*this, data, entry, copies, [this, entry, value](const Measure& m, CMarkPrintLayout& out) {
        return LayoutFitted(*this, entry, value, false, m, out);
    }, m_printFailed, m_printFailure);
}

bool CPlotMarkDlg::PrintFitLength(const wxPrintData& data, PLOTFILE entry, int copies, float value)
{
    if (!(value > 0))
        return false;
    return PrintOne(*this, data, entry, copies, [this, entry, value](const Measure& m, CMarkPrintLayout& out) {
        return LayoutFitted(*this, entry, value, true, m, out);
    }, m_printFailed, m_printFailure);
}

bool CPlotMarkDlg::PrintRealSize(const wxPrintData& data, PLOTFILE entry, int copies)
{
    return PrintOne(*this, data, entry, copies, [this, entry](const Measure& m, CMarkPrintLayout& out) {
        Built built;
        return Build(*this, entry, 1.0f, built) &&
               out.Tiles(m, built.plot, built.table, float(m.ppiX) / m.resolution, float(m.ppiY) / m.resolution);
    }, m_printFailed, m_printFailure);
}

bool CPlotMarkDlg::PrintCustom(const wxPrintData& data, PLOTFILE entry, int copies, float ratio)
{
    if (!(ratio > 0))
        return false;
    return PrintOne(*this, data, entry, copies, [this, entry, ratio](const Measure& m, CMarkPrintLayout& out) {
        const float sx = float(m.ppiX) / m.resolution * ratio;
        const float sy = float(m.ppiY) / m.resolution * ratio;
        Built built;
        return Build(*this, entry, CMarkPrintLayout::TextZoom(sx), built) && out.Tiles(m, built.plot, built.table, sx, sy);
    }, m_printFailed, m_printFailure);
}

// The outputs of the cut dialog: direct cut and laser cut on a worker
// thread, net cut and net laser cut for the print server, plot files.
#include <errno.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "garvel/marker/MarkData.h"
#include "garvel/piece/Piece.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/CutPolylines.h"
#include "mark/output/MaterialFileName.h"
#include "mark/output/PlotFileSet.h"
#include "mark/output/PlotterView.h"
#include "output/AuriLaser.h"
#include "output/Devices.h"
#include "output/Laser6535.h"
#include "output/LaserJobFile.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/PlotterFile.h"
#include "output/PolylineFArray.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"
#include "output/SpoolWriter.h"
#include "platform/MessageBox.h"
#include "platform/StagedFile.h"
#include "platform/Translated.h"
#include "platform/UserTempFolder.h"
#include "shell/AskPlotFileName.h"
#include "shell/SayNotWritten.h"
#include "shell/ShellFrame.h"
#include "shell/net/PlotCommands.h"

namespace {
// Kind 1 selects the 6535 cutter's laser settings; every other kind, 2 included, falls to the Auri
// settings, the same split CLaserLink makes.
const LASERCONFIG* LaserConfig(int kind)
{
    return kind == 1 ? GetLaser6535Config(false) : GetAuriLaserConfig(false);
}

// One of the two laser cutters, by the dialog's kind.
class CLaserLink
{
public:
    // Both device objects are built whatever the kind; each call below goes to the 6535 object
    // when m_kind is 1 and to the Auri object otherwise, so the caller never branches on the
    // device itself.
    explicit CLaserLink(int kind) : m_kind(kind) {}
    bool Open() { return m_kind == 1 ? m_6535.OpenLink() : m_auri.OpenLink(); }
    bool Download(CPolylineFArray* lines)
    {
        return m_kind == 1 ? m_6535.DownloadData(lines) : m_auri.DownloadData(lines);
    }
    // Only the 6535 run takes an argument, passed here as -1.
    bool Run() { return m_kind == 1 ? m_6535.Run(-1) : m_auri.Run(); }
    bool Close() { return m_kind == 1 ? m_6535.CloseLink() : m_auri.CloseLink(); }

private:
    int m_kind;
    CLaser6535 m_6535;
    CAuriLaser m_auri;
};

// Block numbers are kept zero-based and shown one-based, as material, first block, current page
// and last block; a record with blocks 0 to 3 at page 2 shows "name:[1-3-4]".
wxString PageStatus(const PLOTFILE& record, int page)
{
    return wxString::Format(wxS("%s:[%d-%d-%d]"), CPiece::ShownMaterial(record.GetName()), record.m_nFirstBlock + 1,
                            page + 1, record.m_nLastBlock + 1);
}

// Null when there is no application object or its top window is not a shell frame.
CShellFrame* TopFrame()
{
    return wxTheApp ? dynamic_cast<CShellFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

// The spooled file is handed to the shell frame for the net plot; with no frame to take it, the
// file is deleted rather than left in the temp folder.
void HandOver(const wxString& path)
{
    wxArrayString files;
    files.Add(path);
    if (CShellFrame* frame = TopFrame())
        frame->StartNetPlot(files);
    else
        wxRemoveFile(path);
}
} // namespace

// ---- the GUI steps of a run

void CCutMarkDlg::OnGui(const std::function<void()>& step)
{
    // On the main thread the step runs at once. From the worker it is queued with CallAfter, and
    // the worker waits for it to finish, so the GUI steps of a run keep their order.
    if (wxThread::IsMain())
    {
        step();
        return;
    }
    // The promise is shared with the queued call, so that call can still set it after the worker
    // has stopped waiting.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    CallAfter([step, done] {
        step();
        done->set_value();
    });
    // Polling every 20 ms instead of blocking lets a closing dialog release the worker; after such
    // an early return the step may run later or not at all.
    while (finished.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (m_closing)
            return;
}

int CCutMarkDlg::AskOnGui(const wxString& text, const wxString& caption, long style)
{
    // Starts at wxCANCEL, so a wait cut short by closing reads as a cancel.
    int answer = wxCANCEL;
    OnGui([&] { answer = ShowMessageBox(text, caption, style, this); });
    return answer;
}

// Disables the controls and shows the progress panel; the same call is made again by CutThread and
// LaserThread through OnGui.
void CCutMarkDlg::StartRun()
{
    m_gauge->SetValue(0);
    EnableControls(false);
    // The worker reads the cut orders that the preview edits.
    if (m_preview->GetEditMode() != CPlotterView::EDIT_ZOOM)
        m_preview->SetEditMode(CPlotterView::EDIT_ZOOM);
    m_progress->Show();
    Layout();
}

// m_running is cleared last, so the output handlers keep refusing a new run until the controls are
// enabled again.
void CCutMarkDlg::EndRun()
{
    m_pages.Empty();
    m_progress->Hide();
    Layout();
    EnableControls(true);
    m_running = false;
}

// The label's width changes with each page, so the progress panel's sizer is refitted and laid out
// again.
void CCutMarkDlg::SetStatus(const wxString& text)
{
    m_status->SetLabel(text);
    m_progress->GetSizer()->Fit(m_progress);
    m_progress->Layout();
}

void CCutMarkDlg::OpenFileError(const wxString& path, const wxString& reason)
{
    SayNotWritten(_("Open file error!"), path, reason, this, wxOK | wxICON_INFORMATION);
}

bool CCutMarkDlg::AskReplaceFiles(const wxArrayString& existing)
{
    // The first few names show which set it is.
    const wxString text = wxString::Format(_("The folder already holds plot files of this name:\n%s\nReplace them "
                                             "with the new files? The earlier files of this name that are not "
                                             "written again are deleted."),
                                           CFileSet::Listed(existing));
    // wxNO_DEFAULT makes No the default answer, so a stray Enter keeps the earlier files.
    return ShowMessageBox(text, _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES;
}

// A progress callback: the gauge comes as an untyped pointer and null is ignored; a fraction of
// 0.375 gives 37.5, rounded to a whole percent.
void CCutMarkDlg::CutProgress(float fraction, void* gauge)
{
    if (!gauge)
        return;
    wxGauge* g = static_cast<wxGauge*>(gauge);
    const int value = RoundToInt(double(fraction) * 100);
    // From a worker thread the value is posted to the gauge with CallAfter instead of being set
    // directly.
    if (wxThread::IsMain())
        g->SetValue(value);
    else
        g->CallAfter([g, value] { g->SetValue(value); });
}

// ---- page sizes and lines

CCutMarkDlg::PageSizes CCutMarkDlg::CutterPageSizes(const PLOTTERCONFIG& config) const
{
    // The page width is the leading number of the model string read by wxAtoi, and the length is
    // the block length times 100.
    const CUTCONFIG* c = GetCutConfig();
    const wxString model = c->GetModelString(c->m_nModel);
    const int width = wxAtoi(model);
    const double length = config.m_fBlockLength * 100.0;
    const double r = config.m_nResolution;
    PageSizes s;
    // 0.39370078 turns centimetres into inches, so resolution times inches gives device units;
    // with resolution 1000 and block length 1.5 the length is 150 and ld = 59055.
    s.ld = RoundToInt(r * RoundToInt(length) * 0.39370078);
    s.wd = RoundToInt(r * width * 0.39370078);
    CMarkData* task = Task();
    // With automatic pages the task's page length replaces the block length; 39.37008 folds in the
    // same times-100 step.
    if (task && task->IsAutoPage())
        s.ld = RoundToInt(double(task->GetPageLength()) * r * 39.37008);
    if (r > 0)
    {
        // The centimetre sizes come back from the rounded device sizes, so the strip cut from the
        // material matches the device page: 59055 / 1000 * 2.54 gives about 150 cm. With a
        // resolution of zero, lc and wc keep whatever PageSizes starts them at.
        s.lc = s.ld / r * 2.54;
        s.wc = s.wd / r * 2.54;
    }
    return s;
}

void CCutMarkDlg::LaserPage(double& lc, double& wc) const
{
    const LASERCONFIG* laser = LaserConfig(m_kind);
    // The laser table sizes are scaled by 0.1, and an automatic page uses the task's page length
    // times 100, the same factor as CutterPageSizes.
    lc = laser->m_fTableLength * 0.1;
    wc = laser->m_fTableWidth * 0.1;
    CMarkData* task = Task();
    if (task && task->IsAutoPage())
        lc = double(task->GetPageLength()) * 100;
}

// Page i is the material strip from i*lc to (i+1)*lc centimetres across the full width. Its lines
// are trimmed to the device page and then shifted left by i*ld, so every page starts at x = 0;
// with ld = 59055, page 2 is shifted by -118110.
void CCutMarkDlg::CutterPageLines(const wxString& material, int i, const PageSizes& size,
                                  const PLOTTERCONFIG& config, CPolylineIArray& page)
{
    CPolylineIArray all;
    MakePageLines(material, all, float(i * size.lc), 0, float((i + 1) * size.lc), float(size.wc));
    all.Trim(0, i, &page, float(size.ld), float(size.wd), &config);
    all.Destroy();
    page.Offset(-i * size.ld, 0);
}

// ---- direct output

void CCutMarkDlg::StartWorker(int (*proc)(CCutMarkDlg*))
{
    // A worker from an earlier run is joined before m_worker is replaced, because assigning to a
    // joinable std::thread ends the program. m_running is set before the thread starts, so a
    // second click is refused at once.
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_worker = std::thread(proc, this);
}

void CCutMarkDlg::OnOutput(wxCommandEvent&)
{
    if (m_running)
        return;
    // The page list is built here only to see that something is chosen; the worker builds it again
    // on the GUI thread.
    BuildPageList(m_pages);
    if (m_pages.IsEmpty())
        return;
    m_cancel = false;
    StartRun();
    // Kinds up to 0 are the cutting machine; any other kind goes to the laser thread, which itself
    // accepts only kinds 1 and 2.
    StartWorker(m_kind <= 0 ? &CCutMarkDlg::CutThread : &CCutMarkDlg::LaserThread);
}

int CCutMarkDlg::CutThread(CCutMarkDlg* dlg)
{
    dlg->OnGui([dlg] {
        dlg->m_gauge->SetRange(100);
        dlg->StartRun();
    });
    // Spaces and colons in the time text are replaced with '#' so the text can stand in a file
    // name.
    wxString now = wxNow();
    now.Replace(wxS(" "), wxS("#"));
    now.Replace(wxS(":"), wxS("#"));
    const wxString folder = CUserTempFolder::Get();
    // What keeps every page from being written, and why: no private folder,
    // or a spool path that the header cannot hold.
    wxString unusable, why;
    // An empty folder means there is no private temp folder; errno is read right away, before
    // another call can change it.
    if (folder.empty())
    {
        why = wxSysErrorMsgStr(errno);
        unusable = CUserTempFolder::PathOf();
    }
    const wxString path = folder + wxS("/Output-") + now + wxS(".cut");
    PLOTTERCONFIG config;
    // The cutter configuration is built on the GUI thread through OnGui, like every dialog step
    // the worker needs.
    dlg->OnGui([dlg, &config] { dlg->MakeCutterConfig(config); });
    wxString hpgl, dmpl;
    MakePlotCommands(hpgl, dmpl);
    const PageSizes size = dlg->CutterPageSizes(config);
    PLOTFILE header;
    header.Init();
    header.SetName(path);
    header.m_nFirstBlock = header.m_nLastBlock = 0;
    header.m_fValue = 0.0f;

    wxPlotList pages;
    // The worker loops over its own copy of the list, so later changes to m_pages cannot move it.
    dlg->OnGui([dlg, &pages] {
        dlg->BuildPageList(dlg->m_pages);
        pages = dlg->m_pages;
    });
    // The path is checked against the spool header only when the folder exists; the first reason
    // found is the one reported.
    if (unusable.empty() && !CSpoolWriter::PathFits(path))
    {
        unusable = path;
        why = CSpoolWriter::WhyPathDoesNotFit(path, path);
    }
    const bool usable = unusable.empty();
    for (size_t r = 0; r < pages.GetCount() && !dlg->m_cancel; ++r)
    {
        const PLOTFILE& record = pages[r];
        const wxString material = record.GetName();
        for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock && !dlg->m_cancel; ++i)
        {
            dlg->OnGui([dlg, &record, i] { dlg->SetStatus(PageStatus(record, i)); });
            CPolylineIArray page;
            dlg->CutterPageLines(material, i, size, config, page);
            dlg->OnGui([dlg] { dlg->m_gauge->SetValue(0); });

            CPlotter plotter;
            // Each write runs only if the one before it succeeded. The header and the
            // configuration go out as raw bytes ahead of the drawing. Close runs every time, and a
            // failed close also fails the page.
            bool written = usable && plotter.Open(config, path, hpgl, dmpl, false);
            written = written && plotter.SendData(&header, int(sizeof header));
            written = written && plotter.SendData(&config, int(sizeof config));
            written = written && plotter.Begin();
            written = written && page.Draw(&plotter);
            written = written && plotter.End();
            written = plotter.Close() && written;
            page.Destroy();
            if (!written)
            {
                // A page not written whole is never played.
                const wxString failed = usable ? path : unusable;
                const wxString reason = usable ? plotter.GetError() : why;
                dlg->OnGui([dlg, failed, reason] { dlg->OpenFileError(failed, reason); });
                dlg->m_cancel = true;
                break;
            }
            // The worker waits for the user's OK before each page; the answer itself is not used.
            dlg->AskOnGui(Translated("如果您已经准备好了切割机，请点击“确定”按钮以切割当前页。"), Translated("提示信息"),
                          wxOK | wxICON_INFORMATION);
            wxString reason;
            // No page is played once the dialog is closing. m_cancel is passed by address so
            // playing can stop partway, and CutProgress drives the gauge.
            const bool played = !dlg->m_closing && PlotterFileWithConfig(path, &dlg->m_cancel, &CutProgress,
                                                                         dlg->m_gauge, hpgl, dmpl, &reason);
            // The file is deleted after each page, played or not, so the next page is written anew
            // under the same name.
            if (wxFileExists(path))
                wxRemoveFile(path);
            if (!played)
            {
                // Why the machine did not cut, on the next line; a cancelled
                // page has no reason.
                wxString failed = Translated("切割输出失败！");
                if (!reason.empty())
                    failed << wxS("\n") << reason;
                dlg->AskOnGui(failed, Translated("提示信息"), wxOK | wxICON_INFORMATION);
                dlg->m_cancel = true;
                break;
            }
        }
    }
    // Also catches a file left behind when a break leaves the loop early.
    if (wxFileExists(path))
        wxRemoveFile(path);
    dlg->OnGui([dlg] { dlg->EndRun(); });
    return 0;
}

int CCutMarkDlg::LaserThread(CCutMarkDlg* dlg)
{
    dlg->OnGui([dlg] {
        dlg->m_gauge->SetValue(0);
        dlg->StartRun();
    });
    // The kind is read once, so the whole run uses one device even if the dialog's kind changes.
    const int kind = dlg->m_kind;
    CLaserLink laser(kind);
    const long info = wxOK | wxICON_INFORMATION;
    bool opened = false;
    if (kind == 1 || kind == 2)
    {
        opened = laser.Open();
        if (!opened)
            dlg->AskOnGui(kind == 1 ? _("Failed open laser6535 device !") : _("Failed open auri-laser device !"),
                          _("Information"), info);
    }
    else
    {
        dlg->AskOnGui(Translated("未知设备类型！"), _("Information"), info);
    }
    if (opened)
    {
        double lc = 0, wc = 0;
        wxPlotList pages;
        dlg->OnGui([dlg, &pages, &lc, &wc] {
            dlg->LaserPage(lc, wc);
            dlg->BuildPageList(dlg->m_pages);
            pages = dlg->m_pages;
        });
        bool stop = false;
        for (size_t r = 0; r < pages.GetCount() && !dlg->m_cancel && !stop; ++r)
        {
            const PLOTFILE& record = pages[r];
            CPolylineFArray all;
            // The lines of the whole material are made once, in centimetres, and each page is
            // clipped from them.
            dlg->MakeMaterialFloatLines(record.GetName(), all);
            for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock && !stop; ++i)
            {
                CPolylineFArray page;
                // With lc = 150, page 1 takes x from 150 to 300 and is shifted to start at 0.
                ClipPolylines(all, float(i * lc), 0, float((i + 1) * lc), float(wc), page);
                ShiftPolylines(page, float(-i * lc), 0);
                const int count = int(page.GetCount());
                dlg->OnGui([dlg, &record, i, count] {
                    dlg->SetStatus(PageStatus(record, i));
                    // The gauge counts polylines here; an empty page still gets a range of 1.
                    dlg->m_gauge->SetRange(count > 0 ? count : 1);
                    dlg->m_gauge->SetValue(0);
                });
                dlg->AskOnGui(_("If the laser cut machine is prepared, click the 'OK' button to cut work!"),
                              _("Information"), info);
                // Each step is retried while the user says Yes.
                const auto retry = [&](const std::function<bool()>& step, const wxString& failed) {
                    while (!dlg->m_cancel)
                    {
                        if (step())
                            return true;
                        if (dlg->AskOnGui(failed, _("Information"), wxYES_NO | wxICON_INFORMATION) != wxYES)
                            return false;
                        laser.Close();
                        laser.Open();
                    }
                    return false;
                };
                stop = !retry([&] { return laser.Download(&page); },
                              _("Failed download data !\nPlease check the connection and the machine "
                                "state!\nWill you retry download ?"));
                // The page is emptied after the download and before Run, which works on data
                // already sent.
                page.Empty();
                stop = stop || !retry([&] { return laser.Run(); },
                                      _("Failed process the data !\nPlease check the connection and the "
                                        "machine state!\nWill you retry work ?"));
                // A cancel set during either step ends both loops even when the steps succeeded.
                stop = stop || dlg->m_cancel;
            }
            all.Empty();
        }
    }
    // Closed on every path, including when opening failed.
    laser.Close();
    dlg->OnGui([dlg] { dlg->EndRun(); });
    return 0;
}

// ---- net cut

void CCutMarkDlg::OnNetCut(wxCommandEvent&)
{
    // Net output runs on the GUI thread, with no worker, and closes the dialog when done.
    if (m_running)
        return;
    if (m_kind <= 0)
        NetCut();
    else
        NetLaserCut();
}

// An empty path means the job failed, and the job itself names the file and reason. On success its
// number is kept, and the next CreateInTemp is given it.
bool CCutMarkDlg::SendNetJob(const wxString& path, const CSpoolWriter& job)
{
    if (path.empty())
    {
        OpenFileError(job.GetFailed(), job.GetReason());
        return false;
    }
    m_lastNetNumber = job.GetNumber();
    HandOver(path);
    return true;
}

// Each cutter page becomes its own spool job with the ccf extension, written point by point
// through the plotter and handed to the shell frame.
void CCutMarkDlg::NetCut()
{
    // A flag left by an earlier cancelled run does not stop this one.
    m_cancel = false;
    wxString hpgl, dmpl;
    MakePlotCommands(hpgl, dmpl);
    StartRun();
    PLOTTERCONFIG config;
    MakeCutterConfig(config);
    const PageSizes size = CutterPageSizes(config);
    BuildPageList(m_pages);
    bool failed = false;
    for (size_t r = 0; r < m_pages.GetCount() && !m_cancel && !failed; ++r)
    {
        const PLOTFILE record = m_pages[r];
        for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock && !m_cancel && !failed; ++i)
        {
            SetStatus(PageStatus(record, i));
            CPolylineIArray page;
            CutterPageLines(record.GetName(), i, size, config, page);
            m_gauge->SetRange(page.GetCount() > 0 ? page.GetCount() : 1);
            m_gauge->SetValue(0);

            CSpoolWriter job;
            bool written = job.CreateInTemp(wxString(), wxS("ccf"), m_lastNetNumber);
            PLOTFILE header;
            header.Init();
            // The header names the spool path, or nothing when the job could not be created, in
            // which case nothing further is written.
            header.SetName(written ? job.GetSpoolPath() : wxString());
            header.m_nFirstBlock = header.m_nLastBlock = 0;
            header.m_fValue = 0.0f;
            CPlotter plotter;
            written = written && job.Open(plotter, config, hpgl, dmpl);
            written = written && plotter.SendData(&header, int(sizeof header));
            written = written && plotter.SendData(&config, int(sizeof config));
            written = written && plotter.Begin();
            int pen = 0;
            for (int j = 0; j < page.GetCount() && written && !m_cancel; ++j)
            {
                const CPolylineI& line = *page.GetPolyline(j);
                // A pen command is sent before the first line and whenever the pen changes; pens
                // 1, 1, 2 give SP1 before the first line and SP2 before the third.
                if (j == 0 || line.GetPenNo() != pen)
                {
                    pen = line.GetPenNo();
                    written = plotter.SendData(wxString::Format(wxS("SP%d;"), pen));
                }
                for (int k = 0; k < line.GetCount() && written && !m_cancel; ++k)
                {
                    int x = 0, y = 0;
                    line.GetPoint(k, x, y);
                    // The first point of each line moves without cutting; the rest draw to the
                    // next point.
                    written = k == 0 ? plotter.MoveToDPI(x, y) : plotter.LineToDPI(x, y);
                }
                // The gauge counts finished polylines against the range set from the page's count.
                m_gauge->SetValue(j + 1);
            }
            written = written && plotter.End();
            page.Destroy();
            // A job not written whole is never handed over.
            if (!SendNetJob(job.Finish(plotter, written, &header), job))
            {
                failed = true;
                break;
            }
        }
    }
    EndRun();
    // The dialog closes after a net run whether it succeeded or failed.
    EndModal(wxID_OK);
}

void CCutMarkDlg::NetLaserCut()
{
    m_cancel = false;
    StartRun();
    double lc = 0, wc = 0;
    LaserPage(lc, wc);
    BuildPageList(m_pages);
    // The extension tells the print server which laser the job is for: cmf for kind 1, caf for any
    // other.
    const wxString ext = m_kind == 1 ? wxS("cmf") : wxS("caf");
    bool failed = false;
    for (size_t r = 0; r < m_pages.GetCount() && !m_cancel && !failed; ++r)
    {
        const PLOTFILE record = m_pages[r];
        CPolylineFArray all;
        MakeMaterialFloatLines(record.GetName(), all);
        for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock; ++i)
        {
            SetStatus(PageStatus(record, i));
            CPolylineFArray page;
            ClipPolylines(all, float(i * lc), 0, float((i + 1) * lc), float(wc), page);
            ShiftPolylines(page, float(-i * lc), 0);
            m_gauge->SetRange(page.GetCount() > 0 ? int(page.GetCount()) : 1);
            m_gauge->SetValue(0);
            CSpoolWriter job;
            wxString path;
            // A job whose creation or write fails keeps an empty path, which SendNetJob then
            // reports.
            if (job.CreateInTemp(wxString(), ext, m_lastNetNumber))
            {
                // Through the job's own file (a failure gives the job up).
                const std::string bytes = WritePolylineFArray(page);
                if (job.Write(bytes.data(), bytes.size()))
                    path = job.Publish(nullptr);
            }
            page.Empty();
            if (!SendNetJob(path, job))
            {
                failed = true;
                break;
            }
            // Cancel is checked only after a page has been handed over, so the current page is
            // always sent first.
            if (m_cancel)
                break;
        }
    }
    EndRun();
    EndModal(wxID_OK);
}

// ---- plot files

void CCutMarkDlg::OnWriteFile(wxCommandEvent&)
{
    if (m_running)
        return;
    // The chosen name itself is never written, only the numbered files
    // beside it, with its extension: the question whether to replace those
    // is asked below.
    const wxString chosen = AskPlotFileName(this, false);
    if (!chosen.empty())
        WritePlotFiles(chosen);
}

bool CCutMarkDlg::WritePlotFiles(const wxString& chosen)
{
    const wxFileName split(chosen);
    BuildPageList(m_pages);

    PLOTTERCONFIG config;
    MakeCutterConfig(config);
    // Laser kinds take the laser table into the configuration and pens 1 and 2, the pens
    // GetLineParams uses for lasers.
    if (m_kind >= 1)
    {
        LaserTable(config);
        config.m_nDrawPen = 1;
        config.m_nCutPen = 2;
    }
    PageSizes size;
    if (m_kind <= 0)
        size = CutterPageSizes(config);
    else
    {
        const double r = config.m_nResolution;
        // The cutter formula with the block length times 100 folded into 39.37008, and the width
        // taken from the configuration instead of the model string.
        size.ld = RoundToInt(r * config.m_fBlockLength * 39.37008);
        size.wd = RoundToInt(r * config.m_fWidth * 39.37008);
        CMarkData* task = Task();
        if (task && task->IsAutoPage())
            size.ld = RoundToInt(double(task->GetPageLength()) * r * 39.37008);
        size.lc = size.ld / r * 2.54;
        size.wc = size.wd / r * 2.54;
    }
    // The lines of every chosen page, record by record, found before
    // anything is asked: a run whose pages hold none writes nothing and
    // leaves an earlier set alone.
    std::vector<CPolylineIArray> lines;
    bool anyLines = false;
    {
        wxBusyCursor busy;
        for (const PLOTFILE& record : m_pages)
            for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock; ++i)
            {
                // One entry per page, record by record and block by block; the writing loop below
                // walks the same order with p.
                lines.emplace_back();
                CutterPageLines(record.GetName(), i, size, config, lines.back());
                anyLines = anyLines || lines.back().GetCount() > 0;
            }
    }
    if (!anyLines)
    {
        m_pages.Empty();
        ShowMessageBox(_("None of the chosen pages holds lines: no plot file was written."), _("Information"),
                       wxOK | wxICON_INFORMATION, this);
        return false;
    }

    // The materials as the file names show them, no two alike among all
    // the materials of the task (each row its own, also beside a row shown
    // alike), so that each keeps its file name whichever are ticked.
    wxArrayString shown, names, task;
    for (const PLOTFILE& record : m_pages)
    {
        names.Add(record.GetName());
        shown.Add(CPiece::ShownMaterial(record.GetName()));
    }
    for (const wxString& material : m_rowMaterials)
        task.Add(material);
    const wxArrayString texts = CMaterialFileName::Texts(names, task);
    CPlotFileSet files(split.GetPath(), split.GetName(), split.GetExt());
    for (const wxString& text : texts)
        files.AddMaterial(text);
    const wxArrayString earlier = files.FindExisting();
    if (!earlier.empty() && !AskReplaceFiles(earlier))
    {
        m_pages.Empty();
        return false;
    }
    m_gauge->SetValue(0);
    m_progress->Show();
    Layout();

    wxString hpgl, dmpl;
    MakePlotCommands(hpgl, dmpl);
    m_gauge->SetRange(lines.empty() ? 1 : int(lines.size()));
    m_gauge->SetValue(0);
    // 0.03937008 turns millimetres into inches; with resolution 1000 and a knife extension of 2
    // the knife runs 79 device units further.
    const int knife = RoundToInt(config.m_nResolution * config.m_fKnifeExtend * 0.03937008);
    bool failed = false;
    size_t p = 0;
    for (size_t r = 0; r < m_pages.GetCount() && !failed; ++r)
    {
        const PLOTFILE record = m_pages[r];
        // Files are numbered per material from 1, counting only pages with lines, so an empty page
        // leaves no gap: blocks 0 to 3 with block 1 empty give files 1, 2 and 3.
        int n = 1;
        for (int i = record.m_nFirstBlock; i <= record.m_nLastBlock && !failed; ++i)
        {
            CPolylineIArray& page = lines[p++];
            if (page.GetCount() > 0)
            {
                page.ExtendKnife(config.m_nCutPen, knife);
                m_status->SetLabel(wxString::Format(wxS("%s:[%d-%d]"), shown[r], i + 1, record.m_nLastBlock + 1));
                m_progress->GetSizer()->Fit(m_progress);
                m_progress->Layout();
                // texts[r] belongs to m_pages[r], because both were built in the same order.
                const wxString file = files.GetPath(texts[r], n);
                ++n;
                // Each page is written under a hidden name beside its own,
                // the longer name and so the one that must fit.
                const wxString temp = files.Stage(file);
                wxString reason;
                bool written = false;
                if (temp.empty())
                    reason = CStagedFile::WhyNoHidden(file, errno);
                else if (!CSpoolWriter::PathFits(temp))
                    reason = CSpoolWriter::WhyPathDoesNotFit(file, temp);
                else
                {
                    // The plotter opens the file made by its own name, never
                    // by the hidden one, which another user may take
                    // meanwhile.
                    const wxString writer = files.GetWriterPath(temp);
                    if (writer.empty())
                        reason = CStagedFile::WhyNoHidden(file, errno);
                    else
                    {
                        CPlotter plotter;
                        written = plotter.Open(config, writer, hpgl, dmpl, false);
                        written = written && plotter.Begin();
                        written = written && page.Draw(&plotter);
                        written = written && plotter.End();
                        written = plotter.Close() && written;
                        if (!written)
                            reason = CStagedFile::NamedForUser(plotter.GetError(), writer, temp);
                    }
                }
                if (!written)
                {
                    // A set not written whole is not left behind, and the
                    // files of the earlier set stay as they were.
                    files.Fail(file, reason);
                    failed = true;
                }
            }
            page.Destroy();
            // The gauge steps for every page, empty or not, to match a range of lines.size().
            m_gauge->SetValue(m_gauge->GetValue() + 1);
        }
    }
    // A set that cannot take its names is taken back whole. Either failure
    // names the page and why; what could not be taken back, or not
    // deleted, is said.
    const bool published = !failed && files.Publish(earlier);
    const wxString told = files.Message(
        earlier.empty()
            ? _("The plot files could not be written; no file was written:\n%s")
            : _("The plot files could not be written; the earlier files of this name are left as they were:\n%s"),
        _("The plot files could not be written:\n%s\nThe earlier files of this name are left as they were, "
          "except:\n%s"),
        _("The plot files were written, but:\n%s"));
    if (!told.empty())
        ShowMessageBox(told, _("Information"), wxOK | wxICON_INFORMATION, this);
    m_pages.Empty();
    m_progress->Hide();
    Layout();
    EnableControls(true);
    // Returns true only when the whole set was written and published.
    return published;
}

// The plot dialog: its rows, the plot data of a marker, the plot file of
// "&Write file" with its progress dialog, and the spool files.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/DBM.h"
#include "mark/app/MainFrame.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/output/PlotProgressDlg.h"
#include "output/PlotFile.h"
#include "output/Plotter.h"
#include "output/ScrollCutConfig.h"
#include "platform/UserTempFolder.h"
#include "tests/mark/output/PlotMarkFixture.h"
#include "tests/support/CompletedNames.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoRoom.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TypedInFileDialog.h"
#include "tests/support/PlotJobs.h"
#include "tests/support/UnreachableServer.h"

namespace {
// The plot file's lines, read back.
CPolylineIArray PlotLines(const wxString& path)
{
    CPolylineIArray lines;
    EXPECT_TRUE(lines.LoadFromHPGL(path));
    return lines;
}

// The dashes of a vertical line at x (segments from and to that x).
int VerticalAt(const CPolylineIArray& lines, int x)
{
    int count = 0;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const CPolylineI* l = lines.GetPolyline(i);
        int x1, y1, x2, y2;
        if (l->GetCount() == 2 && l->GetPoint(0, x1, y1) && l->GetPoint(1, x2, y2) && x1 == x && x2 == x)
            ++count;
    }
    return count;
}

// What a plot file of only the begin and end commands holds.
std::string BeginAndEnd(const TempDir& dir)
{
    CPlotter plotter;
    EXPECT_TRUE(plotter.Open(*GetPlotter(), dir.WxFile("empty.plt"), PlotJobs::Commands(), PlotJobs::Commands(), false));
    plotter.Begin();
    plotter.End();
    EXPECT_TRUE(plotter.Close());
    return dir.Read("empty.plt");
}
} // namespace

TEST_F(PlotMarkTest, RowsShowTheBlocksAndSizeAndEditsKeepTheRange)
{
    AddMarker("Second", 8);
    auto d = Open();
    wxGrid* g = d->GetGrid();
    ASSERT_EQ(g->GetNumberRows(), 2);
    EXPECT_EQ(g->GetCellValue(0, 0), "Cloth");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_TOTAL), "8");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_BEGIN), "1");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_STOP), "8");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_SIZE), "750 x 1500");
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_TOTAL), "1");
    EXPECT_EQ(g->GetColLabelValue(7), "W x H (MM)");
    EXPECT_TRUE(g->IsReadOnly(0, CPlotMarkDlg::COL_TOTAL));
    EXPECT_EQ(d->GetId(), 10377);

    // A refresh returns to the whole range; the choice stays.
    Choose(*d, "Cloth", true, 3, 5, true, true);
    d->SetMaterialRow("Cloth", false, true);
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_PLOT), "1");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_BEGIN), "1");
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_ROTATE), "0");
    // A marker the task has not gives no row.
    d->SetMaterialRow("Nothing", false, true);
    EXPECT_EQ(g->GetNumberRows(), 2);
}

TEST_F(PlotMarkTest, CutDrawModeTakesTheMachinesConfigurationAsAPlotterOne)
{
    SCROLLCUTCONFIG* cut = UseCutDraw();
    auto d = Open(1);
    EXPECT_TRUE(d->GetMode());
    const PLOTTERCONFIG made = d->GetDeviceConfig();
    const PLOTTERCONFIG expected = cut->ToPlotterConfig();
    EXPECT_EQ(std::memcmp(&made, &expected, sizeof made), 0);
    EXPECT_EQ(made.m_nKnifePen, 107);
    EXPECT_EQ(wxWindow::FindWindowById(CPlotMarkDlg::ID_SETUP, d.get())->GetLabel(), "&Setup Cut-Draw");

    // Drawing lines and the box with the drawing pen, the outline cut with
    // the knife pen + 100, last.
    CPolylineIArray out;
    int w = 0, l = 0;
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &out, nullptr, &w, &l, 1));
    ASSERT_GT(out.GetCount(), 1);
    EXPECT_EQ(out.GetPolyline(0)->GetPenNo(), 3);
    EXPECT_EQ(out.GetPolyline(out.GetCount() - 1)->GetPenNo(), 107);
    for (int i = 0; i < out.GetCount() - 1; ++i)
        EXPECT_EQ(out.GetPolyline(i)->GetPenNo(), 3) << i;
}

TEST_F(PlotMarkTest, PlotDataHasTheBoxFirstEdgeLinesUpToTheLengthAndTheFit)
{
    auto d = Open();
    CPolylineIArray out;
    int w = 0, l = 0;
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &out, nullptr, &w, &l, 1));
    EXPECT_EQ(w, 80000);
    EXPECT_EQ(l, L);
    using Pts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Points(out)[0], (Pts{{0, 0}, {30000, 0}, {30000, 60000}, {0, 60000}, {0, 0}}));
    EXPECT_FALSE(d->BuildPlotData("Nothing", false, false, &out, nullptr, &w, &l, 1));

    // An edge line at exactly the length is drawn in 1.5 cm dashes with
    // 0.3 cm gaps; one beyond it is not.
    mark->AddEdgeLine(mark->GetMarkLength() * 100);
    mark->AddEdgeLine(80);
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &out, nullptr, &w, &l, 1));
    int dashes = 0;
    for (const Pts& p : Points(out))
        if (p.size() == 2 && p[0].first == 30000 && p[1].first == 30000 && p[0].second >= 8000)
        {
            ++dashes;
            EXPECT_LE(p[1].second - p[0].second, 600);
        }
    // Those above the piece, which is 20 cm wide.
    EXPECT_GE(dashes, (60000 - 8000) / 720);
    EXPECT_EQ(VerticalAt(out, 32000), 0);

    // Fit width: the marker's own, 0 or a text change nothing.
    const auto topOfBox = [&] {
        d->BuildPlotData("Cloth", false, false, &out, nullptr, &w, &l, 1);
        return Points(out)[0];
    };
    d->GetFitWidthCheck()->SetValue(true);
    for (const char* text : {"1.5", "0", "wide"})
    {
        d->GetWidthText()->SetValue(text);
        EXPECT_EQ(topOfBox(), (Pts{{0, 0}, {30000, 0}, {30000, 60000}, {0, 60000}, {0, 0}})) << text;
    }
    d->GetWidthText()->SetValue("1.2");
    EXPECT_EQ(topOfBox(), (Pts{{0, 0}, {30000, 0}, {30000, 48000}, {0, 48000}, {0, 0}}));
    d->GetAdjustLengthCheck()->SetValue(true);
    EXPECT_EQ(topOfBox(), (Pts{{0, 0}, {24000, 0}, {24000, 48000}, {0, 48000}, {0, 0}}));
}

// With the grain mark shown, a piece's size is plotted as the grids show it
// in the user's language: as a piece whose size were so named.
TEST_F(PlotMarkTest, AShownGrainMarkIsPlottedAsTheUserReadsIt)
{
    if (wxTranslations::Get())
        GTEST_SKIP() << "a catalogue is installed already";
    task->EnableShowSize(true);
    task->EnableShowSizeSN(true);
    // A marker of its own for each size, with one piece of it.
    const struct
    {
        const char* marker;
        const char* size;
    } sized[] = {{"Named", "M (F)"}, {"Plain", "M"}, {"Marked", "M顺"}};
    for (const auto& s : sized)
    {
        COneMark* marker = task->AddMark(s.marker);
        marker->SetWidth(1.5f);
        pieces.emplace_back();
        CPieceData& p = pieces.back();
        SewnRectangle(p, "Front", 20, 10);
        p.SetSize(wxString::FromUTF8(s.size));
        marker->AddTargetPiece(&p, false, 1);
        CCurMarkPieces hand = NewInHand(p, 10, 5);
        marker->AddMarkInfo(hand);
    }
    auto d = Open();
    const auto plotted = [&](const char* marker) {
        CPolylineIArray out;
        int w = 0, l = 0;
        EXPECT_TRUE(d->BuildPlotData(marker, false, false, &out, nullptr, &w, &l, 1));
        return Points(out);
    };
    const auto named = plotted("Named");
    // The size is in the plot.
    ASSERT_NE(named, plotted("Plain"));
    ScopedTranslations english(wxS("vestra"), {{"%s顺", "%s (F)"}, {"%s逆", "%s (A)"}});
    ASSERT_TRUE(english.Loaded());
    EXPECT_EQ(plotted("Marked"), named);
}

TEST_F(PlotMarkTest, TheInformationTableStartsOneCentimetrePastTheMarkerAndHasARowEach)
{
    // The comment is a setting of the running program.
    ASSERT_TRUE(Init());
    auto d = Open();
    d->GetMarkInfoCheck()->SetValue(true);
    CPolylineIArray out, info;
    int w = 0, l = 0;
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &out, nullptr, &w, &l, 1));
    using Pts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Points(out)[0], (Pts{{30400, 0}, {31200, 0}}));

    // Rows: the lines across both columns of the table, one more than rows.
    const auto rows = [&] {
        info.Destroy();
        d->BuildPlotData("Cloth", false, false, &out, &info, &w, &l, 1);
        int across = 0;
        for (const Pts& p : Points(info))
            if (p.size() == 2 && p[0].first == 0 && p[1].first == 2 * Cm && p[0].second == p[1].second)
                ++across;
        return across - 1;
    };
    EXPECT_EQ(rows(), 10);
    CDBM* dbm = m_app->GetDBM();
    ASSERT_NE(dbm, nullptr);
    dbm->MarkComment = wxS("Check the stripes");
    dbm->PlotMarkComment = true;
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(rows(), 11);
}

TEST_F(PlotMarkTest, WriteFileLaysTheChosenBlocksOneAfterAnotherWithSplitLinesBetween)
{
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true, 3, 5);
    Choose(*d, "Second", true);
    d->GetSplitLineCheck()->SetValue(true);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("blocks.plt")));
    EXPECT_TRUE(boxes.Shown().empty());
    const CPolylineIArray lines = PlotLines(dir.WxFile("blocks.plt"));
    int x1, y1, x2, y2;
    ASSERT_TRUE(lines.GetBoundRect(x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    // The second marker starts 3 blocks and 2 cm later.
    const int second = 3 * L + 800;
    EXPECT_EQ(x2, second + 8 * Cm);
    bool inGap = false, atSecond = false;
    for (const auto& line : Points(lines))
        for (const auto& p : line)
        {
            inGap = inGap || (p.first > 3 * L && p.first < second);
            atSecond = atSecond || p.first == second;
        }
    EXPECT_FALSE(inGap);
    EXPECT_TRUE(atSecond);
    // Split lines of 1 cm dashes after the first two blocks, none after the
    // last; the second marker has one block.
    EXPECT_EQ(VerticalAt(lines, L), 80000 / 600 + 1);
    EXPECT_EQ(VerticalAt(lines, 2 * L), 80000 / 600 + 1);
    EXPECT_EQ(VerticalAt(lines, 3 * L), 0);

    // No rows chosen: only the begin and end commands.
    Choose(*d, "Cloth", false);
    Choose(*d, "Second", false);
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("none.plt")));
    EXPECT_EQ(dir.Read("none.plt"), BeginAndEnd(dir));

    // A device without a block length since the rows were made: no blocks.
    Choose(*d, "Cloth", true);
    GetPlotter()->m_fBlockLength = 0;
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("noblocks.plt")));
    EXPECT_EQ(dir.Read("noblocks.plt"), BeginAndEnd(dir));
}

TEST_F(PlotMarkTest, ATurnedRowIsTurnedInThePlotFile)
{
    auto d = Open();
    Choose(*d, "Cloth", true, 1, 8, true);
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("turned.plt")));
    int x1, y1, x2, y2;
    ASSERT_TRUE(PlotLines(dir.WxFile("turned.plt")).GetBoundRect(x1, y1, x2, y2));
    // Across the plot lies the marker's length now, not the cloth width.
    EXPECT_LE(y2 - y1, 30000);
    EXPECT_GT(x2 - x1, 30000);
}

namespace {
// Says Quit to the progress dialog, as a user does, when the block
// percentage of that block is shown.
class QuitAtBlock : public wxEventFilter
{
public:
    explicit QuitAtBlock(int block) : m_block(block) { wxEvtHandler::AddFilter(this); }
    ~QuitAtBlock() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_TEXT || event.GetId() != CPlotProgressDlg::ID_BLOCK_PERCENT || m_done)
            return Event_Skip;
        auto* dialog = dynamic_cast<CPlotProgressDlg*>(wxGetTopLevelParent(static_cast<wxWindow*>(event.GetEventObject())));
        if (!dialog || dialog->GetBlockText()->GetValue() != wxString::Format("Plotting block : %d", m_block))
            return Event_Skip;
        filePercent = dialog->GetFilePercent()->GetValue();
        m_done = true;
        wxCommandEvent quit(wxEVT_BUTTON, CPlotProgressDlg::ID_QUIT);
        quit.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(quit);
        return Event_Skip;
    }
    wxString filePercent;

private:
    int m_block;
    bool m_done = false;
};
} // namespace

// A plot stopped in the progress dialog (Yes to its question) writes no
// more blocks and puts nothing in place: an earlier file of the name is left
// as it was, no part of the new one is left, and the user is told which.
TEST_F(PlotMarkTest, QuitAnsweredYesKeepsTheEarlierFileAndLeavesNoPart)
{
    auto d = Open();
    Choose(*d, "Cloth", true, 3, 8);
    for (const bool earlier : {true, false})
    {
        SCOPED_TRACE(earlier ? "over an earlier file" : "where none was");
        const std::string name = earlier ? "earlier.plt" : "new.plt";
        if (earlier)
            dir.Write(name, "an earlier plot");
        MessageBoxRecorder boxes(wxYES);
        QuitAtBlock quit(4);
        EXPECT_FALSE(d->WritePlotFile(dir.WxFile(name)));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, "Are you sure cancel current plot task ?");
        EXPECT_EQ(boxes.Shown()[0].style, long(wxYES_NO | wxICON_QUESTION));
        // The only file is the last, at 100% while its blocks are written.
        EXPECT_EQ(quit.filePercent, "100.000%");
        EXPECT_EQ(boxes.Shown()[1].text,
                  (earlier ? wxString("The plot was stopped; the earlier file of this name is left as it was:\n")
                           : wxString("The plot was stopped; no file was written:\n")) +
                      dir.WxFile(name));
        EXPECT_EQ(boxes.Shown()[1].caption, "Information");
        if (earlier)
            EXPECT_EQ(dir.Read(name), "an earlier plot");
        else
            EXPECT_FALSE(std::filesystem::exists(dir.File(name)));
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
    }
}

TEST_F(PlotMarkTest, ProgressGoesOnAfterNoAndRefusesEverythingAfterYes)
{
    MessageBoxRecorder boxes(wxNO);
    CPlotProgressDlg progress(nullptr);
    EXPECT_TRUE(progress.IsShown());
    EXPECT_TRUE(progress.SetFileCount(0));
    EXPECT_EQ(progress.GetFilePercent()->GetValue(), "0.000%");
    EXPECT_TRUE(progress.SetFileCount(4));
    EXPECT_TRUE(progress.SetFilePos(1));
    EXPECT_EQ(progress.GetFilePercent()->GetValue(), "25.000%");
    EXPECT_TRUE(progress.SetBlockCount(3));
    EXPECT_TRUE(progress.SetBlockNo(7));
    EXPECT_EQ(progress.GetBlockText()->GetValue(), "Plotting block : 7");

    const auto quit = [&] {
        wxCommandEvent e(wxEVT_BUTTON, CPlotProgressDlg::ID_QUIT);
        e.SetEventObject(&progress);
        progress.GetEventHandler()->ProcessEvent(e);
    };
    quit();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_TRUE(progress.SetBlockPos(2));
    EXPECT_TRUE(progress.IsShown());

    boxes.Answer(wxYES);
    quit();
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(progress.IsShown());
    EXPECT_FALSE(progress.SetFileCount(2));
    EXPECT_FALSE(progress.SetBlockCount(2));
    EXPECT_FALSE(progress.SetFileName("x"));
    EXPECT_FALSE(progress.SetBlockNo(1));
    EXPECT_FALSE(progress.SetFilePos(4));
    EXPECT_FALSE(progress.SetBlockPos(3));
    EXPECT_EQ(progress.GetFilePercent()->GetValue(), "25.000%");
    EXPECT_EQ(progress.GetBlockText()->GetValue(), "Plotting block : 7");
}

TEST_F(PlotMarkTest, SpoolFilesOfABatchHaveNamesOfTheirOwn)
{
    for (int i = 0; i < 9; ++i)
        AddMarker(wxString::Format("M%d", i), 8);
    auto d = Open();
    for (int r = 0; r < d->GetGrid()->GetNumberRows(); ++r)
        Choose(*d, d->GetGrid()->GetCellValue(r, 0), true);
    wxArrayString files;
    d->WriteSpoolFiles(false, files);
    ASSERT_EQ(files.size(), 10u);
    std::set<wxString> names(files.begin(), files.end());
    EXPECT_EQ(names.size(), 10u);
    const std::string folder(CUserTempFolder::SubFolder("PlotFiles").utf8_str());
    EXPECT_EQ(PlotJobs::Listed(folder).size(), 10u);
    for (const wxString& f : files)
        EXPECT_EQ(wxFileName(f).GetPath(), wxString::FromUTF8(folder));
}

// A spool job that cannot be written, offline or for the net, is told with
// its file and why, no part of it is left and none is handed on.
TEST_F(PlotMarkTest, ASpoolJobThatCannotBeWrittenIsToldWithItsFileAndWhy)
{
    auto d = Open();
    Choose(*d, "Cloth", true);
    for (const bool net : {false, true})
    {
        SCOPED_TRACE(net ? "net" : "offline");
        const wxString folder = net ? CUserTempFolder::Get() : CUserTempFolder::SubFolder("PlotFiles");
        ASSERT_FALSE(folder.empty());
        CheckSpoolJobFaults(folder, "cpf", [&] {
            wxArrayString files;
            d->WriteSpoolFiles(net, files);
            EXPECT_TRUE(files.empty());
        });
    }
}

// Writing that fails (here: the file size limit) is reported like a failed
// open; the spool files are deleted and none is handed over.
TEST_F(PlotMarkTest, SpoolFilesThatCannotBeWrittenWholeAreDeletedAndReported)
{
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    MessageBoxRecorder boxes;
    wxArrayString files;
    bool plotted = true;
    {
        NoRoom full(300);
        ASSERT_TRUE(full.IsSet());
        d->WriteSpoolFiles(true, files);
        plotted = d->WritePlotFile(dir.WxFile("big.plt"));
    }
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(PlotJobs::Listed(std::string(CUserTempFolder::Get().utf8_str())).empty());
    EXPECT_FALSE(plotted);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_TRUE(boxes.Shown()[0].text.StartsWith("Open file error!\n")) << boxes.Shown()[0].text;
    EXPECT_TRUE(boxes.Shown()[1].text.StartsWith("Open file error!\n")) << boxes.Shown()[1].text;
    EXPECT_TRUE(boxes.Shown()[2].text.StartsWith(
        "The plot file could not be written; no file was written:\n" + dir.WxFile("big.plt") + "\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("big.plt")));
}

// "&Write file" writes beside the chosen file and replaces it only when
// whole: a full disk, a folder in the way or a missing folder leave the
// earlier file as it was and no part of the new one, and say which file and
// why.
TEST_F(PlotMarkTest, WriteFileKeepsTheEarlierFileWhenItFails)
{
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    CheckPlotFileFaults(dir, [&](const wxString& path) { return d->WritePlotFile(path); });
}

// The canvas's plot command opens the dialog; "&Offline print" spools into
// PlotFiles and the offline thread plays the files on the plotter.
// "&Write file" with the print server out of reach: one question, naming
// its address; after No the file is written with the plotter's own
// commands, as it is with no server at all.
TEST_F(PlotMarkTest, WriteFileAsksOnceWhenTheServerCannotBeReached)
{
    AddMarker("Second", 8);
    auto d = Open();
    Choose(*d, "Cloth", true);
    Choose(*d, "Second", true);
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("expected.plt")));
    // No address set: the one prompt for it was cancelled.
    EXPECT_EQ(noServer.asked, 1);

    UnreachableServer server;
    MessageBoxRecorder boxes(wxNO);
    d->Show();
    const wxString chosen = dir.WxFile("plot.plt");
    FileDialogAnswer answer([&](wxFileDialog* f) {
        f->SetPath(chosen);
        Run(10, [&] { return f->GetPath() == chosen; });
        Run(0.1);
        f->EndModal(wxID_OK);
    });
    PressButton(d.get(), CPlotMarkDlg::ID_WRITE_FILE);
    EXPECT_TRUE(answer.Shown());
    ExpectReconnectQuestions(boxes, 1, UnreachableServer::Address());
    EXPECT_EQ(noServer.asked, 1);
    EXPECT_EQ(dir.Read("plot.plt"), dir.Read("expected.plt"));
    EXPECT_EQ(dir.Read("plot.plt").substr(0, 3), "IN;");
}

// "&Write file" gives a name typed without extension ".plt"; the file that
// the name so made replaces is asked about once, after the selector, which
// asks nothing.
TEST_F(PlotMarkTest, WriteFileCompletesTheNameAndAsksOnceAboutTheFileItReplaces)
{
    auto d = Open();
    Choose(*d, "Cloth", true);
    d->Show();
    CheckCompletedNames(dir, {{"Write file", {"x.plt"}, {"x.txt"}, [&](const wxString& typed) {
                                   FileDialogAnswer answer([&](wxFileDialog* f) { TypedInFileDialog(f, typed); });
                                   PressButton(d.get(), CPlotMarkDlg::ID_WRITE_FILE);
                                   EXPECT_TRUE(answer.Shown());
                               }}});
}

TEST_F(PlotMarkTest, TheCanvasOpensTheDialogAndOfflinePrintReachesThePlotter)
{
    ASSERT_TRUE(Init());
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    PlotJobs::UsePlotterPort(dir.File("device.out"));
    GetPlotter()->m_nResolution = 1016;
    CMarkWnd* canvas = frame->GetMarkWnd();
    ASSERT_NE(canvas, nullptr);
    bool opened = false;
    ModalDialogDriver user([&](wxDialog* dialog) {
        auto* plot = dynamic_cast<CPlotMarkDlg*>(dialog);
        ASSERT_NE(plot, nullptr);
        opened = true;
        EXPECT_EQ(plot->GetId(), CPlotMarkDlg::ID_DIALOG);
        EXPECT_FALSE(plot->GetMode());
        EXPECT_EQ(plot->GetTitle(), "Print mark");
        Choose(*plot, "Cloth", true);
        PressButton(plot, CPlotMarkDlg::ID_OFFLINE);
    });
    canvas->PlotMark();
    EXPECT_TRUE(opened);
    // The thread takes the folder away when it has played everything.
    const std::string spool(CMainFrame::SpoolFolder().utf8_str());
    const auto played = [&] {
        return !frame->IsOfflinePlotRunning() &&
               (!std::filesystem::exists(spool) || PlotJobs::Listed(spool).empty());
    };
    Run(30, played);
    EXPECT_TRUE(played());
    EXPECT_GT(std::filesystem::file_size(dir.File("device.out")), 0u);
}

// Typed block ranges are kept inside the marker's blocks; the options are
// live as the mode and "Fit width" say, and stored at once.
TEST_F(PlotMarkTest, TypedRangesAreKeptInsideTheBlocksAndOptionsFollowTheMode)
{
    auto d = Open();
    wxGrid* g = d->GetGrid();
    const auto type = [&](int col, const char* text) {
        g->SetCellValue(0, col, text);
        wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_CHANGED, g, 0, col);
        g->GetEventHandler()->ProcessEvent(e);
        return g->GetCellValue(0, col);
    };
    EXPECT_EQ(type(CPlotMarkDlg::COL_BEGIN, "0"), "1");
    EXPECT_EQ(type(CPlotMarkDlg::COL_BEGIN, "-3"), "1");
    EXPECT_EQ(type(CPlotMarkDlg::COL_BEGIN, "20"), "8");
    EXPECT_EQ(type(CPlotMarkDlg::COL_STOP, "2"), "8");
    EXPECT_EQ(type(CPlotMarkDlg::COL_BEGIN, "5"), "5");
    EXPECT_EQ(type(CPlotMarkDlg::COL_STOP, "3"), "5");
    EXPECT_EQ(type(CPlotMarkDlg::COL_STOP, "6"), "6");

    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(d->GetDeviceChoice()->IsEnabled());
    EXPECT_FALSE(d->GetSpecialCutCheck()->IsEnabled());
    EXPECT_FALSE(d->GetWidthText()->IsEnabled());
    EXPECT_FALSE(d->GetAdjustLengthCheck()->IsEnabled());
    d->GetFitWidthCheck()->SetValue(true);
    d->GetMarkInfoCheck()->SetValue(false);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(d->GetWidthText()->IsEnabled());
    EXPECT_FALSE(d->GetCommentCheck()->IsEnabled());

    auto cut = Open(1);
    cut->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(cut->GetDeviceChoice()->IsEnabled());
    EXPECT_TRUE(cut->GetSpecialCutCheck()->IsEnabled());
    cut->GetSpecialCutCheck()->SetValue(true);
    wxCommandEvent e(wxEVT_CHECKBOX, CPlotMarkDlg::ID_SPECIAL_CUT);
    e.SetInt(1);
    e.SetEventObject(cut->GetSpecialCutCheck());
    cut->GetSpecialCutCheck()->GetEventHandler()->ProcessEvent(e);
    EXPECT_TRUE(CSetting::GetIniBool(wxS("Output"), wxS("SpecialCut"), false));
}

// In cut-draw mode the plot file holds the drawing first, then the knife's
// lines with the knife pen.
TEST_F(PlotMarkTest, CutDrawPlotFilesDrawFirstAndCutWithTheKnife)
{
    UseCutDraw();
    auto d = Open(1);
    Choose(*d, "Cloth", true, 1, 1);
    ASSERT_TRUE(d->WritePlotFile(dir.WxFile("cut.plt")));
    const CPolylineIArray lines = PlotLines(dir.WxFile("cut.plt"));
    std::vector<int> pens;
    for (int i = 0; i < lines.GetCount(); ++i)
        if (pens.empty() || pens.back() != lines.GetPolyline(i)->GetPenNo())
            pens.push_back(lines.GetPolyline(i)->GetPenNo());
    EXPECT_EQ(pens, (std::vector<int>{3, 7}));
}

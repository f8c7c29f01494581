// The output dialog: its lists, the layout of the plot data, the plotter
// polylines and the spool and plot files it writes.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobox.h>

#include "garvel/marker/PieceData.h"
#include "output/PolylineI.h"
#include "platform/UserTempFolder.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/exchange/OutputFixture.h"
#include "tests/support/CompletedNames.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoRoom.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/TypedInFileDialog.h"
#include "tests/support/UnreachableServer.h"

namespace fs = std::filesystem;

namespace {
using Strings = std::vector<std::string>;

std::string Bytes(const wxString& path)
{
    std::ifstream in(fs::path(path.utf8_string()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Strings SpoolNames(const wxString& folder)
{
    Strings names;
    if (folder.empty() || !fs::is_directory(folder.utf8_string()))
        return names;
    for (const auto& e : fs::directory_iterator(folder.utf8_string()))
        if (e.path().extension() == ".cpf")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
} // namespace

TEST_F(OutputTest, OpensWithEverythingChosenAndTheOutputNeedsASizeAndAPiece)
{
    FrontBack();
    COutputDlg& dialog = Open();
    EXPECT_EQ(dialog.GetId(), COutputDlg::ID_DIALOG);
    EXPECT_EQ(Entries(List(COutputDlg::ID_SIZE_RIGHT)), (Strings{"S", "M", "L"}));
    EXPECT_EQ(Entries(List(COutputDlg::ID_PIECE_RIGHT)), (Strings{"Back", "Front"}));
    EXPECT_TRUE(List(COutputDlg::ID_SIZE_LEFT)->IsEmpty());
    EXPECT_TRUE(List(COutputDlg::ID_PIECE_LEFT)->IsEmpty());
    EXPECT_EQ(dynamic_cast<wxRadioBox*>(dialog.FindWindow(COutputDlg::ID_EDITION))->GetSelection(), 0);
    EXPECT_TRUE(dialog.IsSlot());
    wxChoice* devices = dynamic_cast<wxChoice*>(dialog.FindWindow(COutputDlg::ID_DEVICE));
    ASSERT_NE(devices, nullptr);
    wxArrayString all;
    GetAllDevices(all);
    EXPECT_EQ(devices->GetStrings(), all);
    EXPECT_EQ(devices->GetStringSelection(), wxS("Test plotter"));
    EXPECT_EQ(dialog.GetPlotData().GetDataCount(), 6);

    const int outputs[] = {wxID_PRINT, COutputDlg::ID_NET_PRINT, COutputDlg::ID_WRITE_FILE};
    for (int id : outputs)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(COutputDlg::ID_SIZE_ADD_ALL));
    EXPECT_TRUE(Enabled(COutputDlg::ID_SIZE_REMOVE_ALL));
    Press(COutputDlg::ID_SIZE_REMOVE_ALL);
    EXPECT_EQ(Entries(List(COutputDlg::ID_SIZE_LEFT)), (Strings{"S", "M", "L"}));
    EXPECT_EQ(dialog.GetPlotData().GetDataCount(), 0);
    for (int id : outputs)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(COutputDlg::ID_SIZE_ADD_ONE));
    List(COutputDlg::ID_SIZE_LEFT)->SetSelection(1);
    EXPECT_TRUE(Enabled(COutputDlg::ID_SIZE_ADD_ONE));
    Press(COutputDlg::ID_SIZE_ADD_ONE);
    EXPECT_EQ(Entries(List(COutputDlg::ID_SIZE_RIGHT)), (Strings{"M"}));
    for (int id : outputs)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(dialog.GetPlotData().GetDataCount(), 2);

    // Without pieces nothing goes out either.
    Press(COutputDlg::ID_PIECE_REMOVE_ALL);
    for (int id : outputs)
        EXPECT_FALSE(Enabled(id)) << id;
}

// Moved entries go to the end of the other list in their list order; the
// output lists decide the order of the plot data.
TEST_F(OutputTest, MovedEntriesAppendInListOrderAndOrderThePlotData)
{
    FrontBack();
    COutputDlg& dialog = Open();
    Press(COutputDlg::ID_SIZE_REMOVE_ALL);
    wxListBox* left = List(COutputDlg::ID_SIZE_LEFT);
    left->SetSelection(2);
    left->SetSelection(0);
    Press(COutputDlg::ID_SIZE_ADD_ONE);
    EXPECT_EQ(Entries(List(COutputDlg::ID_SIZE_RIGHT)), (Strings{"S", "L"}));
    EXPECT_EQ(Entries(left), (Strings{"M"}));

    // A double click moves the entry clicked.
    left->SetSelection(0);
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, COutputDlg::ID_SIZE_LEFT);
    click.SetEventObject(left);
    left->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Entries(List(COutputDlg::ID_SIZE_RIGHT)), (Strings{"S", "L", "M"}));
    EXPECT_TRUE(left->IsEmpty());

    wxListBox* pieces = List(COutputDlg::ID_PIECE_RIGHT);
    pieces->SetSelection(0);
    Press(COutputDlg::ID_PIECE_REMOVE_ONE);
    Press(COutputDlg::ID_PIECE_ADD_ALL);
    EXPECT_EQ(Entries(pieces), (Strings{"Front", "Back"}));
    Strings order;
    CPieceDataManage& data = dialog.GetPlotData();
    for (int i = 0; i < data.GetDataCount(); ++i)
        order.push_back(std::string((data.GetDataAt(i)->GetSize() + "/" + data.GetDataAt(i)->GetName()).utf8_str()));
    EXPECT_EQ(order, (Strings{"S/Front", "S/Back", "L/Front", "L/Back", "M/Front", "M/Back"}));
}

// Pieces follow one another along the paper, 1 cm apart, each on y = 0,
// all sizes of one piece on top of each other.
TEST_F(OutputTest, PiecesAreLaidAlongThePaperOneCentimetreApart)
{
    Pieces({{"A", 50, 7, 10, 6}, {"B", 0, -3, 20, 8}, {"C", 80, 2, 5, 4}});
    COutputDlg& dialog = Open();
    dynamic_cast<wxRadioBox*>(dialog.FindWindow(COutputDlg::ID_EDITION))->SetSelection(1);
    wxCommandEvent pick(wxEVT_RADIOBOX, COutputDlg::ID_EDITION);
    dialog.GetEventHandler()->ProcessEvent(pick);
    EXPECT_FALSE(dialog.IsSlot());
    EXPECT_EQ(Layout(), (Strings{"A/S 0,0", "B/S 11,0", "C/S 32,0", "A/M 0,0", "B/M 11,0", "C/M 32,0", "A/L 0,0",
                                 "B/L 11,0", "C/L 32,0"}));
    // With the seam lines (1 cm allowance) the pieces are 2 cm wider.
    dynamic_cast<wxRadioBox*>(dialog.FindWindow(COutputDlg::ID_EDITION))->SetSelection(0);
    dialog.GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(Layout()[1], "B/S 13,0");
    EXPECT_EQ(Layout()[2], "C/S 36,0");
}

// A sewing template is laid out like a garment piece, in every size,
// although its plot data carries its name between carriage returns: drawn
// over the Front and reaching above it, it comes out beside the others, in
// the plot data and in the plot file, and "Fit global" shows it whole.
TEST_F(OutputTest, ATemplateIsLaidOutBesideThePiecesAndFitGlobalShowsIt)
{
    Pieces({{"Front", 0, 0, 20, 30}, {"Pocket", 5, 20, 10, 30, true}, {"Back", 40, 0, 25, 30}});
    COutputDlg& dialog = Open();
    ASSERT_EQ(Entries(List(COutputDlg::ID_PIECE_RIGHT)), (Strings{"Back", "Front", "Pocket"}));
    // Seam lines 1 cm wide: Back 27 cm, Front 22 cm, then the template.
    EXPECT_EQ(Layout(), (Strings{"Back/S 0,0", "Front/S 28,0", "\rPocket\r/S 51,0", "Back/M 0,0", "Front/M 28,0",
                                 "\rPocket\r/M 51,0", "Back/L 0,0", "Front/L 28,0", "\rPocket\r/L 51,0"}));
    // No two pieces share any part of the paper.
    CPieceDataManage& data = dialog.GetPlotData();
    Strings overlaps;
    for (int i = 0; i < data.GetDataCount(); ++i)
        for (int j = i + 1; j < data.GetDataCount(); ++j)
        {
            CPieceData* a = data.GetDataAt(i);
            CPieceData* b = data.GetDataAt(j);
            float a1, a2, a3, a4, b1, b2, b3, b4;
            a->GetBoundBox(a1, a2, a3, a4);
            b->GetBoundBox(b1, b2, b3, b4);
            if (a->GetName() != b->GetName() && !(a3 < b1 || b3 < a1 || a4 < b2 || b4 < a2))
                overlaps.push_back((a->GetName() + "/" + a->GetSize() + " " + b->GetName() + "/" + b->GetSize())
                                       .utf8_string());
        }
    EXPECT_EQ(overlaps, Strings{});

    // The plot file read back: its lines fall into three runs along the
    // paper with gaps between them, one run a piece, each as long as the
    // piece and standing on the paper's edge.
    NoServerAddress noServer;
    ASSERT_TRUE(dialog.WritePlotFile(dir.WxFile("pieces.plt")));
    CPolylineIArray back;
    ASSERT_TRUE(back.LoadFromHPGL(dir.WxFile("pieces.plt")));
    struct Extent
    {
        int x1, y1, x2, y2;
    };
    std::vector<Extent> lines;
    for (int i = 0; i < back.GetCount(); ++i)
    {
        Extent r;
        if (back.GetPolyline(i)->GetBoundRect(r.x1, r.y1, r.x2, r.y2))
            lines.push_back(r);
    }
    std::sort(lines.begin(), lines.end(), [](const Extent& a, const Extent& b) { return a.x1 < b.x1; });
    std::vector<Extent> runs;
    for (const Extent& r : lines)
        if (runs.empty() || r.x1 > runs.back().x2)
            runs.push_back(r);
        else
        {
            runs.back().x2 = std::max(runs.back().x2, r.x2);
            runs.back().y1 = std::min(runs.back().y1, r.y1);
            runs.back().y2 = std::max(runs.back().y2, r.y2);
        }
    const double unitsPerCm = 1000 / 2.54;
    EXPECT_EQ(runs.size(), 3u);
    const char* order[] = {"Back", "Front", "\rPocket\r"};
    for (size_t i = 0; i < std::min<size_t>(runs.size(), 3); ++i)
    {
        float x1, y1, x2, y2;
        CPieceData* piece = data.GetData(order[i], "M");
        ASSERT_NE(piece, nullptr);
        piece->GetBoundBox(x1, y1, x2, y2);
        EXPECT_NEAR(runs[i].x1, x1 * unitsPerCm, 2) << i;
        EXPECT_NEAR(runs[i].x2, x2 * unitsPerCm, 2) << i;
        EXPECT_NEAR(runs[i].y1, 0, 2) << i;
        EXPECT_NEAR(runs[i].y2, (y2 - y1) * unitsPerCm, 2) << i;
    }

    // "Fit global": every corner of every piece, its box walked anew, lies
    // inside the preview.
    Press(COutputDlg::ID_FIT_GLOBAL);
    const wxSize window = dialog.GetPreview()->GetClientSize();
    for (int i = 0; i < data.GetDataCount(); ++i)
    {
        float x1, y1, x2, y2;
        data.GetDataAt(i)->GetBoundBox(x1, y1, x2, y2);
        for (const wxPoint p : {At(x1, y1), At(x2, y2)})
        {
            EXPECT_GE(p.x, 0) << i;
            EXPECT_LE(p.x, window.x) << i;
            EXPECT_GE(p.y, 0) << i;
            EXPECT_LE(p.y, window.y) << i;
        }
    }
}

// Plotter units: 2.54 cm at 1000 dots per inch are 1000; the cutting
// outline comes first, the net one with "&Cleanlily", the seam line with
// "&Slot"; texts and the direction mark only for the base size.
TEST_F(OutputTest, PlotPolylinesAreInPlotterUnitsWithTextsOnlyForTheBaseSize)
{
    Pieces({{"Front", 0, 0, 2.54f, 5.08f}});
    COutputDlg& dialog = Open();
    Press(COutputDlg::ID_SIZE_REMOVE_ALL);
    wxListBox* left = List(COutputDlg::ID_SIZE_LEFT);
    left->SetSelection(0);
    left->SetSelection(1);
    Press(COutputDlg::ID_SIZE_ADD_ONE); // S, M
    auto* edition = dynamic_cast<wxRadioBox*>(dialog.FindWindow(COutputDlg::ID_EDITION));
    wxCommandEvent changed(wxEVT_RADIOBOX, COutputDlg::ID_EDITION);

    for (bool slot : {false, true})
    {
        edition->SetSelection(slot ? 0 : 1);
        dialog.GetEventHandler()->ProcessEvent(changed);
        CPolylineIArray lines;
        int width = 0, length = 0;
        dialog.MakePlotPolylines(&lines, &width, &length);
        EXPECT_EQ(width, 39370);
        EXPECT_EQ(length, 393701);

        CPieceData* s = dialog.GetPlotData().GetData("Front", "S");
        CPieceData* m = dialog.GetPlotData().GetData("Front", "M");
        ASSERT_TRUE(s && m);
        EXPECT_GT(s->GetCharName()->GetCount(), 0u);
        const auto outline = [&](CPieceData* p) { return slot ? p->GetSew()->GetCount() : p->GetFrame()->GetCount(); };
        const auto always = [](CPieceData* p) {
            return p->GetFlag()->GetCount() + p->GetInner()->GetCount() + p->GetCharLabel()->GetCount();
        };
        const unsigned texts = m->GetDirect()->GetCount() + m->GetCharGarment()->GetCount() +
                               m->GetCharMaterial()->GetCount() + m->GetCharName()->GetCount() +
                               m->GetCharSize()->GetCount() + m->GetCharShrink()->GetCount();
        EXPECT_GT(texts, 0u);
        EXPECT_EQ(unsigned(lines.GetCount()), outline(s) + always(s) + outline(m) + always(m) + texts) << slot;

        // The first polyline is the first edge of the cutting outline: the
        // net bottom edge is 2.54 cm, the seam line's runs on beyond it.
        int x1, y1, x2, y2;
        ASSERT_TRUE(lines.GetPolyline(0)->GetBoundRect(x1, y1, x2, y2));
        if (slot)
            EXPECT_GT(x2 - x1, 1000);
        else
            EXPECT_EQ(x2 - x1, 1000);
        // All is moved to 0.
        ASSERT_TRUE(lines.GetBoundRect(x1, y1, x2, y2));
        EXPECT_EQ(x1, 0);
        EXPECT_EQ(y1, 0);
    }
}

// A net print writes one spool file into the private folder and hands its
// path, and nothing else, to the net plot thread; the dialog ends.
TEST_F(OutputTest, NetPrintWritesOneSpoolFileAndHandsOnItsPath)
{
    FrontBack();
    RecordingOutputDlg dialog(m_canvas);
    NoServerAddress noServer;
    MessageBoxRecorder boxes;
    ModalDialogDriver user([](wxDialog* d) { PressButton(d, COutputDlg::ID_NET_PRINT); },
                           [&](wxDialog* d) { return d == &dialog; });
    EXPECT_EQ(dialog.ShowModal(), COutputDlg::PRINTED);
    // One prompt for the address, cancelled, serves the whole print.
    EXPECT_EQ(noServer.asked, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(dialog.offlineStarts, 0);
    ASSERT_EQ(dialog.netPlots.size(), 1u);
    ASSERT_EQ(dialog.netPlots[0].size(), 1u);
    const wxString path = dialog.netPlots[0][0];
    const wxString folder = CUserTempFolder::Get();
    EXPECT_EQ(wxFileName(path).GetPath(), folder);
    EXPECT_EQ(SpoolNames(folder), Strings{std::string(wxFileName(path).GetFullName().utf8_str())});

    const std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 396u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x9B\xAC\x78\x52", 4));
    EXPECT_EQ(std::string(bytes.c_str() + 4), path.utf8_string());
    EXPECT_EQ(Int32At(bytes, 260), 0);
    EXPECT_EQ(Int32At(bytes, 264), 0);
    EXPECT_EQ(bytes.substr(268, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(272, 12), std::string("\x01\x00\x00\x00\x00\x00\x80\x3F\x00\x00\x00\x00", 12));
    EXPECT_EQ(bytes.substr(284, 112), std::string(reinterpret_cast<const char*>(GetPlotter()), 112));
    // The device stream: the plot read back whole from the spool file.
    EXPECT_EQ(bytes.substr(396, 3), "IN;");
}

// An offline print writes into "PlotFiles" and starts the offline thread.
TEST_F(OutputTest, OfflinePrintSpoolsIntoPlotFilesAndStartsTheOfflinePlot)
{
    FrontBack();
    RecordingOutputDlg dialog(m_canvas);
    NoServerAddress noServer;
    ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_PRINT); },
                           [&](wxDialog* d) { return d == &dialog; });
    EXPECT_EQ(dialog.ShowModal(), COutputDlg::PRINTED);
    EXPECT_EQ(dialog.offlineStarts, 1);
    EXPECT_TRUE(dialog.netPlots.empty());
    EXPECT_EQ(SpoolNames(CUserTempFolder::SubFolder("PlotFiles")).size(), 1u);
    EXPECT_TRUE(SpoolNames(CUserTempFolder::Get()).empty());
}

// Through the canvas and the main window's offline plot thread the job
// reaches the plotter: what the preview shows is what is plotted.
TEST_F(OutputTest, TheCanvasOpensTheDialogAndTheOfflinePlotReachesThePlotter)
{
    FrontBack();
    NoServerAddress noServer;
    wxString caption;
    ModalDialogDriver user(
        [&](wxDialog* d) {
            caption = d->GetTitle();
            PressButton(d, wxID_PRINT);
        },
        [](wxDialog* d) { return dynamic_cast<COutputDlg*>(d) != nullptr; });
    m_canvas->ShowOutputDlg();
    EXPECT_EQ(caption, wxS("Print pieces"));
    Run(30, [this] { return SpoolNames(CUserTempFolder::SubFolder("PlotFiles")).empty() && fs::exists(dir.File("plotter.out")); });
    Run(0.5);
    CPolylineIArray plotted;
    ASSERT_TRUE(plotted.LoadFromHPGL(dir.WxFile("plotter.out")));
    int x1, y1, x2, y2;
    ASSERT_TRUE(plotted.GetBoundRect(x1, y1, x2, y2));
    // Front (20 + 2 cm seam) and Back (25 + 2) 1 cm apart: 50 cm along.
    EXPECT_NEAR(x2 - x1, 50 * 1000 / 2.54, 3);
}

// Blocks: 20 cm paper in blocks of 30 cm; pieces 30 cm high over 77 cm are
// two blocks across and three along. The spool file plays blocks 0 to 5;
// the plot file lays the two strips one after the other along the paper.
TEST_F(OutputTest, ABigJobIsCutIntoBlocksAndThePlotFileLaysTheStripsAlong)
{
    Pieces({{"A", 0, 0, 20, 30}, {"B", 30, 0, 25, 30}, {"C", 60, 0, 30, 30}});
    PLOTTERCONFIG* config = GetPlotter();
    config->m_fWidth = 0.2f;
    config->m_fBlockLength = 0.3f;
    COutputDlg& dialog = Open();
    auto* edition = dynamic_cast<wxRadioBox*>(dialog.FindWindow(COutputDlg::ID_EDITION));
    edition->SetSelection(1);
    wxCommandEvent changed(wxEVT_RADIOBOX, COutputDlg::ID_EDITION);
    dialog.GetEventHandler()->ProcessEvent(changed);
    NoServerAddress noServer;

    wxArrayString files;
    ASSERT_TRUE(dialog.WriteSpoolFile(true, files));
    ASSERT_EQ(files.size(), 1u);
    const std::string spool = Bytes(files[0]);
    EXPECT_EQ(Int32At(spool, 260), 0);
    EXPECT_EQ(Int32At(spool, 264), 5);

    const wxString plt = dir.WxFile("x.plt");
    ASSERT_TRUE(dialog.WritePlotFile(plt));
    const std::string plot = Bytes(plt);
    EXPECT_EQ(plot.substr(0, 3), "IN;");
    CPolylineIArray back;
    ASSERT_TRUE(back.LoadFromHPGL(plt));
    int x1, y1, x2, y2;
    ASSERT_TRUE(back.GetBoundRect(x1, y1, x2, y2));
    const int w = config->GetBlockWidth(), l = config->GetBlockLength();
    EXPECT_GE(y1, 0);
    EXPECT_LE(y2, w);
    // The second strip starts three blocks along.
    EXPECT_GT(x2, 3 * l);
    EXPECT_LE(x2, 6 * l);
    // hp2xx takes the file too.
    if (fs::exists("/usr/bin/hp2xx"))
    {
        const std::string command =
            "/usr/bin/hp2xx -q -m eps -f " + dir.File("x.eps") + " " + dir.File("x.plt") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_GT(fs::file_size(dir.File("x.eps")), 100u);
    }
}

// "&Write file": a cancelled selector writes nothing and the dialog stays;
// a chosen name gets the device stream alone.
TEST_F(OutputTest, WriteFileAsksForTheNameAndWritesNoHeader)
{
    FrontBack();
    COutputDlg& dialog = Open();
    NoServerAddress noServer;
    wxString message;
    // The toolkit's file chooser, answered once it is on the screen.
    const auto answer = [&](const wxString& path) {
        return [&message, path](wxDialog* d) {
            wxFileDialog* files = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            message = files->GetMessage();
            if (path.empty())
            {
                files->EndModal(wxID_CANCEL);
                return;
            }
            files->SetPath(path);
            Run(10, [&] { return files->GetPath() == path; });
            Run(0.1);
            files->EndModal(wxID_OK);
        };
    };
    {
        DialogScript script;
        script.Then(answer(wxString()));
        Press(COutputDlg::ID_WRITE_FILE);
        EXPECT_EQ(script.Left(), 0u);
    }
    EXPECT_EQ(message, wxS("Choose plotter file name"));
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(noServer.asked, 0);
    EXPECT_FALSE(fs::exists(dir.File("Plotter.plt")));

    const wxString path = dir.WxFile("chosen.plt");
    {
        DialogScript script;
        script.Then(answer(path));
        Press(COutputDlg::ID_WRITE_FILE);
        EXPECT_EQ(script.Left(), 0u);
    }
    EXPECT_TRUE(dialog.IsShown());
    const std::string plot = Bytes(path);
    EXPECT_EQ(plot.substr(0, 3), "IN;");
    CPolylineIArray back;
    EXPECT_TRUE(back.LoadFromHPGL(path));
}

// "&Write file" gives a name typed without extension ".plt"; the file that
// the name so made replaces is asked about once, after the selector, which
// asks nothing.
TEST_F(OutputTest, WriteFileCompletesTheNameAndAsksOnceAboutTheFileItReplaces)
{
    FrontBack();
    Open();
    NoServerAddress noServer;
    CheckCompletedNames(dir, {{"Write file", {"x.plt"}, {"x.txt"}, [&](const wxString& typed) {
                                   DialogScript script;
                                   script.Then([typed](wxDialog* d) {
                                       TypedInFileDialog(dynamic_cast<wxFileDialog*>(d), typed);
                                   });
                                   Press(COutputDlg::ID_WRITE_FILE);
                                   EXPECT_EQ(script.Left(), 0u);
                               }}});
}

// "&Write file" with the print server out of reach: one question, naming
// its address; after No the file is written with the plotter's own
// commands, as it is with no server at all.
TEST_F(OutputTest, WriteFileAsksOnceWhenTheServerCannotBeReached)
{
    FrontBack();
    COutputDlg& dialog = Open();
    NoServerAddress noServer;
    const auto write = [&](const wxString& path) {
        DialogScript script;
        script.Then([path](wxDialog* d) {
            wxFileDialog* files = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            files->SetPath(path);
            Run(10, [&] { return files->GetPath() == path; });
            Run(0.1);
            files->EndModal(wxID_OK);
        });
        Press(COutputDlg::ID_WRITE_FILE);
        EXPECT_EQ(script.Left(), 0u);
    };
    write(dir.WxFile("expected.plt"));
    // No address set: the one prompt for it was cancelled.
    EXPECT_EQ(noServer.asked, 1);

    UnreachableServer server;
    MessageBoxRecorder boxes(wxNO);
    write(dir.WxFile("plot.plt"));
    ExpectReconnectQuestions(boxes, 1, UnreachableServer::Address());
    EXPECT_EQ(noServer.asked, 1);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dir.Read("plot.plt"), dir.Read("expected.plt"));
    EXPECT_EQ(dir.Read("plot.plt").substr(0, 3), "IN;");
}

// A spool job that cannot be written (its folder read-only or a file in its
// place, a full disk, a path the header cannot hold) is told with its file
// and why, no part of it is left, and the main window's thread is started
// with nothing to do: an empty list goes on.
TEST_F(OutputTest, ASpoolFileThatCannotBeMadeIsReportedAndNothingIsHandedOn)
{
    FrontBack();
    NoServerAddress noServer;
    for (const bool net : {false, true})
    {
        SCOPED_TRACE(net ? "net" : "offline");
        const wxString folder = net ? CUserTempFolder::Get() : CUserTempFolder::SubFolder(wxS("PlotFiles"));
        ASSERT_FALSE(folder.empty());
        CheckSpoolJobFaults(folder, "cpf", [&] {
            RecordingOutputDlg dialog(m_canvas);
            ModalDialogDriver user(
                [net](wxDialog* d) { PressButton(d, net ? int(COutputDlg::ID_NET_PRINT) : int(wxID_PRINT)); },
                [&](wxDialog* d) { return d == &dialog; });
            EXPECT_EQ(dialog.ShowModal(), COutputDlg::PRINTED);
            EXPECT_EQ(dialog.offlineStarts, net ? 0 : 1);
            EXPECT_EQ(dialog.netPlots, net ? std::vector<wxArrayString>{wxArrayString()}
                                           : std::vector<wxArrayString>());
        });
    }

    // A private folder so deep that the spool path would not fit.
    std::string deep = dir.File("runtime");
    while (deep.size() < 250)
    {
        deep += "/deeper-and-deeper";
        fs::create_directory(deep);
        fs::permissions(deep, fs::perms::owner_all);
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", deep.c_str());
    ASSERT_FALSE(CUserTempFolder::Get().empty());
    RecordingOutputDlg dialog(m_canvas);
    MessageBoxRecorder boxes;
    ModalDialogDriver user([](wxDialog* d) { PressButton(d, COutputDlg::ID_NET_PRINT); },
                           [&](wxDialog* d) { return d == &dialog; });
    EXPECT_EQ(dialog.ShowModal(), COutputDlg::PRINTED);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const wxArrayString lines = wxSplit(boxes.Texts()[0], '\n', 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], wxS("Open file error!"));
    EXPECT_TRUE(lines[1].StartsWith(CUserTempFolder::Get() + wxS("/"))) << lines[1];
    EXPECT_EQ(lines[2], wxS("The path ") + lines[1] + wxS(" is longer than 255 bytes."));
    ASSERT_EQ(dialog.netPlots.size(), 1u);
    EXPECT_TRUE(dialog.netPlots[0].empty());
    EXPECT_TRUE(SpoolNames(CUserTempFolder::Get()).empty());
}

// A file whose writing fails (here: the file size limit) is deleted,
// reported, and not handed on.
TEST_F(OutputTest, AFileThatCannotBeWrittenWholeIsDeleted)
{
    FrontBack();
    COutputDlg& dialog = Open();
    NoServerAddress noServer;
    MessageBoxRecorder boxes;
    wxArrayString files;
    bool spooled = true;
    bool plotted = true;
    {
        NoRoom full(300);
        ASSERT_TRUE(full.IsSet());
        spooled = dialog.WriteSpoolFile(true, files);
        plotted = dialog.WritePlotFile(dir.WxFile("cut.plt"));
    }
    EXPECT_FALSE(spooled);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(SpoolNames(CUserTempFolder::Get()).empty());
    EXPECT_FALSE(plotted);
    EXPECT_FALSE(fs::exists(dir.File("cut.plt")));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_TRUE(boxes.Texts()[0].StartsWith(wxS("Open file error!\n"))) << boxes.Texts()[0];
    EXPECT_TRUE(boxes.Texts()[1].StartsWith(
        wxS("The plot file could not be written; no file was written:\n") + dir.WxFile("cut.plt") + wxS("\n")));
}

// "&Write file" writes beside the chosen file and replaces it only when
// whole: a full disk, a folder in the way or a missing folder leave the
// earlier file as it was and no part of the new one, and say which file and
// why.
TEST_F(OutputTest, WriteFileKeepsTheEarlierFileWhenItFails)
{
    FrontBack();
    COutputDlg& dialog = Open();
    NoServerAddress noServer;
    CheckPlotFileFaults(dir, [&](const wxString& path) { return dialog.WritePlotFile(path); });
}

// Spool files are never replaced: a name taken (a job waiting, or a second
// print within the same millisecond) makes the number go up.
TEST_F(OutputTest, TwoPrintsInOneMillisecondGiveTwoFiles)
{
    FrontBack();
    COutputDlg& dialog = Open();
    NoServerAddress noServer;
    const wxString folder = CUserTempFolder::Get();
    using namespace std::chrono;
    const long long now =
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x7FFFFFFF;
    // Jobs waiting under the names of the next half second.
    for (long long n = now; n < now + 500; ++n)
        dir.Write("runtime/garmentcad/" + std::to_string(n) + ".cpf", "waiting");
    wxArrayString first, second;
    ASSERT_TRUE(dialog.WriteSpoolFile(true, first));
    ASSERT_TRUE(dialog.WriteSpoolFile(true, second));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(SpoolNames(folder).size(), 502u);
    for (long long n = now; n < now + 500; ++n)
        EXPECT_EQ(dir.Read("runtime/garmentcad/" + std::to_string(n) + ".cpf"), "waiting") << n;
    // Each header holds the name the job got in the end.
    for (const wxString& path : {first[0], second[0]})
        EXPECT_EQ(std::string(Bytes(path).c_str() + 4), path.utf8_string());
    // Nothing is left under a hidden name.
    for (const auto& e : fs::directory_iterator(folder.utf8_string()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

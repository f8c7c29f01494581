// The cut dialog's grid and page ranges, its cutter configuration and its
// outputs: the direct cut on a cutter whose port is a file, the laser cut
// with a failing download, plot files, and net cuts received by the print
// server's own channels.
#include <X11/keysym.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "garvel/foundation/Setting.h"
#include "garvel/piece/Piece.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/PlotterView.h"
#include "output/Laser6535.h"
#include "output/LaserJobFile.h"
#include "output/PolylineFArray.h"
#include "platform/ProfileFile.h"
#include "platform/UserTempFolder.h"
#include "tests/mark/output/CutOrderFixture.h"
#include "tests/mark/output/GridEditing.h"
#include "tests/mark/output/XInput.h"
#include "tests/shell/net/ChannelKit.h"
#include "tests/support/CompletedNames.h"
#include "tests/support/FileSetRefusals.h"
#include "tests/support/MachinePortLock.h"
#include "tests/support/MessageCatalogue.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/NoRoom.h"
#include "tests/support/NoSerialPorts.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoServerAddress.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/SeamReset.h"
#include "tests/support/TypedInFileDialog.h"

namespace fs = std::filesystem;

namespace {
wxString Cell(CCutMarkDlg& d, int row, int col)
{
    return d.GetGrid()->GetCellValue(row, col);
}

// Types a value into a cell as the grid's editor hands it over.
void Type(CCutMarkDlg& d, int row, int col, const wxString& value)
{
    wxGrid* grid = d.GetGrid();
    grid->SetCellValue(row, col, value);
    wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(event);
}

void Press(CCutMarkDlg& d, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(&d);
    d.GetEventHandler()->ProcessEvent(event);
}

int RowOf(CCutMarkDlg& d, const wxString& name)
{
    for (int r = 0; r < d.GetGrid()->GetNumberRows(); ++r)
        if (d.GetRowMaterial(r) == name)
            return r;
    return -1;
}

template <typename T> T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

const wxString CutPrompt = wxString::FromUTF8("如果您已经准备好了切割机，请点击“确定”按钮以切割当前页。");
} // namespace

class CutOutputTest : public CutOrderTest
{
protected:
    // A marker of the task with one piece whose far edge lies at length cm.
    COneMark* Marker(const wxString& name, float length)
    {
        COneMark* m = name == wxS("Cloth") ? mark : task->AddMark(name);
        m->SetWidth(1.5f);
        if (length > 0)
        {
            pieces.emplace_back();
            CPieceData& p = pieces.back();
            SewnRectangle(p, "P", 40, 30);
            m->AddTargetPiece(&p, false, 100);
            CCurMarkPieces list = NewInHand(p, length - 20, 20);
            m->AddMarkInfo(list);
        }
        return m;
    }

    // "Red": pages 1 and 3 hold a piece, page 2 none.
    void RedWithAGap()
    {
        COneMark* red = Marker(wxS("Red"), 90);
        pieces.emplace_back();
        CPieceData& p = pieces.back();
        SewnRectangle(p, "Q", 40, 30);
        red->AddTargetPiece(&p, false, 100);
        CCurMarkPieces list = NewInHand(p, 270, 20);
        red->AddMarkInfo(list);
    }

    // Pieces of 40 x 30 cm with their far edges at each length on "Cloth".
    void Pieces(const std::vector<float>& ends)
    {
        for (float end : ends)
        {
            CPieceData& p = Piece("P" + std::to_string(int(end)), 40, 30);
            Place(p, end - 20, 20);
        }
    }

    void Select(CCutMarkDlg& d, const wxString& name, int begin, int stop)
    {
        const int row = RowOf(d, name);
        ASSERT_GE(row, 0);
        d.GetGrid()->SetCellValue(row, 1, wxS("1"));
        d.GetGrid()->SetCellValue(row, 3, wxString::Format(wxS("%d"), begin));
        d.GetGrid()->SetCellValue(row, 4, wxString::Format(wxS("%d"), stop));
    }

    // The dialog shown with the pages of "Cloth" from begin to stop chosen.
    void ShowCloth(CCutMarkDlg& d, int begin, int stop)
    {
        Select(d, wxS("Cloth"), begin, stop);
        d.Show();
        Run(0.2);
    }

    // Presses "&Write file" and answers its save dialog with the file of the
    // test folder; the dialog's title.
    wxString WriteFile(CCutMarkDlg& d, const std::string& name)
    {
        const wxString chosen = dir.WxFile(name);
        FileDialogAnswer answer([&](wxFileDialog* f) {
            f->SetPath(chosen);
            Run(10, [&] { return f->GetPath() == chosen; });
            Run(0.1);
            f->EndModal(wxID_OK);
        });
        Press(d, CCutMarkDlg::ID_WRITEFILE);
        EXPECT_TRUE(answer.Shown());
        writeStyle = answer.Style();
        return answer.Title();
    }

    // The names in the test folder that hold "job", hidden ones too, each
    // with its bytes ("<folder>" for a folder).
    std::map<std::string, std::string> JobFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.Path()))
        {
            const std::string name = e.path().filename().string();
            if (name.find("job") != std::string::npos)
                files[name] = e.is_directory() ? std::string("<folder>") : dir.Read(name);
        }
        return files;
    }

    // The cutting machine writes to a file of the test folder.
    void CutterPort(const std::string& port)
    {
        CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Cut"), wxS("Port"), wxString::FromUTF8(port));
        ASSERT_TRUE(InitDevices());
    }

    NoServerAddress noServer;
    // The style of the last Write file's save dialog.
    long writeStyle = 0;
};

TEST_F(CutOutputTest, PageCountsRangesAndThePageList)
{
    Pieces({250});
    Marker(wxS("Two"), 200);
    Marker(wxS("Empty"), 0);
    Marker(wxS("Five"), 480);
    task->SetCurMark(mark);
    CCutMarkDlg d(nullptr, 0);
    ASSERT_EQ(d.GetGrid()->GetNumberRows(), 4);
    const int cloth = RowOf(d, wxS("Cloth")), two = RowOf(d, wxS("Two")), empty = RowOf(d, wxS("Empty")),
              five = RowOf(d, wxS("Five"));
    EXPECT_EQ(Cell(d, cloth, 2), wxS("3"));
    EXPECT_EQ(Cell(d, cloth, 1), wxS("1"));
    EXPECT_EQ(Cell(d, two, 2), wxS("2"));
    EXPECT_EQ(Cell(d, two, 1), wxS("0"));
    EXPECT_EQ(Cell(d, empty, 2), wxS("0"));
    EXPECT_EQ(Cell(d, empty, 3), wxS("0"));
    EXPECT_EQ(Cell(d, empty, 4), wxS("0"));
    EXPECT_EQ(Cell(d, five, 3), wxS("1"));
    EXPECT_EQ(Cell(d, five, 4), wxS("5"));

    // What typing leaves in "Begin page" and "Stop page".
    struct Case
    {
        int row, col;
        const char* typed;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {five, 3, "0", "1"}, {five, 3, "-2", "1"}, {five, 3, "9", "5"}, {five, 3, "3", "3"},
        {five, 4, "2", "3"}, {five, 4, "7", "5"},  {five, 4, "4", "4"}, {empty, 3, "2", "0"},
        {empty, 4, "2", "0"},
    };
    for (const Case& c : cases)
    {
        Type(d, c.row, c.col, wxString::FromUTF8(c.typed));
        EXPECT_EQ(Cell(d, c.row, c.col), wxString::FromUTF8(c.kept)) << c.row << "," << c.col << " " << c.typed;
    }

    // A "1" row without pages is left out.
    d.GetGrid()->SetCellValue(empty, 1, wxS("1"));
    d.GetGrid()->SetCellValue(five, 1, wxS("1"));
    d.GetGrid()->SetCellValue(cloth, 1, wxS("0"));
    wxPlotList list;
    d.BuildPageList(list);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0].GetName(), wxS("Five"));
    EXPECT_EQ(list[0].m_nFirstBlock, 2);
    EXPECT_EQ(list[0].m_nLastBlock, 3);
    EXPECT_EQ(list[0].m_nTag, PLOTFILE::TAG);
    EXPECT_EQ(list[0].m_nValue, 1);
    EXPECT_EQ(list[0].m_fValue, 0.0f);
    EXPECT_EQ(list[0].m_nValue2, 0);
}

// The cut tick turns through the grid's editor and stays "1" or "0".
TEST_F(CutOutputTest, TheCutTickTurnsThroughItsEditor)
{
    Pieces({250});
    task->SetCurMark(mark);
    CCutMarkDlg d(nullptr, 0);
    d.Show();
    Run(0.2);
    const int cloth = RowOf(d, wxS("Cloth"));
    ASSERT_EQ(Cell(d, cloth, 1), wxS("1"));
    Tick(d.GetGrid(), cloth, 1);
    EXPECT_EQ(Cell(d, cloth, 1), wxS("0"));
    Tick(d.GetGrid(), cloth, 1);
    EXPECT_EQ(Cell(d, cloth, 1), wxS("1"));
}

// One click of the pointer on the cut tick of a row that is not selected
// turns it, and the tick stays drawn; the next click turns it back.
TEST_F(CutOutputTest, OneClickTurnsTheCutTickOfARowNotSelected)
{
    Pieces({250});
    Marker(wxS("Red"), 90);
    task->SetCurMark(mark);
    CCutMarkDlg d(nullptr, 0);
    d.Show();
    Run(0.2);
    wxGrid* grid = d.GetGrid();
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    const int cloth = RowOf(d, wxS("Cloth")), red = RowOf(d, wxS("Red"));
    ASSERT_GE(red, 0);
    grid->SetGridCursor(red, 0);
    ASSERT_EQ(Cell(d, cloth, 1), wxS("1"));
    // Nothing clicked yet: the preview is empty.
    EXPECT_EQ(d.GetPreview()->GetMarkName(), wxString());

    PointerClick(input, grid, cloth, 1);
    EXPECT_EQ(Cell(d, cloth, 1), wxS("0"));
    EXPECT_EQ(grid->GetGridCursorRow(), cloth);
    EXPECT_EQ(d.GetPreview()->GetMarkName(), wxS("Cloth"));
    // The cell shows its tick box, not an editor over it.
    EXPECT_FALSE(grid->IsCellEditControlShown());
    PointerClick(input, grid, cloth, 1);
    EXPECT_EQ(Cell(d, cloth, 1), wxS("1"));
    EXPECT_FALSE(grid->IsCellEditControlShown());
    PointerClick(input, grid, red, 1);
    EXPECT_EQ(Cell(d, red, 1), wxS("1"));
    EXPECT_EQ(Cell(d, cloth, 1), wxS("1"));
    // The preview shows the row last clicked; the grid's cursor moved by
    // the keys does not change it.
    EXPECT_EQ(d.GetPreview()->GetMarkName(), wxS("Red"));
    input.Key(XK_Up, true);
    input.Key(XK_Up, false);
    Run(2, [&] { return grid->GetGridCursorRow() == cloth; });
    EXPECT_EQ(grid->GetGridCursorRow(), cloth);
    EXPECT_EQ(d.GetPreview()->GetMarkName(), wxS("Red"));
}

TEST_F(CutOutputTest, ZeroPageLengthGivesNoPages)
{
    Pieces({250});
    task->EnableAutoPage(true);
    task->SetPageLength(0);
    CCutMarkDlg d(nullptr, 0);
    EXPECT_EQ(d.GetPageCount(wxS("Cloth")), 0);
    task->SetPageLength(-1);
    EXPECT_EQ(d.GetPageCount(wxS("Cloth")), 0);
    task->SetPageLength(1.2f);
    EXPECT_EQ(d.GetPageCount(wxS("Cloth")), 3);
}

TEST_F(CutOutputTest, CutterConfigurationComesFromTheModel)
{
    CUTCONFIG& c = *GetCutConfig();
    c.m_nModel = 0;
    ASSERT_EQ(c.GetModelString(0), wxS("160x100"));
    c.SetName(wxS("Knife"));
    c.m_fFactorX = 1.25f;
    c.m_fFactorY = 0.75f;
    c.m_nResolution = 1016;
    c.m_nCutTool = 3;
    c.m_fKnifeExtend = 1.5f;
    CCutMarkDlg d(nullptr, 0);
    PLOTTERCONFIG out;
    d.MakeCutterConfig(out);
    std::string bytes(sizeof out, '\0');
    std::memcpy(&bytes[0], &out, sizeof out);
    EXPECT_FLOAT_EQ(At<float>(bytes, 44), 1.6f);
    EXPECT_FLOAT_EQ(At<float>(bytes, 72), 1.0f);
    EXPECT_EQ(At<int32_t>(bytes, 80), 3);
    EXPECT_EQ(At<int32_t>(bytes, 84), 103);
    EXPECT_EQ(At<uint8_t>(bytes, 92), 0);
    EXPECT_EQ(At<int32_t>(bytes, 32), 0);
    EXPECT_STREQ(bytes.data() + 4, "Knife");
    EXPECT_FLOAT_EQ(At<float>(bytes, 36), 1.25f);
    EXPECT_FLOAT_EQ(At<float>(bytes, 40), 0.75f);
    EXPECT_EQ(At<int32_t>(bytes, 68), 1016);
    EXPECT_FLOAT_EQ(At<float>(bytes, 88), 1.5f);
}

TEST_F(CutOutputTest, WriteFileSkipsEmptyPages)
{
    RedWithAGap();
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Red"), 1, 3);
    ASSERT_EQ(Cell(d, RowOf(d, wxS("Red")), 2), wxS("3"));
    d.Show();
    Run(0.2);
    EXPECT_EQ(WriteFile(d, "job.plt"), wxS("Choose plotter file name"));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().extension() == ".plt")
            files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"job-Red-1.plt", "job-Red-2.plt"}));
    EXPECT_EQ(d.GetGauge()->GetValue(), 3);
    EXPECT_FALSE(d.GetProgress()->IsShown());
    // The status names the last page written and the last page chosen.
    EXPECT_EQ(d.GetStatus()->GetLabel(), wxS("Red:[3-3]"));
    // A device stream without a header.
    const std::string first = dir.Read("job-Red-1.plt");
    ASSERT_GE(first.size(), 4u);
    EXPECT_NE(At<uint32_t>(first, 0), PLOTFILE::TAG);
}

// "&Write file" with the print server out of reach: one question for all
// the pages, naming its address; after No every page is written with the
// cutter's own commands, as it is with no server at all.
TEST_F(CutOutputTest, WriteFileAsksOnceWhenTheServerCannotBeReached)
{
    Pieces({90, 190});
    CCutMarkDlg d(nullptr, 0);
    ShowCloth(d, 1, 2);
    WriteFile(d, "expected.plt");
    // No address set: the one prompt for it was cancelled.
    EXPECT_EQ(noServer.asked, 1);

    UnreachableServer server;
    MessageBoxRecorder boxes(wxNO);
    WriteFile(d, "job.plt");
    ExpectReconnectQuestions(boxes, 1, UnreachableServer::Address());
    EXPECT_EQ(noServer.asked, 1);
    for (const char* page : {"-Cloth-1.plt", "-Cloth-2.plt"})
    {
        SCOPED_TRACE(page);
        const std::string written = dir.Read(std::string("job") + page);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, dir.Read(std::string("expected") + page));
    }
}

// The name typed into the save dialog is never written: the question is
// whether to replace the numbered files of the set, asked once when any of
// them is there. No leaves every file as it was; Yes leaves the new set and
// no file of an earlier, longer run beside it, and no file that only looks
// like one of the set is touched.
TEST_F(CutOutputTest, WriteFileReplacesAnEarlierSetWholeAfterOneQuestion)
{
    Pieces({90, 190, 290, 390});
    Marker(wxS("Red"), 90);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Cloth"), 1, 4);
    Select(d, wxS("Red"), 1, 1);
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxNO);
    WriteFile(d, "job.plt");
    EXPECT_EQ(writeStyle & wxFD_OVERWRITE_PROMPT, 0);
    EXPECT_TRUE(boxes.Shown().empty());
    const std::map<std::string, std::string> first = JobFiles();
    const std::vector<std::string> pages = {"job-Cloth-1.plt", "job-Cloth-2.plt", "job-Cloth-3.plt",
                                            "job-Cloth-4.plt", "job-Red-1.plt"};
    ASSERT_EQ(first.size(), pages.size());
    for (const std::string& page : pages)
        ASSERT_FALSE(first.count(page) == 0 || first.at(page).empty()) << page;

    // The earlier set says which it is; beside it, files of the user that
    // are none of the set's. Its pages named in other letter case are of
    // it: on a memory stick or a share they are the files that the new
    // pages of those names replace.
    const std::vector<std::string> otherCase = {"job-Cloth-1.PLT", "JOB-cloth-3.plt", "Job-Red-1.Plt"};
    for (const std::vector<std::string>* set : {&pages, &otherCase})
        for (const std::string& page : *set)
            dir.Write(page, "earlier " + page);
    for (const char* other :
         {"job.plt", "job-Cloth-0.plt", "job-Cloth-05.plt", "job-Cloth-1.plt.bak", "job-Cloth-x.plt",
          "job-Cloth-.plt", "job-Cloth-1-2.plt", "job-Clothes-1.plt", "jobs-Cloth-1.plt", "xjob-Cloth-1.plt",
          "job-Blue-1.plt", "job-Cloth-5.txt", ".job-Cloth-5.plt", "JOB-Cloth-05.PLT"})
        dir.Write(other, std::string("user ") + other);
    fs::create_directory(dir.File("job-Cloth-6.plt"));
    const std::map<std::string, std::string> earlier = JobFiles();

    // A shorter run: two pages of "Cloth", one of "Red".
    Select(d, wxS("Cloth"), 1, 2);
    WriteFile(d, "job.plt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const MessageBoxRecorder::Box question = boxes.Shown()[0];
    for (const std::vector<std::string>* set : {&pages, &otherCase})
        for (const std::string& page : *set)
            EXPECT_NE(question.text.Find(wxString::FromUTF8(page)), wxNOT_FOUND) << page;
    EXPECT_EQ(question.text.Find(wxS("job-Cloth-05.plt")), wxNOT_FOUND);
    EXPECT_EQ(question.text.Find(wxS("JOB-Cloth-05.PLT")), wxNOT_FOUND);
    EXPECT_EQ(question.style & wxYES_NO, wxYES_NO);
    EXPECT_EQ(JobFiles(), earlier);
    EXPECT_FALSE(d.GetProgress()->IsShown());

    boxes.Clear();
    boxes.Answer(wxYES);
    WriteFile(d, "job.plt");
    EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{question.text}));
    std::map<std::string, std::string> expected = earlier;
    for (const std::vector<std::string>* set : {&pages, &otherCase})
        for (const std::string& page : *set)
            expected.erase(page);
    for (const char* page : {"job-Cloth-1.plt", "job-Cloth-2.plt", "job-Red-1.plt"})
        expected[page] = first.at(page);
    EXPECT_EQ(JobFiles(), expected);
}

// The pages are named after the name typed with its extension, ".plt" for
// a name typed without one; the name itself is never written. The pages
// there are asked about once (the selector asks nothing).
TEST_F(CutOutputTest, WriteFileNamesThePagesWithTheExtensionTypedOrPlt)
{
    Pieces({90});
    CCutMarkDlg d(nullptr, 0);
    ShowCloth(d, 1, 1);
    const auto question = [](const wxArrayString& there) {
        wxArrayString names;
        for (const wxString& path : there)
            names.Add(wxFileName(path).GetFullName());
        return wxS("The folder already holds plot files of this name:\n") + wxJoin(names, '\n', 0) +
               wxS("\nReplace them with the new files? The earlier files of this name that are not written again "
                   "are deleted.");
    };
    CheckCompletedNames(dir, {{"Write file", {"x-Cloth-1.plt"}, {"x-Cloth-1.txt"},
                               [&](const wxString& typed) {
                                   FileDialogAnswer answer([&](wxFileDialog* f) { TypedInFileDialog(f, typed); });
                                   Press(d, CCutMarkDlg::ID_WRITEFILE);
                                   EXPECT_TRUE(answer.Shown());
                               },
                               "x.plt", question}});
}

// Where a page of the earlier set in other letter case is the file that a
// new page takes the name of (a memory stick's file system, blind to case:
// here a second name of the page), the new page stays under both names.
TEST_F(CutOutputTest, WriteFileKeepsANewPageThatAnEarlierNameOfOtherCaseNames)
{
    Pieces({90, 190});
    CCutMarkDlg d(nullptr, 0);
    ShowCloth(d, 1, 2);
    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "job.plt");
    const std::map<std::string, std::string> fresh = JobFiles();
    ASSERT_EQ(fresh.size(), 2u);
    for (const auto& page : fresh)
        dir.Write(page.first, "earlier " + page.first);
    fs::create_symlink("job-Cloth-1.plt", dir.File("JOB-CLOTH-1.PLT"));

    WriteFile(d, "job.plt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find(wxS("JOB-CLOTH-1.PLT")), wxNOT_FOUND);
    EXPECT_EQ(dir.Read("job-Cloth-1.plt"), fresh.at("job-Cloth-1.plt"));
    EXPECT_EQ(dir.Read("JOB-CLOTH-1.PLT"), fresh.at("job-Cloth-1.plt"));
    EXPECT_EQ(dir.Read("job-Cloth-2.plt"), fresh.at("job-Cloth-2.plt"));
    EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
}

// A set that cannot be written whole leaves the earlier set as it was: no
// file of it replaced or deleted, and nothing half written beside it.
TEST_F(CutOutputTest, WriteFileThatFailsLeavesTheEarlierSetAsItWas)
{
    Pieces({90, 190, 290});
    // Its files' paths are longer than a plotter output takes.
    const wxString longName(wxS('L'), 250);
    Marker(longName, 90);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Cloth"), 1, 3);
    d.GetGrid()->SetCellValue(RowOf(d, longName), 1, wxS("0"));
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "job.plt");
    ASSERT_TRUE(boxes.Shown().empty());
    for (const char* page : {"job-Cloth-1.plt", "job-Cloth-2.plt", "job-Cloth-3.plt"})
        dir.Write(page, std::string("earlier ") + page);
    const std::map<std::string, std::string> earlier = JobFiles();
    ASSERT_EQ(earlier.size(), 3u);

    // "Cloth" comes first and its pages are written; the long name fails.
    Select(d, wxS("Cloth"), 1, 2);
    Select(d, longName, 1, 1);
    ASSERT_LT(RowOf(d, wxS("Cloth")), RowOf(d, longName));
    WriteFile(d, "job.plt");
    const std::vector<wxString> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The page that failed, and why.
    EXPECT_EQ(texts[1], wxS("The plot files could not be written; the earlier files of this name are left as they "
                            "were:\n") +
                            dir.WxFile("job-" + std::string(longName.utf8_str()) + "-1.plt") + wxS("\n") +
                            wxSysErrorMsgStr(ENAMETOOLONG));
    EXPECT_EQ(JobFiles(), earlier);
    EXPECT_FALSE(d.GetProgress()->IsShown());
}

// A page's path holds 255 bytes at most, and the page is written under a
// hidden name two bytes longer: a page whose own path or name fits but
// whose hidden one does not is said as such, not as a path or name too long
// of its own.
TEST_F(CutOutputTest, WriteFileSaysWhichPathOfAPageIsTooLong)
{
    const std::string around = dir.File("job-") + "-1.plt";
    ASSERT_LT(around.size() + 10, 254u);
    const struct
    {
        const char* what;
        size_t material; // the material's length
        const char* why;
    } cases[] = {
        {"a path of 254 bytes", 254 - around.size(),
         "The file is written under the hidden name %s beside it until it is whole, and that path is longer than "
         "255 bytes; a shorter name can be written."},
        {"a path of 256 bytes", 256 - around.size(), "The path %s is longer than 255 bytes."},
        {"a name of 254 bytes", 254 - std::string("job--1.plt").size(),
         "The file's own name fits, but not the longer name of the hidden file beside it (\".<name>~\") that "
         "writing it needs: the file system allows no name that long. A shorter name can be written."},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each its own material, so that no page's name is another's.
        const wxString material = wxString(wxUniChar('A' + n++), 1) + wxString(wxS('M'), c.material - 1);
        Marker(material, 90);
        CCutMarkDlg d(nullptr, 0);
        Select(d, material, 1, 1);
        d.Show();
        Run(0.2);
        MessageBoxRecorder boxes;
        WriteFile(d, "job.plt");
        const std::string name = "job-" + std::string(material.utf8_str()) + "-1.plt";
        const wxString path = dir.WxFile(name);
        const wxString hidden = dir.WxFile("." + name + "~");
        wxString why = wxString::FromUTF8(c.why);
        why.Replace(wxS("%s"), n == 1 ? hidden : path);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<wxString>{wxS("The plot files could not be written; no file was written:\n") + path +
                                        wxS("\n") + why});
        EXPECT_TRUE(JobFiles().empty());
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
    }
}

// A page of one material through the faults that every output writing a
// file meets: the page that fails and why, and the earlier page as it was.
TEST_F(CutOutputTest, WriteFileNamesThePageThatFailsAndWhy)
{
    // Pieces enough that the page is longer than a full disk leaves room
    // for.
    Pieces({40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90});
    CCutMarkDlg d(nullptr, 0);
    ShowCloth(d, 1, 1);
    CheckOutputFaults(
        dir, "job-Cloth-1.plt",
        {wxS("The plot files could not be written; the earlier files of this name are left as they were:\n"),
         wxS("The plot files could not be written; no file was written:\n"),
         wxS("The folder already holds plot files of this name:\n")},
        [&](const wxString& page) {
            wxFileName chosen(page);
            chosen.SetFullName(wxS("job.plt"));
            return d.WritePlotFiles(chosen.GetFullPath());
        });
    EXPECT_FALSE(d.GetProgress()->IsShown());
}

// A material whose name a file name cannot hold is written under a text
// that it can ("T/C" as "T_C"), and found by that text again as the earlier
// set. Two materials of the task whose names give the same text both get
// files of their own: the one named so keeps the plain text, the other gets
// "(2)", the same in every run whichever of them are ticked, so that the
// next Write file finds the set again and never takes the other's.
TEST_F(CutOutputTest, WriteFileNamesAMaterialWithATextAFileNameCanHold)
{
    Marker(wxS("T/C"), 90);
    Marker(wxS("T_C"), 70);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("T_C"), 1, 1);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("T/C")), 1, wxS("0"));
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    // "T_C" alone, for comparison.
    WriteFile(d, "plain.plt");
    const std::string plain = dir.Read("plain-T_C-1.plt");
    ASSERT_FALSE(plain.empty());

    d.GetGrid()->SetCellValue(RowOf(d, wxS("T_C")), 1, wxS("0"));
    Select(d, wxS("T/C"), 1, 1);
    WriteFile(d, "job.plt");
    EXPECT_TRUE(boxes.Shown().empty());
    const std::map<std::string, std::string> slash = JobFiles();
    ASSERT_EQ(slash.size(), 1u);
    // "T_C" is a material of the task: "T/C" gets "(2)" even without it.
    ASSERT_EQ(slash.count("job-T_C(2)-1.plt"), 1u);
    const std::string tc = slash.at("job-T_C(2)-1.plt");
    EXPECT_FALSE(tc.empty());
    EXPECT_NE(tc, plain);

    // Again: the set is found, asked about once and replaced.
    dir.Write("job-T_C(2)-1.plt", "earlier");
    WriteFile(d, "job.plt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find(wxS("job-T_C(2)-1.plt")), wxNOT_FOUND);
    EXPECT_EQ(JobFiles(), slash);

    // "T_C" alone into the same folder: its own file, "T/C"'s untouched and
    // nothing asked; then "T/C" alone again leaves "T_C"'s file alone.
    const std::map<std::string, std::string> both = {{"job-T_C-1.plt", plain}, {"job-T_C(2)-1.plt", tc}};
    boxes.Clear();
    d.GetGrid()->SetCellValue(RowOf(d, wxS("T/C")), 1, wxS("0"));
    Select(d, wxS("T_C"), 1, 1);
    WriteFile(d, "job.plt");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(JobFiles(), both);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("T_C")), 1, wxS("0"));
    Select(d, wxS("T/C"), 1, 1);
    dir.Write("job-T_C(2)-1.plt", "earlier");
    WriteFile(d, "job.plt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text.Find(wxS("job-T_C-1.plt")), wxNOT_FOUND);
    EXPECT_EQ(JobFiles(), both);

    // Both materials: neither writes over the other, and the same choice
    // gives the same names again.
    Select(d, wxS("T_C"), 1, 1);
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        boxes.Clear();
        WriteFile(d, "job.plt");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.Find(wxS("job-T_C-1.plt")), wxNOT_FOUND);
        EXPECT_NE(boxes.Shown()[0].text.Find(wxS("job-T_C(2)-1.plt")), wxNOT_FOUND);
        EXPECT_EQ(JobFiles(), both);
    }
}

// Materials shown alike are two materials: the welt's "里料", shown "Lining
// material" in English, beside the user's own "Lining material". Each keeps
// a file name of its own in every run, whichever rows are ticked: the
// user's, named so, "Lining material", the welt's "Lining material(2)"; no
// run asks about or replaces the other's page.
TEST_F(CutOutputTest, WriteFileKeepsMaterialsShownAlikeApart)
{
    ScopedTranslations english(wxS("vestra"), {{"material\x04里料", "Lining material"}});
    ASSERT_TRUE(english.Loaded());
    const wxString welt = CPiece::WeltMaterial(), own = wxS("Lining material");
    Marker(welt, 70);
    Marker(own, 90);
    CCutMarkDlg d(nullptr, 0);
    ASSERT_LT(RowOf(d, welt), RowOf(d, own));
    EXPECT_EQ(Cell(d, RowOf(d, welt), 0), own);
    const auto tick = [&](bool weltTicked, bool ownTicked) {
        d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
        d.GetGrid()->SetCellValue(RowOf(d, welt), 1, weltTicked ? wxS("1") : wxS("0"));
        d.GetGrid()->SetCellValue(RowOf(d, own), 1, ownTicked ? wxS("1") : wxS("0"));
    };
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    tick(true, false);
    WriteFile(d, "job.plt");
    tick(false, true);
    WriteFile(d, "job.plt");
    EXPECT_TRUE(boxes.Shown().empty());
    const std::map<std::string, std::string> both = JobFiles();
    ASSERT_EQ(both.size(), 2u);
    const std::string weltPage = "job-Lining material(2)-1.plt", ownPage = "job-Lining material-1.plt";
    ASSERT_EQ(both.count(weltPage), 1u);
    ASSERT_EQ(both.count(ownPage), 1u);
    EXPECT_NE(both.at(weltPage), both.at(ownPage));

    // Each again, alone and together: asked about its own page only.
    const struct
    {
        bool welt, own;
        std::vector<std::string> asked;
    } runs[] = {{true, false, {weltPage}}, {false, true, {ownPage}}, {true, true, {weltPage, ownPage}}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(std::string(run.welt ? "the welt's " : "") + (run.own ? "the user's" : ""));
        tick(run.welt, run.own);
        boxes.Clear();
        WriteFile(d, "job.plt");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        const wxString question = boxes.Shown()[0].text;
        for (const std::string& page : {weltPage, ownPage})
        {
            const bool asked = std::count(run.asked.begin(), run.asked.end(), page) > 0;
            EXPECT_EQ(question.Find(wxString::FromUTF8(page)) != wxNOT_FOUND, asked) << page;
        }
        EXPECT_EQ(JobFiles(), both);
    }
}

// Chosen pages that hold no lines write nothing: nothing is asked, an
// earlier set stays as it was, and the user is told.
TEST_F(CutOutputTest, WriteFileOfEmptyPagesKeepsTheEarlierSetAndSaysSo)
{
    RedWithAGap();
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Red"), 1, 3);
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "job.plt");
    ASSERT_TRUE(boxes.Shown().empty());
    for (const char* page : {"job-Red-1.plt", "job-Red-2.plt"})
        dir.Write(page, std::string("earlier ") + page);
    const std::map<std::string, std::string> earlier = JobFiles();
    ASSERT_EQ(earlier.size(), 2u);

    Select(d, wxS("Red"), 2, 2);
    WriteFile(d, "job.plt");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const MessageBoxRecorder::Box told = boxes.Shown()[0];
    EXPECT_EQ(told.text, wxS("None of the chosen pages holds lines: no plot file was written."));
    EXPECT_EQ(told.caption, wxS("Information"));
    EXPECT_EQ(told.style & (wxYES_NO | wxCANCEL), 0);
    EXPECT_EQ(JobFiles(), earlier);
    EXPECT_FALSE(d.GetProgress()->IsShown());
}

// A set that cannot take its names (a folder named like one of its files)
// is taken back: every earlier file as it was, no hidden file left, and the
// message names the file in the way.
TEST_F(CutOutputTest, WriteFileThatCannotTakeItsNamesLeavesTheEarlierSetAsItWas)
{
    Pieces({90, 190});
    RedWithAGap();
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Cloth"), 1, 2);
    Select(d, wxS("Red"), 1, 3);
    ASSERT_LT(RowOf(d, wxS("Cloth")), RowOf(d, wxS("Red")));
    d.Show();
    Run(0.2);
    for (const char* page : {"job-Cloth-1.plt", "job-Red-1.plt", "job-Red-2.plt"})
        dir.Write(page, std::string("earlier ") + page);
    fs::create_directory(dir.File("job-Cloth-2.plt"));
    dir.Write("job-Cloth-2.plt/inside", "user");
    const std::map<std::string, std::string> earlier = JobFiles();

    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "job.plt");
    const std::vector<wxString> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].Find(dir.WxFile("job-Cloth-2.plt")), wxNOT_FOUND) << texts[1];
    EXPECT_EQ(JobFiles(), earlier);
    EXPECT_EQ(dir.Read("job-Cloth-2.plt/inside"), "user");
    EXPECT_FALSE(d.GetProgress()->IsShown());
}

// The ways a set can go wrong once its pages are written, through the set's
// calls on names: the earlier set is left as it was where it can be, and
// where it cannot the message says which file is not as it was and where the
// earlier one is kept, or which earlier file could not be deleted.
TEST_F(CutOutputTest, WriteFileSaysWhatASetThatGoesWrongLeaves)
{
    Pieces({90, 190, 290});
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Cloth"), 1, 3);
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "job.plt");
    ASSERT_TRUE(boxes.Shown().empty());
    // The pages of a run, each the same in every run.
    const std::map<std::string, std::string> fresh = JobFiles();
    const std::vector<std::string> pages = {"job-Cloth-1.plt", "job-Cloth-2.plt", "job-Cloth-3.plt"};
    ASSERT_EQ(fresh.size(), pages.size());
    const auto earlierOf = [](const std::string& page) { return "earlier " + page; };
    const auto path = [&](const std::string& name) { return dir.WxFile(name); };
    const wxString failedText = wxS("The plot files could not be written; the earlier files of this name are left "
                                    "as they were:\n");
    const wxString exceptText = wxS("\nThe earlier files of this name are left as they were, except:\n");
    const wxString io = wxSysErrorMsgStr(EIO);

    const struct Case
    {
        const char* what;
        int stop;
        bool noLinks;
        std::set<std::string> cannotTakeName, cannotGetBack, cannotDelete;
        // Each name left and what it holds: "earlier", "new" (the page of
        // the run), the earlier file of another name ("earlier <name>").
        std::map<std::string, std::string> left;
        wxString message;
    } cases[] = {
        {"page 2 of 3 fails",
         3,
         false,
         {"job-Cloth-2.plt"},
         {},
         {},
         {{"job-Cloth-1.plt", "earlier"}, {"job-Cloth-2.plt", "earlier"}, {"job-Cloth-3.plt", "earlier"}},
         failedText + path("job-Cloth-2.plt") + wxS("\n") + io},
        {"no second links, page 3 of 3 fails",
         3,
         true,
         {"job-Cloth-3.plt"},
         {},
         {},
         {{"job-Cloth-1.plt", "earlier"}, {"job-Cloth-2.plt", "earlier"}, {"job-Cloth-3.plt", "earlier"}},
         failedText + path("job-Cloth-3.plt") + wxS("\n") + io},
        {"page 3 fails and page 1 cannot get its earlier file back",
         3,
         false,
         {"job-Cloth-3.plt"},
         {"job-Cloth-1.plt"},
         {},
         {{"job-Cloth-1.plt", "new"},
          {".job-Cloth-1.plt~1", "earlier job-Cloth-1.plt"},
          {"job-Cloth-2.plt", "earlier"},
          {"job-Cloth-3.plt", "earlier"}},
         wxS("The plot files could not be written:\n") + path("job-Cloth-3.plt") + wxS("\n") + io + exceptText +
             path("job-Cloth-1.plt") + wxS(" is not as it was: the earlier file is kept as ") +
             path(".job-Cloth-1.plt~1")},
        {"no second links, page 2 fails and cannot get its earlier file back",
         3,
         true,
         {"job-Cloth-2.plt"},
         {"job-Cloth-2.plt"},
         {},
         {{"job-Cloth-1.plt", "earlier"},
          {".job-Cloth-2.plt~1", "earlier job-Cloth-2.plt"},
          {"job-Cloth-3.plt", "earlier"}},
         wxS("The plot files could not be written:\n") + path("job-Cloth-2.plt") + wxS("\n") + io + exceptText +
             path("job-Cloth-2.plt") + wxS(" is not as it was: the earlier file is kept as ") +
             path(".job-Cloth-2.plt~1")},
        {"a run of two pages, page 3 of the earlier set cannot be deleted",
         2,
         false,
         {},
         {},
         {"job-Cloth-3.plt"},
         {{"job-Cloth-1.plt", "new"}, {"job-Cloth-2.plt", "new"}, {"job-Cloth-3.plt", "earlier"}},
         wxS("The plot files were written, but:\n") + path("job-Cloth-3.plt") + wxS(" could not be deleted")},
        {"no second links, a run of two pages, page 3 cannot be deleted",
         2,
         true,
         {},
         {},
         {"job-Cloth-3.plt"},
         {{"job-Cloth-1.plt", "new"}, {"job-Cloth-2.plt", "new"}, {"job-Cloth-3.plt", "earlier"}},
         wxS("The plot files were written, but:\n") + path("job-Cloth-3.plt") + wxS(" could not be deleted")},
        {"a run of two pages, the hidden copy of page 1 cannot be deleted",
         2,
         false,
         {},
         {},
         {".job-Cloth-1.plt~1"},
         {{"job-Cloth-1.plt", "new"}, {".job-Cloth-1.plt~1", "earlier job-Cloth-1.plt"}, {"job-Cloth-2.plt", "new"}},
         wxS("The plot files were written, but:\n") + path(".job-Cloth-1.plt~1") + wxS(" could not be deleted")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& file : JobFiles())
            fs::remove(dir.File(file.first));
        for (const std::string& page : pages)
            dir.Write(page, earlierOf(page));
        Select(d, wxS("Cloth"), 1, c.stop);
        boxes.Clear();
        {
            FileSetRefusals refusals;
            refusals.noLinks = c.noLinks;
            refusals.cannotTakeName = c.cannotTakeName;
            refusals.cannotGetBack = c.cannotGetBack;
            refusals.cannotDelete = c.cannotDelete;
            WriteFile(d, "job.plt");
        }
        std::map<std::string, std::string> expected;
        for (const auto& l : c.left)
            expected[l.first] = l.second == "earlier" ? earlierOf(l.first)
                                : l.second == "new"   ? fresh.at(l.first)
                                                      : l.second;
        EXPECT_EQ(JobFiles(), expected);
        const std::vector<wxString> texts = boxes.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1], c.message);
        EXPECT_FALSE(d.GetProgress()->IsShown());
    }
}

// Materials whose names differ in letter case only ("Cloth" and "cloth")
// would share one file on a memory stick or a share: the second by name gets
// "(2)", and the files of either are those of that material alone.
TEST_F(CutOutputTest, WriteFileKeepsMaterialsApartThatDifferInLetterCaseOnly)
{
    Pieces({70});
    Marker(wxS("cloth"), 190);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("Cloth"), 1, 1);
    d.Show();
    Run(0.2);
    MessageBoxRecorder boxes(wxYES);
    WriteFile(d, "big.plt");
    d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
    Select(d, wxS("cloth"), 1, 2);
    WriteFile(d, "small.plt");
    EXPECT_TRUE(boxes.Shown().empty());
    // "cloth" has lines on its second page only.
    const std::string big = dir.Read("big-Cloth-1.plt");
    const std::string small = dir.Read("small-cloth(2)-1.plt");
    ASSERT_FALSE(big.empty());
    ASSERT_FALSE(small.empty());
    EXPECT_NE(big, small);

    Select(d, wxS("Cloth"), 1, 1);
    WriteFile(d, "job.plt");
    EXPECT_TRUE(boxes.Shown().empty());
    const std::map<std::string, std::string> both = {{"job-Cloth-1.plt", big}, {"job-cloth(2)-1.plt", small}};
    EXPECT_EQ(JobFiles(), both);
}

TEST_F(CutOutputTest, DirectCutPlaysThePagesInOrderAndLeavesNoSpoolFile)
{
    CutterPort(dir.File("cutter.out"));
    Marker(wxS("A"), 290);
    Marker(wxS("B"), 50);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("A"), 2, 3);
    Select(d, wxS("B"), 1, 1);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
    MessageBoxRecorder boxes;
    std::vector<wxString> statuses;
    // Each prompt notes the status text and tries to close the dialog.
    SetMessageBoxHandler([&](const wxString& text, const wxString&, long, wxWindow*) {
        statuses.push_back(d.GetStatus()->GetLabel());
        EXPECT_FALSE(d.Close());
        EXPECT_TRUE(d.IsRunning());
        // The preview does not edit the cut orders the worker reads.
        wxCommandEvent order(wxEVT_MENU, CCutMarkDlg::ID_SETORDER);
        d.GetEventHandler()->ProcessEvent(order);
        EXPECT_EQ(d.GetPreview()->GetEditMode(), CPlotterView::EDIT_ZOOM);
        return text == CutPrompt ? wxOK : wxOK;
    });
    d.GetPreview()->SetPathView(true);
    d.GetPreview()->SetEditMode(CPlotterView::EDIT_ORDER);
    Press(d, CCutMarkDlg::ID_OUTPUT);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_FALSE(d.GetGrid()->IsEnabled());
    Run(60, [&] { return !d.IsRunning(); });
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(statuses, (std::vector<wxString>{wxS("A:[2-2-3]"), wxS("A:[2-3-3]"), wxS("B:[1-1-1]")}));
    EXPECT_TRUE(d.GetGrid()->IsEnabled());
    EXPECT_FALSE(d.GetProgress()->IsShown());
    // Three jobs in order: A's empty page 2, A's page 3 (its piece 50 to
    // 90 cm into the page), B's page 1 (10 to 50 cm).
    const std::string played = dir.Read("cutter.out");
    std::vector<std::string> jobs;
    for (size_t at = played.find("IN;"); at != std::string::npos;)
    {
        const size_t next = played.find("IN;", at + 3);
        jobs.push_back(played.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(jobs.size(), 3u) << played;
    EXPECT_EQ(jobs[0].find("PD"), std::string::npos) << jobs[0];
    const auto firstX = [](const std::string& job) {
        const size_t pu = job.find("PU", job.find("SP"));
        return pu == std::string::npos ? -1 : std::atoi(job.c_str() + pu + 2);
    };
    EXPECT_GT(firstX(jobs[1]), firstX(jobs[2])) << played;
    EXPECT_GT(firstX(jobs[2]), 0) << played;
    for (const auto& e : fs::directory_iterator(std::string(CUserTempFolder::Get().utf8_str())))
        EXPECT_EQ(e.path().extension().string() == ".cut", false) << e.path();
}

TEST_F(CutOutputTest, CancelDuringTheSecondPageStopsTheRun)
{
    CutterPort(dir.File("cutter.out"));
    Marker(wxS("A"), 490);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("A"), 1, 5);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
    int prompts = 0;
    SetMessageBoxHandler([&](const wxString& text, const wxString&, long, wxWindow*) {
        if (text == CutPrompt && ++prompts == 2)
            Press(d, CCutMarkDlg::ID_CANCEL);
        return wxOK;
    });
    Press(d, CCutMarkDlg::ID_OUTPUT);
    Run(60, [&] { return !d.IsRunning(); });
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(d.IsCancelled());
    EXPECT_TRUE(d.GetGrid()->IsEnabled());
}

TEST_F(CutOutputTest, ADirectCutThatDoesNotPlaySaysWhyAndEndsTheRun)
{
    NoSerialPorts none(dir);
    CutterPort("COM3");
    Marker(wxS("A"), 290);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("A"), 1, 3);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
    MessageBoxRecorder boxes;
    Press(d, CCutMarkDlg::ID_OUTPUT);
    Run(60, [&] { return !d.IsRunning(); });
    // One prompt, then the failure with the reason; the other pages are
    // not tried.
    EXPECT_EQ(boxes.Texts(), (std::vector<wxString>{CutPrompt, wxString::FromUTF8("切割输出失败！") +
                                                                   wxS("\nThere is no serial port COM3.")}));
    EXPECT_TRUE(d.GetGrid()->IsEnabled());
}

// A direct cut whose page cannot be written (a file in place of the
// private folder, a full disk) says which file and why; nothing is played
// and no part of the page is left.
TEST_F(CutOutputTest, ADirectCutWhosePageCannotBeWrittenSaysWhichFileAndWhy)
{
    CutterPort(dir.File("cutter.out"));
    Marker(wxS("A"), 290);
    CCutMarkDlg d(nullptr, 0);
    Select(d, wxS("A"), 1, 3);
    d.GetGrid()->SetCellValue(RowOf(d, wxS("Cloth")), 1, wxS("0"));
    const wxString folder = CUserTempFolder::Get();
    const std::string where = folder.utf8_string();
    ASSERT_FALSE(where.empty());
    for (const bool full : {false, true})
    {
        SCOPED_TRACE(full ? "a full disk" : "a file in place of the folder");
        MessageBoxRecorder boxes;
        {
            std::unique_ptr<NoRoom> limit;
            if (full)
                limit.reset(new NoRoom(16));
            else
            {
                // Aside with the program's own files in it.
                fs::rename(where, where + "-aside");
                dir.Write(fs::relative(where, dir.Path()).string(), "in the way");
            }
            Press(d, CCutMarkDlg::ID_OUTPUT);
            Run(60, [&] { return !d.IsRunning(); });
        }
        if (!full)
        {
            fs::remove(where);
            fs::rename(where + "-aside", where);
        }
        ASSERT_EQ(boxes.Texts().size(), 1u);
        const wxArrayString lines = wxSplit(boxes.Texts()[0], '\n', 0);
        ASSERT_EQ(lines.size(), 3u) << boxes.Texts()[0];
        EXPECT_EQ(lines[0], wxS("Open file error!"));
        if (full)
        {
            EXPECT_TRUE(lines[1].StartsWith(folder + wxS("/Output-")) && lines[1].EndsWith(wxS(".cut"))) << lines[1];
            EXPECT_TRUE(lines[2].Contains(wxSysErrorMsgStr(EFBIG))) << lines[2];
        }
        else
        {
            EXPECT_EQ(lines[1], folder);
            EXPECT_EQ(lines[2], wxSysErrorMsgStr(ENOTDIR));
        }
        EXPECT_FALSE(fs::exists(dir.File("cutter.out")));
        for (const auto& e : fs::directory_iterator(where))
            EXPECT_NE(e.path().extension().string(), ".cut") << e.path();
        EXPECT_TRUE(d.GetGrid()->IsEnabled());
    }
}

TEST_F(CutOutputTest, LaserDownloadFailureRetriesOnYesAndEndsOnNo)
{
    Pieces({50});
    CCutMarkDlg d(nullptr, 1);
    Select(d, wxS("Cloth"), 1, 1);
    // The simulated machine keeps its jobs in a folder of the test.
    const std::string folder = dir.File("laser6535");
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535"), wxS("Folder"), wxString::FromUTF8(folder));
    ASSERT_TRUE(InitDevices());
    const auto jobs = [&] {
        int n = 0;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(folder, error))
            n += e.path().extension() == ".l65";
        return n;
    };
    for (int answer : {wxYES, wxNO})
    {
        const int before = jobs();
        CLaser6535::FailNext(LASER_DOWNLOAD, 1);
        const SeamReset reset([] { CLaser6535::FailNext(LASER_DOWNLOAD, 0); });
        MessageBoxRecorder boxes(wxOK);
        boxes.Answer(wxOK);
        boxes.Answer(answer);
        Press(d, CCutMarkDlg::ID_OUTPUT);
        Run(60, [&] { return !d.IsRunning(); });
        const std::vector<wxString> texts = boxes.Texts();
        ASSERT_EQ(texts.size(), 2u) << answer;
        EXPECT_EQ(texts[1], wxS("Failed download data !\nPlease check the connection and the machine "
                                "state!\nWill you retry download ?"));
        // Yes downloads the page again and runs it; No ends the run.
        EXPECT_EQ(jobs() - before, answer == wxYES ? 1 : 0);
        EXPECT_TRUE(d.GetGrid()->IsEnabled());
        EXPECT_FALSE(d.GetProgress()->IsShown());
    }
}

TEST_F(CutOutputTest, CutterSetupResetsThePageRangesAndKeepsTheChoice)
{
    Pieces({250});
    task->SetCurMark(mark);
    GetCutConfig()->m_nModel = 0;
    CCutMarkDlg d(nullptr, 0);
    Type(d, 0, 3, wxS("2"));
    ASSERT_EQ(Cell(d, 0, 2), wxS("3"));
    ASSERT_EQ(Cell(d, 0, 1), wxS("1"));
    ModalDialogDriver user([](wxDialog* s) {
        ChooseItem(s, wxS("Model"), wxS("200x150"));
        PressButton(s, wxID_OK);
    });
    Press(d, CCutMarkDlg::ID_SETUP);
    EXPECT_EQ(GetCutConfig()->GetModelString(GetCutConfig()->m_nModel), wxS("200x150"));
    EXPECT_EQ(Cell(d, 0, 2), wxS("2"));
    EXPECT_EQ(Cell(d, 0, 3), wxS("1"));
    EXPECT_EQ(Cell(d, 0, 4), wxS("2"));
    EXPECT_EQ(Cell(d, 0, 1), wxS("1"));
}

// The print server's own channels: these hold the lock of its ports.
class CutNetPortTest : public CutOutputTest
{
protected:
    void SetUp() override
    {
        MarkAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(TakeServerPorts(m_lock));
        for (const char* sub : {"server", "serverruntime"})
            mkdir(dir.File(sub).c_str(), 0700);
        host.reset(new ChannelHost(dir.File("server"), dir.File("serverruntime"), ServerCommandPort, ServerFilePort));
        ASSERT_TRUE(host->Ok()) << "the server's channels did not start on their ports";
        frame = Start();
        ASSERT_NE(frame, nullptr);
        MakeTask();
        CSetting::SetServerAddress(wxS("127.0.0.1"));
    }
    void TearDown() override
    {
        host.reset();
        CutOutputTest::TearDown();
        m_lock.reset();
    }

    // The files the server queued, by name.
    std::vector<std::string> Queued(const std::string& ext)
    {
        std::vector<std::string> out;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(dir.File("serverruntime/garmentcad/TmpPlotFiles"), error))
            if (e.path().extension() == ext)
                out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Presses the button once the dialog is modal; its result.
    int ModalPress(CCutMarkDlg& d, int id)
    {
        d.CallAfter([&d, id] { Press(d, id); });
        return d.ShowModal();
    }

    std::unique_ptr<ChannelHost> host;
    CMainFrame* frame = nullptr;

private:
    std::unique_ptr<MachinePortLock> m_lock;
};

TEST_F(CutNetPortTest, NetCutSendsOneSpoolFileAPage)
{
    GetCutConfig()->m_nModel = 0;
    task->EnableShowInner(true);
    // The first piece has two drawn lines apart: pens 1, 1 and 2.
    CPieceData& first = Piece("P40", 40, 30);
    first.GetInner()->Add(PolylineHelpers::Poly<float>({{5, 5}, {15, 5}}));
    first.GetInner()->Add(PolylineHelpers::Poly<float>({{5, 20}, {15, 20}}));
    Place(first, 20, 20);
    Pieces({90, 250});
    CCutMarkDlg d(frame, 0);
    Select(d, wxS("Cloth"), 1, 3);
    // A flag left by a cancelled run does not stop the net cut.
    Press(d, CCutMarkDlg::ID_CANCEL);
    ASSERT_TRUE(d.IsCancelled());
    MessageBoxRecorder boxes;
    EXPECT_EQ(ModalPress(d, CCutMarkDlg::ID_NETCUT), wxID_OK);
    Run(30, [&] { return frame->CountNetPlots() == 0 && Queued(".ccf").size() == 3; });
    EXPECT_TRUE(boxes.Shown().empty());
    const std::vector<std::string> files = Queued(".ccf");
    ASSERT_EQ(files.size(), 3u);
    PLOTTERCONFIG config;
    d.MakeCutterConfig(config);
    std::set<std::string> names;
    std::vector<std::string> streams;
    for (const std::string& f : files)
    {
        const std::string bytes = dir.Read(fs::relative(f, dir.Path()).string());
        ASSERT_GT(bytes.size(), 396u);
        EXPECT_EQ(At<uint32_t>(bytes, 0), PLOTFILE::TAG);
        // The server names what it queues; the header keeps the path it was
        // written at.
        const std::string name(bytes.data() + 4);
        EXPECT_EQ(fs::path(name).parent_path().string(), std::string(CUserTempFolder::Get().utf8_str()));
        EXPECT_EQ(fs::path(name).extension(), ".ccf");
        names.insert(name);
        EXPECT_EQ(At<int32_t>(bytes, 260), 0);
        EXPECT_EQ(At<int32_t>(bytes, 264), 0);
        EXPECT_EQ(At<float>(bytes, 276), 0.0f);
        EXPECT_EQ(bytes.substr(284, 112), std::string(reinterpret_cast<const char*>(&config), 112));
        streams.push_back(bytes.substr(396));
    }
    EXPECT_EQ(names.size(), 3u);
    // The pen command only where the pen changes; the empty middle page is
    // sent too. The server renames the files, so they are found by content.
    std::sort(streams.begin(), streams.end());
    const std::regex page1("IN;SP1;PU[^S]*;PU[^S]*;SP2;PU[^S]*;PU;SP0;");
    const std::regex page3("IN;SP2;PU[^S]*;PU;SP0;");
    const auto matching = [&](const std::regex& page) {
        return std::count_if(streams.begin(), streams.end(),
                             [&](const std::string& t) { return std::regex_match(t, page); });
    };
    EXPECT_EQ(matching(page1), 1);
    EXPECT_EQ(std::count(streams.begin(), streams.end(), std::string("IN;PU;SP0;")), 1);
    EXPECT_EQ(matching(page3), 1);
}

TEST_F(CutNetPortTest, NetLaserCutSendsJobFilesWithinThePage)
{
    LASERCONFIG* laser = GetAuriLaserConfig(false);
    Pieces({40, 90, 150});
    CCutMarkDlg d(frame, 2);
    const int row = RowOf(d, wxS("Cloth"));
    const int pages = wxAtoi(Cell(d, row, 2));
    ASSERT_GT(pages, 0);
    Select(d, wxS("Cloth"), 1, pages);
    MessageBoxRecorder boxes;
    EXPECT_EQ(ModalPress(d, CCutMarkDlg::ID_NETCUT), wxID_OK);
    Run(30, [&] { return frame->CountNetPlots() == 0 && int(Queued(".caf").size()) == pages; });
    const std::vector<std::string> files = Queued(".caf");
    ASSERT_EQ(int(files.size()), pages);
    const float lc = laser->m_fTableLength * 0.1f, wc = laser->m_fTableWidth * 0.1f;
    for (const std::string& f : files)
    {
        CPolylineFArray lines;
        ASSERT_TRUE(LoadPolylineFArray(wxString::FromUTF8(f), lines)) << f;
        for (unsigned i = 0; i < lines.GetCount(); ++i)
            for (int k = 0; k < lines[i].GetCount(); ++k)
            {
                float x = 0, y = 0;
                lines[i].GetPoint(k, x, y);
                EXPECT_GE(x, -1e-3f);
                EXPECT_LE(x, lc + 1e-3f);
                EXPECT_GE(y, -1e-3f);
                EXPECT_LE(y, wc + 1e-3f);
            }
    }
}

// A net job that cannot be written, for the cutting machine or a laser, is
// told with its file and why; no part of it is left and the run ends.
TEST_F(CutOutputTest, NetJobsThatCannotBeWrittenAreToldWithTheirFileAndWhy)
{
    Pieces({50});
    const wxString folder = CUserTempFolder::Get();
    ASSERT_FALSE(folder.empty());
    for (const auto& [kind, ext] : {std::pair<int, const char*>{0, "ccf"}, {2, "caf"}})
    {
        SCOPED_TRACE(kind);
        CheckSpoolJobFaults(folder, ext, [&, kind = kind] {
            CCutMarkDlg d(nullptr, kind);
            Select(d, wxS("Cloth"), 1, 1);
            d.CallAfter([&d] { Press(d, CCutMarkDlg::ID_NETCUT); });
            EXPECT_EQ(d.ShowModal(), wxID_OK);
            EXPECT_TRUE(d.GetGrid()->IsEnabled());
        });
    }
}

TEST_F(CutOutputTest, LaserStyleChangesTheDefaultAndSetupRecountsThePages)
{
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"Count", "2"}, {"Default", "Small"}})
        CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535"), wxString::FromUTF8(key),
                                   wxString::FromUTF8(value));
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535-1"), wxS("Name"), wxS("Small"));
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535-2"), wxS("Name"), wxS("Large"));
    CProfileFile::WriteSetting(wxS("Devices.ini"), wxS("Laser6535-2"), wxS("TableLength"), wxS("1200"));
    ASSERT_TRUE(InitDevices());
    Pieces({250});
    task->SetCurMark(mark);
    CCutMarkDlg d(nullptr, 1);
    ASSERT_EQ(d.GetStyleChoice()->GetStringSelection(), wxS("Small"));
    const float small = GetLaser6535Config()->m_fTableLength * 0.1f;
    const int pages = int(std::ceil(250 / small));
    EXPECT_EQ(Cell(d, 0, 2), wxString::Format(wxS("%d"), pages));

    d.GetStyleChoice()->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, CCutMarkDlg::ID_STYLE);
    d.GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(GetDefaultLaser6535Config(), wxS("Large"));
    EXPECT_EQ(Cell(d, 0, 2), wxString::Format(wxS("%d"), pages));

    ModalDialogDriver user([](wxDialog* s) { PressButton(s, wxID_CANCEL); });
    Press(d, CCutMarkDlg::ID_SETUP);
    EXPECT_EQ(d.GetStyleChoice()->GetStringSelection(), wxS("Large"));
    EXPECT_EQ(Cell(d, 0, 2), wxS("3"));
    EXPECT_EQ(Cell(d, 0, 4), wxS("3"));
    EXPECT_EQ(Cell(d, 0, 1), wxS("1"));

    // A click on a row shows its material, one below the rows nothing.
    for (int row : {0, 5})
    {
        wxGridEvent click(d.GetGrid()->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.GetGrid(), row, 0);
        d.GetGrid()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(d.GetPreview()->GetMarkName(), row == 0 ? wxS("Cloth") : wxString());
        EXPECT_EQ(d.GetPreview()->GetPieces() != nullptr, row == 0);
    }
}

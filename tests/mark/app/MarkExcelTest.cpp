// Export Excel: every marker of every task with its figures, read back with
// an independent reader, and what the command does when the user cancels
// or the folder cannot be written.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/scrolbar.h>

#include "garvel/garment/Excel.h"
#include "mark/app/MarkGrid.h"
#include "mark/canvas/MarkWnd.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/CompletedNames.h"
#include "tests/support/ExcelFaults.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/RunPython.h"
#include "tests/support/TypedInFileDialog.h"
#include "tests/mark/app/Cloths.h"

namespace {


class MarkExcelTest : public MarkPanelTest
{
protected:
    // jacket.tmk: "Zuro project" with one marker, whose rows are M with the
    // grain 2 and against it 0 of the jacket and M with the grain 1 of the
    // coat; "Bare" with rows and no markers; "Two" with a marker per
    // material.
    wxString JacketProject(const std::string& name = "jacket.tmk")
    {
        const wxString jacket = SaveGarment("jacket.zid", {"M"}, {{"Front", Shell}});
        const wxString coat = SaveGarment("coat.zid", {"M"}, {{"Back", Shell}});
        const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Lining", Lining}});
        return MakeProject(name, [&](CMarkDataManage& project) {
            CMarkData* first = project.GetMarkData();
            for (auto [file, size, sets] : {std::tuple<wxString, const char*, int>{jacket, "M顺", 2},
                                            {jacket, "M逆", 0},
                                            {coat, "M顺", 1}})
            {
                MARKTABLE row;
                row.file = file;
                row.size = wxString::FromUTF8(size);
                row.sets = sets;
                first->AddTable(row);
            }
            first->RefleshPieceData(&project, false);
            COneMark* mark = first->AddMark(wxString::FromUTF8(Shell));
            first->DistributeMark(mark);
            mark->SetWidth(1.5f);
            mark->SetWarpwise(0.02f);
            mark->SetBroadwise(0);

            CMarkData bare;
            bare.SetTaskName(wxS("Bare"));
            MARKTABLE row;
            row.file = shirt;
            row.size = wxString::FromUTF8("M顺");
            row.sets = 1;
            bare.AddTable(row);
            project.AddMarkData(&bare);

            CMarkData two;
            two.SetTaskName(wxS("Two"));
            CMarkData* added = project.AddMarkData(&two);
            Plan(project, added, shirt, {{"M", 1}});
        });
    }

    // Runs Export Excel with the file dialog answered by the path (empty:
    // cancelled); the path the dialog proposed.
    // chosen runs once the path was chosen, before anything is written.
    wxString Export(const wxString& path, wxString* wildcard = nullptr, const std::function<void()>& chosen = nullptr)
    {
        FileDialogAnswer answer([&](wxFileDialog* d) {
            if (path.empty())
            {
                d->EndModal(wxID_CANCEL);
                return;
            }
            TypedInFileDialog(d, path);
            if (chosen)
                chosen();
        });
        Command(m_frame, CMainFrame::ID_EXPORT_EXCEL);
        EXPECT_TRUE(answer.Shown());
        EXPECT_EQ(answer.Title(), wxS("Export excel file"));
        if (wildcard)
            *wildcard = answer.Wildcard();
        return answer.Proposed();
    }
};

TEST_F(MarkExcelTest, EveryMarkerGetsAHeaderAndAValueRowInTheSecondSheet)
{
    ASSERT_NE(Open(JacketProject()), nullptr);
    MessageBoxRecorder boxes;
    const wxString path = dir.WxFile("out.xlsx");
    wxString wildcard;
    EXPECT_EQ(Export(path, &wildcard), dir.WxFile("jacket.xlsx"));
    EXPECT_EQ(wildcard, wxS("Excel file (*.xlsx)|*.xlsx"));
    EXPECT_TRUE(boxes.Shown().empty());

    // The figures the panel shows of each marker once it is current.
    std::string figures[3];
    int k = 0;
    for (const char* task : {"Zuro project", "Two"})
    {
        CMarkData* t = Project().GetMarkData(wxString::FromUTF8(task));
        for (int m = 0; m < t->GetMarkCount(); ++m, ++k)
        {
            COneMark* mark = t->GetMark(m);
            figures[k] = wxString::Format(wxS("%d|%d|%.2fCM|%.2f%%"), mark->GetMarkPieceCount(),
                                          mark->GetLeavePieceCount(), mark->GetMarkLength() * 100,
                                          mark->GetUseRate() * 100)
                             .utf8_string();
        }
    }
    ASSERT_EQ(k, 3);
    // The task and marker current before are current again.
    EXPECT_EQ(Task()->GetTaskName(), wxS("Zuro project"));
    EXPECT_EQ(Task()->GetCurMark(), Task()->GetMark(0));

    std::string expected = "author=Brevanta\nsheets=Sheet1|排料信息|Sheet3\n";
    const char* const headers[] = {"款号", "排料方案", "面料", "幅宽", "总套数", "配比",
                                   "已排片", "待排片", "缩水", "长度", "利用率"};
    struct Row
    {
        const char* task;
        const char* cloth;
        const char* width;
        const char* sets;
        const char* ratio;
        const char* shrink;
    };
    const Row rows[] = {
        {"Zuro project", Shell, "150.00CM", "3", "M顺:3", "W:2.0% B:0.0%"},
        {"Two", Shell, "90.00CM", "1", "M顺:1", "W:0.0% B:0.0%"},
        {"Two", Lining, "90.00CM", "1", "M顺:1", "W:0.0% B:0.0%"},
    };
    for (int b = 0; b < 3; ++b)
    {
        const std::string header = std::to_string(4 * b + 1), value = std::to_string(4 * b + 2);
        for (int c = 0; c < 11; ++c)
            expected += std::string("排料信息!") + char('A' + c) + header + "='" + headers[c] + "'\n";
        std::string f = figures[b];
        const std::string marked = f.substr(0, f.find('|'));
        f.erase(0, f.find('|') + 1);
        const std::string leave = f.substr(0, f.find('|'));
        f.erase(0, f.find('|') + 1);
        const std::string length = f.substr(0, f.find('|'));
        const std::string rate = f.substr(f.find('|') + 1);
        const std::string values[] = {"jacket", rows[b].task, rows[b].cloth, rows[b].width, rows[b].sets,
                                      rows[b].ratio, marked, leave, rows[b].shrink, length, rate};
        for (int c = 0; c < 11; ++c)
            expected += std::string("排料信息!") + char('A' + c) + value + "='" + values[c] + "'\n";
    }
    const PythonResult read = RunPython(dir, WorkbookDumpScript, path.utf8_string());
    EXPECT_EQ(read.Text(), expected);
}

// The export walks every task and marker through the panel; afterwards the
// user has what was picked before: the task and marker, highlighted in the
// lists, their figures, the canvas's view and tool, the marker's undo steps
// and the marker that the next export writes. So it is too when the
// workbook could not be written, and when the export stopped half way on an
// exception; then no half workbook takes the place of the earlier file.
TEST_F(MarkExcelTest, TheTaskAndMarkerPickedBeforeAreCurrentAfter)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Lining", Lining}});
    CMarkPanel* panel = Open(MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
        CMarkData* first = project.GetMarkData();
        Plan(project, first, shirt, {{"M", 2}});
        PlaceEndingAt(first, first->GetMark(wxString::FromUTF8(Lining)), "Lining", "M", 120);
        CMarkData two;
        two.SetTaskName(wxS("Two"));
        CMarkData* second = project.AddMarkData(&two);
        Plan(project, second, shirt, {{"M", 1}});
        PlaceEndingAt(second, second->GetMark(wxString::FromUTF8(Lining)), "Lining", "M", 250);
    }));
    ASSERT_NE(panel, nullptr);
    CMarkWnd* canvas = panel->GetMarkWnd();

    // A workbook that throws once the walk has left the picked task.
    struct Throwing : CExcel
    {
        std::function<bool()> now;
        bool SetValue(int row, int column, const wxString& text) override
        {
            if (now())
                throw std::runtime_error("the workbook failed");
            return CExcel::SetValue(row, column, text);
        }
    };
    enum Ending
    {
        WRITTEN,
        NOT_WRITTEN, // a full disk
        THROWN,
    };
    for (Ending ending : {WRITTEN, NOT_WRITTEN, THROWN})
    {
        SCOPED_TRACE(ending == WRITTEN ? "written" : ending == NOT_WRITTEN ? "not written" : "thrown");
        // The second marker of the first task, by the pointer.
        ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTaskList(), "Two"));
        ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTaskList(), "Zuro project"));
        ASSERT_NO_FATAL_FAILURE(ClickItem(panel->GetTableList(), Lining));
        CMarkData* picked = Task();
        COneMark* marker = picked->GetCurMark();
        ASSERT_EQ(marker, picked->GetMark(1));
        // A step on the picked marker to undo.
        std::string before, turned;
        ASSERT_TRUE(marker->KeepLayout(before));
        marker->VertMirror();
        ASSERT_TRUE(marker->KeepLayout(turned));
        ASSERT_NE(turned, before);
        ASSERT_TRUE(marker->CanUndo());
        canvas->SetZoom(2.5f);
        canvas->SetPan(-30, 4);
        m_frame->UpdateZoomBox();
        PanelCommand(panel, CMarkPanel::ID_MINIM_MOVE);
        panel->UpdateMarkInfo();
        const std::vector<std::string> figures = Figures(panel);
        EXPECT_EQ(figures[CMarkPanel::LENGTH], "1.200Meter");
        const int thumb = panel->GetScrollBar()->GetThumbPosition();
        const wxString zoomShown = m_frame->GetZoomBox()->GetValue();

        const std::string n = std::to_string(int(ending));
        const std::string file = "out" + n + ".xlsx";
        MessageBoxRecorder boxes;
        if (ending == WRITTEN)
            Export(dir.WxFile(file));
        else if (ending == NOT_WRITTEN)
            WithoutRoom([&] { Export(dir.WxFile(file)); }, 300);
        else
        {
            dir.Write(file, "an earlier file");
            Throwing workbook;
            workbook.now = [&] { return Task() != picked; };
            EXPECT_THROW(m_frame->ExportExcel(workbook, dir.WxFile(file)), std::runtime_error);
        }
        if (ending == NOT_WRITTEN)
        {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_TRUE(boxes.Shown()[0].text.StartsWith(wxS("The excel file could not be written")))
                << boxes.Shown()[0].text;
        }
        else
            EXPECT_TRUE(boxes.Shown().empty());
        if (ending == WRITTEN)
            EXPECT_EQ(dir.Read(file).substr(0, 2), "PK");
        else if (ending == NOT_WRITTEN)
            EXPECT_FALSE(std::filesystem::exists(dir.File(file)));
        else
            EXPECT_EQ(dir.Read(file), "an earlier file");
        for (const std::string& hidden : HiddenFiles(dir.Path()))
            EXPECT_EQ(hidden.find(file), std::string::npos) << hidden;

        EXPECT_EQ(Task(), picked);
        EXPECT_EQ(Task()->GetCurMark(), marker);
        EXPECT_EQ(panel->GetTaskList()->GetStringSelection(), wxS("Zuro project"));
        EXPECT_EQ(panel->GetTableList()->GetSelection(), 1);
        EXPECT_EQ(Figures(panel), figures);
        EXPECT_EQ(panel->GetMarkGrid()->GetMarkData(), picked);
        EXPECT_EQ(canvas->GetZoom(), 2.5f);
        EXPECT_EQ(canvas->GetPanX(), -30);
        EXPECT_EQ(canvas->GetPanY(), 4);
        EXPECT_EQ(panel->GetScrollBar()->GetThumbPosition(), thumb);
        EXPECT_EQ(m_frame->GetZoomBox()->GetValue(), zoomShown);
        EXPECT_EQ(canvas->GetMode(), CMarkPanel::ID_MINIM_MOVE);

        // Export Tac writes the picked marker, not the last one walked.
        FileDialogAnswer answer([&](wxFileDialog* d) {
            d->SetPath(dir.WxFile("cut" + n + ".tac"));
            d->EndModal(wxID_OK);
        });
        Command(m_frame, CMainFrame::ID_EXPORT_TAC);
        ASSERT_TRUE(answer.Shown());
        // Its length (1.2 m, in tenths of a millimetre) and its one piece.
        const std::string tac = dir.Read("cut" + n + ".tac");
        EXPECT_EQ(tac.substr(0, 17), "H1*G71*ZX12000*\r\n");
        EXPECT_NE(tac.find("\nN1*"), std::string::npos);
        EXPECT_EQ(tac.find("\nN2*"), std::string::npos);

        // Its undo steps are as they were: Undo takes back the step before
        // the export.
        std::string layout;
        ASSERT_TRUE(marker->KeepLayout(layout));
        EXPECT_EQ(layout, turned);
        ASSERT_TRUE(marker->CanUndo());
        marker->Undo();
        ASSERT_TRUE(marker->KeepLayout(layout));
        EXPECT_EQ(layout, before);
    }
}

TEST_F(MarkExcelTest, CancelWritesNothingAndAnUnwritableFolderIsReported)
{
    // The project in a folder that is locked once the workbook beside it
    // was chosen; root may write into any folder, so as root the folder is
    // taken away instead (and put back for the project's last save).
    const std::string folder = dir.File("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_NE(Open(JacketProject("locked/jacket.tmk")), nullptr);
    const std::string project = dir.Read("locked/jacket.tmk");
    auto lock = [&] {
        if (geteuid() == 0)
            EXPECT_TRUE(std::filesystem::remove_all(folder) > 0);
        else
            EXPECT_EQ(chmod(folder.c_str(), 0555), 0);
    };
    auto unlock = [&] {
        if (geteuid() == 0)
        {
            EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
            dir.Write("locked/jacket.tmk", project);
        }
        else
            EXPECT_EQ(chmod(folder.c_str(), 0755), 0);
    };
    const wxString path = dir.WxFile("locked/jacket.xlsx");
    {
        MessageBoxRecorder boxes;
        Export(wxString());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(wxFileName::FileExists(path));
    }
    {
        MessageBoxRecorder boxes;
        Export(path, nullptr, lock);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  wxS("The excel file could not be written; no file was written:\n") + path + wxS("\n") +
                      wxSysErrorMsgStr(geteuid() == 0 ? ENOENT : EACCES));
        EXPECT_FALSE(wxFileName::FileExists(path));
        unlock();
    }
    // Over a file that cannot be replaced: the file stays as it was.
    if (geteuid() != 0)
    {
        dir.Write("locked/jacket.xlsx", "someone's file");
        MessageBoxRecorder boxes;
        Export(path, nullptr, lock);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  wxS("The excel file could not be written; the earlier file of this name is left as it was:\n") +
                      path + wxS("\n") + wxSysErrorMsgStr(EACCES));
        EXPECT_EQ(dir.Read("locked/jacket.xlsx"), "someone's file");
        unlock();
    }
}
// A workbook that cannot be written (a full disk, a folder in its place, no
// folder), or whose export an exception stops half way, is said with the
// file and why, and the earlier file stays whole.
TEST_F(MarkExcelTest, AWorkbookThatCouldNotBeWrittenIsSaidAndTheEarlierFileStays)
{
    ASSERT_NE(Open(JacketProject()), nullptr);
    CheckExcelFaults(dir, [&](const wxString& path) {
        FaultAside fault(path);
        Export(path, nullptr, [&] { fault.Restore(); });
    });
}

// Every save dialog of Zuro's main window whose name is completed after it,
// with the files of the completed name there already: New, Save As and the
// exports. (The plot and cut dialogs' Write file are run through the same
// table by their own tests.)
TEST_F(MarkExcelTest, ANameCompletedAfterItsDialogIsAskedAboutBeforeItReplacesAFile)
{
    // A marker with a piece laid, which Export NC needs.
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
    const wxString project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
        CMarkData* first = p.GetMarkData();
        Plan(p, first, shirt, {{"M", 1}});
        PlaceEndingAt(first, first->GetMark(0), "Front", "M", 60);
    });
    ASSERT_NE(Open(project), nullptr);
    // The command from the project (or from none); settings: the dialog
    // that follows the file dialog is answered with OK.
    const auto command = [&](bool fromProject, int id, bool settings = false) {
        return [=](const wxString& path) {
            m_app->CloseMarkFile();
            if (fromProject)
            {
                ASSERT_TRUE(m_app->OpenMarkFile(project));
            }
            std::unique_ptr<ModalDialogDriver> next;
            FileDialogAnswer answer([&](wxFileDialog* d) {
                TypedInFileDialog(d, path);
                if (settings)
                    next.reset(new ModalDialogDriver([](wxDialog* s) { PressButton(s, wxID_OK); }));
            });
            Command(m_frame, id);
            EXPECT_TRUE(answer.Shown());
        };
    };
    CheckCompletedNames(dir, {
                                 {"New", {"x.tmk"}, {"x.tmk"}, command(false, CMainFrame::ID_NEW)},
                                 {"Save As", {"x.tmk"}, {"x.txt"}, command(true, CMainFrame::ID_SAVE_AS)},
                                 {"Export Excel", {"x.xlsx"}, {"x.txt"}, command(true, CMainFrame::ID_EXPORT_EXCEL)},
                                 {"Export Tac", {"x.tac"}, {"x.txt"}, command(true, CMainFrame::ID_EXPORT_TAC)},
                                 {"Export NC", {"x.nc"}, {"x.txt"}, command(true, CMainFrame::ID_EXPORT_NC, true)},
                             });
}
} // namespace

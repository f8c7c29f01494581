// Zuro's writers that open the file they write by name (a plotter, the
// workbook writer, the printing system) against another user who takes the
// name of the hidden file they write under (HiddenNamePlant): the plot
// file, a page of the cut files, a workbook, a marker printed into a PDF,
// and the net jobs of the cut dialog's cutter and laser.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/grid.h>

#include "garvel/garment/Excel.h"
#include "mark/output/CutMarkDlg.h"
#include "platform/UserTempFolder.h"
#include "tests/mark/output/PlotMarkFixture.h"
#include "tests/mark/output/PrintToFile.h"
#include "tests/support/HiddenNamePlant.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OutputFaults.h"

class HiddenNameWritersTest : public PlotMarkTest
{
protected:
    // The cut dialog of the kind (0 the cutter, 2 a laser) with the first
    // page of "Cloth" chosen.
    static void ChooseFirstClothPage(CCutMarkDlg& d)
    {
        wxGrid* grid = d.GetGrid();
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            if (d.GetRowMaterial(r) == wxS("Cloth"))
            {
                grid->SetCellValue(r, 1, wxS("1"));
                grid->SetCellValue(r, 3, wxS("1"));
                grid->SetCellValue(r, 4, wxS("1"));
                return;
            }
        ADD_FAILURE() << "no row of Cloth";
    }

    // Net cut of the cut dialog of the kind, run as its button runs it.
    static void NetCut(int kind)
    {
        CCutMarkDlg d(nullptr, kind);
        ChooseFirstClothPage(d);
        d.CallAfter([&d] {
            wxCommandEvent event(wxEVT_BUTTON, CCutMarkDlg::ID_NETCUT);
            event.SetEventObject(&d);
            d.GetEventHandler()->ProcessEvent(event);
        });
        EXPECT_EQ(d.ShowModal(), wxID_OK);
    }
};

// Whatever another user puts under the hidden name as a writer opens it, no
// byte goes anywhere but the file made for the write: the file linked to
// stays as it was, no file is made where a dangling link leads, a pipe
// gets nothing. The write is refused and says why ("Something other …"),
// the earlier file of the name stays as it was and no hidden file is left.
// Where the system names no open file, the write is refused as well and
// says so, and never goes through the hidden name instead.
TEST_F(HiddenNameWritersTest, AWriterNeverWritesWhereAnotherUserLedItsHiddenName)
{
    const wxString spool = CUserTempFolder::Get();
    ASSERT_FALSE(spool.empty());
    const struct Writer
    {
        const char* name;
        // The file it writes, in a folder of the case's own; none for a net
        // job, which goes into the spool folder as "<n>.<ext>".
        std::string file;
        std::string ext;
        // The user's messages before the one that says the write was
        // refused (the question whether to replace the earlier file).
        size_t questions;
        // The message that says it was refused, before the reason; empty
        // when the reason is all.
        std::function<wxString(const wxString& path)> head;
        // Writes the file at the path; what the user was told.
        std::function<std::vector<wxString>(const wxString& path)> write;
    } writers[] = {
        {"plot file", "job.plt", "", 0,
         [](const wxString& path) {
             return "The plot file could not be written; the earlier file of this name is left as it was:\n" + path;
         },
         [this](const wxString& path) {
             MessageBoxRecorder boxes;
             Open()->WritePlotFile(path);
             return boxes.Texts();
         }},
        {"a page of the cut files", "cut-Cloth-1.plt", "", 1,
         [](const wxString& path) {
             return "The plot files could not be written; the earlier files of this name are left as they were:\n" +
                    path;
         },
         [](const wxString& path) {
             MessageBoxRecorder boxes(wxYES);
             CCutMarkDlg d(nullptr, 0);
             ChooseFirstClothPage(d);
             d.Show();
             wxFileName chosen(path);
             chosen.SetFullName(wxS("cut.plt"));
             d.WritePlotFiles(chosen.GetFullPath());
             return boxes.Texts();
         }},
        {"workbook", "sizes.xlsx", "", 0, nullptr,
         [](const wxString& path) {
             CExcel book;
             EXPECT_TRUE(book.Create(path));
             EXPECT_TRUE(book.LoadSheet(1));
             EXPECT_TRUE(book.SetValue(1, 1, wxS("new")));
             return book.Destroy() ? std::vector<wxString>() : std::vector<wxString>{book.GetError()};
         }},
        {"marker printed into a file", "print.pdf", "", 1,
         [](const wxString& path) { return "The marker Cloth could not be printed into:\n" + path; },
         [this](const wxString& path) {
             auto d = Open();
             Choose(*d, wxS("Cloth"), true);
             ModalDialogDriver user([&](wxDialog* dialog) {
                 ChooseFilePrinter(dialog);
                 EnterText(dialog, "file", path);
                 PressButton(dialog, wxID_OK);
             });
             MessageBoxRecorder boxes(wxYES);
             PressButton(d.get(), CPlotMarkDlg::ID_A4);
             return boxes.Texts();
         }},
        {"net job of the cutter", "", "ccf", 0, nullptr,
         [](const wxString&) {
             MessageBoxRecorder boxes;
             NetCut(0);
             return boxes.Texts();
         }},
        {"net job of a laser", "", "caf", 0, nullptr,
         [](const wxString&) {
             MessageBoxRecorder boxes;
             NetCut(2);
             return boxes.Texts();
         }},
    };
    const std::string earlier = "the earlier file";
    int n = 0;
    for (const Writer& writer : writers)
    {
        for (const HiddenNamePlant::Kind kind : HiddenNamePlant::Kinds)
        {
            SCOPED_TRACE(std::string(writer.name) + ", " + HiddenNamePlant::Name(kind));
            const std::string folder = "case" + std::to_string(++n);
            ASSERT_TRUE(std::filesystem::create_directory(dir.File(folder)));
            const bool job = writer.file.empty();
            const std::string file = folder + "/" + writer.file;
            const wxString path = dir.WxFile(file);
            if (!job)
            {
                dir.Write(file, earlier);
                ASSERT_EQ(chmod(dir.File(file).c_str(), 0640), 0);
            }
            // A case that fails goes no further, and the next one is run.
            [&] {
                HiddenNamePlant plant(dir, kind, job ? spool : dir.WxFile(folder));
                const std::vector<wxString> told = writer.write(path);
                plant.Check();
                if (job)
                    EXPECT_TRUE(SpoolJobsLeft(spool.utf8_string(), writer.ext).empty());
                else
                    EXPECT_TRUE(HiddenFiles(dir.File(folder)).empty());
                if (kind == HiddenNamePlant::NOTHING)
                {
                    // Written as always: the guard that the cases reach
                    // the writer at all.
                    if (job)
                        EXPECT_TRUE(told.empty()) << told.front();
                    else
                        EXPECT_NE(dir.Read(file), earlier);
                    return;
                }
                if (!job)
                {
                    EXPECT_EQ(dir.Read(file), earlier);
                    struct stat st;
                    ASSERT_EQ(lstat(dir.File(file).c_str(), &st), 0);
                    EXPECT_EQ(st.st_mode & 07777, 0640u);
                }
                ASSERT_EQ(told.size(), writer.questions + 1) << (told.empty() ? wxString() : told.back());
                const wxString said = told.back();
                if (job)
                {
                    // "<n>.<ext>" in the spool folder, and why.
                    const wxArrayString lines = wxSplit(said, '\n', 0);
                    ASSERT_EQ(lines.size(), 3u) << said;
                    EXPECT_EQ(lines[0], "Open file error!");
                    EXPECT_EQ(lines[1].BeforeLast('/'), spool);
                    EXPECT_TRUE(lines[1].AfterLast('/').BeforeFirst('.').IsNumber()) << lines[1];
                    EXPECT_EQ(lines[1].AfterLast('.'), writer.ext);
                    EXPECT_EQ(lines[2], plant.Reason());
                }
                else
                {
                    EXPECT_EQ(said, writer.head ? writer.head(path) + "\n" + plant.Reason() : plant.Reason());
                }
            }();
        }
    }
}

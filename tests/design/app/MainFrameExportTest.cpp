// The export commands of the File menu: the size table as a workbook, read
// back with openpyxl, and the two DXF exports, read back with ezdxf.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "design/app/MainFrame.h"
#include "design/exchange/ImportDxfDlg.h"
#include "design/grading/SizeGridDlg.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/CompletedNames.h"
#include "tests/support/ExcelFaults.h"
#include "tests/support/FileSetRefusals.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoRoom.h"
#include "tests/support/OutputFaults.h"
#include "tests/support/RunPython.h"
#include "tests/support/TestData.h"

namespace {
class MainFrameExportTest : public FrameCommandTest
{
protected:
    // "shirt.zid" with a square piece, the rows Bust and Waist, open.
    void OpenShirt()
    {
        const wxString path = dir.WxFile("shirt.zid");
        {
            CGarment g;
            ASSERT_TRUE(g.New(path));
            CGrid* table = g.GetSizeGrid();
            table->AddRow(wxS("Bust"), 20);
            table->AddRow(wxS("Waist"), 20);
            for (int c = 0; c < 3; ++c)
            {
                table->SetAsString(0, c, wxString::Format(wxS("%d"), 90 + 4 * c));
                table->SetAsString(1, c, wxString::Format(wxS("%d.5"), 70 + 4 * c));
            }
            PieceSteps::PieceForm front;
            front.frame = {1, 2, 3, 4};
            front.keepOld = false;
            const std::string rect = Steps::Rect(0, 0, "10", "10"), piece = PieceSteps::Piece(front);
            ASSERT_TRUE(g.GetActionList()->AddRecord(1, rect.data(), int(rect.size())));
            ASSERT_TRUE(g.GetActionList()->AddRecord(16, piece.data(), int(piece.size())));
            g.GetActionList()->RefreshAllData();
            ASSERT_TRUE(g.Save(true, false));
        }
        ASSERT_TRUE(m_app->OpenGarment(path, false));
    }

    // The file dialog: its proposal recorded, then answered with the path.
    DialogScript::Action Proposed(const wxString& path)
    {
        return [this, path](wxDialog* d) {
            wxFileDialog* dialog = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            proposed = dialog->GetDirectory() + wxS("/") + dialog->GetFilename();
            wildcard = dialog->GetWildcard();
            File(path)(d);
        };
    }

    void Export(int command, const wxString& path)
    {
        DialogScript script;
        script.Then(Proposed(path));
        Command(command);
    }

    std::string Workbook(const std::string& name) { return RunPython(dir, WorkbookDumpScript, dir.File(name)).Text(); }

    wxString proposed, wildcard;
};
} // namespace

TEST(MainFrameExportNames, OnlyTheLastThreeCharactersChange)
{
    EXPECT_EQ(CMainFrame::ExportName(wxS("/a.b/pattern.zid"), wxS("dxf")), wxS("/a.b/pattern.dxf"));
    EXPECT_EQ(CMainFrame::ExportName(wxS("/w/shirt.zid"), wxS("xlsx")), wxS("/w/shirt.xlsx"));
    EXPECT_EQ(CMainFrame::ExportName(wxS("ab"), wxS("dxf")), wxS("dxf"));
}

TEST_F(MainFrameExportTest, TheSizeTableBecomesTheSheetOfSizesAndMeasurements)
{
    OpenShirt();
    // Cancelled: nothing is written.
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = files();
    {
        DialogScript script;
        script.Then(File(wxString()));
        Command(CMainFrame::ID_EXPORT_EXCEL);
    }
    EXPECT_EQ(files(), before);

    Export(CMainFrame::ID_EXPORT_EXCEL, dir.WxFile("shirt.xlsx"));
    EXPECT_EQ(proposed, dir.WxFile("shirt.xlsx"));
    EXPECT_EQ(wildcard, wxS("Excel file (*.xlsx)|*.xlsx"));
    EXPECT_EQ(Workbook("shirt.xlsx"), "author=Brevanta\n"
                                      "sheets=规格表|Sheet2|Sheet3\n"
                                      "规格表!B1='S'\n规格表!C1='M'\n规格表!D1='L'\n"
                                      "规格表!A2='Bust'\n规格表!B2='90'\n规格表!C2='94'\n规格表!D2='98'\n"
                                      "规格表!A3='Waist'\n规格表!B3='70.5'\n规格表!C3='74.5'\n规格表!D3='78.5'\n");
}

// A workbook that cannot be written (a full disk, a folder in its place, no
// folder), or whose export an exception stops half way, is said with the
// file and why, and the earlier file stays whole.
TEST_F(MainFrameExportTest, AWorkbookThatCouldNotBeWrittenIsSaidAndTheEarlierFileStays)
{
    OpenShirt();
    CheckExcelFaults(dir, [&](const wxString& path) {
        FaultAside fault(path);
        DialogScript script;
        script.Then([&](wxDialog* d) {
            File(path)(d);
            fault.Restore();
        });
        Command(CMainFrame::ID_EXPORT_EXCEL);
        EXPECT_EQ(script.Left(), 0u);
    });
}

TEST_F(MainFrameExportTest, ATableOfOnlyThePlaceholderOrWithoutRowsGivesHeadersAlone)
{
    CGrid names;
    names.AddColumn(wxS("..."), 60);
    names.AddRow(wxS("Bust"), 20);
    CMainFrame::ExportSizeTable(dir.WxFile("names.xlsx"), names);
    EXPECT_EQ(Workbook("names.xlsx"), "author=Brevanta\nsheets=规格表|Sheet2|Sheet3\n规格表!A2='Bust'\n");

    CGrid sizes;
    for (const char* s : {"S", "M", "..."})
        sizes.AddColumn(wxString::FromUTF8(s), 60);
    CMainFrame::ExportSizeTable(dir.WxFile("sizes.xlsx"), sizes);
    EXPECT_EQ(Workbook("sizes.xlsx"), "author=Brevanta\nsheets=规格表|Sheet2|Sheet3\n规格表!B1='S'\n规格表!C1='M'\n");
}

TEST_F(MainFrameExportTest, BothDxfExportsWriteFilesThatAnotherReaderTakes)
{
    OpenShirt();
    Export(CMainFrame::ID_EXPORT_DXF1, dir.WxFile("all.dxf"));
    EXPECT_EQ(proposed, dir.WxFile("shirt.dxf"));
    EXPECT_EQ(wildcard, wxS("DXF file (*.dxf)|*.dxf"));
    Export(CMainFrame::ID_EXPORT_DXF2, dir.WxFile("graded.dxf"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("graded.RUL")));

    const char* script = R"PY(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(" ".join(e.dxf.name for e in doc.modelspace().query("INSERT")))
)PY";
    EXPECT_EQ(RunPython(dir, script, dir.File("all.dxf")).Text(), "Front_S Front_M Front_L\n");
    EXPECT_EQ(RunPython(dir, script, dir.File("graded.dxf")).Text(), "Front_M\n");
}

TEST_F(MainFrameExportTest, ADxfThatCouldNotBeWrittenIsSaidAndTheEarlierFilesStay)
{
    OpenShirt();
    namespace fs = std::filesystem;
    // What stands in the folder once the file is chosen: earlier files, a
    // folder in the place of one, or a disk without room. Export Dxf 2
    // writes its drawing and rule file together or neither.
    struct Case
    {
        const char* name;
        int command;
        std::vector<std::pair<const char*, const char*>> earlier; // name, bytes
        const char* folder;                                       // in the way; null: none
        bool noRoom;
        const char* failed;
        const char* reason;
    };
    const Case cases[] = {
        {"dxf1 folder", CMainFrame::ID_EXPORT_DXF1, {}, "x.dxf", false, "x.dxf", "Is a directory"},
        {"dxf1 full", CMainFrame::ID_EXPORT_DXF1, {{"x.dxf", "old drawing"}}, nullptr, true, "x.dxf",
         "File too large"},
        {"dxf2 folder for the drawing", CMainFrame::ID_EXPORT_DXF2, {{"x.RUL", "old rules"}}, "x.dxf", false,
         "x.dxf", "Is a directory"},
        {"dxf2 folder for the rules", CMainFrame::ID_EXPORT_DXF2, {{"x.dxf", "old drawing"}}, "x.RUL", false,
         "x.RUL", "Is a directory"},
        {"dxf2 full", CMainFrame::ID_EXPORT_DXF2, {{"x.dxf", "old drawing"}, {"x.RUL", "old rules"}}, nullptr, true,
         "x.RUL", "File too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.File(c.name);
        fs::create_directories(folder);
        const auto file = [&](const char* name) { return folder + "/" + name; };
        const wxString path = wxString::FromUTF8(file("x.dxf"));
        MessageBoxRecorder boxes(wxYES);
        std::unique_ptr<NoRoom> full;
        {
            DialogScript script;
            script.Then([&](wxDialog* d) {
                File(path)(d);
                for (const auto& e : c.earlier)
                    dir.Write(std::string(c.name) + "/" + e.first, e.second);
                if (c.folder)
                    fs::create_directories(file(c.folder) + "/inside");
                if (c.noRoom)
                    full.reset(new NoRoom);
            });
            Command(c.command);
            full.reset();
            EXPECT_EQ(script.Left(), 0u);
        }
        const wxString failed = wxString::FromUTF8(file(c.failed));
        const wxString reason = wxString::FromUTF8(c.reason);
        const wxString expected =
            c.command == CMainFrame::ID_EXPORT_DXF1
                ? wxS("The DXF file \"") + failed + wxS("\" could not be written: ") + reason +
                      wxS("\nAny earlier file of this name is left as it was.")
                : wxS("Neither the DXF file \"") + path + wxS("\" nor its rule file \"") +
                      wxString::FromUTF8(file("x.RUL")) + wxS("\" was written: \"") + failed +
                      wxS("\" could not be written: ") + reason +
                      wxS("\nAny earlier files of these names are left as they were.");
        // The export asked about the earlier files there first (Yes): its
        // file dialog asks nothing.
        std::vector<MessageBoxRecorder::Box> told = boxes.Shown();
        if (!c.earlier.empty())
        {
            ASSERT_FALSE(told.empty());
            EXPECT_TRUE(told[0].text.EndsWith(wxS("Will you overwrite it ?")) ||
                        told[0].text.EndsWith(wxS("Will you overwrite them ?")))
                << told[0].text;
            told.erase(told.begin());
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text, expected);
        EXPECT_EQ(told[0].caption, wxS("Information"));
        EXPECT_TRUE(told[0].style & wxICON_ERROR);
        // The earlier files as they were, and no other file beside them.
        std::set<std::string> left, expectedLeft;
        for (const auto& e : fs::directory_iterator(folder))
            left.insert(e.path().filename().string());
        for (const auto& e : c.earlier)
        {
            expectedLeft.insert(e.first);
            EXPECT_EQ(dir.Read(std::string(c.name) + "/" + e.first), e.second) << e.first;
        }
        if (c.folder)
            expectedLeft.insert(c.folder);
        EXPECT_EQ(left, expectedLeft);
    }
}

// When the drawing cannot take its name, the rule file, named before it, is
// taken back. Where that fails, the rule file holds the new rules, and the
// message says so: the rule file was written and the drawing was not, with
// where the earlier rule file is kept, or that there was none and the new
// one could not be deleted. (It used to say that neither was written.)
TEST_F(MainFrameExportTest, ADxfWhoseRuleFileCannotBeTakenBackSaysThatItWasWritten)
{
    OpenShirt();
    const struct
    {
        const char* what;
        bool earlierRules;
    } cases[] = {
        {"the earlier rule file cannot come back", true},
        {"the new rule file cannot be deleted", false},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "back" + std::to_string(++n);
        const std::string folder = dir.File(name);
        std::filesystem::create_directories(folder);
        const wxString path = wxString::FromUTF8(folder + "/x.dxf");
        const wxString rules = wxString::FromUTF8(folder + "/x.RUL");
        MessageBoxRecorder boxes(wxYES);
        {
            FileSetRefusals refusals;
            refusals.cannotTakeName = {"x.dxf"};
            if (c.earlierRules)
                refusals.cannotGetBack = {"x.RUL"};
            else
                refusals.cannotDelete = {"x.RUL"};
            DialogScript script;
            script.Then([&](wxDialog* d) {
                File(path)(d);
                dir.Write(name + "/x.dxf", "old drawing");
                if (c.earlierRules)
                    dir.Write(name + "/x.RUL", "old rules");
            });
            Command(CMainFrame::ID_EXPORT_DXF2);
            EXPECT_EQ(script.Left(), 0u);
        }
        const wxString kept = wxString::FromUTF8(folder + "/.x.RUL~1");
        // Asked about the earlier files first, in one question.
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, c.earlierRules ? wxS("These files exist already:\n") + path + wxS("\n") +
                                                              rules + wxS("\nWill you overwrite them ?")
                                                        : wxS("File \"") + path +
                                                              wxS("\" is existed ! Will you overwrite it ?"));
        EXPECT_EQ(boxes.Shown()[1].text,
                  wxS("The rule file \"") + rules + wxS("\" was written, but its DXF file \"") + path +
                      wxS("\" was not: \"") + path + wxS("\" could not be written: ") + wxSysErrorMsgStr(EIO) +
                      wxS("\nThe rule file holds the new rules without the drawing they belong to. The earlier "
                          "files of these names are left as they were, except:\n") +
                      (c.earlierRules ? rules + wxS(" is not as it was: the earlier file is kept as ") + kept
                                      : rules + wxS(" holds a file of the new set")));
        EXPECT_TRUE(boxes.Shown()[1].style & wxICON_ERROR);
        EXPECT_EQ(dir.Read(name + "/x.dxf"), "old drawing");
        if (c.earlierRules)
        {
            EXPECT_EQ(dir.Read(name + "/.x.RUL~1"), "old rules");
        }
        EXPECT_NE(dir.Read(name + "/x.RUL").find("RULE: DELTA 0"), std::string::npos);
    }
}

// The rule file is the drawing's name with the extension "RUL". A name
// typed with that extension, in any letter case, names the drawing ".dxf"
// in its place, so that the drawing and its rules are two files ("x.dxf"
// and "x.RUL"); any other name is kept, completed when it has no
// extension. An earlier file under the rule file's name is asked about,
// once.
TEST_F(MainFrameExportTest, ExportDxf2NeverWritesTheDrawingAsItsOwnRuleFile)
{
    OpenShirt();
    const struct
    {
        const char* typed;
        const char* drawing;
        const char* rules;
        const char* earlier; // a file there before; null: none
    } cases[] = {
        {"x.RUL", "x.dxf", "x.RUL", nullptr}, {"x.rul", "x.dxf", "x.RUL", nullptr},
        {"x.Rul", "x.dxf", "x.RUL", nullptr}, {"x", "x.dxf", "x.RUL", nullptr},
        {"x.dxf", "x.dxf", "x.RUL", nullptr}, {"x.DXF", "x.DXF", "x.RUL", nullptr},
        {"x.RUL", "x.dxf", "x.RUL", "x.RUL"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + (c.earlier ? " over an earlier rule file" : ""));
        const std::string folder = "typed" + std::to_string(++n);
        std::filesystem::create_directory(dir.File(folder));
        if (c.earlier)
            dir.Write(folder + "/" + c.earlier, "old rules");
        MessageBoxRecorder boxes(wxYES);
        Export(CMainFrame::ID_EXPORT_DXF2, dir.WxFile(folder + "/" + c.typed));
        std::set<std::string> written;
        for (const auto& e : std::filesystem::directory_iterator(dir.File(folder)))
            written.insert(e.path().filename().string());
        EXPECT_EQ(written, (std::set<std::string>{c.drawing, c.rules}));
        // The drawing and its rules, each in its own file.
        const std::string drawing = dir.Read(folder + "/" + c.drawing), rules = dir.Read(folder + "/" + c.rules);
        EXPECT_NE(drawing.find("ENTITIES"), std::string::npos);
        EXPECT_EQ(drawing.find("RULE: DELTA"), std::string::npos);
        EXPECT_NE(rules.find("RULE: DELTA 0"), std::string::npos);
        EXPECT_EQ(rules.find("ENTITIES"), std::string::npos);
        std::vector<wxString> asked;
        if (c.earlier)
            asked.push_back(wxS("File \"") + dir.WxFile(folder + "/" + c.earlier) +
                            wxS("\" is existed ! Will you overwrite it ?"));
        EXPECT_EQ(boxes.Texts(), asked);
    }
}

// Every save dialog of the main window whose name is completed after it,
// with the files of the completed name there already: the exports, New,
// Save As, Digital, the new garment of Import Gmt and of the DXF import
// dialog, and the size grid's Export. (The output dialog's Write file is
// run through the same table by its own tests.)
TEST_F(MainFrameExportTest, ANameCompletedAfterItsDialogIsAskedAboutBeforeItReplacesAFile)
{
    OpenShirt();
    const wxString shirt = Garment().GetFile();
    const std::string old = TestData(__FILE__, "old.gmt");
    ASSERT_FALSE(old.empty());
    dir.Write("coat.gmt", old);
    DxfFixture square;
    square.BeginBlock("FRONT");
    square.Polyline("1", {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}}, true);
    square.EndBlock();
    dir.Write("front.dxf", square.Dxf());

    // The command from the garment shirt.zid (or from none), its dialogs
    // answered in turn by answer(script, typed), typed answering the save
    // dialog with the path.
    using Answers = std::function<void(DialogScript&, const DialogScript::Action& typed)>;
    const auto command = [&](bool fromShirt, int id, const Answers& answers) {
        return [=](const wxString& path) {
            m_app->CloseGarment();
            if (fromShirt)
            {
                ASSERT_TRUE(m_app->OpenGarment(shirt, false));
            }
            DialogScript script;
            answers(script, File(path));
            Command(id);
        };
    };
    const Answers typed = [](DialogScript& script, const DialogScript::Action& typed) { script.Then(typed); };
    CheckCompletedNames(
        dir,
        {
            {"Export Dxf 1", {"x.dxf"}, {"x.txt"}, command(true, CMainFrame::ID_EXPORT_DXF1, typed)},
            // The drawing and its rule file, asked about together.
            {"Export Dxf 2", {"x.dxf", "x.RUL"}, {"x.txt", "x.RUL"},
             command(true, CMainFrame::ID_EXPORT_DXF2, typed)},
            {"Export Excel", {"x.xlsx"}, {"x.txt"}, command(true, CMainFrame::ID_EXPORT_EXCEL, typed)},
            {"Save As", {"x.zid"}, {"x.txt"}, command(true, CMainFrame::ID_SAVE_AS, typed)},
            {"New", {"x.zid"}, {"x.zid"},
             command(false, CMainFrame::ID_NEW,
                     [](DialogScript& script, const DialogScript::Action& typed) {
                         script.Then(typed);
                         script.Then(Press(wxID_OK)); // the size grid
                     })},
            {"Digital", {"x.zid"}, {"x.txt"},
             command(false, CMainFrame::ID_DIGITAL,
                     [](DialogScript& script, const DialogScript::Action& typed) {
                         script.Then(typed);
                         script.Then(Press(wxID_OK));     // the size grid
                         script.Then(Press(wxID_CANCEL)); // the digitiser
                     })},
            {"Import Gmt", {"x.zid"}, {"x.txt"},
             command(false, CMainFrame::ID_IMPORT_GMT,
                     [&](DialogScript& script, const DialogScript::Action& typed) {
                         script.Then(File(dir.WxFile("coat.gmt")));
                         script.Then(typed);
                     })},
            {"Import Dxf", {"x.zid"}, {"x.txt"},
             command(false, CMainFrame::ID_IMPORT_DXF,
                     [&](DialogScript& script, const DialogScript::Action& typed) {
                         script.ThenOpening(
                             [&](wxDialog* d) {
                                 dynamic_cast<CImportDxfDlg*>(d)->m_dxfPath->SetValue(dir.WxFile("front.dxf"));
                             },
                             CImportDxfDlg::ID_GMTBROWSE);
                         script.Then(typed);
                         // Imported into the garment file chosen; none chosen, cancelled.
                         script.Then([](wxDialog* d) {
                             const bool chosen = !dynamic_cast<CImportDxfDlg*>(d)->m_garmentPath->IsEmpty();
                             PressButton(d, chosen ? wxID_OK : wxID_CANCEL);
                         });
                     })},
            {"the size grid's Export", {"x.sgd"}, {"x.txt.sgd"},
             command(true, CMainFrame::ID_SIZE_GRID,
                     [](DialogScript& script, const DialogScript::Action& typed) {
                         script.ThenOpening(nullptr, CSizeGridDlg::ID_EXPORT);
                         script.Then(typed);
                         script.Then(Press(wxID_CANCEL));
                     })},
        });
}

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "garvel/marker/PieceMarkMethod.h"
#include "garvel/piece/Piece.h"
#include "mark/app/MainFrame.h"
#include "mark/app/MarkGrid.h"
#include "mark/app/MarkTaskDlg.h"
#include "mark/canvas/PieceNumEditDlg.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/MyPrintDialog.h"
#include "mark/output/PlotMarkDlg.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/mark/output/PrintToFile.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/NoServerAddress.h"
#include "tests/support/RunPython.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ToolBarReach.h"

namespace {
// What the user typed: the cloth, the task's name and the garment's file.
const char* const Typed[] = {"Shell fabric", "Zuro project", "shirt"};

bool IsTemplate(const COneMark* mark)
{
    return mark && mark->GetCloth() == CPiece::TemplateMaterial();
}

// The entries of the list that it does not show whole: an entry's row on
// the screen must hold, between the list's edges, ink (what differs from the
// row's background) as wide as the entry's text.
std::vector<std::string> CutEntries(wxListBox* list)
{
    std::vector<std::string> cut;
    const int width = list->GetClientSize().x;
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        const std::string entry = list->GetString(i).utf8_string();
        list->EnsureVisible(int(i));
        MarkAppTest::Run(0.2);
        int top = -1, bottom = -1;
        for (int y = 0; y < list->GetClientSize().y; ++y)
        {
            if (list->HitTest(wxPoint(8, y)) != int(i))
                continue;
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (top < 0)
        {
            cut.push_back(entry + " (not in sight)");
            continue;
        }
        const wxPoint at = list->ClientToScreen(wxPoint(0, top));
        const int height = bottom - top + 1;
        // The outermost columns may hold the list's frame or focus line.
        const auto [left, right] = InkColumns(ScreenPixels(at.x, at.y, width, height), width, 2, width - 2);
        const int text = list->GetTextExtent(list->GetString(i)).x;
        // A glyph's ink lies a pixel or so inside its advance on either side.
        if (left < 0 || right - left + 1 < text - 4 || right >= width - 3)
            cut.push_back(entry);
    }
    return cut;
}

// Zuro as a user of the locale first starts it, with the catalogues it ships
// beside it and no language chosen yet, on a project whose task cuts the
// shirt's M with the grain and its L against it: a piece of the user's
// cloth (A), a sewing template (B), pieces of the materials the imports
// give (C from a DXF file, D from a plot) and a welt's (E), each on its own
// marker, the template laid.
class MarkLanguageTest : public MarkPanelTest
{
protected:
    CMainFrame* StartIn(const char* locale)
    {
        if (m_project.empty())
        {
            const wxString shirt = SaveGarment("shirt.zid", {"M", "L"},
                                               {{"A", Typed[0]}, {"B", "模板"}, {"C", "面料"}, {"D", "物料"},
                                                {"E", "里料"}});
            m_project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
                CMarkData* task = p.GetMarkData();
                CPieceDataManage pieces;
                EXPECT_TRUE(p.LoadMarkPiece(shirt, pieces, true));
                for (const char* size : {"M顺", "L逆"})
                {
                    MARKTABLE row;
                    row.file = shirt;
                    row.size = wxString::FromUTF8(size);
                    row.sets = 1;
                    task->AddTable(row);
                }
                task->RefleshPieceData(&p, false);
                for (const wxString& cloth : {wxString::FromUTF8(Typed[0]), CPiece::TemplateMaterial(),
                                              CPiece::DxfMaterial(), CPiece::PlotMaterial(),
                                              CPiece::WeltMaterial()})
                    task->DistributeMark(task->AddMark(cloth));
                PlaceEndingAt(task, task->GetMark(CPiece::TemplateMaterial()), "\rB\r", "M", 60);
            });
        }
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZURO_PROGRAM).parent_path() / "Language", dir.File("Language"),
                 fs::copy_options::recursive);
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", locale));
        return Start({m_project});
    }

    // Ends the program and takes its catalogues, its language and the
    // locale away, as they were before StartIn.
    void EndInLocale()
    {
        EndApp();
        std::error_code ec;
        std::filesystem::remove_all(dir.File("Language"), ec);
        std::filesystem::remove_all(dir.File("config"), ec);
        std::filesystem::create_directories(dir.File("config"));
        m_env.resize(4);
    }

    // What the desktop shows of the project type the start registered, the
    // window with its menus, tool bar, the bar's overflow menu and panel,
    // and the dialogs of the system menu, each read and cancelled;
    // then the template's marker where it shows: "Switch table", the grid's
    // corner and its piece dialog, the task dialog, the plot dialog with its
    // information table and the document printed on paper, the cut dialog
    // with the files it writes, and the Excel workbook; last the welt's
    // marker chosen in "Switch table", which the grid's corner names. Outputs
    // go to the folder.
    std::vector<wxString> Walk(CMainFrame* frame, const std::string& locale, const std::string& folder)
    {
        std::vector<wxString> shown = FileTypeTexts(dir.File("data"), "tmk", locale);
        for (const wxString& text : shown)
            EXPECT_FALSE(text.empty());
        auto add = [&shown](const std::vector<wxString>& texts) { shown.insert(shown.end(), texts.begin(), texts.end()); };
        add(ShownTexts(frame));
        // The marker grid paints its rows' headers itself.
        CMarkPanel* panel = frame->GetMarkPanel();
        CMarkGrid* grid = panel->GetMarkGrid();
        for (int r = 0; r < grid->GetRowCount(); ++r)
            shown.push_back(grid->GetRowHeaderText(r));
        for (const ToolPlace& p : ToolPlaces(frame->GetToolBar()))
            if (!p.menuLabel.empty())
                shown.push_back(p.menuLabel);
        for (int id : {CMainFrame::ID_SETUP_PLOTTER, CMainFrame::ID_SETUP_CUT_DRAW, CMainFrame::ID_SETUP_CUT,
                       CMainFrame::ID_SETUP_LASER6535, CMainFrame::ID_SETUP_AURI_LASER, CMainFrame::ID_AUTO_SAVE,
                       CMainFrame::ID_LANGUAGE})
        {
            SCOPED_TRACE(id);
            bool read = false;
            ModalDialogDriver user([&](wxDialog* d) {
                add(ShownTexts(d));
                read = true;
                d->EndModal(wxID_CANCEL);
            });
            Command(frame, id);
            Run(10, [&read] { return read; });
            EXPECT_TRUE(read);
            Run(0.1);
        }

        // The template's marker chosen in "Switch table": the grid's corner
        // names it.
        CMarkData* task = Task();
        int plate = 0;
        while (plate < task->GetMarkCount() && !IsTemplate(task->GetMark(plate)))
            ++plate;
        wxListBox* tables = panel->GetTableList();
        EXPECT_EQ(int(tables->GetCount()), task->GetMarkCount());
        ClickItem(tables, tables->GetString(unsigned(plate)).utf8_string());
        EXPECT_TRUE(IsTemplate(task->GetCurMark()));
        shown.push_back(grid->GetCornerText());

        // The piece dialog of the template's cell.
        int c = 0;
        while (c < grid->GetColumnCount() && grid->GetColumn(c)->GetName().AfterFirst('\n') != wxS("\rB\r"))
            ++c;
        EXPECT_LT(c, grid->GetColumnCount());
        {
            DialogAnswers<CPieceNumEditDlg> piece({[&](CPieceNumEditDlg* d) {
                add(ShownTexts(d));
                d->EndModal(wxID_CANCEL);
            }});
            wxUIActionSimulator user;
            user.MouseMove(grid->ClientToScreen(wxPoint(grid->GetHeaderWidth() + c * CMarkGrid::ColumnWidth + 15,
                                                        CMarkGrid::CornerHeight + CMarkGrid::RowHeight / 2)));
            Run(0.05);
            user.MouseClick(wxMOUSE_BTN_RIGHT);
            Run(5, [&piece] { return piece.AllAnswered(); });
            EXPECT_EQ(piece.Shown(), 1);
        }

        // The task dialog's markers.
        {
            DialogAnswers<CMarkTaskDlg> edit({[&](CMarkTaskDlg* d) {
                add(ShownTexts(d));
                for (int r = 0; r < d->GetMarkersGrid()->GetNumberRows(); ++r)
                    shown.push_back(d->GetMarkersGrid()->GetRowLabelValue(r));
                ClickToEnd(d->FindWindow(wxID_CANCEL));
            }});
            PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
            EXPECT_TRUE(edit.AllAnswered());
        }

        // The plot dialog: its rows, the markers' information tables, and
        // the template's marker printed on paper into a file.
        const wxString pdf = wxString::FromUTF8(folder + "/1.pdf");
        {
            bool read = false;
            ModalDialogDriver user([&](wxDialog* d) {
                CPlotMarkDlg* plot = dynamic_cast<CPlotMarkDlg*>(d);
                ASSERT_NE(plot, nullptr);
                add(ShownTexts(plot));
                for (int r = 0; r < plot->GetGrid()->GetNumberRows(); ++r)
                {
                    shown.push_back(plot->GetGrid()->GetCellValue(r, CPlotMarkDlg::COL_MATERIAL));
                    const bool chosen = IsTemplate(task->GetMark(plot->GetRowMarker(r)));
                    plot->GetGrid()->SetCellValue(r, CPlotMarkDlg::COL_PLOT, chosen ? wxS("1") : wxS("0"));
                }
                for (int m = 0; m < task->GetMarkCount(); ++m)
                    for (const auto& row : plot->MarkInfoRows(task->GetMark(m)))
                        add({row.first, row.second});
                {
                    ModalDialogDriver printer(
                        [&](wxDialog* p) {
                            ChooseFilePrinter(p);
                            EnterText(p, "file", pdf);
                            PressButton(p, wxID_OK);
                        },
                        [](wxDialog* p) { return dynamic_cast<CMyPrintDialog*>(p) != nullptr; });
                    MessageBoxRecorder told;
                    PressButton(plot, CPlotMarkDlg::ID_A4);
                }
                read = true;
                plot->EndModal(wxID_CANCEL);
            });
            Command(frame, CMainFrame::ID_PRINT_MARK);
            Run(10, [&read] { return read; });
            EXPECT_TRUE(read);
        }
        const std::string title = PdfInfo(pdf.utf8_string(), "Title");
        EXPECT_FALSE(title.empty());
        shown.push_back(wxString::FromUTF8(title));

        // The cut dialog: its rows, and the template's pages written into
        // files named after it.
        {
            bool read = false;
            ModalDialogDriver user([&](wxDialog* d) {
                CCutMarkDlg* cut = dynamic_cast<CCutMarkDlg*>(d);
                ASSERT_NE(cut, nullptr);
                add(ShownTexts(cut));
                for (int r = 0; r < cut->GetGrid()->GetNumberRows(); ++r)
                {
                    shown.push_back(cut->GetGrid()->GetCellValue(r, 0));
                    const bool chosen = IsTemplate(task->GetMark(cut->GetRowMaterial(r)));
                    cut->GetGrid()->SetCellValue(r, 1, chosen ? wxS("1") : wxS("0"));
                }
                const wxString chosen = wxString::FromUTF8(folder + "/1.plt");
                FileDialogAnswer answer([&](wxFileDialog* f) {
                    f->SetPath(chosen);
                    Run(10, [&] { return f->GetPath() == chosen; });
                    f->EndModal(wxID_OK);
                });
                PressButton(cut, CCutMarkDlg::ID_WRITEFILE);
                EXPECT_TRUE(answer.Shown());
                read = true;
                cut->EndModal(wxID_CANCEL);
            });
            Command(frame, CMainFrame::ID_CUT_MARK);
            Run(10, [&read] { return read; });
            EXPECT_TRUE(read);
        }
        int cutFiles = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".plt")
            {
                ++cutFiles;
                shown.push_back(wxFileName(wxString::FromUTF8(e.path().string())).GetName());
            }
        EXPECT_GT(cutFiles, 0);

        // The Excel workbook's cells.
        {
            const wxString workbook = wxString::FromUTF8(folder + "/1.xlsx");
            FileDialogAnswer answer([&](wxFileDialog* f) {
                f->SetPath(workbook);
                Run(10, [&] { return f->GetPath() == workbook; });
                f->EndModal(wxID_OK);
            });
            Command(frame, CMainFrame::ID_EXPORT_EXCEL);
            EXPECT_TRUE(answer.Shown());
            std::istringstream cells(RunPython(dir, WorkbookDumpScript, workbook.utf8_string()).Text());
            int count = 0;
            for (std::string line; std::getline(cells, line);)
            {
                const size_t at = line.find("='");
                if (line.find('!') == std::string::npos || at == std::string::npos || line.back() != '\'')
                    continue;
                shown.push_back(wxString::FromUTF8(line.substr(at + 2, line.size() - at - 3)));
                ++count;
            }
            EXPECT_GT(count, 0);
        }

        // The welt's marker.
        const wxString welt = CPiece::ShownMaterial(CPiece::WeltMaterial());
        ClickItem(tables, welt.utf8_string());
        EXPECT_EQ(task->GetCurMark(), task->GetMark(CPiece::WeltMaterial()));
        shown.push_back(grid->GetCornerText());

        // What the user typed stays as typed.
        for (const char* typed : Typed)
            shown.erase(std::remove(shown.begin(), shown.end(), wxString::FromUTF8(typed)), shown.end());
        return shown;
    }

    wxString m_project;
    // Without a print server the plot commands are the devices' own.
    NoServerAddress noServer;
};
} // namespace

TEST_F(MarkLanguageTest, EachLocaleReadsItsOwnLanguage)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const struct
    {
        const char* locale;
        std::string (*notInLanguage)(const std::vector<wxString>&);
        const char* title;
        const char* rows[2]; // the task's rows as the grid heads them
        const char* plate;   // the template as it reads
        const char* imported[3]; // the imports' and the welt's materials as they read
    } cases[] = {
        {"en_US.UTF-8", NotInEnglish, "Pattara Zuro System", {"[1] M (F)", "[1] L (A)"}, "Template",
         {"Fabric", "Material", "Lining material"}},
        {"zh_CN.UTF-8", NotInChinese, "Pattara 排料系统", {"[1] M顺", "[1] L逆"}, "模板", {"面料", "物料", "里料"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8(c.title) + wxS(" - ") + m_project);
        const CMarkGrid* grid = frame->GetMarkPanel()->GetMarkGrid();
        ASSERT_EQ(grid->GetRowCount(), 2);
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(grid->GetRowHeaderText(r), wxString::FromUTF8(c.rows[r]));
        const std::string folder = dir.File(std::string("out-") + c.locale);
        std::filesystem::create_directories(folder);
        const std::vector<wxString> shown = Walk(frame, c.locale, folder);
        EXPECT_GT(shown.size(), 150u);
        EXPECT_EQ(c.notInLanguage(shown), "");
        // The template was read where it shows, and the imports' and the
        // welt's materials in the lists, the task, plot and cut dialogs and
        // the workbook.
        EXPECT_GE(std::count(shown.begin(), shown.end(), wxString::FromUTF8(c.plate)), 8);
        for (const char* material : c.imported)
            EXPECT_GE(std::count(shown.begin(), shown.end(), wxString::FromUTF8(material)), 5) << material;
        EndInLocale();
    }
}

// The dialogs that are made wider than their contents to show their title
// whole (in one language or another) show every row whole once they are on
// the screen, no control under another or beyond the dialog's edge, within
// the screen's work area, in each language Zuro has texts for: the cloth
// table's, whose last row ("Rotate delta") lay under its buttons, the
// auto-save prompt, and the checks for overlapping and turned pieces, run on
// a marker that has both.
TEST_F(MarkLanguageTest, EveryDialogWidenedForItsTitleShowsEveryRowWhole)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const wxString shirt = SaveGarment("checked.zid", {"M"}, {{"A", Typed[0]}});
    m_project = MakeProject("checked.tmk", [&](CMarkDataManage& p) {
        CMarkData* task = p.GetMarkData();
        Plan(p, task, shirt, {{"M", 3}});
        COneMark* mark = task->GetMark(wxString::FromUTF8(Typed[0]));
        ASSERT_NE(mark, nullptr);
        // Two overlapping, one turned by 30 degrees.
        PlaceEndingAt(task, mark, "A", "M", 40);
        PlaceEndingAt(task, mark, "A", "M", 45);
        PlaceEndingAt(task, mark, "A", "M", 100, 30, PIECEMARKMETHOD::TurnFlag);
    });
    const struct
    {
        const char* dialog; // its class
        int command;
        bool panel; // a command of the marker panel, else of the window
    } dialogs[] = {
        {"CTableSetupDlg", CMarkPanel::ID_CURRENT_TABLE, true},
        {"wxNumberEntryDialog", CMainFrame::ID_AUTO_SAVE, false},
        {"CPieceOverlapCheckDlg", CMarkPanel::ID_CHECK_OVERLAP, true},
        {"CPieceRotateCheckDlg", CMarkPanel::ID_CHECK_ROTATE, true},
    };
    for (const char* locale : {"en_US.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8"})
    {
        SCOPED_TRACE(locale);
        CMainFrame* frame = StartIn(locale);
        ASSERT_NE(frame, nullptr);
        MessageBoxRecorder boxes;
        for (const auto& d : dialogs)
        {
            SCOPED_TRACE(d.dialog);
            std::string shown;
            wxString title;
            int width = 0;
            std::vector<std::string> faults;
            {
                ModalDialogDriver user([&](wxDialog* dialog) {
                    Run(0.3);
                    shown = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string();
                    title = dialog->GetTitle();
                    width = dialog->GetSize().x;
                    faults = LayoutFaults(dialog);
                    dialog->EndModal(wxID_CANCEL);
                });
                if (d.panel)
                    PanelCommand(frame->GetMarkPanel(), d.command);
                else
                    Command(frame, d.command);
                Run(10, [&shown] { return !shown.empty(); });
            }
            ASSERT_EQ(shown, d.dialog);
            EXPECT_EQ(faults, std::vector<std::string>());
            EXPECT_GE(width, DialogTitles::TitleBarNeeds(title));
        }
        EXPECT_EQ(boxes.Shown().size(), 0u);
        EndInLocale();
    }
}

// A window as wide as a screen 1280 pixels wide shows every tool of the
// marking bar whole on the bar, in each language Zuro has texts for.
TEST_F(MarkLanguageTest, TheMarkingBarShowsEveryToolAt1280InEachLanguage)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const struct
    {
        const char* locale;
        const char* refresh; // the first tool's label
    } cases[] = {{"en_US.UTF-8", "Refresh"}, {"zh_CN.UTF-8", "刷新"}, {"zh_TW.UTF-8", "重新整理"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        frame->SetSize(wxSize(1280, 1024));
        Run(5, [&] { return frame->GetSize().x == 1280; });
        frame->SendSizeEvent();
        Run(0.3);
        wxToolBar* bar = frame->GetMarkPanel()->GetToolBar();
        EXPECT_EQ(bar->FindById(10049)->GetLabel(), wxString::FromUTF8(c.refresh));
        const std::vector<ToolPlace> places = ToolPlaces(bar);
        EXPECT_EQ(places.size(), 13u);
        for (const ToolPlace& p : places)
            EXPECT_TRUE(p.onBar) << p.id;
        EndInLocale();
    }
}

// Every dialog of the window's and the panel's commands is as wide as its
// title bar needs to show its title whole, in each language Zuro has texts
// for: the cloth table's "Cloth table set-up" among them.
TEST_F(MarkLanguageTest, EveryDialogShowsItsTitleWholeInEachLanguage)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    const struct
    {
        const char* locale;
        const char* table; // the cloth table dialog's title
    } cases[] = {{"en_US.UTF-8", "Cloth table set-up"}, {"zh_CN.UTF-8", "布台设置"}, {"zh_TW.UTF-8", "布檯設定"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        CMainFrame* frame = StartIn(c.locale);
        ASSERT_NE(frame, nullptr);
        MessageBoxRecorder boxes(wxNO);
        std::set<std::string> classes;
        {
            DialogTitles titles;
            OpenEveryDialog(frame);
            classes = titles.ExpectPlainTitles();
            EXPECT_EQ(titles.narrowTitles, std::vector<std::string>());
            const auto table = std::find_if(titles.seen.begin(), titles.seen.end(),
                                            [](const auto& s) { return s.first == "CTableSetupDlg"; });
            ASSERT_NE(table, titles.seen.end());
            EXPECT_EQ(table->second, wxString::FromUTF8(c.table));
        }
        for (const char* name : EveryDialog)
            EXPECT_EQ(classes.count(name), 1u) << name << " did not come up";
        EndInLocale();
    }
}

// Every material shows whole where it stands, the welt's ("Lining material"
// in English) the longest: in "Switch table" (and every task in "Switch
// target"), in the piece list's first column, which its corner and row
// headers hold before the first piece's column begins, and in the task
// dialog's row labels, with every column of that grid still in sight.
TEST_F(MarkLanguageTest, EveryMaterialShowsWholeWhereItStands)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    for (const char* locale : {"en_US.UTF-8", "zh_CN.UTF-8"})
    {
        SCOPED_TRACE(locale);
        CMainFrame* frame = StartIn(locale);
        ASSERT_NE(frame, nullptr);
        Run(0.3);
        CMarkPanel* panel = frame->GetMarkPanel();
        const wxString welt = CPiece::ShownMaterial(CPiece::WeltMaterial());
        wxListBox* tables = panel->GetTableList();
        ASSERT_NE(tables->FindString(welt, true), wxNOT_FOUND);
        for (wxListBox* list : {panel->GetTaskList(), tables})
        {
            EXPECT_EQ(CutEntries(list), std::vector<std::string>());
            // The list keeps 4 pixels on either side of the text.
            for (unsigned i = 0; i < list->GetCount(); ++i)
                EXPECT_GE(list->GetClientSize().x, list->GetTextExtent(list->GetString(i)).x + 8)
                    << list->GetString(i);
        }

        // The welt's marker chosen: the grid's corner names it.
        ClickItem(tables, welt.utf8_string());
        CMarkGrid* grid = panel->GetMarkGrid();
        ASSERT_EQ(grid->GetCornerText(), welt);
        Run(0.2);
        int first = -1;
        for (int x = 0; x < grid->GetClientSize().x && first < 0; ++x)
        {
            int row, column;
            if (grid->HitTestHeader(x, CMarkGrid::CornerHeight / 2, &row, &column) && column == 0)
                first = x;
        }
        ASSERT_GT(first, 0) << "no first column";
        EXPECT_EQ(first, grid->GetHeaderWidth() - 1);
        std::vector<wxString> headers{grid->GetCornerText()};
        for (int r = 0; r < grid->GetRowCount(); ++r)
            headers.push_back(grid->GetRowHeaderText(r));
        // Centred in the strip that ends where the first column begins.
        for (const wxString& header : headers)
            EXPECT_LE(grid->GetTextExtent(header).x + 2, first) << header;

        DialogAnswers<CMarkTaskDlg> edit({[&](CMarkTaskDlg* d) {
            wxGrid* markers = d->GetMarkersGrid();
            wxClientDC dc(markers->GetGridRowLabelWindow());
            dc.SetFont(markers->GetLabelFont());
            bool weltShown = false;
            EXPECT_GE(markers->GetRowLabelSize(), 80);
            for (int r = 0; r < markers->GetNumberRows(); ++r)
            {
                const wxString label = markers->GetRowLabelValue(r);
                weltShown = weltShown || label == welt;
                // The label renderer keeps 2 pixels on either side.
                EXPECT_GE(markers->GetRowLabelSize(), dc.GetTextExtent(label).x + 4) << label;
            }
            EXPECT_TRUE(weltShown);
            int right = markers->GetRowLabelSize();
            for (int c = 0; c < markers->GetNumberCols(); ++c)
                right += markers->GetColSize(c);
            EXPECT_LE(right, markers->GetClientSize().x);
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
        EXPECT_TRUE(edit.AllAnswered());
        EndInLocale();
    }
}

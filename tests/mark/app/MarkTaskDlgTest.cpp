// The task dialog as the marker panel opens it: garments added through the
// file dialog, set counts typed into the sizes grid, the material grouping
// and the page length, with the task and the saved project read back.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "mark/app/MarkTaskDlg.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/mark/app/Cloths.h"

namespace {

class MarkTaskDlgTest : public MarkPanelTest
{
protected:
    static wxString Following(const char* size) { return wxString::FromUTF8(size) + wxString::FromUTF8("顺"); }
    static wxString Against(const char* size) { return wxString::FromUTF8(size) + wxString::FromUTF8("逆"); }

    // The sizes grid's row: its label and the three counts.
    static std::vector<std::string> SizeRow(CMarkTaskDlg* d, int row)
    {
        wxGrid* g = d->GetSizesGrid();
        std::vector<std::string> cells{std::string(g->GetRowLabelValue(row).utf8_str())};
        for (int c = 0; c < 3; ++c)
            cells.push_back(std::string(g->GetCellValue(row, c).utf8_str()));
        return cells;
    }

    static std::vector<std::string> RowLabels(wxGrid* g)
    {
        std::vector<std::string> labels;
        for (int r = 0; r < g->GetNumberRows(); ++r)
            labels.push_back(std::string(g->GetRowLabelValue(r).utf8_str()));
        return labels;
    }

    static std::vector<std::string> Garments(CMarkTaskDlg* d)
    {
        std::vector<std::string> paths;
        for (int r = 0; r < d->GetGarmentList()->GetNumberRows(); ++r)
            paths.push_back(std::string(d->GetGarmentList()->GetCellValue(r, 0).utf8_str()));
        return paths;
    }

    // Clicks "&Add" and picks the file in the file dialog; whether the
    // file dialog was shown.
    static bool AddGarment(CMarkTaskDlg* d, const wxString& path)
    {
        FileDialogAnswer files([&](wxFileDialog* f) {
            f->SetPath(path);
            f->EndModal(wxID_OK);
        });
        Click(d->FindWindow(CMarkTaskDlg::ID_ADD));
        Run(3, [&] { return files.Shown(); });
        Run(0.2);
        return files.Shown();
    }

    static bool Enabled(CMarkTaskDlg* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }

    static bool Ticked(CMarkTaskDlg* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return static_cast<wxCheckBox*>(d->FindWindow(id))->GetValue();
    }

    static wxString Text(CMarkTaskDlg* d, int id) { return static_cast<wxTextCtrl*>(d->FindWindow(id))->GetValue(); }
};

// A new task: garments come in through "&Add", once each; the counts of a
// size are split between the grain's two directions, and no count the set
// cannot hold, nor a negative one, reaches the task.
TEST_F(MarkTaskDlgTest, ANewTaskTakesItsGarmentsOnceAndSplitsEachSetBetweenTheDirections)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Pocket", Lining}});
    const wxString notes = dir.WxFile("notes.zid");
    std::ofstream(dir.File("notes.zid")) << "not a garment\n";
    CMarkPanel* panel = Open(MakeProject("plan.tmk", [](CMarkDataManage&) {}));
    ASSERT_NE(panel, nullptr);

    DialogAnswers<CMarkTaskDlg> answers({[&](CMarkTaskDlg* d) {
        // Empty, paged by 150 cm when paging is asked for, grouped by
        // material, and not to be confirmed without a name.
        EXPECT_EQ(d->GetId(), CMarkTaskDlg::ID);
        EXPECT_EQ(d->GetTitle(), wxS("Marker task"));
        EXPECT_TRUE(Garments(d).empty());
        EXPECT_EQ(d->GetSizesGrid()->GetNumberRows(), 0);
        EXPECT_EQ(d->GetMarkersGrid()->GetNumberRows(), 0);
        EXPECT_EQ(Text(d, CMarkTaskDlg::ID_TASK_NAME), wxString());
        EXPECT_EQ(Text(d, CMarkTaskDlg::ID_PAGE_LENGTH), wxS("150.00"));
        EXPECT_TRUE(Ticked(d, CMarkTaskDlg::ID_DISTRIBUTE));
        EXPECT_FALSE(Ticked(d, CMarkTaskDlg::ID_AUTO_PAGE));
        EXPECT_FALSE(Enabled(d, CMarkTaskDlg::ID_PAGE_PANEL));
        EXPECT_FALSE(Enabled(d, wxID_OK));
        EXPECT_FALSE(Enabled(d, CMarkTaskDlg::ID_REMOVE));
        CMarkData* task = d->GetMarkData();
        ASSERT_NE(task, nullptr);

        // The shirt, twice: one row, the rows of M with and against the
        // grain, one marker per material.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(AddGarment(d, shirt));
            EXPECT_EQ(Garments(d), std::vector<std::string>{std::string(shirt.utf8_str())});
            EXPECT_EQ(task->GetTableCount(), 2);
            EXPECT_EQ(RowLabels(d->GetMarkersGrid()), (std::vector<std::string>{Shell, Lining}));
        }
        // A file that is no garment changes nothing.
        {
            MessageBoxRecorder boxes;
            EXPECT_TRUE(AddGarment(d, notes));
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, wxS("The data version is not compatible!"));
            EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
            EXPECT_EQ(Garments(d).size(), 1u);
            EXPECT_EQ(task->GetTableCount(), 2);
        }

        // Choosing the garment shows its one size.
        ClickCell(d->GetGarmentList(), 0, 0);
        ASSERT_EQ(d->GetSizesGrid()->GetNumberRows(), 1);
        EXPECT_EQ(SizeRow(d, 0), (std::vector<std::string>{"M", "0", "0", "0"}));
        EXPECT_TRUE(Enabled(d, CMarkTaskDlg::ID_REMOVE));

        wxGrid* sizes = d->GetSizesGrid();
        auto sets = [&] {
            return std::vector<int>{task->GetMarkSet(shirt, Following("M")), task->GetMarkSet(shirt, Against("M"))};
        };
        TypeInCell(sizes, 0, CMarkTaskDlg::COL_SET, "5");
        EXPECT_EQ(SizeRow(d, 0), (std::vector<std::string>{"M", "5", "5", "0"}));
        EXPECT_EQ(sets(), (std::vector<int>{5, 0}));
        TypeInCell(sizes, 0, CMarkTaskDlg::COL_AGAINST, "2");
        EXPECT_EQ(SizeRow(d, 0), (std::vector<std::string>{"M", "5", "3", "2"}));
        EXPECT_EQ(sets(), (std::vector<int>{3, 2}));

        struct Refused
        {
            int column;
            const char* typed;
        };
        for (const Refused& r : {Refused{CMarkTaskDlg::COL_FOLLOWING, "6"}, Refused{CMarkTaskDlg::COL_AGAINST, "6"},
                                 Refused{CMarkTaskDlg::COL_SET, "-1"}, Refused{CMarkTaskDlg::COL_FOLLOWING, "-1"},
                                 Refused{CMarkTaskDlg::COL_AGAINST, "-1"}})
        {
            SCOPED_TRACE(std::to_string(r.column) + " " + r.typed);
            MessageBoxRecorder boxes;
            TypeInCell(sizes, 0, r.column, r.typed);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, wxS("The size set is illegitimate!"));
            EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
            EXPECT_EQ(SizeRow(d, 0), (std::vector<std::string>{"M", "5", "3", "2"}));
            EXPECT_EQ(sets(), (std::vector<int>{3, 2}));
        }

        TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Cut 1");
        EXPECT_TRUE(Enabled(d, wxID_OK));
        ClickToEnd(d->FindWindow(wxID_OK));
    }});
    PanelCommand(panel, CMarkPanel::ID_CREATE_TASK);
    ASSERT_TRUE(answers.AllAnswered());

    ASSERT_NE(Task(), nullptr);
    EXPECT_EQ(Task()->GetTaskName(), wxS("Cut 1"));
    EXPECT_EQ(Items(panel->GetTaskList()), (std::vector<std::string>{"Zuro project", "Cut 1"}));
    EXPECT_EQ(Task()->GetMarkSet(shirt, Following("M")), 3);
    EXPECT_EQ(Task()->GetMarkSet(shirt, Against("M")), 2);
    EXPECT_FALSE(Task()->IsAutoPage());
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
    // Five sets of two pieces go on each marker's one piece each.
    EXPECT_EQ(Figures(panel)[CMarkPanel::LEAVE], "5");
}

// Without the grouping a task has one marker for everything; ticking it
// again gives one per material. A task without garments has none.
TEST_F(MarkTaskDlgTest, TheGroupingGivesOneMarkerPerMaterialOrOneForAll)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Pocket", Lining}});
    CMarkPanel* panel =
        Open(MakeProject("plan.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), shirt, {{"M", 1}}); }));
    ASSERT_NE(panel, nullptr);

    DialogAnswers<CMarkTaskDlg> answers({[&](CMarkTaskDlg* d) {
        CMarkData* task = d->GetMarkData();
        EXPECT_EQ(Garments(d), std::vector<std::string>{std::string(shirt.utf8_str())});
        EXPECT_EQ(RowLabels(d->GetMarkersGrid()), (std::vector<std::string>{Shell, Lining}));
        Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));
        EXPECT_FALSE(task->IsMaterialGroup());
        EXPECT_EQ(RowLabels(d->GetMarkersGrid()), std::vector<std::string>{"All Material"});
        EXPECT_EQ(task->GetMarkCount(), 1);
        // Both pieces of the one set are for it.
        EXPECT_EQ(d->GetMarkersGrid()->GetCellValue(0, 2), wxS("2"));
        Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));
        EXPECT_TRUE(task->IsMaterialGroup());
        EXPECT_EQ(RowLabels(d->GetMarkersGrid()), (std::vector<std::string>{Shell, Lining}));
        EXPECT_EQ(task->GetMarkCount(), 2);
        Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));

        // Removing the garment leaves no rows and so no marker.
        MessageBoxRecorder boxes(wxYES);
        ClickCell(d->GetGarmentList(), 0, 0);
        ASSERT_TRUE(Enabled(d, CMarkTaskDlg::ID_REMOVE));
        Click(d->FindWindow(CMarkTaskDlg::ID_REMOVE));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to delete the selected garment ?"));
        EXPECT_TRUE(Garments(d).empty());
        EXPECT_EQ(task->GetTableCount(), 0);
        EXPECT_EQ(task->GetMarkCount(), 0);
        EXPECT_EQ(d->GetMarkersGrid()->GetNumberRows(), 0);
        ClickToEnd(d->FindWindow(wxID_CANCEL));
    }});
    PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
    ASSERT_TRUE(answers.AllAnswered());
    // Cancelled: the task is as it was.
    EXPECT_TRUE(Task()->IsMaterialGroup());
    EXPECT_EQ(Task()->GetTableCount(), 1);
    EXPECT_EQ(Items(panel->GetTableList()), (std::vector<std::string>{Shell, Lining}));
}

// "Marked count", "Use rate" and "Use length" are the figures of the
// project's markers as laid, by name: when the dialog opens on the current
// task and after every rebuild of its rows, although it works on a copy that
// holds no placements. A task being created shows its own figures (nothing
// laid), never those of the current task's markers of the same names.
// Nothing laid reads alike in every row, with or without such a marker.
TEST_F(MarkTaskDlgTest, TheCountsAreThoseOfTheMarkersAsLaidAlsoAfterTheRowsAreRebuilt)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Pocket", Lining}});
    CMarkPanel* panel = Open(MakeProject("plan.tmk", [&](CMarkDataManage& p) {
        CMarkData* task = p.GetMarkData();
        Plan(p, task, shirt, {{"M", 3}});
        COneMark* shell = task->GetMark(wxString::FromUTF8(Shell));
        PlaceEndingAt(task, shell, "Front", "M", 120);
        PlaceEndingAt(task, shell, "Front", "M", 250);
        PlaceEndingAt(task, task->GetMark(wxString::FromUTF8(Lining)), "Pocket", "M", 70);
    }));
    ASSERT_NE(panel, nullptr);

    // By material: the marked count, the use rate and the use length.
    using Rows = std::map<std::string, std::vector<std::string>>;
    auto shown = [](CMarkTaskDlg* d) {
        Rows rows;
        wxGrid* g = d->GetMarkersGrid();
        for (int r = 0; r < g->GetNumberRows(); ++r)
        {
            std::vector<std::string>& cells = rows[std::string(g->GetRowLabelValue(r).utf8_str())];
            for (int c = 3; c < 6; ++c)
                cells.push_back(std::string(g->GetCellValue(r, c).utf8_str()));
        }
        return rows;
    };
    Rows laid;
    for (int m = 0; m < Task()->GetMarkCount(); ++m)
    {
        COneMark* mark = Task()->GetMark(m);
        laid[std::string(mark->GetCloth().utf8_str())] = {
            std::to_string(mark->GetMarkPieceCount()),
            std::string(wxString::Format("%.2f%%", mark->GetUseRate() * 100).utf8_str()),
            std::string(wxString::Format("%.2fCM", mark->GetMarkLength() * 100).utf8_str())};
    }
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[Shell][0], "2");
    EXPECT_EQ(laid[Shell][2], "250.00CM");
    EXPECT_EQ(laid[Lining][0], "1");
    EXPECT_NE(laid[Lining][1], "0.00%");
    const std::vector<std::string> figures = Figures(panel);

    {
        DialogAnswers<CMarkTaskDlg> answers({[&](CMarkTaskDlg* d) {
            EXPECT_EQ(shown(d), laid) << "as the dialog opens";
            Click(d->FindWindow(CMarkTaskDlg::ID_REFRESH_SET));
            EXPECT_EQ(shown(d), laid) << "after Refresh Set";
            Click(d->FindWindow(CMarkTaskDlg::ID_REFRESH));
            EXPECT_EQ(shown(d), laid) << "after Refresh";
            // One marker for all, which the project does not have.
            Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));
            EXPECT_EQ(shown(d), (Rows{{"All Material", {"0", "0.00%", "0.00CM"}}}));
            Click(d->FindWindow(CMarkTaskDlg::ID_DISTRIBUTE));
            EXPECT_EQ(shown(d), laid) << "grouped by material again";
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
        ASSERT_TRUE(answers.AllAnswered());
    }
    // Cancelled: the markers keep what is laid on them.
    for (int m = 0; m < Task()->GetMarkCount(); ++m)
    {
        COneMark* mark = Task()->GetMark(m);
        EXPECT_EQ(std::to_string(mark->GetMarkPieceCount()), laid[std::string(mark->GetCloth().utf8_str())][0]);
    }
    EXPECT_EQ(Figures(panel), figures);

    // A new task of the same garment under a name in use: the dialog comes
    // back on it, still with its own figures.
    const Rows none{{Shell, {"0", "0.00%", "0.00CM"}}, {Lining, {"0", "0.00%", "0.00CM"}}};
    MessageBoxRecorder boxes(wxYES);
    DialogAnswers<CMarkTaskDlg> create({[&](CMarkTaskDlg* d) {
                                            EXPECT_TRUE(AddGarment(d, shirt));
                                            EXPECT_EQ(shown(d), none);
                                            TypeInto(d->FindWindow(CMarkTaskDlg::ID_TASK_NAME), "Zuro project");
                                            ClickToEnd(d->FindWindow(wxID_OK));
                                        },
                                        [&](CMarkTaskDlg* d) {
                                            EXPECT_EQ(shown(d), none);
                                            ClickToEnd(d->FindWindow(wxID_CANCEL));
                                        }});
    PanelCommand(panel, CMarkPanel::ID_CREATE_TASK);
    EXPECT_TRUE(create.AllAnswered());
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Items(panel->GetTaskList()), std::vector<std::string>{"Zuro project"});
}

// The page length is typed in centimetres, as an expression if need be,
// kept in metres in the project file and shown in centimetres again.
TEST_F(MarkTaskDlgTest, ThePageLengthIsKeptInMetresAndShownInCentimetres)
{
    const wxString shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}});
    const wxString file =
        MakeProject("plan.tmk", [&](CMarkDataManage& p) { Plan(p, p.GetMarkData(), shirt, {{"M", 1}}); });
    CMarkPanel* panel = Open(file);
    ASSERT_NE(panel, nullptr);
    {
        DialogAnswers<CMarkTaskDlg> answers({[&](CMarkTaskDlg* d) {
            Click(d->FindWindow(CMarkTaskDlg::ID_AUTO_PAGE));
            EXPECT_TRUE(Enabled(d, CMarkTaskDlg::ID_PAGE_PANEL));
            TypeInto(d->FindWindow(CMarkTaskDlg::ID_PAGE_LENGTH), "150+20");
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_EDIT_TASK);
        ASSERT_TRUE(answers.AllAnswered());
    }
    EXPECT_TRUE(Task()->IsAutoPage());
    EXPECT_FLOAT_EQ(Task()->GetPageLength(), 1.7f);
    ASSERT_TRUE(Project().Save());

    CMarkDataManage saved;
    ASSERT_TRUE(saved.Load(file));
    ASSERT_NE(saved.GetMarkData(), nullptr);
    EXPECT_TRUE(saved.GetMarkData()->IsAutoPage());
    EXPECT_FLOAT_EQ(saved.GetMarkData()->GetPageLength(), 1.7f);
    CMarkTaskDlg dialog(panel, CMarkTaskDlg::ID, wxS("CMarkTaskDlg"));
    dialog.SetMarkData(saved.GetMarkData());
    EXPECT_EQ(Text(&dialog, CMarkTaskDlg::ID_PAGE_LENGTH), wxS("170.00"));
    EXPECT_TRUE(Ticked(&dialog, CMarkTaskDlg::ID_AUTO_PAGE));
    dialog.SetMarkData(nullptr);
}
} // namespace

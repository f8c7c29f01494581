// The plot dialog as the user works it: the rows at opening and what is
// typed into them, the options with their settings, the device choice and
// set-up, the comment, and the preview beside the rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "garvel/foundation/Setting.h"
#include "mark/app/DBM.h"
#include "mark/output/PlotterView.h"
#include "output/Devices.h"
#include "tests/mark/output/GridEditing.h"
#include "tests/mark/output/PlotMarkFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TextWatch.h"

namespace {
// Clicks a check box: its value turns and it tells its dialog.
void Click(wxCheckBox* box)
{
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(box->GetValue() ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// The rows' cells from "Yes/No plot" to "Vert mirror".
std::vector<std::string> Cells(wxGrid* g, int row)
{
    std::vector<std::string> out;
    for (int c = CPlotMarkDlg::COL_PLOT; c <= CPlotMarkDlg::COL_MIRROR; ++c)
        out.push_back(std::string(g->GetCellValue(row, c).utf8_str()));
    return out;
}
} // namespace

class PlotMarkUiTest : public PlotMarkTest
{
protected:
    // The application started (its settings object made), with the
    // fixture's plotter kept.
    void Start()
    {
        const PLOTTERCONFIG plotter = *GetPlotter();
        ASSERT_TRUE(Init());
        *GetPlotter() = plotter;
        dbm = m_app->GetDBM();
        ASSERT_NE(dbm, nullptr);
    }

    // The dialog as the canvas opens it, on screen.
    std::unique_ptr<CPlotMarkDlg> Show(int mode = 0)
    {
        auto d = std::make_unique<CPlotMarkDlg>(mode, nullptr);
        d->Show();
        Run(0.2);
        return d;
    }

    // The plot data of a marker as the dialog makes it.
    static std::vector<std::vector<std::pair<int, int>>> Data(CPlotMarkDlg& d, const wxString& name, bool rotate,
                                                              bool mirror)
    {
        CPolylineIArray lines;
        int w = 0, l = 0;
        EXPECT_TRUE(d.BuildPlotData(name, rotate, mirror, &lines, nullptr, &w, &l, 1));
        return Points(lines);
    }

    // The rows of the marker information table the dialog makes.
    static int InfoRows(CPlotMarkDlg& d)
    {
        CPolylineIArray lines, info;
        int w = 0, l = 0;
        EXPECT_TRUE(d.BuildPlotData("Cloth", false, false, &lines, &info, &w, &l, 1));
        // Two columns of 1 cm: a rule under every row and one on top.
        int rules = 0;
        for (const auto& line : Points(info))
            if (line.size() == 2 && line[0].second == line[1].second && line[1].first - line[0].first == 2 * Cm)
                ++rules;
        return rules - 1;
    }

    CDBM* dbm = nullptr;
};

// One row per marker with its blocks and size in millimetres, the current
// marker chosen; typed ranges stay inside the blocks.
TEST_F(PlotMarkUiTest, OpeningListsTheMarkersAndTypedRangesStayInsideTheBlocks)
{
    Start();
    dbm->PlotMarkInfo = false;
    COneMark* longer = AddMarker("Long", 115);
    ASSERT_TRUE(task->SetCurMark(longer));
    TextWatch busy("Please wait, loading data...");
    auto d = Show();
    // The busy message stands while the dialog opens, and goes with it.
    EXPECT_TRUE(busy.Seen());
    Run(10, [&] { return !busy.Shown(); });
    EXPECT_FALSE(busy.Shown());
    wxGrid* g = d->GetGrid();
    ASSERT_EQ(g->GetNumberRows(), 2);
    // 75 cm and 115 cm of blocks 10 cm long, across 1.5 m of a 2 m device.
    EXPECT_EQ(Cells(g, 0), (std::vector<std::string>{"0", "8", "1", "8", "0", "0"}));
    EXPECT_EQ(Cells(g, 1), (std::vector<std::string>{"1", "12", "1", "12", "0", "0"}));
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_SIZE), "750 x 1500");
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_SIZE), "1150 x 1500");
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_MATERIAL), "Long");

    struct Case
    {
        int col;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {CPlotMarkDlg::COL_BEGIN, "0", "1"},   {CPlotMarkDlg::COL_BEGIN, "-5", "1"},
        {CPlotMarkDlg::COL_BEGIN, "20", "12"}, {CPlotMarkDlg::COL_BEGIN, "5", "5"},
        {CPlotMarkDlg::COL_STOP, "3", "5"},    {CPlotMarkDlg::COL_STOP, "30", "12"},
        {CPlotMarkDlg::COL_STOP, "7", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type(g, 1, c.col, c.typed), c.kept) << c.col << " " << c.typed;
}

// A device change and a confirmed set-up refresh every row to its whole
// range, not turned and not mirrored, and keep what is chosen; the preview
// keeps what it shows. A cancelled cut-draw set-up changes nothing.
TEST_F(PlotMarkUiTest, DeviceChangesResetTheRowsButNotTheirChoice)
{
    AddMarker("Second", 8);
    auto d = Show();
    wxGrid* g = d->GetGrid();
    const auto turn = [&] {
        Choose(*d, "Cloth", true, 3, 5, true, true);
        Choose(*d, "Second", false, 1, 1, true, false);
    };
    turn();
    d->RefreshPreview(0);
    const auto shown = Points(d->GetPreview()->GetBlockLines());
    ASSERT_FALSE(shown.empty());

    ModalDialogDriver user([](wxDialog* setup) {
        PressButton(setup, wxID_ADD);
        EnterText(setup, wxS("Name"), wxS("Wide plotter"));
        PressButton(setup, wxID_OK);
    });
    PressButton(d.get(), CPlotMarkDlg::ID_SETUP);
    EXPECT_EQ(d->GetDeviceChoice()->GetCount(), 2u);
    EXPECT_EQ(d->GetDeviceChoice()->GetStringSelection(), "Wide plotter");
    const auto whole = [&](int row, const char* plot) {
        const wxString total = g->GetCellValue(row, CPlotMarkDlg::COL_TOTAL);
        EXPECT_EQ(Cells(g, row), (std::vector<std::string>{plot, std::string(total.utf8_str()), "1",
                                                           std::string(total.utf8_str()), "0", "0"}));
    };
    whole(0, "1");
    whole(1, "0");
    CPlotterView* preview = d->GetPreview();
    EXPECT_EQ(preview->GetMarkName(), "Cloth");
    EXPECT_TRUE(preview->IsRotate90());
    EXPECT_TRUE(preview->IsVertMirror());
    EXPECT_EQ(Points(preview->GetBlockLines()), shown);
    const PLOTTERCONFIG wide = d->GetDeviceConfig();
    EXPECT_EQ(std::memcmp(&preview->GetConfig(), &wide, sizeof wide), 0);

    turn();
    wxChoice* device = d->GetDeviceChoice();
    device->SetStringSelection("Plotter");
    wxCommandEvent chosen(wxEVT_CHOICE, CPlotMarkDlg::ID_DEVICE);
    chosen.SetEventObject(device);
    chosen.SetString("Plotter");
    device->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(GetDefaultDevice(), "Plotter");
    whole(0, "1");
    whole(1, "0");
    EXPECT_EQ(preview->GetMarkName(), "Cloth");
    EXPECT_EQ(Points(preview->GetBlockLines()), shown);

    UseCutDraw();
    auto cut = Show(1);
    g = cut->GetGrid();
    Choose(*cut, "Cloth", true, 3, 5, true, true);
    {
        ModalDialogDriver cancel([](wxDialog* setup) { PressButton(setup, wxID_CANCEL); });
        PressButton(cut.get(), CPlotMarkDlg::ID_SETUP);
    }
    EXPECT_EQ(Cells(g, 0), (std::vector<std::string>{"1", "8", "3", "5", "1", "1"}));
    {
        ModalDialogDriver confirm([](wxDialog* setup) { PressButton(setup, wxID_OK); });
        PressButton(cut.get(), CPlotMarkDlg::ID_SETUP);
    }
    whole(0, "1");
}

// "Zuro comment" and "Edit comment" follow "Plot mark information", the
// width and "Adjust length" follow "Fit width"; values are kept while
// disabled.
TEST_F(PlotMarkUiTest, OptionsAreLiveAsTheOthersSay)
{
    Start();
    auto d = Show();
    wxWindow* edit = d->FindWindow(CPlotMarkDlg::ID_EDIT_COMMENT);
    ASSERT_NE(edit, nullptr);
    struct Case
    {
        bool info, comment;
        bool commentLive, editLive;
    };
    for (const Case& c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false},
                          Case{false, false, false, false}})
    {
        dbm->PlotMarkComment = c.comment;
        d->GetMarkInfoCheck()->SetValue(c.info);
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(d->GetCommentCheck()->IsEnabled(), c.commentLive) << c.info << c.comment;
        EXPECT_EQ(d->GetCommentCheck()->GetValue(), c.comment) << c.info << c.comment;
        EXPECT_EQ(edit->IsEnabled(), c.editLive) << c.info << c.comment;
    }
    // Without the information the comment is left out of the table too.
    dbm->MarkComment = "Kept";
    dbm->PlotMarkComment = true;
    d->GetMarkInfoCheck()->SetValue(true);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(InfoRows(*d), 11);
    d->GetMarkInfoCheck()->SetValue(false);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    CPolylineIArray lines, info;
    int w = 0, l = 0;
    ASSERT_TRUE(d->BuildPlotData("Cloth", false, false, &lines, &info, &w, &l, 1));
    EXPECT_TRUE(info.IsEmpty());

    d->GetWidthText()->SetValue("2.5");
    d->GetAdjustLengthCheck()->SetValue(true);
    d->GetFitWidthCheck()->SetValue(false);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(d->GetWidthText()->IsEnabled());
    EXPECT_FALSE(d->GetAdjustLengthCheck()->IsEnabled());
    EXPECT_EQ(d->GetWidthText()->GetValue(), "2.5");
    EXPECT_TRUE(d->GetAdjustLengthCheck()->GetValue());
    d->GetFitWidthCheck()->SetValue(true);
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(d->GetWidthText()->IsEnabled());
    EXPECT_TRUE(d->GetAdjustLengthCheck()->IsEnabled());
}

// The boxes go into the settings object at once and into "MarkConfig.dat"
// when the program ends; "Special Cut" into "Setting.ini" at once.
TEST_F(PlotMarkUiTest, TheBoxesAreInTheSettingsFilesAfterExit)
{
    Start();
    UseCutDraw();
    {
        auto d = Show(1);
        EXPECT_TRUE(d->GetBoundBoxCheck()->GetValue());
        EXPECT_FALSE(d->GetSplitLineCheck()->GetValue());
        EXPECT_TRUE(d->GetMarkInfoCheck()->GetValue());
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Click(d->GetBoundBoxCheck());
        Click(d->GetSplitLineCheck());
        Click(d->GetCommentCheck());
        Click(d->GetMarkInfoCheck());
        EXPECT_FALSE(dbm->PlotMarkBox);
        EXPECT_TRUE(dbm->PlotMarkBlock);
        EXPECT_FALSE(dbm->PlotMarkComment);
        EXPECT_FALSE(dbm->PlotMarkInfo);
        Click(d->GetSpecialCutCheck());
        EXPECT_TRUE(CSetting::GetIniBool(wxS("Output"), wxS("SpecialCut"), false));
        EXPECT_NE(dir.Read("Setting.ini").find("SpecialCut=TRUE"), std::string::npos);
        d->Destroy();
        d.release();
    }
    EndApp();
    const CDBM back;
    EXPECT_FALSE(back.PlotMarkBox);
    EXPECT_TRUE(back.PlotMarkBlock);
    EXPECT_FALSE(back.PlotMarkComment);
    EXPECT_FALSE(back.PlotMarkInfo);
}

// "Edit comment" answered "Note" stores it and the information table gets
// it as its eleventh row; an empty answer or Cancel changes nothing.
TEST_F(PlotMarkUiTest, AnsweredCommentBecomesTheTablesLastRow)
{
    Start();
    // The question is the user's here, not the server address's.
    struct Asked
    {
        NoServerAddress& hook;
        explicit Asked(NoServerAddress& h) : hook(h) { hook.Unregister(); }
        ~Asked() { hook.Register(); }
    } asked(noServer);
    dbm->MarkComment.clear();
    dbm->PlotMarkComment = true;
    dbm->PlotMarkInfo = true;
    auto d = Show();
    d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(InfoRows(*d), 10);
    d->RefreshPreview(0);
    const size_t before = d->GetPreview()->GetBlockLines().GetCount();

    const auto answer = [&](const wxString& text, int button, const wxString& proposed) {
        bool asked = false;
        ModalDialogDriver user([&](wxDialog* dialog) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
            ASSERT_NE(entry, nullptr);
            asked = true;
            EXPECT_EQ(entry->GetTitle(), "Comment");
            EXPECT_EQ(entry->GetValue(), proposed);
            entry->SetValue(text);
            PressButton(entry, button);
        });
        PressButton(d.get(), CPlotMarkDlg::ID_EDIT_COMMENT);
        EXPECT_TRUE(asked);
    };
    answer("Note", wxID_OK, "");
    EXPECT_EQ(dbm->MarkComment, "Note");
    EXPECT_EQ(InfoRows(*d), 11);
    // The marker shown takes it at once.
    EXPECT_GT(d->GetPreview()->GetBlockLines().GetCount(), before);
    EXPECT_EQ(Points(d->GetPreview()->GetBlockLines()), Data(*d, "Cloth", false, false));

    answer("", wxID_OK, "Note");
    answer("Other", wxID_CANCEL, "Note");
    EXPECT_EQ(dbm->MarkComment, "Note");
}

// Selecting a row shows its marker; its "Rotate 90" and "Vert mirror" cells
// show it turned; the options show it anew, the split lines without
// making its data again.
TEST_F(PlotMarkUiTest, ThePreviewShowsTheSelectedRowAsItIsTurned)
{
    AddMarker("Second", 28);
    auto d = Show();
    wxGrid* g = d->GetGrid();
    CPlotterView* preview = d->GetPreview();
    // The pointer on the second row.
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    PointerClick(input, g, 1, CPlotMarkDlg::COL_MATERIAL);
    Run(0.3, [&] { return preview->GetMarkName() == "Second"; });
    EXPECT_EQ(preview->GetMarkName(), "Second");
    EXPECT_EQ(Points(preview->GetBlockLines()), Data(*d, "Second", false, false));
    g->SetGridCursor(0, CPlotMarkDlg::COL_MATERIAL);
    EXPECT_EQ(preview->GetMarkName(), "Cloth");
    const auto plain = Data(*d, "Cloth", false, false);
    EXPECT_EQ(Points(preview->GetBlockLines()), plain);

    Tick(g, 0, CPlotMarkDlg::COL_ROTATE);
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_ROTATE), "1");
    EXPECT_TRUE(preview->IsRotate90());
    const auto turned = Data(*d, "Cloth", true, false);
    EXPECT_NE(turned, plain);
    EXPECT_EQ(Points(preview->GetBlockLines()), turned);
    Tick(g, 0, CPlotMarkDlg::COL_MIRROR);
    EXPECT_TRUE(preview->IsVertMirror());
    EXPECT_EQ(Points(preview->GetBlockLines()), Data(*d, "Cloth", true, true));
    Tick(g, 0, CPlotMarkDlg::COL_ROTATE);
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_ROTATE), "0");
    EXPECT_FALSE(preview->IsRotate90());
    EXPECT_EQ(Points(preview->GetBlockLines()), Data(*d, "Cloth", false, true));

    // Split lines: the same lines handed back with the new flag.
    const auto mirrored = Points(preview->GetBlockLines());
    EXPECT_FALSE(preview->HasSplitLines());
    Click(d->GetSplitLineCheck());
    EXPECT_TRUE(preview->HasSplitLines());
    EXPECT_EQ(Points(preview->GetBlockLines()), mirrored);
    EXPECT_TRUE(preview->IsVertMirror());
    EXPECT_EQ(preview->GetMarkName(), "Cloth");

    // Without the table box the marker is made anew.
    Click(d->GetBoundBoxCheck());
    EXPECT_EQ(Points(preview->GetBlockLines()), Data(*d, "Cloth", false, true));
    EXPECT_NE(Points(preview->GetBlockLines()), mirrored);

    // Fitted to another width, and again when the width field is left.
    Click(d->GetFitWidthCheck());
    const auto fitted = Data(*d, "Cloth", false, true);
    EXPECT_EQ(Points(preview->GetBlockLines()), fitted);
    d->GetWidthText()->ChangeValue("1.0");
    EXPECT_EQ(Points(preview->GetBlockLines()), fitted);
    wxFocusEvent left(wxEVT_KILL_FOCUS, CPlotMarkDlg::ID_WIDTH);
    left.SetEventObject(d->GetWidthText());
    d->GetWidthText()->GetEventHandler()->ProcessEvent(left);
    EXPECT_NE(Points(preview->GetBlockLines()), fitted);
    EXPECT_EQ(Points(preview->GetBlockLines()), Data(*d, "Cloth", false, true));
}

// One click of the pointer on a tick cell of a row that is not selected
// selects the row and turns the tick; the next click on it turns it back.
TEST_F(PlotMarkUiTest, OneClickTurnsATickOfARowNotSelected)
{
    AddMarker("Second", 28);
    auto d = Show();
    wxGrid* g = d->GetGrid();
    CPlotterView* preview = d->GetPreview();
    XInput input;
    ASSERT_TRUE(input.IsOpen());
    g->SetGridCursor(0, CPlotMarkDlg::COL_MATERIAL);
    const wxString plot = g->GetCellValue(1, CPlotMarkDlg::COL_PLOT);
    const wxString other = plot == "1" ? "0" : "1";
    ASSERT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_ROTATE), "0");

    PointerClick(input, g, 1, CPlotMarkDlg::COL_PLOT);
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_PLOT), other);
    EXPECT_EQ(g->GetGridCursorRow(), 1);
    EXPECT_EQ(preview->GetMarkName(), "Second");
    PointerClick(input, g, 1, CPlotMarkDlg::COL_PLOT);
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_PLOT), plot);

    // "Rotate 90" of the row: turned at once, and the preview with it.
    PointerClick(input, g, 1, CPlotMarkDlg::COL_ROTATE);
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_ROTATE), "1");
    EXPECT_TRUE(preview->IsRotate90());
    EXPECT_TRUE(Points(preview->GetBlockLines()) == Data(*d, "Second", true, false));
    // Another row's: the first click there turns it too.
    PointerClick(input, g, 0, CPlotMarkDlg::COL_MIRROR);
    EXPECT_EQ(g->GetCellValue(0, CPlotMarkDlg::COL_MIRROR), "1");
    EXPECT_EQ(preview->GetMarkName(), "Cloth");
    EXPECT_TRUE(preview->IsVertMirror());
    EXPECT_FALSE(g->IsCellEditControlShown());
    EXPECT_EQ(g->GetCellValue(1, CPlotMarkDlg::COL_ROTATE), "1");
}

// "&Quit" ends the dialog with wxID_EXIT.
TEST_F(PlotMarkUiTest, QuitEndsTheDialog)
{
    CPlotMarkDlg d(0, nullptr);
    ModalDialogDriver user([](wxDialog* shown) { PressButton(shown, CPlotMarkDlg::ID_QUIT); });
    EXPECT_EQ(d.ShowModal(), wxID_EXIT);
}

// A marker of no extent (no pieces, no width), also fitted to a width, and
// a device of no resolution give figures of 0, never a division by zero.
TEST_F(PlotMarkUiTest, AMarkerOfNoExtentShowsZeroes)
{
    task->AddMark("Empty")->SetWidth(0);
    auto d = Show();
    wxGrid* g = d->GetGrid();
    d->GetFitWidthCheck()->SetValue(true);
    d->GetAdjustLengthCheck()->SetValue(true);
    d->GetMarkInfoCheck()->SetValue(false);
    d->SetMaterialRow("Empty", false, true);
    const int row = Row(*d, "Empty");
    ASSERT_GE(row, 0);
    EXPECT_EQ(g->GetCellValue(row, CPlotMarkDlg::COL_SIZE), "0 x 0");
    EXPECT_EQ(g->GetCellValue(row, CPlotMarkDlg::COL_TOTAL), "1");
    g->SetGridCursor(row, CPlotMarkDlg::COL_MATERIAL);
    EXPECT_EQ(d->GetPreview()->GetMarkName(), "Empty");
    EXPECT_EQ(d->GetPreview()->GetBlockRows() * d->GetPreview()->GetBlockColumns(), 1);

    GetPlotter()->m_nResolution = 0;
    d->SetMaterialRow("Empty", false, true);
    d->SetMaterialRow("Cloth", false, true);
    for (const wxString& name : {wxString("Empty"), wxString("Cloth")})
    {
        const int r = Row(*d, name);
        EXPECT_EQ(g->GetCellValue(r, CPlotMarkDlg::COL_SIZE), "0 x 0") << name;
        EXPECT_EQ(Cells(g, r), (std::vector<std::string>{"1", "0", "0", "0", "0", "0"})) << name;
        EXPECT_EQ(Type(g, r, CPlotMarkDlg::COL_BEGIN, "3"), "0");
        EXPECT_EQ(Type(g, r, CPlotMarkDlg::COL_STOP, "3"), "0");
    }
    d->RefreshPreview(row);
    EXPECT_EQ(d->GetPreview()->GetBlockRows(), 0);
}

// The progress dialog, shown for real on the display: its two rows, its
// close box, the windows it disables, and the saves it holds off while a
// job runs under it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "garvel/garment/Garment.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/marker/ProgressDlg.h"
#include "tests/garvel/marker/GarmentPieces.h"
#include "tests/support/TempDir.h"

namespace {
class Progress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxTheApp || !wxTheApp->IsGUI())
            GTEST_SKIP() << "the dialog needs a display";
    }

    static wxString Text(wxWindow* dlg, int id)
    {
        auto* text = wxDynamicCast(dlg->FindWindow(id), wxTextCtrl);
        EXPECT_NE(text, nullptr) << id;
        return text ? text->GetValue() : wxString("(none)");
    }
    static int Gauge(wxWindow* dlg, int id)
    {
        auto* gauge = wxDynamicCast(dlg->FindWindow(id), wxGauge);
        EXPECT_NE(gauge, nullptr) << id;
        return gauge ? gauge->GetValue() : -1;
    }

    TempDir dir;
};
} // namespace

TEST_F(Progress, RowsShowMessageGaugeAndPercent)
{
    CProgressDlg dlg(nullptr, 10029, "Progress", wxDefaultPosition, wxSize(400, 300));
    EXPECT_TRUE(dlg.IsShown());
    for (int id : {CProgressDlg::MainTextId, CProgressDlg::SubTextId})
        EXPECT_EQ(Text(&dlg, id), "") << id;
    for (int id : {CProgressDlg::MainPercentId, CProgressDlg::SubPercentId})
        EXPECT_EQ(Text(&dlg, id), "0.00%") << id;
    EXPECT_EQ(Gauge(&dlg, CProgressDlg::MainGaugeId), 0);
    EXPECT_EQ(Gauge(&dlg, CProgressDlg::SubGaugeId), 0);

    dlg.SetMainRange(4, "");
    dlg.UpdateMain(1, "x");
    EXPECT_EQ(Text(&dlg, CProgressDlg::MainTextId), "x");
    EXPECT_EQ(Gauge(&dlg, CProgressDlg::MainGaugeId), 1);
    EXPECT_EQ(Text(&dlg, CProgressDlg::MainPercentId), "25.00%");

    // A range of 0 or less (a garment with only the placeholder column)
    // shows no share at all.
    const struct
    {
        int range, value;
        const char* percent;
    } cases[] = {{3, 1, "33.33%"}, {10, 10, "100.00%"}, {0, 0, "0.00%"}, {0, 1, "0.00%"}, {-2, 1, "0.00%"}};
    for (const auto& c : cases)
    {
        dlg.SetSubRange(c.range, "start");
        EXPECT_EQ(Text(&dlg, CProgressDlg::SubTextId), "start");
        EXPECT_EQ(Text(&dlg, CProgressDlg::SubPercentId), "0.00%") << c.range;
        dlg.UpdateSub(c.value, "piece");
        EXPECT_EQ(Text(&dlg, CProgressDlg::SubTextId), "piece");
        EXPECT_EQ(Text(&dlg, CProgressDlg::SubPercentId), c.percent) << c.range << " " << c.value;
    }
    EXPECT_EQ(Text(&dlg, CProgressDlg::MainPercentId), "25.00%") << "the other row as it was";
}

// While the dialog is up the user can neither close it nor reach another
// window, and the garment is not saved.
TEST_F(Progress, HoldsTheProgramUntilItGoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main window");
    frame->Show();
    CGarment g;
    ASSERT_TRUE(g.New(dir.WxFile("g.zid")));
    const std::string onDisk = dir.Read("g.zid");
    {
        CProgressDlg dlg(frame, 10029, "Progress", wxDefaultPosition, wxSize(400, 300));
        EXPECT_TRUE(CProgressDlg::IsBusy());
        EXPECT_FALSE(frame->IsEnabled());
        EXPECT_TRUE(dlg.IsEnabled());
        dlg.Close();
        wxYield();
        EXPECT_TRUE(dlg.IsShown()) << "the close box leaves it open";
        EXPECT_FALSE(frame->IsEnabled());
        EXPECT_FALSE(g.Save(false, false));
        EXPECT_FALSE(g.Save(true, false));
        EXPECT_EQ(dir.Read("g.zid"), onDisk);
    }
    EXPECT_FALSE(CProgressDlg::IsBusy());
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(g.Save(false, false));

    {
        CProgressDlg dlg(frame, 10029, "Progress");
        dlg.Show(false);
        EXPECT_TRUE(frame->IsEnabled()) << "hidden, it holds nothing";
    }
    frame->Destroy();
}

// Generation runs under the dialog; what arrives while it yields (an
// auto-save, a hand-over) cannot start a second save inside the first.
TEST_F(Progress, ASaveArrivingDuringGenerationIsRefused)
{
    CGarment g;
    GarmentPieces::Build(g, {"S", "M", "L"}, {"Front", "Back"});
    g.SetFile(dir.WxFile("g.zid"));
    bool arrived = false, savedInside = true;
    bool dialogUp = false;
    wxTheApp->CallAfter([&] {
        arrived = true;
        savedInside = g.Save(false, false);
        for (wxWindow* w : wxTopLevelWindows)
            dialogUp = dialogUp || w->IsKindOf(wxCLASSINFO(CProgressDlg));
    });
    ASSERT_TRUE(g.Save(true, false));
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(savedInside);
    EXPECT_TRUE(dialogUp);
    EXPECT_FALSE(CProgressDlg::IsBusy());

    CPieceDataManage pieces;
    ASSERT_TRUE(CGarment::LoadPieceData(dir.WxFile("g.zid"), pieces));
    EXPECT_EQ(pieces.GetDataCount(), 6);
}

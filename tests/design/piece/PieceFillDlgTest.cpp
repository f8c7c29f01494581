// The fill dialog: what a first opening shows, when OK may be pressed, the
// per-size offsets a spacing step fills in, and the way a grid goes into
// the controls and comes back out of them.
#include "design/piece/PieceFillDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "design/tools/LinePicker.h"
#include "shell/AppEvents.h"
#include "garvel/piece/PieceFillGrid.h"
#include "tests/design/tools/ToolDialogFixture.h"

namespace {
// Each test builds its dialog on the canvas of the drawing that SetUp opens.
class PieceFillDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        // Returns before opening a drawing when the base fixture has skipped or failed fatally, so
        // later steps never run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenDrawing();
    }

    // Whether OK is enabled after an update-UI pass over the shown dialog.
    static bool OkEnabled(CPieceFillDlg& dlg)
    {
        dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dlg.FindWindow(wxID_OK)->IsEnabled();
    }
    static bool Enabled(CPieceFillDlg& dlg, int id)
    {
        // The update-UI pass runs before the check so that the enabled state matches the values
        // just set; ChangeValue and SetValue below send no events of their own.
        dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dlg.FindWindow(id)->IsEnabled();
    }
};
} // namespace

TEST_F(PieceFillDlgTest, FirstOpeningShowsTheDefaults)
{
    // Values are read before the dialog is shown, so the first block shows only what the
    // constructor puts into the controls.
    CPieceFillDlg dlg(m_canvas, 10059, "Fill piece dialog");
    EXPECT_EQ(dlg.GetId(), 10059);
    EXPECT_EQ(dlg.m_linePicker->GetLineType(), 1);
    EXPECT_TRUE(dlg.m_cross->GetValue());
    EXPECT_FALSE(dlg.m_single->GetValue());
    EXPECT_EQ(dlg.m_cross->GetLabel(), "&Cross");
    // Field finds a text control by id. The two gaps start at "1.00", the angles at whole degrees,
    // the distance at "10.00", and the spacing step empty.
    EXPECT_EQ(Field(&dlg, 10449)->GetValue(), "1.00");
    EXPECT_EQ(Field(&dlg, 10450)->GetValue(), "1.00");
    EXPECT_EQ(Field(&dlg, 10451)->GetValue(), "45");
    EXPECT_EQ(Field(&dlg, 10452)->GetValue(), "90");
    EXPECT_EQ(Field(&dlg, 10453)->GetValue(), "10.00");
    EXPECT_EQ(Field(&dlg, 10454)->GetValue(), "");
    EXPECT_FALSE(dlg.m_connectSew->GetValue());
    EXPECT_FALSE(dlg.m_showAsFlag->GetValue());
    // One column a size but the placeholder, base M primary, nothing in it.
    ASSERT_EQ(dlg.m_grid.GetColumnCount(), 3);
    EXPECT_EQ(dlg.m_grid.GetRowCount(), 1);
    EXPECT_EQ(dlg.m_grid.GetPrimary(false), "M");
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(dlg.m_grid.GetAsString(0, c).empty());
    // The dialog is shown and settled before any enabled state is checked; the update-UI pass
    // works on a shown window.
    dlg.Show();
    Settle();
    // Single lines need neither gap; the cross angle is open for a cross.
    EXPECT_FALSE(Enabled(dlg, 10449));
    EXPECT_FALSE(Enabled(dlg, 10450));
    EXPECT_TRUE(Enabled(dlg, 10452));
    // The defaults already meet every rule the next test checks: line type 1 needs no gap, the
    // distance 10 is above zero, and the cross angle is 90.
    EXPECT_TRUE(OkEnabled(dlg));
}

TEST_F(PieceFillDlgTest, OkNeedsTheGapsTheLineTypeUsesAndATrueCross)
{
    CPieceFillDlg dlg(m_canvas, 10059, "Fill piece dialog");
    dlg.Show();
    Settle();
    // Each case sets every input and names the OK state it expects. Types 1, 2, 15 and 16 need no
    // gap, 3 and 6 need the first, and 7 and 14 need both. Type 14 takes "1+1" as its second gap.
    // The distance must read as a number above zero. With cross chosen, angles 0, 180, 360 and
    // -360 keep OK disabled, while 180.5 enables it. With single chosen, 180 passes.
    struct Case
    {
        int type;
        const char* space1;
        const char* space2;
        const char* dist;
        bool cross;
        const char* crossAngle;
        bool ok;
    };
    const Case cases[] = {
        {1, "", "", "10", true, "90", true},       {2, "", "", "10", true, "90", true},
        {15, "", "", "10", true, "90", true},      {16, "", "", "10", true, "90", true},
        {3, "", "", "10", true, "90", false},      {3, "1", "", "10", true, "90", true},
        {6, "1", "", "10", true, "90", true},      {7, "1", "", "10", true, "90", false},
        {7, "", "1", "10", true, "90", false},     {7, "1", "1", "10", true, "90", true},
        {14, "0.5", "1+1", "10", true, "90", true}, {1, "", "", "", true, "90", false},
        {1, "", "", "0", true, "90", false},       {1, "", "", "-1", true, "90", false},
        {1, "", "", "abc", true, "90", false},     {1, "", "", "10", true, "0", false},
        {1, "", "", "10", true, "180", false},     {1, "", "", "10", true, "360", false},
        {1, "", "", "10", true, "-360", false},    {1, "", "", "10", true, "180.5", true},
        {1, "", "", "10", true, "90", true},       {1, "", "", "10", false, "180", true},
    };
    for (const Case& c : cases)
    {
        dlg.m_linePicker->SetLineType(c.type);
        // ChangeValue sets the text without a text event, so only the update-UI pass inside
        // OkEnabled reacts to it.
        dlg.m_space1->ChangeValue(c.space1);
        dlg.m_space2->ChangeValue(c.space2);
        dlg.m_dist->ChangeValue(c.dist);
        // Both radio buttons are set explicitly so that the pair matches the case; SetValue on one
        // sends no click that would clear the other.
        dlg.m_cross->SetValue(c.cross);
        dlg.m_single->SetValue(!c.cross);
        dlg.m_crossAngle->ChangeValue(c.crossAngle);
        // The streamed values name the failing case in the test output.
        EXPECT_EQ(OkEnabled(dlg), c.ok) << "type " << c.type << " spaces '" << c.space1 << "' '" << c.space2
                                        << "' dist '" << c.dist << "' cross " << c.cross << " " << c.crossAngle;
    }
    // Switching the type only changes which gaps are open; the texts stay.
    dlg.m_space1->ChangeValue("2");
    dlg.m_space2->ChangeValue("3");
    // The gaps each line type opens. The texts "2" and "3" typed just before are checked after the
    // loop, to show that disabling a field leaves its text alone.
    const struct
    {
        int type;
        bool space1;
        bool space2;
    } open[] = {{1, false, false}, {2, false, false}, {3, true, false}, {6, true, false},
                {7, true, true},   {14, true, true},  {15, false, false}, {16, false, false}};
    for (const auto& o : open)
    {
        dlg.m_linePicker->SetLineType(o.type);
        EXPECT_EQ(Enabled(dlg, 10449), o.space1) << o.type;
        EXPECT_EQ(Enabled(dlg, 10450), o.space2) << o.type;
    }
    EXPECT_EQ(dlg.m_space1->GetValue(), "2");
    EXPECT_EQ(dlg.m_space2->GetValue(), "3");
    // The cross angle only matters for a cross.
    dlg.m_single->SetValue(true);
    EXPECT_FALSE(Enabled(dlg, 10452));
}

TEST_F(PieceFillDlgTest, ASpacingStepGradesTheSizesFromTheBase)
{
    CPieceFillDlg dlg(m_canvas, 10059, "Fill piece dialog");
    dlg.Show();
    Settle();
    // TypeInto sends the text as typed, so the dialog reacts. The base M is the middle of the
    // three columns. A step of 0.5 therefore gives -0.5 for the size before it, 0 for the base and
    // 0.5 for the size after.
    TypeInto(&dlg, 10454, "0.5");
    ASSERT_EQ(dlg.m_grid.GetColumnCount(), 3);
    EXPECT_FLOAT_EQ(dlg.m_grid.GetAsFloat(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(dlg.m_grid.GetAsFloat(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(dlg.m_grid.GetAsFloat(0, 2), 0.5f);
}

TEST_F(PieceFillDlgTest, AGridGoesInAndComesBackOut)
{
    // Every field is set away from the fresh dialog's defaults. Position 7 is there to show that
    // ReadGrid does not carry it back.
    CPieceFillGrid grid(nullptr);
    grid.SetStyle(9);
    grid.SetCross(false);
    grid.SetSpace1(0.25f);
    grid.SetSpace2(0.75f);
    grid.SetAngle(30);
    grid.SetCRAngle(60);
    grid.SetDist(2.5f);
    grid.SetConnectSew(true);
    grid.SetShowAsFlag(true);
    grid.SetPosition(7);
    CPieceFillDlg dlg(m_canvas, 10059, "Fill piece dialog");
    // ShowGrid writes the floats with six decimals, so 0.25 shows as "0.250000" and 2.5 as
    // "2.500000". Style 9 selects line type 9, and a grid without a cross selects single.
    dlg.ShowGrid(grid);
    EXPECT_EQ(dlg.m_linePicker->GetLineType(), 9);
    EXPECT_FALSE(dlg.m_cross->GetValue());
    EXPECT_TRUE(dlg.m_single->GetValue());
    EXPECT_EQ(dlg.m_space1->GetValue(), "0.250000");
    EXPECT_EQ(dlg.m_dist->GetValue(), "2.500000");
    EXPECT_TRUE(dlg.m_connectSew->GetValue());
    EXPECT_TRUE(dlg.m_showAsFlag->GetValue());

    // A fresh grid that ReadGrid fills from the controls alone. Every value set above returns
    // except the position.
    CPieceFillGrid back(nullptr);
    dlg.ReadGrid(back);
    EXPECT_EQ(back.GetStyle(), 9);
    EXPECT_FALSE(back.GetCross());
    EXPECT_FLOAT_EQ(back.GetSpace1(), 0.25f);
    EXPECT_FLOAT_EQ(back.GetSpace2(), 0.75f);
    EXPECT_FLOAT_EQ(back.GetAngle(), 30);
    EXPECT_FLOAT_EQ(back.GetCRAngle(), 60);
    EXPECT_FLOAT_EQ(back.GetDist(), 2.5f);
    EXPECT_TRUE(back.GetConnectSew());
    EXPECT_TRUE(back.GetShowAsFlag());
    // The position is the tool's to set.
    EXPECT_EQ(back.GetPosition(), -1);
}

TEST_F(PieceFillDlgTest, ThePickersChangeStopsAtTheDialog)
{
    // Counts line-changed events that reach the canvas or the frame above the dialog. The count
    // must stay 0, which shows that the dialog consumes the picker's change.
    int reached = 0;
    m_canvas->Bind(wxEVT_COMMAND_LINE_CHANGED, [&reached](wxCommandEvent&) { ++reached; });
    m_frame->Bind(wxEVT_COMMAND_LINE_CHANGED, [&reached](wxCommandEvent&) { ++reached; });
    CPieceFillDlg dlg(m_canvas, 10059, "Fill piece dialog");
    dlg.m_linePicker->SetLineType(5);
    // Settle lets any event the change posts be delivered before the count is read.
    Settle();
    EXPECT_EQ(dlg.m_linePicker->GetLineType(), 5);
    EXPECT_EQ(reached, 0);
}

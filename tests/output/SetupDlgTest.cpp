/*
 * Opens the device set-up dialogs on a display and fills them in the way a user would. Each
 * ModalDialogDriver holds a lambda that acts on the dialog opened by the next Show call: it enters
 * text, picks items, ticks boxes and presses buttons. MessageBoxRecorder catches the message boxes
 * shown meanwhile. After each dialog, InitDevices reads the configuration again, so the values
 * checked are the ones the dialog stored, not ones left in memory. Cancel must store nothing, and
 * invalid or duplicate input must keep the dialog open.
 */
#include <wx/dialog.h>
#include <wx/intl.h>

#include <gtest/gtest.h>

#include "output/Devices.h"
#include "tests/support/GlTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"

// The set-up dialogs, opened for real on the virtual display, filled in and
// confirmed or cancelled; what they keep is read back after the
// configuration has been read anew.
namespace {
class SetupDlgTest : public TempFolderTest
{
protected:
    // The display check comes first, so a run without one skips before the temporary folder is set
    // up or any device is loaded.
    void SetUp() override
    {
        if (!GlTest::HaveDisplay())
            GTEST_SKIP() << "needs a display";
        TempFolderTest::SetUp();
        // Each test starts with devices loaded from the fresh folder.
        ASSERT_TRUE(InitDevices());
    }
};
} // namespace

TEST_F(SetupDlgTest, PlotterListEditedConfirmedAndCancelled)
{
    MessageBoxRecorder boxes;
    ModalDialogDriver user([](wxDialog* d) {
        PressButton(d, wxID_ADD);
        EnterText(d, wxS("Name"), wxS("Wide plotter"));
        ChooseItem(d, wxS("Language"), wxS("DM/PL"));
        EnterText(d, wxS("Width"), wxS("abc"));
        EnterText(d, wxS("Port"), wxS("COM2"));
        ChooseItem(d, wxS("Baud"), wxS("19200"));
        // A width that is not a number keeps the dialog open and shows one message box; the lambda
        // then corrects the width and confirms again.
        PressButton(d, wxID_OK);  // refused: the width is no number
        EXPECT_TRUE(d->IsModal());
        EnterText(d, wxS("Width"), wxS("1.8"));
        EnterText(d, wxS("CutPen"), wxS("4"));
        PressButton(d, wxID_OK);
    });
    // ShowPlotSetDlg returns true when the dialog is confirmed.
    EXPECT_TRUE(ShowPlotSetDlg(nullptr, false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Invalid value: Paper width (m)"));

    ASSERT_TRUE(InitDevices());
    wxArrayString names;
    // The added device comes after the existing "Plotter" and becomes the default.
    ASSERT_EQ(GetAllDevices(names), 2);
    EXPECT_EQ(names[0], wxS("Plotter"));
    EXPECT_EQ(names[1], wxS("Wide plotter"));
    EXPECT_EQ(GetDefaultDevice(), wxS("Wide plotter"));
    EXPECT_FLOAT_EQ(GetPlotter()->m_fWidth, 1.8f);
    EXPECT_EQ(GetPlotter()->m_nLanguage, PLOT_LANGUAGE_DMPL);
    // The CutPen entry 4 is read back as knife pen 104.
    EXPECT_EQ(GetPlotter()->m_nKnifePen, 104);
    DEVICEPORT port;
    ASSERT_TRUE(FindDevicePort(wxS("Wide plotter"), port));
    EXPECT_EQ(port.GetPort(), wxS("COM2"));
    EXPECT_EQ(port.m_nBaud, 19200);

    // Cancel keeps nothing, also after switching devices in the list.
    ModalDialogDriver user2([](wxDialog* d) {
        ChooseItem(d, wxS("Devices"), wxS("Plotter"));
        EnterText(d, wxS("Resolution"), wxS("400"));
        ChooseItem(d, wxS("Devices"), wxS("Wide plotter"));
        PressButton(d, wxID_DELETE);
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_FALSE(ShowPlotSetDlg(nullptr, false));
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetAllDevices(names), 2);
    EXPECT_EQ(GetDefaultDevice(), wxS("Wide plotter"));
    ASSERT_TRUE(SetDefaultDevice(wxS("Plotter")));
    // Plotter keeps its resolution of 1016, so the 400 entered before Cancel was not stored.
    EXPECT_EQ(GetPlotter()->m_nResolution, 1016);

    // Two devices of one name are refused.
    ModalDialogDriver user3([](wxDialog* d) {
        // The current device, Plotter since SetDefaultDevice, is given the name of the other
        // device.
        EnterText(d, wxS("Name"), wxS("Wide plotter"));
        PressButton(d, wxID_OK);
        EXPECT_TRUE(d->IsModal());
        PressButton(d, wxID_CANCEL);
    });
    // Earlier boxes are cleared so the count below holds only the duplicate-name message.
    boxes.Clear();
    EXPECT_FALSE(ShowPlotSetDlg(nullptr, false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Two devices have the same name!"));
}

TEST_F(SetupDlgTest, CutDrawMachine)
{
    ModalDialogDriver user([](wxDialog* d) {
        EnterText(d, wxS("Name"), wxS("Roll"));
        EnterText(d, wxS("Width"), wxS("2.1"));
        EnterText(d, wxS("KnifePen"), wxS("6"));
        SetChecked(d, wxS("CutSew"), true);
        EnterText(d, wxS("DashLength"), wxS("25"));
        EnterText(d, wxS("GapLength"), wxS("3"));
        EnterText(d, wxS("Port"), wxS("/dev/ttyUSB3"));
        PressButton(d, wxID_OK);
    });
    // The scroll-cut dialog stores the port under the device name entered, which FindDevicePort
    // then finds.
    EXPECT_TRUE(ShowScrollCutSetDlg(nullptr));
    ASSERT_TRUE(InitDevices());
    const SCROLLCUTCONFIG* s = GetScrollCut();
    EXPECT_EQ(s->GetName(), wxS("Roll"));
    EXPECT_FLOAT_EQ(s->m_fWidth, 2.1f);
    EXPECT_EQ(s->m_nKnifePen, 6);
    EXPECT_EQ(s->m_bCutSew, 1);
    EXPECT_FLOAT_EQ(s->m_fDashLength, 25);
    EXPECT_FLOAT_EQ(s->m_fGapLength, 3);
    DEVICEPORT port;
    ASSERT_TRUE(FindDevicePort(wxS("Roll"), port));
    EXPECT_EQ(port.GetPort(), wxS("/dev/ttyUSB3"));

    ModalDialogDriver user2([](wxDialog* d) {
        EnterText(d, wxS("Width"), wxS("0.5"));
        PressButton(d, wxID_CANCEL);
    });
    // Cancel returns false, and the width stays at the 2.1 stored before.
    EXPECT_FALSE(ShowScrollCutSetDlg(nullptr));
    ASSERT_TRUE(InitDevices());
    EXPECT_FLOAT_EQ(GetScrollCut()->m_fWidth, 2.1f);
}

TEST_F(SetupDlgTest, CutMachine)
{
    ModalDialogDriver user([](wxDialog* d) {
        ChooseItem(d, wxS("Model"), wxS("180x120"));
        EnterText(d, wxS("CutTool"), wxS("5"));
        EnterText(d, wxS("KnifeExtend"), wxS("0.5"));
        SetChecked(d, wxS("SeparateCut"), false);
        SetChecked(d, wxS("CutSew"), false);
        SetChecked(d, wxS("Compensate"), true);
        EnterText(d, wxS("CompensateWidth"), wxS("2.5"));
        PressButton(d, wxID_OK);
    });
    // A new machine cuts notches and inner lines apart, along the seam line,
    // without compensation.
    EXPECT_EQ(GetCutConfig()->m_bSeparateCut, 1);
    EXPECT_EQ(GetCutConfig()->m_bCutSew, 1);
    EXPECT_EQ(GetCutConfig()->m_bCompensate, 0);
    // The dialog's values replace those defaults: separate cutting and sewing-line cutting off,
    // compensation on with width 2.5.
    EXPECT_TRUE(ShowCutSetDlg(nullptr));
    ASSERT_TRUE(InitDevices());
    const CUTCONFIG* c = GetCutConfig();
    EXPECT_EQ(c->GetModelString(c->m_nModel), wxS("180x120"));
    EXPECT_EQ(c->m_nCutTool, 5);
    EXPECT_FLOAT_EQ(c->m_fKnifeExtend, 0.5f);
    EXPECT_EQ(c->m_bSeparateCut, 0);
    EXPECT_EQ(c->m_bCutSew, 0);
    EXPECT_EQ(c->m_bCompensate, 1);
    EXPECT_FLOAT_EQ(c->m_fCompensateWidth, 2.5f);

    ModalDialogDriver user2([](wxDialog* d) {
        ChooseItem(d, wxS("Model"), wxS("250x180"));
        PressButton(d, wxID_CANCEL);
    });
    // The model chosen before Cancel is discarded, so 180x120 remains.
    EXPECT_FALSE(ShowCutSetDlg(nullptr));
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetCutConfig()->GetModelString(GetCutConfig()->m_nModel), wxS("180x120"));
}

TEST_F(SetupDlgTest, LaserConfigurations)
{
    // The job folder lies inside the test's temporary folder.
    const wxString folder = dir.WxFile("jobs");
    ModalDialogDriver user([folder](wxDialog* d) {
        EnterText(d, wxS("TableWidth"), wxS("600"));
        PressButton(d, wxID_ADD);
        EnterText(d, wxS("Name"), wxS("Felt"));
        EnterText(d, wxS("CutPower"), wxS("60"));
        EnterText(d, wxS("Folder"), folder);
        PressButton(d, wxID_OK);
    });
    EXPECT_TRUE(ShowLaser6535Dlg(nullptr));
    ASSERT_TRUE(InitDevices());
    wxArrayString names;
    ASSERT_EQ(GetAllLaser6535Configs(names), 2);
    EXPECT_EQ(names[0], wxS("Default"));
    EXPECT_EQ(names[1], wxS("Felt"));
    EXPECT_EQ(GetDefaultLaser6535Config(), wxS("Felt"));
    // The table width was entered before Add created Felt.
    EXPECT_FLOAT_EQ(GetLaser6535Config()->m_fTableWidth, 600);
    EXPECT_EQ(GetLaser6535Config()->m_nCutPower, 60);
    ASSERT_TRUE(SetDefaultLaser6535Config(wxS("Default")));
    // Default reads the same table width of 600 but keeps its own cut power of 80, so width is
    // shared between configurations while power is kept for each.
    EXPECT_FLOAT_EQ(GetLaser6535Config()->m_fTableWidth, 600);
    EXPECT_EQ(GetLaser6535Config()->m_nCutPower, 80);

    ModalDialogDriver user2([](wxDialog* d) {
        EnterText(d, wxS("TableLength"), wxS("2000"));
        PressButton(d, wxID_CANCEL);
    });
    // The cancelled table length of 2000 is not stored; 900 is read back below.
    EXPECT_FALSE(ShowAuriLaserDlg(nullptr));
    ModalDialogDriver user3([](wxDialog* d) {
        EnterText(d, wxS("Name"), wxS("Leather"));
        EnterText(d, wxS("MarkPower"), wxS("101"));
        // A mark power above 100 keeps the dialog open with one message box; 20 is then accepted.
        PressButton(d, wxID_OK);  // refused: beyond 100 %
        EXPECT_TRUE(d->IsModal());
        EnterText(d, wxS("MarkPower"), wxS("20"));
        PressButton(d, wxID_OK);
    });
    MessageBoxRecorder boxes;
    EXPECT_TRUE(ShowAuriLaserDlg(nullptr));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetDefaultAuriLaserConfig(), wxS("Leather"));
    EXPECT_FLOAT_EQ(GetAuriLaserConfig()->m_fTableLength, 900);
    EXPECT_EQ(GetAuriLaserConfig()->m_nMarkPower, 20);
}

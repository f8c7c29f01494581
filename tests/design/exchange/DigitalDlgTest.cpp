// The digitiser dialog: its controls and settings, Start and Stop with a
// pseudo-terminal as the tablet, the reader's reports, closing.
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "platform/ProfileFile.h"
#include "tests/design/exchange/DigitalFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/UnsavableSettings.h"

namespace {
template <class T> T* Control(wxWindow* dialog, int id)
{
    // The dynamic_cast checks the control's type as well as its presence. A missing or differently
    // typed control records a non-fatal failure that names the id, and the function returns
    // nullptr.
    T* control = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

bool Enabled(wxWindow* dialog, int id)
{
    // Update-UI events are sent to the dialog and all its children first, so that enabled states
    // set by update-UI handlers match the dialog's current state before IsEnabled is read.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog->FindWindow(id)->IsEnabled();
}

// A garment in millimetres.
void Millimetres(CGarment& g)
{
    g.GetSizeGrid()->SetUnit(UNIT_MM);
}
} // namespace

TEST_F(DigitalTest, ControlsShowTheStoredSettingsAndThePort)
{
    Open({}, Millimetres);
    // The catch distance is stored in centimetres and shown in the garment's unit, here
    // millimetres: 0.7 cm times 10 gives the 7.000 shown below.
    CSetting::SetIniFloat(wxS("Digital"), wxS("PickDist"), 0.7f);
    CSetting::SetIniFloat(wxS("Digital"), wxS("FactorX"), 2.0f);
    // The port is saved before the dialog is built, because the dialog shows COM3 from the stored
    // setting when it is created.
    UseTabletPort(3);
    {
        CDigitalDlg dialog(m_canvas);
        EXPECT_EQ(dialog.GetId(), 10397);
        EXPECT_EQ(dialog.GetPosition(), wxPoint(0, 0));
        wxChoice* ports = Control<wxChoice>(&dialog, CDigitalDlg::ID_PORT);
        // The list holds COM1 to COM15, so index 14 is COM15.
        ASSERT_EQ(ports->GetCount(), 15u);
        EXPECT_EQ(ports->GetString(14), wxS("COM15"));
        EXPECT_EQ(ports->GetStringSelection(), wxS("COM3"));
        EXPECT_EQ(Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_CATCHDIST)->GetValue(), wxS("7.000"));
        EXPECT_FLOAT_EQ(dialog.GetCatchDist(), 7.0f);
        EXPECT_EQ(Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_FACTORX)->GetValue(), wxS("2.000"));
        // Factor Y is not stored in this case, and its box shows 1.000.
        EXPECT_EQ(Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_FACTORY)->GetValue(), wxS("1.000"));

        // The help shows and hides with Expand.
        wxTextCtrl* help = Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_HELP);
        wxButton* expand = Control<wxButton>(&dialog, CDigitalDlg::ID_EXPAND);
        EXPECT_FALSE(help->IsShown());
        EXPECT_TRUE(help->GetValue().StartsWith(wxS("1. Input line/spline\n    Corner point : 1\n")));
        // The same click event is processed twice. The first toggle shows the help and relabels
        // the button "Collect"; the second hides the help and brings back "Expand " with its
        // trailing space.
        wxCommandEvent click(wxEVT_BUTTON, CDigitalDlg::ID_EXPAND);
        click.SetEventObject(expand);
        expand->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(help->IsShown());
        EXPECT_EQ(expand->GetLabel(), wxS("Collect"));
        expand->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(help->IsShown());
        EXPECT_EQ(expand->GetLabel(), wxS("Expand "));

        // Choosing a port stores it.
        ports->SetStringSelection(wxS("COM5"));
        // SetStringSelection sends no event, so the test builds wxEVT_CHOICE itself with the new
        // index. The dialog's handler then writes the port into the digitiser settings.
        wxCommandEvent chosen(wxEVT_CHOICE, CDigitalDlg::ID_PORT);
        chosen.SetEventObject(ports);
        chosen.SetInt(ports->GetSelection());
        ports->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(GetDigital()->m_nPort, 5);
    }
    // InitDevices reloads the device settings from the file, so port 5 here shows the choice was
    // saved, not only set in memory.
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetDigital()->m_nPort, 5);

    // A port outside COM1 to COM15 shows COM1 and is not stored: the
    // file still holds COM5.
    GetDigital()->m_nPort = 17;
    {
        CDigitalDlg dialog(m_canvas);
        EXPECT_EQ(Control<wxChoice>(&dialog, CDigitalDlg::ID_PORT)->GetStringSelection(), wxS("COM1"));
        EXPECT_EQ(GetDigital()->m_nPort, 17);
    }
    ASSERT_TRUE(InitDevices());
    EXPECT_EQ(GetDigital()->m_nPort, 5);
    // No message box was raised anywhere in this case.
    EXPECT_TRUE(messages->Shown().empty());
}

TEST_F(DigitalTest, APortThatCannotBeSavedIsSaidAndHeld)
{
    Open({}, Millimetres);
    UseTabletPort(3);
    // The device file cannot be saved.
    const UnsavableSettings devices(CProfileFile::SettingsPath(wxS("Devices.ini")));
    {
        CDigitalDlg dialog(m_canvas);
        // Messages from building the dialog are cleared, so ExpectSaid sees only those raised
        // while storing the port.
        messages->Clear();
        wxChoice* ports = Control<wxChoice>(&dialog, CDigitalDlg::ID_PORT);
        ports->SetStringSelection(wxS("COM5"));
        wxCommandEvent chosen(wxEVT_CHOICE, CDigitalDlg::ID_PORT);
        chosen.SetEventObject(ports);
        chosen.SetInt(ports->GetSelection());
        ports->GetEventHandler()->ProcessEvent(chosen);
    }
    // The failed save is reported to the user, yet port 5 stays in memory.
    ASSERT_NO_FATAL_FAILURE(devices.ExpectSaid(*messages, true));
    EXPECT_EQ(GetDigital()->m_nPort, 5);
}

TEST_F(DigitalTest, TheCanvasOpensTheDialogForItsBaseSize)
{
    Open();
    m_app->GetGarment().GetActionList()->ShowSize(wxS("L"));
    m_canvas->SetShowBase(false);
    wxString title;
    int id = 0;
    wxString shownSize;
    bool showBase = false;
    // The driver runs when the modal dialog appears. It records the canvas state at that moment,
    // then closes the dialog so that ShowDigitalDlg returns.
    ModalDialogDriver user([&](wxDialog* d) {
        title = d->GetTitle();
        id = d->GetId();
        shownSize = m_app->GetGarment().GetActionList()->GetCurSize();
        showBase = m_canvas->IsShowBase();
        d->Close();
    });
    m_canvas->ShowDigitalDlg();
    EXPECT_EQ(title, wxS("Digitizer"));
    EXPECT_EQ(id, 10397);
    // Size L was being shown with the base hidden, but opening the dialog switched to M and showed
    // the base.
    EXPECT_EQ(shownSize, wxS("M"));
    EXPECT_TRUE(showBase);
}

TEST_F(DigitalTest, ReportsOfThePtyTabletReachTheDialogOnceAPlace)
{
    // Millimetres, X-Factor 2: one centimetre across the tablet is 20 mm.
    Open({}, Millimetres);
    PtyTablet tablet;
    ASSERT_TRUE(tablet.Ready());
    UseTabletPort();
    CDigitalDlg dialog(m_frame);
    std::vector<wxString> reports;
    // Each accepted report arrives as a wxEVT_MENU with id ID_INPUT and the text "key x y",
    // collected here in arrival order.
    dialog.Bind(wxEVT_MENU, [&](wxCommandEvent& e) { reports.push_back(e.GetString()); }, CDigitalDlg::ID_INPUT);
    Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_FACTORX)->SetValue(wxS("2"));
    StartTablet(dialog);
    ASSERT_TRUE(dialog.IsTabletOpen());
    EXPECT_FALSE(Enabled(&dialog, CDigitalDlg::ID_START));
    EXPECT_TRUE(Enabled(&dialog, CDigitalDlg::ID_STOP));
    EXPECT_FALSE(Enabled(&dialog, CDigitalDlg::ID_PORT));
    EXPECT_FALSE(Enabled(&dialog, CDigitalDlg::ID_FACTORX));

    // Runs the event loop until at least n reports have come or the limit of 10 given to Run
    // passes. The count is returned, so an extra report shows up as a mismatch.
    const auto awaited = [&](size_t n) {
        Run(10, [&] { return reports.size() >= n; });
        return reports.size();
    };
    // The first report is never dropped, even the key '~' at the origin.
    ASSERT_TRUE(tablet.Send("0,0,~"));
    ASSERT_EQ(awaited(1), 1u);
    EXPECT_EQ(reports[0], wxS("~ 0.000000 0.000000"));
    // The same key within 0.1 cm (1 mm) is one report; another key at the
    // same spot, and the same key 0.1 cm away, are new ones.
    ASSERT_TRUE(tablet.Send("0,0,~"));
    // At 254 units to the inch one unit is 0.01 cm. The pen 9 units off the origin with the same
    // key is within 0.1 cm, so it is dropped. Key 1 at the origin is a new key and is reported.
    ASSERT_TRUE(tablet.Send("0,9,~"));
    ASSERT_TRUE(tablet.Send("0,0,1"));
    ASSERT_TRUE(tablet.Send("0,10,1"));
    // 100 units is 1 cm, which is 10 mm, and X-Factor 2 makes it 20. The preceding 0,10 is 0.1 cm,
    // which gives 1 mm with Factor Y 1.
    ASSERT_TRUE(tablet.Send("100,10,1"));
    ASSERT_EQ(awaited(4), 4u);
    EXPECT_EQ(reports[1], wxS("1 0.000000 0.000000"));
    EXPECT_EQ(reports[2], wxS("1 0.000000 1.000000"));
    EXPECT_EQ(reports[3], wxS("1 20.000000 1.000000"));
    // The input offset is added to what follows.
    dialog.SetOffset(5, -6);
    ASSERT_TRUE(tablet.Send("100,10,2"));
    ASSERT_EQ(awaited(5), 5u);
    // The offset is added after scaling: 20 + 5 = 25 and 1 − 6 = −5.
    EXPECT_EQ(reports[4], wxS("2 25.000000 -5.000000"));

    // Closing is refused while the tablet is open.
    dialog.Show();
    // The 4 typed here while the tablet is open is read only when the dialog finally closes. It is
    // then stored as 0.4 cm.
    Control<wxTextCtrl>(&dialog, CDigitalDlg::ID_CATCHDIST)->SetValue(wxS("4"));
    dialog.Close();
    EXPECT_TRUE(dialog.IsShown());

    // Stop ends the reader before it returns: nothing more is reported.
    dialog.Stop();
    EXPECT_FALSE(dialog.IsTabletOpen());
    EXPECT_TRUE(Enabled(&dialog, CDigitalDlg::ID_START));
    EXPECT_TRUE(Enabled(&dialog, CDigitalDlg::ID_PORT));
    tablet.Send("300,300,3");
    // The reader is given time to deliver anything it still held; the count must stay at 5.
    Run(0.2);
    EXPECT_EQ(reports.size(), 5u);

    // Now it closes and keeps the catch distance in centimetres.
    dialog.Close();
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FLOAT_EQ(CSetting::GetIniFloat(wxS("Digital"), wxS("PickDist"), 0), 0.4f);
    EXPECT_FLOAT_EQ(CSetting::GetIniFloat(wxS("Digital"), wxS("FactorX"), 0), 2.0f);
    EXPECT_TRUE(messages->Shown().empty());
}

TEST_F(DigitalTest, ATabletThatDoesNotOpenLeavesStartEnabledAndSaysNothing)
{
    Open();
    PtyTablet tablet;
    ASSERT_TRUE(tablet.Ready());
    // Only COM1 has the pseudo-terminal behind it, so opening port 2 fails. Start stays enabled,
    // Stop stays disabled, the factor boxes stay editable, and no message is raised.
    UseTabletPort(2);
    CDigitalDlg dialog(m_canvas);
    StartTablet(dialog);
    EXPECT_FALSE(dialog.IsTabletOpen());
    EXPECT_TRUE(Enabled(&dialog, CDigitalDlg::ID_START));
    EXPECT_FALSE(Enabled(&dialog, CDigitalDlg::ID_STOP));
    EXPECT_TRUE(Enabled(&dialog, CDigitalDlg::ID_FACTORY));
    EXPECT_TRUE(messages->Shown().empty());
    // The dialog made with the tablet open stops its reader when it goes.
    UseTabletPort(1);
    {
        // This dialog is destroyed at the end of the scope with its tablet still open. Its
        // destructor has to stop the reader.
        CDigitalDlg open(m_canvas);
        StartTablet(open);
        EXPECT_TRUE(open.IsTabletOpen());
    }
}

TEST_F(DigitalTest, ReportTextsKeepTheirPointInACommaLocale)
{
    // Under the comma locale a plain float format would write and read a comma. The reports must
    // keep a decimal point in both directions.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(CDigitalDlg::FormatReport('3', 1.5f, -20.25f), wxS("3 1.500000 -20.250000"));
    // A report needs a key, x and y separated by spaces. Fewer fields, nan, inf and empty text are
    // rejected. Key and coordinates are compared only for the texts that parse.
    const struct
    {
        const char* text;
        bool ok;
        char key;
        float x, y;
    } cases[] = {
        {"3 1.500000 -20.250000", true, '3', 1.5f, -20.25f},
        {"F 0 0", true, 'F', 0, 0},
        {"1 2", false, 0, 0, 0},
        {"1 nan 2", false, 0, 0, 0},
        {"1 2 inf", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        char key = 0;
        float x = 0, y = 0;
        EXPECT_EQ(CDigitalDlg::ParseReport(wxString::FromUTF8(c.text), key, x, y), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(key, c.key) << c.text;
            EXPECT_FLOAT_EQ(x, c.x) << c.text;
            EXPECT_FLOAT_EQ(y, c.y) << c.text;
        }
    }
}

/*
 * A tool dialog that takes points from a digitizer on a serial port and hands each button press to
 * OnKey on the GUI thread. The user picks a COM port, which is written to the device
 * configuration, and sets a catch distance and X and Y factors, which are kept in the "Digital"
 * settings section when the dialog closes. Start opens the device and runs ReadReports on a worker
 * thread. That thread scales each point, drops repeats, adds the shared offset and queues the
 * result as a text menu event. Stop or the destructor sets the stop flag, joins the thread and
 * closes the device, in that order. The offset is the only state both threads touch, and a mutex
 * guards it.
 */
#include "design/exchange/DigitalDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "design/app/DesignApp.h"
#include "design/exchange/LocaleNumbers.h"
#include "design/tools/InchInputHook.h"
#include "design/tools/ToolDialog.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Setting.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "output/DeviceStore.h"
#include "output/Devices.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsNotSaved.h"
#include "shell/IconResource.h"
#include "shell/net/DPClient.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDigitalDlg, wxDialog);

// ID_INPUT menu events are not sent by any menu; the reader thread queues them, so OnDigitalInput
// always runs on the GUI thread.
wxBEGIN_EVENT_TABLE(CDigitalDlg, wxDialog)
    EVT_CLOSE(CDigitalDlg::OnClose)
    EVT_CHOICE(ID_PORT, CDigitalDlg::OnPortSelected)
    EVT_BUTTON(ID_START, CDigitalDlg::OnStart)
    EVT_UPDATE_UI(ID_START, CDigitalDlg::OnUpdateStart)
    EVT_BUTTON(ID_STOP, CDigitalDlg::OnStop)
    EVT_UPDATE_UI(ID_STOP, CDigitalDlg::OnUpdateStop)
    EVT_BUTTON(ID_EXPAND, CDigitalDlg::OnExpand)
    EVT_MENU(ID_INPUT, CDigitalDlg::OnDigitalInput)
wxEND_EVENT_TABLE()

namespace {
// The settings section that holds PickDist, FactorX, FactorY and the device Type.
const wxString Section = wxS("Digital");
// The port list runs from COM1 to COM15, and a stored port is accepted only within that range.
constexpr int PortCount = 15;

// A number typed as the C library reads it, with a decimal point whatever
// the user's language.
float ReadNumber(const wxString& text)
{
    // atof reads the longest number at the start and gives 0 when there is none, so "abc" reads 0
    // and "1,5" reads 1.
    CLocaleNumbers c;
    return float(std::atof(text.utf8_str()));
}

wxString HelpText()
{
    return _("1. Input line/spline\n"
             "    Corner point : 1\n"
             "    Inner  point : 3\n"
             "2. Input cut flag : 4\n"
             "    Cut flag can lie on left or right side to the line, if you click the '4' key on left of line, "
             "the cut will lie on left edge; the other way, will on right edge.\n"
             "3. Input hole : 0\n"
             "4. Generate piece : F\n"
             "5. Input grain (This step must do after generate piece)\n"
             "    Begin with key : 9\n"
             "    End   with key : 9\n"
             "6. Clean key stat : C\n"
             "7. Begin input next piece : A\n"
             "8. Undo : D\n"
             "9. Redo : E\n"
             "10.Point yard : 5, 2\n"
             "    (1).Press key [5] on base size point to begin yard;\n"
             "    (2).From small to large size, must skip base size, on each size-point-position press key [2].");
}
} // namespace

CDigitalDlg::CDigitalDlg() = default;

CDigitalDlg::CDigitalDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CDigitalDlg::~CDigitalDlg()
{
    // The reader thread captures this, so it must be joined before the members it uses are
    // destroyed.
    StopReader();
}

bool CDigitalDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // CreateToolDialog calls CreateControls, so the port choice exists before the list below fills
    // it.
    if (!CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); }))
        return false;
    Move(0, 0);

    wxBusyCursor busy;
    for (int port = 1; port <= PortCount; ++port)
        m_portChoice->Append(wxString::Format(wxS("COM%d"), port));
    // A stored port of 3 selects "COM3", at index 2, and writes the configuration back. Any stored
    // port outside 1..15 shows COM1 and leaves the configuration as it is.
    DIGITCONFIG* config = GetDigital();
    const int stored = config ? int(config->m_nPort) : 0;
    if (stored >= 1 && stored <= PortCount)
    {
        m_portChoice->SetSelection(stored - 1);
        SaveDigital();
    }
    else
        m_portChoice->SetSelection(0);
    return true;
}

void CDigitalDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* ports = new wxBoxSizer(wxHORIZONTAL);
    top->Add(ports, 0, wxEXPAND | wxALL, 5);
    ports->Add(new wxStaticText(this, wxID_STATIC, _("Serial port:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_portChoice = new wxChoice(this, ID_PORT);
    ports->Add(m_portChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ports->Add(new wxButton(this, ID_START, _("Start")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ports->Add(new wxButton(this, ID_STOP, _("Stop")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_expandButton = new wxButton(this, ID_EXPAND, _("Expand "));
    ports->Add(m_expandButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* values = new wxBoxSizer(wxHORIZONTAL);
    top->Add(values, 0, wxEXPAND | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, _("Catch dist:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_catchDistText = new wxTextCtrl(this, ID_CATCHDIST, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    InstallInchInputHook(m_catchDistText);
    values->Add(m_catchDistText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_unitLabel = new wxStaticText(this, wxID_STATIC, _("CM"));
    values->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, _("X-Factor")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_factorXText = new wxTextCtrl(this, ID_FACTORX, wxS("1"));
    values->Add(m_factorXText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    values->Add(new wxStaticText(this, wxID_STATIC, _("Y-Factor")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_factorYText = new wxTextCtrl(this, ID_FACTORY, wxS("1"));
    values->Add(m_factorYText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_helpText = new wxTextCtrl(this, ID_HELP, HelpText(), wxDefaultPosition, wxSize(-1, 200),
                                wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_helpText, 1, wxEXPAND | wxALL, 5);
    m_helpText->Hide();

    // The catch distance is stored in centimetres and shown in the garment's unit; OnClose
    // converts it back with ToCM.
    const UNIT unit = UNIT(Unit());
    m_unitLabel->SetLabel(CUnit::GetUnitName(unit));
    const float pick = CSetting::GetIniFloat(Section, wxS("PickDist"), 0.5f);
    m_catchDistText->ChangeValue(CUnit::GetAsString(unit, CUnit::CMTo(pick, unit)));
    m_factorXText->ChangeValue(CNumberText::Fixed(CSetting::GetIniFloat(Section, wxS("FactorX"), 1.0f), 3));
    m_factorYText->ChangeValue(CNumberText::Fixed(CSetting::GetIniFloat(Section, wxS("FactorY"), 1.0f), 3));
}

float CDigitalDlg::GetCatchDist() const
{
    // The text is read in the garment's current unit, not in centimetres.
    return m_catchDistText ? CUnit::StringToFloat(m_catchDistText->GetValue()) : 0.0f;
}

float CDigitalDlg::GetFactorX() const
{
    return m_factorXText ? ReadNumber(m_factorXText->GetValue()) : 0.0f;
}

float CDigitalDlg::GetFactorY() const
{
    return m_factorYText ? ReadNumber(m_factorYText->GetValue()) : 0.0f;
}

int CDigitalDlg::Unit() const
{
    // Without a running application, centimetres are used.
    CDesignApp* app = CDesignApp::Running();
    return app ? int(app->GetGarment().GetSizeGrid()->GetUnit()) : int(UNIT_CM);
}

void CDigitalDlg::GetOffset(float& x, float& y) const
{
    // The GUI thread may set the offset while ReadReports reads it on the worker thread.
    std::lock_guard<std::mutex> lock(m_offsetLock);
    x = m_offsetX;
    y = m_offsetY;
}

void CDigitalDlg::SetOffset(float x, float y)
{
    std::lock_guard<std::mutex> lock(m_offsetLock);
    m_offsetX = x;
    m_offsetY = y;
}

wxString CDigitalDlg::FormatReport(char key, float x, float y)
{
    // The layout is the key, a blank, x, a blank, y. This matches the "%c %f %f" that ParseReport
    // reads back, and ASCII digits keep the decimal point the same in both directions.
    const std::string text =
        std::string(1, key) + ' ' + CNumberText::FixedAscii(x, 6) + ' ' + CNumberText::FixedAscii(y, 6);
    return wxString::FromUTF8(text.c_str());
}

bool CDigitalDlg::ParseReport(const wxString& text, char& key, float& x, float& y)
{
    CLocaleNumbers c;
    const wxScopedCharBuffer bytes = text.utf8_str();
    char k = 0;
    float a = 0, b = 0;
    // %c also takes a blank, so the range test turns away blank and control keys as well as
    // anything past '~'. Fewer than three fields, or an infinite or NaN coordinate, also fail, and
    // the outputs are then left untouched.
    if (std::sscanf(bytes.data(), "%c %f %f", &k, &a, &b) != 3 || k <= ' ' || k > '~' || !std::isfinite(a) ||
        !std::isfinite(b))
        return false;
    key = k;
    x = a;
    y = b;
    return true;
}

void CDigitalDlg::Start()
{
    if (m_digital.IsOpen())
        return;
    // A device that is already open makes Start do nothing, so a second press cannot start a
    // second reader.
    ResetInput(m_canvas);
    const int type = CSetting::GetIniInt(Section, wxS("Type"), 1);
    DIGITCONFIG config;
    config.Init();
    // The defaults from Init are used when no stored configuration exists; if opening fails, no
    // thread starts and the inputs stay enabled.
    if (const DIGITCONFIG* stored = GetDigital())
        config = *stored;
    const int bufferSize = GetDigitalBufSize();
    if (!m_digital.Open(config, type, true, bufferSize))
        return;
    // What the reader needs of the dialog is read here, on the GUI thread.
    const int unit = Unit();
    const float factorX = GetFactorX();
    const float factorY = GetFactorY();
    // The flag must be cleared before the thread starts, because a previous StopReader left it
    // set.
    m_stopReader = false;
    m_reader = std::thread([this, unit, factorX, factorY] { ReadReports(unit, factorX, factorY); });
    EnableInputs(false);
}

void CDigitalDlg::ReadReports(int unit, float factorX, float factorY)
{
    const UNIT u = UNIT(unit);
    // Repeats are judged within 0.1 cm, turned into the garment's unit like the points themselves.
    const float repeat = CUnit::CMTo(0.1f, u);
    bool any = false;
    char lastKey = 0;
    float lastX = 0, lastY = 0;
    while (!m_stopReader)
    {
        float x = 0, y = 0;
        char key = 0;
        // GetData waits at most ReadWaitMs, so the stop flag is checked again at least that often.
        if (!m_digital.GetData(x, y, key, ReadWaitMs))
            continue;
        // Each factor scales the device value before the centimetre-to-unit conversion.
        x = CUnit::CMTo(x * factorX, u);
        y = CUnit::CMTo(y * factorY, u);
        // A button held or pressed again at the same spot.
        if (any && key == lastKey && std::fabs(x - lastX) < repeat && std::fabs(y - lastY) < repeat)
            continue;
        any = true;
        lastKey = key;
        lastX = x;
        lastY = y;
        float dx = 0, dy = 0;
        GetOffset(dx, dy);
        wxCommandEvent* report = new wxCommandEvent(wxEVT_MENU, ID_INPUT);
        report->SetString(FormatReport(key, x + dx, y + dy));
        // QueueEvent takes ownership of the event and may be called from a thread other than the
        // GUI thread.
        QueueEvent(report);
    }
}

void CDigitalDlg::StopReader()
{
    // The flag is set before the join so that the loop ends. The device is closed only after the
    // join, so GetData is never running on a closed device. A second call finds nothing to join.
    m_stopReader = true;
    if (m_reader.joinable())
        m_reader.join();
    m_digital.Close();
}

void CDigitalDlg::Stop()
{
    StopReader();
    EnableInputs(true);
    // The garment is saved only when one is open and valid.
    if (CDesignApp* app = CDesignApp::Running())
        if (app->GetGarment().IsValid())
            app->SaveGarment(false);
}

void CDigitalDlg::EnableInputs(bool enable)
{
    // The port and the factors are locked while reading, because the thread already holds copies
    // of the factors and a port change would rewrite the open device's configuration.
    for (wxWindow* input : {static_cast<wxWindow*>(m_portChoice), static_cast<wxWindow*>(m_factorXText),
                            static_cast<wxWindow*>(m_factorYText)})
        if (input)
            input->Enable(enable);
}

void CDigitalDlg::OnClose(wxCloseEvent& event)
{
    if (m_digital.IsOpen())
    {
        // While the device is open, a close that can be refused is refused. A forced close stops
        // the reader first, so the values are saved with the thread ended.
        if (event.CanVeto())
        {
            event.Veto();
            return;
        }
        StopReader();
    }
    const UNIT unit = UNIT(Unit());
    // The catch distance is saved in centimetres whatever unit it was typed in.
    CSetting::SetIniFloat(Section, wxS("PickDist"), CUnit::ToCM(unit, GetCatchDist()));
    CSetting::SetIniFloat(Section, wxS("FactorX"), GetFactorX());
    CSetting::SetIniFloat(Section, wxS("FactorY"), GetFactorY());
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CDigitalDlg::OnPortSelected(wxCommandEvent&)
{
    long port = 0;
    DIGITCONFIG* config = GetDigital();
    // "COM12".Mid(3) gives "12", which ToLong reads as port 12.
    if (!config || !m_portChoice->GetStringSelection().Mid(3).ToLong(&port))
        return;
    config->m_nPort = int32_t(port);
    if (!SaveDigital())
        ShowSettingsNotSaved(CProfileFile::SettingsPath(wxString::FromUTF8(CDeviceStore::FileName())), true, this);
}

void CDigitalDlg::OnStart(wxCommandEvent&)
{
    Start();
}

void CDigitalDlg::OnStop(wxCommandEvent&)
{
    Stop();
}

void CDigitalDlg::OnUpdateStart(wxUpdateUIEvent& event)
{
    event.Enable(!m_digital.IsOpen());
}

void CDigitalDlg::OnUpdateStop(wxUpdateUIEvent& event)
{
    event.Enable(m_digital.IsOpen());
}

void CDigitalDlg::OnExpand(wxCommandEvent&)
{
    const bool show = !m_helpText->IsShown();
    m_helpText->Show(show);
    // The button toggles between its two labels, and the sizer refits the dialog to the help
    // text's new height.
    m_expandButton->SetLabel(show ? _("Collect") : _("Expand "));
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
    FitTitle(this);
    Layout();
}

void CDigitalDlg::OnDigitalInput(wxCommandEvent& event)
{
    char key = 0;
    float x = 0, y = 0;
    // A report that does not parse is ignored.
    if (!ParseReport(event.GetString(), key, x, y))
        return;
    try
    {
        OnKey(x, y, key);
    }
    catch (...)
    {
        // If OnKey throws, a 'C' key, which the help text names as clearing the key state, is sent
        // for the same point and a notice is shown. That second call has no guard of its own.
        OnKey(x, y, 'C');
        ShowMessageBox(_("Digital Input: Catch exception!"), _("Information"), wxOK | wxICON_INFORMATION, this);
    }
}

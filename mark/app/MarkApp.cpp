#include "mark/app/MarkApp.h"

#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>

#include "mark/app/DBM.h"
#include "mark/app/MainFrame.h"
#include "platform/LanguageNumber.h"
#include "platform/MessageBox.h"

extern char** environ;

wxIMPLEMENT_DYNAMIC_CLASS(CMarkApp, CShellApp);

CMarkApp& wxGetApp()
{
    return *static_cast<CMarkApp*>(wxApp::GetInstance());
}

namespace {
const CShellApp::Program Zuro = {
    "Zuro", "Pattara排版系统", ".tmk", "Pattara marker project", "Pattara排版数据", "Pattara排版數據", "MarkFiles"};

wxString& RestartProgram()
{
    static wxString program;
    return program;
}
} // namespace

CMarkApp::CMarkApp() : CShellApp(Zuro)
{
    // An empty locale is held until the stored language is installed.
    m_locale = new wxLocale;
}

CMarkApp::~CMarkApp()
{
    // Normally OnExit has let all of this go already.
    ReleaseRunning();
}

void CMarkApp::PlayMenuSound()
{
    m_menuSound.Play();
}

void CMarkApp::CreateSettings()
{
    m_dbm = new CDBM;
}

void CMarkApp::ReleaseSettings()
{
    delete m_dbm; // writes "MarkConfig.dat"
    m_dbm = nullptr;
}

wxFrame* CMarkApp::CreateMainFrame()
{
    return new CMainFrame(nullptr, CMainFrame::ID, _("Pattara Zuro System"), wxDefaultPosition, wxSize(800, 600),
                          CMainFrame::Style());
}

void CMarkApp::AppLoaded()
{
    if (wxWindow* top = GetTopWindow())
        top->Update();
    CShellApp::AppLoaded();
}

void CMarkApp::OpenFromCommandLine(const wxString& path)
{
    if (!OpenMarkFile(path))
        return;
    if (CMainFrame* frame = Frame())
        frame->OfferPieceRefresh();
}

CMainFrame* CMarkApp::Frame() const
{
    return dynamic_cast<CMainFrame*>(GetTopWindow());
}

// ---------------------------------------------------------------- language

void CMarkApp::SetupLocale(bool fromConfig)
{
    MakeConfig();
    if (fromConfig)
    {
        CShellApp::SetupLocale();
        return;
    }

    const long numbers[] = {CLanguageNumber::English, CLanguageNumber::ChineseSimplified,
                            CLanguageNumber::ChineseTraditional, CLanguageNumber::Japanese};
    wxArrayString choices;
    for (const char* name : {wxTRANSLATE("English"), wxTRANSLATE("Chinese Simplified"),
                             wxTRANSLATE("Chinese Traditional"), wxTRANSLATE("Japanese")})
        choices.Add(wxGetTranslation(name));
    wxSingleChoiceDialog dialog(nullptr, _("Please choose language:"), _("Language"), choices);
    dialog.SetSize(200, 150);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int chosen = dialog.GetSelection();
    if (chosen < 0 || chosen >= int(WXSIZEOF(numbers)))
        return;
    const long number = numbers[chosen];
    InstallLanguage(number);
    wxConfigBase::Get()->Write(wxS("/Language"), number);
    wxConfigBase::Get()->Flush();

    if (ShowMessageBox(_("Would you restart the application now?"), _("Restart Application"),
                       wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    // The window closes as it always does, saving the open project first;
    // ending the loop alone would drop what changed since the last save. A
    // close the user turns down (a failed save he keeps) goes on in the old
    // menus, as No does. The new program opens the project again.
    const wxString project = m_mark.GetFile();
    if (wxWindow* frame = GetTopWindow(); frame && !frame->Close(false))
        return;
    ExitMainLoop();
    Restart(project);
}

const char* CMarkApp::RestartVariable()
{
    return "PATTARA_ZURO_RESTARTED";
}

void CMarkApp::SetRestartProgram(const wxString& program)
{
    RestartProgram() = program;
}

long CMarkApp::Restart(const wxString& project)
{
    wxString program = RestartProgram();
    if (program.empty())
        program = argv.GetArguments().empty() ? ProgramFile() : argv.GetArguments()[0];
    // An argument vector: neither path is ever read by a shell. The project
    // is the one argument, as a path on the command line is given. The new
    // program is told to wait for this one's lock.
    const std::string path(program.utf8_str());
    std::string document(project.utf8_str());
    std::vector<char*> args{const_cast<char*>(path.c_str())};
    if (!project.empty())
        args.push_back(&document[0]);
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, RestartVariable(), strlen(RestartVariable())) != 0)
            env.push_back(*e);
    env.push_back(std::string(RestartVariable()) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args.data(), envp.data()) != 0)
        return 0;
    return long(pid);
}

// ---------------------------------------------------------------- instance

wxString CMarkApp::SingleInstanceName()
{
    return InstanceName(Zuro.name);
}

bool CMarkApp::CheckSingleInstance()
{
    if (TakeInstanceLock())
        return true;
    // Started by the language change: the old program is still ending.
    const char* restarted = getenv(RestartVariable());
    if (!restarted || !*restarted)
        return false;
    unsetenv(RestartVariable());
    const wxLongLong until = wxGetLocalTimeMillis() + wxLongLong(RestartWaitSeconds * 1000);
    while (wxGetLocalTimeMillis() < until)
    {
        wxMilliSleep(100);
        // The lock is taken anew once the old holder is gone.
        if (RetakeInstanceLock())
            return true;
    }
    return false;
}

void CMarkApp::RegisterFileType(const char* extension, const char* description)
{
    if (!extension || !*extension)
        return;
    CShellApp::RegisterFileType(wxString::FromUTF8(extension),
                                description ? wxString::FromUTF8(description) : wxString());
}

// ---------------------------------------------------------------- auto-save

void CMarkApp::AutoSave()
{
    if (!MaySaveNow())
        return;
    // A failure is told once; the user is not interrupted at every tick
    // until a save succeeds.
    const bool saved = SaveMarkFileQuietly(m_autoSaveWarned);
    if (!saved && !m_saving)
        m_autoSaveWarned = true;
}

#include "shell/ShellApp.h"

#include <signal.h>

#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/snglinst.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

#include "animpane/Animpane.h"
#include "garvel/foundation/Setting.h"
#include "output/Devices.h"
#include "platform/LanguageNumber.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SupportFiles.h"
#include "platform/UserTempFolder.h"
#include "shell/AppEvents.h"
#include "shell/AppFont.h"
#include "shell/FileTypeRegistry.h"

wxIMPLEMENT_ABSTRACT_CLASS(CShellApp, wxApp);

wxBEGIN_EVENT_TABLE(CShellApp, wxApp)
    EVT_COMMAND(wxID_ANY, wxEVT_APP_LOADED, CShellApp::OnAppLoaded)
    EVT_TIMER(wxID_ANY, CShellApp::OnAutoSaveTimer)
wxEND_EVENT_TABLE()

namespace {
constexpr int AutoSaveTimerId = 1;
constexpr int MinAutoSaveSeconds = 30;
constexpr int MaxRecentItems = 10;
// The ids of the main windows' recent-file submenu and of its first item.
constexpr int RecentFilesMenuId = 10132;
constexpr int FirstRecentId = 30000;
} // namespace

// Counts the modal dialogs that are open, whoever shows them.
class CShellApp::ModalCount : public wxModalDialogHook
{
public:
    explicit ModalCount(int& count) : m_count(count) { Register(); }
    ~ModalCount() override { Unregister(); }

protected:
    int Enter(wxDialog*) override
    {
        ++m_count;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_count; }

private:
    int& m_count;
};

CShellApp::CShellApp(const Program& program) : m_program(program)
{
    m_modalCount = new ModalCount(m_modalDialogs);
    m_socketsUp = wxSocketBase::Initialize();
    m_font = CAppFont::Make();
    // The user's settings start as the defaults shipped with the programs,
    // before this start writes its own name among them.
    CProfileFile::SeedUserFolder();
    CSetting::SetIniString(wxS("Execute"), wxString::FromUTF8(program.name),
                           wxFileName(ProgramFile()).GetFullName());
}

CShellApp::~CShellApp()
{
    ShutDown();
    // The first wxExecute (the hand-over starting the other program) leaves
    // the toolkit's SIGCHLD handler in place, and that
    // handler reaches for the application object: a child ending after this
    // object is gone would call into freed memory.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGCHLD, &fallback, nullptr);
    delete m_modalCount;
    m_modalCount = nullptr;
}

wxString CShellApp::ProgramFile()
{
    return wxStandardPaths::Get().GetExecutablePath();
}

void CShellApp::MakeConfig()
{
    if (wxConfigBase::Get(false))
        return;
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxConfigBase::Set(new wxConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName()));
}

wxString CShellApp::InstanceName(const char* program)
{
    return wxString::Format(wxS("Pattara-%s-%s"), wxString::FromUTF8(program), wxGetUserId());
}

bool CShellApp::OnInit()
{
    EnableControlContainer();
    InitDevices();
    RegisterFileType(wxString::FromUTF8(m_program.fileType),
                     {wxString::FromUTF8(m_program.fileTypeDescription),
                      {{"zh_CN", wxString::FromUTF8(m_program.fileTypeDescriptionSimplified)},
                       {"zh_TW", wxString::FromUTF8(m_program.fileTypeDescriptionTraditional)}}});
    {
        wxLogNull quiet;
        wxSetWorkingDirectory(CProgramFolder::Get());
    }
    SetVendorName(wxS("Brevanta"));
    SetAppName(wxString::FromUTF8(m_program.appName));
    MakeConfig();
    // Beside the program, then in the folder above it.
    wxLocale::AddCatalogLookupPathPrefix(wxS("Language"));
    wxLocale::AddCatalogLookupPathPrefix(wxS("../Language"));
    SetupLocale();

    if (!CheckSingleInstance())
    {
        delete wxConfigBase::Set(nullptr);
        DropInstanceLock();
        ShowMessageBox(_("You has opened a process !"), _("Information"), wxOK | wxICON_INFORMATION);
        return false;
    }

    delete wxHelpProvider::Set(new wxSimpleHelpProvider);
#if wxUSE_ON_FATAL_EXCEPTION
    wxHandleFatalExceptions(false);
#endif
    CreateSettings();
    wxInitAllImageHandlers();

    wxFrame* frame = CreateMainFrame();
    frame->Show(true);
    SetTopWindow(frame);

    wxCommandEvent loaded(wxEVT_APP_LOADED, 0);
    AddPendingEvent(loaded);
    return true;
}

void CShellApp::OnAppLoaded(wxCommandEvent& event)
{
    event.Skip(false);
    AppLoaded();
}

void CShellApp::AppLoaded()
{
    const wxArrayString& args = argv.GetArguments();
    if (args.size() > 1)
        OpenFromCommandLine(args[1]);
    else
        UpdateRecentFilesMenu();
}

// ---------------------------------------------------------------- language

void CShellApp::SetupLocale()
{
    MakeConfig();
    InstallLanguage(CLanguageNumber::Read(*wxConfigBase::Get()));
}

void CShellApp::InstallLanguage(long number)
{
    delete m_locale;
    m_locale = new wxLocale;
    // A language the system has no locale for, or a catalogue that is not
    // there, would only leave a log box behind: the texts stay English.
    wxLogNull quiet;
    m_locale->Init(CLanguageNumber::ToLanguage(number), wxLOCALE_LOAD_DEFAULT);
    m_locale->AddCatalog(wxS("vestra"));
}

// ---------------------------------------------------------------- instance

bool CShellApp::TakeInstanceLock()
{
    wxLogNull quiet;
    if (!m_checker)
    {
        // In the user's private work folder, beside the server's lock (the
        // home folder when there is no such folder).
        m_checker = new wxSingleInstanceChecker;
        m_checker->Create(InstanceName(m_program.name), CUserTempFolder::Get());
    }
    return !m_checker->IsAnotherRunning();
}

bool CShellApp::RetakeInstanceLock()
{
    DropInstanceLock();
    return TakeInstanceLock();
}

void CShellApp::DropInstanceLock()
{
    delete m_checker;
    m_checker = nullptr;
}

void CShellApp::RegisterFileType(const wxString& extension, const CFileTypeRegistry::Description& description)
{
    if (extension.empty())
        return;
    CFileTypeRegistry::Register(extension, description, ProgramFile(),
                                CSupportFiles::ProgramIconFile(wxString::FromUTF8(m_program.name)));
}

// ---------------------------------------------------------------- auto-save

void CShellApp::StopAutoSave()
{
    if (!m_autoSaveTimer)
        return;
    m_autoSaveTimer->Stop();
    delete m_autoSaveTimer;
    m_autoSaveTimer = nullptr;
}

void CShellApp::StartAutoSave()
{
    StopAutoSave();
    const long seconds = std::max<long>(CSetting::GetAutoSaveTimer(), MinAutoSaveSeconds);
    // A period beyond the timer's range waits as long as the timer can.
    const long milliseconds = std::min<long>(seconds, INT_MAX / 1000) * 1000;
    m_autoSaveTimer = new wxTimer(this, AutoSaveTimerId);
    m_autoSaveTimer->Start(int(milliseconds), wxTIMER_CONTINUOUS);
}

void CShellApp::OnAutoSaveTimer(wxTimerEvent& event)
{
    event.Skip(false);
    AutoSave();
}

bool CShellApp::MaySaveNow() const
{
    // Nothing is saved under a modal dialog; ticks are not made up later.
    wxWindow* top = GetTopWindow();
    return top && top->IsEnabled() && m_modalDialogs == 0;
}

// ---------------------------------------------------------------- recent files

void CShellApp::UpdateRecentFilesMenu()
{
    wxFrame* frame = dynamic_cast<wxFrame*>(GetTopWindow());
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    wxMenu* first = bar && bar->GetMenuCount() > 0 ? bar->GetMenu(0) : nullptr;
    wxMenuItem* item = first ? first->FindItem(RecentFilesMenuId) : nullptr;
    wxMenu* recent = item ? item->GetSubMenu() : nullptr;
    if (!recent)
        return;
    while (recent->GetMenuItemCount() > 0)
        recent->Destroy(recent->FindItemByPosition(0));
    wxArrayString files;
    CSetting::GetRecentFiles(wxString::FromUTF8(m_program.recentKey), files);
    for (size_t i = 0; i < files.size() && i < size_t(MaxRecentItems); ++i)
        recent->Append(FirstRecentId + int(i), wxString::Format(wxS("&%d %s"), int(i + 1), files[i]), wxString());
}

// ---------------------------------------------------------------- the end

void CShellApp::ReleaseRunning()
{
    StopAutoSave();
    ReleaseSettings();
    delete wxConfigBase::Set(nullptr);
    delete wxHelpProvider::Set(nullptr);
    DropInstanceLock();
}

void CShellApp::ShutDown()
{
    delete m_locale;
    m_locale = nullptr;
    if (m_socketsUp)
        wxSocketBase::Shutdown();
    m_socketsUp = false;
}

int CShellApp::OnExit()
{
    ReleaseRunning();
    return wxApp::OnExit();
}

bool CShellApp::OnExceptionInMainLoop()
{
    return true;
}

void CShellApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    try
    {
        wxApp::CallEventHandler(handler, functor, event);
    }
    catch (...)
    {
        if (!const_cast<CShellApp*>(this)->OnExceptionInMainLoop())
            throw;
    }
}

void CShellApp::OnUnhandledException()
{
    ShowMessageBox(_("Unhandled exception caught, program will terminate!"), _("Information"),
                   wxOK | wxICON_ERROR);
    ReleaseRunning();
    ShutDown();
}

void CShellApp::OnFatalException()
{
    OnUnhandledException();
}

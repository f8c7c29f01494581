#include "design/app/DesignApp.h"

#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "animpane/Animpane.h"
#include "design/app/AppEvents.h"
#include "design/app/AppFont.h"
#include "design/app/DBM.h"
#include "design/app/FileTypeRegistry.h"
#include "design/app/MainFrame.h"
#include "garvel/foundation/Setting.h"
#include "output/Devices.h"
#include "platform/LanguageNumber.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDesignApp, wxApp);

wxBEGIN_EVENT_TABLE(CDesignApp, wxApp)
    EVT_COMMAND(wxID_ANY, wxEVT_APP_LOADED, CDesignApp::OnAppLoaded)
wxEND_EVENT_TABLE()

CDesignApp& wxGetApp()
{
    return *static_cast<CDesignApp*>(wxApp::GetInstance());
}

namespace {
const wxString kGlobal = wxS("Global");

wxString ProgramFile()
{
    return wxStandardPaths::Get().GetExecutablePath();
}

// The toolkit's per-user configuration store of the program, made when
// there is none yet: a file in the user's configuration folder, where the
// other programs of the suite keep theirs.
void MakeConfig()
{
    if (wxConfigBase::Get(false))
        return;
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxConfigBase::Set(new wxConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName()));
}
} // namespace

CDesignApp::CDesignApp()
{
    m_socketsUp = wxSocketBase::Initialize();
    m_font = CAppFont::Make();

    MirrorCorner = CSetting::GetIniBool(kGlobal, wxS("MirrorCorner"), false);
    FrameLine = CSetting::GetIniBool(kGlobal, wxS("FrameLine"), false);
    UseActionList = CSetting::GetIniBool(kGlobal, wxS("UseActionList"), false);
    AutoNextLine = CSetting::GetIniBool(kGlobal, wxS("AutoNextLine"), true);
    ZidParallelWidth = CSetting::GetIniFloat(kGlobal, wxS("ZidParallelWidth"), 0.4f);
    ZidSpaceWidth = CSetting::GetIniFloat(kGlobal, wxS("ZidSpaceWidth"), 1.0f);
    ZidHoleDiameter = CSetting::GetIniFloat(kGlobal, wxS("ZidHoleDiameter"), 0.3f);
    ZidHoleType = CSetting::GetIniInt(kGlobal, wxS("ZidHoleType"), 0);
    ZidAutoClose = CSetting::GetIniBool(kGlobal, wxS("ZidAutoClose"), true);
    ZidSlotColor = CSetting::GetIniInt(kGlobal, wxS("ZidSlotColor"), 16712690);
    ZidNames = SplitNames(CSetting::GetIniString(kGlobal, wxS("ZidNames"), wxString()));

    CSetting::SetIniString(wxS("Execute"), wxS("Vurovi"), wxFileName(ProgramFile()).GetFullName());
}

CDesignApp::~CDesignApp()
{
    // Normally OnExit has let all of this go already.
    ReleaseRunning();
    ShutDown();

    CSetting::SetIniBool(kGlobal, wxS("MirrorCorner"), MirrorCorner);
    CSetting::SetIniBool(kGlobal, wxS("FrameLine"), FrameLine);
    CSetting::SetIniBool(kGlobal, wxS("UseActionList"), UseActionList);
    CSetting::SetIniBool(kGlobal, wxS("AutoNextLine"), AutoNextLine);
    CSetting::SetIniFloat(kGlobal, wxS("ZidParallelWidth"), ZidParallelWidth);
    CSetting::SetIniFloat(kGlobal, wxS("ZidSpaceWidth"), ZidSpaceWidth);
    CSetting::SetIniFloat(kGlobal, wxS("ZidHoleDiameter"), ZidHoleDiameter);
    CSetting::SetIniInt(kGlobal, wxS("ZidHoleType"), ZidHoleType);
    CSetting::SetIniBool(kGlobal, wxS("ZidAutoClose"), ZidAutoClose);
    CSetting::SetIniInt(kGlobal, wxS("ZidSlotColor"), ZidSlotColor);
    CSetting::SetIniString(kGlobal, wxS("ZidNames"), JoinNames(ZidNames));
}

wxArrayString CDesignApp::SplitNames(const wxString& text)
{
    wxArrayString names;
    wxString current;
    for (wxUniChar c : text)
    {
        if (c == '^')
        {
            names.Add(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        names.Add(current);
    return names;
}

wxString CDesignApp::JoinNames(const wxArrayString& names)
{
    wxString text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text += '^';
        text += names[i];
    }
    return text;
}

bool CDesignApp::OnInit()
{
    EnableControlContainer();
    InitDevices();
    RegisterFileType(wxS(".zid"), wxString::FromUTF8("Pattara设计数据"));
    {
        wxLogNull quiet;
        wxSetWorkingDirectory(CProgramFolder::Get());
    }
    SetVendorName(wxS("Brevanta"));
    SetAppName(wxString::FromUTF8("Pattara设计系统"));
    MakeConfig();
    // Beside the program, then in the folder above it.
    wxLocale::AddCatalogLookupPathPrefix(wxS("Language"));
    wxLocale::AddCatalogLookupPathPrefix(wxS("../Language"));
    SetupLocale();

    if (!CheckSingleInstance())
    {
        delete wxConfigBase::Set(nullptr);
        delete m_checker;
        m_checker = nullptr;
        ShowMessageBox(_("You has opened a process !"), _("Information"), wxOK | wxICON_INFORMATION);
        return false;
    }

    delete wxHelpProvider::Set(new wxSimpleHelpProvider);
#if wxUSE_ON_FATAL_EXCEPTION
    wxHandleFatalExceptions(false);
#endif
    m_dbm = new CDBM;
    wxInitAllImageHandlers();

    CMainFrame* frame = new CMainFrame(nullptr, CMainFrame::ID, _("Pattara Vurovi System"), wxDefaultPosition,
                                       wxSize(800, 600), CMainFrame::Style());
    frame->Show(true);
    SetTopWindow(frame);

    wxCommandEvent loaded(wxEVT_APP_LOADED, 0);
    AddPendingEvent(loaded);
    return true;
}

void CDesignApp::OnAppLoaded(wxCommandEvent& event)
{
    event.Skip(false);
}

void CDesignApp::ReleaseRunning()
{
    if (m_autoSaveTimer)
    {
        m_autoSaveTimer->Stop();
        delete m_autoSaveTimer;
        m_autoSaveTimer = nullptr;
    }
    delete m_dbm; // saves the file
    m_dbm = nullptr;
    delete wxConfigBase::Set(nullptr);
    delete wxHelpProvider::Set(nullptr);
    delete m_checker;
    m_checker = nullptr;
}

void CDesignApp::ShutDown()
{
    delete m_locale;
    m_locale = nullptr;
    if (m_socketsUp)
        wxSocketBase::Shutdown();
    m_socketsUp = false;
}

int CDesignApp::OnExit()
{
    ReleaseRunning();
    return wxApp::OnExit();
}

bool CDesignApp::OnExceptionInMainLoop()
{
    return true;
}

void CDesignApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    try
    {
        wxApp::CallEventHandler(handler, functor, event);
    }
    catch (...)
    {
        if (!const_cast<CDesignApp*>(this)->OnExceptionInMainLoop())
            throw;
    }
}

void CDesignApp::OnUnhandledException()
{
    ShowMessageBox(_("Unhandled exception caught, program will terminate!"), _("Information"),
                   wxOK | wxICON_ERROR);
    ReleaseRunning();
    ShutDown();
}

void CDesignApp::OnFatalException()
{
    OnUnhandledException();
}

void CDesignApp::SetupLocale()
{
    MakeConfig();
    delete m_locale;
    m_locale = nullptr;

    const long stored = wxConfigBase::Get()->ReadLong(wxS("/Language"), CLanguageNumber::ChineseSimplified);
    m_locale = new wxLocale;
    // A language the system has no locale for, or a catalogue that is not
    // there, would only leave a log box behind: the texts stay English.
    wxLogNull quiet;
    m_locale->Init(CLanguageNumber::ToLanguage(stored), wxLOCALE_LOAD_DEFAULT);
    m_locale->AddCatalog(wxS("vestra"));
}

wxString CDesignApp::SingleInstanceName()
{
    return wxString::Format(wxS("Pattara-Vurovi-%s"), wxGetUserId());
}

bool CDesignApp::IsSingleProcess()
{
    return CSetting::GetIniBool(kGlobal, wxS("SingleProcess"), true);
}

void CDesignApp::SetSingleProcess(bool single)
{
    CSetting::SetIniBool(kGlobal, wxS("SingleProcess"), single);
    if (!single)
    {
        delete m_checker;
        m_checker = nullptr;
    }
    else if (!m_checker)
    {
        wxLogNull quiet;
        m_checker = new wxSingleInstanceChecker(SingleInstanceName());
    }
}

bool CDesignApp::CheckSingleInstance()
{
    if (!IsSingleProcess())
        return true;
    wxLogNull quiet;
    if (!m_checker)
        m_checker = new wxSingleInstanceChecker(SingleInstanceName());
    return !m_checker->IsAnotherRunning();
}

void CDesignApp::RegisterFileType(const wxString& extension, const wxString& description)
{
    if (extension.empty())
        return;
    CFileTypeRegistry::Register(extension, description, ProgramFile());
}

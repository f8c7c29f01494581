#include "server/ServerApp.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagxpm.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "platform/LanguageNumber.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SupportFiles.h"
#include "platform/UserTempFolder.h"
#include "server/Autostart.h"
#include "server/MainFrame.h"

wxIMPLEMENT_CLASS(CServerApp, wxApp);

wxBEGIN_EVENT_TABLE(CServerApp, wxApp)
wxEND_EVENT_TABLE()

CServerApp::CServerApp() : m_locale(nullptr), m_checker(nullptr)
{
}

CServerApp::~CServerApp()
{
}

wxString CServerApp::InstanceName()
{
    return wxString::Format(wxS("Pattara-Server-%s"), wxGetUserId());
}

bool CServerApp::OnInit()
{
    // The user's settings start as the defaults shipped with the programs.
    CProfileFile::SeedUserFolder();
    // One copy per user: the lock lives in the user's private folder. A
    // lock that cannot be made does not keep the server from running.
    m_checker = new wxSingleInstanceChecker;
    {
        wxLogNull quiet;
        const wxString folder = CUserTempFolder::Get();
        if (m_checker->Create(InstanceName(), folder) && m_checker->IsAnotherRunning())
        {
            delete m_checker;
            m_checker = nullptr;
            return false;
        }
    }

    const wxString programFolder = CProgramFolder::Get();
    wxSetWorkingDirectory(programFolder);

    // Started with the user's session from wherever it was started last.
    CAutostart::Register(wxS("Pattara_Server"), wxS("Pattara Server"),
                         wxStandardPaths::Get().GetExecutablePath(), CSupportFiles::ProgramIconFile(wxS("Server")));

    wxSocketBase::Initialize();

    SetVendorName(wxS("Brevanta"));
    SetAppName(wxString::FromUTF8("Pattara设计系统网络服务器"));
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxConfigBase::Get(true);

    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(programFolder + wxS("/Language"));
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(programFolder + wxS("/../Language"));
    SetupLocale();

    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);

    CMainFrame* window = new CMainFrame(nullptr, CMainFrame::ID_SERVER_WINDOW, _("Pattara Server"),
                                        wxDefaultPosition, wxSize(400, 300),
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX);
    SetTopWindow(window);
    window->Show(true);
    return true;
}

int CServerApp::OnExit()
{
    // The translations belong to the toolkit once installed: setting none
    // deletes them.
    if (m_locale && wxTranslations::Get() == m_locale)
        wxTranslations::Set(nullptr);
    m_locale = nullptr;
    delete wxConfigBase::Set(nullptr);
    delete m_checker;
    m_checker = nullptr;
    return wxApp::OnExit();
}

void CServerApp::SetupLocale()
{
    long number = CLanguageNumber::FromEnvironment();
    if (wxConfigBase* config = wxConfigBase::Get(false))
        number = CLanguageNumber::Read(*config);
    m_locale = InstallTranslations(number);
}

wxTranslations* CServerApp::InstallTranslations(long languageNumber)
{
    // No locale of the C library is set: only the texts are translated.
    wxTranslations* translations = new wxTranslations;
    translations->SetLanguage(wxLanguage(CLanguageNumber::ToLanguage(languageNumber)));
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    translations->AddCatalog(wxS("vestra"));
    return translations;
}

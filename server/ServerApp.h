#pragma once

#include <wx/app.h>

class wxSingleInstanceChecker;
class wxTranslations;

// The print server's application: one copy per user, started with the
// user's session, translated as the user chose, and its one window, which
// starts the service and goes to the tray at once. It takes no command-line
// options.
class CServerApp : public wxApp
{
public:
    CServerApp();
    ~CServerApp() override;

    // False (a second copy of the same user, which ends silently) ends the
    // program at once.
    bool OnInit() override;
    int OnExit() override;

    // The catalogue "vestra" in the language the configuration key
    // "/Language" names (44 Chinese Simplified, 45 Chinese Traditional,
    // 56 English; when missing, the one of the user's locale), with the toolkit's own. Numbers are not
    // touched: they stay as the C library writes them.
    void SetupLocale();
    // Installs the translations of the language of a stored number (see
    // CLanguageNumber), in place of any before; the toolkit owns them.
    static wxTranslations* InstallTranslations(long languageNumber);

    // The name under which the program's copies know each other.
    static wxString InstanceName();

private:
    wxTranslations* m_locale;
    wxSingleInstanceChecker* m_checker;

    wxDECLARE_CLASS(CServerApp);
    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(CServerApp);

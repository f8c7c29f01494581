#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/font.h>

#include "garvel/garment/Garment.h"

class CDBM;
class wxLocale;
class wxSingleInstanceChecker;
class wxTimer;

// The application object of Vurovi: it starts and stops the program and
// owns what lives as long as it: the open garment, the settings database,
// the language, the single-instance lock, the application font, the view
// flags and the [Global] values of "Setting.ini". Every window reaches it
// through wxGetApp().
class CDesignApp : public wxApp
{
    wxDECLARE_DYNAMIC_CLASS(CDesignApp);
    wxDECLARE_EVENT_TABLE();

public:
    // Reads the [Global] values and writes the program's file name to
    // [Execute] Vurovi.
    CDesignApp();
    // Writes the [Global] values back.
    ~CDesignApp() override;

    bool OnInit() override;
    int OnExit() override;
    // An exception that escapes an event handler is swallowed.
    bool OnExceptionInMainLoop() override;
    // Every handler runs here, so that the rule above also holds for the
    // queued events that the toolkit would otherwise let escape.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    // One that escapes outside the main loop ends the program after a word
    // to the user; the settings database is still saved.
    void OnUnhandledException() override;
    void OnFatalException() override;

    // (Re)makes the locale from the language kept under "/Language".
    // Neither a language the system lacks nor a missing catalogue is an
    // error: the texts then stay as they are written in the code.
    void SetupLocale();
    // False when another Vurovi of the same user runs while [Global]
    // SingleProcess is on.
    bool CheckSingleInstance();
    // [Global] SingleProcess, TRUE when missing.
    bool IsSingleProcess();
    // Writes [Global] SingleProcess; off drops the lock, on takes it.
    void SetSingleProcess(bool single);
    // Makes the desktop open files of the extension with this program.
    void RegisterFileType(const wxString& extension, const wxString& description);

    CGarment& GetGarment() { return m_garment; }
    CDBM* GetDBM() const { return m_dbm; }
    const wxFont& GetAppFont() const { return m_font; }
    wxLocale* GetLocale() const { return m_locale; }

    // The name of the single-instance lock of this user.
    static wxString SingleInstanceName();

    // View flags, not kept between runs.
    bool ShowIds = false;
    bool ShowSewWidth = false;
    bool ShowSew = true;
    bool ShowLength = false;
    bool ShowInnerLines = true;
    bool ShowDesignToolbar = true;

    // [Global] of "Setting.ini": read when made, written back when deleted.
    bool MirrorCorner = false;
    bool FrameLine = false;
    bool UseActionList = false;
    bool AutoNextLine = true;
    float ZidParallelWidth = 0.4f;
    float ZidSpaceWidth = 1.0f;
    float ZidHoleDiameter = 0.3f;
    int ZidHoleType = 0;
    bool ZidAutoClose = true;
    int ZidSlotColor = 16712690; // 0x00BBGGRR
    wxArrayString ZidNames; // kept joined with "^"

    // [Global] ZidNames: split at every "^"; a trailing "^" adds nothing.
    static wxArrayString SplitNames(const wxString& text);
    static wxString JoinNames(const wxArrayString& names);

private:
    void OnAppLoaded(wxCommandEvent& event);
    // What OnExit and OnUnhandledException release; each step only once.
    void ReleaseRunning();
    void ShutDown();

    wxFont m_font;
    wxLocale* m_locale = nullptr;
    CDBM* m_dbm = nullptr;
    CGarment m_garment;
    wxSingleInstanceChecker* m_checker = nullptr;
    wxTimer* m_autoSaveTimer = nullptr;
    bool m_socketsUp = false;
};

wxDECLARE_APP(CDesignApp);

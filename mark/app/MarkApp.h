#pragma once

#include <wx/app.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "garvel/marker/MarkDataManage.h"

class CDBM;
class CMainFrame;
class wxLocale;
class wxSingleInstanceChecker;

// The application object of Zuro: it starts and stops the program, owns the
// one marker project for the program's whole life and carries out every
// step of the project's life (open, close, save, save as, auto-save). It
// also keeps the language, the single-instance lock, the recent-file
// submenu, the settings database and the application font. Every window
// reaches it through wxGetApp().
class CMarkApp : public wxApp
{
    wxDECLARE_DYNAMIC_CLASS(CMarkApp);
    wxDECLARE_EVENT_TABLE();

public:
    // Writes the program's file name to [Execute] Zuro.
    CMarkApp();
    ~CMarkApp() override;

    bool OnInit() override;
    int OnExit() override;
    // An exception that escapes an event handler is swallowed.
    bool OnExceptionInMainLoop() override;
    // Every handler runs here, so that the rule above also holds for the
    // queued events that the toolkit would otherwise let escape.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    // One that escapes the main loop ends the program after a word to the
    // user; the settings database is still saved.
    void OnUnhandledException() override;
    void OnFatalException() override;

    // fromConfig: (re)makes the locale from "/Language". Otherwise the user
    // picks a language; it is stored at once, and a restart is offered.
    void SetupLocale(bool fromConfig);
    // (Re)starts the auto-save timer: every [AutoSave] Timer seconds, at
    // least 30.
    void StartAutoSave();
    // The running auto-save timer, or null.
    const wxTimer* GetAutoSaveTimer() const { return m_autoSaveTimer; }

    // ---- the marker project
    bool IsMarkOpen() const { return m_mark.IsValid(); }
    // Opens the project at the path; an open one is saved and closed
    // first, so a failed open leaves none. A missing file is first built
    // from the garment of the same base name, when there is one.
    bool OpenMarkFile(const wxString& path);
    // Saves and closes the open project; stops the auto-save.
    void CloseMarkFile();
    // Saves the open project to its own path. True without a project.
    bool SaveMarkFile();
    // Saves the open project to the path, which becomes its own on
    // success. True without a project; false inside another save and when
    // the file could not be written, which the user is told (auto-save
    // tells once, until a save succeeds again); the file at the path is
    // then as it was.
    bool SaveMarkFileAs(const wxString& path);

    // Rebuilds the "Recent Files" submenu of the main window: "&1 <path>"
    // and on, ids from 30000, at most ten, files that still exist.
    void UpdateRecentFilesMenu();
    // Makes the desktop open files of the extension with this program.
    void RegisterFileType(const char* extension, const char* description);

    CMarkDataManage& GetMarkDataManage() { return m_mark; }
    CDBM* GetDBM() const { return m_dbm; }
    const wxFont& GetAppFont() const { return m_font; }
    wxLocale* GetLocale() const { return m_locale; }

    // The name of the single-instance lock of this user.
    static wxString SingleInstanceName();
    // False when another Zuro of the same user runs. A program restarted
    // by the language change first waits up to RestartWaitSeconds for the
    // one that started it to let go of the lock.
    bool CheckSingleInstance();
    static constexpr int RestartWaitSeconds = 10;
    // The environment variable that tells a restarted program to wait.
    static const char* RestartVariable();
    // Starts the program anew, without waiting for it: the program file
    // (the first command-line word, or the one set for tests) with no
    // argument. Its process id, 0 when it could not be started.
    long Restart();
    // The program a restart starts; empty: the running one.
    static void SetRestartProgram(const wxString& program);

    // One tick of the auto-save.
    void AutoSave();

private:
    void OnAppLoaded(wxCommandEvent& event);
    void OnAutoSaveTimer(wxTimerEvent& event);
    CMainFrame* Frame() const;
    void StopAutoSave();
    void InstallLanguage(long number);
    // What OnExit and OnUnhandledException release; each step only once.
    void ReleaseRunning();
    void ShutDown();

    wxFont m_font;
    wxLocale* m_locale = nullptr;
    CDBM* m_dbm = nullptr;
    CMarkDataManage m_mark;
    wxSingleInstanceChecker* m_checker = nullptr;
    wxTimer* m_autoSaveTimer = nullptr;
    bool m_socketsUp = false;
    // A save is running.
    bool m_saving = false;
    // An auto-save failed and said so; the next ones keep quiet until a
    // save succeeds.
    bool m_autoSaveWarned = false;
    bool m_quietFailure = false;
    // Modal dialogs open now.
    int m_modalDialogs = 0;
    class ModalCount;
    ModalCount* m_modalCount = nullptr;
};

wxDECLARE_APP(CMarkApp);

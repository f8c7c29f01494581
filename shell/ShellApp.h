#pragma once

#include <wx/app.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "shell/FileTypeRegistry.h"

class wxFrame;
class wxLocale;
class wxSingleInstanceChecker;

// What the application objects of Vurovi and Zuro do alike: the start-up
// up to the settings database and the main window, the language, the
// single-instance lock of the user, the exception hooks, the auto-save
// timer and its rule, the recent-file submenu and the shut-down. Each
// program's application object derives from it, names itself through
// Program and keeps its document and its differences to itself.
class CShellApp : public wxApp
{
    wxDECLARE_ABSTRACT_CLASS(CShellApp);
    wxDECLARE_EVENT_TABLE();

public:
    // What tells the programs apart here.
    struct Program
    {
        // "Vurovi": the key of [Execute] that gets the program's file name,
        // and the lock name "Pattara-<name>-<user id>".
        const char* name;
        // UTF-8. With the vendor "Brevanta" it names the per-user
        // configuration that keeps "/Language".
        const char* appName;
        // The document type registered at start-up, and what the desktop
        // shows for it in English, Simplified and Traditional Chinese
        // (UTF-8).
        const char* fileType;
        const char* fileTypeDescription;
        const char* fileTypeDescriptionSimplified;
        const char* fileTypeDescriptionTraditional;
        // The list of [RecentFiles] that the recent-file submenu shows.
        const char* recentKey;
    };

    // In order: the movie host, the devices, the file type, the program
    // folder as the working folder, the vendor and application names and
    // the configuration, the catalogue paths and the stored language, the
    // single-instance check (false after "You has opened a process !"),
    // the help provider, the settings database, the image handlers and the
    // main window; then wxEVT_APP_LOADED is queued to the object itself.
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

    // (Re)makes the locale from the language kept under "/Language"
    // (when there is none, the one of the user's locale: Chinese for zh_*,
    // English otherwise). Neither a language the
    // system lacks nor a missing catalogue is an error: the texts then stay
    // as they are written in the code.
    void SetupLocale();
    // False when this program may not run beside another instance.
    virtual bool CheckSingleInstance() = 0;
    // Makes the desktop open files of the extension with this program,
    // under the program's icon.
    void RegisterFileType(const wxString& extension, const CFileTypeRegistry::Description& description);

    // (Re)starts the automatic saving: every [AutoSave] Timer seconds, at
    // least 30, 60 when the key is missing.
    void StartAutoSave();
    // The running auto-save timer, or null.
    const wxTimer* GetAutoSaveTimer() const { return m_autoSaveTimer; }
    // One tick of the automatic saving.
    virtual void AutoSave() = 0;

    // Rebuilds the "Recent Files" submenu of the main window: "&1 <path>"
    // and on, ids from 30000, at most ten, files that still exist.
    void UpdateRecentFilesMenu();

    const wxFont& GetAppFont() const { return m_font; }
    // "Vurovi", "Zuro": also the name of the program's icon picture.
    const char* GetProgramName() const { return m_program.name; }
    wxLocale* GetLocale() const { return m_locale; }

    // The name of the single-instance lock of this user for the program.
    static wxString InstanceName(const char* program);

protected:
    // Initialises the sockets, makes the application font and writes the
    // program's file name to [Execute] <name>.
    explicit CShellApp(const Program& program);
    // The locale and the sockets go; the derived object has let go of the
    // rest through ReleaseRunning before.
    ~CShellApp() override;

    // ---- what each program makes for itself
    // Makes and deletes (which saves it) the settings database.
    virtual void CreateSettings() = 0;
    virtual void ReleaseSettings() = 0;
    // The main window, not shown yet.
    virtual wxFrame* CreateMainFrame() = 0;
    // Opens the document the command line names.
    virtual void OpenFromCommandLine(const wxString& path) = 0;
    // Once the main loop runs: the document of the first argument (the
    // others are not used), or else the recent-file submenu.
    virtual void AppLoaded();

    // The full path of the running program.
    static wxString ProgramFile();
    // The toolkit's per-user configuration store of the program, made when
    // there is none yet: a file in the user's configuration folder, where
    // the other programs of the suite keep theirs.
    static void MakeConfig();
    // Installs the language (a stored language number).
    void InstallLanguage(long number);
    void StopAutoSave();
    // The main window is there and takes input, and no modal dialog is
    // open: an automatic save may run.
    bool MaySaveNow() const;

    // The single-instance lock of this user, a file in the user's private
    // work folder (CUserTempFolder): taken when not held yet; true when no
    // other instance holds it. Retake lets go of it first, so that
    // an instance that ended in between is seen gone.
    bool TakeInstanceLock();
    bool RetakeInstanceLock();
    void DropInstanceLock();

    // What OnExit and OnUnhandledException release: the timer, the
    // settings database, the configuration, the help provider and the
    // lock; each step only once.
    void ReleaseRunning();

    // Held from construction by a program that keeps a locale before it
    // installs one.
    wxLocale* m_locale = nullptr;
    // A save of the document is running.
    bool m_saving = false;
    // An automatic save failed and said so; the next ones keep quiet until
    // a save succeeds.
    bool m_autoSaveWarned = false;

private:
    void OnAppLoaded(wxCommandEvent& event);
    void OnAutoSaveTimer(wxTimerEvent& event);
    void ShutDown();

    Program m_program;
    wxFont m_font;
    wxSingleInstanceChecker* m_checker = nullptr;
    wxTimer* m_autoSaveTimer = nullptr;
    bool m_socketsUp = false;
    // Modal dialogs open now.
    int m_modalDialogs = 0;
    class ModalCount;
    ModalCount* m_modalCount = nullptr;
};

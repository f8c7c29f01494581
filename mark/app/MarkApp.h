#pragma once

#include "garvel/marker/MarkDataManage.h"
#include "shell/MenuSound.h"
#include "shell/ShellApp.h"

class CDBM;
class CMainFrame;
class COneMark;

// The application object of Zuro: it starts and stops the program, owns the
// one marker project for the program's whole life and carries out every
// step of the project's life (open, close, save, save as, auto-save). It
// also keeps the language, the single-instance lock, the recent-file
// submenu, the settings database and the application font. Every window
// reaches it through wxGetApp(). What it does as Vurovi's does is
// CShellApp's.
class CMarkApp : public CShellApp
{
    wxDECLARE_DYNAMIC_CLASS(CMarkApp);

public:
    // Writes the program's file name to [Execute] Zuro.
    CMarkApp();
    ~CMarkApp() override;

    // fromConfig: (re)makes the locale from "/Language". Otherwise the user
    // picks a language; it is stored at once, and a restart is offered: the
    // window closes (saving the open project) and the new program opens the
    // project that was open.
    void SetupLocale(bool fromConfig);

    // ---- the marker project
    bool IsMarkOpen() const { return m_mark.IsValid(); }
    // Opens the project at the path; an open one is saved and closed
    // first, so a failed open leaves none (false, nothing else opened, when
    // the open one stays: see CloseMarkFile). A missing file is first built
    // from the garment of the same base name, when there is one.
    bool OpenMarkFile(const wxString& path);
    // Saves and closes the open project; stops the auto-save. When the save
    // fails the user is asked whether to close it all the same and lose its
    // changes; No keeps it open (with its auto-save) and gives false. True
    // without a project.
    bool CloseMarkFile();
    // Saves the open project to its own path. True without a project.
    bool SaveMarkFile();
    // Saves the open project to the path, which becomes its own on
    // success. True without a project; false inside another save and when
    // the file could not be written, which the user is told (auto-save
    // tells once, until a save succeeds again); the file at the path is
    // then as it was.
    bool SaveMarkFileAs(const wxString& path);

    // Makes the desktop open files of the extension with this program.
    void RegisterFileType(const char* extension, const char* description);

    CMarkDataManage& GetMarkDataManage() { return m_mark; }
    // The current marker of the project's current task; null without one.
    COneMark* GetCurrentMark() const;
    CDBM* GetDBM() const { return m_dbm; }
    // The click of "Sound/Menu.wav" beside the program, played without
    // waiting; nothing when the file is missing or cannot be played.
    void PlayMenuSound();

    // The name of the single-instance lock of this user.
    static wxString SingleInstanceName();
    // False when another Zuro of the same user runs. A program restarted
    // by the language change first waits up to RestartWaitSeconds for the
    // one that started it to let go of the lock.
    bool CheckSingleInstance() override;
    static constexpr int RestartWaitSeconds = 10;
    // The environment variable that tells a restarted program to wait.
    static const char* RestartVariable();
    // Starts the program anew, without waiting for it: the program file
    // (the first command-line word, or the one set for tests) with the
    // project's path as its one argument, so that it opens the project as
    // from the command line; with no argument for an empty path. Its
    // process id, 0 when it could not be started.
    long Restart(const wxString& project = wxString());
    // The program a restart starts; empty: the running one.
    static void SetRestartProgram(const wxString& program);

    // One tick of the auto-save.
    void AutoSave() override;

private:
    void CreateSettings() override;
    void ReleaseSettings() override;
    wxFrame* CreateMainFrame() override;
    void OpenFromCommandLine(const wxString& path) override;
    // The main window repaints before the project is opened.
    void AppLoaded() override;
    CMainFrame* Frame() const;
    // SaveMarkFile, with its failure told or (quiet) not.
    bool SaveMarkFileQuietly(bool quiet);
    // Saves the open project before it closes: true when it may close (saved,
    // or the user gave its changes up).
    bool SaveBeforeClosing();

    CDBM* m_dbm = nullptr;
    CMenuSound m_menuSound;
    CMarkDataManage m_mark;
    bool m_quietFailure = false;
};

wxDECLARE_APP(CMarkApp);

#pragma once

#include <wx/arrstr.h>

#include "garvel/garment/Garment.h"
#include "shell/ShellApp.h"

class CDBM;
class CMainFrame;

// The application object of Vurovi: it starts and stops the program and
// owns what lives as long as it: the open garment, the settings database,
// the language, the single-instance lock, the application font, the view
// flags and the [Global] values of "Setting.ini". Every window reaches it
// through wxGetApp(). What it does as Zuro's does is CShellApp's.
class CDesignApp : public CShellApp
{
    wxDECLARE_DYNAMIC_CLASS(CDesignApp);

public:
    // The running application object; null in a program that runs another
    // one (a test of a single window).
    static CDesignApp* Running() { return dynamic_cast<CDesignApp*>(wxApp::GetInstance()); }
    // The open garment of the running application; null while none is open.
    static CGarment* GetOpenGarment()
    {
        CDesignApp* app = Running();
        return app && app->GetGarment().IsValid() ? &app->GetGarment() : nullptr;
    }

    // Reads the [Global] values and writes the program's file name to
    // [Execute] Vurovi.
    CDesignApp();
    // Writes the [Global] values back.
    ~CDesignApp() override;

    // False when another Vurovi of the same user runs while [Global]
    // SingleProcess is on.
    bool CheckSingleInstance() override;
    // [Global] SingleProcess, TRUE when missing.
    bool IsSingleProcess();
    // Writes [Global] SingleProcess; off drops the lock, on takes it.
    void SetSingleProcess(bool single);

    // ---- the garment document
    // Opens the ".zid" file at the path as the one document; an open one
    // is saved (with new piece data) and closed first, so a failed open
    // leaves none. With run the design history is replayed after loading.
    // The result is that of loading; false, and the open document as it
    // was, when that document could not be saved and the user kept it.
    bool OpenGarment(wxString path, bool run);
    // Saves (with new piece data) and empties the open document; stops the
    // automatic saving. A document whose save failed is closed only when
    // the user agrees to lose its changes: false, and the document stays
    // open, when the user keeps it.
    bool CloseGarment();
    // Saves the open document; regenerate makes its marker-side piece data
    // anew, otherwise that of the file on disk is kept. True when no
    // document is open and when the document was written; false when it was
    // not (a failure has been shown to the user; a locked document is not
    // written) and inside another save.
    bool SaveGarment(bool regenerate);
    // One tick of the automatic saving.
    void AutoSave() override;

    CGarment& GetGarment() { return m_garment; }
    CDBM* GetDBM() const { return m_dbm; }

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

    // Writes the template options (the Zid values above) now; false when
    // "Setting.ini" could not take one of them.
    bool SaveTemplateOptions() const;

    // [Global] ZidNames: split at every "^"; a trailing "^" adds nothing.
    static wxArrayString SplitNames(const wxString& text);
    static wxString JoinNames(const wxArrayString& names);

private:
    void CreateSettings() override;
    void ReleaseSettings() override;
    wxFrame* CreateMainFrame() override;
    void OpenFromCommandLine(const wxString& path) override;
    CMainFrame* Frame() const;
    // Saves before the document goes; changes a password lock kept from
    // being saved are not lost without a word. False when the document
    // must stay: it was not saved and the user keeps it.
    bool SaveBeforeClosing();

    CDBM* m_dbm = nullptr;
    CGarment m_garment;
    // The last save of an open, unlocked document could not be written.
    bool m_lastSaveFailed = false;
};

wxDECLARE_APP(CDesignApp);

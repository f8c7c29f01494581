/*
 * Runs the Vurovi application object. The constructor reads the [Global] values of "Setting.ini"
 * through CSetting and the destructor writes them back, while the CDBM is made and deleted through
 * CreateSettings and ReleaseSettings. Opening and closing a garment both pass through
 * SaveBeforeClosing, which calls SaveGarment and asks the user what to do when that fails.
 * Automatic saving runs only while a garment is open. The m_saving, m_lastSaveFailed and
 * m_autoSaveWarned flags, shared by SaveGarment and AutoSave, decide whether a failed save is
 * shown again or kept quiet.
 */
#include "design/app/DesignApp.h"

#include <wx/panel.h>

#include "design/app/DBM.h"
#include "design/app/MainFrame.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "design/canvas/ToolManage.h"
#include "garvel/foundation/Setting.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDesignApp, CShellApp);

CDesignApp& wxGetApp()
{
    // Unlike Running(), this casts without a check, so it holds only while the running application
    // really is a CDesignApp.
    return *static_cast<CDesignApp*>(wxApp::GetInstance());
}

namespace {
const wxString kGlobal = wxS("Global");
const char RecentList[] = "DesignFiles";
const wxString kRecentKey = wxString::FromUTF8(RecentList);

// RecentList appears twice: once in the program description handed to CShellApp, and once as
// kRecentKey for CSetting's recent-file list.
const CShellApp::Program Vurovi = {
    "Vurovi", "Pattara设计系统", ".zid", "Pattara garment", "Pattara设计数据", "Pattara設計數據", RecentList};
} // namespace

CDesignApp::CDesignApp() : CShellApp(Vurovi)
{
    // Each value falls back on the same default as its member initializer when the key is missing.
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
    // The empty default splits into an empty list, because SplitNames adds nothing for empty text.
    ZidNames = SplitNames(CSetting::GetIniString(kGlobal, wxS("ZidNames"), wxString()));
}

CDesignApp::~CDesignApp()
{
    // Normally OnExit has let all of this go already.
    ReleaseRunning();

    CSetting::SetIniBool(kGlobal, wxS("MirrorCorner"), MirrorCorner);
    CSetting::SetIniBool(kGlobal, wxS("FrameLine"), FrameLine);
    CSetting::SetIniBool(kGlobal, wxS("UseActionList"), UseActionList);
    CSetting::SetIniBool(kGlobal, wxS("AutoNextLine"), AutoNextLine);
    // The result is dropped here: a template option that cannot be written is simply not kept.
    SaveTemplateOptions();
}

bool CDesignApp::SaveTemplateOptions() const
{
    // Each is written even after one failed: what can be kept is.
    bool saved = CSetting::SetIniFloat(kGlobal, wxS("ZidParallelWidth"), ZidParallelWidth);
    // The call is placed before "&& saved" so it always runs. Written the other way round, the
    // first failure would short-circuit and skip every later write.
    saved = CSetting::SetIniFloat(kGlobal, wxS("ZidSpaceWidth"), ZidSpaceWidth) && saved;
    saved = CSetting::SetIniFloat(kGlobal, wxS("ZidHoleDiameter"), ZidHoleDiameter) && saved;
    saved = CSetting::SetIniInt(kGlobal, wxS("ZidHoleType"), ZidHoleType) && saved;
    saved = CSetting::SetIniBool(kGlobal, wxS("ZidAutoClose"), ZidAutoClose) && saved;
    saved = CSetting::SetIniInt(kGlobal, wxS("ZidSlotColor"), ZidSlotColor) && saved;
    return CSetting::SetIniString(kGlobal, wxS("ZidNames"), JoinNames(ZidNames)) && saved;
}

wxArrayString CDesignApp::SplitNames(const wxString& text)
{
    wxArrayString names;
    wxString current;
    // Each '^' closes a name, even an empty one: "a^^b^" gives "a", "", "b". Only a non-empty
    // remainder after the last '^' is added.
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
    // '^' goes only between names, so a trailing empty name does not survive a round trip: {"a",
    // ""} becomes "a^", which splits back to {"a"}.
    wxString text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text += '^';
        text += names[i];
    }
    return text;
}

void CDesignApp::CreateSettings()
{
    m_dbm = new CDBM;
}

void CDesignApp::ReleaseSettings()
{
    // The pointer is cleared so that nothing reaches a deleted database after release.
    delete m_dbm; // saves the file
    m_dbm = nullptr;
}

wxFrame* CDesignApp::CreateMainFrame()
{
    return new CMainFrame(nullptr, CMainFrame::ID, _("Pattara Vurovi System"), wxDefaultPosition, wxSize(800, 600),
                          CMainFrame::Style());
}

void CDesignApp::OpenFromCommandLine(const wxString& path)
{
    OpenGarment(path, false);
}

CMainFrame* CDesignApp::Frame() const
{
    return dynamic_cast<CMainFrame*>(GetTopWindow());
}

bool CDesignApp::OpenGarment(wxString path, bool run)
{
    // An open document is saved and taken off the window before loading starts. When the user
    // keeps an unsaved document, nothing is loaded and that document stays open.
    if (m_garment.IsValid())
    {
        if (!SaveBeforeClosing())
            return false;
        // The window lets go of the document before it goes, so a failed
        // open leaves nothing of it on screen.
        if (CMainFrame* frame = Frame())
            frame->OnGarmentClosed();
        m_garment.Destroy();
    }
    // Inner lines are switched back on for every open, even one that then fails.
    ShowInnerLines = true;
    if (!m_garment.Load(path))
    {
        // A failed load destroys whatever it left behind, so no half-loaded document stays open.
        // The path is not added to the recent files.
        m_garment.Destroy();
        UpdateRecentFilesMenu();
        return false;
    }
    CSetting::AddRecentFile(kRecentKey, path);
    UpdateRecentFilesMenu();
    if (run)
    {
        try
        {
            // Any exception from replaying the history is shown and swallowed; the loaded garment
            // still stays open.
            m_garment.GetActionList()->Run();
        }
        catch (...)
        {
            ShowMessageBox(_("Run error!\nUnhandled exception caught!"), _("Information"), wxOK | wxICON_ERROR);
        }
    }
    if (CMainFrame* frame = Frame())
        frame->OnGarmentLoaded();
    // Automatic saving starts only once a load has succeeded.
    StartAutoSave();
    return true;
}

bool CDesignApp::CloseGarment()
{
    if (!m_garment.IsValid())
        return true;
    // Automatic saving stops before the save and any question, so no tick runs meanwhile. It
    // starts again when the user keeps the document.
    StopAutoSave();
    if (!SaveBeforeClosing())
    {
        StartAutoSave();
        return false;
    }
    CMainFrame* frame = Frame();
    if (frame)
        frame->OnGarmentClosed();
    m_garment.Destroy();
    if (frame)
    {
        // The main panel shows the start movie again before the next
        // command runs.
        frame->GetMainPanel()->Refresh();
        frame->GetMainPanel()->Update();
    }
    return true;
}

bool CDesignApp::SaveBeforeClosing()
{
    // The close path always regenerates the piece data.
    if (SaveGarment(true))
        return true;
    // A locked document is never written; edits made to it since it was
    // opened are gone once it is closed.
    if (m_garment.IsReadOnly())
    {
        // The notice appears only when there is something to undo, which means edits were made
        // since opening.
        if (m_garment.CanUndo())
            ShowMessageBox(wxString::Format(_("The garment \"%s\" is protected by a password and was not saved: "
                                              "the changes made to it are lost."),
                                            m_garment.GetFile()),
                           _("Information"), wxOK | wxICON_INFORMATION);
        return true;
    }
    // The failure has been shown; the work goes only when the user says so.
    return ShowMessageBox(wxString::Format(_("The garment \"%s\" was not saved. Close it and lose the changes made "
                                             "to it?"),
                                           m_garment.GetFile()),
                          _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Frame()) == wxYES;
}

bool CDesignApp::SaveGarment(bool regenerate)
{
    if (!m_garment.IsValid())
        return true;
    // The flag is set while m_garment.Save runs, so a nested call returns false without writing.
    if (m_saving)
        return false;
    // A tool's preview objects never reach the file: the tool lets go of
    // them first.
    CMainFrame* frame = Frame();
    CDesignWnd* canvas = frame ? frame->GetCanvas() : nullptr;
    CToolManage* tools = canvas ? canvas->GetToolManage() : nullptr;
    // Only a tool that holds preview objects is reset; any other tool stays as it is.
    if (tools && tools->GetTool() && tools->GetTool()->HoldsPreviewObjects())
        tools->ResetTool();
    m_saving = true;
    bool written = false;
    try
    {
        written = m_garment.Save(regenerate, ShowSew);
    }
    catch (...)
    {
        // The flag is cleared before rethrowing, so one exception does not block every later save.
        m_saving = false;
        throw;
    }
    m_saving = false;
    // A locked document is not written, and that is no failure.
    m_lastSaveFailed = !written && m_garment.IsValid() && !m_garment.IsReadOnly();
    // A success re-arms the warning, so the next failure is shown once more.
    if (written)
        m_autoSaveWarned = false;
    return written;
}

void CDesignApp::AutoSave()
{
    // A tick is skipped whenever MaySaveNow says no.
    if (!MaySaveNow())
        return;
    if (!m_autoSaveWarned)
    {
        // The first failing tick shows its message normally, and m_autoSaveWarned then stays set
        // until a save succeeds.
        SaveGarment(false);
        m_autoSaveWarned = m_lastSaveFailed;
        return;
    }
    // The failure was shown once; the user is not interrupted at every
    // tick until a save succeeds.
    MessageBoxHandler previous = SetMessageBoxHandler([](const wxString&, const wxString&, long, wxWindow*) {
        return int(wxOK);
    });
    try
    {
        SaveGarment(false);
    }
    catch (...)
    {
        SetMessageBoxHandler(previous);
        throw;
    }
    SetMessageBoxHandler(previous);
}

wxString CDesignApp::SingleInstanceName()
{
    return InstanceName(Vurovi.name);
}

bool CDesignApp::IsSingleProcess()
{
    return CSetting::GetIniBool(kGlobal, wxS("SingleProcess"), true);
}

void CDesignApp::SetSingleProcess(bool single)
{
    CSetting::SetIniBool(kGlobal, wxS("SingleProcess"), single);
    // Turning the setting on takes the lock, and the result of taking it is dropped.
    if (!single)
        DropInstanceLock();
    else
        TakeInstanceLock(); // held, whoever else holds it
}

bool CDesignApp::CheckSingleInstance()
{
    // With SingleProcess off, every start passes; otherwise the result is whether the lock could
    // be taken.
    if (!IsSingleProcess())
        return true;
    return TakeInstanceLock();
}

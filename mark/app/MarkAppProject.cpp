// The life of the marker project: open, close, save, save as.
#include "mark/app/MarkApp.h"

#include <wx/filename.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "mark/app/MainFrame.h"
#include "platform/MessageBox.h"

bool CMarkApp::OpenMarkFile(const wxString& path)
{
    // The commands ask before they call; here the open one is saved. When
    // that fails and the user keeps it, nothing else is opened.
    if (!CloseMarkFile())
        return false;
    if (!path.empty() && !wxFileName::FileExists(path))
    {
        if (CMainFrame* frame = Frame())
            frame->OpenFromDesign(path);
    }
    if (!m_mark.Load(path))
    {
        m_mark.Destroy();
        UpdateRecentFilesMenu();
        return false;
    }
    CSetting::AddRecentFile(wxS("MarkFiles"), path);
    UpdateRecentFilesMenu();
    if (CMainFrame* frame = Frame())
        frame->OnMarkLoaded();
    StartAutoSave();
    return true;
}

bool CMarkApp::CloseMarkFile()
{
    if (!m_mark.IsValid())
        return true;
    StopAutoSave();
    if (!SaveBeforeClosing())
    {
        StartAutoSave();
        return false;
    }
    if (CMainFrame* frame = Frame())
        frame->OnMarkClosed();
    m_mark.Destroy();
    return true;
}

bool CMarkApp::SaveMarkFileQuietly(bool quiet)
{
    const bool wasQuiet = m_quietFailure;
    m_quietFailure = quiet;
    bool saved = false;
    try
    {
        saved = SaveMarkFile();
    }
    catch (...)
    {
        m_quietFailure = wasQuiet;
        throw;
    }
    m_quietFailure = wasQuiet;
    return saved;
}

bool CMarkApp::SaveBeforeClosing()
{
    // One box says both that the save failed and what closing would cost.
    if (SaveMarkFileQuietly(true))
        return true;
    // Inside another save (its failure message is up) nothing closes.
    if (m_saving)
        return false;
    const wxString question =
        wxString::Format(_("The mark file \"%s\" could not be saved! Close it all the same and lose its changes?"),
                         m_mark.GetFile());
    return ShowMessageBox(question, _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_ERROR, GetTopWindow()) ==
           wxYES;
}

bool CMarkApp::SaveMarkFile()
{
    if (!m_mark.IsValid())
        return true;
    return SaveMarkFileAs(m_mark.GetFile());
}

bool CMarkApp::SaveMarkFileAs(const wxString& path)
{
    if (!m_mark.IsValid())
        return true;
    if (m_saving)
        return false;
    m_saving = true;
    bool saved = false;
    try
    {
        saved = m_mark.Save(path);
        if (saved)
            m_autoSaveWarned = false;
        // A cutting room must know when its work is not on disk. The save
        // counts as running until the user has read it, so that nothing
        // handled meanwhile starts another one.
        else if (!m_quietFailure)
            ShowMessageBox(wxString::Format(_("The mark file \"%s\" could not be saved!"), path), _("Information"),
                           wxOK | wxICON_ERROR, GetTopWindow());
    }
    catch (...)
    {
        m_saving = false;
        throw;
    }
    m_saving = false;
    return saved;
}

COneMark* CMarkApp::GetCurrentMark() const
{
    const CMarkData* task = m_mark.GetMarkData();
    return task ? task->GetCurMark() : nullptr;
}

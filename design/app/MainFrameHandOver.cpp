// The main frame's hand-over to Zuro: Turn Zuro gives Zuro the marker
// project of the open garment's name, through a running Zuro window or by
// starting Zuro; and garment paths that Zuro hands over are opened here.
#include "design/app/MainFrame.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "design/app/DesignApp.h"
#include "garvel/foundation/Setting.h"
#include "platform/ProgramFolder.h"

void CMainFrame::OnTurnMark(wxCommandEvent&)
{
    FocusCanvas();
    CDesignApp* app = CDesignApp::Running();
    CGarment* garment = CDesignApp::GetOpenGarment();
    const wxString garmentPath = garment ? garment->GetFile() : wxString();
    const wxString zuro = CSetting::GetIniString(wxS("Execute"), wxS("Zuro"), wxString());
    if (zuro.empty())
        return;
    // Only a program of that name beside this one is started, whatever
    // folder the setting names.
    const wxString program = CProgramFolder::File(wxFileName(zuro).GetFullName());

    wxString project;
    if (garment && !garmentPath.empty())
    {
        app->SaveGarment(true);
        wxFileName name(garmentPath);
        name.SetExt(wxS("tmk"));
        project = name.GetFullPath();
    }
    const wxString window = FindWindowByTitle(_("Pattara Zuro System"), project);
    if (!window.empty())
    {
        CHandOver::Send(window, project);
        return;
    }
    if (wxFileName(zuro).GetFullName().empty())
        return;
    const wxChar* argv[] = {program.wc_str(), project.wc_str(), nullptr};
    // A program that cannot be started says nothing.
    wxLogNull quiet;
    wxExecute(const_cast<wxChar**>(argv), wxEXEC_ASYNC);
}

wxString CMainFrame::FindWindowByTitle(const wxString& prefix, const wxString& contains)
{
    return CHandOver::FindWindowByTitle(prefix, contains);
}

void CMainFrame::OnHandOverPath(const wxString& path)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app)
        return;
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (path.empty() || (garment && garment->GetFile() == path))
        return;
    if (!AskToCloseGarment())
        return;
    app->OpenGarment(path, false);
}

void CMainFrame::SetTitle(const wxString& title)
{
    CShellFrame::SetTitle(title);
    m_handOver.SetTitle(title);
}

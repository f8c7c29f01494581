// The main frame's hand-over to Zuro: Turn Zuro gives Zuro the marker
// project of the open garment's name, through a running Zuro window or by
// starting Zuro; and garment paths that Zuro hands over are opened here.
#include "design/app/MainFrame.h"

#include <wx/filename.h>

#include "design/app/DesignApp.h"
#include "garvel/foundation/Setting.h"
#include "platform/MessageBox.h"

void CMainFrame::OnTurnMark(wxCommandEvent&)
{
    FocusCanvas();
    CDesignApp* app = CDesignApp::Running();
    CGarment* garment = CDesignApp::GetOpenGarment();
    const wxString garmentPath = garment ? garment->GetFile() : wxString();
    const wxString zuro = CSetting::GetIniString(wxS("Execute"), wxS("Zuro"), wxString());
    if (zuro.empty())
        return;

    wxString project;
    if (garment && !garmentPath.empty())
    {
        // Zuro builds the project from the file: after a failed save it
        // would lay the older garment. (A locked garment is never written:
        // Zuro gets its file as it stands.)
        if (!app->SaveGarment(true) && !garment->IsReadOnly())
        {
            ShowMessageBox(
                wxString::Format(_("The garment \"%s\" was not saved, so it was not handed over to Zuro."),
                                 garmentPath),
                _("Information"), wxOK | wxICON_INFORMATION, this);
            return;
        }
        wxFileName name(garmentPath);
        name.SetExt(wxS("tmk"));
        project = name.GetFullPath();
    }
    HandOver(zuro, _("Pattara Zuro System"), project);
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

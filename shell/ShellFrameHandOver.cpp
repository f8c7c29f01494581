// The main windows' hand-over of documents between Vurovi and Zuro: each
// window can be found by its title and takes the paths handed to it; a
// sender gives its path to the other program's window or starts the other
// program with it.
#include "shell/ShellFrame.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "platform/ProgramFolder.h"

wxString CShellFrame::FindWindowByTitle(const wxString& prefix, const wxString& contains)
{
    return CHandOver::FindWindowByTitle(prefix, contains);
}

void CShellFrame::SetTitle(const wxString& title)
{
    wxFrame::SetTitle(title);
    m_handOver.SetTitle(title);
}

void CShellFrame::RegisterHandOver(std::function<void(const wxString& path)> handler)
{
    m_handOver.Register(GetTitle(), [this, handler](const wxString& path) {
        // The sender cannot raise another program's window: the window
        // comes up itself, in its normal state.
        if (IsIconized())
            Iconize(false);
        Show();
        Raise();
        handler(path);
    });
}

void CShellFrame::HandOver(const wxString& program, const wxString& titlePrefix, const wxString& path)
{
    const wxString window = FindWindowByTitle(titlePrefix, path);
    if (!window.empty())
    {
        CHandOver::Send(window, path);
        return;
    }
    // Only a program of that name beside this one is started, whatever
    // folder the setting names.
    const wxString name = wxFileName(program).GetFullName();
    if (name.empty())
        return;
    const wxString file = CProgramFolder::File(name);
    const wxChar* argv[] = {file.wc_str(), path.wc_str(), nullptr};
    // A program that cannot be started says nothing.
    wxLogNull quiet;
    wxExecute(const_cast<wxChar**>(argv), wxEXEC_ASYNC);
}

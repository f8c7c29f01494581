#include "shell/AskPlotFileName.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

#include "shell/CompleteSaveName.h"
#include "shell/FileDialogFolder.h"

wxString AskPlotFileName(wxWindow* parent, bool askReplace)
{
    const wxString chosen = wxFileSelector(_("Choose plotter file name"), CFileDialogFolder::Get(wxS("plt")),
                                           wxS("Plotter"), wxS(".plt"),
                                           _("HPGL file (*.plt)|*.plt|All files (*.*)|*.*"), wxFD_SAVE, parent);
    CFileDialogFolder::Remember(wxS("plt"), chosen);
    if (!askReplace)
        return SaveNameWithExtension(chosen, wxS("plt"));
    return CompleteSaveName(chosen, wxS("plt"), parent, ESaveExtension::IfNone);
}

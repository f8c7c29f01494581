#include "shell/SayExcelNotWritten.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "platform/MessageBox.h"

void SayExcelNotWritten(const wxString& path, const wxString& reason, wxWindow* parent)
{
    const wxString text =
        wxFileName::FileExists(path)
            ? _("The excel file could not be written; the earlier file of this name is left as it was:\n%s")
            : _("The excel file could not be written; no file was written:\n%s");
    wxString where = path;
    if (!reason.empty())
        where << wxS("\n") << reason;
    ShowMessageBox(wxString::Format(text, where), _("Information"), wxOK | wxICON_ERROR, parent);
}

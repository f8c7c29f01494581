#include "shell/SayExcelNotWritten.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "shell/SayNotWritten.h"

void SayExcelNotWritten(const wxString& path, const wxString& reason, wxWindow* parent)
{
    SayNotWritten(_("The excel file could not be written; the earlier file of this name is left as it was:\n%s"),
                  _("The excel file could not be written; no file was written:\n%s"),
                  wxFileName::FileExists(path), path, reason, parent);
}

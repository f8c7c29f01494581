#include "shell/SayNotWritten.h"

#include <wx/intl.h>

#include "platform/MessageBox.h"

void SayNotWritten(const wxString& kept, const wxString& none, bool earlier, const wxString& path,
                   const wxString& reason, wxWindow* parent, long icon)
{
    wxString where = path;
    if (!reason.empty())
        where << wxS("\n") << reason;
    ShowMessageBox(wxString::Format(earlier ? kept : none, where), _("Information"), wxOK | icon, parent);
}

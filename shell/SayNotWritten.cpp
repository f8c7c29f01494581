/*
 * Puts the head, the file and the reason into one information box.
 */
#include "shell/SayNotWritten.h"

#include <wx/intl.h>

#include "platform/MessageBox.h"

namespace {
// The file and, on a line of its own, the reason.
wxString FileAndReason(const wxString& path, const wxString& reason)
{
    wxString where = path;
    // An empty reason adds no line, so the message ends with the file.
    if (!reason.empty())
        where << wxS("\n") << reason;
    return where;
}
} // namespace

void SayNotWritten(const wxString& kept, const wxString& none, bool earlier, const wxString& path,
                   const wxString& reason, wxWindow* parent, long icon)
{
    // The head is chosen by earlier, and its "%s" takes the file with the reason below it.
    ShowMessageBox(wxString::Format(earlier ? kept : none, FileAndReason(path, reason)), _("Information"),
                   wxOK | icon, parent);
}

void SayNotWritten(const wxString& head, const wxString& path, const wxString& reason, wxWindow* parent,
                   long style)
{
    ShowMessageBox(head + wxS("\n") + FileAndReason(path, reason), _("Information"), style, parent);
}

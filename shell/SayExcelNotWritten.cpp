/*
 * Builds the reason for a failed workbook and passes it, with whether a file of that name exists
 * now, to SayNotWritten. The exception form turns the exception into words first.
 */
#include "shell/SayExcelNotWritten.h"

#include <errno.h>

#include <new>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "shell/SayNotWritten.h"

void SayExcelNotWritten(const wxString& path, const wxString& reason, wxWindow* parent)
{
    // A file found under the name now is the earlier one, so its existence picks which head is
    // shown.
    SayNotWritten(_("The excel file could not be written; the earlier file of this name is left as it was:\n%s"),
                  _("The excel file could not be written; no file was written:\n%s"),
                  wxFileName::FileExists(path), path, reason, parent);
}

void SayExcelNotWritten(const wxString& path, const std::exception_ptr& stopped, wxWindow* parent)
{
    wxString why;
    try
    {
        // A null exception pointer throws nothing, leaves why empty and gives the general message.
        if (stopped)
            std::rethrow_exception(stopped);
    }
    catch (const std::bad_alloc&)
    {
        // The system's out-of-memory wording.
        why = wxSysErrorMsgStr(ENOMEM);
    }
    catch (const std::exception& e)
    {
        why = wxString::FromUTF8(e.what());
        // A message that is not UTF-8 decodes to empty, so it is read in the C library's encoding
        // instead.
        if (why.empty())
            why = wxString(e.what(), wxConvLibc);
    }
    catch (...)
    {
    }
    SayExcelNotWritten(path,
                       why.empty() ? _("The export stopped half way on an unexpected error.")
                                   : wxString::Format(_("The export stopped half way: %s"), why),
                       parent);
}

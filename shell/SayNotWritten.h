#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxWindow;

// Tells the user that a file could not be written, in one message: the head
// that says what is left (kept: the earlier file of that name is left as it
// was; none: no file was written), each with "%s" where the file goes, then
// the file and, on a line of its own, the reason (the system's words; none
// when empty).
void SayNotWritten(const wxString& kept, const wxString& none, bool earlier, const wxString& path,
                   const wxString& reason, wxWindow* parent, long icon = wxICON_ERROR);
// The same where the head says nothing of what is left: the head, then the
// file and the reason, each on a line of its own, in a box of that style.
void SayNotWritten(const wxString& head, const wxString& path, const wxString& reason, wxWindow* parent,
                   long style);

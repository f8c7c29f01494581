#pragma once

#include <exception>

#include <wx/string.h>

class wxWindow;

// Tells the user that the workbook of an Export Excel could not be written:
// the file, the reason (the system's words) and whether the earlier file
// of that name is left as it was or no file was written. A workbook takes
// its name only when whole (CExcel), so the file found under the name after
// the failure is the earlier one, as it was.
void SayExcelNotWritten(const wxString& path, const wxString& reason, wxWindow* parent);
// The same for an export that an exception (stopped) ended half way, whose
// workbook was dropped: the reason says so, with the exception's own words
// where it has any.
void SayExcelNotWritten(const wxString& path, const std::exception_ptr& stopped, wxWindow* parent);

#pragma once

#include <wx/string.h>

// The name of a notch cut type (1 to 19) from the library's table of type
// names; for any other code "Unknown", translated through the current
// catalogue. Internal to the library.
wxString GetFlagTypeName(int code);

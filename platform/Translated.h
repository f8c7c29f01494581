#pragma once

#include <wx/string.h>

#include "platform/PlatformExport.h"

// The catalogue's text for a message id written in the code as a UTF-8
// literal (many ids are Chinese). The extraction of the catalogue's texts
// knows this function: a literal passed to it straight is found; a literal
// kept for later (in a table, or handed to a helper) is marked where it is
// written with wxTRANSLATE().
PLATFORM_API wxString Translated(const char* utf8);

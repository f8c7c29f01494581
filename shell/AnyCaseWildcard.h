#pragma once

#include <wx/string.h>

// A file dialog's wildcard ("Rule File (*.rul;*.siz;*.txt)|*.rul;*.siz;*.txt
// |All File (*.*)|*.*") whose patterns match names in any letter case, as
// users of other systems expect: "x.RUL" and "x.Rul" as well as "x.rul".
// The toolkit's chooser matches patterns letter for letter; each ASCII
// letter of a pattern becomes the class of its two cases ("*.[rR][uU][lL]").
// The descriptions, which the user reads, are kept as they are. A wildcard
// without "|" is a pattern alone. For the choosers that open a file: a save
// dialog takes a new name's extension from the pattern.
wxString AnyCaseWildcard(const wxString& wildcard);

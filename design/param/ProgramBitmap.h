#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

// The XPM picture at the relative path below the program folder (for
// example "XPM/EditYard.xpm"); an invalid bitmap when there is none or it
// does not load.
wxBitmap LoadProgramBitmap(const wxString& relativePath);

// The picture at the path, or a grey 16 x 16 blank when it is missing, so
// that a picture button can still be pressed.
wxBitmap ProgramBitmapOrBlank(const wxString& relativePath);

// The picture of the buttons that open a per-size table ("XPM/EditYard.xpm"),
// or the blank.
wxBitmap EditYardBitmap();

#pragma once

#include <wx/string.h>

class wxImage;

// The 16 cut kinds of notch flags that the flag-kind picker offers (not the
// 19 cut types of the library's own table).
namespace Picker
{
constexpr int FlagKindCount = 16;

// The name of kind 1 to 16 as translated when the last flag list was made
// (empty before the first); for any other kind the translation of
// "Unknown".
wxString GetFlagTypeName(int kind);
// Translates the names of the kinds anew (every flag list does, when made).
void TranslateFlagTypeNames();

// Draws the kind's icon in blue in the square (x, y, height, height) and its
// name in black beside it, clipped to the width; a kind outside 1 to 16
// gets no icon, only its name.
void DrawFlagIcon(wxImage& image, int x, int y, int width, int height, int kind);
} // namespace Picker

#pragma once

#include <wx/string.h>

#include "output/OutputExport.h"

class CPolylineFArray;

// The outlines of a text as closed polylines (the first point repeated
// last, flags clear), appended to out in the order of the characters. The
// text height is in the caller's units: capitals and Chinese characters are
// that tall and stand on the baseline. The baseline runs through y and the
// ink of the first character starts at x, so (x, y) is the lower-left corner
// of the unturned text's box (descenders reach below it). The text is turned
// counter-clockwise by angle degrees about (x, y). Spaces only advance;
// control characters and characters no installed font has are left out.
// The flag and the alignment code are accepted for callers' sake, who pass
// false and 17; 17 stands for lower-left, the only placement there is.
// An empty text gives nothing and is true. False, appending nothing, when
// no font could be loaded (reported once with wxLogError).
// Safe to call from worker threads; needs no OpenGL.
OUTPUT_API bool GetStringPolys(float x, float y, const wxString& text, CPolylineFArray& out, float height,
                               float angle, bool flag, unsigned align);

// Draws the same outlines as OpenGL line loops in the current colour and
// line state: vertices only, so it can be recorded into display lists.
OUTPUT_API void DrawString(float x, float y, const wxString& text, float height, float angle, bool flag,
                           unsigned align);

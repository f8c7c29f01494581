#pragma once

#include <wx/string.h>

#include "output/OutputExport.h"

class CPolylineFArray;

// The outlines of a text as closed polylines, appended to out: the
// lower-left corner of the unturned text at (x, y), the text height in the
// caller's units, turned counter-clockwise by angle degrees about (x, y).
// The flag and the alignment code are accepted for callers' sake; callers
// pass false and 17. False when no font could be loaded (reported once).
// Safe to call from worker threads; needs no OpenGL.
OUTPUT_API bool GetStringPolys(float x, float y, const wxString& text, CPolylineFArray& out, float height,
                               float angle, bool flag, unsigned align);

// Draws the same outlines as OpenGL line loops in the current colour and
// line state, so it can be recorded into display lists.
OUTPUT_API void DrawString(float x, float y, const wxString& text, float height, float angle, bool flag,
                           unsigned align);

#pragma once

#include "output/OutputExport.h"

class wxGLCanvas;
class wxGLContext;

// Makes the canvas's OpenGL context current, making it first when there is
// none (the caller owns it and deletes it with the canvas). A new context
// gets the state the programs' canvases draw in: blending by source alpha,
// smoothed points and lines, points 5 pixels across and lines 1 pixel wide;
// fresh, when given, tells whether the context is new. False, nothing made,
// while the canvas is not on screen (GTK gives it no window before), and
// when the context cannot be made current.
OUTPUT_API bool MakeCanvasCurrent(wxGLCanvas& canvas, wxGLContext*& context, bool* fresh = nullptr);

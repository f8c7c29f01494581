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

// Whether the window the current context draws into is large enough for
// the viewport (x, y from its lower left, width × height pixels), as the X
// server has it. GTK gives a newly shown or resized canvas's window its
// size on the screen in its next layout pass, while the canvas already
// reports the new client size: what is drawn meanwhile lands in a window
// of the old size (1 × 1 for one never shown), and pixels read back from
// beyond it are none of the scene. True when the window system cannot
// tell.
OUTPUT_API bool DrawableHolds(int x, int y, int width, int height);

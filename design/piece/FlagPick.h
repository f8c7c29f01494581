#pragma once

class CDesignWnd;
class CFlagBase;

// How the flag tools pick flags as the canvas shows them.

// Whether notches and marks stand on the seam line: the application's
// ShowSew (true outside the program).
bool FlagsOnSeam();
// The flag of the shown size at the model point (the canvas's ShowBase,
// FlagsOnSeam); null when none.
CFlagBase* FlagAt(CDesignWnd* canvas, float x, float y);

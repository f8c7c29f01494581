#pragma once

#include <vector>

#include "output/PolylineFBase.h"

class CDesignWnd;
class CGrid;
class wxSizer;
class wxWindow;

// What the dart dialogs share: the value of a graded width in the shown
// size, the drawing of a preview into the canvas's overlay list, and their
// last rows.

// The base value plus the size's cell of row 0 (nothing for a size the
// grid has no column for).
float GradedInSize(CDesignWnd* canvas, float base, const CGrid& grid);
// The overlay list replaced by the polylines in yellow at 10 times their
// model coordinates, and the canvas rendered without rebuilding.
void DrawYellowOverlay(CDesignWnd* canvas, const std::vector<CPolylineFBase>& polylines);
// Whether every vertex of the polylines is a finite number.
bool AllFinite(const std::vector<CPolylineFBase>& polylines);
// Whether the garment records steps (the per-size increments apply only
// then).
bool IsParametricGarment();
// A horizontal line, then stretch space, "&OK" (the default) and
// "&Cancel", below the rows of the dialog's top sizer.
void AddOkCancelRows(wxWindow* dialog, wxSizer* top);

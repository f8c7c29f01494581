#pragma once

class CPolylineFArray;
class CPolylineFBase;

// Working steps on the float lines (cm) of a cut: joining touching lines,
// clipping them to a page and moving them. Every line keeps its cut flag.

// Joins lines whose ends meet (both coordinates less than 0.001 apart) and
// whose cut flags agree. Each line in turn scans the lines after it once, in
// order: a line that meets it is turned as needed (its start to the first
// one's end), appended without its first point and removed, and the scan
// goes on at the line that took its place. A line that only meets the new
// end after the scan passed it is left for another call.
void JoinPolylines(CPolylineFArray& lines);

// Exchanges the contents (points and flags) of the two lines.
void SwapPolylines(CPolylineFBase& a, CPolylineFBase& b);

// Puts into out (emptied first) the parts of the lines inside the rectangle,
// its edges included: see ClipPolyline.
void ClipPolylines(CPolylineFArray& in, float xMin, float yMin, float xMax, float yMax, CPolylineFArray& out);

// Appends to out the runs of the line inside the rectangle: a run ends where
// the line leaves the rectangle and the next one starts where it comes back.
// Each run has the line's cut flag; a line of fewer than two points gives
// nothing.
void ClipPolyline(CPolylineFBase& in, float xMin, float yMin, float xMax, float yMax, CPolylineFArray& out);

// Moves every point of every line by (dx, dy).
void ShiftPolylines(CPolylineFArray& lines, float dx, float dy);

// A length of v cm in units of a device of that resolution (units per
// inch): v x resolution x 0.39370078, rounded half away from zero.
int CmToDeviceUnits(float v, int resolution);

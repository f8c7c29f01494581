#pragma once

#include "garvel/GarvelExport.h"

class CPolylineFBase;
class CPolylineI;

// Parallel polylines for cut-slot outlines, cut-slot steps, knife
// compensation and cutting output. Each function reads the polyline's
// points, empties it and appends the result; flags stay as they were.
//
// Sides are meant with y up: the right-hand side of a direction (ux, uy) is
// (uy, -ux). Corners where the offset segments meet no more than |d| beyond
// their ends are mitred; sharper outside corners are bevelled after
// extending each segment by |d|. Segments that an inside corner would
// shorten to nothing are dropped.

// Offsets to the right-hand side (right true) or the left-hand side by d; a
// negative d offsets to the other side. Nothing happens for |d| below
// 0.00001 or fewer than two points; points that all coincide give an empty
// polyline. A polyline whose ends lie less than 0.001 apart is treated as
// closed and stays closed.
GARVEL_API void OffsetPolylineF(CPolylineFBase* poly, bool right, float d);

// Offsets a closed outline of more than three points outwards by d (inwards
// for a negative d), whichever way it turns; anything else is left alone.
GARVEL_API void ShrinkOutPolylineF(CPolylineFBase* poly, float d);

// The same for an integer outline, which must end exactly where it starts;
// the result is rounded half away from zero.
GARVEL_API void ShrinkOutPolylineI(CPolylineI* poly, int d);

#pragma once

#include <wx/string.h>

class CDataObj;
class CDesignWnd;
class CGrid;
class CPointF;
class CPtGenMethod;
class CPtGenMethodArray;

// Point capture: what a click on the canvas means, as a point method that
// the tool records, so that the point is built anew in every size when the
// design is replayed. Catch reads the catch strip (mode, text, step, table),
// the option bar's first input, the canvas's show-base flag and the Alt key;
// it sets the cursor of the rule that applied. CalcPoint evaluates a method
// in the shown size exactly as the history's replay does.
//
// Nothing here keeps state between calls but the digitiser's catch
// distance, which lasts for one CatchWithDist call. GUI thread only.
class CCatchPoint
{
public:
    // Catch modes of the catch strip.
    enum
    {
        ModeLength = 0,
        ModeScale = 1,
        ModeAngle = 2
    };

    // The pick distance in model units: 12 pixels at the canvas's zoom, or
    // the digitiser's distance while CatchWithDist runs.
    static float GetCatchDist(CDesignWnd* canvas);
    // Shows the cursor file of that name from the cursor folder on the
    // canvas. A file that is missing or no cursor shows the current tool's
    // cursor; an empty name changes nothing.
    static void SetCanvasCursor(const wxString& name, CDesignWnd* canvas);

    // The method's point in the shown size. Kinds 10, 12, 13 and 17 start
    // from the stroke element before the one that holds this very method
    // (the stroke's last element when the method is not in it); the other
    // kinds from 7 on from element 0. False, with (0, 0), when the point
    // cannot be built: an empty method, a missing id, a relative kind
    // without a stroke or without an element before it, objects that do not
    // cross, a place that is no model coordinate.
    static bool CalcPoint(const CPtGenMethod* method, float* x, float* y, CDesignWnd* canvas,
                          CPtGenMethodArray* stroke = nullptr);
    // A dot on the caught point in the size's colour (kind 7: on its
    // direction point), and for lengths measured from a point or a crossing
    // a dot in the inverted colour where the measuring starts. Free points,
    // and ratios on an object other than the midpoint outside Scale mode,
    // show nothing. immediate draws over a fresh redraw and shows it;
    // otherwise only the GL calls are made, into a drawing in progress.
    static void DrawCatchMarker(const CPtGenMethod* method, bool immediate, CDesignWnd* canvas,
                                CPtGenMethodArray* stroke = nullptr);
    // The white dotted rubber band between two window positions, over a
    // fresh redraw, shown at once; nothing without a GL context.
    static void DrawSelectRect(int x1, int y1, int x2, int y2, CDesignWnd* canvas);

    // The point method of a click at the model position, into out (emptied
    // first; kind 0 when the click repeats the stroke's last point). reuse
    // is a method the tool offers again; stroke the points taken so far;
    // excludedPoint and excludedObject (-1 none) the point being dragged
    // and the object being edited, which the click must not attach to;
    // referenceObject (-1 none) the object the perpendicular, parallel,
    // normal and rotation rules measure against; cursorName the tool's own
    // cursor file. True when out holds a method.
    static bool Catch(float x, float y, CPtGenMethod* out, CDesignWnd* canvas, const CPtGenMethod* reuse,
                      CPtGenMethodArray* stroke, CPointF* excludedPoint, int excludedObject, int referenceObject,
                      wxString cursorName);
    // Catch at a window position.
    static bool CatchAtPixel(int px, int py, CPtGenMethod* out, CDesignWnd* canvas, const CPtGenMethod* reuse,
                             CPtGenMethodArray* stroke, CPointF* excludedPoint, int excludedObject,
                             int referenceObject, wxString cursorName);
    // Catch with the digitiser's pick distance, alone (no stroke, nothing
    // excluded or offered); the pick distance is as it was afterwards.
    static bool CatchWithDist(float x, float y, CPtGenMethod* out, float catchDist, CDesignWnd* canvas,
                              wxString cursorName);

    // The Length rule of the catch strip: from the nearest end or crossing
    // of a line or spline, along it, by the catch text. True when it built
    // out.
    static bool CatchObjLen(CDataObj* object, float x, float y, CPtGenMethod* out, CDesignWnd* canvas,
                            CPtGenMethodArray* stroke);

    // The rules for the second point of a stroke, built from the first
    // (prev) and the method caught so far (cur); text and table are the
    // option bar's first input. Each fills out only when it applies.
    static bool CatchDivider(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                             const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke);
    static bool CatchApeakFoot(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                               const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke);
    static bool CatchApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                           const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                           CPtGenMethodArray* stroke);
    static bool CatchApeakApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke);
    static bool CatchParallel(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                              const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                              CPtGenMethodArray* stroke);
    static bool CatchRotate2(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                             const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                             CPtGenMethodArray* stroke);
    static bool CatchDividerApeak(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                                  const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                                  CPtGenMethodArray* stroke);
    static bool CatchHorz(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                          const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke);
    static bool CatchVert(const CPtGenMethod& prev, const CPtGenMethod& cur, const wxString& text,
                          const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas, CPtGenMethodArray* stroke);
    static bool CatchAngleLen2(const CPtGenMethod& prev, const CPtGenMethod& cur, int referenceObject,
                               const wxString& text, const CGrid* table, CPtGenMethod* out, CDesignWnd* canvas,
                               CPtGenMethodArray* stroke);
};

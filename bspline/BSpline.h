#pragma once

#include <vector>

#include "bspline/BSplineExport.h"

struct SISLCurve;

// A plane curve made from an ordered list of float points: Generate builds a
// cubic (order 4) SISL B-spline through the points, or near them in
// points-only mode. After Generate the knots run from 0 to 1, so curve
// parameters are fractions of the parameter range, not lengths.
//
// The point list and the curve are separate: AddPoint and SetPointCount (and
// ResetLength when it straightens) change the list only; the curve follows
// at the next Generate.
//
// Nothing throws. An evaluating or editing operation on an object with fewer
// than two points or without a generated curve, or given a NaN or infinite
// value, answers with its failure value (false, 0, -1 or null) and changes
// nothing.
//
// Curves the library returns are allocated by it and deleted by their owner
// (through the virtual destructor); arrays it returns are freed with
// delete[].
class BSPLINE_API CBSpline
{
public:
    // Points and offsets farther than this from 0 never reach SISL: its
    // length estimate already fails (and crashes) on curves through points
    // near 1e12, and no garment comes anywhere near.
    static constexpr double MaxCoordinate = 1e8;
    // A chord no longer than this fraction of all the chords is below SISL's
    // resolution of the curve's parameter: its end counts as equal to its
    // start.
    static constexpr double ChordResolution = 1e-12;

    CBSpline();
    // A deep copy like assignment: a copy sharing the curve or the arrays
    // with its source would free them twice.
    CBSpline(const CBSpline& other);
    virtual ~CBSpline();
    // Deep copy of the points, the points-only flag and the curve; the
    // sample cache starts empty.
    CBSpline& operator=(const CBSpline& other);

    // ---- the point list
    // Frees the curve, the points and the sample cache; clears the
    // points-only flag.
    void Destroy();
    // At least two points.
    bool IsValid() const;
    // Set: Generate approximates the points and Draw draws the point
    // polyline. Clear: interpolation, and NURBS drawing.
    void OnlyUsePts(bool onlyPoints);
    bool OnlyUsePts() const;
    void AddPoint(float x, float y);
    int GetPointCount() const;
    bool GetPoint(int i, float& x, float& y) const;
    // Replaces the list by n points evenly spaced in parameter over the
    // curve; the curve is not regenerated. False for n < 2.
    bool SetPointCount(int n);

    // ---- the curve
    // Builds the curve from the points, skipping each point equal to the one
    // kept before it (or nearer than ChordResolution allows). False, and no
    // curve, when fewer than two points remain (or any is not finite or
    // beyond MaxCoordinate) or SISL fails.
    bool Generate();
    // The SISL curve, opaque to callers; null before Generate.
    void* GetHandle() const;
    float MinKnot() const;
    float MaxKnot() const;
    // Outside the parameter range the first or last polynomial piece goes
    // on.
    bool GetSplinePt(float t, float& x, float& y) const;
    // Unit tangent (or the raw derivative when it is shorter than 0.000001)
    // and the tangent turned a quarter counterclockwise.
    bool GetTangent(float t, float& dx, float& dy) const;
    bool GetNormal(float t, float& nx, float& ny) const;
    // Parameter of the curve point nearest to (x, y). When SISL finds none,
    // the start or the end, whichever list end point is nearer (the start on
    // a tie). -1 on failure.
    float FindKnot(float x, float y) const;
    // FindKnot of list point i; -1 when i is out of range.
    float FindKnot(int i) const;
    // Moves (x, y) onto the curve's nearest point and returns its parameter;
    // -1, and (x, y) unchanged, on failure.
    float GetNearestPt(float& x, float& y) const;
    // Index of the knot span that holds t; t at or beyond an end of the
    // range gives the first or last span.
    int FindSpan(float t) const;
    // The list index at which a new point near (x, y), or at parameter t,
    // belongs: 0 before the start, the point count after the end.
    int CalcuInsertPos(float x, float y) const;
    int CalcuInsertPos(float t) const;
    float Length() const;
    // Length of the part between the two parameters (clamped to the range).
    float Length(float t1, float t2) const;
    // Samples the curve for drawing and output into a new array of x, y
    // pairs (or the list points in points-only mode), dropping samples where
    // the curve runs straight. Returns the number of points; 0 and a null
    // array when the curve is too short for two samples. The result is kept
    // and handed out again, as a new copy, while the list and the flag stay
    // the same.
    int GetSplinePts(double** pts);
    bool GetBox(float& minX, float& minY, float& maxX, float& maxY) const;
    // Whether the nearest curve point lies within tol.
    bool HitTest(float x, float y, float tol) const;
    // Index of the first list point within tol; -1 when none.
    int HitTestPoint(float x, float y, float tol) const;
    // OpenGL drawing at coordinates times scale, in the colour 0x00BBGGRR;
    // only GL calls that display lists can record.
    void Draw(unsigned long colour, float scale) const;

    // ---- new curves from a curve
    // Resamples any SISL curve (which stays the caller's) into a new
    // interpolated curve of n points (20 when n < 2).
    static CBSpline* DoGetBestBSpline(void* sislCurve, int n);
    // The part between t1 and t2 (clamped to the range) as a new curve of n
    // points; reversed when t2 < t1. Null when the two are closer than
    // 0.000001.
    CBSpline* PickCurve(float t1, float t2, int n) const;
    // The parts before and after t (strictly inside the range), or list
    // point i (an inner point). True only when both were made; a part made
    // alone is still handed out and belongs to the caller.
    bool Split(float t, CBSpline** first, CBSpline** second, int nFirst, int nSecond) const;
    bool Split(int i, CBSpline** first, CBSpline** second, int nFirst, int nSecond) const;
    // Lengthened by len at both ends along the end tangents. Null for a
    // negative len, which would fold the ends back into the curve.
    CBSpline* Extend(float len) const;
    // The offset curve at the signed distance dist, resampled into n points.
    CBSpline* Parallel(float dist, int n) const;
    // The smallest distance between the two curves. -1 when either curve is
    // missing or SISL finds no closest points (as for two parallel
    // segments), so that callers never take a made-up distance for a real
    // one.
    float GetNearDist(const CBSpline* other) const;

    // ---- reshaping in place
    // Moves point index by (dx, dy) and then moves the listed points (pts,
    // nPts indices) towards or away from the chord between the end points
    // until the curve is len long again; with no listed points, moves point
    // index itself, ignoring (dx, dy). False after 100 tries without reaching
    // the length (the last try stays), and false with nothing changed for
    // bad indices or when the curve would lose all length.
    bool MovePoint(int index, float dx, float dy, int* pts, int nPts, float len);
    // Reshapes the curve to the length len: when the chord between the end
    // points is at least len, the inner points go onto the chord and the
    // curve is left for the caller to regenerate; otherwise the inner points
    // move away from the chord until the length is reached. False when it is
    // not reached after 100 tries (the last try stays), and false with
    // nothing changed when the curve has no length to start from.
    bool ResetLength(float len);
    // Puts the end points at (x1, y1) and (x2, y2) and carries the inner
    // points along (moved, turned and scaled with the chord, and mirrored
    // across the new chord when asked); regenerates.
    void Morph(float x1, float y1, float x2, float y2, bool mirror);
    // Replaces the curve by the cubic Hermite curve from (x1, y1) to
    // (x2, y2) with the given end derivatives, resampled into 20 points.
    bool FromTanget(float x1, float y1, float x2, float y2,
                    float dx1, float dy1, float dx2, float dy2);

protected:
    // Length of any SISL curve as a sum of chords: four a unit of SISL's
    // length estimate, but at least as many as this list has points and at
    // least 10.
    double CalcuLength(void* curve) const;

private:
    void FreeCurve();
    void EmptyCache();
    int InsertPosition(float t, bool appendAtEnd) const;

    SISLCurve* m_curve = nullptr;
    std::vector<float> m_x;
    std::vector<float> m_y;
    bool m_onlyPoints = false;

    // What GetSplinePts last returned, and the list and flag it came from.
    int m_cachePointCount = 0;
    int m_cacheOnlyPoints = 0;
    std::vector<float> m_cacheX;
    std::vector<float> m_cacheY;
    std::vector<double> m_cacheSamples;
    int m_cacheSampleCount = 0;
};

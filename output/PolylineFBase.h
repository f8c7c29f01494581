#pragma once

#include <vector>

#include "output/OutputExport.h"

class wxDC;
class CFloatArray;
class CPolylineFArray;

// A float polyline. Besides its points it carries the flag byte that the
// model stores with it: when non-zero it is the cut mark, telling cutting
// outputs to cut the polyline rather than draw it. The outline flag is a
// working mark of the cut-file writers and is never stored.
//
// Copies are deep and copy the flags. The class has virtual line-style
// makers (a subclass in the model overrides the wave) but, by design, no
// virtual destructor: polylines are held and passed by value.
class OUTPUT_API CPolylineFBase
{
public:
    CPolylineFBase() = default;
    CPolylineFBase(const CPolylineFBase&) = default;
    CPolylineFBase& operator=(const CPolylineFBase&) = default;
    ~CPolylineFBase() = default;

    // ---- points
    void AddPoint(float x, float y);
    // Before point i; an index at or past the end appends.
    void InsertPoint(int i, float x, float y);
    void RemovePoint(int i);
    void SetPoint(int i, float x, float y);
    // False (and the outputs untouched) for an index out of range.
    bool GetPoint(int i, float& x, float& y) const;
    // The point at arc length d from the first point, or from the last when
    // fromEnd; d is clamped to the polyline. False when it has no points.
    bool GetPoint(float d, float& x, float& y, bool fromEnd) const;
    int GetCount() const { return int(m_x.size()); }
    // Empties the points; the flags stay.
    void Destroy();
    // The other's points after the last one, all of them.
    void Append(const CPolylineFBase& other);
    void Invert();

    // ---- flags
    unsigned char GetFlag() const { return m_flag; }
    void SetFlag(unsigned char flag) { m_flag = flag; }
    bool IsCut() const { return m_flag != 0; }
    void SetCut(bool cut) { m_flag = cut ? 1 : 0; }
    bool IsOutline() const { return m_outline; }
    void SetOutline(bool outline) { m_outline = outline; }

    // ---- measures and transforms
    float Length() const;
    void Offset(float dx, float dy);
    // Counter-clockwise by degrees about (cx, cy).
    void Rotate(float degrees, float cx, float cy);
    // False for an empty polyline, which gives an inverted box (minima at
    // the largest float, maxima at its negative), neutral for unions.
    bool GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const;
    // The mean of the points; false when there are none.
    bool GetBaryCenter(float& x, float& y) const;
    // A circle around all points; false when there are none.
    bool GetCircle(float& cx, float& cy, float& r) const;
    // First and last points less than 0.001 apart.
    bool IsClosed() const;
    // Twice the signed area of the polygon closed from the last point back to
    // the first: positive counter-clockwise, negative clockwise.
    float Orientation() const;
    bool PtInPoly(float x, float y) const;
    // Every point of the other lies inside this one.
    bool PolyInPoly(const CPolylineFBase& other) const;
    // Moves the ends to (x1, y1) and (x2, y2) and carries the inner points
    // along: translated, turned and scaled with the chord between the ends,
    // and mirrored across the new chord when asked.
    void Morph(float x1, float y1, float x2, float y2, bool mirror = false);

    // ---- crossings
    // Every crossing with the segment, appended in order along the segment;
    // returns how many this call found.
    int Cross(float x1, float y1, float x2, float y2, CFloatArray* xs, CFloatArray* ys) const;
    // Every crossing with the other polyline, appended in order along this
    // one; returns how many this call found.
    int Cross(const CPolylineFBase& other, CFloatArray* xs, CFloatArray* ys) const;
    // One crossing with the other polyline, sought from this one's start (or
    // end) and the other's start (or end).
    bool Cross(bool atStart, bool otherAtStart, const CPolylineFBase& other, float& x, float& y) const;
    // The crossing with the infinite line through the two points nearest
    // this polyline's start (or end); the outputs stay as they were on a miss.
    bool Cross(bool nearStart, float x1, float y1, float x2, float y2, float& x, float& y) const;
    // Where the ray from (x, y) along (dx, dy) first meets the polyline; the
    // outputs stay as they were on a miss.
    bool Ray(float x, float y, float dx, float dy, float& ox, float& oy) const;

    // ---- cutting and joining
    // The polyline in two at a fraction of its length, at a length, or at a
    // point lying on it (within tolerance); the cut point ends the head and
    // starts the rest.
    bool CutByScale(float fraction, CPolylineFBase& head, CPolylineFBase& rest) const;
    bool CutByLength(float length, CPolylineFBase& head, CPolylineFBase& rest) const;
    bool CutByPoint(float x, float y, CPolylineFBase& before, CPolylineFBase& after, float tolerance) const;
    // Keeps the part before (after) a point lying on it; false, unchanged,
    // when the point is not on it.
    bool Before(float x, float y, float tolerance);
    bool After(float x, float y, float tolerance);
    // Adds exactly one point, d beyond the end along the end segment.
    void ExtendBegin(float d);
    void ExtendEnd(float d);
    // When an end of the other meets an end of this one, joins the other on
    // (reversed when needed) and returns true.
    bool Connected(const CPolylineFBase& other);

    // ---- drawing
    // An OpenGL line strip at coordinates times scale, in the current colour
    // and line state, so it can be recorded into display lists.
    void Draw(float scale) const;
    // With the device context's current pen.
    void Draw(wxDC* dc, float scale) const;

    // ---- line styles: each appends to out the polylines that draw this
    // polyline in the style, with the caller's lengths (in its units).
    virtual void MakeDashLine(CPolylineFArray* out, float dash, float gap);
    virtual void MakeDotDashLine(CPolylineFArray* out, float dash, float gap);
    virtual void MakeDotDotDashLine(CPolylineFArray* out, float dash, float gap);
    virtual void MakeChainLine(CPolylineFArray* out, float length);
    virtual void MakeWaveLine(CPolylineFArray* out, float wave);
    virtual void MakeWallLine(CPolylineFArray* out, float length);
    virtual void MakeDoubleSolidLine(CPolylineFArray* out, float space);
    virtual void MakeDoubleDashLine(CPolylineFArray* out, float space, float dash, float gap);
    virtual void MakeSolidDashLine(CPolylineFArray* out, float space, float dash, float gap);

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
    unsigned char m_flag = 0;
    bool m_outline = false;
};

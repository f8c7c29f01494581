#pragma once

#include <cstdint>

#include <wx/dynarray.h>

#include "garvel/GarvelExport.h"
#include "garvel/drawing/CutSlot.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "output/PolylineFArray.h"

class CBSpline;
class CDataManage;
class CFloatArray;
class CPointF;
class CPointManage;

// Type codes of the drawing objects, as their records store them.
enum : int
{
    OBJ_LINE = 1,
    OBJ_SPLINE = 2,
    OBJ_CIRCLE = 3
};

// A drawing object of one size: a line, spline or circle over shared points
// of the same store, with its drawing properties, flags, cut-slot data and
// the step that made it. The store creates objects, keys them by id and
// deletes them; objects count their uses of points.
class GARVEL_API CDataObj
{
public:
    // The base part of every object record, before the kind's own fields.
    static constexpr int BaseRecordSize = 28 + CUTSLOT::RecordSize;

    explicit CDataObj(CDataManage* owner) : m_owner(owner) {}
    virtual ~CDataObj();
    CDataObj(const CDataObj&) = delete;

    virtual void Destroy();
    virtual bool HitTest(float x, float y, float tol, float* dist);
    virtual void GetNearestPt(float& x, float& y, float& t);
    virtual void GetPtByPercent(float t, float& x, float& y);
    // False for a damaged record: a cut slot or radius that is not model
    // geometry (CMathOp::IsCoordinate), or, in the older layout, a list that
    // the data cannot hold. The record's own type and id are taken as they
    // stand; the store checks them against what it expected.
    virtual bool Load(CMemFile* file);
    virtual bool LoadCad1(CMemFile* file);
    virtual bool Save(CMemFile* file);
    virtual CDataObj& operator=(const CDataObj& other);
    virtual void Draw(uint32_t colour, uint32_t highlight);
    virtual void Draw(bool lengthLabel, uint32_t colour);
    virtual bool GetBoundBox(float& minX, float& minY, float& maxX, float& maxY);
    virtual float GetLength();
    virtual void CatchPtWithLineDist(float x, float y, bool backward, float dist, float& ox, float& oy);
    virtual bool FindApeakFoot(float x, float y, float* t, float* fx, float* fy);
    virtual bool GetTangent(float t, float& dx, float& dy);
    virtual bool GetNormal(float t, float& dx, float& dy);
    virtual void CatchPtByObjLen(float x, float y, bool backward, float len, float& ox, float& oy);
    virtual bool MovePoint(int index, float dx, float dy, float len);
    virtual void Invert();
    virtual void ChangeUnit(UNIT from, UNIT to);

    int GetType() const { return m_type; }
    int GetID() const { return m_id; }
    CDataManage* GetDM() const { return m_owner; }
    CPointManage* GetPM() const;
    bool IsLine() const { return m_type == OBJ_LINE; }
    bool IsSpline() const { return m_type == OBJ_SPLINE; }
    bool IsCircle() const { return m_type == OBJ_CIRCLE; }
    bool IsPieceObj() const { return m_pieceObj; }
    void SetPieceObj(bool used) { m_pieceObj = used; }
    bool IsSelected() const { return m_selected; }
    bool IsAlternate() const { return m_alternate; }
    void Select(bool selected, bool alternate = false)
    {
        m_selected = selected;
        m_alternate = alternate;
    }
    bool IsCut() const { return m_cut; }
    void EnableCut(bool cut) { m_cut = cut; }
    bool IsColorEnabled() const { return m_colorEnabled; }
    void EnableColor(bool enabled) { m_colorEnabled = enabled; }
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t colour) { m_color = colour; }
    int GetLineType() const { return m_lineType; }
    void SetLineType(int type) { m_lineType = type; }
    int GetGenIndex() const { return m_genIndex; }
    void SetGenIndex(int index) { m_genIndex = index; }
    CUTSLOT* GetSlot() { return &m_slot; }
    CPolylineFArray* GetData() { return &m_outlines; }
    bool IsSlot() const { return m_slotFlag; }
    // Off also zeroes the slot data.
    void Slot(bool slot);
    int GetRecordVersion() const { return m_version; }

    // Enters the object in its store under the id; false for a taken id or
    // an object without store. The store's entry under the previous id, if
    // any, is moved to the new one.
    bool SetID(int id);

    int NumPoints() const;
    CPointF* Point(int i) const;
    int PointIndex(const CPointF* pt) const;
    // The distinct points used, each once, ids in first-use order.
    int GetPoints(wxArrayInt* ids) const;
    bool IsObjectPt(int id) const;
    bool IsCornerPt(int id) const;
    void ReplacePt(int oldId, int newId);
    CPointF* HitPoint(float x, float y, float tol) const;
    void SavePts(CMemFile* file) const;
    void LoadPts(CMemFile* file);
    // Releases the points (deleting those nobody else uses) and deletes the
    // object; the store removes its own entry.
    void Delete();
    void CopyProp(const CDataObj* from);
    // True when geometry or drawing properties changed since the last call,
    // so the outlines must be generated again.
    bool IsDirty();

    // ---- outlines and drawing
    // A 0x00BBGGRR colour as the current OpenGL colour.
    static void SetGLColour(uint32_t colour);
    // Whether Draw(colour, highlight) gives each line strip its colour inside
    // the strip (the default) or sets the current colour before the object.
    // The pictures and the colour left current are the same; a display list
    // compiled the first way replays the strips of many objects in one
    // batch, the second way one batch an object. Off only to compare them.
    static void SetColourInStrips(bool on);
    static bool IsColourInStrips();
    // Rebuilds the outlines when forced or changed; with noJoin every slot
    // end gets a cap instead of joining a neighbouring slot.
    void GenData(bool force, bool noJoin);
    // The arc from P1 through P2 to P3, two segments per millimetre (10 to
    // 200); false, with the three points as they are, when no arc exists.
    static bool ArcPoly(float x1, float y1, float x2, float y2, float x3, float y3, CPolylineFBase& out, UNIT unit);

    // ---------------------------------------------------- crossings and measures
    // A line crosses as the segment between its points, a circle as its
    // centre and absolute radius, a spline as its generated curve. A missing
    // point, a segment or line of no length (both extents below 0.00001), a
    // circle of no radius, a spline without curve or a NaN crosses nothing.
    //
    // Every form returns a count, 0 for none. The first-crossing forms set
    // (x, y) to 0 first and leave them there when nothing is found, unless
    // extend placed a nearest point there instead (a line or segment missing
    // a circle, two circles apart, a curve missing a circle). The
    // all-crossings forms empty both arrays first and return the number of
    // points stored. With extend set, objects that do not meet are crossed
    // again prolonged: lines as whole lines, segments lengthened once towards
    // a circle, curves lengthened at both ends by twice their nearest
    // distance (a segment's curve by twenty times).
    int Cross(CDataObj* other, float& x, float& y, bool extend);
    int Cross(CDataObj* other, CFloatArray& xs, CFloatArray& ys, bool extend);
    int Cross(CBSpline* curve, float& x, float& y, bool extend);
    int Cross(CBSpline* curve, CFloatArray& xs, CFloatArray& ys, bool extend);
    int Cross(float x1, float y1, float x2, float y2, float& x, float& y, bool extend);
    int Cross(float x1, float y1, float x2, float y2, CFloatArray& xs, CFloatArray& ys, bool extend);
    // Signed angle in degrees from the other object's tangent to this one's
    // where they first cross (extended): positive when this object's
    // tangent lies counterclockwise of the other's; 0 when they never meet.
    float Angle(CDataObj* other);
    // Within 0.01 model units of the object.
    bool PtOnObject(float x, float y);
    // An end point of this object is an end point of the other (the same
    // point, not merely the same place); never for circles.
    bool IsConnect(CDataObj* other);
    // Whether an end of this object lies within 0.001 of an end of the other
    // (start-start, start-end, end-start, end-end, the first pair found);
    // with join set the other object then takes this object's end point in
    // place of its own. Never for circles.
    bool ConnectIfNearest(CDataObj* other, bool join);

protected:
    // Generates when needed and draws the outlines in the current colour,
    // cut and slot outlines in the given one.
    void DrawObject(uint32_t outlineColour);
    // The same with colour as the current colour, set inside the strips.
    void DrawObjectIn(uint32_t colour, uint32_t outlineColour);
    // The colour a kind draws itself in: its size's, its own, the cut
    // colour, each turned for the selection highlight.
    uint32_t DrawColour(bool cutColour) const;
    void DrawLengthLabel();
    void Generate(bool force, bool noJoin, bool fromJoin);

    // Releases one use of a point; deletes it from the store at zero uses.
    void ReleasePoint(CPointF* pt);
    static void CountPoint(CPointF* pt);
    // Resolves a stored point id; null when the store has no such point.
    CPointF* LookUpPoint(int id) const;
    bool LoadBase(CMemFile* file);
    bool LoadBaseCad1(CMemFile* file, int32_t& version);

    int m_type = 0;
    int m_id = -1;
    bool m_pieceObj = false;
    bool m_selected = false;
    bool m_alternate = false;
    int m_genIndex = -1;
    int m_lineType = 1;
    bool m_cut = false;
    bool m_colorEnabled = false;
    uint32_t m_color = 0xFFFFFF;
    bool m_slotFlag = false;
    CUTSLOT m_slot;
    CPolylineFArray m_outlines;
    CMemFile m_signature;
    int m_version = 0;
    CDataManage* m_owner;

};

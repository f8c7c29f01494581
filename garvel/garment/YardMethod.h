#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"

class CActionList;
class CDataManage;
class CDataObj;
class CFlagBase;
class CMemFile;
class CPointF;
class CSpline;
class CYardManage;

// One grading rule: how one point of the base size (or, for a target below
// 0, one notch or cut flag: flag k is the target k - 10000) is placed in the
// other sizes. It names a placement method, two axes along which its per-size
// offsets run, two step texts from which the offsets can be recomputed, a
// table of those offsets (column 0 along the x axis, column 1 along the y
// axis, one row per size) and up to two references (points or objects of
// the base size, as the method wants them).
class GARVEL_API CYardMethod
{
public:
    enum : unsigned char
    {
        NORMAL = 1,
        HORZ_PARALLEL = 2,
        VERT_PARALLEL = 3,
        BOTH_PARALLEL = 4,
        BETWEEN = 5,
        POINT_DISTANCE = 6,
        SEGMENT_LENGTH = 7,
        DIRECT_CROSS = 8,
        EXTEND_COLLIDE = 9,
        ALIGN = 100
    };
    // Flag k is the target k - FlagKeyBase.
    static constexpr int FlagKeyBase = 10000;

    // A normal rule along the x axis and the y axis, without texts or
    // references; its table has one row per size of the owner's garment,
    // the base size's row primary.
    CYardMethod(CYardManage* owner, int target);
    CYardMethod(const CYardMethod& other);
    virtual ~CYardMethod();
    // Target, method, axes, texts, table and references; the owner and the
    // saved axes stay.
    CYardMethod& operator=(const CYardMethod& other);

    CYardManage* GetOwner() const { return m_owner; }
    int GetPoint() const { return m_target; }
    bool IsFlagYard() const { return m_target < 0; }
    int GetFlag() const { return m_target + FlagKeyBase; }
    unsigned char GetMethod() const { return m_method; }
    void SetMethod(unsigned char method) { m_method = method; }
    const wxString& GetX() const { return m_textX; }
    const wxString& GetY() const { return m_textY; }
    void SetX(const wxString& text) { m_textX = text; }
    void SetY(const wxString& text) { m_textY = text; }
    CGrid* GetGrid() { return &m_table; }
    void SetGrid(const CGrid* table);
    // The first (index 0) or second (index 1) reference; -1 otherwise.
    int GetParam(int index) const;
    // Methods with one reference take it as the first; the two-point and
    // two-edge methods shift the first to the second.
    void SetParam(int id);
    void SetParam(int index, int value);

    void GetAxes(float& xx, float& xy, float& yx, float& yy) const;
    void NormalAxis() { AngleAxis(0); }
    // The x axis at angle a and the y axis a quarter turn on (radians).
    void AngleAxis(float a);
    void AngleX(float a);
    void AngleY(float a);
    void SaveAxis();
    void RestoreAxis();
    void MirrorX();
    void MirrorY();
    // Both axes mirrored across the line through the origin along (x, y).
    void Mirror(float x, float y);
    // Both axes turned about the origin by degrees.
    void Rotate(float degrees);

    // The target and the references that hold points: true when one was the
    // first id.
    bool ReplacePt(int from, int to);
    // The references that hold objects.
    void ReplaceEdge(int from, int to);
    // Parts of another rule (the method always, the target never): 2 to 4
    // everything with axes negated, 5 to 8 one column with its axis and text,
    // anything else everything.
    CYardMethod& Copy(const CYardMethod& from, int part);

    // The table follows a changed size table: a row per size by position,
    // and columns recomputed from non-empty step texts.
    void RepairYard(CGrid* sizeTable);
    void ChangeUnit(UNIT from, UNIT to);

    // Whether the code names a placement method (0 marks a record that
    // ends after it).
    static bool IsKnownMethod(unsigned char method);
    // Made of digits, signs, brackets, dots, blanks and the inch mark only
    // (or empty): the same step for every size.
    static bool IsConst(const wxString& text);
    // The rule record: target, method byte, and, unless the method is 0,
    // both axes, both texts, the table and both references. Load is false
    // for a method no rule has, a record the stream cannot hold whole, or
    // an axis or step of the table that is not model geometry
    // (CMathOp::IsCoordinate); what was read stays in the rule.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file) { return Load(file); }

    // Places the target in every size but the base size, by the rule's
    // method; the shown size and the show-all flag come back afterwards.
    void DoYard();

    // ---- drawing and picking in the shown size (OpenGL, model units x 10)
    // The axes as arrows of length size at the target (for a segment-length
    // rule on an object, the object's normal instead), the target as a
    // white dot and the references highlighted; arg goes to the objects'
    // drawing.
    void Draw(float size, uint32_t arg);
    // Dotted lines along and across the base size's edges through a graded
    // point, at its place in the shown size.
    void DrawHelper(float size);
    // 1 when (x, y) lies within tol of the end of the x axis drawn len long
    // from the point, 2 for the y axis (the x axis wins), else 0; a handle
    // that is hit gets a white dot.
    int HitAxis(float x, float y, float len, float tol);
    // Moves (x, y) onto the nearest helper line within tol; false when
    // none is that near.
    bool CatchHelper(float& x, float& y, float tol);

    // The first of the axes and the table's steps that is no model
    // geometry (not finite, or beyond CMathOp::MaxCoordinate: what a garment
    // file cannot hold), into value; false when every one is.
    bool FindValueBeyond(float& value) const;

protected:
    void DoNormalYard();
    void DoHorzPYard();
    void DoVertPYard();
    void DoBothPYard();
    void DoBetweenYard();
    void DoPtDistYard();
    void DoSegmentYard();
    void DoCrossYard();
    void DoExtendYard();
    void DoAlignYard();
    // The object of r's piece that carries both points (uses them or passes
    // through them), tried in the order outline, inner lines, holes; null
    // when none does or r lies in no piece.
    static CDataObj* FindObject(CDataManage* store, CPointF* r, CPointF* p);

private:
    friend class CYardManage;
    CActionList* GetHistory() const;
    CDataManage* StoreOf(const wxString& size) const;
    // Whether the axes and the table's steps are model geometry.
    bool NumbersAreGeometry() const;
    // One column of the table recomputed from its step text.
    void RefillColumn(int column, const wxString& text);

    // The frame of the placement methods: shows the base size (the table's
    // primary row) and gives its store and row, or null.
    CDataManage* ShowBase(int& baseRow);
    // Shows every other size of the table in turn and hands over its row
    // and store (sizes without a store are skipped).
    void ForOtherSizes(int baseRow, const std::function<void(int row, CDataManage* store)>& apply);
    // The target flag in the store when it is a notch or cut flag on an
    // existing object; null otherwise.
    CFlagBase* TargetFlag(CDataManage* store, CDataObj** object) const;
    void DoParallelYard(bool horizontal);

    // The length fraction of the object's point nearest to (x, y).
    static float FractionOn(CDataObj* object, float x, float y);
    // Puts the flag at the fraction of its object, measured from the
    // object's start.
    static void PlaceFlag(CFlagBase* flag, CDataObj* object, float t);
    // Rebuilds the curve for its control point pt moving to (x, y) along the
    // curve or beyond its end: the curve, lengthened by ext at both ends,
    // keeps its shape; points the move passes are dropped, and the old end
    // stays as an inner point when the curve grows. pt keeps its place (the
    // move is the caller's). False when the curve cannot be lengthened or
    // pt is none of its points.
    static bool RefitCurveEnd(CSpline* curve, CPointF* pt, float x, float y, float ext);
    // The objects whose directions the helper lines show: up to two unit
    // tangents at the target's base position, and the target's place in
    // the shown size. Returns how many.
    int HelperTangents(float& cx, float& cy, float tangents[2][2]) const;

    int m_target;
    unsigned char m_method = NORMAL;
    float m_xAxisX = 1, m_xAxisY = 0;
    float m_yAxisX = 0, m_yAxisY = 1;
    wxString m_textX;
    wxString m_textY;
    CGrid m_table;
    int m_param1 = -1;
    int m_param2 = -1;
    CYardManage* m_owner;
    float m_saved[4] = {1, 0, 0, 1};
};

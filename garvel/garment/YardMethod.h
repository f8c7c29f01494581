#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"

class CDataManage;
class CMemFile;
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

    // The rule record: target, method byte, and, unless the method is 0,
    // both axes, both texts, the table and both references.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file);
    bool LoadCad1(CMemFile* file) { return Load(file); }

    // Places the target in every size but the base size.
    void DoYard();

protected:
    // Made of digits, signs, brackets, dots, blanks and the inch mark only
    // (or empty): the same step for every size.
    static bool IsConst(const wxString& text);
    void DoNormalYard();

private:
    friend class CYardManage;
    CDataManage* StoreOf(const wxString& size) const;
    // One column of the table recomputed from its step text.
    void RefillColumn(int column, const wxString& text);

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

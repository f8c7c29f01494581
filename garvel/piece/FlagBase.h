#pragma once

#include <cstdint>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"

class CDataManage;
class CDataObj;
class CMemFile;
class CPiece;
class CPolylineFArray;

// The kinds of flag; each flag record and the group record carry the code.
enum : int
{
    FLAG_NORMAL = 1, // notch (CFlag)
    FLAG_LABEL = 2,  // text label
    FLAG_OBJDIR = 3, // direction mark where a line meets an edge
    FLAG_CUTTER = 4  // mark for the cutter
};

// The side of its edge a notch or cutter mark stands on, seen along the
// direction in which its distance is measured: 0 left (the measuring
// direction turned counter-clockwise), 1 right. Records store it as an int;
// any value but 0 counts as right.
enum FlagDir : int32_t
{
    FLAGDIR_LEFT = 0,
    FLAGDIR_RIGHT = 1
};

// What every flag of a size has: its kind, colour, the object it hangs on,
// the history step that made it and whether it is shown selected; the first
// 20 bytes of every flag record; and the interface through which the group,
// the pieces and the tools position, draw, pick, outline, convert, copy and
// stream a flag without knowing its kind. Flags name objects by id and
// pieces by name, so they survive the deletion of either.
class GARVEL_API CFlagBase
{
public:
    // Kind, colour, edge, edge direction, generating step.
    static constexpr int BaseRecordSize = 20;

    // Colour from the [CutFlag] CutColor setting, no edge, measured from
    // the edge's start, not selected, made by no step. Kind 0: each kind's
    // constructor sets its own code.
    explicit CFlagBase(CDataManage* store);
    CFlagBase(const CFlagBase& other) = default;
    virtual ~CFlagBase() = default;

    // Called after object oldEdge was split into first (from its start) and
    // second.
    virtual void Split(int oldEdge, int first, int second);
    // The flag's reference point, moved where its kind says when adjust is
    // set; false, with nothing written, when it has none.
    virtual bool GetPos(float& x, float& y, bool adjust);
    virtual void SetPos(float pos);
    virtual FlagDir GetFlagDir() const;
    virtual void SetFlagDir(FlagDir dir);
    // Kind, colour, edge and edge direction; not the selection or the step.
    virtual bool operator==(const CFlagBase& other) const;
    virtual bool operator!=(const CFlagBase& other) const;
    // Kind, colour, edge, edge direction, step and selection; the kinds copy
    // their own fields only from a flag of their own kind.
    virtual CFlagBase& operator=(const CFlagBase& other);
    // A new flag of the same class and store with every member copied; the
    // caller owns it.
    virtual CFlagBase* Clone() const = 0;
    // The base record; Load clears the selection first and keeps the
    // class's own kind whatever the record says. False only without a
    // stream.
    virtual bool Load(CMemFile* file);
    virtual bool Save(CMemFile* file) const;
    virtual bool LoadCad1(CMemFile* file);
    // Picking in model coordinates; onSeam asks the kinds that can to stand
    // on the seam line of their edge's piece.
    virtual bool HitTest(float x, float y, bool onSeam) = 0;
    // The flag lies, at least partly, in the rectangle.
    virtual bool Select(float x1, float y1, float x2, float y2, bool onSeam) = 0;
    virtual void Draw(bool onSeam) = 0;
    // Appends the flag's output polylines: drawing is set when the flag's
    // own drawing or picking asks (piece null), clear for a piece's output.
    virtual void MakePolyline(CPiece* piece, CPolylineFArray* notches, CPolylineFArray* cutters,
                              CPolylineFArray* holes, bool drawing, bool onSeam) = 0;
    virtual void ChangeUnit(UNIT from, UNIT to) = 0;

    CDataManage* GetDM() const { return m_store; }
    int GetStyle() const { return m_style; }
    bool IsNormal() const { return m_style == FLAG_NORMAL; }
    bool IsLabel() const { return m_style == FLAG_LABEL; }
    bool IsObjDir() const { return m_style == FLAG_OBJDIR; }
    bool IsCutter() const { return m_style == FLAG_CUTTER; }
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t colour) { m_color = colour; }
    int GetEdge() const { return m_edge; }
    void SetEdge(int id) { m_edge = id; }
    // Notches and cutter marks: non-zero when distances run from the edge's
    // start, 0 from its end. A direction mark keeps its second object here.
    int GetEdgeDir() const { return m_edgeDir; }
    void SetEdgeDir(int dir) { m_edgeDir = dir; }
    bool IsSelected() const { return m_selected; }
    void SelectFlag(bool on) { m_selected = on; }
    int GetGenIndex() const { return m_genIndex; }
    void SetGenIndex(int index) { m_genIndex = index; }

protected:
    // Where the seam line of the edge in the piece crosses the segment from
    // (x1, y1) to (x2, y2), sought from the seam line's start or its end:
    // (x, y) becomes the crossing. False when the piece has no seam line on
    // the edge; true, with (x, y) unchanged, when the segment misses it.
    static bool SeamCross(CPiece* piece, CDataObj* edge, bool fromStart, float x1, float y1, float x2, float y2,
                          float& x, float& y);

    // With the colour given: for flags whose record is read next, so that
    // loading a block does not read the settings once per flag.
    CFlagBase(CDataManage* store, uint32_t colour) : m_store(store), m_color(colour) {}

    CDataManage* m_store;
    int m_style = 0;
    uint32_t m_color;
    int m_edge = -1;
    int m_edgeDir = 1;
    bool m_selected = false;
    int m_genIndex = -1;
};
